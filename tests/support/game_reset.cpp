// Between two tests of a game binary, before the framework's reset: the game's process-wide run flags, popups,
// bindings, remote values, version and the mirror setting's cache as a fresh process has them.

#include "game/bindings/display_app_controller.hpp"
#include "game/bindings/display_app_cross_promo.hpp"
#include "game/bindings/event_manager.hpp"
#include "game/bindings/qs_plugins_binding.hpp"
#include "game/characters/ragdoll_skeleton.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/remote_value.hpp"
#include "game/presentation/cameras/camera_mirror.hpp"
#include "game/screens/languages/languages_panel.hpp"
#include "game/screens/settings/version_info.hpp"
#include "game/screens/social_controller.hpp"
#include "game/screens/start_logo_controller.hpp"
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
    RagdollSkeleton::WasSlowMotion = false;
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
