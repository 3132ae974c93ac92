#pragma once
// Puts the application into a busy mode while an operation runs: the first `Enter` switches the state machine
// into its activity state and shows the activity window, nested calls only count, and the matching last `Exit`
// hides the window and leaves the state. Without a state machine and a window service (none is installed in this
// program) entering and leaving complete within the call.

#include <functional>
#include <memory>
#include <vector>

#include "framework/core/config.hpp"
#include "framework/core/core_service.hpp"
#include "framework/core/service_interfaces.hpp"
#include "framework/foundation/semaphore.hpp"

namespace Vantorel {

/// "activityConfig": the state the state machine enters while busy.
class ActivityConfig : public Config::ConfigNode {
public:
    static constexpr const char* ConfigKey = "activityConfig";
    static constexpr const char* DefaultNodeFileName = "Activity Config Node";
    std::string activityStateKey = "activity";

    bool SupportsGoogleSheets() const override { return false; }
};

class ActivityService : public AsyncCoreService, public IActivityService {
public:
    using IActivityService::Enter;
    using IActivityService::Exit;
    bool IsEntered() const override { return entered.IsLocked(); }
    void Enter(bool withTransition = true, std::function<void(bool)> callback = nullptr) override;
    void Exit(bool withTransition = true, std::function<void(bool)> callback = nullptr) override;

protected:
    void OnInitialize(std::function<void(bool)> finished) override;
    void OnDeinitialize(std::function<void()> finished) override;

private:
    using Callbacks = std::vector<std::function<void(bool)>>;

    void EnterActivityState();
    void ContinueEnteringActivityState();
    void OnStateMachineStartUpEnded();
    void OnActiveStateChanged(States::IState* previous, States::IState* current);
    void OnActivityStateBecameActive(States::IState* previous, States::IState& current);
    void OnActivityStateExited();
    void ShowActivityWindow();
    void HandleCanceledActivityWindowShow();
    void FinishEntering(bool result);
    bool CancelPendingEntry();
    void LeaveActivity(bool withTransition);
    void HideActivityWindow(bool withTransition, std::function<void()> hidden);
    void LeaveActivityState(bool withTransition, std::function<void()> left);
    void CallExitCallbacks(bool result);
    /// Runs `action` on this service if it still exists when a window or state answers.
    std::function<void()> WhileAlive(std::function<void(ActivityService&)> action);

    std::shared_ptr<ActivityConfig> config;
    States::IState* activityState = nullptr;  ///< Owned by the state machine; cleared when it exits.
    States::IStateService* subscribedStates = nullptr;
    Callbacks enterCallback;
    bool enterWithTransition = true;
    Callbacks exitCallback;
    bool isAwaitingStateTransition = false;
    bool isAwaitingStateMachineStartup = false;
    bool isAwaitingStateTransitionDuringExit = false;
    bool lastExitStateWithTransition = true;
    bool wasActivityStateAborted = false;
    bool isEntering = false;
    Semaphore entered;  ///< How many `Enter` calls are not yet matched by an `Exit`.
};

/// The service's older name, still accepted as the configured implementation type.
class ActivityModule : public ActivityService {};

}  // namespace Vantorel
