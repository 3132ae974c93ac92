// The routines and delayed calls of a component; the scheduler runs them.

#include "engine/core/console.hpp"
#include "engine/core/routine.hpp"
#include "engine/scene/component.hpp"

namespace Engine {

// Releasing first makes this function the owner of the coroutine frame, so each path below has to
// destroy it or hand it on. An empty routine returns an empty handle without a warning.
RoutineHandle Component::StartRoutine(Routine routine, std::string name) {
    const auto frame = routine.Release();
    if (!frame) {
        return {};
    }
    if (!IsAlive() || object_ == nullptr || !object_->ActiveInHierarchy()) {
        // `routine` no longer holds the frame, so without this a refused start would leak it.
        frame.destroy();
        const auto who = IsAlive() && object_ != nullptr ? Describe() : std::string("a destroyed component");
        Console::Warning("Routine \"{}\" not started: {} is not active", name, who);
        return {};
    }
    return RoutineHandle(Detail::StartRoutine(*this, frame, std::move(name)));
}

void Component::StopRoutine(const RoutineHandle& routine) {
    const auto& state = routine.State();
    // An empty handle, or one for a routine that another component started, is ignored.
    if (state && state->owner == this) {
        Detail::StopRoutine(*state);
    }
}

void Component::StopRoutine(std::string_view name) {
    // Routines started without a name have an empty one, so an empty name must not match them all.
    if (!name.empty()) {
        Detail::StopRoutines(*this, &name);
    }
}

void Component::StopAllRoutines() {
    // Null in place of a name means every routine of this component.
    Detail::StopRoutines(*this, nullptr);
}

void Component::CallLater(std::string name, float seconds, std::function<void()> call) {
    Detail::AddCall(*this, std::move(name), seconds, false, 0, std::move(call));
}

void Component::CallRepeating(std::string name, float seconds, float interval, std::function<void()> call) {
    // With `seconds` 2 and `interval` 0.5, calls fall due after 2, 2.5 and 3 game seconds.
    Detail::AddCall(*this, std::move(name), seconds, true, interval, std::move(call));
}

void Component::CancelCalls(std::string_view name) {
    // Unlike StopRoutine, an empty name is passed on here.
    Detail::CancelCalls(*this, &name);
}

bool Component::IsCallPending(std::string_view name) const {
    return Detail::IsCallPending(*this, name);
}

}  // namespace Engine
