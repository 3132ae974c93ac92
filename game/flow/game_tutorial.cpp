/*
 * Chooses one of three tutorials when the component is created, from the count of attempts that
 * have ended, and then drives it in one of two ways. The hand tutorial is polled: OnFrame checks
 * whether it is over and otherwise matches time, sound and the hand to whether input is held. The
 * upgrade tutorial is driven by events: purchases arrive through the subscriptions, and the second
 * of the two arms the hand tutorial and starts the run. The static flags outlive the component, so
 * creation resets the tutorials before it picks one.
 */
#include "game/flow/game_tutorial.hpp"

#include <algorithm>

#include "engine/audio/audio_source.hpp"
#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/input/input.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/characters/ragdoll_controller.hpp"
#include "game/economy/wallet/car_2d_parameters.hpp"
#include "game/economy/wallet/car_parameter_manager.hpp"
#include "game/economy/wallet/coins_manager.hpp"
#include "game/flow/game_manager.hpp"
#include "game/level/finish_trigger.hpp"
#include "game/level/trigger_reset.hpp"
#include "game/screens/gui_image_anim.hpp"
#include "game/screens/gui_rect_anim.hpp"
#include "game/screens/pre_gameplay_board.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"

ENGINE_TYPE(GameTutorial, Engine::Component,
            FIELDS(setZeroPosAtAwake, handTutorialDisableWhenBoostEnd, handTutorialAnims, handTutorialImageAnims,
                   secondTutorialUseHandAnim, secondTutorialHandDisableWhenBoostEnd,
                   thirdTutorialHandDisableWhenBoostEnd, thirdTutorialBlockInputs, thirdTutorialAnims,
                   thirdTutorialImageAnims, thirdTutorialShowWhenEngineUpgrade, thirdTutorialShowWhenBoostUpgrade,
                   thirdTutorialEnableForEngineUpgrade, thirdTutorialEnableForBoostUpgrade));

namespace {

// The flag is set before the hide, so that this first hide already works under it. Empty
// references in the list are skipped.
template <class Anim>
void PrepareHidden(const std::vector<Engine::Ref<Anim>>& anims) {
    for (const auto& anim : anims) {
        if (anim) {
            anim->disableObjectOnHide = true;
            anim->HideImmediately();
        }
    }
}

template <class Anim>
void SetShown(const std::vector<Engine::Ref<Anim>>& anims, bool shown) {
    for (const auto& anim : anims) {
        if (anim) {
            shown ? anim->Show() : anim->Hide();
        }
    }
}

void SetActive(const std::vector<Engine::Ref<Engine::SceneObject>>& objects, bool active) {
    for (const auto& object : objects) {
        if (object) {
            object->SetActive(active);
        }
    }
}

// Touches are counted apart from keys, so that either one keeps the run going.
bool AnyInputHeld() {
    return Engine::Input::AnyKey() || Engine::Input::TouchCount() > 0;
}

}  // namespace

// The resets come before the choice at the end: run after it, they would clear the flags and hide
// the panels that the chosen tutorial has just set.
void GameTutorial::OnCreate() {
    IsTutorialOnScene = true;
    IsAnyTutorialEnabled = false;
    if (setZeroPosAtAwake) {
        transform().SetLocalPosition(Engine::Vec3::Zero());
    }
    // HandTutorialEnable turns the component on again, so this has to stay ahead of
    // StartTutorialOfThisRun.
    SetEnabled(false);
    ResetHandTutorial();
    IsSecondTutorialEnabled = false;
    ResetThirdTutorial();
    if (StartTutorialOfThisRun()) {
        // Nothing here clears this when the hand or the upgrade hint ends; it stays set until the
        // component is destroyed.
        IsAnyTutorialEnabled = true;
    }
}

void GameTutorial::ResetHandTutorial() {
    IsHandTutorialEnabled = false;
    PrepareHidden(handTutorialAnims);
    PrepareHidden(handTutorialImageAnims);
}

// Leaves the covers off, the panels hidden and the pointers inactive. ThirdTutorialEnable counts
// on that, because it only switches on what it needs.
void GameTutorial::ResetThirdTutorial() {
    IsThirdTutorialEnabled = false;
    ThirdTutorialBlockInput(false);
    PrepareHidden(thirdTutorialAnims);
    PrepareHidden(thirdTutorialImageAnims);
    PrepareHidden(thirdTutorialShowWhenEngineUpgrade);
    PrepareHidden(thirdTutorialShowWhenBoostUpgrade);
    SetUpgradeObjectsActive(false);
}

bool GameTutorial::StartTutorialOfThisRun() {
    // The bonus level has neither the hold nor the upgrade buttons these ask for: the covers of the upgrade hint
    // would keep the player from its play menu for good. Its runs still count, so a later normal run goes on with
    // whichever comes next.
    if (GameManager::liveOps) {
        return false;
    }
    switch (GameManager::AttemptsEndCounter()) {
        case 0:
            // False keeps the first run's hand through crashes; the later tutorials pass true and
            // end it at the first hit.
            return HandTutorialEnable(false);
        case 1:
            return SecondTutorialEnable();
        case 2:
            // May still answer false, for example when both upgrades are already owned; the third
            // run then has no tutorial.
            return ThirdTutorialEnable();
        default:
            return false;
    }
}

void GameTutorial::OnDestroy() {
    IsAnyTutorialEnabled = false;
    IsHandTutorialEnabled = false;
    IsThirdTutorialEnabled = false;
    // The upgrade events are static and outlive this component, so its handlers have to be taken
    // off them here.
    UnsubscribeUpgrades();
}

// Only arms the tutorial. OnFrame leaves time and sound alone until gameplay has begun, so this
// may be called while a menu is still up.
bool GameTutorial::HandTutorialEnable(bool disableOnFirstHit) {
    disableOnFirstHit_ = disableOnFirstHit;
    IsHandTutorialEnabled = true;
    SetEnabled(true);
    return true;
}

// Counts as started even when the hand is switched off in the settings; then just the flag is set.
bool GameTutorial::SecondTutorialEnable() {
    IsSecondTutorialEnabled = true;
    if (secondTutorialUseHandAnim) {
        HandTutorialEnable(true);
    }
    return true;
}

void GameTutorial::OnFrame() {
    if (!IsHandTutorialEnabled || !GameManager::inGameplay) {
        return;
    }
    // The bonus level is played by its own hint (a pull on the slingshot, not a hold), and the time stop would
    // freeze the car as the band lets it go. Leaving the bonus level reloads the scene, which brings the tutorial
    // of the next run back.
    if (GameManager::liveOps || HandTutorialShouldEnd()) {
        HandTutorialDisable();
        return;
    }
    FollowTheFinger();
}

// Asks in order: is the run over, did a hit end it, is the boost used up. While any boost is left
// the last question is not reached.
bool GameTutorial::HandTutorialShouldEnd() const {
    if (GameManager::win || FinishTrigger::IsDone || TriggerReset::isReseted || RearWheelDrive::carStopped) {
        return true;
    }
    if (disableOnFirstHit_ && (RearWheelDrive::firstHitDone || RagdollController::firstHitDone)) {
        return true;
    }
    if (RearWheelDrive::AvailableBoostTimeNormalized() > 0) {
        return false;
    }
    // With the boost empty each tutorial follows its own setting. In the first run with
    // handTutorialDisableWhenBoostEnd false, the hand stays until the run itself ends; in the
    // second, its own flag decides.
    return (GameManager::AttemptsEndCounter() == 0 && handTutorialDisableWhenBoostEnd) ||
           (IsSecondTutorialEnabled && secondTutorialHandDisableWhenBoostEnd) ||
           (handFromThirdTutorial_ && thirdTutorialHandDisableWhenBoostEnd);
}

void GameTutorial::FollowTheFinger() {
    const bool held = AnyInputHeld();
    SetHandAnimShown(!held);
    const float target = held ? 1.0f : 0.0f;
    const float rate = held ? 7.0f : 5.0f;
    // Unscaled time is needed because the scale is 0 while the hand is up, and a scaled step would
    // never fade the sound. On release, a frame of 0.02 s gives 5 * 0.02 = 0.1, so the volume goes
    // 1, 0.9, 0.81. The cap at 1 keeps a long frame from overshooting: 7 * 0.5 = 3.5 becomes 1 and
    // lands on the target.
    const float fraction = std::min(1.0f, rate * Engine::Time::UnscaledDelta());
    const float volume = Engine::AudioListener::Volume();
    Engine::AudioListener::SetVolume(volume + (target - volume) * fraction);
}

void GameTutorial::SetHandAnimShown(bool shown) {
    // Acts on a change only. A second call with the hand already up would save the stopped scale
    // of 0 over the one to be restored.
    if (shown == handAnimShown_) {
        return;
    }
    handAnimShown_ = shown;
    if (shown) {
        savedTimeScale_ = Engine::Time::Scale();
        Engine::Time::SetScale(0);
    } else if (Engine::Time::Scale() == 0) {
        Engine::Time::SetScale(savedTimeScale_);
    }
    // Otherwise time was set going meanwhile (a video that stopped it as the hand came up has ended) and stays so:
    // brought back to the stop saved then, the run would stand still for good.
    SetShown(handTutorialAnims, shown);
    SetShown(handTutorialImageAnims, shown);
}

// Safe to call with the hand up or down: time is released only if the hand had stopped it. The
// volume jumps to full, since OnFrame no longer reaches the fade once the flag is off.
void GameTutorial::HandTutorialDisable() {
    IsHandTutorialEnabled = false;
    SetHandAnimShown(false);
    Engine::AudioListener::SetVolume(1);
}

// Reads prices and levels from the 3D upgrades if they exist, else from the 2D ones, and declines
// when neither is there. It subscribes before the checks, so each later way out with false has to
// unsubscribe.
bool GameTutorial::ThirdTutorialEnable() {
    int enginePrice = 0;
    int boostPrice = 0;
    int engineLevel = 0;
    int boostLevel = 0;
    if (auto* upgrades = CarParameterManager::Instance()) {
        enginePrice = upgrades->GetEngineUpgradePrice();
        boostPrice = upgrades->GetBoostUpgradePrice();
        engineLevel = upgrades->engineUpgradeIndex();
        boostLevel = upgrades->tiresUpgradeIndex();
        SubscribeUpgrades(true);
    } else if (auto* upgrades2D = Car2DParameters::Instance()) {
        enginePrice = upgrades2D->GetEngineUpgradePrice();
        engineLevel = upgrades2D->engineUpgradeIndex();
        boostLevel = 1;  // The 2D cars have no boost to buy.
        SubscribeUpgrades(false);
    } else {
        return false;
    }
    // An engine price of -1 rules the tutorial out, whatever the boost costs.
    if (enginePrice == -1) {
        UnsubscribeUpgrades();
        return false;
    }
    if (engineLevel > 0 && boostLevel > 0) {
        UnsubscribeUpgrades();
        return false;
    }
    IsThirdTutorialEnabled = true;
    ThirdTutorialBlockInput(true);
    SetUpgradeObjectsActive(true);
    // An upgrade owned from before counts as bought. After the check above at most one of these
    // two calls is made, so on a fresh component neither ends the tutorial at once.
    if (engineLevel > 0) {
        ThirdTutorialUpgradedEngine();
    }
    if (boostLevel > 0) {
        ThirdTutorialUpgradedBoost();
    }
    // What is already owned costs nothing here: with the engine bought and a boost at 200, the
    // player needs 200.
    GrantCoinsForWhatIsLeft(engineLevel > 0 ? 0 : enginePrice, boostLevel > 0 ? 0 : boostPrice);
    ShowThirdTutorialPanels(true);
    return true;
}

void GameTutorial::GrantCoinsForWhatIsLeft(int enginePrice, int boostPrice) {
    // Input is blocked but for the upgrade buttons, so a player who cannot buy both would be stuck: top the
    // balance up whenever it falls short of what is still to be bought.
    auto* wallet = CoinsManager::Instance();
    // Summed in 64 bits, as two large int prices would overflow an int. A negative price counts as
    // 0, so 300 and -1 give 300.
    const int64_t toBuy = static_cast<int64_t>(std::max(enginePrice, 0)) + std::max(boostPrice, 0);
    if (!wallet || toBuy == 0 || static_cast<int64_t>(wallet->CoinsValue()) >= toBuy) {
        return;
    }
    // Adds the full sum, not the shortfall: a balance of 50 against 300 to buy becomes 350.
    wallet->AddCoins(static_cast<uint32_t>(std::min<int64_t>(toBuy, UINT32_MAX)), true, false);
}

void GameTutorial::ShowThirdTutorialPanels(bool shown) {
    SetShown(thirdTutorialAnims, shown);
    SetShown(thirdTutorialImageAnims, shown);
    // The two per-upgrade lists are hidden with the rest but not shown with it; each appears only
    // once its own upgrade is bought.
    if (!shown) {
        SetShown(thirdTutorialShowWhenEngineUpgrade, false);
        SetShown(thirdTutorialShowWhenBoostUpgrade, false);
    }
}

void GameTutorial::SetUpgradeObjectsActive(bool active) {
    SetActive(thirdTutorialEnableForEngineUpgrade, active);
    SetActive(thirdTutorialEnableForBoostUpgrade, active);
}

void GameTutorial::ThirdTutorialBlockInput(bool block) {
    SetActive(thirdTutorialBlockInputs, block);
}

// The two purchases may come in either order. The first shows its panel and drops its pointers;
// whichever comes second ends the tutorial and starts the run.
void GameTutorial::ThirdTutorialUpgradedEngine() {
    engineBought_ = true;
    if (boostBought_) {
        // Comes before the start, so that the hand is armed and the covers are gone when the run
        // begins.
        ThirdTutorialDisable();
        StartRunAfterUpgrades();
        return;
    }
    SetShown(thirdTutorialShowWhenEngineUpgrade, true);
    SetActive(thirdTutorialEnableForEngineUpgrade, false);
}

void GameTutorial::ThirdTutorialUpgradedBoost() {
    boostBought_ = true;
    if (engineBought_) {
        ThirdTutorialDisable();
        StartRunAfterUpgrades();
        return;
    }
    SetShown(thirdTutorialShowWhenBoostUpgrade, true);
    SetActive(thirdTutorialEnableForBoostUpgrade, false);
}

void GameTutorial::StartRunAfterUpgrades() {
    auto* manager = GameManager::Instance();
    if (!manager) {
        return;
    }
    manager->StartGameplay();
    // A menu that waited for its tap to play (a level's first attempt, every menu of the 2D games) would leave that
    // button up over the run.
    if (auto* preRun = PreGameplayBoard::Instance(); preRun && GameManager::inGameplay) {
        preRun->HideTapToPlay();
    }
}

void GameTutorial::ThirdTutorialDisable() {
    IsThirdTutorialEnabled = false;
    // Lets HandTutorialShouldEnd apply the third tutorial's own boost setting to the hand armed
    // next.
    handFromThirdTutorial_ = true;
    HandTutorialEnable(true);
    ThirdTutorialBlockInput(false);
    ShowThirdTutorialPanels(false);
    SetUpgradeObjectsActive(false);
}

void GameTutorial::SubscribeUpgrades(bool with3D) {
    // Clears earlier subscriptions first, so that a repeated call does not leave a handler
    // registered twice.
    UnsubscribeUpgrades();
    if (with3D) {
        CarParameterManager::EngineUpgradeEvent.Add(*this, &GameTutorial::OnEngineUpgraded);
        CarParameterManager::BoostUpgradeEvent.Add(*this, &GameTutorial::OnBoostUpgraded);
    } else {
        Car2DParameters::EngineUpgradeEvent.Add(*this, &GameTutorial::OnEngineUpgraded);
    }
}

// Takes the handlers off all three events without tracking which were added, so it serves both
// kinds of car.
void GameTutorial::UnsubscribeUpgrades() {
    CarParameterManager::EngineUpgradeEvent.Remove(*this, &GameTutorial::OnEngineUpgraded);
    CarParameterManager::BoostUpgradeEvent.Remove(*this, &GameTutorial::OnBoostUpgraded);
    Car2DParameters::EngineUpgradeEvent.Remove(*this, &GameTutorial::OnEngineUpgraded);
}

void GameTutorial::OnEngineUpgraded(int /*level*/) {
    // The subscription outlasts the tutorial. Without this check a later purchase would find both
    // upgrades marked as bought and start a run again.
    if (IsThirdTutorialEnabled) {
        ThirdTutorialUpgradedEngine();
    }
}

void GameTutorial::OnBoostUpgraded(int /*level*/) {
    if (IsThirdTutorialEnabled) {
        ThirdTutorialUpgradedBoost();
    }
}
