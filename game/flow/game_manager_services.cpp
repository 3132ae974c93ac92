/*
 * Holds the manager's services around a run: the popup queue, delayed calls, clock texts, the
 * canvas projection, the offline notice and the daily run count. The popup queue is static and
 * carries popups from the end of one run into the next scene, while the pending calls and the
 * offline state belong to one manager. Delayed calls and the offline check are routines that wait
 * in real time, so the game's time scale does not stretch them.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/date_time.hpp"
#include "engine/core/format.hpp"
#include "engine/core/math.hpp"
#include "engine/core/type.hpp"
#include "engine/device/device.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/rect_transform.hpp"
#include "framework/localization/localize_string.hpp"
#include "game/bindings/event_manager.hpp"
#include "game/bindings/qs_plugins_binding.hpp"
#include "game/economy/rewards/fortune_wheel_popup.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/scene_lookup.hpp"
#include "game/flow/time_utils.hpp"
#include "game/screens/bonus_level_popup.hpp"
#include "game/screens/question_popup.hpp"
#include "game/screens/rate_me_controller.hpp"

ENGINE_ENUM(GameManager::PopupTypeEnum, None, RateMe, BonusLevel, FortuneWheel);
ENGINE_ENUM(GameManager::StateOfflineChecker, none, neverOnline, offline, onlineIsNotReadyTavisk, onlineIsReadyTavisk);
ENGINE_TYPE(GameManager, Engine::Component, FIELDS(ENABLE_OFFLINE_CHECKER, FORCE_HARD_MODE_IN_EDITOR, cam, canvasRect),
            METHODS(PrepareRateMeOrInterstitial, ClearRateMeOrInterstitial, StartGameplay, EndGameplay, RestartLevel,
                    ResetGameplay, ButtonResetGameplay, ButtonSoftResetGameplay, ButtonShowLevelSelect,
                    ButtonLiveOps, ButtonExitLiveOps, EnableGameplayState));

namespace {

// Process-wide: popups due after one run show in the next copies of "Main", one after another.
std::vector<GameManager::PopupTypeEnum>& PopupQueue() {
    static std::vector<GameManager::PopupTypeEnum> queue;
    return queue;
}

constexpr float kOfflineCheckSeconds = 0.5f;  ///< Real time between two looks at the network.
// The day of the run count starts 10 hours before midnight UTC.
const Engine::TimeSpan kDailyShift = Engine::TimeSpan::FromHours(10);

}  // namespace

GameManager* GameManager::Instance() {
    return SceneLookup<GameManager>::Find();
}

GameManager::PopupTypeEnum GameManager::PopupType() {
    const auto& queue = PopupQueue();
    return queue.empty() ? PopupTypeEnum::None : queue.front();
}

// Only the last entry is compared: RateMe added to a queue of RateMe and BonusLevel gives three
// entries. PrepareRateMeOrInterstitial therefore searches the whole queue before it calls this.
void GameManager::SetPopupType(PopupTypeEnum type) {
    auto& queue = PopupQueue();
    if (type == PopupTypeEnum::None) {
        queue.clear();
    } else if (queue.empty() || queue.back() != type) {
        queue.push_back(type);
    }
}

// The entry need not be at the head, and a popup that was never queued changes nothing. The others
// keep their order.
void GameManager::PopupTypeShowed(PopupTypeEnum type) {
    auto& queue = PopupQueue();
    if (const auto found = std::find(queue.begin(), queue.end(), type); found != queue.end()) {
        queue.erase(found);
    }
}

void GameManager::PrepareRateMeOrInterstitial() {
    // One run's end may prepare more than once (the result page's collect button, then its continue after the ad
    // that the collect showed; a reset), and a popup due then is queued once: two entries of the rate-me made it ask
    // again after the player had answered.
    const auto queue = [](PopupTypeEnum type) {
        const auto& queued = PopupQueue();
        if (std::find(queued.begin(), queued.end(), type) == queued.end()) {
            SetPopupType(type);
        }
    };
    // The order of these three tests is the order in which popups that fall due together will
    // show, since each is added at the back.
    if (const auto* rateMe = RateMeController::Instance(); rateMe && rateMe->CanShowRateMe()) {
        queue(PopupTypeEnum::RateMe);
    }
    if (const auto* bonus = BonusLevelPopup::Instance(); bonus && bonus->CanShowPopup()) {
        queue(PopupTypeEnum::BonusLevel);
    }
    if (const auto* wheel = FortuneWheelPopup::Instance(); wheel && wheel->CanShowPopup()) {
        queue(PopupTypeEnum::FortuneWheel);
    }
    // Entries still waiting from an earlier run hold the interstitial back as well, so a player
    // does not get both a popup and an ad. The flag is only ever raised here, not lowered.
    if (PopupQueue().empty()) {
        QSPluginsBinding::showInterstitialAd = true;
    }
}

void GameManager::InvokeAfter(CallKey key, std::function<void()> call, float seconds) {
    if (!call) {
        return;
    }
    // Such a call runs before this method returns and gets no entry, so the caller must be in a
    // state that allows it. An earlier call waiting under the same key stays pending and can still
    // be cancelled.
    if (seconds <= 0.0001f) {
        call();
        return;
    }
    // Serials start at 1, so the 0 of a fresh PendingCall matches no call. The key says what is
    // called; the serial tells two calls of one key apart.
    const uint64_t serial = ++nextSerial_;
    const auto routine = StartRoutine(WaitAndCall(serial, std::move(call), seconds));
    if (!routine.IsRunning()) {
        return;  // The manager's object is inactive.
    }
    const auto found = std::find_if(pendingCalls_.begin(), pendingCalls_.end(),
                                    [&](const PendingCall& pending) { return pending.key == key; });
    // Takes over the entry without stopping the earlier routine. If call 3 waits and call 4
    // arrives with the same key, both will run, but a cancel now reaches only call 4.
    if (found != pendingCalls_.end()) {
        found->serial = serial;
        found->routine = routine;
    } else {
        pendingCalls_.push_back({key, serial, routine});
    }
}

// Stops the newest waiting call of the key. A key with no entry, because its call has run or was
// never made, is ignored.
void GameManager::CancelInvokeAfter(const CallKey& key) {
    const auto found = std::find_if(pendingCalls_.begin(), pendingCalls_.end(),
                                    [&](const PendingCall& pending) { return pending.key == key; });
    if (found != pendingCalls_.end()) {
        found->routine.Stop();
        pendingCalls_.erase(found);
    }
}

Engine::Routine GameManager::WaitAndCall(uint64_t serial, std::function<void()> call, float seconds) {
    co_await Engine::RealSeconds(seconds);
    // Forget the key only when it still names this call: a later call of the same key stays cancellable.
    const auto found = std::find_if(pendingCalls_.begin(), pendingCalls_.end(),
                                    [&](const PendingCall& pending) { return pending.serial == serial; });
    if (found != pendingCalls_.end()) {
        pendingCalls_.erase(found);
    }
    // The entry is gone before the call runs, so the call may use its own key: scheduling itself
    // again makes a fresh entry, and a cancel cannot stop the routine that is just running it.
    call();
}

int GameManager::GetNowSeconds() {
    return Utils::TimeUtils::GetNowSeconds();
}

std::string GameManager::GetTimeString(int seconds) {
    return Utils::TimeUtils::GetTimeString(seconds);
}

// Splits one rounded count of hundredths, so the parts always agree with each other. 75.5 s
// becomes 7550 and reads "01:15:50"; 3661.25 s becomes 366125 and reads "01:01:01:25". The floors
// at zero turn a negative time into "00:00:00".
std::string GameManager::GetTimeStringWithCentyseconds(float seconds) {
    const int64_t total = Engine::Math::RoundToInt(seconds * 100.0f);  // Single precision, as the game counts.
    const int64_t hours = std::max<int64_t>(total / (3600 * 100), 0);
    const int64_t minutes = std::max<int64_t>(total / 6000 - 60 * hours, 0);
    const int64_t secs = std::max<int64_t>(total / 100 - 3600 * hours - 60 * minutes, 0);
    const int64_t hundredths = std::max<int64_t>(total % 100, 0);
    if (hours <= 0) {
        return Engine::Format("{0:00}:{1:00}:{2:00}", minutes, secs, hundredths);
    }
    return Engine::Format("{0:00}:{1:00}:{2:00}:{3:00}", hours, minutes, secs, hundredths);
}

Engine::Vec3 GameManager::GetWorldToCanvasPosition(Engine::Vec3 world) {
    const auto* manager = Instance();
    // Without a manager, camera or canvas the result is (0, 0), which callers cannot tell from a
    // point at the centre.
    if (!manager || !manager->cam || !manager->canvasRect) {
        return {};
    }
    const Engine::Vec3 viewport = manager->cam->WorldToViewportPoint(world);
    const Engine::Vec2 size = manager->canvasRect->GetRect().Size();
    // Moves the viewport's origin from the corner to the centre. On a canvas of 1080 by 1920 the
    // viewport point (1, 0.25) becomes (540, -480). The depth is dropped, so the result does not
    // show whether the point lies behind the camera.
    return {viewport.x * size.x - size.x / 2, viewport.y * size.y - size.y / 2, 0};
}

void GameManager::StartOfflineChecker() {
    StartRoutine(OfflineChecker(), "OfflineChecker");
}

Engine::Routine GameManager::OfflineChecker() {
    ChangeOfflineState(StateOfflineChecker::neverOnline);
    while (true) {
        StepOfflineChecker();
        co_await Engine::RealSeconds(kOfflineCheckSeconds);
        // Tested between the wait and the next look, so a run that is on when the wait ends gets
        // no further look and no notice over it.
        if (inGameplay) {
            co_return;  // The notice belongs to the menus; the next scene's manager starts it again.
        }
    }
}

// One step of the state machine. The offline states leave only when the network is reachable, and
// IsReady then picks which online state follows.
void GameManager::StepOfflineChecker() {
    const bool reachable = Engine::Device::IsReachable();
    const auto online = QSPluginsBinding::IsReady ? StateOfflineChecker::onlineIsReadyTavisk
                                                  : StateOfflineChecker::onlineIsNotReadyTavisk;
    switch (offlineState_) {
        case StateOfflineChecker::none:
        case StateOfflineChecker::neverOnline:
        case StateOfflineChecker::offline:
            if (reachable) {
                ChangeOfflineState(online);
            }
            break;
        case StateOfflineChecker::onlineIsNotReadyTavisk:
            // While the remote values are still not ready this asks for the state already held,
            // which ChangeOfflineState ignores; once they are, the same line moves on to the ready
            // state.
            ChangeOfflineState(reachable ? online : StateOfflineChecker::offline);
            break;
        case StateOfflineChecker::onlineIsReadyTavisk:
            // Only losing the network leaves this state. IsReady turning false again does not lead
            // back.
            if (!reachable) {
                ChangeOfflineState(StateOfflineChecker::offline);
            }
            break;
    }
}

void GameManager::ChangeOfflineState(StateOfflineChecker state) {
    // The checker calls this twice a second, so this return keeps the popup and the log to real
    // changes of state.
    if (state == offlineState_) {
        return;
    }
    offlineState_ = state;
    using Utils::Localizations::LocalizeString;
    auto* popup = QuestionPopup::Instance();
    if (state == StateOfflineChecker::neverOnline || state == StateOfflineChecker::offline) {
        // A question that is already on screen is not replaced by the notice.
        if (popup && !QuestionPopup::IsShowed) {
            popup->ShowPopup(LocalizeString::GetLocalize("offline_notice_title", "Offline"),
                             LocalizeString::GetLocalize("offline_notice_message", "Internet Connection Required"), "");
        }
    } else if (QuestionPopup::IsShowed) {
        if (popup) {
            popup->HidePopup();
        }
        EventManager::LogCustomEvent("BACK_ONLINE_AFTER_OFFLINE_NOTICE");
    }
}

void GameManager::CountDailyRun() {
    const auto stored = Engine::DateTime::ParseIso(Engine::Store::GetString("LastRunDate"));
    // A missing or unreadable date becomes the earliest one, so the gap is far more than a day and
    // the count starts from zero.
    const Engine::DateTime last = stored.value_or(Engine::DateTime::MinValue());
    const Engine::DateTime now = Engine::DateTime::UtcNow() + kDailyShift;
    // The stored date carries the same shift, so the gap is the plain time between two counted
    // runs. A run 20 hours after the last takes a count of 3 to 4; one 25 hours after it starts
    // again at 1.
    if (now - last >= Engine::TimeSpan::FromDays(1)) {
        Engine::Store::SetInt("RunCount", 0);
    }
    const int count = Engine::Math::AddSaturated(Engine::Store::GetInt("RunCount", 0), 1);
    Engine::Store::SetInt("RunCount", count);
    // Written in a fixed format and culture, so that ParseIso can read it back whatever the
    // language of the device.
    Engine::Store::SetString("LastRunDate", Engine::ToString(now, "o", Engine::Culture::Invariant()));
    if (count % 10 == 0) {
        EventManager::LogCustomAppsflyerEvent("GAMEPLAY_10_TIMES_PER_DAY",
                                              {{"GAMES_PLAYED", std::to_string(AttemptsCounter())}});
    }
}

void GameManager::OnDestroy() {
    // Cleared here as well as in OnCreate, so that code running between the two scenes does not
    // take the old run for one of the new scene.
    wasInGameplay = false;  // The run belonged to this copy of the scene.
    pendingCalls_.clear();
}
