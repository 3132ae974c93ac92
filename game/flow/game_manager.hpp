#pragma once
// The run's manager on the scene "Main". This part holds what sits beside the run itself: the queue of popups
// that may follow a run and whether an interstitial may show instead, the offline notice on the menus, the count
// of runs a day, delayed calls in real time, and the clock and canvas helpers of the HUD and the screens.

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

    // TODO(unbuilt): the run lifecycle and its counters; only what is called so far.
    static inline bool inGameplay = false;  ///< A run is in progress.
    static inline bool liveOps = false;     ///< The bonus level is active; survives scene reloads.
    static inline bool win = false;         ///< The current run was won.
    Engine::Event<> OnGameplayStart;
    Engine::Event<> OnGameplayStop;
    /// Runs started, stored.
    static int AttemptsCounter() { return Engine::Store::GetInt("attemptsCounter", 0); }
    /// Runs ended, stored; starts from the runs started when the key is missing.
    static int AttemptsEndCounter() { return Engine::Store::GetInt("attemptsEndCounter", AttemptsCounter()); }
    /// Runs started on the current level.
    static int AttemptsPerLevel() { return Engine::Store::GetInt("AttemptsPerLevel", 0); }

    bool ENABLE_OFFLINE_CHECKER = false;  ///< Show the offline notice on the menus.
    Engine::Ref<Engine::Camera> cam;
    Engine::Ref<Engine::RectTransform> canvasRect;

    /// The scene's manager, cached until it is destroyed.
    static GameManager* Instance();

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
    /// TODO(unbuilt): the coin multiplier of the vehicle's upgrades, never below 0.001; the 2D tracks of
    /// variants 5 and 8 and the fixed 1 of variant 10 are not in yet.
    static float CoinsMultiplier();

    /// The offline notice, from the start-up of the scene until the first run begins.
    void StartOfflineChecker();
    StateOfflineChecker OfflineState() const { return offlineState_; }
    /// Counts a finished run in the runs of the day (a day is 24 hours since the last counted run).
    void CountDailyRun();

protected:
    void OnDestroy() override;

private:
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

#include "game/economy/wallet/car_parameter_manager.hpp"

inline float GameManager::CoinsMultiplier() {
    const auto* upgrades = CarParameterManager::Instance();
    return std::max(0.001f, upgrades ? upgrades->GetCurrentCoinMultiplier() : 1.0f);
}
