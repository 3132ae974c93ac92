/*
 * Decides at creation which of two tutorial parts is still due, shows it in OnStart and ends it
 * when gameplay starts. The run counters and the stored flags "tut1" and "tut2" make the choice.
 * The second part is driven by the upgrade buttons: the OnButtonAction handlers lead from engine
 * to boost to coins, and the last one ends the part. Handlers are added in OnCreate and have to be
 * off the buttons and the game manager by OnDestroy. ArrowsTutorial shares no state with this: its
 * one routine fades a picture in and out in real time.
 */
#include "game/screens/simple_tutorial.hpp"

#include <algorithm>
#include <cstdint>

#include "engine/core/store.hpp"
#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/graphic.hpp"
#include "game/economy/wallet/car_parameter_manager.hpp"
#include "game/economy/wallet/coins_manager.hpp"
#include "game/flow/debug_controller.hpp"
#include "game/flow/game_manager.hpp"
#include "game/screens/gui_image_anim.hpp"
#include "game/screens/gui_rect_anim.hpp"
#include "game/screens/upgrade_button.hpp"

namespace {
// Serves both animation types, since it needs only their Show and Hide. Empty references are
// skipped, so one missing entry does not stop the rest of the list.
template <class Anim>
void ShowAll(const std::vector<Engine::Ref<Anim>>& anims, bool show) {
    for (const auto& anim : anims) {
        if (!anim) {
            continue;
        }
        if (show) {
            anim->Show();
        } else {
            anim->Hide();
        }
    }
}

// Takes a pointer to member, so one lookup serves the three buttons. The result is null when there
// is no manager or its button is not set, so callers test it before use. The button is looked up
// afresh each time rather than kept.
UpgradeButton* Button(Engine::Ref<UpgradeButton> CarParameterManager::*which) {
    auto* upgrades = CarParameterManager::Instance();
    return upgrades ? (upgrades->*which).Get() : nullptr;
}

constexpr double kArrowsDelay = 1.33;  // Real seconds before the fade-in.
constexpr double kArrowsHold = 2.33;   // Real seconds fully shown.
constexpr float kArrowsFadeRate = 4;   // A quarter-second fade, real time.
}  // namespace

ENGINE_TYPE(SimpleTutorial, Engine::Component,
            FIELDS(disableInEditor, firstAttemptTutorial, secondAttemptTutorialRect1, secondAttemptTutorialImages1,
                   secondAttemptTutorialRect2, secondAttemptTutorialImages2, secondAttemptTutorialRect3,
                   secondAttemptTutorialImages3, secondAttemptTutorialImages, secondAttemptTutorialRects, reparentMasks,
                   engineMasks, boostMasks, coinsMasks),
            METHODS(ClickedButton_1, ClickedButton_2, ClickedButton_3, DisableTutorials));

ENGINE_TYPE(ArrowsTutorial, Engine::Component, FIELDS(img), METHODS(ShowArrowsAnim));

// A missing "tut1" reads as 1, so a new player counts as not done.
bool SimpleTutorial::AllowTutorial1() {
    return GameManager::AttemptsEndCounter() <= 0 && Engine::Store::GetInt("tut1", 1) == 1;
}

void SimpleTutorial::SetAllowTutorial1(bool allow) {
    Engine::Store::SetInt("tut1", allow ? 1 : 0);
}

// For a new player this holds together with AllowTutorial1, as 0 ended runs pass both tests.
// Callers therefore ask for the first part before this one. After one ended run only this one can
// hold, after two neither.
bool SimpleTutorial::AllowTutorial2() {
    return GameManager::AttemptsEndCounter() < 2 && Engine::Store::GetInt("tut2", 1) == 1;
}

void SimpleTutorial::SetAllowTutorial2(bool allow) {
    Engine::Store::SetInt("tut2", allow ? 1 : 0);
}

void SimpleTutorial::OnCreate() {
    IsTutorialOnScene = true;
    // The flag is static, so it would otherwise keep what an earlier instance left in it.
    IsAnyTutorialEnabled = false;
    auto* upgrades = CarParameterManager::Instance();
    if (upgrades && upgrades->CanOverrideUpgrades()) {
        return;
    }
    auto* manager = GameManager::Instance();
    if (AllowTutorial1()) {
        if (manager) {
            manager->OnGameplayStart.Add(*this, &SimpleTutorial::HandleGameplayStart);
            // Lets OnDestroy remove the handler only while it is still attached;
            // HandleGameplayStart clears it.
            subscribedStart_ = true;
        }
    } else if (AllowTutorial2()) {
        if (reparentMasks) {
            ReparentMasks();
        }
        if (manager) {
            manager->OnGameplayStart.Add(*this, &SimpleTutorial::HandleGameplayStart);
            subscribedStart_ = true;
        }
        // Added for the second part only: an upgrade bought while the first part is due must not
        // start the steps.
        AddButtonHandlers();
    }
}

void SimpleTutorial::ReparentMasks() {
    transform().SetLocalPosition({0, 0, 0});
    const auto move = [](const std::vector<Engine::Ref<Engine::Transform>>& masks, UpgradeButton* button) {
        // Without its button a group of masks keeps its present parent.
        if (!button) {
            return;
        }
        for (const auto& mask : masks) {
            if (mask) {
                mask->object().SetParent(&button->object(), true);
            }
        }
    };
    move(engineMasks, Button(&CarParameterManager::engineUpgradeButton));
    move(boostMasks, Button(&CarParameterManager::tiresUpgradeButton));
    move(coinsMasks, Button(&CarParameterManager::offlineEarningsUpgradeButton));
}

// The three handlers are attached together, not one per step. A tap on boost during step 0
// therefore leads straight to step 2.
void SimpleTutorial::AddButtonHandlers() {
    if (auto* engine = Button(&CarParameterManager::engineUpgradeButton)) {
        engine->OnButtonAction.Add(*this, &SimpleTutorial::ActionUpgradeButton1);
    }
    if (auto* boost = Button(&CarParameterManager::tiresUpgradeButton)) {
        boost->OnButtonAction.Add(*this, &SimpleTutorial::ActionUpgradeButton2);
    }
    if (auto* coins = Button(&CarParameterManager::offlineEarningsUpgradeButton)) {
        coins->OnButtonAction.Add(*this, &SimpleTutorial::ActionUpgradeButton3);
    }
}

// Also runs when some or all of the handlers are gone: each step handler removes itself, and
// OnDestroy calls this even if none was added.
void SimpleTutorial::RemoveButtonHandlers() {
    if (auto* engine = Button(&CarParameterManager::engineUpgradeButton)) {
        engine->OnButtonAction.Remove(*this, &SimpleTutorial::ActionUpgradeButton1);
    }
    if (auto* boost = Button(&CarParameterManager::tiresUpgradeButton)) {
        boost->OnButtonAction.Remove(*this, &SimpleTutorial::ActionUpgradeButton2);
    }
    if (auto* coins = Button(&CarParameterManager::offlineEarningsUpgradeButton)) {
        coins->OnButtonAction.Remove(*this, &SimpleTutorial::ActionUpgradeButton3);
    }
}

void SimpleTutorial::OnStart() {
    if (!DebugController::GetDebugValue(DebugValueType::HUD_ENABLED) || GameManager::inGameplay) {
        return;
    }
    // AttemptsCounter picks the part, and the Allow checks confirm that it is still due. Example:
    // with both counters at 1 and "tut2" unset, AllowTutorial1 is false and AllowTutorial2 true,
    // so the second part opens at step 0.
    if (AllowTutorial1() && GameManager::AttemptsCounter() == 0) {
        EnableFirstAttemptTutorial();
    } else if (AllowTutorial2() && GameManager::AttemptsCounter() == 1) {
        EnableSecondAttemptTutorial(0);
    }
}

void SimpleTutorial::OnDestroy() {
    IsAnyTutorialEnabled = false;
    if (subscribedStart_) {
        if (auto* manager = GameManager::Instance()) {
            manager->OnGameplayStart.Remove(*this, &SimpleTutorial::HandleGameplayStart);
        }
    }
    RemoveButtonHandlers();
}

void SimpleTutorial::EnableFirstAttemptTutorial() {
    IsAnyTutorialEnabled = true;
    ShowAll(firstAttemptTutorial, true);
    ShowFirstTutorialEvent.Raise();
}

void SimpleTutorial::DisableFirstAttemptTutorial() {
    IsAnyTutorialEnabled = false;
    // From here on AllowTutorial1 is false, so DisableTutorials has to ask it before calling this
    // method.
    SetAllowTutorial1(false);
    ShowAll(firstAttemptTutorial, false);
    HideTutorialEvent.Raise();
}

void SimpleTutorial::TopUpTo(int price) {
    auto* wallet = CoinsManager::Instance();
    // Prices of 0 or less are refused before the casts below, which would turn -1 into more than
    // four billion coins.
    if (!wallet || price <= 0) {
        return;
    }
    const uint32_t balance = wallet->CoinsValue();
    // The comparison keeps the unsigned subtraction from wrapping. Price 100 with balance 30 adds
    // 70; with balance 150 nothing is added.
    if (static_cast<uint32_t>(price) > balance) {
        wallet->AddCoins(static_cast<uint32_t>(price) - balance, false, false);
    }
}

void SimpleTutorial::EnableSecondAttemptTutorial(int step) {
    IsAnyTutorialEnabled = true;
    auto* upgrades = CarParameterManager::Instance();
    // A step outside 0 to 2 ends the part instead of showing anything, and that call also takes
    // back the flag set just above.
    if (step < 0 || step > 2) {
        DisableSecondAttemptTutorial();
        return;
    }
    // Without a manager the step still shows, only no coins are added.
    if (upgrades) {
        TopUpTo(step == 0   ? upgrades->GetEngineUpgradePrice()
                : step == 1 ? upgrades->GetBoostUpgradePrice()
                            : upgrades->GetCoinsUpgradePrice());
    }
    ShowShared(true);
    // Groups count from 1 and steps from 0: step 1 shows group 2 and hides groups 1 and 3.
    for (int group = 1; group <= 3; ++group) {
        ShowGroup(group, group == step + 1);
    }
    ShowSecondTutorialSteepEvent.Raise(step);
}

void SimpleTutorial::ShowShared(bool show) {
    ShowAll(secondAttemptTutorialRects, show);
    ShowAll(secondAttemptTutorialImages, show);
}

void SimpleTutorial::ShowGroup(int group, bool show) {
    switch (group) {
        case 1:
            ShowAll(secondAttemptTutorialRect1, show);
            ShowAll(secondAttemptTutorialImages1, show);
            break;
        case 2:
            ShowAll(secondAttemptTutorialRect2, show);
            ShowAll(secondAttemptTutorialImages2, show);
            break;
        // The loops pass 1 to 3, so this branch is group 3.
        default:
            ShowAll(secondAttemptTutorialRect3, show);
            ShowAll(secondAttemptTutorialImages3, show);
            break;
    }
}

// Can run twice for one part: after the coins button has ended it, the start of gameplay ends it
// again. The flags get the same values, but HideTutorialEvent is raised each time.
void SimpleTutorial::DisableSecondAttemptTutorial() {
    IsAnyTutorialEnabled = false;
    ShowShared(false);
    for (int group = 1; group <= 3; ++group) {
        ShowGroup(group, false);
    }
    SetAllowTutorial2(false);
    HideTutorialEvent.Raise();
}

// Removes itself before moving on, so that another tap on the engine button during step 2 does not
// take the player back to step 1.
void SimpleTutorial::ActionUpgradeButton1() {
    if (auto* engine = Button(&CarParameterManager::engineUpgradeButton)) {
        engine->OnButtonAction.Remove(*this, &SimpleTutorial::ActionUpgradeButton1);
    }
    EnableSecondAttemptTutorial(1);
}

void SimpleTutorial::ActionUpgradeButton2() {
    if (auto* boost = Button(&CarParameterManager::tiresUpgradeButton)) {
        boost->OnButtonAction.Remove(*this, &SimpleTutorial::ActionUpgradeButton2);
    }
    EnableSecondAttemptTutorial(2);
}

void SimpleTutorial::ActionUpgradeButton3() {
    if (auto* coins = Button(&CarParameterManager::offlineEarningsUpgradeButton)) {
        coins->OnButtonAction.Remove(*this, &SimpleTutorial::ActionUpgradeButton3);
    }
    DisableSecondAttemptTutorial();
}

// Passes the tap to the real upgrade button and moves no step itself; the steps change in the
// OnButtonAction handlers.
void SimpleTutorial::ClickedButton_1() {
    if (auto* engine = Button(&CarParameterManager::engineUpgradeButton)) {
        engine->ButtonAction();
    }
}

void SimpleTutorial::ClickedButton_2() {
    if (auto* boost = Button(&CarParameterManager::tiresUpgradeButton)) {
        boost->ButtonAction();
    }
}

void SimpleTutorial::ClickedButton_3() {
    if (auto* coins = Button(&CarParameterManager::offlineEarningsUpgradeButton)) {
        coins->ButtonAction();
    }
}

void SimpleTutorial::HandleGameplayStart() {
    if (auto* manager = GameManager::Instance()) {
        manager->OnGameplayStart.Remove(*this, &SimpleTutorial::HandleGameplayStart);
    }
    subscribedStart_ = false;
    DisableTutorials();
}

void SimpleTutorial::DisableTutorials() {
    RemoveButtonHandlers();
    // Whenever the first part is not due, the second is the one marked done, even if none of its
    // steps was shown.
    if (AllowTutorial1()) {
        DisableFirstAttemptTutorial();
    } else {
        DisableSecondAttemptTutorial();
    }
}

void ArrowsTutorial::OnCreate() {
    if (!img) {
        if (auto* own = GetComponent<Engine::Image>()) {
            img = *own;
        }
    }
    if (img) {
        // The colour has to be saved before the picture is made transparent, as both ends of the
        // fade come from it.
        c1 = img->color;
        c0 = c1.WithAlpha(0);
        img->SetColor(c0);
    }
    object().SetActive(false);
}

void ArrowsTutorial::ShowArrowsAnim() {
    if (show) {
        return;
    }
    show = true;
    // OnCreate switched the object off, so it is switched on before its routine starts.
    object().SetActive(true);
    StartRoutine(Play());
}

// Takes about 4.16 s in all: 1.33 s of waiting, 0.25 s in, 2.33 s held and 0.25 s out. The waits
// and the fades use real time, so a slowed or stopped game clock does not stretch them.
Engine::Routine ArrowsTutorial::Play() {
    co_await Engine::RealSeconds{kArrowsDelay};
    float factor = 0;
    while (factor < 1) {
        // With frames of 0.1 s the factor goes 0.4, 0.8, 1.2. The overshoot stays in it, so the
        // fade-out starts from 1.2 and not from 1.
        factor += kArrowsFadeRate * Engine::Time::UnscaledDelta();
        Tint(factor);
        co_await Engine::NextFrame{};
    }
    co_await Engine::RealSeconds{kArrowsHold};
    while (factor > 0) {
        factor -= kArrowsFadeRate * Engine::Time::UnscaledDelta();
        Tint(factor);
        co_await Engine::NextFrame{};
    }
    object().SetActive(false);
}

// The clamp is needed because the factor overshoots at both ends and LerpUnclamped would carry the
// colour past c0 or c1.
void ArrowsTutorial::Tint(float factor) {
    if (img) {
        img->SetColor(Engine::Color::LerpUnclamped(c0, c1, std::clamp(factor, 0.0f, 1.0f)));
    }
}
