/*
 * Drives an upgrade button: its level, price, offer for coins or video, and whether it can be
 * pressed. SetLevel stores the level and the max-level flag that SetState and SetGray read, so it
 * has to run before them. When a purchase completes a row of chunks, a routine pays a bonus and
 * plays the row out; meanwhile isUpgradeAnimationCor makes SetGray and SetButtonInteractable
 * return at once. UpgradeButtonAnim moves the shaft and swaps the icon on a press, reading state
 * and price from the button.
 */
#include "game/screens/upgrade_button.hpp"

#include <cmath>

#include "engine/core/format.hpp"
#include "engine/core/type.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"
#include "framework/localization/label.hpp"
#include "game/economy/store/coins_store_panel.hpp"
#include "game/economy/wallet/car_2d_parameters.hpp"
#include "game/economy/wallet/car_parameter_manager.hpp"
#include "game/economy/wallet/coins_manager.hpp"
#include "game/flow/multi_project_type_config.hpp"
#include "game/level/rotate_constant.hpp"
#include "game/presentation/sfx_manager.hpp"
#include "game/screens/animated_object.hpp"
#include "game/screens/button_widgets.hpp"
#include "game/screens/color_changers.hpp"
#include "game/screens/hit_point_anim.hpp"

using Engine::SceneObject;
using State = UpgradeButton::State;

ENGINE_ENUM(UpgradeButton::UpgradeButtonTypeEnum, NONE, ENGINE, BOOST, COINS);
ENGINE_ENUM(UpgradeButton::State, forCoins, forVideo, customizeForCoins, customizeForVideo);
ENGINE_TYPE(UpgradeButton, Engine::Component,
            FIELDS(buttonType, dontEnoughCoinsAnim, changeColorItems, upgradeParticleSystem, useDirectlyText,
                   levelValueTxt, coinValueTxt, forCoins, forVideoAd, maxLevelContent, button, buttonImages,
                   notificationPos, rotateButton, upgradeAnim, chunksParent, iconsParent, useLvlUpParticlesAlways,
                   buttonLevelUpParticle, buttonLabels, symmetricalButtons, asymmetricalButtons, overrideAudioEffect,
                   overrideLevelUpAudioEffect, OnUpgradeAdd),
            METHODS(ButtonAction, ButtonInactiveAction, ButtonDown, ButtonUp));
ENGINE_TYPE(UpgradeButtonAnim, Engine::Component, FIELDS(shaftScale, shaftRotate, iconDefault, iconOn, upgradeButton),
            METHODS(PointerDown, PointerUp));
ENGINE_TYPE(BoostIndicator, Engine::Component,
            FIELDS(OnBoostEnabled, OnBoostDisabled, indicatorImage, indicatorObject));

namespace {

/// The 2D-car games, whose upgrade tracks end at the 2D top level.
constexpr MultiProject::VariantSet k2DCarVariants{MultiProject::MultiProjectTypeEnum::Dravello,
                                                  MultiProject::MultiProjectTypeEnum::Ombrix};

void SetActive(const Engine::Ref<SceneObject>& object, bool active) {
    if (object) {
        object->SetActive(active);
    }
}

// Refills `out` with the direct children only. The list is emptied first, so a missing parent
// leaves it empty rather than stale.
void CollectChildren(const Engine::Ref<Engine::Transform>& parent, std::vector<Engine::Ref<SceneObject>>& out) {
    out.clear();
    if (!parent) {
        return;
    }
    const SceneObject& owner = parent->object();
    for (size_t i = 0; i < owner.ChildCount(); ++i) {
        out.emplace_back(&owner.Child(i));
    }
}

bool IsCoinOffer(State state) {
    return state == State::forCoins || state == State::customizeForCoins;
}

}  // namespace

int UpgradeButton::TopLevel() {
    return k2DCarVariants.HasCurrent() ? Car2DParameters::MaxUpgradesLevels
                                       : CarParameterManager::MaxEngineUpgradesLevels();
}

void UpgradeButton::OnCreate() {
    buttonAnim = GetComponent<UpgradeButtonAnim>();
    if (buttonLevelUpParticle) {
        buttonLevelUpParticle->object().SetActive(true);
    }
}

Engine::Button* UpgradeButton::FindButton() {
    if (!button) {
        button = GetComponent<Engine::Button>();
    }
    return button.Get();
}

// Does not look the button up itself: the answer is false until `button` is assigned or FindButton
// has filled it.
bool UpgradeButton::IsInteractable() const {
    return button ? button->IsInteractable() : false;
}

void UpgradeButton::SetLevel(int level, bool afterButtonDown) {
    myLevelIndex = level;
    // Levels count from 0, and a level equal to TopLevel is already the maximum. The flag must be
    // set before the chunks are updated, because a row animation started there ends in SetGray,
    // which reads it.
    maxUpgrade = level >= TopLevel();
    SetLevelTxt(level);
    UpdateIconAndChunks(afterButtonDown);
    // The engine's particle systems have no emission bursts; the burst that would count the level is left out.
}

void UpgradeButton::SetLevelTxt(int level) {
    if (!levelValueTxt) {
        return;
    }
    // Players see levels from 1, so level 0 is shown as 1. Widening before the addition keeps the
    // largest int from overflowing.
    const std::string shown = Engine::Format("{0:N0}", static_cast<int64_t>(level) + 1);
    if (auto* label = dynamic_cast<Vantorel::UI::Label*>(levelValueTxt.Get())) {
        if (useDirectlyText) {
            label->SetTextDirectly(shown);
        } else {
            label->SetParameter(0, shown);
        }
    } else {
        levelValueTxt->SetText(shown);
    }
}

void UpgradeButton::SetLevelChunks(int level) {
    if (!chunksParent) {
        return;
    }
    if (chunkLights.empty()) {
        CollectChildren(chunksParent, chunkLights);
    }
    if (chunkLights.empty()) {
        return;
    }
    const int n = static_cast<int>(chunkLights.size());
    // The double remainder keeps the index in 0 to n - 1 even for a negative level. With 5 chunks,
    // level 7 gives 2, and level -1 gives (-1 + 5) % 5 = 4.
    LightChunks(((level % n) + n) % n);
}

// `lit` is an index, not a count: 0 lights one chunk and n - 1 lights the whole row.
void UpgradeButton::LightChunks(int lit) {
    for (int i = 0; i < static_cast<int>(chunkLights.size()); ++i) {
        SetActive(chunkLights[i], i <= lit);
    }
}

void UpgradeButton::SetPrice(int value) {
    price = value;
    if (coinValueTxt) {
        coinValueTxt->SetText(Engine::Format("{0:N0}", value));
    }
}

void UpgradeButton::SetState(State value, bool symmetric) {
    if ((value == State::customizeForCoins || value == State::customizeForVideo) && buttonLabels) {
        buttonLabels->SetSymmetrical(symmetric);
        SetActive(symmetricalButtons, symmetric);
        SetActive(asymmetricalButtons, !symmetric);
    }
    // Runs last, so at the maximum level its choice of the symmetrical buttons overrides the one
    // made above.
    SetState(value);
}

void UpgradeButton::SetState(State value) {
    state = value;
    if (maxUpgrade) {
        SetActive(forCoins, false);
        SetActive(forVideoAd, false);
        SetActive(maxLevelContent, true);
        if (buttonLabels) {
            SetActive(symmetricalButtons, true);
            SetActive(asymmetricalButtons, false);
        }
        return;
    }
    SetActive(maxLevelContent, false);
    const bool coins = IsCoinOffer(value);
    SetActive(forCoins, coins);
    SetActive(forVideoAd, !coins);
    // The plain offers use neither button layout. The customize states are left out so that the
    // layout set by the two-argument overload stays.
    if ((value == State::forCoins || value == State::forVideo) && buttonLabels) {
        SetActive(symmetricalButtons, false);
        SetActive(asymmetricalButtons, false);
    }
}

void UpgradeButton::SetGray(bool gray, bool itsFromAnimCor) {
    if (isUpgradeAnimationCor) {
        return;
    }
    bool g = gray || maxUpgrade;
    if ((CoinsStorePanel::Instance() != nullptr) && !itsFromAnimCor) {
        // While the coin store may be opened, a button the player cannot afford stays pressable:
        // gray = true becomes true && !true = false. The row animation passes itsFromAnimCor to
        // skip this exception, so the button really is locked while it plays.
        g = g && !CoinsManager::AllowToOpenCoinsStore();
    }
    SetButtonInteractable(!g);
    if (rotateButton) {
        if (g) {
            if (buttonAnim) {
                buttonAnim->Reset();
            }
            rotateButton->Reset();
        } else {
            rotateButton->Enable();
            if (buttonAnim) {
                buttonAnim->Enable();
            }
        }
    }
}

void UpgradeButton::SetButtonInteractable(bool buttonState) {
    if (isUpgradeAnimationCor) {
        return;
    }
    Engine::Button* pressable = FindButton();
    if (pressable) {
        pressable->SetInteractable(buttonState);
    }
    for (const auto& item : changeColorItems) {
        if (item) {
            item->SetState(buttonState);
        }
    }
    Engine::Graphic* target = pressable ? pressable->targetGraphic.Get() : nullptr;
    // With no separate target graphic there are no raycasts to switch; a target on the button's
    // own object keeps its setting.
    if (!target || &target->object() == &object()) {
        return;
    }
    target->raycastTarget = buttonState;
    // An authored image list is kept as it is. Otherwise the images under the target are gathered
    // on the first pass, and imagesCollected_ stops the search from being repeated when it found
    // none.
    if (!imagesCollected_ && buttonImages.empty() && target->object().ChildCount() > 0) {
        std::vector<Engine::Image*> found;
        target->object().FindAllInChildren(found, true);
        for (auto* image : found) {
            if (image != target) {
                buttonImages.emplace_back(image);
            }
        }
    }
    imagesCollected_ = true;
    for (const auto& image : buttonImages) {
        if (image) {
            image->raycastTarget = buttonState;
        }
    }
}

void UpgradeButton::PlayDontEnoughCoinsAnim(bool withCoinsManager) {
    if (k2DCarVariants.HasCurrent() && myLevelIndex >= Car2DParameters::MaxUpgradesLevels) {
        return;
    }
    if (dontEnoughCoinsAnim) {
        dontEnoughCoinsAnim->Enable();
    }
    if (withCoinsManager) {
        if (auto* wallet = CoinsManager::Instance()) {
            wallet->PlayDontEnoughCoinsAnim();
        }
    }
    // Raised even when neither animation is set, so listeners hear of each refused press that gets
    // past the top-level check.
    OnPlayDontEnoughCoinsAnimEvent.Raise(buttonType);
}

// Takes no coins and changes no level. It plays the press animation and notifies listeners; a new
// level arrives through SetLevel.
void UpgradeButton::ButtonAction() {
    if (upgradeAnim) {
        upgradeAnim->Enable();
    }
    OnButtonAction.Raise();
    OnButtonActionEvent.Raise(buttonType);
}

void UpgradeButton::ShowUpgradeAnimation() {
    StopRoutine(UpgradeAnimationCorName);
    // A routine stopped halfway never reaches the line that clears this flag. Left set, it would
    // make the new routine's first SetGray return without locking the button.
    isUpgradeAnimationCor = false;
    StartRoutine(UpgradeAnimationCor(), std::string(UpgradeAnimationCorName));
}

void UpgradeButton::InitIconsAndChunks() {
    UpdateIconAndChunks(false);
}

void UpgradeButton::UpdateIconAndChunks(bool afterButtonDown) {
    // Without a chunk row there is nothing to light or complete, so a purchase only brings the
    // optional particles and the event.
    if (!chunksParent) {
        if (useLvlUpParticlesAlways && afterButtonDown && myLevelIndex > 0 && buttonLevelUpParticle) {
            buttonLevelUpParticle->Show();
        }
        if (afterButtonDown) {
            OnUpgradeAdd.Invoke();
        }
        return;
    }
    CollectChildren(chunksParent, chunkLights);
    CollectChildren(iconsParent, icons);
    const int n = static_cast<int>(chunkLights.size());
    if (n == 0) {
        if (afterButtonDown) {
            OnUpgradeAdd.Invoke();
        }
        return;  // No chunks: no rows to complete.
    }
    // With 5 chunks, level 7 gives c = 2 and lights three of them; level 10 gives c = 0, which
    // means a row has just been completed. Level 0 gives 0 too, hence the myLevelIndex > 0 check
    // below.
    const int c = myLevelIndex % n;
    LightChunks(c);
    if (afterButtonDown && myLevelIndex > 0 && c == 0) {
        // The icons are left to the routine in this case. It ends with UpdateIconAndChunks(false),
        // which cannot start it again.
        ShowUpgradeAnimation();
    } else if (!icons.empty()) {
        const int m = static_cast<int>(icons.size());
        const int shown = (myLevelIndex / m) % m;
        for (int i = 0; i < m; ++i) {
            SetActive(icons[i], i == shown);
        }
    }
    if (afterButtonDown) {
        OnUpgradeAdd.Invoke();
    }
}

void UpgradeButton::PayRowBonus(int bonus, int iconIndex) {
    auto* wallet = CoinsManager::Instance();
    if (!wallet) {
        return;
    }
    if (wallet->addCoinsAnim) {
        // An index past the icon list, or an empty entry, makes the coins fly from the button
        // itself. The bonus is paid either way.
        const bool atIcon = iconIndex >= 0 && iconIndex < static_cast<int>(icons.size()) && icons[iconIndex];
        const Engine::Vec3 at = atIcon ? icons[iconIndex]->transform().Position() : transform().Position();
        wallet->addCoinsAnim->Show(at.x, at.y, "+" + std::to_string(bonus), true, true);
    }
    wallet->AddCoins(bonus, false, true);
}

// Needs at least one chunk, since it divides by their number; UpdateIconAndChunks starts it only
// after filling chunkLights and finding it not empty.
Engine::Routine UpgradeButton::UpgradeAnimationCor() {
    // Must come before the flag is set, because SetGray does nothing once it is.
    SetGray(true, true);
    isUpgradeAnimationCor = true;
    const int n = static_cast<int>(chunkLights.size());
    // k is the number of completed rows and j the icon that goes with it. With 5 chunks, level 10
    // gives k = 2 and j = 2, so the bonus is 2 * kRowBonus.
    const int k = myLevelIndex / n;
    const int j = k % n;
    // Paid before the first wait, so stopping the routine during a later step does not cost the
    // player the bonus.
    PayRowBonus(k * kRowBonus, j);
    co_await Engine::NextFrame{};

    // The new level has already reduced the row to its first chunk; the full row is lit again so
    // that it can be seen complete before it empties.
    LightChunks(n - 1);
    if (buttonLevelUpParticle) {
        buttonLevelUpParticle->Show();
    }
    if (overrideLevelUpAudioEffect && SfxManager::SfxEnabled()) {
        overrideLevelUpAudioEffect->Play();
    }
    if (!icons.empty()) {
        const int m = static_cast<int>(icons.size());
        if (j < m) {
            SetActive(icons[j], true);
        }
        // The icon before the first is the last: with 5 icons, j = 0 gives 4. With a single icon
        // both indices are 0, and the check below keeps it from being switched off again.
        const int previous = j == 0 ? m - 1 : j - 1;
        if (previous < m && previous != j) {
            SetActive(icons[previous], false);
        }
    }
    co_await Engine::GameSeconds{0.3f};

    // Chunks go out in pairs from both ends towards the middle. Rounding up includes the middle
    // one of an odd row: 5 chunks give 3 steps, (0, 4), (1, 3) and (2, 2).
    const int pairs = (n + 1) / 2;
    for (int i = 0; i < pairs; ++i) {
        SetActive(chunkLights[i], false);
        SetActive(chunkLights[n - 1 - i], false);
        co_await Engine::GameSeconds{0.15f};
    }
    co_await Engine::GameSeconds{0.15f};

    // Cleared before the calls below, because SetGray would otherwise return early and leave the
    // button locked.
    isUpgradeAnimationCor = false;
    SetActive(chunkLights[0], true);
    UpdateIconAndChunks(false);
    if (IsCoinOffer(state)) {
        auto* wallet = CoinsManager::Instance();
        // The coins are counted afresh, since the bonus may have made the next level affordable. A
        // missing wallet counts as too few coins.
        SetGray(!wallet || !wallet->HasCoins(price, false, false), false);
    } else {
        SetGray(false, false);
    }
}

void UpgradeButtonAnim::OnCreate() {
    if (!upgradeButton) {
        upgradeButton = GetComponent<UpgradeButton>();
    }
    if (iconOn) {
        iconOn->SetActive(false);
    }
    if (iconDefault) {
        iconDefault->SetEnabled(true);
    }
}

bool UpgradeButtonAnim::IsButtonActivated() {
    if (!upgradeButton) {
        return false;
    }
    if (upgradeButton->state == State::forCoins) {
        auto* wallet = CoinsManager::Instance();
        if (wallet && wallet->HasCoins(upgradeButton->price, true, (CoinsStorePanel::Instance() != nullptr))) {
            return true;
        }
    }
    // Also reached by a coin offer the player cannot pay, which gives false here. The customize
    // states give false as well, so their icon never lights up on a press.
    return upgradeButton->state == State::forVideo;
}

// The two icons are switched as opposites, so a press that would buy nothing leaves the default
// one showing.
void UpgradeButtonAnim::PointerDown() {
    const bool activated = IsButtonActivated();
    if (iconOn) {
        iconOn->SetActive(activated);
    }
    if (iconDefault) {
        iconDefault->SetEnabled(!activated);
    }
}

// Restores the resting look without asking IsButtonActivated again, because the price, state or
// coins may have changed while the button was held.
void UpgradeButtonAnim::PointerUp() {
    if (iconOn) {
        iconOn->SetActive(false);
    }
    if (iconDefault) {
        iconDefault->SetEnabled(true);
    }
}

// SetGray calls this when the button becomes usable and Reset when it turns gray. Each moving part
// is optional.
void UpgradeButtonAnim::Enable() {
    if (shaftScale) {
        shaftScale->Enable();
    }
    if (shaftRotate) {
        shaftRotate->Enable();
    }
    if (rotateConstant) {
        rotateConstant->SetEnabled(true);
    }
}

void UpgradeButtonAnim::Reset() {
    if (shaftScale) {
        shaftScale->Reset();
    }
    if (shaftRotate) {
        shaftRotate->Reset();
    }
    if (rotateConstant) {
        rotateConstant->SetEnabled(false);
    }
}
