#pragma once
// Tasks: coroutines that yield a value once, for work that waits on the outside world (a download, a platform's
// answer, a player's choice) rather than on frames. A task starts at once and runs to its first wait inside the
// call; whoever awaits it resumes on the main thread, also when the task was finished by another thread. An error
// travels to the awaiter; a failed task that nobody awaited is reported when its last copy goes.
//
//     Engine::Task<Offer> OfferService::Fetch(Engine::CancellationToken token) {
//         const auto first = co_await Engine::WhenAny(answer.GetTask(), Engine::Delay(10, token));
//         token.ThrowIfCancellationRequested();
//         co_return first == 0 ? answer.GetTask().Result() : Offer{};
//     }

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace Engine {

/// Thrown by work that was cancelled; a task that ends with it reads as cancelled rather than failed.
class Canceled : public std::runtime_error {
public:
    Canceled() : std::runtime_error("The operation was canceled.") {}
};

namespace Detail {
struct CancellationState;
class TaskStateBase;
template <class T>
class TaskState;
}  // namespace Detail

/// Whether someone asked an operation to stop. A default token is never cancelled. Any thread may use it.
class CancellationToken {
public:
    CancellationToken() = default;

    bool IsCancellationRequested() const;
    /// False for a default token.
    bool CanBeCanceled() const { return state_ != nullptr; }
    /// Throws `Canceled` once cancellation was asked.
    void ThrowIfCancellationRequested() const;

    /// Runs `callback` once when cancellation is asked, on the thread that asks; at once when it already was.
    /// The id removes it again; a default token never calls it and gives 0.
    uint64_t Register(std::function<void()> callback) const;
    void Unregister(uint64_t id) const;

private:
    friend class CancellationSource;
    explicit CancellationToken(std::shared_ptr<Detail::CancellationState> state) : state_(std::move(state)) {}

    std::shared_ptr<Detail::CancellationState> state_;
};

/// Hands out tokens and cancels them all at once.
class CancellationSource {
public:
    CancellationSource();

    CancellationToken Token() const { return CancellationToken(state_); }
    /// Runs the registered callbacks, once; later calls do nothing.
    void Cancel();
    bool IsCancellationRequested() const;

private:
    std::shared_ptr<Detail::CancellationState> state_;
};

/// The result of a task coroutine, or of a completion source. Copies share the one outcome, and any number of
/// coroutines may await it.
template <class T = void>
class Task {
public:
    struct promise_type;

    Task() = default;
    explicit Task(std::shared_ptr<Detail::TaskState<T>> state) : state_(std::move(state)) {}

    /// Finished: with a value, a failure or a cancellation.
    bool IsDone() const;
    bool IsFailed() const;  ///< Ended with an error other than `Canceled`.
    bool IsCanceled() const;
    /// The value of a finished task; rethrows its error. Throws std::logic_error while it runs.
    decltype(auto) Result() const;

    /// `co_await task` inside another task: goes on at once when it is finished, else on the main thread when it
    /// finishes.
    auto operator co_await() const;

    const std::shared_ptr<Detail::TaskState<T>>& State() const { return state_; }

private:
    std::shared_ptr<Detail::TaskState<T>> state_;
};

/// A task that code finishes by hand, for answers that arrive as callbacks. Any thread may finish it; only the
/// first outcome counts.
template <class T = void>
class TaskCompletionSource {
public:
    TaskCompletionSource();

    Task<T> GetTask() const { return Task<T>(state_); }

    // The Try forms return false when the task was already finished; the others throw std::logic_error then.
    template <class... Value>
    void SetResult(Value&&... value) const;
    void SetException(std::exception_ptr error) const;
    void SetCanceled() const;
    template <class... Value>
    bool TrySetResult(Value&&... value) const;
    bool TrySetException(std::exception_ptr error) const;
    bool TrySetCanceled() const;

private:
    std::shared_ptr<Detail::TaskState<T>> state_;
};

/// Finishes after `seconds` of real time, checked once a frame on the main thread; a cancelled token ends it at
/// once as cancelled.
Task<void> Delay(double seconds, CancellationToken token = {});

/// Finishes with the index of the first of `tasks` to finish, whatever its outcome (await that one to read it).
/// Throws std::invalid_argument for an empty list.
template <class T>
Task<size_t> WhenAny(const std::vector<Task<T>>& tasks);
/// The same over tasks of any result types: `co_await WhenAny(answer, Delay(10))`.
template <class... T>
    requires(sizeof...(T) > 0)
Task<size_t> WhenAny(const Task<T>&... tasks);

}  // namespace Engine

#include "engine/core/task_impl.hpp"
