#include "engine/scene/scene.hpp"

#include <algorithm>
#include <utility>

#include "engine/core/console.hpp"
#include "engine/core/time.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/scene_world.hpp"

namespace Engine {

namespace {

/// Loads and unloads that one frame's end runs at most. A scene that asks for itself again on every load would
/// otherwise never let the frame end; the rest waits for the next frame.
constexpr int kMaxSceneRequestsPerFrame = 64;

constexpr int kWaiting = 0;
constexpr int kDone = 1;
constexpr int kFailed = -1;

SceneWorld& World() {
    return SceneWorld::Get();
}

bool IsListed(const Scene* scene) {
    const auto& scenes = World().scenes;
    return std::any_of(scenes.begin(), scenes.end(), [&](const auto& owned) { return owned.get() == scene; });
}

}  // namespace

std::vector<SceneObject*> Scene::Roots() const {
    std::vector<SceneObject*> roots;
    roots.reserve(roots_.size());
    for (const auto& root : roots_) {
        if (root->IsAlive()) {
            roots.push_back(root.get());
        }
    }
    return roots;
}

bool SceneLoad::IsDone() const {
    return state_ && *state_ != kWaiting;
}

bool SceneLoad::Failed() const {
    return state_ && *state_ == kFailed;
}

void Scenes::SetSource(std::function<bool(std::string_view name)> has,
                       std::function<void(std::string_view name, Scene& scene)> build,
                       std::function<void(std::string_view name)> prefetch) {
    World().sceneSourceHas = std::move(has);
    World().sceneSourceBuild = std::move(build);
    World().sceneSourcePrefetch = std::move(prefetch);
}

void Scenes::WhenActive(std::function<void()> call) {
    auto& world = World();
    if (world.loading != nullptr && world.loading->building_) {
        world.whenActive.push_back(std::move(call));
    } else {
        call();
    }
}

void Scenes::Register(std::string name, SceneBuilder builder) {
    World().registeredScenes[std::move(name)] = std::move(builder);
}

void Scenes::ForgetRegistered() {
    World().registeredScenes.clear();
}

void Scenes::ForgetReplaced() {
    World().replacedScenes = false;
}

SceneWorld::BuildResult SceneWorld::BuildScene(std::string_view name, Scene& scene) {
    auto& world = World();
    const auto registered = world.registeredScenes.find(std::string(name));
    const bool isRegistered = registered != world.registeredScenes.end();
    if (!isRegistered && !(world.sceneSourceHas && world.sceneSourceHas(name))) {
        return BuildResult::NotAScene;
    }
    scene.name_ = std::string(name);
    scene.building_ = true;
    Scene* outer = world.loading;
    world.loading = &scene;
    bool built = false;
    Guard(
        [&] {
            if (isRegistered) {
                if (registered->second) {
                    registered->second(scene);
                }
            } else {
                world.sceneSourceBuild(name, scene);
            }
            built = true;
        },
        [&] { return fmt::format("building the scene {}", scene.name_); });
    world.loading = outer;
    scene.building_ = false;
    return built ? BuildResult::Built : BuildResult::Failed;
}

void SceneWorld::DiscardBuilt(std::unique_ptr<Scene> scene) {
    auto& world = World();
    world.whenActive.clear();
    for (auto& root : scene->roots_) {
        world.DiscardUnborn(std::move(root));
    }
    // What the failed build kept across loads goes with it, rather than waking with the next scene.
    for (const auto& kept : std::exchange(world.keptWhileBuilding, {})) {
        if (SceneObject* root = kept.Get()) {
            if (auto owned = world.Detach(*root)) {
                world.DiscardUnborn(std::move(owned));
            }
        }
    }
    scene->roots_.clear();
    world.deadScenes_.push_back(std::move(scene));
}

bool Scenes::Exists(std::string_view name) {
    auto& world = World();
    return world.registeredScenes.contains(std::string(name)) || (world.sceneSourceHas && world.sceneSourceHas(name));
}

SceneLoad Scenes::Load(std::string name, LoadMode mode) {
    auto& world = World();
    ++world.loadCount;
    // Asked for while a scene is built (the first level, from the menu's own start), the load runs only after
    // the rest of that build: its content is read ahead meanwhile. A registered scene hides the source's.
    if (world.sceneSourcePrefetch && !world.registeredScenes.contains(name)) {
        try {
            world.sceneSourcePrefetch(name);
        } catch (...) {
            // The load itself reports what is wrong.
        }
    }
    SceneLoad load;
    load.state_ = std::make_shared<int>(kWaiting);
    world.sceneRequests.push_back({std::move(name), mode, false, load.state_});
    return load;
}

void Scenes::Unload(std::string_view name) {
    World().sceneRequests.push_back({std::string(name), LoadMode::Single, true, nullptr});
}

Scene& Scenes::Active() {
    auto& world = World();
    if (world.loading != nullptr) {
        return *world.loading;
    }
    if (world.active != nullptr && IsListed(world.active)) {
        return *world.active;
    }
    if (world.scenes.empty()) {
        // Objects made before any scene was loaded (tests, tools) live here.
        auto untitled = std::make_unique<Scene>();
        untitled->name_ = "Untitled";
        untitled->loaded_ = true;
        world.scenes.push_back(std::move(untitled));
        SceneWorld::StructureChanged();
    }
    return *world.scenes.front();
}

void Scenes::SetActive(Scene& scene) {
    if (IsListed(&scene)) {
        World().active = &scene;
    } else {
        Console::Error("The scene {} is not loaded and cannot be made active", scene.Name());
    }
}

Scene* Scenes::Find(std::string_view name) {
    for (const auto& scene : World().scenes) {
        if (scene->Name() == name) {
            return scene.get();
        }
    }
    Scene& kept = Kept();
    return kept.Name() == name ? &kept : nullptr;
}

std::vector<Scene*> Scenes::Loaded() {
    std::vector<Scene*> loaded;
    for (const auto& scene : World().scenes) {
        loaded.push_back(scene.get());
    }
    return loaded;
}

Scene& Scenes::Kept() {
    auto& world = World();
    if (!world.kept) {
        world.kept = std::make_unique<Scene>();
        world.kept->name_ = "KeptAcrossLoads";
        world.kept->loaded_ = true;
        SceneWorld::StructureChanged();
    }
    return *world.kept;
}

Event<Scene&, LoadMode>& Scenes::SceneLoaded() {
    static auto* event = new Event<Scene&, LoadMode>();
    return *event;
}

Event<Scene&>& Scenes::SceneUnloaded() {
    static auto* event = new Event<Scene&>();
    return *event;
}

void SceneWorld::UnloadScene(Scene& scene) {
    auto& world = World();
    for (SceneObject* root : scene.Roots()) {
        world.DestroyObjectNow(*root);
    }
    scene.loaded_ = false;
    if (world.active == &scene) {
        world.active = nullptr;
    }
    const auto found = std::find_if(world.scenes.begin(), world.scenes.end(),
                                    [&](const auto& owned) { return owned.get() == &scene; });
    if (found == world.scenes.end()) {
        return;
    }
    auto owned = std::move(*found);
    world.scenes.erase(found);
    SceneWorld::StructureShrank();
    Scenes::SceneUnloaded().Raise(scene);
    world.deadScenes_.push_back(std::move(owned));  // Handlers may still hold it until the frame's end.
}

void SceneWorld::RunLoad(const SceneRequest& request) {
    auto& world = World();
    auto owned = std::make_unique<Scene>();
    Scene& scene = *owned;
    const BuildResult result = BuildScene(request.name, scene);
    if (result != BuildResult::Built) {
        if (result == BuildResult::NotAScene) {
            Console::Error("There is no scene named \"{}\"", request.name);
        }
        DiscardBuilt(std::move(owned));
        *request.state = kFailed;
        return;
    }
    if (request.mode == LoadMode::Single) {
        for (Scene* loaded : Scenes::Loaded()) {
            UnloadScene(*loaded);
            world.replacedScenes = true;
        }
    }
    scene.loaded_ = true;
    world.scenes.push_back(std::move(owned));
    SceneWorld::StructureChanged();
    if (request.mode == LoadMode::Single) {
        world.active = &scene;
        Time::MarkSceneLoaded();
    }
    // Objects made by the OnCreate calls below belong to this scene as well.
    Scene* outer = world.loading;
    world.loading = &scene;
    // Every object of the scene reads as active before the first OnCreate runs.
    std::vector<SceneObject*> marked;
    for (SceneObject* root : scene.Roots()) {
        if (root->ActiveSelf() && !root->ActiveInHierarchy()) {
            root->activeInHierarchy_ = true;
            SceneWorld::MarkActive(*root, marked);
        }
    }
    for (const auto& kept : std::exchange(world.keptWhileBuilding, {})) {
        SceneObject* root = kept.Get();
        if (root != nullptr && root->ActiveSelf() && !root->ActiveInHierarchy()) {
            root->activeInHierarchy_ = true;
            SceneWorld::MarkActive(*root, marked);
        }
    }
    world.RunActivation(marked);
    for (auto& call : std::exchange(world.whenActive, {})) {
        Guard(call, [&] { return fmt::format("the content tools of the scene {}", scene.name_); });
    }
    world.loading = outer;
    *request.state = kDone;
    Scenes::SceneLoaded().Raise(scene, request.mode);
}

void Scenes::RunPending() {
    auto& world = World();
    // Requests made while this runs (by builders, hooks or handlers) join the queue and run now too.
    for (int done = 0; done < kMaxSceneRequestsPerFrame && !world.sceneRequests.empty(); ++done) {
        const auto request = std::move(world.sceneRequests.front());
        world.sceneRequests.pop_front();
        if (request.unload) {
            if (Scene* scene = Find(request.name); scene != nullptr && scene != world.kept.get()) {
                world.UnloadScene(*scene);
            }
        } else {
            // A load that follows one which replaced the scenes before, in the same frame (the level that a menu
            // asks for as it is created), builds where those scenes' objects were: they are freed first, so that
            // the frame does not hold the scenes before beside the two it builds. Their scenes wait as ever.
            if (world.replacedScenes) {
                world.FreeDeadObjects();
            }
            world.RunLoad(request);
        }
    }
    if (!world.sceneRequests.empty()) {
        Console::Warning("{} scene loads wait for the next frame", world.sceneRequests.size());
    }
}

bool Scenes::HasPending() {
    return !World().sceneRequests.empty();
}

int Scenes::LoadCount() {
    return World().loadCount;
}

}  // namespace Engine
