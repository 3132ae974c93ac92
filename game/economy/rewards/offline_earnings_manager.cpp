/*
 * Offers coins for the time spent away and pays them once the player accepts. The stored leaving
 * time decides whether an offer is due; a named routine then waits for the remote config, an
 * available video and other popups before it shows the offer board. That board's show event leads
 * back here, where the amounts are computed. ButtonGet pays them plainly, while ButtonWatchAd goes
 * through a video and ends in AddVideoReward or VideoAdCancelOrFail. Both payments restart the
 * clock and return to the board kept in boardToBack.
 */
#include "game/economy/rewards/offline_earnings_manager.hpp"

#include <algorithm>

#include "engine/core/format.hpp"
#include "engine/core/math.hpp"
#include "engine/core/store.hpp"
#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/ui/text.hpp"
#include "framework/localization/set_text_parameter.hpp"
#include "game/bindings/qs_plugins_binding.hpp"
#include "game/economy/rewards/fortune_wheel_popup.hpp"
#include "game/economy/rewards/multiplier_indicator.hpp"
#include "game/economy/rewards/mystery_box_panel.hpp"
#include "game/economy/sounds.hpp"
#include "game/economy/wallet/car_2d_parameters.hpp"
#include "game/economy/wallet/car_parameter_manager.hpp"
#include "game/economy/wallet/coins_manager.hpp"
#include "game/economy/wallet/reward_coins.hpp"
#include "game/flow/application_pause_helper.hpp"
#include "game/flow/debug_controller.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/game_tutorial.hpp"
#include "game/flow/multi_project_type_config.hpp"
#include "game/flow/remote_value.hpp"
#include "game/modes/live_ops/live_ops_manager.hpp"
#include "game/screens/gui_rect_anim.hpp"
#include "game/screens/pre_gameplay_board.hpp"
#include "game/screens/result_screen_manager.hpp"

ENGINE_TYPE(OfflineEarningsManager, Engine::Component,
            FIELDS(multiplierIndicator, videoRewardTxt, multiplierTxt, rewardTxts, earnedVideoRewardAnim,
                   earnedVideoRewardTxt, currentMultiplier, boardsToCheckingVideo, ignoreOnBoards, coinsForEachSecond),
            METHODS(ButtonGet, ButtonWatchAd));

using MultiProject::MultiProjectTypeEnum;
using Board = BoardManager::Board;
using Clip = SfxManager::ClipType;

namespace {

inline constexpr MultiProject::VariantSet k2DCarVariants{MultiProjectTypeEnum::Dravello, MultiProjectTypeEnum::Ombrix};

// Answers false when there is no board manager, so for the ignore list a missing manager does not
// hold an offer back.
bool CurrentBoardIn(const std::vector<Board>& boards) {
    const auto* manager = BoardManager::Instance();
    return manager && std::any_of(boards.begin(), boards.end(), [&](Board b) { return manager->CurrentBoardIs(b); });
}

}  // namespace

// Other code may ask for the manager before its OnCreate has run, so the set-up happens on
// whichever comes first. The awaked flag keeps the second arrival from subscribing again.
OfflineEarningsManager* OfflineEarningsManager::Instance() {
    auto* manager = SceneSingleton<OfflineEarningsManager>::Instance();
    if (manager && !manager->awaked) {
        manager->SetUpOnce();
    }
    return manager;
}

void OfflineEarningsManager::OnCreate() {
    SceneSingleton::OnCreate();
    if (!awaked) {
        SetUpOnce();
    }
}

void OfflineEarningsManager::SetUpOnce() {
    // Raised before the rest, so an Instance() call made during the set-up returns the manager
    // instead of entering the set-up again.
    awaked = true;
    if (auto* boards = BoardManager::Instance()) {
        boards->OnBoardShow.Add(*this, &OfflineEarningsManager::HandleBoardShow);
        boards->OnBoardHide.Add(*this, &OfflineEarningsManager::HandleBoardHide);
    }
    HookGameManager();
}

void OfflineEarningsManager::OnStart() {
    HookGameManager();  // The game manager may come after this screen in the scene.
}

// Called from the set-up and again from OnStart. It does nothing until a game manager exists, and
// gameHooked then limits it to one subscription.
void OfflineEarningsManager::HookGameManager() {
    auto* game = GameManager::Instance();
    if (!game || gameHooked) {
        return;
    }
    gameHooked = true;
    // An initialised game has its event behind it, so the handler is called directly instead of
    // being left to wait.
    if (game->IsInited()) {
        GameInited();
    } else {
        game->OnGameInited.Add(*this, &OfflineEarningsManager::GameInited);
    }
}

void OfflineEarningsManager::GameInited() {
    // Pauses are followed only from this point on. A pause during loading therefore leaves the
    // stored leaving time untouched.
    Utils::ApplicationPauseHelper::ApplicationPausedEvent.Add(*this, &OfflineEarningsManager::ApplicationPaused);
}

void OfflineEarningsManager::OnDestroy() {
    if (auto* boards = BoardManager::Instance()) {
        boards->OnBoardShow.RemoveAllOf(*this);
        boards->OnBoardHide.RemoveAllOf(*this);
    }
    if (auto* game = GameManager::Instance()) {
        game->OnGameInited.RemoveAllOf(*this);
    }
    Utils::ApplicationPauseHelper::ApplicationPausedEvent.RemoveAllOf(*this);
    // A routine still waiting for a video would otherwise go on to use this manager after its
    // scene has ended.
    StopRoutine(TryShowOfflineEarningsCorName);
}

void OfflineEarningsManager::OnQuit() {
    // Quitting restarts the clock unconditionally, whereas a pause leaves it alone while an offer
    // is open.
    SetOfflineEarningsTimeStart(GameManager::GetNowSeconds());
}

// Stored moment and multiplier

int OfflineEarningsManager::OfflineEarningsTimeStart() {
    return Engine::Store::GetInt(std::string(OfflineEarningsTimeStartKey), 0);
}

void OfflineEarningsManager::SetOfflineEarningsTimeStart(int seconds) {
    Engine::Store::SetInt(std::string(OfflineEarningsTimeStartKey), seconds);
}

// Picks the source by game: the two variants in k2DCarVariants use the 2D upgrades, Lunaveth stays
// at 1, and the others use the car parameters. A missing source also counts as 1. The lower bound
// keeps the result positive, so the cap in ComputeOffer is at least 2 coins.
float OfflineEarningsManager::CoinsMultiplier() {
    float multiplier = 1;
    if (k2DCarVariants.HasCurrent()) {
        const auto* upgrades2D = Car2DParameters::Instance();
        multiplier = upgrades2D ? upgrades2D->GetCurrentCoinMultiplier(-1) : 1.0f;
    } else if (!MultiProject::IsCurrent(MultiProjectTypeEnum::Lunaveth)) {
        const auto* upgrades = CarParameterManager::Instance();
        multiplier = upgrades ? upgrades->GetCurrentCoinMultiplier() : 1.0f;
    }
    return std::max(0.001f, multiplier);
}

// The offer

bool OfflineEarningsManager::CanShowOfflineEarnings() const {
    // The whole test is made twice: before the waiting routine starts, and again after its waits,
    // because the board, a tutorial or a popup may have changed meanwhile.
    if (RewardCoins::kDeliveryVariants.HasCurrent()) {
        return false;
    }
    if (GameTutorial::IsAnyTutorialEnabled || GameManager::PopupType() == GameManager::PopupTypeEnum::RateMe) {
        return false;
    }
    const int start = OfflineEarningsTimeStart();
    // Zero means that no leaving time was stored. Without this check the time away would be
    // counted from the start of the clock's epoch and an offer would appear at once.
    if (start == 0 || CurrentBoardIn(ignoreOnBoards)) {
        return false;
    }
    if (!DebugController::GetDebugValue(DebugValueType::HUD_ENABLED) ||
        DebugController::GetDebugValue(DebugValueType::MARKETING_BUILD)) {
        return false;
    }
    if (const auto* preRun = PreGameplayBoard::Instance(); preRun && preRun->isShown) {
        return false;
    }
    if (QSPluginsBinding::isInReview) {
        return false;
    }
    // Exactly 900 seconds is refused and 901 accepted. The widening to 64 bits keeps the
    // subtraction from overflowing, and a device clock set back gives a negative difference, hence
    // no offer.
    return static_cast<int64_t>(GameManager::GetNowSeconds()) - start > MinSecondsAway;
}

void OfflineEarningsManager::TryShowOfflineEarnings(bool itsFromStart) {
    if (!CanShowOfflineEarnings()) {
        return;
    }
    // Stopping by name first leaves at most one waiting routine. A newer request starts the waits
    // afresh with its own itsFromStart.
    StopRoutine(TryShowOfflineEarningsCorName);
    StartRoutine(TryShowOfflineEarningsCor(itsFromStart), std::string(TryShowOfflineEarningsCorName));
}

Engine::Routine OfflineEarningsManager::TryShowOfflineEarningsCor(bool itsFromStart) {
    // Polls four times a second, with no limit on the number of tries, until the remote config is
    // in.
    while (!Utils::RemoteValue::IsRemoteConfigLoaded()) {
        co_await Engine::GameSeconds{0.25f};
    }
    co_await Engine::EndOfFrame{};
    int failedChecks = 0;
    while (!QSPluginsBinding::IsVideoAvailable(QSPluginsBinding::BonusType::offline_earnings)) {
        // The tenth failed check gives up. Nine one-second pauses lie between the checks, so the
        // wait lasts about nine real seconds, after which this attempt ends without an offer.
        if (++failedChecks >= 10) {
            co_return;
        }
        co_await Engine::RealSeconds{1.0f};
    }
    co_await Engine::EndOfFrame{};
    // Two popups must not overlap, so the offer holds back, frame by frame, until both flags are
    // down.
    while (MysteryBoxPanel::IsShowed || FortuneWheelPopup::IsShowed) {
        co_await Engine::NextFrame{};
    }
    if (CanShowOfflineEarnings()) {
        // Set only once the offer is about to open. An attempt that gave up earlier leaves the
        // flag down, so the next visit to a menu can try again.
        if (itsFromStart) {
            showedFromStartInThisSession = true;
        }
        if (auto* boards = BoardManager::Instance()) {
            boards->ShowBoard(Board::offlineEarnings);
        }
    }
}

// Screen events

void OfflineEarningsManager::HandleBoardShow(Board board) {
    // Entering gameplay cancels a pending offer, which would otherwise open in the middle of a
    // run. The start offer depends on the session flag, so it is not repeated on later menu
    // visits.
    if (board == Board::gamePlay || board == Board::gamePlayLO) {
        StopRoutine(TryShowOfflineEarningsCorName);
    } else if (board == Board::offlineEarnings) {
        ShowBoard();
    } else if (!showedFromStartInThisSession && CurrentBoardIn(boardsToCheckingVideo)) {
        TryShowOfflineEarnings(true);
    }
}

void OfflineEarningsManager::HandleBoardHide(Board board) {
    if (board == Board::offlineEarnings) {
        if (multiplierIndicator) {
            multiplierIndicator->StopCounter(false);
            multiplierIndicator->DisableInputBlockers();
        }
    } else if (board != Board::waitForPM) {
        // Remembers the last hidden board as the place to return to. The offer itself and
        // waitForPM are left out, so passing through them keeps the board that came before.
        boardToBack = board;
    }
}

void OfflineEarningsManager::ShowBoard() {
    if (showAfterVideoWatched) {
        showAfterVideoWatched = false;  // Back from the video: the offer stands as it was.
        return;
    }
    // An offer over a running game freezes it; HideNow sets the time scale again.
    if (GameManager::inGameplay) {
        Engine::Time::SetScale(0);
    }
    if (auto* result = ResultScreenManager::Instance()) {
        result->UpdateGetButtonBg();
    }
    // The order matters: the texts and the indicator both read the total that ComputeOffer has
    // just set.
    ComputeOffer();
    ShowOffer();
    if (multiplierIndicator) {
        multiplierIndicator->StartCounter(offlineEarningsTotalCoinsValue);
    }
    EconomySounds::Play(Clip::buttonSlide);
}

// The multiplier raises both the cap and the bonus. One hour at a multiplier of 1.5 gives a base
// of 1,000, below the cap of 3,000, a bonus of 1,500 and a total of 2,500. Ten hours would give
// 10,000, which is cut to 3,000; with a bonus of 4,500 the total is 7,500.
void OfflineEarningsManager::ComputeOffer() {
    const int64_t seconds = static_cast<int64_t>(GameManager::GetNowSeconds()) - OfflineEarningsTimeStart();
    const float multiplier = CoinsMultiplier();
    const int cap = Engine::Math::RoundToInt(multiplier * 2000.0f);
    const int base = Engine::Math::RoundToInt(coinsForEachSecond * static_cast<float>(seconds));
    // A clock set back makes the base negative, and it is raised to 0. The inner max keeps the
    // upper bound from falling below the lower one, which std::clamp requires.
    offlineEarningCoinsValue = std::clamp(base, 0, std::max(0, cap));
    offlineEarningBonusCoinsValue = Engine::Math::RoundToInt(multiplier * static_cast<float>(offlineEarningCoinsValue));
    offlineEarningsTotalCoinsValue = Engine::Math::AddSaturated(offlineEarningCoinsValue, offlineEarningBonusCoinsValue);
}

// Called again from ButtonWatchAd once the indicator has settled the multiplier. The total is
// widened to 64 bits so that the product shown for the video cannot overflow.
void OfflineEarningsManager::ShowOffer() {
    const auto total = static_cast<int64_t>(offlineEarningsTotalCoinsValue);
    for (const auto& text : rewardTxts) {
        if (text) {
            text->SetText(Engine::Format("{0:N0}", total));
        }
    }
    if (videoRewardTxt) {
        videoRewardTxt->SetText(Engine::Format("{0:N0}", total * currentMultiplier));
    }
    if (multiplierTxt) {
        multiplierTxt->SetText("x" + std::to_string(currentMultiplier));
    }
}

// Buttons and the video

void OfflineEarningsManager::ButtonGet() {
    // The stored time is moved to now along with the payment, so the same stretch away is not
    // offered a second time.
    EconomySounds::Play(Clip::buttonDown);
    AddCoins(offlineEarningsTotalCoinsValue, 1, EventManager::EventType::OFFLINE_EARNINGS_GET);
    SetOfflineEarningsTimeStart(GameManager::GetNowSeconds());
    HideAfter(0.1f);
}

void OfflineEarningsManager::ButtonWatchAd() {
    EconomySounds::Play(Clip::buttonDown);
    // With an active indicator the multiplier is the one it stops on, and the texts are refreshed
    // to match. Otherwise currentMultiplier keeps its present value.
    if (multiplierIndicator && multiplierIndicator->MultiplierTypeID() > 0) {
        multiplierIndicator->StopCounter(true);
        currentMultiplier = multiplierIndicator->GetCurrentMultiplier();
        ShowOffer();
        // The indicator's stop animation is seen before the video covers it.
        auto* game = GameManager::Instance();
        if (game) {
            // If there is no game manager to schedule the delay, control falls through and the
            // video is requested at once.
            game->InvokeAfter(*this, &OfflineEarningsManager::RequestVideo, 1.25f);
            return;
        }
    }
    RequestVideo();
}

void OfflineEarningsManager::RequestVideo() {
    // Must be raised before ShowVideo: a ticket can pay within that call, and AddVideoReward then
    // clears the flag. While it is up, a pause leaves the leaving time alone and ShowBoard does
    // not recompute the offer.
    showAfterVideoWatched = true;
    if (auto* binding = QSPluginsBinding::Instance()) {
        binding->ShowVideo(QSPluginsBinding::BonusType::offline_earnings);
    }
}

void OfflineEarningsManager::AddVideoReward() {
    // A ticket pays at once, with no screen change to clear the flag; a stale flag would keep an old offer.
    showAfterVideoWatched = false;
    if (multiplierIndicator) {
        multiplierIndicator->StopCounter(true);
        multiplierIndicator->DisableInputBlockers();
    }
    // A total of 2,500 at x4 is announced as 10,000. This figure is for the text; AddCoins works
    // out the payment itself and saturates it to the range of int.
    const auto earned = static_cast<int64_t>(offlineEarningsTotalCoinsValue) * currentMultiplier;
    if (earnedVideoRewardTxt) {
        Utils::Localizations::SetTextParameter::SetValueTxt(earnedVideoRewardTxt.Get(),
                                                            Engine::Format("{0:N0}", earned), "EARNED: ");
    }
    if (earnedVideoRewardAnim) {
        earnedVideoRewardAnim->Show();
    }
    AddCoins(offlineEarningsTotalCoinsValue, currentMultiplier, EventManager::EventType::OFFLINE_EARNINGS_MULTIPLIER);
    SetOfflineEarningsTimeStart(GameManager::GetNowSeconds());
    // Two seconds leave time to read the confirmation, which HideNow then takes away.
    HideAfter(2.0f);
}

// The offer stays open and unpaid, and its leaving time is kept, so the player can collect the
// plain amount or ask for a video again. The indicator runs once more for that.
void OfflineEarningsManager::VideoAdCancelOrFail() {
    if (multiplierIndicator) {
        multiplierIndicator->StartCounter(true);
    }
    showAfterVideoWatched = false;
}

// Both buttons end here. The log receives the multiplied amount that was paid, together with the
// multiplier.
void OfflineEarningsManager::AddCoins(int coins, int multiplier, EventManager::EventType eventType) {
    const int amount = Engine::Math::MultiplySaturated(coins, multiplier);
    RewardCoins::Pay(amount);
    EventManager::LogGetCoinsEvent(eventType, amount, multiplier);
}

// Leaving the screen

void OfflineEarningsManager::HideAfter(float seconds) {
    // The controls are told to hide at once, while the board itself changes after the delay, or
    // immediately when no game manager can schedule it.
    if (auto* boards = BoardManager::Instance()) {
        boards->HideControlls();
    }
    if (auto* game = GameManager::Instance()) {
        game->InvokeAfter(*this, &OfflineEarningsManager::HideNow, seconds);
    } else {
        HideNow();
    }
}

void OfflineEarningsManager::HideNow() {
    // These boards are no place to return to; going back to the offer, for one, would open it
    // again. The play menu of the current mode takes their place.
    if (boardToBack == Board::offlineEarnings || boardToBack == Board::waitForPM || boardToBack == Board::rateMe) {
        boardToBack = GameManager::liveOps ? Board::liveOps_playMenu : Board::playMenu;
    }
    if (earnedVideoRewardAnim) {
        earnedVideoRewardAnim->Hide();
    }
    if (auto* boards = BoardManager::Instance()) {
        boards->ShowBoard(boardToBack);
    }
    if (GameManager::inGameplay) {
        // Undoes the zero scale from ShowBoard, without which the run would stay frozen. The
        // live-ops manager supplies the value to go back to.
        Engine::Time::SetScale(LiveOpsManager::liveOpsTimeScale());
    }
}

// Pause

void OfflineEarningsManager::ApplicationPaused(bool paused) {
    // Coming back tries an offer without marking the session's start offer as used. After 20
    // minutes away, 1,200 seconds pass the limit of 900 and the base is 333 coins.
    if (!paused) {
        TryShowOfflineEarnings(false);
        return;
    }
    const auto* boards = BoardManager::Instance();
    const bool onScreen = boards && boards->CurrentBoardIs(Board::offlineEarnings);
    // An open offer or a running video still rests on the old leaving time. Storing a new one here
    // would throw away the period being offered.
    if (!showAfterVideoWatched && !onScreen) {
        SetOfflineEarningsTimeStart(GameManager::GetNowSeconds());
    }
}
