/*
 * Turns engine scene loading and unloading into waits that are polled once a frame. The scene
 * constructors start the engine work themselves and hand the base a pair of callbacks; KeepWaiting
 * then reads both, raising progress changes before it answers.
 */
#include "framework/foundation/scene_waits.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "framework/foundation/log.hpp"

namespace Vantorel {
namespace {

bool Approximately(float a, float b) {
    const float scale = std::max(std::fabs(a), std::fabs(b));
    // The fixed floor, about 9.5e-7, keeps the tolerance above zero when both values are at or
    // near 0.
    return std::fabs(a - b) < std::max(1e-6f * scale, std::numeric_limits<float>::epsilon() * 8);
}

}  // namespace

AsyncOperationWait::AsyncOperationWait(AsyncOperation operation) {
    SetOperation(std::move(operation));
}

void AsyncOperationWait::SetOperation(AsyncOperation operation) {
    operation_ = std::move(operation);
    if (!operation_.isDone) {
        Log::Error("AsyncOperation that is assigned in the constructor is null. This is not supported.");
    }
}

float AsyncOperationWait::Progress() const {
    if (operation_.progress) {
        return operation_.progress();
    }
    return operation_.isDone && operation_.isDone() ? 1.0f : 0.0f;
}

void AsyncOperationWait::UpdateProgress() {
    const float progress = Progress();
    if (!Approximately(progress, lastCheckedProgress_)) {
        // Stored before raising, so a handler that calls UpdateProgress again does not raise the
        // same value twice.
        lastCheckedProgress_ = progress;
        ProgressChangedTo.Raise(progress);
    }
}

bool AsyncOperationWait::KeepWaiting() {
    if (!operation_.isDone) {
        Log::Error("The operation of the wait has to be set in its constructor; the wait ends now.");
        return false;
    }
    // Runs before the done check, so the last poll still reports the final progress.
    UpdateProgress();
    return !operation_.isDone();
}

SceneLoadWait::SceneLoadWait(std::string sceneName, Engine::LoadMode mode) {
    // Shared because std::function needs copyable callables and both must watch the same load.
    auto load = std::make_shared<Engine::SceneLoad>(Engine::Scenes::Load(std::move(sceneName), mode));
    SetOperation({[load] { return load->IsDone(); }, [load] { return load->Progress(); }});
}

SceneUnloadWait::SceneUnloadWait(std::string sceneName) {
    Engine::Scenes::Unload(sceneName);
    const auto gone = [name = std::move(sceneName)] { return Engine::Scenes::Find(name) == nullptr; };
    // Progress has no steps between: 0 while the name is still found, then 1.
    SetOperation({gone, [gone] { return gone() ? 1.0f : 0.0f; }});
}

SceneUnloadWait::SceneUnloadWait(Engine::Scene& scene) : SceneUnloadWait(std::string(scene.Name())) {}

}  // namespace Vantorel
