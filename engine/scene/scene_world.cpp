/*
 * Runs the lives of scene objects: switches subtrees on and off, calls component hooks, and ends
 * and frees what is destroyed. Activation marks a whole subtree, then calls OnCreate and OnEnable;
 * a component not yet started waits in pendingStarts_ until RunStarts calls OnStart and puts it in
 * hooks_, the lists RunHooks walks. Destruction, queued or immediate, calls the closing hooks,
 * ends the lives and parks the owners in the dead lists. Hooks can re-enter this code, so flags
 * are set before a hook is called and state is tested again after it. Walks hold raw pointers, so
 * the dead lists may be freed only when no callback is running.
 */
#include "engine/scene/scene_world.hpp"

#include <algorithm>

#include "engine/core/console.hpp"
#include "engine/core/scheduler.hpp"
#include "engine/core/time.hpp"

namespace Engine {

namespace {

/// A list that a walk borrows and gives back, so that switching an object on or off allocates nothing once warm.
/// Hooks switch other objects meanwhile, so each walk holds a list of its own.
template <class T>
class Borrowed {
public:
    // Takes over a spare list with the capacity it grew earlier; with none to spare, as in a
    // deeper nested walk, it starts with an empty one.
    Borrowed() {
        auto& spare = Spare();
        if (!spare.empty()) {
            list_ = std::move(spare.back());
            spare.pop_back();
        }
    }
    ~Borrowed() {
        // Clearing drops the pointers but keeps the capacity, which is what the next borrower
        // gains.
        list_.clear();
        Spare().push_back(std::move(list_));
    }
    Borrowed(const Borrowed&) = delete;
    Borrowed& operator=(const Borrowed&) = delete;

    std::vector<T*>& operator*() { return list_; }
    std::vector<T*>* operator->() { return &list_; }

private:
    static std::vector<std::vector<T*>>& Spare() {
        // Never destroyed: objects may still be switched off while the program's statics go.
        thread_local auto* spare = new std::vector<std::vector<T*>>();
        return *spare;
    }
    std::vector<T*> list_;
};

/// Hooks may add or remove components and children while a subtree is walked; a walk goes over this copy.
/// Pointers in it stay valid because destroyed memory is only released between callbacks.
template <class T>
class Snapshot : public Borrowed<T> {
public:
    explicit Snapshot(const std::vector<std::unique_ptr<T>>& owners) {
        for (const auto& owner : owners) {
            (*this)->push_back(owner.get());
        }
    }
    auto begin() { return (*this)->begin(); }
    auto end() { return (*this)->end(); }
};

}  // namespace

// Held by a pointer that is not deleted here, so no static destructor takes the world down while
// the program's other statics go.
SceneWorld& SceneWorld::Get() {
    static SceneWorld* world = new SceneWorld();
    return *world;
}

// The parent's flag already sums up all its ancestors, so one level is enough. A root depends on
// its scene instead: while the scene is being built, even a root with activeSelf set counts as
// inactive.
bool SceneWorld::WouldBeActive(bool activeSelf, const SceneObject* parent, const Scene* scene) {
    if (!activeSelf) {
        return false;
    }
    if (parent != nullptr) {
        return parent->activeInHierarchy_;
    }
    return scene != nullptr && !scene->building_;
}

// Lists parents before their children, the order in which RunActivation calls their hooks. The
// flag of `object` itself is the caller's to set; a child switched off by itself keeps its whole
// subtree out.
void SceneWorld::MarkActive(SceneObject& object, std::vector<SceneObject*>& marked) {
    marked.push_back(&object);
    for (const auto& child : object.children_) {
        if (child->IsAlive() && !child->destroying_ && child->activeSelf_ && !child->activeInHierarchy_) {
            child->activeInHierarchy_ = true;
            MarkActive(*child, marked);
        }
    }
}

void SceneWorld::RunActivation(const std::vector<SceneObject*>& objects) {
    for (SceneObject* object : objects) {
        for (Component* component : Snapshot(object->components_)) {
            if (!object->IsAlive() || object->destroying_ || !object->activeInHierarchy_) {
                break;  // A hook switched it off again, or destroyed it.
            }
            // An earlier hook may have destroyed this component, which the snapshot still lists.
            if (!component->IsAlive() || component->object_ != object) {
                continue;
            }
            // OnCreate runs once in a life; switching an object off and on again gives its
            // components only OnEnable.
            if (!component->created_) {
                CreateComponent(*component);
                if (!object->activeInHierarchy_ || !component->IsAlive()) {
                    continue;
                }
            }
            // enabledHooked_ keeps OnEnable from running twice when a hook switched the object off
            // and on, and the nested activation has already dealt with this component.
            if (component->enabled_ && !component->enabledHooked_) {
                EnableComponent(*component);
            }
        }
    }
}

void SceneWorld::ActivateTree(SceneObject& object) {
    // The whole subtree reads as active before the first of its hooks runs, so that each hook finds the others.
    Borrowed<SceneObject> marked;
    MarkActive(object, *marked);
    // Done before the hooks run, or a search made inside one could return an answer from before
    // the switch.
    ForgetSearches(*marked);
    RunActivation(*marked);
}

// As with ActivateTree, the caller changes the flag of `object` first. Only children that read as
// active are followed, since nothing below an inactive one is active.
void SceneWorld::DeactivateTree(SceneObject& object) {
    Borrowed<SceneObject> marked;
    const auto mark = [&marked](const auto& self, SceneObject& at) -> void {
        marked->push_back(&at);
        for (const auto& child : at.children_) {
            if (child->activeInHierarchy_) {
                child->activeInHierarchy_ = false;
                self(self, *child);
            }
        }
    };
    mark(mark, object);
    ForgetSearches(*marked);
    for (SceneObject* at : *marked) {
        for (Component* component : Snapshot(at->components_)) {
            if (at->activeInHierarchy_) {
                break;  // A hook switched it on again; that activation did the rest.
            }
            if (!component->IsAlive() || component->object_ != at || !component->created_) {
                continue;
            }
            if (component->enabledHooked_) {
                DisableComponent(*component);
            }
            // This also reaches created components that were not enabled. It is skipped when
            // OnDisable switched the object back on.
            if (!at->activeInHierarchy_ && component->IsAlive()) {
                Scheduler::ComponentDeactivated(*component);
            }
        }
    }
}

// Nothing found is an answer that outlives changes which only take away. Found at search version 7
// and gain version 3, it still holds at search version 9 while the gain version is 3; a found
// component would have to be searched for again.
bool SceneWorld::Remembered(const Detail::SearchMemo& memo) {
    return memo.version != 0 &&
           (memo.version == searchVersion_ || (memo.foundNothing && memo.gainVersion == gainVersion_));
}

// The memo is kept by address, and its place in the list is its bit number in the masks of
// ForgetSearches, so the order must not change.
void SceneWorld::ListSearch(Detail::SearchMemo& memo) {
    searches_.push_back(&memo);
}

void SceneWorld::ForgetSearches(const std::vector<SceneObject*>& switched) {
    const bool anyRemembered = std::any_of(searches_.begin(), searches_.end(),
                                           [](const Detail::SearchMemo* memo) { return Remembered(*memo); });
    if (!anyRemembered) {
        return;  // A scene being loaded, say: every answer is already forgotten.
    }
    // Searches past the bits of a mask are forgotten at every switch.
    uint64_t forget = 0;
    for (const SceneObject* object : switched) {
        for (const auto& owned : object->components_) {
            const Component& component = *owned;
            SearchKinds& kinds = searchKinds_[&typeid(component)];
            // Each concrete class is tested once against each search, and the result is kept in
            // its mask. If a class was tested when 3 searches were listed and there are now 5,
            // only bits 3 and 4 are worked out.
            for (; kinds.listedUpTo < std::min(searches_.size(), kSearchBits); ++kinds.listedUpTo) {
                if (searches_[kinds.listedUpTo]->isOfKind(component)) {
                    kinds.matches |= uint64_t{1} << kinds.listedUpTo;
                }
            }
            forget |= kinds.matches;
        }
    }
    for (size_t i = 0; i < searches_.size(); ++i) {
        // A mask of binary 101 forgets searches 0 and 2. The bound is tested first so that the
        // shift is not reached for an index past the bits.
        if (i >= kSearchBits || (forget & (uint64_t{1} << i)) != 0) {
            searches_[i]->version = 0;
        }
    }
}

void SceneWorld::CreateComponent(Component& component) {
    // Set before the hook, so that an activation started inside OnCreate does not create the
    // component again.
    component.created_ = true;
    createdTypes.insert(&typeid(component));
    CallHook(component, "OnCreate", [&] { component.OnCreate(); });
}

void SceneWorld::EnableComponent(Component& component) {
    component.enabledHooked_ = true;
    CallHook(component, "OnEnable", [&] { component.OnEnable(); });
    if (!component.IsAlive() || !component.enabledHooked_) {
        return;
    }
    // A component that has started goes straight back to the frame lists; one that has not must
    // meet OnStart first. Switching it off and on before then queues it twice, and RunStarts
    // passes over the second entry because started_ is set.
    if (component.started_) {
        Register(component);
    } else {
        pendingStarts_.emplace_back(component);
    }
}

void SceneWorld::DisableComponent(Component& component) {
    component.enabledHooked_ = false;
    // Leaves the frame lists before OnDisable, so a pass of RunHooks under way no longer reaches
    // it.
    Unregister(component);
    CallHook(component, "OnDisable", [&] { component.OnDisable(); });
}

void SceneWorld::Register(Component& component) {
    for (int list = 0; list < kHookListCount; ++list) {
        // A set bit means the class does not override that hook, so the component is spared the
        // list. A slot below 0 means not listed, which makes registering twice harmless.
        if ((component.frameHooks_ & kHookNotOverridden[list]) == 0 && component.hookSlots_[list] < 0) {
            component.hookSlots_[list] = static_cast<int32_t>(hooks_[list].size());
            hooks_[list].push_back(&component);
        }
    }
}

void SceneWorld::Unregister(Component& component, HookList list) {
    int32_t& slot = component.hookSlots_[list];
    if (slot >= 0) {
        // The entry is emptied, not erased: erasing would shift the entries behind it, making
        // their slots wrong and upsetting a running pass. RunHooks closes the gaps.
        hooks_[list][slot] = nullptr;
        slot = -1;
    }
}

void SceneWorld::Unregister(Component& component) {
    for (int list = 0; list < kHookListCount; ++list) {
        Unregister(component, static_cast<HookList>(list));
    }
}

void SceneWorld::RunHooks(HookList list) {
    static constexpr const char* kNames[kHookListCount] = {"OnPhysicsStep", "OnFrame", "OnLateFrame"};
    auto& components = hooks_[list];
    // Components registered while the list runs wait for the next pass.
    const size_t count = components.size();
    for (size_t i = 0; i < count; ++i) {
        Component* component = components[i];
        if (component == nullptr || (list == kFrameList && component->frameIdle_)) {
            continue;
        }
        CallHook(*component, kNames[list], [&] {
            switch (list) {
                case kPhysicsList:
                    component->OnPhysicsStep();
                    break;
                case kFrameList:
                    component->OnFrame();
                    break;
                default:
                    component->OnLateFrame();
                    break;
            }
        });
    }
    // Closes the gaps in order and corrects the slots: [A, null, B, C] becomes [A, B, C], with B
    // at slot 1 and C at 2. It covers the full list, so components registered during the pass are
    // kept.
    size_t kept = 0;
    for (size_t i = 0; i < components.size(); ++i) {
        if (Component* component = components[i]) {
            component->hookSlots_[list] = static_cast<int32_t>(kept);
            components[kept++] = component;
        }
    }
    components.resize(kept);
}

size_t SceneWorld::HookCount(HookList list) const {
    return static_cast<size_t>(std::count_if(hooks_[list].begin(), hooks_[list].end(),
                                             [](const Component* component) { return component != nullptr; }));
}

void SceneWorld::RunStarts() {
    // OnStart may enable or create more components; they start in this same pass.
    for (size_t i = 0; i < pendingStarts_.size(); ++i) {
        Component* component = pendingStarts_[i].Get();
        // Destroyed, already started or switched off since it was queued. A component that is off
        // loses its entry here, and enabling it later queues it anew.
        if (component == nullptr || component->started_ || !component->enabledHooked_) {
            continue;
        }
        component->started_ = true;
        CallHook(*component, "OnStart", [&] { component->OnStart(); });
        // Registered only after OnStart, so no frame hook comes before it.
        if (component->IsAlive() && component->enabledHooked_) {
            Register(*component);
        }
    }
    pendingStarts_.clear();
}

void SceneWorld::RequestDestroy(SceneObject* object, Component* component, float delaySeconds) {
    if (object != nullptr) {
        object->destroyRequested_ = true;
    }
    // Holds refs, so a target that is gone by the time its turn comes is passed over. A delay of 2
    // at game time 10 gives a due time of 12.
    DestroyRequest request{Ref<SceneObject>(object), Ref<Component>(component), 0};
    if (delaySeconds > 0) {
        request.due = Time::GameTime() + delaySeconds;
        delayedDestroys_.push_back(std::move(request));
    } else {
        destroyQueue_.push_back(std::move(request));
    }
}

void SceneWorld::RunDestruction() {
    const double now = Time::GameTime();
    for (auto& request : delayedDestroys_) {
        if (request.due <= now) {
            destroyQueue_.push_back(request);
            // Marks the request as moved, for the erase below.
            request.due = -1;
        }
    }
    std::erase_if(delayedDestroys_, [](const DestroyRequest& request) { return request.due < 0; });
    // OnDestroy may ask for more; they go in this same pass.
    for (size_t i = 0; i < destroyQueue_.size(); ++i) {
        // A copy, since a hook may add to the queue and move its storage while this request is in
        // use.
        const DestroyRequest request = destroyQueue_[i];
        if (SceneObject* object = request.object.Get()) {
            DestroyObjectNow(*object);
        } else if (Component* component = request.component.Get()) {
            DestroyComponentNow(*component);
        }
    }
    destroyQueue_.clear();
}

// Takes the object out of its parent's children or its scene's roots and hands ownership to the
// caller. Null when no list owns it; scene_ is left as it was.
std::unique_ptr<SceneObject> SceneWorld::Detach(SceneObject& object) {
    auto* owners = object.parent_ != nullptr  ? &object.parent_->children_
                   : object.scene_ != nullptr ? &object.scene_->roots_
                                              : nullptr;
    if (owners == nullptr) {
        return nullptr;
    }
    const auto found =
        std::find_if(owners->begin(), owners->end(), [&](const auto& owner) { return owner.get() == &object; });
    if (found == owners->end()) {
        return nullptr;
    }
    auto owned = std::move(*found);
    owners->erase(found);
    object.parent_ = nullptr;
    return owned;
}

void SceneWorld::SetSceneOfTree(SceneObject& object, Scene* scene) {
    object.scene_ = scene;
    for (const auto& child : object.children_) {
        SetSceneOfTree(*child, scene);
    }
}

// Calls OnDestroy on an object's own components before those of its children. No life ends here,
// so the hooks can still reach the rest of the subtree. Components that never met OnCreate are
// passed over.
void SceneWorld::CallDestroyHooks(SceneObject& object) {
    for (Component* component : Snapshot(object.components_)) {
        if (component->IsAlive() && component->created_ && !component->destroying_) {
            component->destroying_ = true;
            CallHook(*component, "OnDestroy", [&] { component->OnDestroy(); });
        }
    }
    for (SceneObject* child : Snapshot(object.children_)) {
        if (child->IsAlive()) {
            CallDestroyHooks(*child);
        }
    }
}

void SceneWorld::EndLives(SceneObject& object) {
    // No callbacks here, so the live lists are walked: what the OnDestroy calls added ends as well.
    object.destroying_ = true;
    for (const auto& component : object.components_) {
        if (component->IsAlive()) {
            component->destroying_ = true;
            Unregister(*component);
            Scheduler::ComponentDestroyed(*component);
            component->EndLife();
        }
    }
    for (const auto& child : object.children_) {
        EndLives(*child);
    }
    object.EndLife();
}

// Switches off, calls OnDestroy throughout the subtree, and only then ends the lives. The first
// test makes a second call, even one from inside these hooks, do nothing.
void SceneWorld::DestroyObjectNow(SceneObject& object) {
    if (!object.IsAlive() || object.destroying_) {
        return;
    }
    object.destroying_ = true;  // From here on it cannot be switched on again.
    StructureShrank();
    object.destroyRequested_ = true;
    if (object.activeInHierarchy_) {
        object.activeInHierarchy_ = false;
        DeactivateTree(object);
    }
    CallDestroyHooks(object);
    EndLives(object);
    if (auto owned = Detach(object)) {
        // Parked and not freed, because a walk further up the call stack may still hold pointers
        // to it.
        deadObjects_.push_back(std::move(owned));
    }
}

void SceneWorld::DestroyComponentNow(Component& component) {
    if (!component.IsAlive() || component.destroying_) {
        return;
    }
    SceneObject* object = component.object_;
    if (object != nullptr && static_cast<Component*>(object->transform_) == &component) {
        Console::Error("{}: a transform goes only with its object", component.Describe());
        return;
    }
    component.destroying_ = true;
    StructureShrank();
    if (component.enabledHooked_) {
        DisableComponent(component);
    }
    if (component.created_) {
        CallHook(component, "OnDestroy", [&] { component.OnDestroy(); });
    }
    Unregister(component);
    Scheduler::ComponentDestroyed(component);
    component.EndLife();
    if (object != nullptr) {
        auto& owners = object->components_;
        // Looked up only after the hooks, which may have added or removed components and so moved
        // the entries.
        const auto found =
            std::find_if(owners.begin(), owners.end(), [&](const auto& owner) { return owner.get() == &component; });
        if (found != owners.end()) {
            deadComponents_.push_back(std::move(*found));
            owners.erase(found);
        }
    }
}

// Ends the tree without calling any hook. The caller hands over ownership, so there is no list to
// detach it from.
void SceneWorld::DiscardUnborn(std::unique_ptr<SceneObject> object) {
    StructureShrank();
    EndLives(*object);
    deadObjects_.push_back(std::move(object));
}

void SceneWorld::FreeDeadObjects() {
    // Destructors may destroy more; keep going until nothing is left.
    while (!deadObjects_.empty() || !deadComponents_.empty()) {
        // Moved into locals that die at the end of each round, so whatever a destructor adds lands
        // in the members and is met by the next round.
        auto objects = std::move(deadObjects_);
        auto components = std::move(deadComponents_);
        deadObjects_.clear();
        deadComponents_.clear();
    }
}

void SceneWorld::FreeDead() {
    // Destructors may destroy more; keep going until nothing is left.
    while (!deadObjects_.empty() || !deadComponents_.empty() || !deadScenes_.empty()) {
        // Locals die in reverse order: scenes first, then components, then objects.
        auto objects = std::move(deadObjects_);
        auto components = std::move(deadComponents_);
        auto scenes = std::move(deadScenes_);
        deadObjects_.clear();
        deadComponents_.clear();
        deadScenes_.clear();
    }
}

}  // namespace Engine
