#pragma once
// Waits a pausing routine can use until an engine operation has finished, reporting its progress on the way:
//     SceneLoadWait wait("Garage");
//     co_await wait.Wait();
// Main thread only.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/event.hpp"
#include "engine/core/routine.hpp"
#include "engine/scene/scene.hpp"

namespace Vantorel {

/// What the waits watch: whether it is done, and how far it got (0 to 1).
struct AsyncOperation {
    std::function<bool()> isDone;
    std::function<float()> progress;
};

class AsyncOperationWait {
public:
    /// An operation without `isDone` is reported, and the wait ends at once.
    explicit AsyncOperationWait(AsyncOperation operation);
    virtual ~AsyncOperationWait() = default;

    float Progress() const;
    /// Raised when the progress moved, with the new value.
    Engine::Event<float> ProgressChangedTo;
    virtual void UpdateProgress();
    /// Asked once a frame: true while the operation runs.
    bool KeepWaiting();
    /// For `co_await`; the wait object must outlive it.
    Engine::While Wait() {
        return {[this] { return KeepWaiting(); }};
    }

protected:
    AsyncOperationWait() = default;
    void SetOperation(AsyncOperation operation);

private:
    AsyncOperation operation_;
    float lastCheckedProgress_ = 0;
};

class SceneLoadWait : public AsyncOperationWait {
public:
    explicit SceneLoadWait(std::string sceneName, Engine::LoadMode mode = Engine::LoadMode::Single);
};

class SceneUnloadWait : public AsyncOperationWait {
public:
    explicit SceneUnloadWait(std::string sceneName);
    explicit SceneUnloadWait(Engine::Scene& scene);
};

}  // namespace Vantorel
