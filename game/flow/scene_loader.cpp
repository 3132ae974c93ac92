/*
 * Loads scenes through one shared component and reports the outcome by callback. Both load calls
 * store the name and callbacks in the same members and end in CheckScene, a routine that waits for
 * the load and looks the scene up by name; the async call gets there through polling in OnFrame.
 * Because that state is shared, a request made before the last one has reported replaces its name
 * and callbacks.
 */
#include "game/flow/scene_loader.hpp"

#include "engine/core/type.hpp"
#include "engine/scene/scene_object.hpp"

ENGINE_TYPE(GameCore::Utils::SceneLoader, Engine::Component);

namespace GameCore::Utils {

SceneLoader& SceneLoader::Instance() {
    if (!instanceIsReady_ || !instance_) {
        instanceIsReady_ = true;
        instance_ = Engine::SceneObject::FindFirst<SceneLoader>(false);  // An inactive one could run no check.
        if (!instance_) {
            auto& object = Engine::SceneObject::Create("SceneLoader");
            instance_ = &object.AddComponent<SceneLoader>();
            // A Single load replaces the scene, and the loader must outlive it for CheckScene to
            // report.
            object.KeepAcrossLoads();
        }
    }
    return *instance_;
}

void SceneLoader::LoadScene(std::string name, SuccessAction onSuccess, FailAction onFail, bool additive) {
    sceneName_ = std::move(name);
    actionOnSuccess_ = std::move(onSuccess);
    actionOnFail_ = std::move(onFail);
    const auto load =
        Engine::Scenes::Load(sceneName_, additive ? Engine::LoadMode::Additive : Engine::LoadMode::Single);
    StartRoutine(CheckScene(load));
}

void SceneLoader::LoadSceneAsync(std::string name, SuccessAction onSuccess, FailAction onFail, bool additive) {
    sceneName_ = std::move(name);
    actionOnSuccess_ = std::move(onSuccess);
    actionOnFail_ = std::move(onFail);
    asyncOperation_ =
        Engine::Scenes::Load(sceneName_, additive ? Engine::LoadMode::Additive : Engine::LoadMode::Single);
    // OnFrame switches the component off when no operation is left, so each async request has to
    // switch it on again.
    SetEnabled(true);
}

void SceneLoader::OnFrame() {
    if (!asyncOperation_) {
        SetEnabled(false);
        return;
    }
    if (asyncOperation_->IsDone()) {
        const auto load = *asyncOperation_;
        // Cleared before the routine starts, so that the next frame finds no operation instead of
        // starting a second check.
        asyncOperation_.reset();
        StartRoutine(CheckScene(load));
    }
}

void SceneLoader::UnloadCurrentScene() {
    if (!sceneName_.empty()) {
        Engine::Scenes::Unload(sceneName_);
    }
}

void SceneLoader::ReloadApplication() {
    const std::string name = Engine::Scenes::Active().Name();
    if (!name.empty()) {
        Engine::Scenes::Load(name, Engine::LoadMode::Single);
    }
}

Engine::Routine SceneLoader::CheckScene(Engine::SceneLoad load) {
    co_await Engine::NextFrame();
    // Asked outside a frame (at start-up), the load runs at the end of the frame this wait resumes in.
    while (!load.IsDone()) {
        co_await Engine::NextFrame();
    }
    const Engine::Scene* scene = Engine::Scenes::Find(sceneName_);
    std::vector<Engine::SceneObject*> roots;
    if (scene) {
        roots = scene->Roots();
    }
    // A scene that is not found and one without root objects both count as failures.
    if (!roots.empty()) {
        if (actionOnSuccess_) {
            // A copy: the callback may start the next load, which replaces the stored one.
            const auto onSuccess = actionOnSuccess_;
            onSuccess(roots);
        }
        co_return;
    }
    // Emptied before the callback runs, so that a load started inside it keeps its new name.
    sceneName_.clear();
    if (actionOnFail_) {
        const auto onFail = actionOnFail_;
        onFail();
    }
}

void SceneLoader::OnDestroy() {
    if (instance_ == this || !instance_) {
        instanceIsReady_ = false;
    }
    actionOnSuccess_ = nullptr;
    actionOnFail_ = nullptr;
}

}  // namespace GameCore::Utils
