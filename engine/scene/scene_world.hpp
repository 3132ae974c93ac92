#pragma once
// The scene layer's private state and the lifecycle steps that every public call shares: activation and its
// hooks, the per-frame lists, pending starts, destruction and the memory it waits to release. Only engine/scene
// includes this.

#include <fmt/core.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/errors.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/loop.hpp"
#include "engine/scene/scene.hpp"

namespace Engine {

class SceneWorld {
public:
    /// The per-frame lists, in the order a frame runs them.
    enum HookList { kPhysicsList = 0, kFrameList = 1, kLateList = 2, kHookListCount = 3 };

    /// Lives for the whole process and is never freed, so objects may outlive every other static.
    static SceneWorld& Get();

    /// Counts the changes to what a search of the scenes can find: objects and components made, copied or
    /// destroyed, switched on or off, moved in the tree, and scenes coming and going. Searches remember their
    /// answers while it stands still.
    static uint64_t StructureVersion() { return structureVersion_; }
    static void StructureChanged() {
        ++structureVersion_;
        ++searchVersion_;
        ++gainVersion_;
    }
    /// A change that only takes away (an object or component destroyed, a scene unloaded): what a search found
    /// nothing of before is still not there, so such an answer stands (see GainVersion).
    static void StructureShrank() {
        ++structureVersion_;
        ++searchVersion_;
    }
    /// As StructureVersion, less the switching of objects on and off, which effects and screens do many times a
    /// run: a remembered search for one kind of component forgets its answer only when objects that carry that
    /// kind are switched (see ForgetSearches).
    static uint64_t SearchVersion() { return searchVersion_; }
    /// As SearchVersion, less what only takes away: while it stands, a search that found nothing would find
    /// nothing again. A scene's unload destroys every object of it, and the destroy hooks on the way look up
    /// what was already gone (the game's manager): each such look walked every object left.
    static uint64_t GainVersion() { return gainVersion_; }
    /// Whether a remembered search's answer still holds.
    static bool Remembered(const Detail::SearchMemo& memo);
    /// An object's own switch was flipped; what that changes in the hierarchy is told to ForgetSearches.
    static void ActiveSelfChanged() { ++structureVersion_; }
    /// Counts the components switched on or off by their own flag (an object's switch is a structure change):
    /// with StructureVersion it tells whether what is enabled in the scenes may differ from an earlier look.
    static uint64_t SwitchVersion() { return switchVersion_; }
    static void ComponentSwitched() { ++switchVersion_; }
    /// Lists a remembered search by kind, so that switching objects on or off can forget it.
    void ListSearch(Detail::SearchMemo& memo);
    /// The objects were just switched on or off in the hierarchy: the listed searches for the kinds of component
    /// they carry forget their answers.
    void ForgetSearches(const std::vector<SceneObject*>& switched);

    // Lifecycle. Every call tolerates hooks that deactivate or destroy anything, this object included.
    /// `object.activeInHierarchy_` was just set: OnCreate and OnEnable down the subtree.
    void ActivateTree(SceneObject& object);
    /// `object.activeInHierarchy_` was just cleared: OnDisable down the subtree; routines end.
    void DeactivateTree(SceneObject& object);
    /// Sets the flag down the subtree of `object` (whose own flag is set) and lists the objects, parents first.
    static void MarkActive(SceneObject& object, std::vector<SceneObject*>& marked);
    /// OnCreate and OnEnable for the components of objects that `MarkActive` listed.
    void RunActivation(const std::vector<SceneObject*>& objects);
    /// Whether an object under `parent` (or a root of `scene`) with `activeSelf` is active in the hierarchy.
    static bool WouldBeActive(bool activeSelf, const SceneObject* parent, const Scene* scene);
    void CreateComponent(Component& component);
    void EnableComponent(Component& component);
    void DisableComponent(Component& component);
    void DestroyObjectNow(SceneObject& object);
    void DestroyComponentNow(Component& component);
    /// Ends the lives of a subtree that never met a hook (a scratch build), and queues its memory.
    void DiscardUnborn(std::unique_ptr<SceneObject> object);

    // Copying.
    static std::unique_ptr<Component> CloneComponent(const Component& original);
    /// A detached copy of the subtree; `copies` maps originals to copies, `components` lists the copied
    /// components (transforms aside) with their originals.
    std::unique_ptr<SceneObject> CopyTree(const SceneObject& original,
                                          std::unordered_map<const Object*, Object*>& copies,
                                          std::vector<std::pair<Component*, const Component*>>& components);

    // Per-frame lists.
    void Register(Component& component);
    void Unregister(Component& component);
    void Unregister(Component& component, HookList list);
    void RunHooks(HookList list);
    void RunStarts();
    /// Components in a per-frame list; what a frame pays for.
    size_t HookCount(HookList list) const;

    // Destruction.
    void RequestDestroy(SceneObject* object, Component* component, float delaySeconds);
    void RunDestruction();
    /// Frees what was destroyed. Called only where no callback can be on the stack.
    void FreeDead();
    /// Frees the objects and components that were destroyed, and leaves the scenes unloaded with them to FreeDead:
    /// handlers of SceneUnloaded may hold one until the frame's end. Called only where no callback can be on the
    /// stack.
    void FreeDeadObjects();
    /// Set by a load that replaced the scenes before (LoadMode::Single); the frame's loop takes it back.
    bool replacedScenes = false;

    /// Takes `object` out of its parent's children or its scene's roots. Null when it was in neither.
    std::unique_ptr<SceneObject> Detach(SceneObject& object);
    static void SetSceneOfTree(SceneObject& object, Scene* scene);

    /// Calls a hook, reporting an exception that leaves it as "<hook> of <component description>".
    template <class Call>
    static void CallHook(Component& component, const char* hook, Call&& call) {
        Guard(std::forward<Call>(call), [&] { return fmt::format("{} of {}", hook, component.Describe()); });
    }

    // Scenes.
    struct SceneRequest {
        std::string name;
        LoadMode mode = LoadMode::Single;
        bool unload = false;
        std::shared_ptr<int> state;
    };
    std::vector<std::unique_ptr<Scene>> scenes;  ///< Loaded, in load order.
    std::unique_ptr<Scene> kept;
    Scene* active = nullptr;   ///< Set by Scenes::SetActive; else the first loaded scene is active.
    Scene* loading = nullptr;  ///< The scene being built and activated.
    /// Roots that a scene's builder kept across loads; they are activated with that scene.
    std::vector<Ref<SceneObject>> keptWhileBuilding;
    /// Calls that wait for the scene being built to be activated.
    std::vector<std::function<void()>> whenActive;
    std::deque<SceneRequest> sceneRequests;
    std::unordered_map<std::string, SceneBuilder> registeredScenes;
    std::function<bool(std::string_view)> sceneSourceHas;
    std::function<void(std::string_view, Scene&)> sceneSourceBuild;
    std::function<void(std::string_view)> sceneSourcePrefetch;
    int loadCount = 0;
    enum class BuildResult { Built, NotAScene, Failed };
    /// Builds `name` into `scene`, whose objects stay inactive meanwhile. A builder's exception is reported here.
    BuildResult BuildScene(std::string_view name, Scene& scene);
    /// Frees a scene whose objects never met a hook, with the objects its build kept across loads.
    void DiscardBuilt(std::unique_ptr<Scene> scene);
    /// Destroys every object of a loaded scene (OnDisable, OnDestroy) and takes the scene off the list.
    void UnloadScene(Scene& scene);
    void RunLoad(const SceneRequest& request);

    // The frame.
    struct System {
        std::string name;
        std::function<void()> run;
    };
    std::vector<System> systems[static_cast<int>(FramePhase::Commit) + 1];
    std::vector<std::function<void()>> loadHooks[3];
    bool loadStageRan[3] = {};
    bool drawing = false;
    bool drawingEveryFrame = true;
    bool running = false;
    bool paused = false;
    bool focused = true;
    double lastDrawMilliseconds = 0;
    int lastPhysicsSteps = 0;
    /// By address, which costs no hash of the type's name: a name met twice is listed once (CreatedComponentTypes).
    std::unordered_set<const std::type_info*> createdTypes;

private:
    static inline uint64_t structureVersion_ = 1;
    static inline uint64_t searchVersion_ = 1;
    static inline uint64_t gainVersion_ = 1;
    static inline uint64_t switchVersion_ = 1;
    /// Which of the listed searches a class of component answers, worked out when a class is first switched.
    struct SearchKinds {
        size_t listedUpTo = 0;  ///< The searches that `matches` has been worked out for.
        uint64_t matches = 0;   ///< Bit i: the class is of the kind of search i.
    };
    static constexpr size_t kSearchBits = 64;
    struct DestroyRequest {
        Ref<SceneObject> object;
        Ref<Component> component;
        double due = 0;  ///< Game time.
    };

    SceneWorld() = default;
    void EndLives(SceneObject& object);
    void CallDestroyHooks(SceneObject& object);

    std::vector<Component*> hooks_[kHookListCount];
    std::vector<Ref<Component>> pendingStarts_;
    std::vector<DestroyRequest> destroyQueue_;
    std::vector<DestroyRequest> delayedDestroys_;
    std::vector<std::unique_ptr<SceneObject>> deadObjects_;
    std::vector<std::unique_ptr<Component>> deadComponents_;
    std::vector<std::unique_ptr<Scene>> deadScenes_;
    std::vector<Detail::SearchMemo*> searches_;
    std::unordered_map<const std::type_info*, SearchKinds> searchKinds_;

    friend class Scenes;
};

/// Bits of Component::frameHooks_: the base hook ran, so the class does not override it.
inline constexpr uint8_t kHookNotOverridden[SceneWorld::kHookListCount] = {1, 2, 4};

}  // namespace Engine
