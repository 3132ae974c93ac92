#pragma once
// An object of a scene: a name, tag, layer, a transform, ordered children and components. A parent owns its
// children and an object owns its components. Destruction waits for the end of the frame unless asked to be
// immediate; memory is released only between callbacks.

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/core/type.hpp"

namespace Engine {

class Component;
class Transform;
class Scene;

namespace Detail {
template <class T>
void MarkQuietHooks(T& component);  // In component.hpp.
}

class SceneObject : public Object {
public:
    ~SceneObject() override;

    /// A new active root of the active scene, or a child of `parent` in its scene.
    static SceneObject& Create(std::string name, SceneObject* parent = nullptr);

    Scene& scene() const { return *scene_; }
    Transform& transform() const { return *transform_; }

    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    /// 0 to 31; see Layers.
    int Layer() const { return layer_; }
    void SetLayer(int layer);

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    /// May be called from inside any hook, also on itself.
    void SetActive(bool active);

    // Hierarchy
    SceneObject* Parent() const { return parent_; }
    size_t ChildCount() const { return children_.size(); }
    SceneObject& Child(size_t index) const { return *children_.at(index); }
    /// Null for a root. `keepWorldPose` keeps the world position, rotation and scale.
    void SetParent(SceneObject* parent, bool keepWorldPose = true);
    size_t SiblingIndex() const;
    void SetSiblingIndex(size_t index);
    SceneObject& Root();
    /// A descendant by a path of names relative to this object, "Body/Wheel FL"; null when there is none.
    SceneObject* Find(std::string_view path) const;
    /// Names from the root down, joined by "/".
    std::string Path() const;
    bool IsChildOf(const SceneObject& ancestor) const;  ///< True for the object itself as well.

    // Components
    /// On an active object the component meets OnCreate (and OnEnable) before this returns.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        Detail::MarkQuietHooks(*component);
        if constexpr (std::is_copy_constructible_v<T>) {
            component->clone_ = &CloneAs<T>;
        }
        return static_cast<T&>(Attach(std::move(component)));
    }
    Component& AddComponent(const TypeInfo& type);
    /// Room for `components` components (the transform among them) and `children` children, for a builder that
    /// knows how many it adds: a built object's lists grow once, not at every component and child.
    void Reserve(size_t components, size_t children) {
        components_.reserve(components);
        children_.reserve(children);
    }
    size_t ComponentCount() const { return components_.size(); }
    Component& ComponentAt(size_t index) const { return *components_.at(index); }

    template <class T>
    T* GetComponent() const;
    template <class T>
    void GetComponents(std::vector<T*>& out) const;
    /// Depth first, this object included.
    template <class T>
    T* FindInChildren(bool includeInactive = false) const;
    template <class T>
    void FindAllInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    /// This object, then its ancestors.
    template <class T>
    T* FindInParents(bool includeInactive = false) const;

    // Scene-wide lookups, over every loaded scene and the objects kept across loads.
    static SceneObject* FindNamed(std::string_view name);  ///< Active objects only.
    static SceneObject* FindWithTag(std::string_view tag);
    static std::vector<SceneObject*> FindAllWithTag(std::string_view tag);
    template <class T>
    static T* FindFirst(bool includeInactive = false);
    /// Changes whenever what a search of the scenes can find may have changed.
    static uint64_t StructureVersion();
    template <class T>
    static std::vector<T*> FindAll(bool includeInactive = false);

    /// Keeps this root alive through single scene loads.
    void KeepAcrossLoads();

    /// Copies the subtree: authored fields are copied, references into the subtree are remapped, references out
    /// of it are shared. The copy is a child of `parent` (or a root of the active scene) and created at once.
    /// A component of a registered class is made by the registry and gets its registered fields (those of its
    /// bases too); one of a class the registry does not know is copied whole by its copy constructor, and its
    /// references are not remapped. OnCopied runs on every copied component before the copy's OnCreate.
    /// Throws std::logic_error for a component that can be copied neither way.
    static SceneObject& Copy(const SceneObject& original, SceneObject* parent = nullptr);

    /// Whether this object has been asked to be destroyed (it may still be readable until the end of the frame).
    bool IsDestroyRequested() const { return destroyRequested_; }

private:
    friend class Scene;
    friend class Scenes;
    friend class Component;
    friend class Frame;
    friend class SceneWorld;
    friend struct SceneObjectAccess;

    SceneObject() = default;
    template <class T>
    static std::unique_ptr<Component> CloneAs(const Component& original) {
        return std::make_unique<T>(static_cast<const T&>(original));
    }
    Component& Attach(std::unique_ptr<Component> component);
    static Component* FindComponent(const SceneObject& object, bool (*match)(const Component&));

    Scene* scene_ = nullptr;
    SceneObject* parent_ = nullptr;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;  ///< The transform is always the first.
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyRequested_ = false;
    bool keptAcrossLoads_ = false;
    bool destroying_ = false;  ///< Its OnDisable/OnDestroy calls are under way or done.
};

/// Destroys at the end of the frame, or after `delaySeconds` of game time. Destroying an object takes its
/// children and components along; destroying what is already gone does nothing.
void Destroy(SceneObject& object, float delaySeconds = 0);
void Destroy(Component& component, float delaySeconds = 0);
/// Runs OnDisable and OnDestroy now and reads as absent from now on; memory goes between callbacks.
void DestroyNow(SceneObject& object);
void DestroyNow(Component& component);

/// Layer names, 32 of them. Layer 0 is "Default".
class Layers {
public:
    static int NameToLayer(std::string_view name);  ///< -1 when unknown.
    static const std::string& LayerToName(int layer);
    static void SetName(int layer, std::string name);
    /// A mask of the named layers; unknown names are left out.
    static uint32_t Mask(std::initializer_list<std::string_view> names);
};

}  // namespace Engine

// Transform completes Component; the lookup templates need both.
#include "engine/scene/transform.hpp"

#include "engine/scene/scene_object_impl.hpp"
