/*
 * Once input has been applied, Dispatch takes the first enabled dispatcher and turns the frame's
 * touches, or the mouse when the first finger is absent, into Press, Move, ReleasePointer and
 * Hover calls. These work on Pointer records kept by finger id between frames, with the mouse
 * sharing id 0. A hit test asks the UI first and the world only when no UI is hit, and an event
 * then climbs from the hit object to the nearest enabled handler. The registries hold raw pointers
 * that are entered on enable and erased on disable. The static queries for tools, such as
 * FindTapPoint, use the same hit tests without sending events.
 */
#include "engine/ui/event_system.hpp"

#include <algorithm>
#include <map>

#include "engine/core/errors.hpp"
#include "engine/core/type.hpp"
#include "engine/input/input.hpp"
#include "engine/physics3d/physics.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/screen.hpp"
#include "engine/scene/loop.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/ui_system.hpp"

namespace Engine {

ENGINE_TYPE(EventSystem, Component, FIELDS(dragThreshold));
ENGINE_TYPE(PhysicsRaycaster, Component, FIELDS(eventMask));
ENGINE_TYPE(BaseInput, Component);
ENGINE_TYPE(BaseInputModule, Component);
ENGINE_TYPE(StandaloneInputModule, BaseInputModule);
ENGINE_TYPE(TouchInputModule, BaseInputModule);

namespace {

// Enabled dispatchers in the order they were switched on; the front one is current. A static
// inside a function is built on first use, so it exists however early a component asks.
std::vector<EventSystem*>& Systems() {
    static std::vector<EventSystem*> systems;
    return systems;
}

std::vector<PhysicsRaycaster*>& Raycasters() {
    static std::vector<PhysicsRaycaster*> raycasters;
    return raycasters;
}

/// The nearest world object under the point, through the raycasters' cameras, in their cameras' depth order from
/// the top.
SceneObject* WorldAt(Vec2 screen) {
    SceneObject* best = nullptr;
    float bestDepth = -INFINITY;
    for (PhysicsRaycaster* raycaster : Raycasters()) {
        const Camera* camera = raycaster->GetComponent<Camera>();
        // Depth alone decides between cameras, not the distance of the hit. A tie keeps the
        // earlier raycaster: with depths 0, 1 and 1 all hitting, the second wins and the third is
        // never cast, since 1 <= 1. Until something is hit, a camera of any depth is tried.
        if (!camera || (best && camera->depth <= bestDepth)) {
            continue;
        }
        if (SceneObject* hit = raycaster->Cast(screen)) {
            best = hit;
            bestDepth = camera->depth;
        }
    }
    return best;
}

/// The nearest component at or above `object` that handles H, with its handler.
template <class H>
std::pair<Component*, H*> FindHandler(SceneObject* object) {
    for (SceneObject* at = object; at; at = at->Parent()) {
        for (size_t i = 0; i < at->ComponentCount(); ++i) {
            Component& component = at->ComponentAt(i);
            // The handler interfaces are not components themselves, so only a dynamic cast can
            // cross from one to the other. A disabled handler is passed over and the search goes
            // on, so its parent may answer instead. A null object ends at once with a null pair.
            if (auto* handler = dynamic_cast<H*>(&component);
                handler && component.IsAlive() && component.IsActiveAndEnabled()) {
                return {&component, handler};
            }
        }
    }
    return {nullptr, nullptr};
}

// Looks the handler up anew for each event, so the begin, move and end of one drag may be answered
// by different components if they implement different interfaces. Without a handler nothing
// happens.
template <class H, class Call>
void Send(SceneObject* object, Call call) {
    auto [component, handler] = FindHandler<H>(object);
    if (handler) {
        Guard([&] { call(*handler); }, [&] { return component->Describe(); });
    }
}

// What is remembered of one finger or the mouse between frames. The targets chosen at the press
// stay here until the release, which compares against them.
struct Pointer {
    PointerEventData data;
    bool pressed = false;
    Ref<Component> clickTarget;
    Ref<Component> dragTarget;
    Ref<SceneObject> hovered;
    /// Where the mouse last asked what lies under it, with the scene's structure and the canvases' layouts then:
    /// a still mouse over screens that stand as they were would find the same again.
    bool hoverKnown = false;
    Vec2 hoverAskedAt;
    uint64_t hoverStructure = 0;
    uint64_t hoverLayouts = 0;
};

// A map keeps references to its entries valid while others are added; Dispatch relies on this, as
// it holds a Pointer while handlers run.
std::map<int, Pointer>& Pointers() {
    static std::map<int, Pointer> pointers;
    return pointers;
}

/// While the pointers are being dispatched, a handler may switch the last dispatcher off (a screen that closes
/// itself and took its dispatcher along): the pointers are then forgotten once the dispatch is over.
struct DispatchState {
    bool running = false;
    bool forgetAfter = false;
};
DispatchState& Dispatching() {
    static DispatchState state;
    return state;
}

// UI hides the world: the raycasters are asked only when no UI element is hit. The list is kept
// between calls to spare an allocation, which counts on Raycast to replace its contents.
SceneObject* TopAt(Vec2 screen) {
    static std::vector<SceneObject*> hits;
    UiSystem::Raycast(screen, hits);
    if (!hits.empty()) {
        return hits.front();
    }
    return WorldAt(screen);
}

// Sends the down event and records who may later get the up, click and drag. The down handler may
// change the scene, so the order of the lookups matters.
void Press(Pointer& p, SceneObject* top) {
    p.pressed = true;
    p.data.pressPosition = p.data.position;
    p.data.dragging = false;
    p.data.used = false;
    p.data.pointerEnter = top;
    // Both lookups come before any handler runs, so the click target is what lay under the pointer
    // at the landing, even if the down handler rearranges the screen.
    auto [downComponent, down] = FindHandler<IPointerDownHandler>(top);
    auto [clickComponent, click] = FindHandler<IPointerClickHandler>(top);
    p.clickTarget = clickComponent;
    // The up event is sent from this object. A widget that only handles clicks still counts as
    // pressed.
    p.data.pointerPress =
        downComponent ? &downComponent->object() : (clickComponent ? &clickComponent->object() : nullptr);
    if (down) {
        Guard([&] { down->OnPointerDown(p.data); }, [&] { return downComponent->Describe(); });
    }
    // Looked up after the down handler has run, so a drag handler it enabled or disabled is taken
    // as it now stands.
    auto [dragComponent, drag] = FindHandler<IDragHandler>(top);
    p.dragTarget = dragComponent;
    p.data.pointerDrag = dragComponent ? &dragComponent->object() : nullptr;
    if (dragComponent) {
        Send<IInitializePotentialDragHandler>(
            &dragComponent->object(), [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(p.data); });
    }
}

// Starts the drag once the pointer is far enough from where it was pressed, then reports movement.
// Needs the dragTarget and pressPosition that Press stored; with no drag target it does nothing.
void Move(Pointer& p, float threshold) {
    Component* drag = p.dragTarget.Get();
    if (!drag) {
        return;
    }
    // The distance is measured from the press, not from the last frame, so slow movement adds up.
    // With a threshold of 10, a press at (100, 100) becomes a drag at (106, 108), which is exactly
    // 10 away.
    if (!p.data.dragging && (p.data.position - p.data.pressPosition).Length() >= threshold) {
        p.data.dragging = true;
        Send<IBeginDragHandler>(&drag->object(), [&](IBeginDragHandler& h) { h.OnBeginDrag(p.data); });
    }
    // The frame that begins a drag also sends its first OnDrag, while a dragging finger that holds
    // still sends none.
    if (p.data.dragging && p.data.delta != Vec2()) {
        Send<IDragHandler>(&drag->object(), [&](IDragHandler& h) { h.OnDrag(p.data); });
    }
}

// Ends a press: up first, then either a click or the end of the drag, then the record is cleared.
// A null `top` or a cancelled release can't click, but the up and end-drag events are still sent
// so that widgets can leave their pressed state.
void ReleasePointer(Pointer& p, SceneObject* top, bool cancelled) {
    // Goes to the object that took the press, wherever the pointer was lifted.
    if (SceneObject* pressed = p.data.pointerPress.Get()) {
        Send<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(p.data); });
    }
    auto [clickComponent, click] = FindHandler<IPointerClickHandler>(top);
    // Handlers are compared, not the objects hit: pressing a button's label and lifting over its
    // icon still clicks, as both lead up to the same button. A drag gives no click, even when it
    // ends where it began.
    if (!cancelled && click && clickComponent == p.clickTarget.Get() && !p.data.dragging) {
        ++p.data.clickCount;
        Guard([&] { click->OnPointerClick(p.data); }, [&] { return clickComponent->Describe(); });
    }
    if (p.data.dragging) {
        if (Component* drag = p.dragTarget.Get()) {
            Send<IEndDragHandler>(&drag->object(), [&](IEndDragHandler& h) { h.OnEndDrag(p.data); });
        }
    }
    // Cleared only now, so the handlers above could still read `dragging` and the pressed and
    // dragged objects from the data.
    p.pressed = false;
    p.data.dragging = false;
    p.data.pointerPress = nullptr;
    p.data.pointerDrag = nullptr;
    p.clickTarget = nullptr;
    p.dragTarget = nullptr;
}

// Sends exit and enter when the object under the pointer changes; a null `top` means the pointer
// left everything.
void Hover(Pointer& p, SceneObject* top) {
    if (p.hovered.Get() == top) {
        return;
    }
    // Both handlers are found before either runs. If the old object's exit handler and the new
    // one's enter handler are one component, neither event is sent, so moving between the children
    // of one button doesn't flicker.
    auto [oldComponent, oldExit] = FindHandler<IPointerExitHandler>(p.hovered.Get());
    auto [newComponent, newEnter] = FindHandler<IPointerEnterHandler>(top);
    if (oldExit && oldComponent != static_cast<Component*>(newComponent)) {
        Guard([&] { oldExit->OnPointerExit(p.data); }, [&] { return oldComponent->Describe(); });
    }
    if (newEnter && oldComponent != static_cast<Component*>(newComponent)) {
        Guard([&] { newEnter->OnPointerEnter(p.data); }, [&] { return newComponent->Describe(); });
    }
    p.hovered = top;
    p.data.pointerEnter = top;
}

/// Whether the object's path is `tail`, or ends in "/" and `tail`; read from the names up the parents, since
/// building every object's path made a lookup cost thousands of strings.
bool PathEndsWith(const SceneObject& object, std::string_view tail) {
    for (const SceneObject* at = &object; at != nullptr; at = at->Parent()) {
        const std::string_view name = at->Name();
        if (tail.size() <= name.size()) {
            // The tail ends here: at the start of the path, or after a '/' (a parent's, or one inside the name).
            if (!name.ends_with(tail)) {
                return false;
            }
            const size_t before = name.size() - tail.size();
            return before == 0 || name[before - 1] == '/';
        }
        // Here the tail is longer than the name, so the index is in range. For "Panel/OK" on an
        // object "OK" under "Panel", the name matches, the character before it is '/', and "Panel"
        // is left to compare with the parent.
        if (!tail.ends_with(name) || tail[tail.size() - name.size() - 1] != '/') {
            return false;
        }
        tail.remove_suffix(name.size() + 1);
    }
    // The parents ran out with some of the tail left over: it is longer than the whole path.
    return false;
}

// Depth first, a parent before its children. An inactive object ends the walk for its whole
// subtree. The path is compared only when the name asked for holds a '/', since a plain name is
// settled by the first test.
void Collect(SceneObject& object, std::string_view name, std::vector<SceneObject*>& out) {
    if (!object.ActiveInHierarchy()) {
        return;
    }
    if (object.Name() == name || (name.find('/') != std::string_view::npos && PathEndsWith(object, name))) {
        out.push_back(&object);
    }
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        Collect(object.Child(i), name, out);
    }
}

/// The alpha of the canvas groups above an object.
float GroupAlpha(const SceneObject& object) {
    // Multiplies the enabled groups from the object itself upwards: 0.5 inside 0.5 gives 0.25. A
    // group that ignores its parents still counts itself and then stops the climb, so the same
    // pair gives 0.5 if the inner one does so.
    float alpha = 1;
    for (const SceneObject* at = &object; at; at = at->Parent()) {
        if (const CanvasGroup* group = at->GetComponent<CanvasGroup>(); group && group->Enabled()) {
            alpha *= group->alpha;
            if (group->ignoreParentGroups) {
                break;
            }
        }
    }
    return alpha;
}

}  // namespace

void PhysicsRaycaster::OnEnable() {
    Raycasters().push_back(this);
}
void PhysicsRaycaster::OnDisable() {
    std::erase(Raycasters(), this);
}

SceneObject* PhysicsRaycaster::Cast(Vec2 screen) const {
    const Camera* camera = GetComponent<Camera>();
    // A camera may fill only part of the screen; points outside that part are not its own.
    if (!camera || !camera->PixelRect().Contains(screen)) {
        return nullptr;
    }
    const Ray ray = camera->ScreenPointToRay(screen);
    RaycastHit hit;
    // A layer must be in both masks, so a collider on a layer the camera doesn't draw takes no
    // pointers. The ray ends at the far plane for the same reason.
    if (!Physics::Raycast(ray.origin, ray.direction, hit, camera->farClip, eventMask & camera->cullingMask)) {
        return nullptr;
    }
    return &hit.object();
}

void EventSystem::OnEnable() {
    Systems().push_back(this);
}
void EventSystem::OnDisable() {
    std::erase(Systems(), this);
    if (Systems().empty()) {
        // Dispatch holds references into the pointer map while handlers run, so clearing it now
        // would leave them dangling. Outside a dispatch the map is cleared at once.
        if (Dispatching().running) {
            Dispatching().forgetAfter = true;
        } else {
            Pointers().clear();
        }
    }
}

// A dispatcher switched off and on again goes to the back of the list, so another enabled one
// takes its place.
EventSystem* EventSystem::Current() {
    return Systems().empty() ? nullptr : Systems().front();
}

// An input source is optional, but if there is one it must be on. An input module is required:
// without an enabled one the dispatcher is deaf.
bool EventSystem::Listening() const {
    if (!IsActiveAndEnabled()) {
        return false;
    }
    if (const BaseInput* source = GetComponent<BaseInput>(); source && !source->Enabled()) {
        return false;
    }
    // Asked at every frame: the scene's remembered answer for each class of component spares a cast of each.
    for (size_t i = 0; i < object().ComponentCount(); ++i) {
        const Component& component = object().ComponentAt(i);
        if (Detail::IsComponentOf<BaseInputModule>(component) &&
            static_cast<const BaseInputModule&>(component).Enabled()) {
            return true;
        }
    }
    return false;
}

bool EventSystem::IsPointerOverUi(int pointerId) {
    // An id that matches no current touch falls back to the mouse position.
    Vec2 position = Input::MousePosition();
    for (int i = 0; i < Input::TouchCount(); ++i) {
        if (Input::GetTouch(i).fingerId == pointerId) {
            position = Input::GetTouch(i).position;
        }
    }
    static std::vector<SceneObject*> hits;
    UiSystem::Raycast(position, hits);
    return !hits.empty();
}

std::vector<SceneObject*> EventSystem::RaycastAll(Vec2 screen) {
    std::vector<SceneObject*> hits;
    UiSystem::Raycast(screen, hits);
    return hits;
}

// Results come scene by scene, with the kept objects last, each in depth-first order.
std::vector<SceneObject*> EventSystem::FindByNameOrPath(std::string_view name) {
    std::vector<SceneObject*> found;
    for (Scene* scene : Scenes::Loaded()) {
        for (SceneObject* root : scene->Roots()) {
            Collect(*root, name, found);
        }
    }
    for (SceneObject* root : Scenes::Kept().Roots()) {
        Collect(*root, name, found);
    }
    return found;
}

// Passes through the reasons an object can't be seen and returns early with the default result,
// Hidden; only what survives is hit tested. The screen point may already be filled in when the
// result is Hidden.
TapPoint EventSystem::FindTapPoint(const SceneObject& object) {
    TapPoint tap;
    if (!object.ActiveInHierarchy()) {
        return tap;
    }
    const Rect screen{0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
    if (const RectTransform* rect = RectTransform::Of(object)) {
        const Rect box = rect->ScreenRect();
        tap.screen = box.Center();
        if (box.width <= 0 || box.height <= 0 || !screen.Contains(tap.screen) || GroupAlpha(object) <= 0.01f) {
            return tap;
        }
        // Clipped away by a mask above it?
        for (const auto& entry : UiSystem::DrawOrder()) {
            // Only an entry drawn by this very object is checked against its mask; a box with no
            // graphic of its own has none to check.
            if (&entry.graphic->object() == &object && entry.clipped && !entry.clip.Contains(tap.screen)) {
                return tap;
            }
        }
    } else if (const Renderer* renderer = object.GetComponent<Renderer>()) {
        const Camera* camera = Camera::Main();
        if (!camera || !renderer->IsActiveAndEnabled()) {
            return tap;
        }
        const Vec3 point = camera->WorldToScreenPoint(renderer->WorldBounds().center);
        tap.screen = {point.x, point.y};
        // A point with z at or below zero is not in front of the camera, though its x and y could
        // still land on the screen.
        if (point.z <= 0 || !screen.Contains(tap.screen) || !renderer->IsVisible()) {
            return tap;
        }
    } else {
        return tap;
    }
    std::vector<SceneObject*> hits;
    UiSystem::Raycast(tap.screen, hits);
    if (hits.empty()) {
        if (SceneObject* world = WorldAt(tap.screen)) {
            hits.push_back(world);
        }
    }
    // No hit at all also counts as visible: nothing lies over the object, though nothing there
    // takes the tap either.
    if (hits.empty() || hits.front()->IsChildOf(object)) {
        tap.result = TapPoint::Result::Visible;
        return tap;
    }
    // Something else is on top; it covers the object unless the object is part of what is hit (a label on a
    // button is covered by nothing but its own button).
    if (object.IsChildOf(*hits.front())) {
        tap.result = TapPoint::Result::Visible;
        return tap;
    }
    tap.result = TapPoint::Result::Covered;
    tap.coveredBy = hits.front();
    return tap;
}

bool EventSystem::IsShown(const SceneObject& object) {
    if (!object.ActiveInHierarchy()) {
        return false;
    }
    if (!RectTransform::Of(object) && !object.GetComponent<Renderer>()) {
        return true;  // Nothing to see it by: an active object counts as shown.
    }
    return FindTapPoint(object).result != TapPoint::Result::Hidden;
}

// Walks the graphics in draw order, so a control is listed only if a graphic sits on its own
// object. Each control costs a full FindTapPoint, with its own hit test and walk of the draw
// order.
std::vector<Vec2> EventSystem::ControlPoints() {
    std::vector<Vec2> points;
    for (const auto& entry : UiSystem::DrawOrder()) {
        const SceneObject& object = entry.graphic->object();
        const auto* control = object.GetComponent<Selectable>();
        if (!control || !control->IsActiveAndEnabled() || !control->IsInteractable() || !entry.interactable) {
            continue;
        }
        const TapPoint tap = FindTapPoint(object);
        if (tap.result == TapPoint::Result::Visible) {
            points.push_back(tap.screen);
        }
    }
    return points;
}

void EventSystem::Dispatch() {
    // The destructor runs on each way out, early returns included. It asks again whether the
    // dispatcher list is empty, because a handler may have switched one back on; the pointers are
    // then kept. Declared first, it is destroyed last.
    struct Running {
        Running() { Dispatching().running = true; }
        ~Running() {
            Dispatching().running = false;
            if (std::exchange(Dispatching().forgetAfter, false) && Systems().empty()) {
                Pointers().clear();
            }
        }
    } running;
    EventSystem* system = Current();
    auto& pointers = Pointers();
    if (!system || !system->Listening()) {
        return;
    }
    const float threshold = system->dragThreshold;
    bool firstFingerSeen = false;
    for (int i = 0; i < Input::TouchCount(); ++i) {
        const Touch touch = Input::GetTouch(i);
        Pointer& p = pointers[touch.fingerId];
        firstFingerSeen = firstFingerSeen || touch.fingerId == 0;
        p.data.pointerId = touch.fingerId;
        p.data.delta = touch.position - p.data.position;
        // The record may still hold where an earlier finger with this id lifted. One lifted at
        // (500, 500) and landing at (20, 20) would otherwise report a jump of (-480, -480).
        if (touch.phase == TouchPhase::Began) {
            p.data.delta = {};
        }
        p.data.position = touch.position;
        switch (touch.phase) {
            case TouchPhase::Began: {
                // Only a finger that lands or lifts asks what lies under it: a held one costs no hit test.
                SceneObject* top = TopAt(touch.position);
                if (touch.fingerId == 0) {
                    Hover(p, top);
                }
                Press(p, top);
                break;
            }
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                // A touch whose landing wasn't dispatched has no press, so its moves and its end
                // are ignored.
                if (p.pressed) {
                    Move(p, threshold);
                }
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                if (p.pressed) {
                    SceneObject* top = TopAt(touch.position);  // Where it lifted, before the last move's handlers.
                    // The last step is still delivered before the release. With a threshold of 10,
                    // a finger that jumps 30 pixels in its final frame becomes a drag here, and so
                    // doesn't click. A cancelled touch skips this.
                    if (touch.phase == TouchPhase::Ended) {
                        Move(p, threshold);
                    }
                    ReleasePointer(p, top, touch.phase == TouchPhase::Canceled);
                }
                break;
        }
    }
    // The mouse hovers without a press.
    Pointer& mouse = pointers[0];
    if (!firstFingerSeen) {
        mouse.data.delta = Input::MousePosition() - mouse.data.position;
        mouse.data.position = Input::MousePosition();
        if (mouse.pressed) {
            ReleasePointer(mouse, nullptr, true);  // Its finger went without an end (the app lost focus).
        }
        const SceneObject* hovered = mouse.hovered.Get();
        // The hit test is repeated only if the mouse, the structure or a layout changed, or if the
        // hovered object went inactive.
        if (!mouse.hoverKnown || mouse.hoverAskedAt != mouse.data.position ||
            mouse.hoverStructure != SceneObject::StructureVersion() ||
            mouse.hoverLayouts != UiSystem::LayoutGeneration() || (hovered && !hovered->ActiveInHierarchy())) {
            // Noted before the hover handlers run, so if they change the structure or a layout,
            // the versions differ next frame and the mouse asks again.
            mouse.hoverKnown = true;
            mouse.hoverAskedAt = mouse.data.position;
            mouse.hoverStructure = SceneObject::StructureVersion();
            mouse.hoverLayouts = UiSystem::LayoutGeneration();
            Hover(mouse, TopAt(mouse.data.position));
        }
    }
}

// Hooks the dispatch to the moment input is applied, so handlers see this frame's touches.
ENGINE_ON_LOAD(LoadStage::CodeLoaded) {
    Input::Applied().Add([] { EventSystem::Dispatch(); });
}

}  // namespace Engine
