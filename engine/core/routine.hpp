#pragma once
// Routines: coroutines that belong to a component and resume on later frames. A routine runs to its first wait
// inside the call that starts it. Coroutines take their parameters by value and are never capturing lambdas.
//
//     Engine::Routine ExamplePad::GoDark() {
//         glow->SetEnabled(false);
//         co_await Engine::GameSeconds(darkSeconds);
//         glow->SetEnabled(true);
//     }
//     ... StartRoutine(GoDark());

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace Engine {

class Component;

namespace Detail {
struct RoutineState;
}

/// The coroutine type of a routine. Made by calling a coroutine; does nothing until a component starts it.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : handle_(handle) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    Handle Release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

/// Names one started routine, to stop it or wait for it. Reads as finished when it ended, was stopped, or never
/// started.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<Detail::RoutineState> state) : state_(std::move(state)) {}
    bool IsRunning() const;
    void Stop() const;
    const std::shared_ptr<Detail::RoutineState>& State() const { return state_; }
    bool operator==(const RoutineHandle&) const = default;

private:
    std::shared_ptr<Detail::RoutineState> state_;
};

// What a routine may wait for. Each is used as `co_await NextFrame()`.
struct NextFrame {};        ///< Resumes in the next frame's routine phase.
struct EndOfFrame {};       ///< Resumes after this frame's drawing.
struct NextPhysicsStep {};  ///< Resumes after the next physics step's contacts.
/// Game seconds: stops at time scale 0. 0 s still costs a frame.
struct GameSeconds {
    double seconds;
};
/// Real seconds: independent of the time scale. 0 s still costs a frame.
struct RealSeconds {
    double seconds;
};
/// Resumes in the first frame's routine phase in which the predicate holds (tested from the next frame on).
struct Until {
    std::function<bool()> predicate;
};
/// Resumes once the predicate stops holding.
struct While {
    std::function<bool()> predicate;
};
/// `co_await Wait(handle)`: resumes when that routine has finished. `co_await Child()` runs a nested routine
/// of the same component and resumes when it ends.
struct Wait {
    RoutineHandle routine;
};

}  // namespace Engine

#include "engine/core/routine_impl.hpp"
