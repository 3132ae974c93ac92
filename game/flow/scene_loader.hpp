#pragma once
// Loads a level's scene by name, alone or into the main scene, and tells the caller its root objects one frame
// later, or that it failed. The level flow unloads the current level, then loads the next one additively.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/scene.hpp"

namespace Engine {
class SceneObject;
}

namespace GameCore::Utils {

class SceneLoader : public Engine::Component {
public:
    using SuccessAction = std::function<void(const std::vector<Engine::SceneObject*>& roots)>;
    using FailAction = std::function<void()>;

    /// The loader of the loaded scenes; made on an object of its own that survives loads when there is none.
    static SceneLoader& Instance();

    /// Asks for the scene now (it is built at the frame's end) and checks it one frame later.
    void LoadScene(std::string name, SuccessAction onSuccess, FailAction onFail, bool additive);
    /// The same, watched frame by frame until the engine reports the load done.
    void LoadSceneAsync(std::string name, SuccessAction onSuccess, FailAction onFail, bool additive);
    /// Unloads the scene last asked for; nothing when that failed or none was asked for.
    void UnloadCurrentScene();
    /// The name last asked for; empty after a failed load.
    const std::string& LoadedScene() const { return sceneName_; }

    /// Loads the active scene again by its name, replacing everything; nothing when it has no name.
    static void ReloadApplication();

protected:
    void OnFrame() override;
    void OnDestroy() override;

private:
    Engine::Routine CheckScene(Engine::SceneLoad load);

    static inline Engine::Ref<SceneLoader> instance_;
    static inline bool instanceIsReady_ = false;

    std::string sceneName_;
    std::optional<Engine::SceneLoad> asyncOperation_;
    SuccessAction actionOnSuccess_;
    FailAction actionOnFail_;
};

}  // namespace GameCore::Utils
