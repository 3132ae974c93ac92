/*
 * Raises the bonus-level offer at the start of a scene and routes the player's answer. `StartUp`
 * reads the remote values at once, or when the plugin reports it is initialized, and goes on only
 * if `GameManager` has this popup as the current popup type. It then waits frame by frame until
 * nothing else holds the menu. Accepting leads to a video or, in the mini-game variants, to the
 * mini-game. `Hide`, not `Show`, reports the offer to `GameManager` as shown.
 */
#include "game/screens/bonus_level_popup.hpp"

#include "engine/core/type.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/bindings/qs_plugins_binding.hpp"
#include "game/economy/rewards/mystery_box_panel.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/game_tutorial.hpp"
#include "game/flow/multi_project_type_config.hpp"
#include "game/flow/remote_value.hpp"
#include "game/modes/mini_game_manager.hpp"
#include "game/screens/gui_image_anim.hpp"
#include "game/screens/gui_rect_anim.hpp"
#include "game/screens/popup_tweens.hpp"
#include "game/screens/screen_sounds.hpp"
#include "game/vehicles/roster/new_car_counter_manager.hpp"

namespace {
using MultiProject::MultiProjectTypeEnum;
/// The doctor games offer their mini-game in place of the bonus level.
inline constexpr MultiProject::VariantSet kMiniGameBonusVariants{MultiProjectTypeEnum::Pemvaro};
}  // namespace

ENGINE_TYPE(BonusLevelPopup, Engine::Component, FIELDS(FIRST_ATTEMPT, INTERVAL, guiRectAnims, guiImageAnims),
            METHODS(Show, ForceShow, Hide, ButtonOk, ButtonCancel, OpenLiveOps));

bool BonusLevelPopup::CanShowPopup() const {
    if (QSPluginsBinding::isInReview || FIRST_ATTEMPT <= 0) {
        return false;
    }
    // An unlocked mini-game suppresses the offer in these variants; while it is locked, or without
    // a manager, the run count below decides.
    if (kMiniGameBonusVariants.HasCurrent()) {
        if (auto* games = MiniGameManager::Instance(); games && games->IsMiniGameUnlocked()) {
            return false;
        }
    }
    const int attempts = GameManager::AttemptsCounter();
    if (attempts == FIRST_ATTEMPT) {
        return true;
    }
    // Testing `INTERVAL` here also keeps the remainder below from dividing by zero.
    if (INTERVAL <= 0 || attempts <= FIRST_ATTEMPT) {
        return false;
    }
    // With the defaults 4 and 10 the offer is due after runs 4, 14 and 24; after run 15 the
    // remainder is 1, so it is not.
    return (attempts - FIRST_ATTEMPT) % INTERVAL == 0;
}

void BonusLevelPopup::OnCreate() {
    SceneSingleton::OnCreate();
    // The lists have to be filled before the hide, which works on what they hold.
    PopupTweens::CollectIfEmpty(object(), guiRectAnims);
    PopupTweens::CollectIfEmpty(object(), guiImageAnims);
    PopupTweens::HideImmediately(guiRectAnims, guiImageAnims);
    transform().SetLocalPosition({0, 0, 0});
}

void BonusLevelPopup::OnStart() {
    StartRoutine(StartUp());
}

void BonusLevelPopup::OnDestroy() {
    if (subscribed_) {
        QSPluginsBinding::InitializationEvent.Remove(*this, &BonusLevelPopup::Init);
    }
}

void BonusLevelPopup::Init() {
    QSPluginsBinding::InitializationEvent.Remove(*this, &BonusLevelPopup::Init);
    subscribed_ = false;
    FIRST_ATTEMPT = Utils::RemoteValue::GetParameter("_GAME_BONUS_LEVEL_FIRST_ATTEMPT", FIRST_ATTEMPT);
    INTERVAL = Utils::RemoteValue::GetParameter("_GAME_BONUS_LEVEL_INTERVAL", INTERVAL);
}

Engine::Routine BonusLevelPopup::StartUp() {
    if (QSPluginsBinding::IsReady) {
        Init();
    } else {
        QSPluginsBinding::InitializationEvent.Add(*this, &BonusLevelPopup::Init);
        subscribed_ = true;
    }
    // The remote values are dealt with before this exit, so `CanShowPopup` can use them even in a
    // scene that shows another popup.
    if (GameManager::PopupType() != GameManager::PopupTypeEnum::BonusLevel) {
        co_return;
    }
    while (true) {
        const auto* roster = NewCarCounterManager::Instance();
        // The upgrade tutorial holds the menu until it starts the run itself: the offer then waits in the queue for
        // the next menu instead of lying over the tutorial's cover.
        const bool upgradeTutorial = GameTutorial::IsThirdTutorialEnabled;
        if ((!roster || roster->IsInitialized()) && !MysteryBoxPanel::IsShowed && !upgradeTutorial) {
            break;
        }
        co_await Engine::NextFrame{};
    }
    // The wait above can last into a run, so this is tested after it and not before.
    if (!GameManager::inGameplay && !GameManager::wasInGameplay) {
        Show();
    }
}

void BonusLevelPopup::Show() {
    IsShowed = true;
    PopupTweens::Show(guiRectAnims, guiImageAnims);
}

void BonusLevelPopup::Hide() {
    GameManager::PopupTypeShowed(GameManager::PopupTypeEnum::BonusLevel);
    IsShowed = false;
    PopupTweens::Hide(guiRectAnims, guiImageAnims);
}

void BonusLevelPopup::ButtonOk() {
    // The popup stays up on either path, since only `ButtonCancel` and `OpenLiveOps` hide it. The
    // mini-game variants return even without a manager and never fall through to the video.
    if (kMiniGameBonusVariants.HasCurrent()) {
        if (auto* games = MiniGameManager::Instance()) {
            games->PlayMiniGameVideoButton();
        }
        return;
    }
    if (auto* binding = QSPluginsBinding::Instance()) {
        binding->ShowVideo(QSPluginsBinding::BonusType::live_ops_unlocked);
    }
}

void BonusLevelPopup::ButtonCancel() {
    Hide();
    ScreenSounds::Play(ScreenSounds::Clip::buttonDown);
}

void BonusLevelPopup::OpenLiveOps() {
    Hide();
    if (auto* manager = GameManager::Instance()) {
        manager->ButtonLiveOps();
    }
}
