/*
 * Runs a timed income multiplier from one stored number, the second it began; whether it is on and
 * how long it has left are worked out from the clock each time. Board changes drive the display:
 * the play menu and result page refresh badges through Init, and other boards hide the button and
 * indicator. Init also starts a single countdown routine, which outlives board changes and finally
 * expires the multiplier. Each expiry raises a stored count whose parity picks the next factor.
 */
#include "game/bindings/double_earnings_manager.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/core/store.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/text.hpp"
#include "framework/localization/localize_string.hpp"
#include "game/bindings/event_manager.hpp"
#include "game/bindings/qs_plugins_binding.hpp"
#include "game/flow/debug_controller.hpp"
#include "game/flow/game_manager.hpp"
#include "game/screens/gui_rect_anim.hpp"
#include "game/screens/pre_gameplay_board.hpp"

ENGINE_ENUM(DoubleEarningsManager::MultiplierValue, doubleUp, triple);

ENGINE_TYPE(DoubleEarningsManager, Engine::Component,
            FIELDS(multiplierValue, multiplierActivator, doubleEarningsDuration, text, buttonRectAnim,
                   multiplierBadgesX2, multiplierBadgesX3, multiplierBadgesX2onlyIfOn, multiplierBadgesX3onlyIfOn,
                   doubleEarningsCommonIndicator, buttonActivatorBadge, multiplierResultPageCounters),
            METHODS(ButtonAction));

namespace {
constexpr float kCountdownStepSeconds = 1.0f;  ///< Real time between two readings of the counters.
constexpr float kExpiredShownSeconds = 0.75f;  ///< Real time the counters read ";(" before the badges go.
constexpr const char* kExpiredText = ";(";

/// A stored start far off in either direction must not wrap the clock arithmetic around.
int Saturated(int64_t value) {
    return static_cast<int>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

void SetAllActive(const std::vector<Engine::Ref<Engine::SceneObject>>& objects, bool active) {
    for (const auto& object : objects) {
        if (object) {
            object->SetActive(active);
        }
    }
}
}  // namespace

// The field is a cache, with -1 for not loaded. A store without the key gives 0, which reads as
// off.
int DoubleEarningsManager::EnableTime() const {
    if (enableTime == -1) {
        enableTime = Engine::Store::GetInt(EnableTimeKey, 0);
    }
    return enableTime;
}

void DoubleEarningsManager::SetEnableTime(int seconds) {
    enableTime = seconds;
    Engine::Store::SetInt(EnableTimeKey, seconds);
}

int DoubleEarningsManager::DoubleEarningsCompletedCounter() {
    return Engine::Store::GetInt(CompletedCounterKey, 0);
}

void DoubleEarningsManager::SetDoubleEarningsCompletedCounter(int count) {
    Engine::Store::SetInt(CompletedCounterKey, count);
}

// With a start of 1000 and a duration of 600 it is on through second 1599 and off from 1600. A
// start later than now gives a negative difference and counts as on. The subtraction is done in 64
// bits so that an extreme stored start cannot overflow.
bool DoubleEarningsManager::DoubleEarningsIsOn() const {
    const int start = EnableTime();
    return start != 0 && static_cast<int64_t>(GameManager::GetNowSeconds()) - start < doubleEarningsDuration;
}

bool DoubleEarningsManager::CanShowButton() {
    if (QSPluginsBinding::isInReview) {
        return false;
    }
    const int attempts = GameManager::AttemptsPerLevel();
    // The first run fails the lower bound although 1 is odd; after that only 4, 6 and 8 match none
    // of the three cases.
    return attempts >= 2 && (attempts == 2 || attempts > 9 || attempts % 2 == 1);
}

void DoubleEarningsManager::ShowButton() {
    if (buttonRectAnim) {
        buttonRectAnim->Show();
    }
}

void DoubleEarningsManager::HideButton() {
    if (buttonRectAnim) {
        buttonRectAnim->Hide();
    }
}

// Only asks for the video and changes no state here; the multiplier starts when
// EnableDoubleEarnings is called.
void DoubleEarningsManager::ButtonAction() {
    if (auto* binding = QSPluginsBinding::Instance()) {
        binding->ShowVideo(QSPluginsBinding::BonusType::more_income);
    }
}

void DoubleEarningsManager::EnableDoubleEarnings() {
    EventManager::SendEvent("ENABLE_DOUBLE_EARNINGS");
    // Must come before Init, which shows the running badges and starts the countdown only if the
    // multiplier already counts as on.
    SetEnableTime(GameManager::GetNowSeconds());
    Init();
    HideButton();
}

void DoubleEarningsManager::AddTime(int seconds) {
    if (DoubleEarningsIsOn()) {
        // Moves the start later instead of changing the duration, so the gain is stored too: a
        // start of 1000 plus 60 becomes 1060, and a 600 s multiplier ends at 1660 instead of 1600.
        SetEnableTime(Saturated(static_cast<int64_t>(EnableTime()) + seconds));
    }
}

void DoubleEarningsManager::DoubleEarningsCompleted() {
    // Only the count's parity is read. At the top of the int range it steps back one instead, so that the next
    // multiplier still takes the other factor.
    const int count = DoubleEarningsCompletedCounter();
    SetDoubleEarningsCompletedCounter(count < INT32_MAX ? count + 1 : INT32_MAX - 1);
}

void DoubleEarningsManager::OnStart() {
    DisableAllBadges();
    if (text) {
        text->SetText("");
    }
    SetAllActive(buttonActivatorBadge, false);
    if (auto* boards = BoardManager::Instance()) {
        boards->OnBoardShow.Add(*this, &DoubleEarningsManager::HandleBoardShow);
    }
    // A board shown before the subscription sent its event too early to be heard, so the current
    // one is handled by hand.
    HandleBoardShow(CurrentBoard());
}

void DoubleEarningsManager::OnDestroy() {
    if (auto* boards = BoardManager::Instance()) {
        // The board manager can outlive this component and must not keep a handler that points to
        // it.
        boards->OnBoardShow.RemoveAllOf(*this);
    }
}

DoubleEarningsManager::Board DoubleEarningsManager::CurrentBoard() {
    const auto* boards = BoardManager::Instance();
    return boards ? boards->CurrentBoard() : Board::none;
}

// Sets the button and badges for the board just shown. The countdown is not stopped on any path,
// so time keeps running out during play.
void DoubleEarningsManager::HandleBoardShow(Board board) {
    if (!DebugController::GetDebugValue(DebugValueType::HUD_ENABLED)) {
        HideButton();
        return;
    }
    auto* preRun = PreGameplayBoard::Instance();
    switch (board) {
        case Board::resultPage:
            Init();
            HideButton();
            return;
        case Board::playMenu:
            Init();
            if ((preRun && preRun->isShown) || DoubleEarningsIsOn()) {
                HideButton();
                return;
            }
            if (preRun) {
                // Each visit to the play menu starts its own watcher; stopping the previous one by
                // name keeps them from piling up.
                StopRoutine(WaitForPreGameplayBoardRoutine);
                StartRoutine(WaitForPreGameplayBoard(), std::string(WaitForPreGameplayBoardRoutine));
            }
            if (CanShowButton()) {
                ShowButton();
            }
            return;
        default:
            // Only the indicator and the button go here; the badges stay as they are until the
            // multiplier expires.
            HideIndicator();
            if (preRun) {
                StopRoutine(WaitForPreGameplayBoardRoutine);
            }
            HideButton();
            return;
    }
}

void DoubleEarningsManager::Init() {
    if (text) {
        // Dividing by 60.0 keeps the fraction for the rounding: 600 s gives 10, and 150 s is 2.5
        // and gives 2.
        const auto minutes = static_cast<long>(std::nearbyint(doubleEarningsDuration / 60.0));  // Halves to even.
        using Utils::Localizations::LocalizeString;
        text->SetText(LocalizeString::ForPlainText(
            LocalizeString::GetStringFormat("double_earnings_minutes", "({0} min)", {std::to_string(minutes)})));
    }
    // An index outside the list simply leaves every activator badge hidden, as OnStart set them.
    if (multiplierActivator >= 0 && multiplierActivator < static_cast<int>(buttonActivatorBadge.size()) &&
        buttonActivatorBadge[multiplierActivator]) {
        buttonActivatorBadge[multiplierActivator]->SetActive(true);
    }
    // Counts 0, 1, 2 give double, triple, double. The count rises only when a multiplier expires,
    // so repeated calls during a running one keep its factor.
    multiplierValue = DoubleEarningsCompletedCounter() % 2 == 1 ? MultiplierValue::triple : MultiplierValue::doubleUp;
    ShowFactorBadges();
    // A multiplier that ran out while the app was closed stops here: no countdown starts, the
    // count does not rise, and the same factor is offered again.
    if (!DoubleEarningsIsOn()) {
        return;
    }
    const bool triple = multiplierValue == MultiplierValue::triple;
    SetAllActive(triple ? multiplierBadgesX3onlyIfOn : multiplierBadgesX2onlyIfOn, true);
    if (doubleEarningsCommonIndicator) {
        doubleEarningsCommonIndicator->Show();
    }
    // Init runs on every visit to the play menu or result page, so the flag keeps a second
    // countdown from starting and expiring the same multiplier twice.
    if (!countdownTimerIsOn) {
        countdownTimerIsOn = true;
        StartRoutine(CountdownTimer(), std::string(CountdownTimerRoutine));
    }
}

// Only switches badges on; those of the other factor are hidden by DisableAllBadges at the start
// and at each expiry.
void DoubleEarningsManager::ShowFactorBadges() {
    const bool triple = multiplierValue == MultiplierValue::triple;
    SetAllActive(triple ? multiplierBadgesX3 : multiplierBadgesX2, true);
}

void DoubleEarningsManager::DisableAllBadges() {
    SetAllActive(multiplierBadgesX2, false);
    SetAllActive(multiplierBadgesX3, false);
    const Board board = CurrentBoard();
    // If the multiplier expires on one of these two boards, the badges of the running factor stay
    // visible there.
    if (board != Board::resultPage && board != Board::waitForPM) {
        SetAllActive(multiplierBadgesX2onlyIfOn, false);
        SetAllActive(multiplierBadgesX3onlyIfOn, false);
    }
}

void DoubleEarningsManager::HideIndicator() {
    if (doubleEarningsCommonIndicator) {
        doubleEarningsCommonIndicator->Hide();
    }
}

// A start of 1000, 600 s and a clock at 1200 leave 400. The result turns negative past the end,
// which is what the countdown waits for.
int DoubleEarningsManager::RemainingSeconds() const {
    return Saturated(static_cast<int64_t>(doubleEarningsDuration) + EnableTime() - GameManager::GetNowSeconds());
}

void DoubleEarningsManager::WriteCounters(const std::string& value) {
    for (const auto& counter : multiplierResultPageCounters) {
        if (counter) {
            counter->SetText(value);
        }
    }
}

// Looks once per frame for the pre-run board opening over the play menu and hides the offer then.
// It ends by itself as soon as another board is current.
Engine::Routine DoubleEarningsManager::WaitForPreGameplayBoard() {
    while (true) {
        const auto* preRun = PreGameplayBoard::Instance();
        if (preRun && preRun->isShown) {
            HideButton();
            co_return;
        }
        if (CurrentBoard() != Board::playMenu) {
            co_return;
        }
        co_await Engine::NextFrame();
    }
}

// Reads the clock afresh at each step instead of counting down, so late wake-ups add no drift and
// time gained through AddTime appears at the next reading.
Engine::Routine DoubleEarningsManager::CountdownTimer() {
    WriteCounters(GameManager::GetTimeString(RemainingSeconds()));
    co_await Engine::RealSeconds(kCountdownStepSeconds);
    while (true) {
        const int remaining = RemainingSeconds();
        // Zero is still shown as time left, so expiry comes at least a second after
        // DoubleEarningsIsOn() has turned false.
        if (remaining < 0) {
            WriteCounters(kExpiredText);
            co_await Engine::RealSeconds(kExpiredShownSeconds);
            break;
        }
        WriteCounters(GameManager::GetTimeString(remaining));
        co_await Engine::RealSeconds(kCountdownStepSeconds);
    }
    ExpireMultiplier();
}

// Clears the start in the store and lowers the flag, so that the next multiplier can start a
// countdown of its own. The offer button is not brought back here; that waits for the next showing
// of the play menu.
void DoubleEarningsManager::ExpireMultiplier() {
    HideIndicator();
    SetEnableTime(0);
    countdownTimerIsOn = false;
    DisableAllBadges();
    DoubleEarningsCompleted();  // The next offer has the other factor.
}
