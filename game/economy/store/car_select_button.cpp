/*
 * Binds one store button to a vehicle, paints its lock state and passes taps on to the vehicles'
 * owner. One of the two Init overloads comes first: the roster's stores settings_, while the
 * race's sets carType_ and the coin price and leaves hasSettings_ alone. CarSelectPanel then calls
 * CleanUp, and SetButtonState from its refreshes. The painted state is kept in buttonStateValue,
 * which saves repainting and also decides whether a tap is accepted.
 */
#include "game/economy/store/car_select_button.hpp"

#include <cmath>
#include <string>

#include "engine/core/format.hpp"
#include "engine/core/type.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"
#include "framework/localization/label.hpp"
#include "framework/localization/localize_string.hpp"
#include "game/economy/sounds.hpp"
#include "game/economy/store/car_select_panel.hpp"
#include "game/economy/store/car_value_bar.hpp"
#include "game/economy/wallet/car_parameter_values.hpp"
#include "game/economy/wallet/coins_manager.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/multi_project_type_config.hpp"
#include "game/screens/animated_object.hpp"
#include "game/screens/result_screen_texts.hpp"
#include "game/screens/ui_picture.hpp"
#include "game/bindings/display_app_controller.hpp"

ENGINE_TYPE(UI::CarSelect::CarSelectButton::SourceObjectGroup, Engine::NoBase,
            FIELDS(OnEnableObjects, socialType, crossPromoType, iconPosDiff, objects));
ENGINE_TYPE(UI::CarSelect::CarSelectButton, Engine::Component,
            FIELDS(title, titleOffsetForSpecial, button, refreshContentAfterClick, carImage, carImageTall, iconAnim,
                   iconShadowAnim, buttonClip, unlockColor, lockedColor, lockedObjects, unlockedObjects,
                   lockedSocialContent, lockedCrossPromoContent, videoCountTxt, lockedContent, unlockedContent,
                   temporaryLockedContent, temporaryUnlockedContent, valueBars, priceTexts, sourceGroups,
                   socialObjects, crossPromoObjects, selectedObjects, unselectedObjects, timerObject,
                   whenTimerDisabledObject, timerTxt),
            METHODS(ButtonClicked, TryCarByVideo, BuyCarByVideo, BuyCarByCoins, BuyCarByCrossPromo));

using MultiProject::MultiProjectTypeEnum;
using Clip = SfxManager::ClipType;
using Utils::Socials::SocialTypeEnum;

namespace UI::CarSelect {

namespace {

constexpr float kIconPhaseSeconds = 0.25f;  ///< Neighbouring pictures bob this far apart.

bool IsLunaveth() {
    return MultiProject::IsCurrent(MultiProjectTypeEnum::Lunaveth);
}

void SetActive(const Engine::Ref<Engine::SceneObject>& object, bool active) {
    if (object) {
        object->SetActive(active);
    }
}

void SetAllActive(const std::vector<Engine::Ref<Engine::SceneObject>>& objects, bool active) {
    for (const auto& object : objects) {
        SetActive(object, active);
    }
}

// Moves objects this button has no use for under the panel's inactive trash object. That hides
// them without destroying them, so the references in the lists stay valid.
void Park(const std::vector<Engine::Ref<Engine::SceneObject>>& objects) {
    auto* trash = CarSelectPanel::TrashParent();
    for (const auto& object : objects) {
        if (object && trash) {
            object->SetParent(trash, false);
        }
    }
}

// Gives each index its own start offset, so neighbours do not move in step. With a duration of 1
// s, index 1 gets 1 - 0.25 = 0.75, index 2 gets 0.5, and index 4 wraps round to 1 - 0 = 1.
void Phase(const Engine::Ref<AnimatedObject>& tween, int index) {
    if (!tween) {
        return;
    }
    const float duration = tween->AnimDuration();
    // With a duration of zero fmod would return NaN, so such a tween keeps its own start time.
    if (duration > 0) {
        tween->SetDeltaStartTime(duration - std::fmod(static_cast<float>(index) * kIconPhaseSeconds, duration));
    }
}

}  // namespace

// Source groups

void CarSelectButton::SourceObjectGroup::EnableForSource(SocialTypeEnum social, DisplayAppEnumType crossPromo,
                                                         Engine::SceneObject* icon) {
    // The NONE tests are needed because a group with an unset type would otherwise equal a vehicle
    // whose type is unset too, and would light up for it.
    const bool matches = (socialType != SocialTypeEnum::NONE && socialType == social) ||
                         (crossPromoType != DisplayAppEnumType::NONE && crossPromoType == crossPromo);
    if (!matches) {
        CleanUp();
        return;
    }
    SetIconPos(icon);
    SetAllActive(objects, true);
    OnEnableObjects.Invoke();
}

// Shifts the icon by iconPosDiff and the group's objects with it, so their places relative to each
// other hold. The shift adds to the current position, so each further call moves them again.
void CarSelectButton::SourceObjectGroup::SetIconPos(Engine::SceneObject* icon) {
    if (!icon) {
        return;
    }
    auto& pose = icon->transform();
    pose.SetLocalPosition(pose.LocalPosition() + iconPosDiff);
    for (const auto& object : objects) {
        // An object under the icon already moves with its parent; shifting it as well would move
        // it twice, by 150 instead of 75 with the default offset.
        if (object && !object->IsChildOf(*icon)) {
            object->transform().SetLocalPosition(object->transform().LocalPosition() + iconPosDiff);
        }
    }
}

void CarSelectButton::SourceObjectGroup::DisableObjects() {
    SetAllActive(objects, false);
}

void CarSelectButton::SourceObjectGroup::CleanUp() {
    Park(objects);
}

// Binding

DisplayAppEnumType CarSelectButton::CrossPromoType() const {
    return hasSettings_ ? settings_.crossPromoType : DisplayAppEnumType::NONE;
}

void CarSelectButton::HookButton() {
    // hooked_ lets Init run again without adding a second handler, which would answer one tap
    // twice.
    if (button && !hooked_) {
        hooked_ = true;
        button->onClick.Handlers().Add(*this, &CarSelectButton::ButtonClicked);
    }
}

// Binds the button to roster entry `index`, the number used in all later calls to the roster.
// `displayIndex` counts from 0 within the vehicle's own kind and feeds only the title.
void CarSelectButton::Init(int index, int displayIndex, const NewCarCounterManager::CarSettings& settings) {
    index_ = index;
    settings_ = settings;
    hasSettings_ = true;
    HookButton();
    if (carImage && settings.sprite.texture) {
        carImage->sprite = settings.sprite;
        // A card copied while hidden draws its template's picture when it first shows: it must be this car's.
        if (auto* picture = carImage->object().GetComponent<UiPicture>(); picture && !settings.picture.empty()) {
            picture->picture = settings.picture;
            picture->pixelWidth = NewCarCounterManager::kCarPicturePixels;
        }
    }
    // The tall picture is used by the other overload; a roster vehicle is drawn by carImage.
    if (carImageTall) {
        carImageTall->SetEnabled(false);
    }
    Phase(iconAnim, index);
    Phase(iconShadowAnim, index);
    SetTitle(displayIndex);
    // A bar's place in the list is the parameter number it asks for, so reordering valueBars
    // changes which value each bar shows.
    for (size_t k = 0; k < valueBars.size(); ++k) {
        if (valueBars[k]) {
            valueBars[k]->RefreshBar(CarParameterValues::GetValuePercent(index, static_cast<int>(k)));
        }
    }
    SetAllActive(socialObjects, settings.ItsSocial());
    SetAllActive(crossPromoObjects, settings.ItsCrossPromo());
    // Every group goes dark first, because the template's objects may be on. An ordinary vehicle
    // stops there; for a special one the matching groups light up and the others are parked.
    for (auto& group : sourceGroups) {
        group.DisableObjects();
    }
    if (settings.ItsSpecial()) {
        for (auto& group : sourceGroups) {
            // Without carImage a matching group still lights up; only the shift is left out.
            group.EnableForSource(settings.socialType, settings.crossPromoType,
                                  carImage ? &carImage->object() : nullptr);
        }
    }
    // A new button starts without a countdown; the panel shows one when the roster's timer event
    // arrives.
    HideTimerObject();
}

// A name key wins over a number. Without a key the title shows the zero-based index plus one, so 0
// reads as 1, and a rare vehicle gets its own wording. A localized label receives the number as a
// parameter, a plain text a fixed string.
void CarSelectButton::SetTitle(int displayIndex) {
    if (!title) {
        return;
    }
    auto* label = dynamic_cast<Vantorel::UI::Label*>(title.Get());
    if (!settings_.displayNameKey.empty()) {
        ResultTexts::SetPlain(title.Get(), Utils::Localizations::LocalizeString::GetLocalize(
                                               settings_.displayNameKey, settings_.displayNameKey));
    } else {
        // A promoted vehicle is numbered by its app's place in the roster's promoted-app order,
        // not by the counter passed in. Without a roster the passed index stays.
        if (settings_.ItsCrossPromo()) {
            auto* roster = NewCarCounterManager::Instance();
            displayIndex = roster ? roster->CrossPromoOrderIndex(settings_.crossPromoType) : displayIndex;
        }
        const std::string number = std::to_string(displayIndex + 1);
        if (settings_.ItsSpecial()) {
            if (label) {
                label->SetText(CarRareTitleLocalKey, number);
            } else {
                title->SetText("RARE: " + number);
            }
        } else if (label) {
            label->SetParameter(0, number);
        } else {
            title->SetText("CAR: " + number);
        }
    }
    // Only a special vehicle that also brings coins or boost moves its title. The offset adds to
    // the current position, so another call would move the title further.
    if (settings_.ItsSpecial() && (settings_.addMoreCoins || settings_.CanAddMoreBoost())) {
        auto& pose = title->transform();
        pose.SetLocalPosition(pose.LocalPosition() + Engine::Vec3{titleOffsetForSpecial.x, titleOffsetForSpecial.y, 0});
    }
}

// Binds the button to a race vehicle. No settings are stored, so the code behind hasSettings_,
// such as availability, special colours and CleanUp, does not apply. index_ is the enum's number
// here, not a place in a roster.
void CarSelectButton::Init(CarTypeEnum carType, const Engine::Sprite& sprite) {
    carType_ = carType;
    index_ = static_cast<int>(carType);
    HookButton();
    // Both images get the sprite, but just one is enabled: the tall one for types in
    // carTypeEnumTall, otherwise carImage. An empty list therefore means carImage for every type.
    const bool tall = std::find(carTypeEnumTall.begin(), carTypeEnumTall.end(), carType) != carTypeEnumTall.end();
    for (const auto& image : {carImage, carImageTall}) {
        if (image) {
            image->sprite = sprite;
        }
    }
    if (carImage) {
        carImage->SetEnabled(!tall);
    }
    if (carImageTall) {
        carImageTall->SetEnabled(tall);
    }
    auto* race = CarTypeController::Instance();
    // Zero stands for no price. BuyCarByCoins refuses it, so a missing controller does not make
    // the vehicle free.
    coinsPrice = race ? race->GetCoinsPrice(carType) : 0;
    const std::string price = Engine::Format("{0:N0}", coinsPrice);
    for (const auto& text : priceTexts) {
        if (text) {
            // A localized label draws its own input again whenever it is enabled: the price goes there.
            ResultTexts::SetPlain(text.Get(), price);
        }
    }
    SetAllActive(socialObjects, false);
    SetAllActive(crossPromoObjects, false);
    for (auto& group : sourceGroups) {
        group.DisableObjects();
    }
}

void CarSelectButton::CleanUp() {
    // Call this after the roster overload of Init: without settings there is no kind to judge by,
    // and nothing is parked. An ordinary vehicle loses the source groups, the social objects and
    // the promotion objects; a social one keeps its groups and social objects.
    if (!hasSettings_) {
        return;
    }
    if (!settings_.ItsSpecial()) {
        for (auto& group : sourceGroups) {
            group.CleanUp();
        }
    }
    if (!settings_.ItsSocial()) {
        Park(socialObjects);
    }
    if (!settings_.ItsCrossPromo()) {
        Park(crossPromoObjects);
    }
}

// State

bool CarSelectButton::ApplyVisibilityAndSelection() {
    // A false result means that the vehicle's source is not available and the button is now
    // hidden. The callers then return without touching buttonStateValue, so the state is not
    // recorded as painted when it was not.
    if (hasSettings_) {
        if (settings_.ItsSocial() && !settings_.IsSocialAvailable()) {
            object().SetActive(false);
            return false;
        }
        if (settings_.ItsCrossPromo() && !settings_.IsCrossPromoAvailable()) {
            object().SetActive(false);
            return false;
        }
    }
    // This runs before the callers' early return for an unchanged state, because the selected
    // vehicle can change while its lock does not. Buttons without either list skip the roster
    // lookup.
    if (!selectedObjects.empty() || !unselectedObjects.empty()) {
        auto* roster = NewCarCounterManager::Instance();
        const bool selected = roster && roster->SelectedCarID() == index_;
        SetAllActive(selectedObjects, selected);
        SetAllActive(unselectedObjects, !selected);
    }
    return true;
}

// In the two-flag call `state` includes a temporary unlock and `isUnlocked` does not. A vehicle on
// trial thus gets the open colour while its lockedObjects stay on. A special vehicle has the open
// colour even when locked.
void CarSelectButton::ApplyLockLook(bool state, bool isUnlocked) {
    const bool special = hasSettings_ && settings_.ItsSpecial();
    const Engine::Color color = special || state ? unlockColor : lockedColor;
    for (const auto& image : {carImage, carImageTall}) {
        if (image) {
            image->color = color;
        }
    }
    RefreshVideoCount();
    SetAllActive(lockedObjects, !isUnlocked);
    SetAllActive(unlockedObjects, isUnlocked);
}

void CarSelectButton::SetButtonState(bool isUnlocked, bool isUnlockedTemporary) {
    if (!ApplyVisibilityAndSelection()) {
        return;
    }
    const bool state = isUnlocked || isUnlockedTemporary;
    // buttonStateValue starts at -1, which equals neither 0 nor 1, so the first call paints
    // whatever the state is.
    if ((state ? 1 : 0) == buttonStateValue) {
        return;
    }
    buttonStateValue = state ? 1 : 0;
    ApplyLockLook(state, isUnlocked);
    const bool special = hasSettings_ && settings_.ItsSpecial();
    const bool social = hasSettings_ && settings_.ItsSocial();
    const bool crossPromo = hasSettings_ && settings_.ItsCrossPromo();
    // For an ordinary vehicle, isUnlocked false and isUnlockedTemporary true give temporary true
    // and locked false, so temporaryUnlockedContent is the one content block shown. Special
    // vehicles have no temporary look and count as locked until isUnlocked is true.
    const bool temporary = !special && !isUnlocked && isUnlockedTemporary;
    const bool locked = !isUnlocked && !temporary;
    SetActive(unlockedContent, isUnlocked);
    SetActive(lockedContent, locked);
    SetActive(temporaryLockedContent, locked && !special);
    SetActive(temporaryUnlockedContent, temporary);
    // A locked special vehicle shows lockedContent together with the block of its source. If it is
    // both social and promoted, the social block wins, so the two do not overlap.
    SetActive(lockedSocialContent, locked && social);
    SetActive(lockedCrossPromoContent, locked && crossPromo && !social);
    for (const auto& bar : valueBars) {
        if (bar) {
            bar->RefreshState(special || isUnlocked, special);
        }
    }
}

// The race's form of the call knows no temporary unlock. State and lock are one flag here, and the
// social, promotion and temporary blocks are switched off outright.
void CarSelectButton::SetButtonState(bool isUnlocked) {
    if (!ApplyVisibilityAndSelection()) {
        return;
    }
    if ((isUnlocked ? 1 : 0) == buttonStateValue) {
        return;
    }
    buttonStateValue = isUnlocked ? 1 : 0;
    ApplyLockLook(isUnlocked, isUnlocked);
    SetActive(lockedSocialContent, false);
    SetActive(lockedCrossPromoContent, false);
    SetActive(temporaryLockedContent, false);
    SetActive(temporaryUnlockedContent, false);
    SetActive(unlockedContent, isUnlocked);
    SetActive(lockedContent, !isUnlocked);
}

void CarSelectButton::RefreshVideoCount() {
    if (!videoCountTxt) {
        return;
    }
    auto* roster = NewCarCounterManager::Instance();
    RefreshVideoCount(roster ? roster->GetWatchedVideoCount(index_) : 0);
}

void CarSelectButton::RefreshVideoCount(int watched) {
    if (!videoCountTxt) {
        return;
    }
    auto* roster = NewCarCounterManager::Instance();
    // With 2 of 3 videos watched the text reads 2/3; without a roster the goal falls back to 1.
    const int needed = roster ? roster->GetVideoCountToUnlock(index_) : 1;
    videoCountTxt->SetText(Engine::Format(VideoCountTextFormat, watched, needed));
}

void CarSelectButton::ShowTimerObject(int seconds) {
    // Returning here also leaves whenTimerDisabledObject on; hiding it with no timer to show would
    // leave its place empty.
    if (!timerObject) {
        return;
    }
    if (timerTxt) {
        timerTxt->SetText(GameManager::GetTimeString(seconds));
    }
    timerObject->SetActive(true);
    SetActive(whenTimerDisabledObject, false);
}

void CarSelectButton::RefeshTimerCount(int seconds) {
    if (timerTxt) {
        timerTxt->SetText(GameManager::GetTimeString(seconds));
    }
}

// The argument is ignored. It lets the panel's TimerEnd pass on the seconds that its event brings.
void CarSelectButton::HideTimerObject(int) {
    SetActive(timerObject, false);
    SetActive(whenTimerDisabledObject, true);
}

// Taps and actions

void CarSelectButton::ButtonClicked() {
    // With `flag` as buttonClip both the accepting and the refusing sound are off.
    const bool sounds = buttonClip != Clip::flag;
    // This refuses 0 and also the unpainted -1, so a button does not react before its first
    // SetButtonState. A temporary unlock is stored as 1 and can be chosen.
    if (buttonStateValue != 1) {
        if (sounds) {
            EconomySounds::Play(Clip::buttonInactive);
        }
        return;
    }
    auto* roster = NewCarCounterManager::Instance();
    const bool changed = roster && roster->ChangeCar(index_, true);
    if (sounds) {
        EconomySounds::Play(changed ? buttonClip : Clip::buttonInactive);
    }
    // The selection marks concern two buttons, the old choice and the new one, so the panel
    // repaints its whole list and not just this button.
    if (changed && refreshContentAfterClick) {
        if (auto* panel = CarSelectPanel::Instance()) {
            panel->RefreshButtons();
        }
    }
    // This is raised even when ChangeCar refused or there is no roster: listeners hear of the tap,
    // not of a change.
    ButtonClickedEvent.Raise();
}

void CarSelectButton::TryCarByVideo() {
    if (auto* roster = NewCarCounterManager::Instance()) {
        roster->TryCarByVideo(index_);
    }
}

void CarSelectButton::BuyCarByVideo() {
    // The race knows its vehicles by type and the roster by index, so the project decides both
    // whom to ask and which key to pass.
    if (IsLunaveth()) {
        if (auto* race = CarTypeController::Instance()) {
            race->UnlockCarByVideo(carType_);
        }
    } else if (auto* roster = NewCarCounterManager::Instance()) {
        roster->UnlockCarByVideo(index_);
    }
}

void CarSelectButton::BuyCarByCoins() {
    if (!IsLunaveth()) {
        return;
    }
    auto* wallet = CoinsManager::Instance();
    // The price is tested first, so neither 0 nor the -1 of a button without a race binding
    // reaches the wallet. A failed test of any kind ends in the refusing sound with nothing spent.
    if (coinsPrice > 0 && wallet && wallet->HasCoins(coinsPrice, true, true)) {
        wallet->SpendCoins(coinsPrice);
        if (auto* race = CarTypeController::Instance()) {
            race->UnlockCar(carType_);
        }
        EconomySounds::Play(Clip::upgrade);
    } else {
        EconomySounds::Play(Clip::buttonInactive);
    }
}

void CarSelectButton::BuyCarByCrossPromo() {
    // This only opens the app's page; the vehicle is not unlocked here.
    if (hasSettings_ && settings_.ItsCrossPromo()) {
        DisplayAppController::DisplayAppPage(settings_.crossPromoType, "character_unlock");
    }
}

}  // namespace UI::CarSelect
