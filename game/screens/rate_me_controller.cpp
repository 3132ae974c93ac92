/*
 * Decides when a rating request is due, shows it as a board and remembers the answer.
 * CanShowRateMe only answers whether a request is due; the board itself is opened by StartUp in a
 * scene whose pending popup type is RateMe. StartUp also subscribes to the board events and reads
 * the remote settings, at once or when the plugins report ready. The buttons lead back through
 * HideRateMeBoard to the board that was open before. The stored "rated" mark and the static force
 * flag carry over between controllers.
 */
#include "game/screens/rate_me_controller.hpp"

#include "engine/core/store.hpp"
#include "engine/core/type.hpp"
#include "game/bindings/qs_plugins_binding.hpp"
#include "game/economy/rewards/mystery_box_panel.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/game_tutorial.hpp"
#include "game/flow/multi_project_type_config.hpp"
#include "game/flow/remote_value.hpp"
#include "game/screens/screen_sounds.hpp"
#include "game/screens/start_logo_controller.hpp"

using Board = BoardManager::Board;

ENGINE_TYPE(RateMeController, Engine::Component,
            FIELDS(rateMeWithStars, rateMeWithoutStars, ENABLE_RATE_ME, FIRST_RATE_ME_POPUP_ATTEMPT,
                   RATE_ME_POPUP_ATTEMPT_INTERVAL, SHOW_RATE_POPUP_WITH_STARS, SHOW_ONLY_ON_WIN),
            METHODS(ButtonRateUs, ButtonLater, ButtonClose, ShowRateMeBoard, HideRateMeBoard));

// Searches the scene only while the cached reference is empty, which covers calls made before
// OnCreate; the result can still be null.
RateMeController* RateMeController::Instance() {
    if (!instance_) {
        instance_ = Engine::SceneObject::FindFirst<RateMeController>(true);
    }
    return instance_.Get();
}

bool RateMeController::Rated() {
    return Engine::Store::GetInt("rated", 0) == 1;
}

void RateMeController::SetRated(bool rated) {
    Engine::Store::SetInt("rated", rated ? 1 : 0);
}

void RateMeController::OnCreate() {
    if (!instance_) {
        instance_ = *this;
    }
}

void RateMeController::OnDestroy() {
    Unsubscribe();
    // Only the registered controller clears the reference, so destroying a duplicate does not
    // unregister the one in use.
    if (instance_.Get() == this) {
        instance_ = {};
    }
}

void RateMeController::OnDisable() {
    Unsubscribe();
}

// Runs from both OnDisable and OnDestroy; the flag lets only the first call after subscribing do
// the removal.
void RateMeController::Unsubscribe() {
    if (!subscribed_) {
        return;
    }
    subscribed_ = false;
    if (auto* boards = BoardManager::Instance()) {
        boards->OnBoardShow.Remove(*this, &RateMeController::HandleBoardShow);
        boards->OnBoardHide.Remove(*this, &RateMeController::HandleBoardHide);
    }
    QSPluginsBinding::InitializationEvent.Remove(*this, &RateMeController::Init);
}

// The checks run from strongest to weakest: build, tutorial, setting, plugin state and the stored
// answer block even a forced request, while the force flag overrides the win-only and attempt
// rules. It does not clear that flag, so asking repeatedly changes nothing.
bool RateMeController::CanShowRateMe() const {
    if (MultiProject::MultiProjectTypeConfig::ItsChineseBuild() || GameTutorial::IsAnyTutorialEnabled) {
        return false;
    }
    if (!ENABLE_RATE_ME || QSPluginsBinding::isInReview || Rated()) {
        return false;
    }
    if (forceShowRateMe) {
        return true;
    }
    if (SHOW_ONLY_ON_WIN) {
        return false;
    }
    const int first = FIRST_RATE_ME_POPUP_ATTEMPT;
    const int interval = RATE_ME_POPUP_ATTEMPT_INTERVAL;
    const int attempts = GameManager::AttemptsCounter();
    // A first attempt of -1 turns off the later requests as well, since it returns before the
    // interval is looked at.
    if (first == -1) {
        return false;
    }
    if (attempts == first) {
        return true;
    }
    // Interval 0 must leave here, because the remainder below would divide by zero.
    if (interval == -1 || interval == 0 || attempts <= first) {
        return false;
    }
    // With first 10 and interval 15, attempt 25 gives 15 % 15 = 0 and asks, as does 40; attempt 26
    // leaves 1 and does not.
    return (attempts - first) % interval == 0;
}

// Has an effect only in win-only mode, where the force flag is the one way for CanShowRateMe to
// return true.
void RateMeController::TryForceRateMeOnNextAttempt() {
    if (SHOW_ONLY_ON_WIN) {
        forceShowRateMe = true;
    }
}

void RateMeController::Init() {
    QSPluginsBinding::InitializationEvent.Remove(*this, &RateMeController::Init);
    using Utils::RemoteValue;
    // Each current value is passed in as the fallback for its own remote parameter.
    ENABLE_RATE_ME = RemoteValue::GetParameter("_GAME_RATE_ME_ENABLED", ENABLE_RATE_ME);
    SHOW_RATE_POPUP_WITH_STARS = RemoteValue::GetParameter("_GAME_RATE_ME_WITH_STARS", SHOW_RATE_POPUP_WITH_STARS);
    FIRST_RATE_ME_POPUP_ATTEMPT = RemoteValue::GetParameter("_GAME_RATE_ME_FIRST_ATTEMPT", FIRST_RATE_ME_POPUP_ATTEMPT);
    RATE_ME_POPUP_ATTEMPT_INTERVAL =
        RemoteValue::GetParameter("_GAME_RATE_ME_ATTEMPT_INTERVAL", RATE_ME_POPUP_ATTEMPT_INTERVAL);
    SHOW_ONLY_ON_WIN = RemoteValue::GetParameter("_GAME_RATE_ME_ONLY_ON_WIN", SHOW_ONLY_ON_WIN);
}

void RateMeController::OnStart() {
    StartRoutine(StartUp());
}

Engine::Routine RateMeController::StartUp() {
    if (auto* boards = BoardManager::Instance()) {
        boards->OnBoardShow.Add(*this, &RateMeController::HandleBoardShow);
        boards->OnBoardHide.Add(*this, &RateMeController::HandleBoardHide);
    }
    subscribed_ = true;
    if (QSPluginsBinding::IsReady) {
        Init();
    } else {
        QSPluginsBinding::InitializationEvent.Add(*this, &RateMeController::Init);
    }
    while (StartLogoController::IsShowed) {
        co_await Engine::NextFrame{};
    }
    if (GameManager::PopupType() != GameManager::PopupTypeEnum::RateMe) {
        co_return;
    }
    // The extra frame gives a mystery box that opens during this frame the chance to be seen by
    // the loop below.
    co_await Engine::NextFrame{};
    while (MysteryBoxPanel::IsShowed) {
        co_await Engine::NextFrame{};
    }
    forceShowRateMe = false;
    ShowRateMeBoard();
}

// The current board is recorded before the switch, since afterwards it would be the rating board
// itself.
void RateMeController::ShowRateMeBoard() {
    if (auto* boards = BoardManager::Instance()) {
        boardToBack = boards->CurrentBoard();
        boards->ShowBoard(Board::rateMe);
    }
}

void RateMeController::HandleBoardShow(Board board) {
    if (board != Board::rateMe) {
        return;
    }
    // Clearing the flag here covers every way the board can open, not just StartUp.
    forceShowRateMe = false;
    for (const auto& look : rateMeWithStars) {
        if (look) {
            look->SetActive(SHOW_RATE_POPUP_WITH_STARS);
        }
    }
    for (const auto& look : rateMeWithoutStars) {
        if (look) {
            look->SetActive(!SHOW_RATE_POPUP_WITH_STARS);
        }
    }
}

void RateMeController::HideRateMeBoard() {
    GameManager::PopupTypeShowed(GameManager::PopupTypeEnum::RateMe);
    // Neither the waiting board nor this popup itself is a screen to return to.
    if (boardToBack == Board::waitForPM || boardToBack == Board::rateMe || boardToBack == Board::none) {
        boardToBack = GameManager::liveOps ? Board::liveOps_playMenu : Board::playMenu;
    }
    if (auto* boards = BoardManager::Instance()) {
        boards->ShowBoard(boardToBack);
    }
}

void RateMeController::ButtonRateUs() {
    ScreenSounds::Play(ScreenSounds::Clip::buttonDown);
    if (auto* binding = QSPluginsBinding::Instance()) {
        binding->DisplayAppReviewPage();
    }
    HideRateMeBoard();
    SetRated(true);
}

// Closing counts as an answer and sets the stored mark, so CanShowRateMe stays false from then on.
void RateMeController::ButtonClose() {
    ScreenSounds::Play(ScreenSounds::Clip::buttonDown);
    HideRateMeBoard();
    SetRated(true);
}

// Leaves the stored mark alone, so a later due attempt can ask again.
void RateMeController::ButtonLater() {
    ScreenSounds::Play(ScreenSounds::Clip::buttonDown);
    HideRateMeBoard();
}
