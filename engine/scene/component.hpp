#pragma once
// Behaviour attached to a scene object.
//
// Hooks, in the order a component meets them:
// - OnCreate: at the object's first activation, even when the component is disabled; at once when the component
//   is added or copied at run time into an active object.
// - OnEnable / OnDisable: when it becomes enabled and active in the hierarchy, and when it stops being so.
// - OnStart: before the first frame in which it is enabled, after every OnCreate of its scene.
// - OnPhysicsStep, OnFrame, OnLateFrame: per physics step and per frame while enabled. Only components that
//   override them cost anything; never call the base version.
// - OnDestroy: once, when the component or its object is destroyed, if OnCreate ran.
// - OnPause, OnFocus, OnQuit: the application's state.
// - The stay and visibility hooks are heard only by classes that override them; never call their base version either.
// A disabled component loses only its per-frame hooks: contacts, routines, delayed calls and event handlers go on.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"

namespace Engine {

class SceneObject;
class Transform;
class Collider;
struct Collision;
class Collider2D;
struct Collision2D;

class SceneWorld;

class Component : public Object {
public:
    Component() = default;
    /// Copies the name and whether it is enabled; the copy belongs to no object yet and has met no hook.
    Component(const Component& other);
    Component& operator=(const Component& other);
    ~Component() override;

    SceneObject& object() const { return *object_; }
    Transform& transform() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    /// Enabled, and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;

    // Lookups on the same object and around it; see SceneObject.
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* FindInParents(bool includeInactive = false) const;
    template <class T>
    T* FindInChildren(bool includeInactive = false) const;

    // Routines. Starting one on an inactive object does nothing and logs a warning.
    RoutineHandle StartRoutine(Routine routine, std::string name = {});
    void StopRoutine(const RoutineHandle& routine);
    void StopRoutine(std::string_view name);
    void StopAllRoutines();

    // Delayed calls, in game seconds: they stop at time scale 0. They survive deactivation and disabling.
    void CallLater(std::string name, float seconds, std::function<void()> call);
    /// First after `seconds`, then every `interval` seconds.
    void CallRepeating(std::string name, float seconds, float interval, std::function<void()> call);
    void CancelCalls(std::string_view name);
    bool IsCallPending(std::string_view name) const;

    /// "Type on Root/Child/Object", for messages.
    std::string Describe() const;

protected:
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnPhysicsStep();
    virtual void OnFrame();
    virtual void OnLateFrame();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnPause(bool /*paused*/) {}
    virtual void OnFocus(bool /*focused*/) {}
    virtual void OnQuit() {}
    /// After this component was copied from `original`: fix up what a field copy cannot.
    virtual void OnCopied(const Component& /*original*/) {}
    /// The content tools of a component read from a file: called once the batch it was built in is switched on
    /// (the level's other objects and colliders are in place). A `ContentProblem` thrown here is a content error
    /// at the component's entry.
    virtual void OnContentBuilt() {}

    // Contacts and triggers of the 3D and 2D physics, delivered after the step. Only components that override a
    // stay hook are told, step after step, that a contact goes on.
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&);
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&);
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter2D(const Collision2D&) {}
    virtual void OnCollisionExit2D(const Collision2D&) {}
    virtual void OnTriggerEnter2D(Collider2D&) {}
    virtual void OnTriggerExit2D(Collider2D&) {}
    /// A renderer of this object came into, or went out of, some camera's view. A frame without a picture looks
    /// only at the renderers of objects with a component that overrides these.
    virtual void OnBecameVisible();
    virtual void OnBecameInvisible();

    /// While idle, the frame hook is passed over: for a component whose `OnFrame` has nothing to do until something
    /// it is told wakes it (an effect that neither plays nor holds anything). It keeps its place among the frame
    /// hooks, so hooks run in the same order once it wakes. A new or copied component is not idle.
    bool FrameHookIdle() const { return frameIdle_; }
    void SetFrameHookIdle(bool idle) { frameIdle_ = idle; }

private:
    friend class SceneObject;
    friend class SceneWorld;
    friend class Frame;
    friend struct ComponentAccess;

    using Clone = std::unique_ptr<Component> (*)(const Component&);

    SceneObject* object_ = nullptr;
    Clone clone_ = nullptr;                ///< Its class's copy constructor, for classes the registry does not know.
    int32_t hookSlots_[3] = {-1, -1, -1};  ///< Index in each per-frame list, -1 when not in it.
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool enabledHooked_ = false;  ///< OnEnable ran and OnDisable has not.
    bool destroying_ = false;     ///< OnDisable/OnDestroy are under way or done.
    bool frameIdle_ = false;      ///< The frame hook is passed over (SetFrameHookIdle).
    uint8_t frameHooks_ = 0;      ///< Per-frame hooks known not to be overridden (their base ran once).
    uint8_t quietHooks_ = 0;      ///< Stay and visibility hooks known not to be overridden (their base ran once).
};

/// Bits of Component::quietHooks_.
enum QuietHook : uint8_t {
    kQuietTriggerStay = 1,
    kQuietCollisionStay = 2,
    kQuietBecameVisible = 4,
    kQuietBecameInvisible = 8,
};

/// For the engine's own systems (physics, rendering, UI) that deliver hooks to components.
struct ComponentAccess {
    static void ContentBuilt(Component& c) { c.OnContentBuilt(); }
    static void CollisionEnter(Component& c, const Collision& x) { c.OnCollisionEnter(x); }
    static void CollisionStay(Component& c, const Collision& x) { c.OnCollisionStay(x); }
    static void CollisionExit(Component& c, const Collision& x) { c.OnCollisionExit(x); }
    static void TriggerEnter(Component& c, Collider& x) { c.OnTriggerEnter(x); }
    static void TriggerStay(Component& c, Collider& x) { c.OnTriggerStay(x); }
    static void TriggerExit(Component& c, Collider& x) { c.OnTriggerExit(x); }
    static void CollisionEnter2D(Component& c, const Collision2D& x) { c.OnCollisionEnter2D(x); }
    static void CollisionExit2D(Component& c, const Collision2D& x) { c.OnCollisionExit2D(x); }
    static void TriggerEnter2D(Component& c, Collider2D& x) { c.OnTriggerEnter2D(x); }
    static void TriggerExit2D(Component& c, Collider2D& x) { c.OnTriggerExit2D(x); }
    static void BecameVisible(Component& c) { c.OnBecameVisible(); }
    static void BecameInvisible(Component& c) { c.OnBecameInvisible(); }
    /// Whether it may override the hook: its class declares it, or its base version has not run yet.
    static bool MayHear(const Component& c, uint8_t quietHook) { return (c.quietHooks_ & quietHook) == 0; }
    /// Marks the hooks that the component's class is known not to override.
    static void SetQuiet(Component& c, uint8_t quietHooks) { c.quietHooks_ |= quietHooks; }
    static uint8_t Quiet(const Component& c) { return c.quietHooks_; }

    /// The visibility hooks that T does not override, read off its declarations: a class that overrides a
    /// protected hook hides it from this friend of Component, and one that makes it public changes its type.
    template <class T>
    static constexpr uint8_t QuietHooksOf() {
        return (Inherits<T>(Hook::BecameVisible) ? kQuietBecameVisible : 0) |
               (Inherits<T>(Hook::BecameInvisible) ? kQuietBecameInvisible : 0);
    }

private:
    enum class Hook { BecameVisible, BecameInvisible };
    template <class T>
    static constexpr bool Inherits(Hook hook) {
        if (hook == Hook::BecameVisible) {
            if constexpr (requires { &T::OnBecameVisible; }) {
                return std::is_same_v<decltype(&T::OnBecameVisible), void (Component::*)()>;
            }
            return false;
        }
        if constexpr (requires { &T::OnBecameInvisible; }) {
            return std::is_same_v<decltype(&T::OnBecameInvisible), void (Component::*)()>;
        }
        return false;
    }
};

namespace Detail {
/// Marks the hooks that T leaves alone on a component just made.
template <class T>
void MarkQuietHooks(T& component) {
    ComponentAccess::SetQuiet(component, ComponentAccess::QuietHooksOf<T>());
}
}  // namespace Detail

/// Found by TypeBuilder through argument-dependent lookup: the hooks a registered component class leaves alone.
template <class T>
    requires std::is_base_of_v<Component, T>
constexpr uint8_t EngineHookTraits(T*) {
    return ComponentAccess::QuietHooksOf<T>();
}

}  // namespace Engine

#include "engine/scene/scene_object.hpp"
