#pragma once
// Scenes and their loading. Loads are deferred to the end of the frame and run in the order asked, those asked
// for while loading included, so a scene has its roots one frame after the request. An unload runs before a
// later load of the same name, and unloading what is gone is harmless.

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.hpp"

namespace Engine {

class SceneObject;

enum class LoadMode {
    Single,    ///< Replaces every loaded scene; objects kept across loads stay.
    Additive,  ///< Adds to the loaded scenes.
};

class Scene {
public:
    const std::string& Name() const { return name_; }
    bool IsLoaded() const { return loaded_; }
    /// Roots in order. The objects kept across loads belong to a scene of their own, "KeptAcrossLoads".
    std::vector<SceneObject*> Roots() const;
    size_t RootCount() const { return roots_.size(); }

private:
    friend class Scenes;
    friend class SceneObject;
    friend class SceneWorld;
    friend struct SceneAccess;

    std::string name_;
    bool loaded_ = false;
    bool building_ = false;  ///< Its content is being built: its objects wait to be activated.
    std::vector<std::unique_ptr<SceneObject>> roots_;
};

/// A load that is asked for: done once the scene has been built at a frame's end.
class SceneLoad {
public:
    bool IsDone() const;
    float Progress() const { return IsDone() ? 1.0f : 0.0f; }
    bool Failed() const;  ///< The name is not a scene, or building it failed.

private:
    friend class Scenes;
    std::shared_ptr<int> state_;  ///< 0 waiting, 1 done, -1 failed.
};

/// Builds a scene's content into it. Content files register one builder for all their scenes.
using SceneBuilder = std::function<void(Scene& scene)>;

class Scenes {
public:
    /// The scenes that can be loaded: `has` says whether `name` is one, without building it; `build` fills the
    /// scene and throws when it cannot, which fails that load with the one report of what was wrong. `prefetch`,
    /// when given, is told of each load as it is asked for, so that the source can read ahead what the build at
    /// the frame's end will need; it reports nothing, and what it throws is ignored.
    static void SetSource(std::function<bool(std::string_view name)> has,
                          std::function<void(std::string_view name, Scene& scene)> build,
                          std::function<void(std::string_view name)> prefetch = {});
    /// A scene built by code, for tests and tools. It hides a content scene of the same name.
    static void Register(std::string name, SceneBuilder builder);
    /// Forgets every scene registered by code: the source's scenes of those names are found again.
    static void ForgetRegistered();
    /// Forgets that a load replaced the scenes since the last frame, which would leave what the next frame destroys
    /// to the frame after it: for a reset between tests that share one process, after its unloads have run.
    static void ForgetReplaced();
    static bool Exists(std::string_view name);

    static SceneLoad Load(std::string name, LoadMode mode = LoadMode::Single);
    static void Unload(std::string_view name);

    static Scene& Active();  ///< The first loaded scene, or the scene being loaded, or an empty "Untitled".
    static void SetActive(Scene& scene);
    static Scene* Find(std::string_view name);
    static std::vector<Scene*> Loaded();  ///< In load order; the kept objects' scene is not listed.
    static Scene& Kept();

    /// Runs `call` once the objects being built are active: at once outside a scene's build, else right after that
    /// scene's objects have been created. What it throws is reported as that scene's.
    static void WhenActive(std::function<void()> call);

    /// Raised after a scene has been built and its objects created.
    static Event<Scene&, LoadMode>& SceneLoaded();
    static Event<Scene&>& SceneUnloaded();

    /// Runs the loads and unloads that were asked for. Driven by the loop at the end of a frame.
    static void RunPending();
    static bool HasPending();
    /// Loads asked for since the start of the process.
    static int LoadCount();
};

}  // namespace Engine
