#pragma once
// A nesting counter that says when it becomes busy and when idle again. Main thread only; no thread primitive.

#include <stdexcept>

#include "engine/core/event.hpp"
#include "framework/core/exceptions.hpp"

namespace Vantorel {

class Semaphore {
public:
    int Value() const { return value_; }
    bool IsLocked() const { return value_ != 0; }
    bool IsUnlocked() const { return value_ == 0; }

    void Raise() {
        if (value_++ == 0) {
            Locked.Raise();
        }
    }
    void Release() {
        if (value_ == 0) {
            Exceptions::Throw(std::logic_error("Semaphore exception: Value is 0 when trying to release"));
            return;
        }
        if (--value_ == 0) {
            Unlocked.Raise();
        }
    }

    Engine::Event<> Locked;
    Engine::Event<> Unlocked;

private:
    int value_ = 0;
};

}  // namespace Vantorel
