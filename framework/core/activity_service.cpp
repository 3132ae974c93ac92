/*
 * Brings the activity on and off screen and counts entries, so that nested Enter and Exit calls
 * share one activity. The first Enter passes through the state machine if there is one, waiting
 * for its start-up or a running transition, and then shows the activity window; the last Exit
 * hides the window and leaves the state. State machine events resume a waiting entry, and the
 * awaiting flags record which event is due. Callbacks stay queued until FinishEntering or
 * CallExitCallbacks empties their list. OnInitialize has to run before the first Enter, because it
 * sets config and subscribes to those events.
 */
#include "framework/core/activity_service.hpp"

#include "framework/core/core.hpp"
#include "framework/foundation/log.hpp"
#include "framework/foundation/selector_attributes.hpp"

namespace Vantorel {
namespace {

const char* ResultText(bool result) {
    return result ? "True" : "False";
}

std::string StateName(const States::IState* state) {
    return state ? state->StateKey() : std::string("None");
}

// The list comes by value, moved out of its member by the callers, so a callback may call Enter or
// Exit and queue another callback without disturbing this loop.
void CallAll(std::vector<std::function<void(bool)>> callbacks, bool result) {
    for (auto& callback : callbacks) {
        if (callback) {
            callback(result);
        }
    }
}

}  // namespace

void ActivityService::OnInitialize(std::function<void(bool)> finished) {
    if (const auto settings = Core::Config()) {
        config = settings->GetConfigNode<ActivityConfig>(ActivityConfig::ConfigKey);
    }
    // The entry code dereferences config without a check, so a missing node is replaced by one
    // with default values.
    if (!config) {
        config = std::make_shared<ActivityConfig>();
    }
    if (auto* states = Core::GetService<States::IStateService>()) {
        // Kept so that OnDeinitialize unsubscribes from the same object it subscribed to, without
        // another lookup.
        subscribedStates = states;
        states->ActiveStateChanged().Add(*this, &ActivityService::OnActiveStateChanged);
        states->StartUpSucceeded().Add(*this, &ActivityService::OnStateMachineStartUpEnded);
        states->StartUpFailed().Add(*this, &ActivityService::OnStateMachineStartUpEnded);
    }
    finished(true);
}

void ActivityService::OnDeinitialize(std::function<void()> finished) {
    // The state service stops after this one, so it is still there to unsubscribe from.
    if (auto* states = std::exchange(subscribedStates, nullptr)) {
        states->ActiveStateChanged().Remove(*this, &ActivityService::OnActiveStateChanged);
        states->StartUpSucceeded().Remove(*this, &ActivityService::OnStateMachineStartUpEnded);
        states->StartUpFailed().Remove(*this, &ActivityService::OnStateMachineStartUpEnded);
    }
    // A state that is still active holds a subscription to this object, which has to go as well.
    if (activityState) {
        std::exchange(activityState, nullptr)->Exited().Remove(*this, &ActivityService::OnActivityStateExited);
    }
    finished();
}

// Wraps an action for callbacks that may come after the service has gone. The weak token is
// checked before self is touched, because the raw pointer alone cannot tell whether its object
// still exists.
std::function<void()> ActivityService::WhileAlive(std::function<void(ActivityService&)> action) {
    return [life = std::weak_ptr(Life()), self = this, action = std::move(action)] {
        if (const auto token = life.lock(); token && token->alive) {
            action(*self);
        }
    };
}

// ---------------------------------------------------------------------------------------------------------------
// Entering.

void ActivityService::Enter(bool withTransition, std::function<void(bool)> callback) {
    Log::Info("Activity Enter");
    // Stored on nested calls too, so an entry that is still waiting uses the choice of the latest
    // caller.
    enterWithTransition = withTransition;
    entered.Raise();
    // A nested call raises the count but starts nothing. During a running entry its callback waits
    // for that entry's result; afterwards it is told true at once.
    if (entered.Value() > 1) {
        Log::InfoFormat("Activity was already entered. Raising entered state to '{0}'", entered.Value());
        if (isEntering) {
            enterCallback.push_back(std::move(callback));
        } else if (callback) {
            callback(true);
        }
        return;
    }
    isEntering = true;
    enterCallback.push_back(std::move(callback));
    if (Core::GetService<States::IStateService>()) {
        EnterActivityState();
    } else {
        ShowActivityWindow();
    }
}

// Expects a state service to be present, which Enter has checked. An entry that has to wait sets a
// flag and returns; the matching event resumes it, or CancelPendingEntry drops it if Exit comes
// first.
void ActivityService::EnterActivityState() {
    auto* states = Core::GetService<States::IStateService>();
    if (states->IsShuttingDown()) {
        Log::Warning(
            "Activity attempting to enter activity state while state machine is shutting down. This is a "
            "prohibited action.");
        FinishEntering(false);
    } else if (!states->IsStartedUp()) {
        Log::Info("Activity awaiting for state machine startup.");
        isAwaitingStateMachineStartup = true;
    } else if (states->IsInTransition()) {
        Log::Info("Activity awaiting for end of state transition.");
        isAwaitingStateTransition = true;
    } else {
        ContinueEnteringActivityState();
    }
}

// May run long after Enter, from an event, so the service is looked up again.
void ActivityService::ContinueEnteringActivityState() {
    auto* states = Core::GetService<States::IStateService>();
    if (!states) {
        ShowActivityWindow();
        return;
    }
    if (config->activityStateKey.empty()) {
        Log::Error("Activity State in activity config is not configured. Check ActivityConfig.");
        FinishEntering(false);
        return;
    }
    Log::InfoFormat("Enter ActivityState '{0}'", config->activityStateKey);
    // The entry is not finished here: OnActiveStateChanged has to report the state as active
    // before the window is shown.
    states->EnterState(config->activityStateKey, enterWithTransition);
}

// Subscribed to both success and failure of the start-up, so a waiting entry goes on in either
// case. The exchange makes sure that it is resumed once.
void ActivityService::OnStateMachineStartUpEnded() {
    if (std::exchange(isAwaitingStateMachineStartup, false)) {
        ContinueEnteringActivityState();
    }
}

// The order of the branches matters. The activity state becoming active settles a wait; another
// state becoming active ends the wait and starts the entry; and an activity that was pushed out by
// another state is entered again once a next state is active.
void ActivityService::OnActiveStateChanged(States::IState* previous, States::IState* current) {
    if (current && current->StateKey() == config->activityStateKey) {
        isAwaitingStateTransition = false;
        OnActivityStateBecameActive(previous, *current);
    } else if (std::exchange(isAwaitingStateTransition, false)) {
        ContinueEnteringActivityState();
    } else if (wasActivityStateAborted && IsEntered()) {
        wasActivityStateAborted = false;
        ContinueEnteringActivityState();
    }
}

void ActivityService::OnActivityStateBecameActive(States::IState* previous, States::IState& current) {
    // With both false nobody asked for the activity through Enter, so the state is not tracked and
    // no window is shown.
    if (!IsEntered() && !isAwaitingStateTransitionDuringExit) {
        Log::Warning(
            "Activity State became active without use of Core.Activity service. This is not recommended.Use "
            "'Core.Activity.Enter' instead of manipulating ActivityState yourself.");
        return;
    }
    Log::InfoFormat("ActivityState became active over '{0}'", StateName(previous));
    activityState = &current;
    wasActivityStateAborted = false;
    current.Exited().Add(*this, &ActivityService::OnActivityStateExited);
    // Exit was called while the state machine was still switching. The Enter callbacks get false,
    // then the usual way out runs with the transition choice of that Exit. It has to follow the
    // lines above, since LeaveActivityState needs activityState to be set.
    if (std::exchange(isAwaitingStateTransitionDuringExit, false)) {
        FinishEntering(false);
        LeaveActivity(lastExitStateWithTransition);
        return;
    }
    ShowActivityWindow();
}

// Reached when the state ends by other means than LeaveActivityState, which unsubscribes first.
// The flag set here lets OnActiveStateChanged enter the state again while the activity counts as
// entered.
void ActivityService::OnActivityStateExited() {
    if (!activityState) {
        return;
    }
    Log::Info("ActivityState exited. It will be resumed once next state is loaded.");
    std::exchange(activityState, nullptr)->Exited().Remove(*this, &ActivityService::OnActivityStateExited);
    wasActivityStateAborted = true;
}

// Without a UI service or a window the entry still succeeds, so the activity can run with no
// window at all.
void ActivityService::ShowActivityWindow() {
    auto* ui = Core::GetService<UI::IUIService>();
    auto* window = ui ? ui->GetActivityWindow() : nullptr;
    if (!window) {
        Log::Info("Activity cannot show ActivityWindow. Reporting successful show anyways.");
        FinishEntering(true);
        return;
    }
    Log::Info("Activity show ActivityWindow");
    window->Show(enterWithTransition, WhileAlive([](ActivityService& self) { self.FinishEntering(true); }),
                 WhileAlive([](ActivityService& self) { self.HandleCanceledActivityWindowShow(); }));
}

// A cancelled show is an error only while the activity is entered; after an Exit it is an expected
// outcome.
void ActivityService::HandleCanceledActivityWindowShow() {
    if (IsEntered()) {
        Log::Error("Something is interfering with ActivityWindow while Activity is using it. This should never happen!");
    }
    FinishEntering(false);
}

void ActivityService::FinishEntering(bool result) {
    if (!isEntering) {
        return;  // A show that ends after its entry was cancelled.
    }
    // Cleared before the callbacks run, or an Enter made by one of them would be queued for an
    // entry that is already over.
    isEntering = false;
    Log::InfoFormat("Activity finish entering with result '{0}'", ResultText(result));
    CallAll(std::exchange(enterCallback, {}), result);
}

// ---------------------------------------------------------------------------------------------------------------
// Exiting.

void ActivityService::Exit(bool withTransition, std::function<void(bool)> callback) {
    Log::Info("Activity Exit");
    // Queued before the checks, so that each way out of this method can report through
    // CallExitCallbacks.
    exitCallback.push_back(std::move(callback));
    if (entered.IsUnlocked()) {
        Log::ErrorFormat("Trying to exit Activity when it was not entered.\n {0}",
                         "Semaphore exception: Value is 0 when trying to release");
        CallExitCallbacks(false);
        return;
    }
    entered.Release();
    // Another Enter is still open: with two entries the first Exit lowers the count from 2 to 1
    // and stops here, and the activity stays on screen.
    if (entered.IsLocked()) {
        Log::InfoFormat("Activity entered state released. Current entered state is '{0}'", entered.Value());
        CallExitCallbacks(true);
        return;
    }
    lastExitStateWithTransition = withTransition;
    // An entry that still waits has neither entered the state nor shown the window, so dropping
    // its flag is enough and the exit succeeds at once.
    if (CancelPendingEntry()) {
        CallExitCallbacks(true);
    } else if (isEntering && !activityState && Core::GetService<States::IStateService>()) {
        // The state machine is switching into the activity state; leave it once it is there.
        isAwaitingStateTransitionDuringExit = true;
    } else {
        LeaveActivity(withTransition);
    }
}

bool ActivityService::CancelPendingEntry() {
    if (std::exchange(isAwaitingStateMachineStartup, false)) {
        Log::Info("Exit Activity during state during state machine startup wait");
    } else if (std::exchange(isAwaitingStateTransition, false)) {
        Log::Info("Exit Activity during state transition wait");
    } else {
        return false;
    }
    // The Enter callbacks hear false before Exit tells its own callbacks true.
    FinishEntering(false);
    return true;
}

// The nested callbacks fix the order: the window is hidden, then the state is left, then the exit
// callbacks are told true. WhileAlive guards each step, so the chain stops if the service goes
// away in between.
void ActivityService::LeaveActivity(bool withTransition) {
    HideActivityWindow(withTransition, WhileAlive([withTransition](ActivityService& self) {
                           self.LeaveActivityState(withTransition, self.WhileAlive([](ActivityService& service) {
                                                       service.CallExitCallbacks(true);
                                                   }));
                       }));
}

void ActivityService::HideActivityWindow(bool withTransition, std::function<void()> hidden) {
    auto* ui = Core::GetService<UI::IUIService>();
    auto* window = ui ? ui->GetActivityWindow() : nullptr;
    if (!window) {
        Log::Info("Activity cannot hide ActivityWindow. Reporting successful hide anyways.");
        hidden();
        return;
    }
    Log::Info("Activity hide ActivityWindow");
    window->Hide(withTransition, std::move(hidden));
}

void ActivityService::LeaveActivityState(bool withTransition, std::function<void()> left) {
    auto* states = Core::GetService<States::IStateService>();
    // With no state held, for instance after another state has replaced it, the chain must still
    // go on, or the exit callbacks would stay queued.
    if (!states || !activityState) {
        left();
        return;
    }
    auto* state = std::exchange(activityState, nullptr);
    // Unsubscribing has to come before ExitState; otherwise OnActivityStateExited would take this
    // wanted exit for an interruption and set wasActivityStateAborted.
    state->Exited().Remove(*this, &ActivityService::OnActivityStateExited);
    states->ExitState(*state, withTransition, std::move(left));
}

void ActivityService::CallExitCallbacks(bool result) {
    Log::InfoFormat("Activity call exit callback with result '{0}'", ResultText(result));
    CallAll(std::exchange(exitCallback, {}), result);
}

}  // namespace Vantorel

ENGINE_TYPE(Vantorel::ActivityConfig, Vantorel::Config::ConfigNode, FIELDS(activityStateKey),
            FIELD_ATTRIBUTES(activityStateKey, Vantorel::States::StateSelectorAttribute()));
// The list of required services is empty, so the activity has to work without states or UI. The
// order still counts, because OnInitialize subscribes only to a state service that it finds at
// that moment.
ENGINE_TYPE(Vantorel::ActivityService, Vantorel::AsyncCoreService, INTERFACES(Vantorel::IActivityService),
            ATTRIBUTES(Vantorel::RequiredServicesAttribute({}),
                       Vantorel::InitializeAfterServicesAttribute({"Vantorel.Logging.ILoggerConfiguratorService",
                                                                   "Vantorel.States.IStateService",
                                                                   "Vantorel.UI.IUIService"})));
ENGINE_TYPE(Vantorel::ActivityModule, Vantorel::ActivityService);
