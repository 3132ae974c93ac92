// The pacing of interstitials between runs: free runs at the start, then at most one every few runs and every
// so many seconds of real time, with an optional waiting board while the ad comes.

#include <algorithm>

#include "engine/audio/audio_source.hpp"
#include "engine/core/time.hpp"
#include "engine/device/device.hpp"
#include "engine/scene/scene_object.hpp"
#include "framework/services/tavisk/tavisk.hpp"
#include "game/bindings/banner_controller.hpp"
#include "game/bindings/display_app_cross_promo.hpp"
#include "game/bindings/event_manager.hpp"
#include "game/bindings/qs_plugins_binding.hpp"
#include "game/flow/debug_controller.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/remote_value.hpp"
#include "game/bindings/display_app_controller.hpp"

using Utils::RemoteValue;

namespace {

// Decides when a full-screen ad may come between runs, shows it, and puts the game back
// afterwards. TryShowPacedInterstitial uses up a run's request and checks the limits that
// ReadInterstitialValues loaded, then ShowInterstitialAd asks Tavisk first and
// DisplayAppController second. From there wasShowedInterstitial marks an ad in progress:
// PrepareBeforeInterstitial sets it, and the display, click, close and fail handlers do nothing
// without it. A close or a failure clears it and turns the sound back on.
constexpr const char* kInterstitialPlacement = "GAME";
constexpr float kMinimumStartInterval = 0.5f;  ///< Seconds; a shorter start interval is ignored.
constexpr float kWaitingScreenSeconds = 5.0f;  ///< Game time the interstitial waiting board stays up at most.

// Real time keeps the pacing running while a rewarded video holds the time scale at 0.
float Now() {
    return static_cast<float>(Engine::Time::RealTime());
}

}  // namespace

void QSPluginsBinding::ReadInterstitialValues() {
    // The first session has its own key and falls back to the current value; later sessions use
    // another key and get no free runs unless the remote value grants them.
    END_AD_FREE_GAMES = GameManager::SessionCounter() == 1
                            ? RemoteValue::GetParameter("_GAME_END_AD_FREE_GAMES", END_AD_FREE_GAMES)
                            : RemoteValue::GetParameter("_GAME_END_AD_FREE_GAMES_NEXT_SESSIONS", 0);
    END_AD_INTERVAL = RemoteValue::GetParameter("_GAME_END_AD_INTERVAL", END_AD_INTERVAL);
    END_AD_TIME_INTERVAL = RemoteValue::GetParameter("_GAME_END_AD_TIME_INTERVAL", END_AD_TIME_INTERVAL);
    const std::string dependency =
        RemoteValue::GetParameter("_GAME_INTERSTITIAL_INTERVAL_DEPENDENCY", "AND", END_AD_DEPENDENCY);
    interstitialIntervalDependencyAND = dependency == "AND";
    END_AD_BLOCK_BANNER = RemoteValue::GetParameter("_GAME_INTERSTITIAL_BLOCK_BANNER", END_AD_BLOCK_BANNER);

    // The free phase can be ended here but not begun again, so a later reading of the values
    // cannot bring it back once TryShowPacedInterstitial has closed it.
    if (itsFreeOfInterstitials) {
        itsFreeOfInterstitials = END_AD_FREE_GAMES > 0;
    }
    // The start delay applies to the first reading alone; a repeat would push the first ad back
    // again. With a start interval of 30 read at second 4, the time rule opens at second 34.
    if (!isInterstitialsInited) {
        isInterstitialsInited = true;
        END_AD_START_TIME_INTERVAL =
            RemoteValue::GetParameter("_GAME_END_AD_START_TIME_INTERVAL", END_AD_START_TIME_INTERVAL);
        if (END_AD_START_TIME_INTERVAL >= kMinimumStartInterval) {
            interstitialIntervalShowCounter = 0;
            interstitialIntervalShowTime = Now() + END_AD_START_TIME_INTERVAL;
        }
    }
    RV_FREE_REWARD_INTERVAL = RemoteValue::GetParameter("_GAME_RV_FREE_REWARD_INTERVAL_KEY", RV_FREE_REWARD_INTERVAL);
    // Once filling is allowed this block is skipped, so a new reading cannot withdraw it. The old
    // routine is stopped first to keep a single one polling.
    if (!allowRvCpFill) {
        m_RV_REQUIRE_EXTERNAL_FILL_BEFORE_ALLOWING_CP_FILL =
            RemoteValue::GetParameter("_GAME_RV_REQUIRE_EXTERNAL_FILL_BEFORE_ALLOWING_CP_FILL",
                                      m_RV_REQUIRE_EXTERNAL_FILL_BEFORE_ALLOWING_CP_FILL);
        allowRvCpFill = !m_RV_REQUIRE_EXTERNAL_FILL_BEFORE_ALLOWING_CP_FILL;
        StopRoutine(allowCpRoutine_);
        allowCpRoutine_ = StartRoutine(CheckingAlllowCpOnRV(), "CheckingAlllowCpOnRV");
    }
}

// Combines the run rule and the time rule. With END_AD_INTERVAL 3, a counter of 3 and 20 seconds
// still to go, AND answers false and the other mode answers true.
bool QSPluginsBinding::CanShowInterstitial() const {
    const bool runs = interstitialIntervalShowCounter >= END_AD_INTERVAL;
    if (interstitialIntervalDependencyAND) {
        return runs && Now() >= interstitialIntervalShowTime;
    }
    return runs || Now() >= interstitialIntervalShowTime;
}

void QSPluginsBinding::ResetInterstitial(bool counter, bool time) {
    if (counter) {
        interstitialIntervalShowCounter = 0;
    }
    if (time) {
        interstitialIntervalShowTime = Now() + END_AD_TIME_INTERVAL;
    }
}

// One above the interval satisfies the run rule at once. In AND mode the time rule still applies
// unless resetAlsoTime clears it; otherwise the counter alone lets the ad through.
void QSPluginsBinding::ForceInterstitialOnNextShow(bool resetAlsoTime) {
    interstitialIntervalShowCounter = END_AD_INTERVAL + 1;
    if (resetAlsoTime) {
        interstitialIntervalShowTime = 0;
    }
}

bool QSPluginsBinding::IsInterstitialReady() const {
    return Vantorel::Tavisk::IsInterstitialReady(kInterstitialPlacement);
}

bool QSPluginsBinding::TryShowInterstitialAd(bool force) {
    auto* binding = Instance();
    return binding && binding->TryShowPacedInterstitial(force);
}

bool QSPluginsBinding::TryShowPacedInterstitial(bool force) {
    // Leaving here keeps both the request flag and the run count as they were, so a blocked call
    // does not count as a run.
    if (disableAllAds || isInReview || (!force && !showInterstitialAd)) {
        return false;
    }
    // Clearing the flag makes each request good for one attempt, whether or not an ad follows;
    // force skips the flag but still counts the run.
    showInterstitialAd = false;
    ++interstitialIntervalShowCounter;
    // With END_AD_FREE_GAMES 2 and a counter starting at 0, the first two calls return false; the
    // third counts 3, ends the free phase and goes on to the normal rules.
    if (itsFreeOfInterstitials) {
        if (interstitialIntervalShowCounter <= END_AD_FREE_GAMES) {
            return false;
        }
        itsFreeOfInterstitials = false;
        ForceInterstitialOnNextShow(false);  // Only the time rule may still hold the first ad back.
    }
    return CanShowInterstitial() && ShowInterstitialAd(true);
}

bool QSPluginsBinding::ShowInterstitialAd(bool showWaitingScreen) {
    if (disableAllAds || !IsInitialized || isInReview ||
        DebugController::GetDebugValue(DebugValueType::MARKETING_BUILD) ||
        !DebugController::GetDebugValue(DebugValueType::HUD_ENABLED)) {
        return false;
    }
    EventManager::LogInterstitialAdEvent(EventManager::EventType::INT_AD_SHOW);
    if (IsInterstitialReady()) {
        // The preparation comes before the Tavisk call because the handlers ignore events while
        // wasShowedInterstitial is false; an event raised inside ShowInterstitial would otherwise
        // be lost.
        PrepareBeforeInterstitial(showWaitingScreen);
        interstitialDisplayed_ = false;
        Vantorel::Tavisk::ShowInterstitial(kInterstitialPlacement);
        // If the ad was displayed, closed or failed during the call there is nothing left to
        // watch. Stopping the older watch keeps its timeout from failing this newer ad.
        if (wasShowedInterstitial && !interstitialDisplayed_) {
            StopRoutine("WatchInterstitialStart");
            StartRoutine(WatchInterstitialStart(), "WatchInterstitialStart");
        }
        return true;
    }
    if (DisplayAppController::TryShowInterstitial()) {
        PrepareBeforeInterstitial(showWaitingScreen);
        return true;
    }
    EventManager::LogInterstitialAdEvent(EventManager::EventType::INT_AD_FAILED);
    return false;
}

void QSPluginsBinding::PrepareBeforeInterstitial(bool showWaitingScreen) {
    // Taking down a board that is still up clears its flag, so the new one can start with its full
    // waiting time.
    HideInterstitialWaitingScreen();
    if (showWaitingScreen) {
        ShowInterstitialWaitingScreen();
    }
    wasShowedInterstitial = true;
    // Pacing restarts when the ad is requested, and a failure does not undo it, so a failed ad
    // also uses up the interval.
    ResetInterstitial(true, true);
    Engine::AudioListener::SetVolume(0);
}

void QSPluginsBinding::ShowInterstitialWaitingScreen() {
    if (isInterstitialWaitingScreen || !Engine::Device::IsReachable() ||
        !RemoteValue::GetParameter("_GAME_INTERSTITIAL_WAITING_SCREEN", false)) {
        return;
    }
    // Set before the routine starts, so a second call finds the board already claimed.
    isInterstitialWaitingScreen = true;
    interstitialWaitingRoutine_ = StartRoutine(InterstitialWaitingScreen(), "InterstitialWaitingScreen");
}

Engine::Routine QSPluginsBinding::InterstitialWaitingScreen() {
    isInterstitialWaitingScreen = true;
    if (blockInputForInterstitial) {
        blockInputForInterstitial->SetActive(true);
    }
    ShowWaitingScreen();
    co_await Engine::GameSeconds(kWaitingScreenSeconds);
    HideInterstitialWaitingScreen();
}

void QSPluginsBinding::HideInterstitialWaitingScreen() {
    // The waiting screen is shared with rewarded videos. Without this check, an interstitial
    // handler could take down the board of a video request.
    if (!isInterstitialWaitingScreen) {
        return;
    }
    isInterstitialWaitingScreen = false;
    StopRoutine(interstitialWaitingRoutine_);
    if (blockInputForInterstitial) {
        blockInputForInterstitial->SetActive(false);
    }
    HideWaitingScreen();
}

// Turns an ad that gives no sign of life into a failure, which brings the sound back. It waits on
// real time, so a frozen game cannot stall it.
Engine::Routine QSPluginsBinding::WatchInterstitialStart() {
    co_await Engine::RealSeconds(showStartTimeout);
    if (wasShowedInterstitial && !interstitialDisplayed_) {
        InterstitialShowFail();
    }
}

void QSPluginsBinding::InterstitialShowSuccessful() {
    if (!wasShowedInterstitial) {
        return;
    }
    interstitialDisplayed_ = true;
    Engine::AudioListener::SetVolume(0);
    HideInterstitialWaitingScreen();
    // Moves the deadline on from the request to the display, and the close moves it again: with a
    // 60 second interval, an ad requested at 100, displayed at 103 and closed at 130 leaves it at
    // 190.
    ResetInterstitial(true, true);
}

void QSPluginsBinding::InterstitialClick() {
    if (!wasShowedInterstitial) {
        return;
    }
    HideInterstitialWaitingScreen();
    ResetInterstitial(true, true);
}

void QSPluginsBinding::InterstitialClose() {
    InternalInterstitialClose(true);
}

void QSPluginsBinding::DisplayAppControllerInterstitialClose() {
    InternalInterstitialClose(false);
}

// Both ad sources end here; only the Tavisk close logs a success event. A second close for the
// same ad stops at the check.
void QSPluginsBinding::InternalInterstitialClose(bool withEvent) {
    if (!wasShowedInterstitial) {
        return;
    }
    Engine::AudioListener::SetVolume(1);
    HideInterstitialWaitingScreen();
    wasShowedInterstitial = false;
    ResetInterstitial(true, true);
    if (!interstitialShownAtLeastOnce) {
        // Must be set before the refresh, because ShowBanner refuses while the block is on and no
        // interstitial has been closed.
        interstitialShownAtLeastOnce = true;
        auto* banner = BannerController::Instance();
        if (END_AD_BLOCK_BANNER && banner) {
            banner->RefreshBanner();
        }
    }
    if (withEvent) {
        EventManager::LogInterstitialAdEvent(EventManager::EventType::INT_AD_SUCCESS);
    }
}

// Leaves interstitialShownAtLeastOnce alone, so a failed first ad does not lift the banner block.
void QSPluginsBinding::InterstitialShowFail() {
    if (!wasShowedInterstitial) {
        return;
    }
    Engine::AudioListener::SetVolume(1);
    HideInterstitialWaitingScreen();
    wasShowedInterstitial = false;
    EventManager::LogInterstitialAdEvent(EventManager::EventType::INT_AD_FAILED);
}
