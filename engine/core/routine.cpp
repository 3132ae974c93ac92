/*
 * Destroys a coroutine frame that a `Routine` still holds, and lets handles query or stop a
 * started routine through its shared state.
 */
#include "engine/core/routine.hpp"

namespace Engine {

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) {
            handle_.destroy();
        }
        // Emptying `other` keeps its destructor off this frame.
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    // Never started: nobody else owns the frame.
    if (handle_) {
        handle_.destroy();
    }
}

bool RoutineHandle::IsRunning() const {
    return state_ && state_->Active();
}

void RoutineHandle::Stop() const {
    if (IsRunning()) {
        Detail::StopRoutine(*state_);
    }
}

}  // namespace Engine
