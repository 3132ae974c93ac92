#pragma once
// The machinery behind tasks: the shared outcome, the promise and the awaiter. Included by task.hpp only.

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace Engine {

namespace Detail {

struct CancellationState {
    std::mutex mutex;
    bool canceled = false;
    uint64_t nextId = 1;
    std::vector<std::pair<uint64_t, std::function<void()>>> callbacks;
};

/// What the outcome of a task shares between its copies, awaiters and the thread that finishes it.
class TaskStateBase {
public:
    TaskStateBase() = default;
    TaskStateBase(const TaskStateBase&) = delete;
    TaskStateBase& operator=(const TaskStateBase&) = delete;
    /// Reports a failure that nobody read.
    ~TaskStateBase();

    bool IsDone() const {
        std::lock_guard lock(mutex_);
        return done_;
    }
    bool IsFailed() const {
        std::lock_guard lock(mutex_);
        return done_ && error_ && !canceled_;
    }
    bool IsCanceled() const {
        std::lock_guard lock(mutex_);
        return canceled_;
    }

    /// Runs `continuation` on the main thread once the task finishes. False when it already has: the caller goes
    /// on by itself.
    bool AddContinuation(std::function<void()> continuation);
    /// Calls `then` once the task has finished: at once when it has, else as a continuation.
    void WhenDone(std::function<void()> then) {
        if (!AddContinuation(then)) {
            then();
        }
    }

    bool TrySetException(std::exception_ptr error);
    bool TrySetCanceled() { return TrySetException(std::make_exception_ptr(Canceled())); }

protected:
    /// Stores the outcome through `store` unless there is one, then hands the continuations to the main thread.
    template <class Store>
    bool Finish(Store&& store) {
        std::vector<std::function<void()>> continuations;
        {
            std::lock_guard lock(mutex_);
            if (done_) {
                return false;
            }
            store();
            done_ = true;
            continuations.swap(continuations_);
        }
        Dispatch(std::move(continuations));
        return true;
    }

    /// A finished task's error is thrown here, and counts as read.
    void RethrowError() {
        std::exception_ptr error;
        {
            std::lock_guard lock(mutex_);
            if (!done_) {
                throw std::logic_error("The task has not finished");
            }
            observed_ = true;
            error = error_;
        }
        if (error) {
            std::rethrow_exception(error);
        }
    }

private:
    static void Dispatch(std::vector<std::function<void()>> continuations);

    mutable std::mutex mutex_;
    bool done_ = false;
    bool canceled_ = false;
    bool observed_ = false;
    std::exception_ptr error_;
    std::vector<std::function<void()>> continuations_;
};

template <class T>
class TaskState : public TaskStateBase {
public:
    template <class... Value>
    bool TrySetResult(Value&&... value) {
        return Finish([&] { value_.emplace(std::forward<Value>(value)...); });
    }
    /// Written once before `done_` is set under the lock and never again, so readers need no lock after
    /// `RethrowError` saw it finished.
    const T& Result() {
        RethrowError();
        return *value_;
    }

private:
    std::optional<T> value_;
};

template <>
class TaskState<void> : public TaskStateBase {
public:
    bool TrySetResult() {
        return Finish([] {});
    }
    void Result() { RethrowError(); }
};

/// Completes `task` after `seconds` of real time; `fire` runs at that moment unless the task finished first.
void AddRealTimer(double seconds, std::shared_ptr<TaskStateBase> task, std::function<void()> fire);

template <class T>
struct TaskAwaiter {
    std::shared_ptr<TaskState<T>> state;

    bool await_ready() const { return state->IsDone(); }
    bool await_suspend(std::coroutine_handle<> awaiting) const {
        return state->AddContinuation([awaiting] { awaiting.resume(); });
    }
    /// Each awaiter gets its own copy, since many may await one task.
    std::conditional_t<std::is_void_v<T>, void, T> await_resume() const { return state->Result(); }
};

template <class T>
struct TaskPromiseBase {
    std::shared_ptr<TaskState<T>> state = std::make_shared<TaskState<T>>();
    std::exception_ptr error;

    std::suspend_never initial_suspend() const noexcept { return {}; }
    void unhandled_exception() { error = std::current_exception(); }
};

template <class T>
struct TaskPromise : TaskPromiseBase<T> {
    std::optional<T> value;

    void return_value(T result) { value.emplace(std::move(result)); }

    /// The frame goes first; then the outcome is published, so that awaiters resumed by it never meet a frame
    /// that is still being left.
    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        template <class Promise>
        void await_suspend(std::coroutine_handle<Promise> frame) const noexcept {
            auto& promise = frame.promise();
            auto state = std::move(promise.state);
            auto error = std::move(promise.error);
            auto value = std::move(promise.value);
            frame.destroy();
            if (error) {
                state->TrySetException(std::move(error));
            } else {
                state->TrySetResult(std::move(*value));
            }
        }
        void await_resume() const noexcept {}
    };
    FinalAwaiter final_suspend() const noexcept { return {}; }
};

template <>
struct TaskPromise<void> : TaskPromiseBase<void> {
    void return_void() const noexcept {}

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        template <class Promise>
        void await_suspend(std::coroutine_handle<Promise> frame) const noexcept {
            auto& promise = frame.promise();
            auto state = std::move(promise.state);
            auto error = std::move(promise.error);
            frame.destroy();
            if (error) {
                state->TrySetException(std::move(error));
            } else {
                state->TrySetResult();
            }
        }
        void await_resume() const noexcept {}
    };
    FinalAwaiter final_suspend() const noexcept { return {}; }
};

inline void CheckTask(const void* state) {
    if (!state) {
        throw std::logic_error("An empty task has no outcome");
    }
}

}  // namespace Detail

template <class T>
struct Task<T>::promise_type : Detail::TaskPromise<T> {
    Task get_return_object() { return Task(this->state); }
};

template <class T>
bool Task<T>::IsDone() const {
    return state_ && state_->IsDone();
}

template <class T>
bool Task<T>::IsFailed() const {
    return state_ && state_->IsFailed();
}

template <class T>
bool Task<T>::IsCanceled() const {
    return state_ && state_->IsCanceled();
}

template <class T>
decltype(auto) Task<T>::Result() const {
    Detail::CheckTask(state_.get());
    return state_->Result();
}

template <class T>
auto Task<T>::operator co_await() const {
    Detail::CheckTask(state_.get());
    return Detail::TaskAwaiter<T>{state_};
}

template <class T>
TaskCompletionSource<T>::TaskCompletionSource() : state_(std::make_shared<Detail::TaskState<T>>()) {}

template <class T>
template <class... Value>
void TaskCompletionSource<T>::SetResult(Value&&... value) const {
    if (!TrySetResult(std::forward<Value>(value)...)) {
        throw std::logic_error("The task has already finished");
    }
}

template <class T>
void TaskCompletionSource<T>::SetException(std::exception_ptr error) const {
    if (!TrySetException(std::move(error))) {
        throw std::logic_error("The task has already finished");
    }
}

template <class T>
void TaskCompletionSource<T>::SetCanceled() const {
    if (!TrySetCanceled()) {
        throw std::logic_error("The task has already finished");
    }
}

template <class T>
template <class... Value>
bool TaskCompletionSource<T>::TrySetResult(Value&&... value) const {
    return state_->TrySetResult(std::forward<Value>(value)...);
}

template <class T>
bool TaskCompletionSource<T>::TrySetException(std::exception_ptr error) const {
    return state_->TrySetException(std::move(error));
}

template <class T>
bool TaskCompletionSource<T>::TrySetCanceled() const {
    return state_->TrySetCanceled();
}

template <class T>
Task<size_t> WhenAny(const std::vector<Task<T>>& tasks) {
    if (tasks.empty()) {
        throw std::invalid_argument("WhenAny needs at least one task");
    }
    for (const auto& task : tasks) {
        Detail::CheckTask(task.State().get());
    }
    TaskCompletionSource<size_t> first;
    for (size_t i = 0; i < tasks.size(); ++i) {
        tasks[i].State()->WhenDone([first, i] { first.TrySetResult(i); });
    }
    return first.GetTask();
}

template <class... T>
    requires(sizeof...(T) > 0)
Task<size_t> WhenAny(const Task<T>&... tasks) {
    (Detail::CheckTask(tasks.State().get()), ...);
    TaskCompletionSource<size_t> first;
    size_t index = 0;
    (tasks.State()->WhenDone([first, i = index++] { first.TrySetResult(i); }), ...);
    return first.GetTask();
}

}  // namespace Engine
