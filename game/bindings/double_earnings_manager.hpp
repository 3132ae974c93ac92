#pragma once
// The play menu's offer of more income: a rewarded video switches on a coin multiplier (x2, next time x3, then x2
// again) for `doubleEarningsDuration` seconds of the wall clock. Its start is stored, so the multiplier survives a
// restart of the app; badges show the factor and counters the time left. The result page reads
//
//     if (auto* earnings = DoubleEarningsManager::Instance(); earnings && earnings->DoubleEarningsIsOn()) { ... }
//
// and multiplies the run's coins by the factor of `multiplierValue`.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "game/flow/scene_singleton.hpp"
#include "game/screens/board_manager.hpp"

namespace Engine {
class SceneObject;
class Text;
}  // namespace Engine
class GuiRectAnim;

/// Offers the player double (or triple) coins for ten minutes in exchange for a video.
class DoubleEarningsManager : public SceneSingleton<DoubleEarningsManager> {
public:
    enum class MultiplierValue : int32_t { doubleUp = 0, triple = 1 };
    using Board = BoardManager::Board;

    static constexpr std::string_view EnableTimeKey = "deet";
    static constexpr std::string_view CompletedCounterKey = "DoubleEarningsCompletedCounter";
    static constexpr std::string_view WaitForPreGameplayBoardRoutine = "DoubleEarningsManager.WaitForPreGameplayBoard";
    static constexpr std::string_view CountdownTimerRoutine = "DoubleEarningsManager.CountdownTimer";

    MultiplierValue multiplierValue = MultiplierValue::doubleUp;  ///< Factor of the offer and of the running one.
    int multiplierActivator = 0;                                  ///< Which of `buttonActivatorBadge` the offer shows.
    int doubleEarningsDuration = 600;                             ///< Length of one multiplier, wall-clock seconds.
    mutable int enableTime =
        -1;  ///< Start of the running multiplier, UTC seconds; 0 off, -1 not read from the store yet.
    Engine::Ref<Engine::Text> text;           ///< The offer's duration, "(10 min)".
    Engine::Ref<GuiRectAnim> buttonRectAnim;  ///< The offer button.
    std::vector<Engine::Ref<Engine::SceneObject>> multiplierBadgesX2;
    std::vector<Engine::Ref<Engine::SceneObject>> multiplierBadgesX3;
    std::vector<Engine::Ref<Engine::SceneObject>> multiplierBadgesX2onlyIfOn;  ///< Shown only while it runs.
    std::vector<Engine::Ref<Engine::SceneObject>> multiplierBadgesX3onlyIfOn;
    Engine::Ref<GuiRectAnim> doubleEarningsCommonIndicator;  ///< In while the multiplier runs.
    std::vector<Engine::Ref<Engine::SceneObject>> buttonActivatorBadge;
    std::vector<Engine::Ref<Engine::Text>> multiplierResultPageCounters;  ///< The time left.
    bool countdownTimerIsOn = false;

    /// UTC seconds when the running multiplier began; 0 when none has. Read from the store once, written through.
    int EnableTime() const;
    void SetEnableTime(int seconds);
    /// Multipliers that ran out under the countdown; stored.
    static int DoubleEarningsCompletedCounter();
    static void SetDoubleEarningsCompletedCounter(int count);

    bool DoubleEarningsIsOn() const;
    /// The offer may show on this run: never in review, and on the 2nd, 3rd, 5th, 7th and 9th run of a level and
    /// every run from the 10th on.
    static bool CanShowButton();
    void ShowButton();
    void HideButton();
    /// The offer button: a video for more income.
    void ButtonAction();
    /// The video was watched: the multiplier runs from now.
    void EnableDoubleEarnings();
    /// Lengthens a running multiplier by `seconds`; nothing while none runs.
    void AddTime(int seconds);
    void DoubleEarningsCompleted();
    void HandleBoardShow(Board board);

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    void Init();
    void DisableAllBadges();
    void ShowFactorBadges();
    void HideIndicator();
    int RemainingSeconds() const;
    void WriteCounters(const std::string& value);
    Engine::Routine WaitForPreGameplayBoard();
    Engine::Routine CountdownTimer();
    void ExpireMultiplier();
    static Board CurrentBoard();
};
