// Between two tests of a game binary, before the framework's reset: the game's process-wide run flags, popups,
// bindings, remote values, version, what a run leaves in its statics and the mirror and sound settings' caches as
// a fresh process has them.

#include "game/bindings/display_app_controller.hpp"
#include "game/bindings/display_app_cross_promo.hpp"
#include "game/bindings/event_manager.hpp"
#include "game/bindings/qs_plugins_binding.hpp"
#include "game/characters/ragdoll_skeleton.hpp"
#include "game/economy/store/coins_store_buttons.hpp"
#include "game/economy/wallet/coins_manager.hpp"
#include "game/flow/debug_controller.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/region_utils.hpp"
#include "game/flow/vibration.hpp"
#include "game/flow/remote_value.hpp"
#include "game/level/bonus_level_coin.hpp"
#include "game/level/finish_target.hpp"
#include "game/level/finish_trigger.hpp"
#include "game/level/kinematic_rigid.hpp"
#include "game/level/shredder_target.hpp"
#include "game/level/trigger_reset.hpp"
#include "game/modes/ball/ball_controller.hpp"
#include "game/modes/ball/ball_selection.hpp"
#include "game/presentation/sfx_manager.hpp"
#include "game/presentation/cameras/camera_mirror.hpp"
#include "game/screens/languages/languages_panel.hpp"
#include "game/screens/rate_me_controller.hpp"
#include "game/screens/settings/version_info.hpp"
#include "game/screens/social_controller.hpp"
#include "game/screens/start_logo_controller.hpp"
#include "game/vehicles/jump_triggers.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"
#include "tests/support/process_reset.hpp"

namespace {

[[maybe_unused]] const bool registered = Engine::Testing::AfterEachTest(Engine::Testing::ResetLayer::Game, [] {
    GameManager::inGameplay = false;
    GameManager::wasInGameplay = false;
    GameManager::win = false;
    GameManager::skipWasUsed = false;
    GameManager::liveOps = false;
    GameManager::appStart = true;
    GameManager::triggerResetInvoked = false;
    GameManager::SetPopupType(GameManager::PopupTypeEnum::None);
    // The mirror setting is read from the store once a process: the next test's empty store is read afresh.
    CameraMirrorController::ForgetCache();
    DisplayAppCrossPromoConfig::ResetForTesting();
    DisplayAppCrossPromo::ResetForTesting();
    DisplayAppController::ResetForTesting();
    DisplayAppPauseHelper::ResetForTesting();
    EventManager::ResetForTesting();
    QSPluginsBinding::ResetForTesting();
    Utils::RemoteValue::ResetForTesting();
    // The region is kept once the device names one; the debug switches and the vibration's spacing are the process's.
    Utils::RegionUtils::ForgetRegionForTesting();
    DebugController::ResetForTesting();
    Vibration::allowNextSlightVibeTime = 0;
    VibrationController::vibrationEnabled = false;
    RagdollSkeleton::WasSlowMotion = false;
    // What a run left: the vehicle at rest, its first hit and jumps, a reset zone fired, the props' sound gap.
    RearWheelDrive::carStopped = false;
    RearWheelDrive::firstHitDone = false;
    JumpTrigger::isTriggered = false;
    JumpTrigger::isAfterTriggered = false;
    JumpTrigger::DelayDisableWheelForFlyingAnimation = -1;
    TriggerReset::isReseted = false;
    // A shortage greys the store's buttons until the game starts again; an offer button seen stays seen.
    CoinsManager::SetAllowToOpenCoinsStore(true);
    CoinsManager::SetAllowToOpenGemsStore(true);
    CoinsManager::SetAllowToOpenTicketsStore(true);
    ButtonCoinsForRV::IsAvailableOnScene = false;
    ButtonGemsForRV::IsAvailableOnScene = false;
    FinishTarget::IsDone = false;
    FinishTarget::IsShredding = false;
    FinishTrigger::IsDone = false;
    ShredderTarget::IsDone = false;
    ShredderTarget::IsShredding = false;
    BonusLevelCoin::totalCoinsReward = 0;
    KinematicRigid::nextSoundTime = 0;
    KinematicRigid::nextSoundTimeDelta = 0.66f;
    RateMeController::forceShowRateMe = false;
    BallSelection::currentIndex = 0;
    BallSelection::lastLevelIndex = 0;
    BallController::CurrentID = 0;
    // The sound switches are cached from the store, which the engine's reset empties.
    SfxManager::ForgetSwitchesForTesting();
    Utils::Socials::SocialController::IsReady = false;
    Utils::Socials::SocialController::appCompanyName = std::string(Utils::Socials::SocialController::kMakerCompanyName);
    VersionInfo::ForgetInstance();
    StartLogoController::IsShowed = false;
    StartLogoController::itWasCalledBefore = false;
    StartLogoController::itWasUpdatedValues = false;
    // The language buttons point into the localization service of the framework that has just been reset.
    UI::Languages::LanguagesPanel::itsFirstLaunch = true;
    UI::Languages::LanguagesPanel::coreLanguages.clear();
    UI::Languages::LanguagesPanel::languagesCount = 0;
    UI::Languages::LanguagesPanel::selectedLanguage.clear();
    UI::Languages::LanguagesPanel::ShowSliderOnID = -1;
});

}  // namespace
