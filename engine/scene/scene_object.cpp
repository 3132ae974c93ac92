/*
 * Keeps the tree of scene objects: makes them, moves them between parents and scenes, switches
 * them on and off, finds them and passes on requests to destroy them. At rest an object is owned
 * by one list, its parent's children_ or its scene's roots_, and parent_ and scene_ are plain
 * pointers that have to change together with that list. Edits that alter whether an object is
 * active set activeInHierarchy_ first and then hand the tree to SceneWorld, which does the
 * activation. The searches by name and tag share one walk, over the loaded scenes and then the
 * scene of kept objects.
 */
#include "engine/scene/scene_object.hpp"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "engine/core/console.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/layer_changes.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_world.hpp"

namespace Engine {

// Defaulted here, after component.hpp, because destroying the owned components needs their
// complete type.
SceneObject::~SceneObject() = default;

// The owning list keeps the object; the caller gets only a reference. Without a parent it becomes
// a root of Scenes::Active(), which during a load is the scene being built, so builders need not
// name their scene.
SceneObject& SceneObject::Create(std::string name, SceneObject* parent) {
    if (parent != nullptr && (!parent->IsAlive() || parent->destroying_)) {
        ThrowMissing(typeid(SceneObject).name());
    }
    std::unique_ptr<SceneObject> owned(new SceneObject());
    SceneObject& object = *owned;
    object.SetName(std::move(name));
    object.scene_ = parent != nullptr ? parent->scene_ : &Scenes::Active();
    object.parent_ = parent;
    auto transform = std::make_unique<Transform>();
    ComponentAccess::SetQuiet(*transform, ComponentAccess::QuietHooksOf<Transform>());
    // activeInHierarchy_ is not set yet, so Attach only stores the transform and fills transform_.
    // Its activation is left to ActivateTree below.
    object.Attach(std::move(transform));
    (parent != nullptr ? parent->children_ : object.scene_->roots_).push_back(std::move(owned));
    // Objects of a scene still being built wait: RunLoad marks them active together once the build
    // has succeeded.
    if (SceneWorld::WouldBeActive(true, parent, object.scene_)) {
        object.activeInHierarchy_ = true;
        SceneWorld::Get().ActivateTree(object);
    }
    SceneWorld::StructureChanged();
    return object;
}

uint64_t SceneObject::StructureVersion() { return SceneWorld::StructureVersion(); }

namespace {
// One count for all objects. Readers compare it with the value they saw last, so it must grow on
// every real change of a layer.
uint64_t layerChanges = 0;
}  // namespace

// Layers run from 0 to 31 because each is one bit of the 32-bit masks that Layers::Mask makes.
void SceneObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Console::Error("{}: there is no layer {}", Path(), layer);
        return;
    }
    if (layer_ != layer) {
        ++layerChanges;
    }
    layer_ = layer;
}

uint64_t LayerChanges() {
    return layerChanges;
}

// activeSelf_ is the object's own switch, activeInHierarchy_ the result once its ancestors count
// too. Under an inactive parent, SetActive(true) stores the switch, finds the result still false
// and returns without activating anything.
void SceneObject::SetActive(bool active) {
    // An object already being destroyed may still be switched off, but not on again.
    if (activeSelf_ == active || !IsAlive() || (active && destroying_)) {
        return;
    }
    activeSelf_ = active;
    SceneWorld::ActiveSelfChanged();
    const bool now = SceneWorld::WouldBeActive(active, parent_, scene_);
    if (now == activeInHierarchy_) {
        return;
    }
    activeInHierarchy_ = now;
    if (now) {
        SceneWorld::Get().ActivateTree(*this);
    } else {
        SceneWorld::Get().DeactivateTree(*this);
    }
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorldPose) {
    if (parent == parent_ || !IsAlive() || destroying_) {
        return;
    }
    if (parent != nullptr && (!parent->IsAlive() || parent->destroying_)) {
        ThrowMissing(typeid(SceneObject).name());
    }
    // IsChildOf counts the object itself, so this also refuses making it its own parent. A loop in
    // parent_ would keep Root and Path from ever ending.
    if (parent != nullptr && parent->IsChildOf(*this)) {
        Console::Error("{} cannot become a child of {}, which is below it", Path(), parent->Path());
        return;
    }
    auto& world = SceneWorld::Get();
    Transform& pose = transform();
    // Captured while the old parent is still linked, since the world pose depends on the
    // ancestors.
    const Transform::WorldPose worldPose = pose.CaptureWorldPose();

    auto owned = world.Detach(*this);
    if (!owned) {
        return;
    }
    parent_ = parent;
    SceneWorld::StructureChanged();
    // With no new parent the object becomes a root of the scene it is already in, so a child of a
    // kept object stays kept.
    Scene* scene = parent != nullptr ? parent->scene_ : scene_;
    if (scene != scene_) {
        SceneWorld::SetSceneOfTree(*this, scene);
    }
    (parent != nullptr ? parent->children_ : scene->roots_).push_back(std::move(owned));

    // Runs once parent_ is the new parent and before any activation below, so that what activation
    // runs finds the pose settled. A null pose means the world pose is not to be preserved.
    pose.Reparented(keepWorldPose ? &worldPose : nullptr);

    const bool now = SceneWorld::WouldBeActive(activeSelf_, parent_, scene_);
    if (now != activeInHierarchy_) {
        activeInHierarchy_ = now;
        if (now) {
            world.ActivateTree(*this);
        } else {
            world.DeactivateTree(*this);
        }
    }
}

// Counts every entry of the owning list, dead ones included. It also gives 0 when the object is
// not in the list, which is why SetSiblingIndex checks the entry it gets.
size_t SceneObject::SiblingIndex() const {
    const auto& owners = parent_ != nullptr ? parent_->children_ : scene_->roots_;
    for (size_t i = 0; i < owners.size(); ++i) {
        if (owners[i].get() == this) {
            return i;
        }
    }
    return 0;
}

void SceneObject::SetSiblingIndex(size_t index) {
    auto* owners = parent_ != nullptr ? &parent_->children_ : &scene_->roots_;
    const size_t from = SiblingIndex();
    if (from >= owners->size() || (*owners)[from].get() != this) {
        return;
    }
    // The index is the final position, after removal. Moving A to 2 in A B C D leaves B C D, then
    // gives B C A D. An index of 9 becomes 3, which is the end of the shortened list and still
    // valid for insert.
    const size_t to = std::min(index, owners->size() - 1);
    auto owned = std::move((*owners)[from]);
    SceneWorld::StructureChanged();
    owners->erase(owners->begin() + static_cast<std::ptrdiff_t>(from));
    owners->insert(owners->begin() + static_cast<std::ptrdiff_t>(to), std::move(owned));
}

SceneObject& SceneObject::Root() {
    SceneObject* object = this;
    while (object->parent_ != nullptr) {
        object = object->parent_;
    }
    return *object;
}

// Goes down one name at a time and takes the first live child that matches, inactive ones
// included. It never backtracks: with two children "Arm" of which only the second has a "Hand",
// "Arm/Hand" finds nothing. A trailing slash is ignored.
SceneObject* SceneObject::Find(std::string_view path) const {
    if (path.empty()) {
        return nullptr;
    }
    const SceneObject* at = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        const SceneObject* next = nullptr;
        for (const auto& child : at->children_) {
            if (child->IsAlive() && child->Name() == name) {
                next = child.get();
                break;
            }
        }
        if (next == nullptr) {
            return nullptr;
        }
        at = next;
    }
    return const_cast<SceneObject*>(at);
}

// The first loop adds up the length, the second fills in names from the object up to its root. For
// "Bc" under "A" the size is 4: "Bc" goes to 2, the slash at 1 is already there, and "A" goes to
// 0.
std::string SceneObject::Path() const {
    size_t size = Name().size();
    for (const SceneObject* object = parent_; object != nullptr; object = object->parent_) {
        size += object->Name().size() + 1;
    }
    // Written from the end, so that a deep object's path is one string and no copies.
    std::string path(size, '/');
    size_t end = size;
    for (const SceneObject* object = this; object != nullptr; object = object->parent_) {
        end -= object->Name().size();
        path.replace(end, object->Name().size(), object->Name());
        // At the root end is already 0, and subtracting the slash would wrap the unsigned value.
        end -= end > 0 ? 1 : 0;
    }
    return path;
}

bool SceneObject::IsChildOf(const SceneObject& ancestor) const {
    for (const SceneObject* object = this; object != nullptr; object = object->parent_) {
        if (object == &ancestor) {
            return true;
        }
    }
    return false;
}

Component& SceneObject::AddComponent(const TypeInfo& type) {
    if (!type.IsA<Component>() || type.IsAbstract()) {
        throw std::invalid_argument(fmt::format("{} is not a component that can be made", type.FullName()));
    }
    auto made = type.CreateObject();
    if (made == nullptr) {
        throw std::invalid_argument(fmt::format("{} did not make a component", type.FullName()));
    }
    // A registered type is a Component only by deriving from it, as its registration checks when it compiles.
    auto* component = static_cast<Component*>(made.get());
    made.release();
    // Has to come before Attach, which may create and enable the component at once.
    ComponentAccess::SetQuiet(*component, type.HookTraits());
    return Attach(std::unique_ptr<Component>(component));
}

// Takes ownership even on failure: when this throws, the component is destroyed with the
// parameter. On an inactive object the component is only stored.
Component& SceneObject::Attach(std::unique_ptr<Component> component) {
    if (!IsAlive() || destroying_) {
        ThrowMissing(typeid(SceneObject).name());
    }
    auto* transform = dynamic_cast<Transform*>(component.get());
    if (transform != nullptr && transform_ != nullptr) {
        throw std::logic_error(fmt::format("{} already has its transform", Path()));
    }
    Component& attached = *component;
    attached.object_ = this;
    components_.push_back(std::move(component));
    SceneWorld::StructureChanged();
    if (transform != nullptr) {
        transform_ = transform;
    }
    if (activeInHierarchy_) {
        auto& world = SceneWorld::Get();
        world.CreateComponent(attached);
        // Checked again because creating the component can run code that deactivates the object,
        // destroys the component or has already enabled it.
        if (activeInHierarchy_ && attached.IsAlive() && attached.enabled_ && !attached.enabledHooked_) {
            world.EnableComponent(attached);
        }
    }
    return attached;
}

Component* SceneObject::FindComponent(const SceneObject& object, bool (*match)(const Component&)) {
    for (const auto& component : object.components_) {
        if (component->IsAlive() && match(*component)) {
            return component.get();
        }
    }
    return nullptr;
}

/// The scene's own list of roots, for walks that must not copy it.
struct SceneAccess {
    static const std::vector<std::unique_ptr<SceneObject>>& Roots(const Scene& scene) { return scene.roots_; }
};

namespace Detail {
namespace {

// Static initialisation runs on the thread that starts the program.
[[maybe_unused]] const bool sceneThreadMarked = (onSceneThread = true);

// False means the visitor asked to stop, and it ends the whole walk. A dead or left out object
// returns true: its subtree is skipped and its siblings still follow.
bool Walk(SceneObject& object, bool includeInactive, const std::function<bool(SceneObject&)>& visit) {
    if (!object.IsAlive() || (!includeInactive && !object.ActiveInHierarchy())) {
        return true;
    }
    if (!visit(object)) {
        return false;
    }
    // Goes by index, since a visitor may add children and make the list move in memory.
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        if (!Walk(object.Child(i), includeInactive, visit)) {
            return false;
        }
    }
    return true;
}

}  // namespace

void ListSearch(SearchMemo& memo, bool (*isOfKind)(const Component&)) {
    memo.isOfKind = isOfKind;
    SceneWorld::Get().ListSearch(memo);
}

uint64_t SearchVersion() { return SceneWorld::SearchVersion(); }
uint64_t GainVersion() {
    return SceneWorld::GainVersion();
}
bool Remembered(const SearchMemo& memo) {
    return SceneWorld::Remembered(memo);
}

void VisitSceneObjects(bool includeInactive, const std::function<bool(SceneObject&)>& visit) {
    // Searches run many times a frame, so nothing is copied. What existed when the walk began is what it sees:
    // loads wait for the frame's end and memory is released only between callbacks, so the lists only grow.
    const auto& scenes = SceneWorld::Get().scenes;
    Scene& kept = Scenes::Kept();
    const size_t sceneCount = scenes.size();
    // The extra step, s equal to sceneCount, is the kept scene: with two loaded scenes, 0 and 1
    // are those and 2 is the kept one.
    for (size_t s = 0; s <= sceneCount; ++s) {
        const auto& roots = SceneAccess::Roots(s < sceneCount ? *scenes[s] : kept);
        const size_t rootCount = roots.size();
        for (size_t r = 0; r < rootCount; ++r) {
            if (!Walk(*roots[r], includeInactive, visit)) {
                return;
            }
        }
    }
}
}  // namespace Detail

SceneObject* SceneObject::FindNamed(std::string_view name) {
    // "Root/Child" names a path from a root.
    const size_t slash = name.find('/');
    SceneObject* found = nullptr;
    Detail::VisitSceneObjects(false, [&](SceneObject& object) {
        if (slash == std::string_view::npos) {
            if (object.Name() == name) {
                found = &object;
            }
        } else if (object.parent_ == nullptr && object.Name() == name.substr(0, slash)) {
            // Find also returns inactive objects, hence the check below. If it fails, the walk
            // goes on to other roots of the same name.
            SceneObject* below = object.Find(name.substr(slash + 1));
            if (below != nullptr && below->ActiveInHierarchy()) {
                found = below;
            }
        }
        return found == nullptr;
    });
    return found;
}

SceneObject* SceneObject::FindWithTag(std::string_view tag) {
    SceneObject* found = nullptr;
    Detail::VisitSceneObjects(false, [&](SceneObject& object) {
        if (object.CompareTag(tag)) {
            found = &object;
        }
        return found == nullptr;
    });
    return found;
}

std::vector<SceneObject*> SceneObject::FindAllWithTag(std::string_view tag) {
    std::vector<SceneObject*> all;
    Detail::VisitSceneObjects(false, [&](SceneObject& object) {
        if (object.CompareTag(tag)) {
            all.push_back(&object);
        }
        return true;
    });
    return all;
}

// Moves the whole tree from its root, even when called on a child.
void SceneObject::KeepAcrossLoads() {
    SceneObject& root = Root();
    Scene& kept = Scenes::Kept();
    if (!root.IsAlive() || root.scene_ == &kept) {
        return;
    }
    auto& world = SceneWorld::Get();
    // Read before SetSceneOfTree, which replaces the scene that holds the flag.
    const bool building = root.scene_ != nullptr && root.scene_->building_;
    auto owned = world.Detach(root);
    if (!owned) {
        return;
    }
    SceneWorld::SetSceneOfTree(root, &kept);
    root.keptAcrossLoads_ = true;
    kept.roots_.push_back(std::move(owned));
    SceneWorld::StructureChanged();
    if (building) {
        // The object has left the roots of the scene being built, so RunLoad finds it through this
        // list to activate it, and DiscardBuilt to discard it if the build fails.
        world.keptWhileBuilding.emplace_back(root);
    }
}

// Only files a request; exactly one of the two pointers is set, which tells the world what to
// destroy.
void Destroy(SceneObject& object, float delaySeconds) {
    if (object.IsAlive()) {
        SceneWorld::Get().RequestDestroy(&object, nullptr, delaySeconds);
    }
}

void Destroy(Component& component, float delaySeconds) {
    if (component.IsAlive()) {
        SceneWorld::Get().RequestDestroy(nullptr, &component, delaySeconds);
    }
}

void DestroyNow(SceneObject& object) {
    SceneWorld::Get().DestroyObjectNow(object);
}

void DestroyNow(Component& component) {
    SceneWorld::Get().DestroyComponentNow(component);
}

namespace {
std::array<std::string, 32>& LayerNames() {
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> initial;
        initial[0] = "Default";
        return initial;
    }();
    return names;
}
}  // namespace

int Layers::NameToLayer(std::string_view name) {
    // Unnamed layers hold empty names, so an empty name would otherwise match the first of them.
    if (name.empty()) {
        return -1;
    }
    const auto& names = LayerNames();
    for (int layer = 0; layer < 32; ++layer) {
        if (names[layer] == name) {
            return layer;
        }
    }
    return -1;
}

const std::string& Layers::LayerToName(int layer) {
    static const std::string none;
    return layer >= 0 && layer < 32 ? LayerNames()[layer] : none;
}

void Layers::SetName(int layer, std::string name) {
    if (layer < 0 || layer > 31) {
        Console::Error("There is no layer {} to name {}", layer, name);
        return;
    }
    LayerNames()[layer] = std::move(name);
}

// Unknown names add no bit. If layer 3 is named "Water", "Default" and "Water" give 1 | 8 = 9.
uint32_t Layers::Mask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (const auto name : names) {
        const int layer = NameToLayer(name);
        if (layer >= 0) {
            mask |= 1u << layer;
        }
    }
    return mask;
}

}  // namespace Engine

// SetActive may be called by name, so that a scene file can show and hide objects from a button.
ENGINE_TYPE(Engine::SceneObject, Engine::Object, METHODS(SetActive));
