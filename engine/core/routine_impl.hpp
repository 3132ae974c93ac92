#pragma once
// The machinery behind routines: the promise, the waits and the bookkeeping of one started routine. Included by
// routine.hpp only.
//
// A started routine is one `RoutineState`, shared by its handles. While it waits, the state sits in exactly one of
// the scheduler's waiting lists, linked through the state itself, so that waiting and resuming allocate nothing.
// A nested routine (`co_await Child()`) runs in the state of its parent: the state's `top` is the innermost frame,
// the one to resume; the root frame owns the nested ones through their awaiters.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/core/object.hpp"
#include "engine/core/time.hpp"

namespace Engine {

namespace Detail {

enum class WaitKind : uint8_t {
    None,  ///< Running, or not yet started.
    NextFrame,
    EndOfFrame,
    NextPhysicsStep,
    GameSeconds,
    RealSeconds,
    Until,
    While,
    Routine,
};

struct WaitList;

struct RoutineState {
    Component* owner = nullptr;
    std::shared_ptr<LifeToken> ownerLife;
    std::string name;
    Routine::Handle root;         ///< Owned; destroyed when the routine ends.
    std::coroutine_handle<> top;  ///< The innermost nested frame: the one to resume.

    // What it waits for.
    WaitKind wait = WaitKind::None;
    int64_t sinceFrame = 0;  ///< Frame count when the wait began; frame waits resume in a later frame.
    double until = 0;        ///< Game or real seconds since the start, by `wait`.
    const std::function<bool()>* predicate = nullptr;  ///< Lives in the waiting frame.
    std::shared_ptr<RoutineState> awaited;             ///< Wait{handle}: the other routine.

    // Intrusive link into one of the scheduler's waiting lists.
    WaitList* list = nullptr;
    RoutineState* previous = nullptr;
    RoutineState* next = nullptr;

    bool running = false;        ///< Inside a resume: its frame must not be destroyed now.
    bool stopRequested = false;  ///< Stopped while running: ends at its next wait.
    bool finished = false;

    /// Neither ended nor asked to stop.
    bool Active() const { return !finished && !stopRequested; }
};

/// Puts a routine, just suspended in its frame `top`, on the waiting list of its wait. Main thread only.
void BeginWait(RoutineState& state, std::coroutine_handle<> top, WaitKind kind);
/// Starts a routine of `owner`: runs it to its first wait. The frame is owned from then on.
std::shared_ptr<RoutineState> StartRoutine(Component& owner, Routine::Handle root, std::string name);
/// Ends it now, or at its next wait when it is running.
void StopRoutine(RoutineState& state);
/// Stops the routines of `owner` called `name`, or all of them when `name` is null.
void StopRoutines(const Component& owner, const std::string_view* name);

// Delayed calls, in game seconds. They belong to a component and end with its destruction.
void AddCall(Component& owner, std::string name, double seconds, bool repeating, double interval,
             std::function<void()> call);
/// Cancels the calls of `owner` called `name`, or all of them when `name` is null.
void CancelCalls(const Component& owner, const std::string_view* name);
bool IsCallPending(const Component& owner, std::string_view name);

/// The awaiter of every plain wait: it always suspends, so that even 0 s costs a frame.
template <WaitKind Kind>
struct PlainWait {
    double until = 0;
    bool await_ready() const noexcept { return false; }
    template <class Promise>
    void await_suspend(std::coroutine_handle<Promise> frame) const {
        auto& state = *frame.promise().state;
        state.until = until;
        BeginWait(state, frame, Kind);
    }
    void await_resume() const noexcept {}
};

template <WaitKind Kind>
struct PredicateWait {
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    template <class Promise>
    void await_suspend(std::coroutine_handle<Promise> frame) const {
        auto& state = *frame.promise().state;
        state.predicate = &predicate;
        BeginWait(state, frame, Kind);
    }
    void await_resume() const noexcept {}
};

/// Waits for another started routine; goes on at once when it is not running.
struct RoutineWait {
    std::shared_ptr<RoutineState> awaited;
    bool await_ready() const noexcept { return !awaited || !awaited->Active(); }
    template <class Promise>
    void await_suspend(std::coroutine_handle<Promise> frame) {
        auto& state = *frame.promise().state;
        state.awaited = std::move(awaited);
        BeginWait(state, frame, WaitKind::Routine);
    }
    void await_resume() const noexcept {}
};

}  // namespace Detail

struct Routine::promise_type {
    Detail::RoutineState* state = nullptr;  ///< Set when started, or when it runs nested in another routine.
    std::coroutine_handle<> parent;         ///< The frame that awaits this one as a nested routine.
    std::exception_ptr error;               ///< What left a nested routine, for its parent to rethrow.

    /// At the end, a nested routine hands control straight back to its parent; a started one stops here, and the
    /// scheduler sees it done and frees it.
    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle frame) const noexcept {
            auto& promise = frame.promise();
            if (!promise.parent) {
                return std::noop_coroutine();
            }
            promise.state->top = promise.parent;
            return promise.parent;
        }
        void await_resume() const noexcept {}
    };

    /// `co_await Child()`: runs the nested routine at once, in this routine's state, and goes on when it ends.
    struct NestedAwaiter {
        Handle child;

        explicit NestedAwaiter(Handle handle) : child(handle) {}
        NestedAwaiter(NestedAwaiter&& other) noexcept : child(std::exchange(other.child, {})) {}
        NestedAwaiter(const NestedAwaiter&) = delete;
        ~NestedAwaiter() {
            if (child) {
                child.destroy();
            }
        }

        bool await_ready() const noexcept { return !child; }
        std::coroutine_handle<> await_suspend(Handle frame) const noexcept {
            auto& state = *frame.promise().state;
            if (state.stopRequested) {
                return std::noop_coroutine();  // Stopped meanwhile: the nested routine never starts.
            }
            child.promise().state = &state;
            child.promise().parent = frame;
            state.top = child;
            return child;
        }
        void await_resume() const {
            if (child && child.promise().error) {
                std::rethrow_exception(child.promise().error);
            }
        }
    };

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}
    void unhandled_exception() { error = std::current_exception(); }

    Detail::PlainWait<Detail::WaitKind::NextFrame> await_transform(NextFrame) const { return {}; }
    Detail::PlainWait<Detail::WaitKind::EndOfFrame> await_transform(EndOfFrame) const { return {}; }
    Detail::PlainWait<Detail::WaitKind::NextPhysicsStep> await_transform(NextPhysicsStep) const { return {}; }
    Detail::PlainWait<Detail::WaitKind::GameSeconds> await_transform(GameSeconds wait) const {
        return {Time::GameTime() + (wait.seconds > 0 ? wait.seconds : 0)};
    }
    Detail::PlainWait<Detail::WaitKind::RealSeconds> await_transform(RealSeconds wait) const {
        return {Time::RealTime() + (wait.seconds > 0 ? wait.seconds : 0)};
    }
    Detail::PredicateWait<Detail::WaitKind::Until> await_transform(Until wait) const {
        return {std::move(wait.predicate)};
    }
    Detail::PredicateWait<Detail::WaitKind::While> await_transform(While wait) const {
        return {std::move(wait.predicate)};
    }
    Detail::RoutineWait await_transform(Wait wait) const { return {wait.routine.State()}; }
    NestedAwaiter await_transform(Routine child) const { return NestedAwaiter(child.Release()); }

    /// A routine waits only for what the scheduler knows how to resume.
    template <class Other>
    void await_transform(Other&&) const = delete;
};

}  // namespace Engine
