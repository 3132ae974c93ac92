// Rewarded videos: a ticket pays at once; otherwise the game waits, silent and frozen, for an ad, shows it, and
// hands the outcome to the class that owns the video's purpose.

#include "engine/audio/audio_source.hpp"
#include "engine/core/time.hpp"
#include "engine/device/device.hpp"
#include "framework/localization/localize_string.hpp"
#include "framework/services/tavisk/tavisk.hpp"
#include "game/bindings/binding_variants.hpp"
#include "game/bindings/display_app_cross_promo.hpp"
#include "game/bindings/display_app_panel.hpp"
#include "game/bindings/double_earnings_manager.hpp"
#include "game/bindings/event_manager.hpp"
#include "game/bindings/more_games_controller.hpp"
#include "game/bindings/qs_plugins_binding.hpp"
#include "game/delivery/train_result_page.hpp"
#include "game/delivery/train_upgrades_manager.hpp"
#include "game/economy/rewards/fortune_wheel_popup.hpp"
#include "game/economy/rewards/mystery_box.hpp"
#include "game/economy/rewards/offline_earnings_manager.hpp"
#include "game/economy/store/coins_store_panel.hpp"
#include "game/economy/wallet/car_2d_parameters.hpp"
#include "game/economy/wallet/car_parameter_manager.hpp"
#include "game/economy/wallet/coins_manager.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/level_select_controller.hpp"
#include "game/flow/revive_controller.hpp"
#include "game/flow/multi_project_type_config.hpp"
#include "game/flow/remote_value.hpp"
#include "game/modes/bonus_level_result_page.hpp"
#include "game/modes/car_type_controller.hpp"
#include "game/modes/chunk_picker.hpp"
#include "game/modes/line_creator.hpp"
#include "game/modes/live_ops/live_ops_manager.hpp"
#include "game/modes/live_ops/live_ops_result_screen_controller.hpp"
#include "game/modes/live_ops/live_ops_timer.hpp"
#include "game/modes/match_race_result_screen.hpp"
#include "game/modes/mini_game_manager.hpp"
#include "game/screens/board_manager.hpp"
#include "game/screens/bonus_level_popup.hpp"
#include "game/screens/pre_gameplay_board.hpp"
#include "game/screens/question_popup.hpp"
#include "game/screens/result_screen_manager.hpp"
#include "game/screens/ui_input_controller.hpp"
#include "game/vehicles/roster/new_car_counter_manager.hpp"
#include "game/bindings/display_app_controller.hpp"

using Bonus = QSPluginsBinding::BonusType;
using MultiProject::MultiProjectTypeEnum;
using Utils::RemoteValue;
using Board = BoardManager::Board;

namespace {

// Runs a rewarded video from the request to the reward. ShowVideo stores the purpose in bonusType,
// mutes and freezes the game, and starts CacheVideoAdAndShow, which polls for an ad and shows it
// or falls back to the own promoted video. The outcome arrives in VideoWatchedWithSuccess or
// VideoEndedWithoutReward, which pass the purpose to the matching Route method and then set
// bonusType back to none. That reset is what makes a request end once: an outcome that finds none
// pays nothing and gives back just input and sound. Because the time scale is 0 meanwhile, the
// waits use real time.
constexpr int kWaitForAdSeconds = 6;              ///< How long a request waits for an ad, about.
constexpr int kWaitForAdSecondsWithOwn = 5;       ///< The same when the own promoted video can stand in.
constexpr float kAvailabilityPollSeconds = 0.5f;  ///< Real time between two looks for an ad.
constexpr int kDoubleEarningsBonusSeconds =
    30;  ///< Wall-clock seconds a qualifying video adds to a running multiplier.
constexpr float kCrossPromoFillAfterSeconds = 50.0f;  ///< Real time after start from which cross-promotion may fill.
// Looks one second apart, so 51 of them span about the 50 seconds of the threshold above.
constexpr int kCrossPromoFillChecks = 51;

/// The time scale of the game outside a video: the bonus level's in the sling game and in bonus-level mode.
float LiveOpsTimeScale() {
    return MultiProject::IsCurrent(MultiProjectTypeEnum::Ombrix) || GameManager::liveOps
               ? LiveOpsManager::liveOpsTimeScale()
               : 1.0f;
}

/// The owner's handler; nothing when the scene has no such owner, so a purpose asked for on the wrong screen
/// costs the player the reward but never the game.
template <class Owner, class Method, class... Args>
void Call(Owner* owner, Method method, Args... args) {
    if (owner) {
        (owner->*method)(args...);
    }
}

void SetUiInput(bool state) {
    if (auto* input = UiInputController::Instance()) {
        input->SetUiInput(state);
    }
}

/// The end of a video that this scene's binding did not ask for: the binding that did went with its scene while the
/// video played (a level's end loads the next on real time). What the video took from the whole program, the
/// pointer's input and the sound, is given back all the same; else the next scene heard no tap and no sound.
void EndVideoOfAnotherScene() {
    SetUiInput(true);
    Engine::AudioListener::SetVolume(1);
}

}  // namespace

// A purpose listed in availableVideos counts as available without asking Tavisk or checking the
// connection; the others depend on both.
bool QSPluginsBinding::IsVideoAvailable(BonusType bonus) {
    if (bonus == BonusType::none) {
        return false;
    }
    return availableVideos.contains(bonus) || IsAnyVideoAdAvaileable(BonusName(bonus));
}

bool QSPluginsBinding::IsAnyVideoAdAvaileable(const std::string& placement) {
    if (!Engine::Device::IsReachable() || !IsInitialized) {
        return false;
    }
    // allowRvCpFill tells Tavisk whether cross-promotion may count as an ad. It starts to matter
    // once a video has been watched or the start delay has passed.
    return Vantorel::Tavisk::IsRewardedReady(placement, allowRvCpFill);
}

// Tells whether the next reward may be given without an ad; it changes no state itself. The
// first-attempt offer on the result page is checked before the review flag, so it holds in review
// too, while the interval offer does not.
bool QSPluginsBinding::ItsFreeRV() {
    const auto* binding = Instance();
    if (!binding) {
        return false;
    }
    const auto* boards = BoardManager::Instance();
    if (binding->firstRVForFree && GameManager::AttemptsCounter() == 1 && boards &&
        boards->CurrentBoardIs(Board::resultPage)) {
        return true;
    }
    if (isInReview) {
        return false;
    }
    // An interval of 0 turns the offer off. With an interval of 3 the answer is false after two
    // rewarded result pages and true from the third on, for as long as the counter stays there.
    return binding->RV_FREE_REWARD_INTERVAL > 0 && resultScreenRewardVideoCounter >= binding->RV_FREE_REWARD_INTERVAL;
}

// Tries the cheapest way first: a failure when the ads are not initialized, then a ticket, then a
// real ad. The game is frozen only on the last way, which is why a ticket needs no restoring
// later.
void QSPluginsBinding::ShowVideo(BonusType bonus) {
    lastShownVideo = bonus;
    if (!IsInitialized) {
        // The purpose has to be stored before the failure is reported; with none,
        // VideoEndedWithoutReward would take the path for another scene's video and show no
        // message.
        bonusType = bonus;
        Vantorel::Tavisk::TrackNoRewardedVideo(BonusName(bonus));
        VideoWatchingFailed();
        return;
    }
    // The mystery box counts only watched videos, so a ticket would buy nothing there; the box gets a real video.
    auto* wallet = CoinsManager::Instance();
    if (bonus != BonusType::mystery_box && wallet && wallet->TicketsValue() > 0) {
        bonusType = bonus;
        wallet->SpendTickets(1);
        VideoWatchedWithSuccess(true, false);
        return;
    }
    // A request made while another is still looking for an ad is dropped before bonusType changes,
    // so the first one keeps its purpose.
    if (showVideoCorIsRunning) {
        return;
    }
    bonusType = bonus;
    EventManager::LogVideoAdEvent(EventManager::EventType::VIDEO_AD_CLICKED, bonus);
    ShowWaitingScreen();
    Engine::AudioListener::SetVolume(0);
    Engine::Time::SetScale(0);
    // The player does not touch the screen while waiting and watching, so the device's own timeout
    // could switch it off.
    Engine::Device::SetSleepTimeout(Engine::Device::kSleepNever);
    // Set before the start, because the routine clears it when done; setting it afterwards could
    // leave it on for good if the routine finished at once.
    showVideoCorIsRunning = true;
    StartRoutine(CacheVideoAdAndShow(bonus), "CacheVideoAdAndShow");
}

// Looks for an ad every half second until one is there or the time is up. Whichever way it ends,
// it clears showVideoCorIsRunning so that the next request can start.
Engine::Routine QSPluginsBinding::CacheVideoAdAndShow(BonusType bonus) {
    const int timeout = DisplayAppPanel::CanShowAnyVideoReward() ? kWaitForAdSecondsWithOwn : kWaitForAdSeconds;
    int counter = 0;
    while (true) {
        if (IsVideoAvailable(bonus)) {
            // Cleared before the show call, so a VideoDisplayed that arrives during the call is
            // not overwritten.
            videoDisplayed_ = false;
            Vantorel::Tavisk::ShowRewarded(BonusName(bonus));
            // A purpose of none here means the outcome already came during the call. Otherwise a
            // watch is started, replacing any older one that could fail this video too early.
            if (bonusType != BonusType::none && !videoDisplayed_) {
                StopRoutine("WatchVideoStart");
                StartRoutine(WatchVideoStart(), "WatchVideoStart");
            }
            // The request stays marked as running for one more frame, so another ShowVideo in the
            // same frame does not start a second ad.
            co_await Engine::NextFrame();
            showVideoCorIsRunning = false;
            co_return;
        }
        // The counter is compared before it is raised, so the wait runs slightly over the timeout:
        // with 6 seconds the limit is 12, which gives 14 looks and 13 pauses, about 6.5 seconds.
        // With 5 seconds it is 12 looks and about 5.5 seconds.
        if (counter++ > 2 * timeout) {
            break;
        }
        co_await Engine::RealSeconds(kAvailabilityPollSeconds);
    }
    // Cleared before the fallback and the failure report, so that a handler reached from there may
    // ask for a new video.
    showVideoCorIsRunning = false;
    if (DisplayAppController::TryShowRewardVideo()) {
        co_return;  // Its close grants the reward.
    }
    Vantorel::Tavisk::TrackNoRewardedVideo(BonusName(bonus));
    VideoWatchingFailed();
}

// Ends a request whose ad was asked for but did not appear. Without it the game would stay muted
// and frozen if Tavisk reported nothing at all.
Engine::Routine QSPluginsBinding::WatchVideoStart() {
    co_await Engine::RealSeconds(showStartTimeout);
    if (bonusType != BonusType::none && !videoDisplayed_) {
        VideoWatchingFailed();
    }
}

void QSPluginsBinding::VideoDisplayed() {
    // With no purpose pending the input is left alone; for a pending one it stays off until the
    // success or the failure turns it on again.
    if (bonusType == BonusType::none) {
        return;
    }
    videoDisplayed_ = true;
    SetUiInput(false);
}

// Common end for tickets, Tavisk videos and the own promoted video; the two flags tell them apart.
// Only a Tavisk video logs the success event here, and only a ticket skips the restoring of the
// game.
void QSPluginsBinding::VideoWatchedWithSuccess(bool itsFromTicket, bool itsFromDisplayAppController) {
    const BonusType bonus = bonusType;
    if (bonus == BonusType::none) {
        EndVideoOfAnotherScene();
        return;
    }
    // The outcome is known, so the watch must not report this video, or the next one, as failed.
    StopRoutine("WatchVideoStart");
    if (!itsFromTicket && !itsFromDisplayAppController) {
        EventManager::LogVideoAdEvent(EventManager::EventType::VIDEO_AD_SUCCESS, bonus);
    }
    if (bonus == BonusType::unlock_car || bonus == BonusType::try_car) {
        backFromWaitingScreen = static_cast<int>(GameManager::liveOps ? Board::liveOps_playMenu : Board::playMenu);
    }
    // A ticket leaves the flag as the last real video set it.
    if (!itsFromTicket) {
        wasWatchedVideoOnResultPage = bonus == BonusType::result_page || bonus == BonusType::live_ops_result;
    }
    // Unless switched off remotely, a reward also restarts the interstitial pacing, so a paced
    // full-screen ad does not follow straight after the video. This covers tickets too.
    if (RemoteValue::GetParameter("_GAME_INTERSTITIAL_RESET_AFTER_VIDEO", true)) {
        ResetInterstitial(true, true);
    }
    HideWaitingScreen();
    if (!itsFromTicket) {
        // One watched video opens cross-promotion for the rest of this binding's life, which also
        // ends the polling in CheckingAlllowCpOnRV.
        allowRvCpFill = true;
        ++RewardVideoShowCounter;
        // Sound and time come back before the reward is routed, so the owner's handler runs in a
        // game that is moving again.
        RestoreGameAfterVideo();
    }
    RouteVideoSuccess(bonus, itsFromTicket);
    // Cleared after routing; a repeated success report then finds none and cannot pay twice.
    bonusType = BonusType::none;
    SetUiInput(true);
    if (!itsFromTicket) {
        // The box is told of every real video, whatever its purpose, in addition to the owner that
        // was paid above.
        if (auto* box = MysteryBox::Instance()) {
            box->VideoWatchedWithSuccess();
        }
    }
}

// Picks the owner that pays, by purpose and by the kind of game. Where several kinds are tested
// the order decides: a delivery game uses its own page even before the Lunaveth check.
// RouteVideoFailure has to pick the same owner, so a change here usually needs its counterpart
// there.
void QSPluginsBinding::RouteVideoSuccess(BonusType bonus, bool itsFromTicket) {
    const bool delivery = BindingVariants::kDelivery.HasCurrent();
    const bool lunaveth = MultiProject::IsCurrent(MultiProjectTypeEnum::Lunaveth);
    const bool cars2D = BindingVariants::k2DCars.HasCurrent();
    switch (bonus) {
        case Bonus::result_page:
            // Feeds the interval offer in ItsFreeRV. Rewards paid by ticket count as well.
            ++resultScreenRewardVideoCounter;
            if (MultiProject::MultiProjectTypeConfig::ItsChineseBuild()) {
                // In this build the pacing restarts after a result page reward even when the
                // remote switch for it is off.
                ResetInterstitial(true, true);
            }
            if (delivery) {
                Call(TrainResultPage::Instance(), &TrainResultPage::RVSuccess);
            } else if (lunaveth) {
                Call(MatchRaceResultScreen::Instance(), &MatchRaceResultScreen::CoinsAddVideoReward);
            } else {
                Call(ResultScreenManager::Instance(), &ResultScreenManager::AddVideoReward);
            }
            ExtendDoubleEarnings(itsFromTicket);
            break;
        case Bonus::upgrade_engine:
        case Bonus::upgrade_boost:
        case Bonus::upgrade_bonus: {
            // Turns the purpose into an index from 0 to 2. This needs the three upgrade values to
            // stay consecutive in BonusType, in the order engine, boost, bonus.
            const int track = static_cast<int>(bonus) - static_cast<int>(Bonus::upgrade_engine);
            if (delivery) {
                Call(TrainUpgradesManager::Instance(), &TrainUpgradesManager::AddVideoUpgrade, track);
            } else if (cars2D) {
                // The entries must keep the order of the track index: index 1, for upgrade_boost,
                // picks AddVideoBoostReward.
                constexpr void (Car2DParameters::* rewards[])() = {&Car2DParameters::AddVideoEngineReward,
                                                                   &Car2DParameters::AddVideoBoostReward,
                                                                   &Car2DParameters::AddVideoBonusReward};
                Call(Car2DParameters::Instance(), rewards[track]);
            } else {
                constexpr void (CarParameterManager::* rewards[])() = {&CarParameterManager::AddVideoEngineReward,
                                                                       &CarParameterManager::AddVideoBoostReward,
                                                                       &CarParameterManager::AddVideoBonusReward};
                Call(CarParameterManager::Instance(), rewards[track]);
            }
            ExtendDoubleEarnings(itsFromTicket);
            break;
        }
        case Bonus::offline_earnings:
            Call(OfflineEarningsManager::Instance(), &OfflineEarningsManager::AddVideoReward);
            break;
        case Bonus::try_car:
            Call(NewCarCounterManager::Instance(), &NewCarCounterManager::TryCarByVideoSuccess);
            break;
        case Bonus::live_ops_result:
            // The live-ops screen goes first; the bonus level page is tried only when that screen
            // is absent, so one reward is not paid on both.
            if (auto* liveOps = LiveOpsResultScreenController::Instance()) {
                liveOps->AddVideoReward();
            } else {
                Call(BonusLevelResultPage::Instance(), &BonusLevelResultPage::AddVideoReward);
            }
            break;
        case Bonus::live_ops_unlocked:
            // The first of the three that exists handles the unlock. With none of them in the
            // scene, nothing opens.
            if (auto* miniGames = MiniGameManager::Instance()) {
                miniGames->OpenMinigame();
            } else if (auto* timer = LiveOpsTimer::Instance()) {
                timer->UnlockLiveOpsForVideo();
            } else if (auto* popup = BonusLevelPopup::Instance()) {
                popup->OpenLiveOps();
            }
            break;
        case Bonus::try_level:
            Call(LevelSelectController::Instance(), &LevelSelectController::TryLevelByVideoSuccess);
            break;
        case Bonus::mystery_box:
            break;  // Only the common mystery-box step pays.
        case Bonus::unlock_level:
            if (lunaveth) {
                Call(MatchRaceResultScreen::Instance(), &MatchRaceResultScreen::AddVideoReward);
            } else {
                Call(LevelSelectController::Instance(), &LevelSelectController::UnlockLevelByVideoSuccess);
            }
            break;
        case Bonus::unlock_car:
            if (lunaveth) {
                Call(CarTypeController::Instance(), &CarTypeController::UnlockCarByVideoSuccess);
            } else {
                Call(NewCarCounterManager::Instance(), &NewCarCounterManager::UnlockCarByVideoSuccess);
            }
            break;
        case Bonus::chunk_picker:
            Call(ChunkPicker::Instance(), &ChunkPicker::VideoSucces);
            break;
        case Bonus::tablet_chunk:
            Call(LineCreator::Instance(), &LineCreator::TabletChunkVideoSucces);
            break;
        case Bonus::fortune_Wheel:
            Call(FortuneWheelPopup::Instance(), &FortuneWheelPopup::VideoSucces);
            break;
        case Bonus::coins_store:
            Call(CoinsStorePanel::Instance(), &CoinsStorePanel::RewardVideoCoinsSucces);
            break;
        case Bonus::specialHit:
            // This purpose extends the multiplier as the result page and the upgrades do, before
            // its own button is completed.
            ExtendDoubleEarnings(itsFromTicket);
            Call(PreGameplayBoard::Instance(), &PreGameplayBoard::UnlockedButtonCompleted);
            break;
        case Bonus::more_income:
            // Switches the multiplier on rather than adding the bonus seconds, and does so for a
            // ticket as well.
            Call(DoubleEarningsManager::Instance(), &DoubleEarningsManager::EnableDoubleEarnings);
            break;
        case Bonus::more_games:
            Call(MoreGamesController::Instance(), &MoreGamesController::RewardVideoCoinsSucces);
            break;
        case Bonus::gems_store:
            Call(CoinsStorePanel::Instance(), &CoinsStorePanel::RewardVideoGemsSucces);
            break;
        case Bonus::game_revive:
            if (auto* revive = ReviveController::Instance()) {
                revive->DoReviveSuccess();
            }
            break;
        case Bonus::none:
            break;
    }
}

// The extra time is kept for real videos: a ticket buys the reward itself but no longer
// multiplier.
void QSPluginsBinding::ExtendDoubleEarnings(bool itsFromTicket) {
    if (itsFromTicket) {
        return;
    }
    if (auto* earnings = DoubleEarningsManager::Instance()) {
        earnings->AddTime(kDoubleEarningsBonusSeconds);
    }
}

void QSPluginsBinding::VideoWatchingFailed() {
    VideoEndedWithoutReward(false);
}

void QSPluginsBinding::VideoWatchingCanceled() {
    VideoEndedWithoutReward(true);
}

// Failure and cancel share this path and differ in the logged event and the popup text. Unlike a
// success, it tells the owner first and takes the waiting screen down afterwards.
void QSPluginsBinding::VideoEndedWithoutReward(bool canceled) {
    const BonusType bonus = bonusType;
    if (bonus == BonusType::none) {
        // Nothing is logged and no popup is shown, since this scene's player did not ask for the
        // video.
        EndVideoOfAnotherScene();
        return;
    }
    StopRoutine("WatchVideoStart");
    EventManager::LogVideoAdEvent(
        canceled ? EventManager::EventType::VIDEO_AD_CANCELED : EventManager::EventType::VIDEO_AD_FAILED, bonus);
    // Needs the purpose copied above, and runs before bonusType is cleared, while the game is
    // still muted and frozen if a real ad was requested.
    RouteVideoFailure(bonus);
    bonusType = BonusType::none;
    SetUiInput(true);
    HideWaitingScreen();
    using Utils::Localizations::LocalizeString;
    // The message depends on the scene having a popup; without one the request still ends and the
    // game is restored below.
    if (auto* popup = QuestionPopup::Instance()) {
        popup->ShowPopup(LocalizeString::GetLocalize("sorry", "Sorry"),
                         canceled
                             ? LocalizeString::GetLocalize("watch_whole_video", "You need to watch whole video")
                             : LocalizeString::GetLocalize("no_video", "No video at the moment. Please try again."),
                         LocalizeString::GetLocalize("ok", "Ok"));
    }
    // Also reached when ShowVideo failed before freezing anything; it then simply sets the normal
    // values once more.
    RestoreGameAfterVideo();
}

// Lets the owner undo or re-enable what it prepared for the video. The choice of owner follows
// RouteVideoSuccess, including the tests for the kind of game.
void QSPluginsBinding::RouteVideoFailure(BonusType bonus) {
    const bool lunaveth = MultiProject::IsCurrent(MultiProjectTypeEnum::Lunaveth);
    switch (bonus) {
        case Bonus::result_page:
            if (BindingVariants::kDelivery.HasCurrent()) {
                Call(TrainResultPage::Instance(), &TrainResultPage::RVCancelOrFail);
            } else if (lunaveth) {
                Call(MatchRaceResultScreen::Instance(), &MatchRaceResultScreen::CoinsVideoAdCancelOrFail);
            } else {
                Call(ResultScreenManager::Instance(), &ResultScreenManager::VideoAdCancelOrFail);
            }
            break;
        case Bonus::offline_earnings:
            Call(OfflineEarningsManager::Instance(), &OfflineEarningsManager::VideoAdCancelOrFail);
            break;
        case Bonus::try_car:
            Call(NewCarCounterManager::Instance(), &NewCarCounterManager::CancelTryCarByVideo);
            break;
        case Bonus::live_ops_result:
            // Same preference as on success, so the screen that would have been paid is the one
            // told of the failure.
            if (auto* liveOps = LiveOpsResultScreenController::Instance()) {
                liveOps->VideoAdCancelOrFail();
            } else {
                Call(BonusLevelResultPage::Instance(), &BonusLevelResultPage::VideoAdCancelOrFail);
            }
            break;
        case Bonus::try_level:
            Call(LevelSelectController::Instance(), &LevelSelectController::CancelTryLevelByVideo);
            break;
        case Bonus::unlock_level:
            if (lunaveth) {
                Call(MatchRaceResultScreen::Instance(), &MatchRaceResultScreen::VideoAdCancelOrFail);
            } else {
                Call(LevelSelectController::Instance(), &LevelSelectController::CancelUnlockLevelByVideo);
            }
            break;
        case Bonus::unlock_car:
            if (lunaveth) {
                Call(CarTypeController::Instance(), &CarTypeController::CancelUnlockCarByVideo);
            } else {
                Call(NewCarCounterManager::Instance(), &NewCarCounterManager::CancelUnlockCarByVideo);
            }
            break;
        case Bonus::chunk_picker:
            Call(ChunkPicker::Instance(), &ChunkPicker::VideoFail);
            break;
        case Bonus::fortune_Wheel:
            Call(FortuneWheelPopup::Instance(), &FortuneWheelPopup::VideoFail);
            break;
        case Bonus::coins_store:
            Call(CoinsStorePanel::Instance(), &CoinsStorePanel::RewardVideoCoinsFail);
            break;
        case Bonus::specialHit:
            Call(PreGameplayBoard::Instance(), &PreGameplayBoard::UnlockedButtonFailedOrCanceled);
            break;
        case Bonus::more_games:
            Call(MoreGamesController::Instance(), &MoreGamesController::RewardVideoCoinsFail);
            break;
        case Bonus::gems_store:
            Call(CoinsStorePanel::Instance(), &CoinsStorePanel::RewardVideoGemsFail);
            break;
        case Bonus::game_revive:
            if (auto* revive = ReviveController::Instance()) {
                revive->DoReviveFail();
            }
            break;
        // Because of this default, a purpose newly added to BonusType lands here without a
        // compiler warning. The success switch has no default, so a compiler that checks enum
        // switches can point at the omission there.
        default:
            break;  // The upgrades, the bonus level's unlock, the box, the ramp chunk and the booster: no owner.
    }
}

// Undoes the three settings ShowVideo made before starting the ad. The two must be kept in step:
// another setting changed there needs its return here.
void QSPluginsBinding::RestoreGameAfterVideo() {
    Engine::AudioListener::SetVolume(1);
    // The scale is worked out anew, not remembered from before the video, so a different scale
    // that was in force at the request is not brought back.
    Engine::Time::SetScale(LiveOpsTimeScale());
    Engine::Device::SetSleepTimeout(Engine::Device::kSleepSystemSetting);
}

// Opens cross-promotion once the program has run long enough, and stops early if a watched video
// has opened it already. Started at second 20, it opens after about 30 pauses; started after
// second 50, it opens at the first look without waiting.
Engine::Routine QSPluginsBinding::CheckingAlllowCpOnRV() {
    for (int check = 0; check < kCrossPromoFillChecks && !allowRvCpFill; ++check) {
        if (Engine::Time::RealTime() > kCrossPromoFillAfterSeconds) {
            allowRvCpFill = true;
            break;
        }
        // Real seconds, because the time scale of 0 during a video request would otherwise hold
        // this routine up.
        co_await Engine::RealSeconds(1);
    }
}
