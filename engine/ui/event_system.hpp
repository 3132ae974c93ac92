#pragma once
// The UI's pointer dispatcher: it finds the topmost element under each pointer and tells its handlers about
// presses, clicks, drags and hovering. Switching the dispatcher off stops every UI reaction. Tools use the
// ordinary hit test to find where to tap an object and whether it is visible and not covered.

#include <string_view>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"

namespace Engine {

class SceneObject;

struct PointerEventData {
    int pointerId = 0;
    Vec2 position;  ///< Screen pixels from the bottom left.
    Vec2 delta;     ///< Since the last event.
    Vec2 pressPosition;
    int clickCount = 0;
    bool dragging = false;
    Ref<SceneObject> pointerEnter;  ///< The object under the pointer.
    Ref<SceneObject> pointerPress;  ///< The object whose handler took the press.
    Ref<SceneObject> pointerDrag;   ///< The object whose handler takes the drag.
    bool used = false;
    void Use() { used = true; }
};

// Handlers: a component that implements one hears of it on its object, or on the object's children when no
// nearer component handles it.
struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};
struct IPointerEnterHandler {
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& data) = 0;
};
struct IPointerExitHandler {
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& data) = 0;
};
struct IInitializePotentialDragHandler {
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& data) = 0;
};
struct IBeginDragHandler {
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& data) = 0;
};
struct IEndDragHandler {
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& data) = 0;
};

/// Where the ordinary hit test would tap an object, and whether it could.
struct TapPoint {
    enum class Result { Visible, Hidden, Covered };
    Result result = Result::Hidden;
    Vec2 screen;  ///< Pixels from the bottom left.
    SceneObject* coveredBy = nullptr;
};

/// Where the dispatcher reads pointers from; switching it off leaves the UI deaf.
class BaseInput : public Component {};

/// The dispatcher's ways in: it reacts while one of them on its object is on.
class BaseInputModule : public Component {};
/// Mouse and keyboard, and touches as a phone gives them.
class StandaloneInputModule : public BaseInputModule {};
class TouchInputModule : public BaseInputModule {};

/// On a camera: pointers that reach no UI go on into the world, to the collider the camera sees under them.
class PhysicsRaycaster : public Component {
public:
    uint32_t eventMask = 0xffffffffu;  ///< Layers whose colliders take pointers.

    /// The object whose collider is nearest under the screen point, through this object's camera; null when none.
    SceneObject* Cast(Vec2 screen) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

class EventSystem : public Component {
public:
    float dragThreshold = 10;  ///< Pixels a pointer moves before a press becomes a drag.

    /// The first enabled dispatcher, or null: without one the UI does not react.
    static EventSystem* Current();
    /// Whether it reacts now: enabled, with an input module on and its input source (if any) on.
    bool Listening() const;
    /// Whether the primary pointer is over a UI element that takes pointers.
    static bool IsPointerOverUi(int pointerId = 0);

    /// UI elements under a screen point, topmost first. Works without a picture.
    static std::vector<SceneObject*> RaycastAll(Vec2 screen);
    /// The centre of the object (its UI box, or its renderer or collider seen by the main camera) and whether a tap
    /// there would reach it or something in it.
    static TapPoint FindTapPoint(const SceneObject& object);
    /// Active objects whose name, or path ending, is `name`.
    static std::vector<SceneObject*> FindByNameOrPath(std::string_view name);
    /// Whether the object can be seen: on screen, not faded out, not clipped away (covered counts as seen).
    static bool IsShown(const SceneObject& object);
    /// Screen points of the controls (buttons, toggles, sliders) that a tap would reach now.
    static std::vector<Vec2> ControlPoints();

    /// Runs the pointer events of this frame. Driven by the loop once input is applied.
    static void Dispatch();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Engine
