/*
 * Keeps the bonus level's cool-down as one stored integer, either a UTC start stamp or a negative
 * marker, and reckons the time left from it on each request. A routine on the scene's timer turns
 * that number into once-a-second events, and the menu's button listens to them rather than
 * counting for itself. Whatever ends the cool-down stores the marker first and raises the unlock
 * event afterwards, so a listener that asks finds the level open. A new stamp has to be stored
 * before the routine starts, because the routine reads it once.
 */
#include "game/modes/live_ops/live_ops_timer.hpp"

#include <algorithm>
#include <cstdint>

#include "engine/core/store.hpp"
#include "engine/core/type.hpp"
#include "engine/ui/text.hpp"
#include "game/bindings/qs_plugins_binding.hpp"
#include "game/flow/debug_controller.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/time_utils.hpp"
#include "game/modes/live_ops/live_ops_manager.hpp"

ENGINE_TYPE(LiveOpsTimer, Engine::Component, FIELDS(timeIntervalForNextLiveOps, timeIntervalForNextLiveOps2D),
            METHODS(EnableLiveOps, UnlockLiveOpsForVideo));
ENGINE_TYPE(LiveOpsTimerText, Engine::Component, FIELDS(timerText, timerContent, normalContent),
            METHODS(EnableLiveOps, TryUnlockForVideo));

namespace {

constexpr const char* kTimeStartKey = "LiveOpsTimer";
constexpr int kNeverStarted = -2;
constexpr int kUnlocked = -1;
constexpr int kDebugDivisor = 60;

// Empty references in the list are skipped, so a slot left unfilled does no harm.
void ShowAll(const std::vector<Engine::Ref<Engine::SceneObject>>& objects, bool show) {
    for (const auto& object : objects) {
        if (object) {
            object->SetActive(show);
        }
    }
}

}  // namespace

// The timer.

int LiveOpsTimer::TimeIntervalForNextLiveOps() const {
    // The count is taken one below and held inside the table: 0 and 1 both give the first entry, 3
    // gives the third (1800 s), and 9 in the slingshot table gives its last (1800 s). In debug
    // mode the 1800 s become 30 s.
    const bool slingshot = LiveOpsManager::ItsLiveOpsType(LiveOpsManager::LiveOpsEnumType::Slingshot2D);
    const auto& table = slingshot ? timeIntervalForNextLiveOps2D : timeIntervalForNextLiveOps;
    if (table.empty()) {
        return 0;
    }
    // Taken one below in 64 bits: a stored count at the bottom of the int range is before the first cool-down.
    const int64_t index =
        std::clamp<int64_t>(int64_t{LiveOpsManager::variantIndex()} - 1, 0, static_cast<int64_t>(table.size()) - 1);
    const int interval = table[static_cast<size_t>(index)];
    return DebugController::IsDebugEnabled() ? interval / kDebugDivisor : interval;
}

int LiveOpsTimer::TimeStart() { return Engine::Store::GetInt(kTimeStartKey, kNeverStarted); }

// Writes only on a change. With no key stored, the value reads as -2, so setting -2 writes
// nothing.
void LiveOpsTimer::SetTimeStart(int value) {
    if (value != TimeStart()) {
        Engine::Store::SetInt(kTimeStartKey, value);
    }
}

int LiveOpsTimer::TimeToUnlock() const {
    return Utils::TimeUtils::SecondsLeft(TimeStart(), TimeIntervalForNextLiveOps());
}

std::string LiveOpsTimer::TimeToUnlockString() const { return GameManager::GetTimeString(TimeToUnlock()); }

bool LiveOpsTimer::LiveOpsUnlocked() const {
    // Reckoned without wrapping, as the countdown is: a stored start far in the past is long over, however far.
    const int start = TimeStart();
    // Only -2 needs a test of its own. The -1 marker, read as a stamp, lies just before 1970, so
    // its cool-down has long run out.
    return start == kNeverStarted || Utils::TimeUtils::SecondsLeft(start, TimeIntervalForNextLiveOps()) <= 0;
}

// Stamping comes first, since the countdown started below takes its start from the store.
void LiveOpsTimer::SetUpLiveOpsTimer(bool startTimer) {
    SetTimeStart(GameManager::GetNowSeconds());
    if (auto* timer = startTimer ? Instance() : nullptr) {
        timer->StartTimer();
    }
}

void LiveOpsTimer::OnStart() { StartTimer(); }

void LiveOpsTimer::StartTimer() {
    // Stopping the routine of the same name first keeps a restart from leaving two countdowns
    // raising events side by side.
    StopRoutine("Countdown");
    StartRoutine(Countdown(), "Countdown");
}

// Raises no event; a caller that wants the button to change raises it, as the video path does.
void LiveOpsTimer::CancelLiveOpsTimer() {
    StopRoutine("Countdown");
    SetTimeStart(kUnlocked);
}

void LiveOpsTimer::UnlockLiveOpsForVideo() {
    CancelLiveOpsTimer();
    UnlockedLiveOpsEvent.Raise();
    EnableLiveOps();
}

void LiveOpsTimer::EnableLiveOps() {
    if (auto* game = GameManager::Instance()) {
        game->ButtonLiveOps();
    }
}

Engine::Routine LiveOpsTimer::Countdown() {
    const int start = TimeStart();
    // Both markers are negative, so with no cool-down stored the routine ends without raising
    // anything.
    if (start <= 0) {
        co_return;
    }
    const int interval = TimeIntervalForNextLiveOps();
    for (;;) {
        // Leaving here keeps the stamp, so the next timer to start in the menu resumes from the
        // same moment.
        if (GameManager::inGameplay) {
            co_return;
        }
        const int remaining = Utils::TimeUtils::SecondsLeft(start, interval);
        UnlockedLiveOpsTimeUpdateEvent.Raise(remaining);
        UnlockedLiveOpsTimeStringUpdateEvent.Raise(GameManager::GetTimeString(remaining));
        // The wait follows the events, so the display shows the last reading for a second before
        // the unlock.
        co_await Engine::RealSeconds{1};
        if (remaining <= 0) {
            SetTimeStart(kUnlocked);
            // Play may have begun during that second: the marker is stored all the same, but the
            // event is held back.
            if (!GameManager::inGameplay) {
                UnlockedLiveOpsEvent.Raise();
            }
            co_return;
        }
    }
}

// The menu's button.

void LiveOpsTimerText::OnStart() {
    const auto* timer = LiveOpsTimer::Instance();
    // An open level needs no subscriptions, and a scene without a timer counts as open.
    if (!timer || timer->LiveOpsUnlocked()) {
        UnlockLiveOps();
        return;
    }
    LockLiveOps();
    // Fills the text at once instead of leaving it stale until the next tick.
    UpdateTime(timer->TimeToUnlockString());
    LiveOpsTimer::UnlockedLiveOpsTimeStringUpdateEvent.Add(*this, &LiveOpsTimerText::UpdateTime);
    LiveOpsTimer::UnlockedLiveOpsEvent.Add(*this, &LiveOpsTimerText::UnlockLiveOps);
}

// The events are static and outlive the button, so its handlers are taken off with it.
void LiveOpsTimerText::OnDestroy() {
    LiveOpsTimer::UnlockedLiveOpsTimeStringUpdateEvent.Remove(*this, &LiveOpsTimerText::UpdateTime);
    LiveOpsTimer::UnlockedLiveOpsEvent.Remove(*this, &LiveOpsTimerText::UnlockLiveOps);
}

void LiveOpsTimerText::UnlockLiveOps() {
    ShowAll(timerContent, false);
    ShowAll(normalContent, true);
}

void LiveOpsTimerText::LockLiveOps() {
    ShowAll(timerContent, true);
    ShowAll(normalContent, false);
}

void LiveOpsTimerText::UpdateTime(const std::string& text) {
    if (timerText) {
        timerText->SetText(text);
    }
}

void LiveOpsTimerText::EnableLiveOps() {
    if (auto* timer = LiveOpsTimer::Instance()) {
        timer->EnableLiveOps();
    }
}

// Only asks for the video; nothing is unlocked here.
void LiveOpsTimerText::TryUnlockForVideo() {
    if (auto* binding = QSPluginsBinding::Instance()) {
        binding->ShowVideo(QSPluginsBinding::BonusType::live_ops_unlocked);
    }
}
