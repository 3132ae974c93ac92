#pragma once
// Runs queued tasks one at a time on the main thread, each to its end, as a routine on the frame host. Before
// each task it simplifies the queue: a task that the next one cancels goes with it, and a task that the one after
// next repeats goes with its successor. Locking (nestable) holds the queue between tasks.

#include <functional>
#include <memory>

#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "framework/core/core.hpp"
#include "framework/foundation/log.hpp"
#include "framework/foundation/managed_queue.hpp"
#include "framework/foundation/semaphore.hpp"

namespace Vantorel::Worker {

class Task {
public:
    enum class State : int32_t { Idle = 0, Running = 1, Succeded = 2, Failed = 3, Aborted = 4 };

    virtual ~Task() = default;
    State CurrentState() const { return state_; }
    bool IsFinished() const { return state_ > State::Running; }

    /// Starts the work; the task calls `Success` or `Fail` when it ends, now or on a later frame.
    virtual void Execute() { state_ = State::Running; }
    virtual void Abort() { state_ = State::Aborted; }
    virtual bool IsValidTask() const { return true; }
    /// Whether this task undoes `other`.
    virtual bool WouldCancel(const Task& other) const = 0;
    virtual bool IsTheSameAs(const Task& other) const = 0;

    void Success() { state_ = State::Succeded; }
    void Fail() { state_ = State::Failed; }

private:
    State state_ = State::Idle;
};

/// T is a shared pointer to a `Task` kind.
template <class T>
class Worker : public Engine::Tracked {
public:
    bool RegisterTask(T task) {
        if (currentTask_ && tasks_.Count() == 0 && currentTask_->IsTheSameAs(*task)) {
            return false;
        }
        if (tasks_.Contains(task)) {
            Log::Error("Task already registered!");
            return false;
        }
        tasks_.Enqueue(std::move(task));
        TryRunTasks();
        return true;
    }

    void TryRunTasks() {
        if (semaphore_.IsLocked() || running_) {
            return;
        }
        auto* host = Core::FrameHost();
        if (!host) {
            return;  // No frame host yet: the queue waits for the next registration or unlock.
        }
        running_ = true;
        host->StartRoutine(Run(this, Life()));
    }

    void Lock() { semaphore_.Raise(); }
    void Unlock() {
        semaphore_.Release();
        if (semaphore_.IsUnlocked()) {
            TryRunTasks();
        }
    }
    template <class Predicate>
    void RemoveTask(Predicate matches) {
        tasks_.RemoveAllMatching(matches);
    }
    void ClearTasks() { tasks_.Clear(); }

    const std::list<T>& Tasks() const { return tasks_.List(); }
    int LockDepth() const { return semaphore_.Value(); }
    bool IsLocked() const { return semaphore_.IsLocked(); }
    const T& CurrentTask() const { return currentTask_; }

private:
    static Engine::Routine Run(Worker* self, std::shared_ptr<Engine::LifeToken> life) {
        while (life->alive && self->tasks_.Count() > 0) {
            while (life->alive && self->semaphore_.IsLocked()) {
                co_await Engine::NextFrame();
            }
            if (!life->alive || !self->ResolveCurrentTask()) {
                break;
            }
            T task = self->currentTask_;
            if (task->IsValidTask()) {
                task->Execute();
                // A task that runs is given at least its own frame, even one that finished inside `Execute`.
                do {
                    co_await Engine::NextFrame();
                } while (life->alive && !task->IsFinished());
            } else {
                task->Abort();  // Finished at once as a rule: the next task then need not wait for a frame.
                while (life->alive && !task->IsFinished()) {
                    co_await Engine::NextFrame();
                }
            }
            if (life->alive) {
                self->currentTask_ = nullptr;
            }
        }
        if (life->alive) {
            self->running_ = false;
        }
    }

    /// Simplifies the queue and takes its first task; false when nothing is left.
    bool ResolveCurrentTask() {
        currentTask_ = nullptr;
        CancelOut();
        CollapsePatterns();
        if (tasks_.Count() == 0) {
            return false;
        }
        currentTask_ = tasks_.Dequeue();
        return true;
    }

    void CancelOut() {
        for (bool changed = true; changed;) {
            changed = false;
            const auto& list = tasks_.List();
            for (auto a = list.begin(); a != list.end() && std::next(a) != list.end(); ++a) {
                const auto b = std::next(a);
                if ((*b)->WouldCancel(**a)) {
                    const T first = *a;
                    const T second = *b;
                    tasks_.Remove(first);
                    tasks_.Remove(second);
                    changed = true;
                    break;
                }
            }
        }
    }

    void CollapsePatterns() {
        for (bool changed = true; changed;) {
            changed = false;
            const auto& list = tasks_.List();
            for (auto a = list.begin(); a != list.end(); ++a) {
                const auto b = std::next(a);
                if (b == list.end() || std::next(b) == list.end()) {
                    break;
                }
                if ((*std::next(b))->IsTheSameAs(**a)) {
                    const T first = *a;
                    const T second = *b;
                    tasks_.Remove(first);
                    tasks_.Remove(second);
                    changed = true;
                    break;
                }
            }
        }
    }

    Semaphore semaphore_;
    ManagedQueue<T> tasks_;
    T currentTask_;
    bool running_ = false;
};

}  // namespace Vantorel::Worker
