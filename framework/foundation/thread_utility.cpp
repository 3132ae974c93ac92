/*
 * Carries callbacks from other threads to the main thread and runs methods on threads of their
 * own. Callers push nodes onto a shared atomic stack without a lock; the pump takes the whole
 * stack, reverses it and runs each callback under a guard. The main thread's id must be recorded
 * first, since it decides between running at once and queueing.
 */
#include "framework/foundation/thread_utility.hpp"

#include <atomic>
#include <exception>

#include "engine/core/errors.hpp"
#include "engine/core/task.hpp"
#include "engine/scene/loop.hpp"
#include "framework/foundation/log.hpp"

namespace Vantorel::Utility {
namespace {

/// One queued callback. The queue is a stack pushed by compare-and-exchange and taken whole by the pump.
struct Node {
    std::function<void()> callback;
    Node* next = nullptr;
};

// Newest node first. A node belongs to the stack until the pump takes it, runs it and deletes it.
std::atomic<Node*> awaiting{nullptr};
std::atomic<bool> wasDispatched{false};
// Until it is set it holds the id of no thread, so IsMainThread is false everywhere and callbacks
// are queued.
std::atomic<std::thread::id> mainThread{};

}  // namespace

void ThreadUtility::SetMainThreadId() {
    mainThread = std::this_thread::get_id();
}

bool ThreadUtility::IsMainThread() {
    return mainThread.load() == std::this_thread::get_id();
}

void ThreadUtility::ExecuteOnMainThread(std::function<void()> callback) {
    if (!callback) {
        return;
    }
    if (IsMainThread()) {
        if (!wasDispatched) {
            Log::Warning(
                "The main thread dispatcher method was never called. Make sure that the method "
                "ThreadUtility.InvokeAwaitingCallbacks is invoked, or that the FrameHostService is installed and "
                "started, so that it invokes it once per frame.");
        }
        // Runs ahead of callbacks that are still queued.
        callback();
        return;
    }
    auto* node = new Node{std::move(callback), awaiting.load(std::memory_order_relaxed)};
    // A failed exchange stores the current head in node->next, so the loop only has to try again.
    // The release order pairs with the acquire in the pump, which thereby sees the node's
    // contents.
    while (!awaiting.compare_exchange_weak(node->next, node, std::memory_order_release, std::memory_order_relaxed)) {
    }
}

void ThreadUtility::InvokeAwaitingCallbacks() {
    wasDispatched = true;
    // Callbacks queued from other threads after this exchange wait for the next pump.
    Node* taken = awaiting.exchange(nullptr, std::memory_order_acquire);
    // The stack holds the newest first: turn it around to run them in the order they were queued.
    Node* ordered = nullptr;
    while (taken) {
        Node* next = taken->next;
        taken->next = ordered;
        ordered = taken;
        taken = next;
    }
    while (ordered) {
        Node* next = ordered->next;
        Engine::Guard(ordered->callback, [] { return std::string("a callback queued for the main thread"); });
        delete ordered;
        ordered = next;
    }
}

std::thread ThreadUtility::RunMethodInThread(std::string name, std::function<void()> target,
                                             std::function<void()> callback) {
    // The caller must join or detach the returned thread before it is destroyed, or the program
    // terminates.
    return std::thread([name = std::move(name), target = std::move(target), callback = std::move(callback)] {
        if (!target) {
            Log::Error("Target method passed to the thread is null");
            return;
        }
        Log::InfoFormat("[Thread / {0}] Started", name);
        std::string result = "Success";
        try {
            target();
        } catch (const std::exception& error) {
            Log::ErrorFormat("Exception while executing thread:\n{0}", error.what());
            result = "Unexpected error";
        } catch (...) {
            Log::Error("Exception while executing thread:\nan error that is no exception");
            result = "Unexpected error";
        }
        Log::InfoFormat("[Thread / {0}] Result: {1}", name, result);
        // Runs after success and failure alike, but not for a null target. It stands outside the
        // try, so it must not throw.
        if (callback) {
            callback();
        }
    });
}

std::thread ThreadUtility::RunMethodInThreadAsync(std::string name, std::function<std::future<void>()> target,
                                                  std::function<void()> callback) {
    return std::thread([name = std::move(name), target = std::move(target), callback = std::move(callback)] {
        if (!target) {
            Log::Error("Target method passed to the thread is null");
            return;
        }
        Log::InfoFormat("[Thread / {0}] Started", name);
        std::string result = "Success";
        try {
            std::future<void> work = target();
            // A future without shared state cannot be waited for and counts as success. Otherwise
            // get() waits and rethrows what the work threw, which is how a cancellation arrives
            // here.
            if (work.valid()) {
                work.get();
            }
        } catch (const Engine::Canceled&) {
            // Caught ahead of the general handlers, so a cancellation shows up only as the result
            // and logs no error.
            result = "Async task cancelled.";
        } catch (const std::exception& error) {
            Log::ErrorFormat("Exception while executing thread:\n{0}", error.what());
            result = "Unexpected error";
        } catch (...) {
            Log::Error("Exception while executing thread:\nan error that is no exception");
            result = "Unexpected error";
        }
        Log::InfoFormat("[Thread / {0}] Result: {1}", name, result);
        if (callback) {
            callback();
        }
    });
}

}  // namespace Vantorel::Utility

ENGINE_ON_LOAD(Engine::LoadStage::AfterFirstScene) {
    Vantorel::Utility::ThreadUtility::SetMainThreadId();
}
