/*
 * Finishes tasks, passes cancellation on and builds a timed wait from the two. An outcome is
 * stored under the state's lock, and the continuations it releases run after the lock is dropped,
 * on the main thread. Cancellation follows the same pattern, except that its callbacks run on the
 * thread that cancels.
 */
#include "engine/core/task.hpp"

#include "engine/core/errors.hpp"
#include "engine/core/scheduler.hpp"

namespace Engine {

namespace Detail {

TaskStateBase::~TaskStateBase() {
    if (error_ && !observed_ && !canceled_) {
        ReportUncaught("a failed task that nobody awaited", error_);
    }
}

// Checking `done_` and queueing share the lock `Finish` takes, so a continuation is either queued
// in time to be dispatched or refused, never lost between the two.
bool TaskStateBase::AddContinuation(std::function<void()> continuation) {
    std::lock_guard lock(mutex_);
    if (done_) {
        return false;
    }
    continuations_.push_back(std::move(continuation));
    return true;
}

// Rethrowing is how the error's type is learned, so `error` must not be null.
bool TaskStateBase::TrySetException(std::exception_ptr error) {
    bool canceled = false;
    try {
        std::rethrow_exception(error);
    } catch (const Canceled&) {
        canceled = true;
    } catch (...) {
    }
    return Finish([&] {
        error_ = std::move(error);
        canceled_ = canceled;
    });
}

void TaskStateBase::Dispatch(std::vector<std::function<void()>> continuations) {
    if (continuations.empty()) {
        return;
    }
    auto run = [continuations = std::move(continuations)] {
        for (const auto& continuation : continuations) {
            Guard(continuation, [] { return std::string("a task's continuation"); });
        }
    };
    // On the main thread awaiters resume inside the call that finishes the task, before it
    // returns.
    if (Scheduler::IsMainThread()) {
        run();
    } else {
        Scheduler::Post(std::move(run));
    }
}

}  // namespace Detail

bool CancellationToken::IsCancellationRequested() const {
    if (!state_) {
        return false;
    }
    std::lock_guard lock(state_->mutex);
    return state_->canceled;
}

void CancellationToken::ThrowIfCancellationRequested() const {
    if (IsCancellationRequested()) {
        throw Canceled();
    }
}

uint64_t CancellationToken::Register(std::function<void()> callback) const {
    if (!state_ || !callback) {
        return 0;
    }
    {
        std::lock_guard lock(state_->mutex);
        if (!state_->canceled) {
            // Ids start at 1, which leaves 0 to mean that nothing was registered.
            const uint64_t id = state_->nextId++;
            state_->callbacks.emplace_back(id, std::move(callback));
            return id;
        }
    }
    // Runs after the lock is released, since the callback may use this token and the mutex is not
    // recursive.
    Guard(callback, [] { return std::string("a cancellation callback"); });
    return 0;
}

void CancellationToken::Unregister(uint64_t id) const {
    if (!state_ || id == 0) {
        return;
    }
    // Once `Cancel` has taken the list there is nothing to erase, and the callback still runs.
    std::lock_guard lock(state_->mutex);
    std::erase_if(state_->callbacks, [id](const auto& entry) { return entry.first == id; });
}

CancellationSource::CancellationSource() : state_(std::make_shared<Detail::CancellationState>()) {}

void CancellationSource::Cancel() {
    decltype(state_->callbacks) callbacks;
    {
        std::lock_guard lock(state_->mutex);
        if (state_->canceled) {
            return;
        }
        state_->canceled = true;
        callbacks.swap(state_->callbacks);
    }
    for (const auto& [id, callback] : callbacks) {
        Guard(callback, [] { return std::string("a cancellation callback"); });
    }
}

bool CancellationSource::IsCancellationRequested() const {
    return CancellationToken(state_).IsCancellationRequested();
}

Task<void> Delay(double seconds, CancellationToken token) {
    TaskCompletionSource<void> done;
    auto task = done.GetTask();
    const uint64_t registration = token.Register([done] { done.TrySetCanceled(); });
    // An already cancelled token has finished the task inside `Register`, so no timer is needed.
    if (!task.IsDone()) {
        Detail::AddRealTimer(seconds, task.State(), [done, token, registration] {
            // Drops the callback, which would otherwise keep this task's state alive as long as
            // the token's.
            token.Unregister(registration);
            done.TrySetResult();
        });
    }
    return task;
}

}  // namespace Engine
