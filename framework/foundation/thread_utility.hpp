#pragma once
// Work that finishes on another thread hands its continuation to the main thread here; the frame host empties
// the queue once a frame. Also starts a method on a thread of its own, logging its start and result.

#include <functional>
#include <future>
#include <string>
#include <thread>

namespace Vantorel::Utility {

class ThreadUtility {
public:
    /// Records the calling thread as the main thread. Run once after the first scene has loaded.
    static void SetMainThreadId();
    static bool IsMainThread();

    /// On the main thread: runs `callback` now. Elsewhere: queues it for the next pump. Any thread may call it.
    static void ExecuteOnMainThread(std::function<void()> callback);
    /// Runs everything queued so far, in order; a callback that throws is reported and the rest still run.
    static void InvokeAwaitingCallbacks();

    /// Runs `target` on a new thread named `name`, then `callback` on that same thread. Failures of the target
    /// are logged, never thrown.
    static std::thread RunMethodInThread(std::string name, std::function<void()> target,
                                         std::function<void()> callback = nullptr);
    /// The same for a target that starts work and hands back its future: the thread waits for it, then runs
    /// `callback` there. A future that ends in `Engine::Canceled` counts as cancelled, not as a failure.
    static std::thread RunMethodInThreadAsync(std::string name, std::function<std::future<void>()> target,
                                              std::function<void()> callback = nullptr);
};

}  // namespace Vantorel::Utility
