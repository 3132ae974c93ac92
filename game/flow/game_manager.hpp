#pragma once
// The run's manager on the scene "Main": it brings the scene up to its first screen, starts a run when the
// player taps play, ends it when the vehicle comes to rest, crashes or reaches the goal, and restarts by reloading
// the scene. Beside the run itself (game_manager_services.cpp) sit the queue of popups that may follow a run and
// whether an interstitial may show instead, the offline notice on the menus, the count of runs a day, delayed
// calls in real time, and the clock and canvas helpers of the HUD and the screens.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/event.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/store.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class Camera;
class RectTransform;
}  // namespace Engine

/// Runs the player's drives: the menu, the run from the tap on play to rest, the result page and the restart.
class GameManager : public Engine::Component {
public:
    enum class PopupTypeEnum : int32_t { None = 0, RateMe = 1, BonusLevel = 3, FortuneWheel = 4 };
    enum class StateOfflineChecker : int32_t {
        none = -1,
        neverOnline = 0,
        offline = 1,
        onlineIsNotReadyTavisk = 2,  ///< Reachable, remote values not ready yet.
        onlineIsReadyTavisk = 3,
    };
    /// Names one delayed call: the same owner and method are the same call.
    using CallKey = Engine::Detail::MethodKey;

    // Run flags, process-wide. A new manager clears all but `liveOps` and `appStart`.
    static inline bool inGameplay = false;           ///< A run is in progress.
    static inline bool wasInGameplay = false;        ///< A run was started since this scene was loaded.
    static inline bool win = false;                  ///< The current run was won.
    static inline bool skipWasUsed = false;          ///< The skip button was used in this scene.
    static inline bool liveOps = false;              ///< The bonus level is active; survives scene reloads.
    static inline bool appStart = true;              ///< Until the first screen of the process was shown.
    static inline bool triggerResetInvoked = false;  ///< A reset trigger of the level already reset the run.

    Engine::Event<> OnGameInited;     ///< The first screen of this scene is up.
    Engine::Event<> OnGameplayStart;  ///< A run began.
    Engine::Event<> OnGameplayStop;   ///< A run ended.

    // Stored run counters. Runs started, ended and revived are read once and cached until the next manager.
    /// Sessions of the app; counted once per process.
    static int SessionCounter();
    static int AttemptsCounter();
    static void SetAttemptsCounter(int value);
    /// Runs ended; starts from the runs started when the key is missing.
    static int AttemptsEndCounter();
    static void SetAttemptsEndCounter(int value);
    static int ReviveCounter();
    static void SetReviveCounter(int value);
    static int AttemptsWithoutSkipEndCounter() { return Engine::Store::GetInt("AttemptsWithoutSkipEndCounter", 0); }
    static void SetAttemptsWithoutSkipEndCounter(int value) {
        Engine::Store::SetInt("AttemptsWithoutSkipEndCounter", value);
    }
    /// Runs started on the current level; cleared when a level is completed or unlocked. A count below none reads
    /// as none, so that the next run is still the level's first rather than one that comes back to a new level.
    static int AttemptsPerLevel() { return std::max(0, Engine::Store::GetInt("AttemptsPerLevel", 0)); }
    static void SetAttemptsPerLevel(int value) { Engine::Store::SetInt("AttemptsPerLevel", value); }

    bool FORCE_HARD_MODE_IN_EDITOR = false;  ///< Every ragdoll run counts as hard mode.
    bool ENABLE_OFFLINE_CHECKER = false;  ///< Show the offline notice on the menus.
    Engine::Ref<Engine::Camera> cam;
    Engine::Ref<Engine::RectTransform> canvasRect;

    /// The scene's manager, cached until it is destroyed.
    static GameManager* Instance();

    /// The start routine of this scene has shown the first screen.
    bool IsInited() const { return isInited_; }
    /// Starts a run, unless one is on or the vehicle, the level or the character is still loading.
    void StartGameplay();
    /// Ends the run, with the result page unless told otherwise; nothing outside a run.
    void EndGameplay(bool showResutPage = true);
    /// Ends the run without the result page and reloads the scene "Main".
    void RestartLevel();
    /// The hard reset between runs: push registration, interstitials, popups, then a reload.
    void ResetGameplay();
    void ButtonResetGameplay();
    /// The skip button during a run: a soft reset of the vehicle where it can, else a reload.
    void ButtonSoftResetGameplay();
    void ButtonShowLevelSelect();
    /// Enters the bonus level.
    void ButtonLiveOps();
    /// Leaves the bonus level and reloads the scene.
    void ButtonExitLiveOps(bool playButtonSound);
    /// Marks a run in progress without its bookkeeping.
    void EnableGameplayState();
    /// Called at the jump: eases the time scale back to 1.
    void SetTimescaleAfterJump();

    /// The head of the pending-popup queue, `None` when it is empty. The queue outlives reloads of "Main".
    static PopupTypeEnum PopupType();
    /// `None` empties the queue; another value is appended unless the last entry holds it already.
    static void SetPopupType(PopupTypeEnum type);
    /// Takes the first entry of that value off the queue.
    static void PopupTypeShowed(PopupTypeEnum type);
    /// After a run: queue the popups that are due, or else allow the next interstitial.
    void PrepareRateMeOrInterstitial();
    void ClearRateMeOrInterstitial() { SetPopupType(PopupTypeEnum::None); }

    /// Calls `owner.method` after `seconds` of real time; at once for 0.0001 s or less. A new call of the same
    /// key replaces the one that can be cancelled; the earlier one still runs.
    template <class Owner>
    void InvokeAfter(Owner& owner, void (Owner::*method)(), float seconds) {
        const Engine::Ref<Owner> target(owner);
        InvokeAfter(
            CallKey::Of(owner, method),
            [target, method] {
                if (Owner* live = target.Get()) {
                    (live->*method)();
                }
            },
            seconds);
    }
    template <class Owner>
    void CancelInvokeAfter(Owner& owner, void (Owner::*method)()) {
        CancelInvokeAfter(CallKey::Of(owner, method));
    }
    void InvokeAfter(CallKey key, std::function<void()> call, float seconds);
    void CancelInvokeAfter(const CallKey& key);

    /// UTC seconds since 1970, rounded half to even.
    static int GetNowSeconds();
    /// "mm:ss", or "hh:mm:ss" from an hour on.
    static std::string GetTimeString(int seconds);
    /// "mm:ss:cc", or "hh:mm:ss:cc" from an hour on, in hundredths rounded half to even.
    static std::string GetTimeStringWithCentyseconds(float seconds);
    /// A world point on the main canvas, (0, 0) at its centre.
    static Engine::Vec3 GetWorldToCanvasPosition(Engine::Vec3 world);
    /// The coin multiplier of the current vehicle's upgrades, never below 0.001; exactly 1 in Lunaveth.
    static float CoinsMultiplier();

    /// The offline notice, from the start-up of the scene until the first run begins.
    void StartOfflineChecker();
    StateOfflineChecker OfflineState() const { return offlineState_; }
    /// Counts a finished run in the runs of the day (a day is 24 hours since the last counted run).
    void CountDailyRun();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    Engine::Routine StartUp();
    Engine::Routine EaseTimeScaleAfterJump();
    Engine::Routine SetCameraStateAtFrameEnd();
    void ShowFirstScreen();
    /// The vehicle, the level or the character is still coming in.
    static bool StillLoading();
    void CountRunStart();
    void CountRunEnd();
    void StopRunLoops();
    void HideHudWhenSwitchedOff();
    // What the skip button does to the player's vehicle (game_manager_vehicle.cpp).
    void SoftResetSlingshot();
    bool SoftResetVehicle();

    static int* CacheOf(int GameManager::*field);

    bool isInited_ = false;
    // The stored counters as this scene read them; -1 until read.
    int attemptsCounter_ = -1;
    int attemptsEndCounter_ = -1;
    int reviveCounter_ = -1;
    Engine::Routine WaitAndCall(uint64_t serial, std::function<void()> call, float seconds);
    Engine::Routine OfflineChecker();
    void StepOfflineChecker();
    void ChangeOfflineState(StateOfflineChecker state);

    struct PendingCall {
        CallKey key;
        uint64_t serial = 0;  ///< Which call of this key the entry is.
        Engine::RoutineHandle routine;
    };
    std::vector<PendingCall> pendingCalls_;
    uint64_t nextSerial_ = 0;
    StateOfflineChecker offlineState_ = StateOfflineChecker::none;
};
