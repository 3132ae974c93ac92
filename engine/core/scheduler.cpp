#include "engine/core/scheduler.hpp"

#include <fmt/core.h>

#include <algorithm>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/errors.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/task.hpp"
#include "engine/core/time.hpp"
#include "engine/scene/component.hpp"

namespace Engine {

namespace Detail {

/// A waiting list linked through the routines themselves.
struct WaitList {
    RoutineState* head = nullptr;
    RoutineState* tail = nullptr;

    bool Empty() const { return head == nullptr; }

    void PushBack(RoutineState& state) {
        state.list = this;
        state.previous = tail;
        state.next = nullptr;
        (tail ? tail->next : head) = &state;
        tail = &state;
    }

    static void Unlink(RoutineState& state) {
        WaitList* list = state.list;
        if (!list) {
            return;
        }
        (state.previous ? state.previous->next : list->head) = state.next;
        (state.next ? state.next->previous : list->tail) = state.previous;
        state.list = nullptr;
        state.previous = nullptr;
        state.next = nullptr;
    }

    RoutineState* PopFront() {
        RoutineState* state = head;
        if (state) {
            Unlink(*state);
        }
        return state;
    }

    /// Moves every routine of `other`, in order, to the end of this list.
    void TakeAll(WaitList& other) {
        while (RoutineState* state = other.PopFront()) {
            PushBack(*state);
        }
    }
};

}  // namespace Detail

namespace {

using Detail::RoutineState;
using Detail::WaitKind;
using Detail::WaitList;

struct DelayedCall {
    const Component* owner = nullptr;
    std::shared_ptr<LifeToken> ownerLife;
    std::string name;
    double due = 0;       ///< Game seconds since the start.
    double interval = 0;  ///< Game seconds between repeated calls.
    int64_t sinceFrame = 0;
    bool repeating = false;
    bool ended = false;
    std::function<void()> call;
};

struct Timer {
    double due;  ///< Real seconds since the start.
    std::shared_ptr<Detail::TaskStateBase> task;
    std::function<void()> fire;
};

struct Registry {
    std::unordered_map<const Component*, std::vector<std::shared_ptr<RoutineState>>> routines;
    WaitList frameWaits;  ///< Next frame, seconds, predicates and other routines.
    WaitList endOfFrameWaits;
    WaitList physicsWaits;

    std::vector<DelayedCall> calls;
    bool runningCalls = false;

    std::vector<Timer> timers;
    std::vector<Timer> dueTimers;

    std::mutex postedMutex;
    std::vector<std::function<void()>> posted;
    std::vector<std::function<void()>> draining;
};

/// Never destroyed: components and tasks may still reach it while the process's statics go.
Registry& Get() {
    static Registry* registry = new Registry;
    return *registry;
}

/// Static initialisation runs on the main thread.
const std::thread::id mainThread = std::this_thread::get_id();

std::string DescribeOwner(const RoutineState& state) {
    if (state.owner && state.ownerLife && state.ownerLife->alive) {
        return state.owner->Describe();
    }
    return fmt::format("routine \"{}\" of a destroyed component", state.name);
}

WaitList* ListFor(WaitKind kind) {
    auto& registry = Get();
    switch (kind) {
        case WaitKind::None:
            return nullptr;
        case WaitKind::EndOfFrame:
            return &registry.endOfFrameWaits;
        case WaitKind::NextPhysicsStep:
            return &registry.physicsWaits;
        case WaitKind::NextFrame:
        case WaitKind::GameSeconds:
        case WaitKind::RealSeconds:
        case WaitKind::Until:
        case WaitKind::While:
        case WaitKind::Routine:
            return &registry.frameWaits;
    }
    return nullptr;
}

std::shared_ptr<RoutineState> TakeFromOwner(RoutineState& state) {
    auto& routines = Get().routines;
    const auto entry = routines.find(state.owner);
    if (entry == routines.end()) {
        return nullptr;
    }
    auto& list = entry->second;
    const auto found = std::find_if(list.begin(), list.end(), [&](const auto& s) { return s.get() == &state; });
    if (found == list.end()) {
        return nullptr;
    }
    auto kept = std::move(*found);
    list.erase(found);
    if (list.empty()) {
        routines.erase(entry);
    }
    return kept;
}

/// Frees a routine that is not running: its frames go, and what left it is reported.
void End(RoutineState& state) {
    WaitList::Unlink(state);
    const auto kept = TakeFromOwner(state);
    state.finished = true;
    state.wait = WaitKind::None;
    state.predicate = nullptr;
    state.awaited.reset();
    const auto root = std::exchange(state.root, {});
    state.top = {};
    if (!root) {
        return;
    }
    const auto error = root.done() ? root.promise().error : nullptr;
    const auto where = error ? DescribeOwner(state) : std::string();
    root.destroy();  // May run destructors of the routine's locals.
    if (error) {
        ReportUncaught(where, error);
    }
}

void Resume(RoutineState& state) {
    if (!state.ownerLife || !state.ownerLife->alive) {
        End(state);  // Its component went without telling us.
        return;
    }
    state.wait = WaitKind::None;
    state.predicate = nullptr;
    state.awaited.reset();
    state.running = true;
    state.top.resume();
    state.running = false;
    if (state.root.done() || state.stopRequested) {
        End(state);
    }
}

/// Whether a routine of the frame list goes on now. Throws what its predicate throws.
bool IsDue(const RoutineState& state, int64_t frame) {
    if (state.sinceFrame >= frame) {
        return false;
    }
    switch (state.wait) {
        case WaitKind::GameSeconds:
            return Time::GameTime() >= state.until;
        case WaitKind::RealSeconds:
            return Time::RealTime() >= state.until;
        case WaitKind::Until:
            return (*state.predicate)();
        case WaitKind::While:
            return !(*state.predicate)();
        case WaitKind::Routine:
            return !state.awaited || !state.awaited->Active();
        default:
            return true;
    }
}

void RunFrameWaits() {
    auto& registry = Get();
    const int64_t frame = Time::FrameCount();
    WaitList current;
    WaitList notYet;
    current.TakeAll(registry.frameWaits);
    // Popping one at a time lets any routine stop any other, which then leaves `current` too.
    while (RoutineState* state = current.PopFront()) {
        if (!state->ownerLife->alive) {
            End(*state);  // Its component went without telling us; its predicate may reach into it.
            continue;
        }
        bool due = false;
        // A predicate may stop its own routine or destroy its object; its frame must outlive the call.
        state->running = true;
        try {
            due = IsDue(*state, frame);
        } catch (...) {
            ReportUncaught(DescribeOwner(*state), std::current_exception());
            state->stopRequested = true;
        }
        state->running = false;
        if (state->stopRequested) {
            End(*state);
        } else if (due) {
            Resume(*state);
        } else {
            notYet.PushBack(*state);
        }
    }
    // Those still waiting keep their place ahead of the waits begun during this pass.
    notYet.TakeAll(registry.frameWaits);
    registry.frameWaits.TakeAll(notYet);
}

/// Resumes every routine of `list` that waited before this call; those that wait again wait for the next call.
void RunAll(WaitList& list) {
    WaitList current;
    current.TakeAll(list);
    while (RoutineState* state = current.PopFront()) {
        Resume(*state);
    }
}

std::string DescribeCall(const DelayedCall& call) {
    if (call.ownerLife && call.ownerLife->alive) {
        return fmt::format("{} (delayed call \"{}\")", call.owner->Describe(), call.name);
    }
    return fmt::format("delayed call \"{}\"", call.name);
}

void RunCalls() {
    auto& registry = Get();
    auto& calls = registry.calls;
    const int64_t frame = Time::FrameCount();
    const double now = Time::GameTime();
    registry.runningCalls = true;
    // Calls added meanwhile go to the end and are not due before the next frame; by index, since they may move
    // the others.
    const size_t count = calls.size();
    for (size_t i = 0; i < count; ++i) {
        auto& entry = calls[i];
        if (entry.ended || !entry.ownerLife->alive) {
            entry.ended = true;
            continue;
        }
        if (entry.sinceFrame >= frame || now < entry.due) {
            continue;
        }
        if (entry.repeating) {
            // At most once a frame; a long frame does not make it catch up in a burst.
            entry.due = std::max(entry.due + entry.interval, now);
            entry.sinceFrame = frame;
        } else {
            entry.ended = true;
        }
        auto call = std::move(entry.call);
        Guard(call, [&] { return DescribeCall(calls[i]); });
        if (!calls[i].ended) {
            calls[i].call = std::move(call);
        }
    }
    registry.runningCalls = false;
    std::erase_if(calls, [](const DelayedCall& c) { return c.ended; });
}

void RunTimers() {
    auto& registry = Get();
    const double now = Time::RealTime();
    std::swap(registry.timers, registry.dueTimers);
    for (auto& timer : registry.dueTimers) {
        if (timer.task->IsDone()) {
            continue;  // Cancelled meanwhile.
        }
        if (now >= timer.due) {
            Guard(timer.fire, [] { return std::string("a task's delay"); });
        } else {
            registry.timers.push_back(std::move(timer));
        }
    }
    registry.dueTimers.clear();
}

void RunPosted() {
    auto& registry = Get();
    {
        std::lock_guard lock(registry.postedMutex);
        std::swap(registry.posted, registry.draining);
    }
    for (auto& work : registry.draining) {
        Guard(work, [] { return std::string("work posted to the main thread"); });
    }
    registry.draining.clear();
}

}  // namespace

namespace Detail {

void BeginWait(RoutineState& state, std::coroutine_handle<> top, WaitKind kind) {
    state.top = top;
    if (state.stopRequested) {
        return;  // Whoever resumed it ends it now that it is suspended.
    }
    state.wait = kind;
    state.sinceFrame = Time::FrameCount();
    ListFor(kind)->PushBack(state);
}

std::shared_ptr<RoutineState> StartRoutine(Component& owner, Routine::Handle root, std::string name) {
    auto state = std::make_shared<RoutineState>();
    state->owner = &owner;
    state->ownerLife = owner.Life();
    state->name = std::move(name);
    state->root = root;
    state->top = root;
    root.promise().state = state.get();
    Get().routines[&owner].push_back(state);
    Resume(*state);
    return state;
}

void StopRoutine(RoutineState& state) {
    if (state.finished) {
        return;
    }
    if (state.running) {
        state.stopRequested = true;
        return;
    }
    End(state);
}

void StopRoutines(const Component& owner, const std::string_view* name) {
    auto& routines = Get().routines;
    const auto entry = routines.find(&owner);
    if (entry == routines.end()) {
        return;
    }
    // Stopping may end others (destructors of their locals run), so work on a copy.
    const auto states = entry->second;
    for (const auto& state : states) {
        if (!name || state->name == *name) {
            StopRoutine(*state);
        }
    }
}

void AddCall(Component& owner, std::string name, double seconds, bool repeating, double interval,
             std::function<void()> call) {
    if (!call) {
        return;
    }
    DelayedCall entry;
    entry.owner = &owner;
    entry.ownerLife = owner.Life();
    entry.name = std::move(name);
    entry.due = Time::GameTime() + (seconds > 0 ? seconds : 0);
    entry.interval = interval > 0 ? interval : 0;
    entry.sinceFrame = Time::FrameCount();
    entry.repeating = repeating;
    entry.call = std::move(call);
    Get().calls.push_back(std::move(entry));
}

void CancelCalls(const Component& owner, const std::string_view* name) {
    auto& registry = Get();
    for (auto& call : registry.calls) {
        if (call.owner == &owner && (!name || call.name == *name)) {
            call.ended = true;
        }
    }
    if (!registry.runningCalls) {
        std::erase_if(registry.calls, [](const DelayedCall& c) { return c.ended; });
    }
}

bool IsCallPending(const Component& owner, std::string_view name) {
    const auto& calls = Get().calls;
    return std::any_of(calls.begin(), calls.end(), [&](const DelayedCall& c) {
        return !c.ended && c.owner == &owner && c.name == name && c.ownerLife->alive;
    });
}

void AddRealTimer(double seconds, std::shared_ptr<TaskStateBase> task, std::function<void()> fire) {
    Get().timers.push_back({Time::RealTime() + (seconds > 0 ? seconds : 0), std::move(task), std::move(fire)});
}

}  // namespace Detail

void Scheduler::RunAfterPhysicsStep() {
    RunAll(Get().physicsWaits);
}

void Scheduler::RunAfterFrameHooks() {
    RunFrameWaits();
    RunCalls();
    RunTimers();
    RunPosted();
}

void Scheduler::RunEndOfFrame() {
    RunAll(Get().endOfFrameWaits);
}

void Scheduler::ComponentDeactivated(Component& component) {
    Detail::StopRoutines(component, nullptr);
}

void Scheduler::ComponentDestroyed(Component& component) {
    Detail::StopRoutines(component, nullptr);
    Detail::CancelCalls(component, nullptr);
}

void Scheduler::Post(std::function<void()> work) {
    if (!work) {
        return;
    }
    auto& registry = Get();
    std::lock_guard lock(registry.postedMutex);
    registry.posted.push_back(std::move(work));
}

void Scheduler::Reset() {
    auto& registry = Get();
    // Moved out first: what the dropped work holds may reach the registry as it goes.
    auto timers = std::exchange(registry.timers, {});
    auto dueTimers = std::exchange(registry.dueTimers, {});
    auto calls = std::exchange(registry.calls, {});
    std::vector<std::function<void()>> posted;
    {
        std::lock_guard lock(registry.postedMutex);
        posted = std::exchange(registry.posted, {});
    }
}

bool Scheduler::IsMainThread() {
    return std::this_thread::get_id() == mainThread;
}

}  // namespace Engine
