/*
 * Controls that answer the pointer and tint a graphic to show their state. Pointer handlers only
 * set flags and call Refresh, which works out state and tint afresh. Sliders and scrollbars turn a
 * pointer position into a value through Along and show it by moving the anchors of child boxes,
 * which the next layout places. Enabled controls sit in one shared list, through which
 * FollowGroups refreshes them when a canvas group changes. Derived controls that override OnEnable
 * must call the base one to join that list.
 */
#include "engine/ui/selectable.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/type.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"

namespace Engine {

ENGINE_TYPE(ColorBlock, NoBase, FIELDS(normalColor, highlightedColor, pressedColor, disabledColor));
ENGINE_TYPE(Selectable, Component, FIELDS(interactable, colors, targetGraphic));
ENGINE_TYPE(Button, Selectable, FIELDS(onClick), METHODS(Press));
ENGINE_TYPE(Toggle, Selectable, FIELDS(graphic, group, onValueChanged), METHODS(SetIsOn));
ENGINE_TYPE(ToggleGroup, Component, FIELDS(allowSwitchOff));
ENGINE_ENUM(SliderDirection, LeftToRight, RightToLeft, BottomToTop, TopToBottom);
ENGINE_TYPE(Slider, Selectable,
            FIELDS(fillRect, handleRect, direction, minValue, maxValue, wholeNumbers, onValueChanged),
            METHODS(SetValue));
ENGINE_TYPE(Scrollbar, Selectable, FIELDS(handleRect, direction, onValueChanged), METHODS(SetValue));

// ---- Selectable ------------------------------------------------------------------------------------------------

namespace {

std::vector<Selectable*>& EnabledControls() {
    // Built at first use, so it exists however early a control is enabled. It holds plain
    // pointers: OnEnable adds a control and OnDisable must take it out.
    static std::vector<Selectable*> controls;
    return controls;
}

/// What of a group decides whether the controls below it take presses.
struct GroupLook {
    // In the remembered list this pointer is only compared, never followed, so it may outlive its
    // group.
    const CanvasGroup* group;
    bool interactable;
    bool ignoreParentGroups;
    bool operator==(const GroupLook&) const = default;
};

}  // namespace

// Compares the enabled groups with those of the last call and does nothing while they match. A
// group added, removed, reordered or switched counts as a difference.
void Selectable::FollowGroups() {
    static std::vector<GroupLook> seen;
    const auto& groups = CanvasGroup::EnabledGroups();
    const auto stands = [&] {
        if (groups.size() != seen.size()) {
            return false;
        }
        for (size_t i = 0; i < groups.size(); ++i) {
            if (!(seen[i] == GroupLook{groups[i], groups[i]->interactable, groups[i]->ignoreParentGroups})) {
                return false;
            }
        }
        return true;
    };
    if (stands()) {
        return;
    }
    seen.clear();
    for (const CanvasGroup* group : groups) {
        seen.push_back({group, group->interactable, group->ignoreParentGroups});
    }
    // Each control looks up its own ancestors, so all enabled ones are refreshed and not just
    // those below the changed group.
    for (Selectable* control : EnabledControls()) {
        control->Refresh();
    }
}

bool Selectable::IsInteractable() const {
    if (!interactable) {
        return false;
    }
    // The walk starts at the control's own object, and disabled groups are passed over. A group's
    // own interactable is tested before ignoreParentGroups, so an interactable inner group that
    // ignores its parents keeps its controls live below a blocked outer one, while a blocked inner
    // group still blocks.
    for (const SceneObject* at = &object(); at; at = at->Parent()) {
        if (const CanvasGroup* group = at->GetComponent<CanvasGroup>(); group && group->Enabled()) {
            if (!group->interactable) {
                return false;
            }
            if (group->ignoreParentGroups) {
                break;
            }
        }
    }
    return true;
}

void Selectable::SetInteractable(bool value) {
    if (interactable != value) {
        interactable = value;
        Refresh();
    }
}

void Selectable::OnEnable() {
    if (!targetGraphic) {
        targetGraphic = GetComponent<Graphic>();
    }
    EnabledControls().push_back(this);
    Refresh();
}

void Selectable::OnDisable() {
    std::erase(EnabledControls(), this);
    // The matching release or exit may not arrive while the control is off; a kept flag would make
    // it come back looking pressed or hovered.
    pressed_ = hovered_ = false;
    if (Graphic* graphic = targetGraphic.Get()) {
        // White leaves the graphic's own colour unchanged when multiplied in.
        graphic->SetTint(Color::White());
    }
}

void Selectable::Refresh() {
    // The order of the tests is the precedence. Both flags are still tracked while disabled, so a
    // control enabled again under a held pointer shows as pressed at once.
    state_ = !IsInteractable() ? State::Disabled
             : pressed_        ? State::Pressed
             : hovered_        ? State::Highlighted
                               : State::Normal;
    Graphic* graphic = targetGraphic.Get();
    if (!graphic) {
        return;
    }
    switch (state_) {
        case State::Normal:
            graphic->SetTint(colors.normalColor);
            break;
        case State::Highlighted:
            graphic->SetTint(colors.highlightedColor);
            break;
        case State::Pressed:
            graphic->SetTint(colors.pressedColor);
            break;
        case State::Disabled:
            graphic->SetTint(colors.disabledColor);
            break;
    }
}

void Selectable::OnPointerDown(PointerEventData&) {
    pressed_ = true;
    Refresh();
}

void Selectable::OnPointerUp(PointerEventData&) {
    pressed_ = false;
    Refresh();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    hovered_ = true;
    Refresh();
}

void Selectable::OnPointerExit(PointerEventData&) {
    // pressed_ stays set, so a control held while the pointer slides off keeps its pressed tint
    // until release.
    hovered_ = false;
    Refresh();
}

// ---- Button ----------------------------------------------------------------------------------------------------

void Button::OnPointerClick(PointerEventData&) {
    Press();
}

void Button::Press() {
    // Press can be called without a click, so the check is made here and not in the click handler.
    if (IsActiveAndEnabled() && IsInteractable()) {
        onClick.Invoke();
    }
}

// ---- Toggle ----------------------------------------------------------------------------------------------------

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = group.Get()) {
        g->Register(*this);
    }
    // Setting the present value again brings the graphic and the group into line without raising
    // this toggle's event. Other toggles that the group switches off as a result do raise theirs.
    Set(isOn_, false);
}

void Toggle::SetIsOn(bool on) {
    Set(on, true);
}
void Toggle::SetIsOnWithoutNotify(bool on) {
    Set(on, false);
}

void Toggle::Set(bool on, bool notify) {
    ToggleGroup* g = group.Get();
    if (!on && g && !g->allowSwitchOff && isOn_) {
        // The last toggle on in a group that may not be empty stays on.
        const auto active = g->ActiveToggles();
        if (active.size() == 1 && active.front() == this) {
            return;
        }
    }
    const bool changed = isOn_ != on;
    // Must be stored before NotifyOn. When B takes over from A, A's own Set asks for the active
    // toggles; with B enabled and already on it finds two, so A may go off. Were B still off, A
    // would count as the last one and refuse.
    isOn_ = on;
    if (Graphic* shown = graphic.Get()) {
        // The mark is hidden through its alpha alone, which becomes exactly 1 or 0; the other
        // channels are kept. This runs even when the value is unchanged, which OnEnable relies on.
        shown->SetColor({shown->color.r, shown->color.g, shown->color.b, on ? 1.0f : 0.0f});
    }
    if (on && g) {
        g->NotifyOn(*this);
    }
    // Raised last, so listeners find the group already settled; the events of toggles switched off
    // come before this one.
    if (changed && notify) {
        onValueChanged.Invoke(on);
    }
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsActiveAndEnabled() && IsInteractable()) {
        SetIsOn(!isOn_);
    }
}

void ToggleGroup::Register(Toggle& toggle) {
    // Both OnEnable and NotifyOn register, so a toggle already known is not added twice.
    for (const auto& known : toggles_) {
        if (known.Get() == &toggle) {
            return;
        }
    }
    toggles_.emplace_back(toggle);
}

void ToggleGroup::NotifyOn(Toggle& toggle) {
    // A toggle switched on before it was ever enabled joins the group here.
    Register(toggle);
    for (const auto& other : toggles_) {
        if (Toggle* t = other.Get(); t && t != &toggle && t->IsOn()) {
            // The notifying setter is used, so listeners of the toggle that goes off are told.
            t->SetIsOn(false);
        }
    }
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> on;
    for (const auto& t : toggles_) {
        // Toggles that are on but inactive do not count, so a hidden one does not let the last
        // visible one go off.
        if (Toggle* toggle = t.Get(); toggle && toggle->IsOn() && toggle->IsActiveAndEnabled()) {
            on.push_back(toggle);
        }
    }
    return on;
}

// ---- Slider ----------------------------------------------------------------------------------------------------

namespace {
int AxisOf(SliderDirection d) {
    // The result indexes a Vec2: 0 is x, 1 is y.
    return d == SliderDirection::LeftToRight || d == SliderDirection::RightToLeft ? 0 : 1;
}
bool Reversed(SliderDirection d) {
    return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom;
}

/// Where a pointer sits along a box, 0..1, from the direction's start.
float Along(const RectTransform& box, Vec2 screen, SliderDirection direction) {
    const Vec2 local = box.ScreenToLocal(screen);
    const Rect& r = box.GetRect();
    const int axis = AxisOf(direction);
    const float size = r.Size()[axis];
    // In a box from -100 to 100, a local 50 gives 0.75, or 0.25 in a reversed direction. Pointers
    // beyond the ends are clamped, and a box without size counts as position 0 before reversing.
    float t = size > 0 ? (local[axis] - r.Min()[axis]) / size : 0;
    t = std::clamp(t, 0.0f, 1.0f);
    return Reversed(direction) ? 1 - t : t;
}

void SetAnchorsAlong(RectTransform& rect, int axis, float from, float to) {
    // The other axis is left alone, and the box itself moves only when layout next applies the
    // anchors.
    rect.anchorMin[axis] = from;
    rect.anchorMax[axis] = to;
}
}  // namespace

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

float Slider::NormalizedValue() const {
    // Equal limits would divide by zero. Limits given in reverse still work: from 10 to 0, a value
    // of 2.5 reads 0.75.
    return maxValue == minValue ? 0 : std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float value) {
    SetValue(minValue + (maxValue - minValue) * value);
}
void Slider::SetValue(float value) {
    Set(value, true);
}
void Slider::SetValueWithoutNotify(float value) {
    Set(value, false);
}

void Slider::Set(float value, bool notify) {
    // std::clamp needs its low bound first, so the limits are sorted in case minValue is the
    // larger.
    value = std::clamp(value, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (wholeNumbers) {
        value = std::round(value);
    }
    if (value == value_) {
        // The limits or the direction may have changed even though the value has not, so the boxes
        // are set again, without an event.
        UpdateVisuals();
        return;
    }
    value_ = value;
    UpdateVisuals();
    if (notify) {
        onValueChanged.Invoke(value);
    }
}

void Slider::UpdateVisuals() {
    const int axis = AxisOf(direction);
    const float t = NormalizedValue();
    if (RectTransform* fill = fillRect.Get()) {
        if (Reversed(direction)) {
            // The fill grows from the direction's start: at t = 0.3 it spans 0 to 0.3, or 0.7 to 1
            // when reversed.
            SetAnchorsAlong(*fill, axis, 1 - t, 1);
        } else {
            SetAnchorsAlong(*fill, axis, 0, t);
        }
    }
    if (RectTransform* handle = handleRect.Get()) {
        const float at = Reversed(direction) ? 1 - t : t;
        // Both anchors meet at one point, so along this axis the handle's size comes from its
        // sizeDelta alone.
        SetAnchorsAlong(*handle, axis, at, at);
    }
}

void Slider::FollowPointer(const PointerEventData& data) {
    // The handle slides in its parent's box (or the fill's, or the slider's own).
    RectTransform* box = nullptr;
    if (RectTransform* handle = handleRect.Get()) {
        box = handle->ParentRect();
    } else if (RectTransform* fill = fillRect.Get()) {
        box = fill->ParentRect();
    }
    // Also reached when the handle or the fill has no parent box.
    if (!box) {
        box = RectTransform::Of(object());
    }
    if (box) {
        SetNormalizedValue(Along(*box, data.position, direction));
    }
}

void Slider::OnPointerDown(PointerEventData& data) {
    // The base call comes first so that the press is recorded and tinted; the value then jumps to
    // the pointer without waiting for a drag.
    Selectable::OnPointerDown(data);
    if (IsInteractable()) {
        FollowPointer(data);
    }
}

void Slider::OnDrag(PointerEventData& data) {
    if (IsInteractable()) {
        FollowPointer(data);
    }
}

void Slider::OnInitializePotentialDrag(PointerEventData& data) {
    data.Use();
}

// ---- Scrollbar -------------------------------------------------------------------------------------------------

void Scrollbar::SetValue(float value) {
    value = std::clamp(value, 0.0f, 1.0f);
    // Compared after clamping, so asking for 1.5 when the bar is at 1 raises nothing.
    if (value != value_) {
        value_ = value;
        UpdateVisuals();
        onValueChanged.Invoke(value);
    }
}

// ScrollRect mirrors its position through this each frame; being silent, it does not report the
// scroll back as a change made on the bar.
void Scrollbar::SetValueWithoutNotify(float value) {
    value_ = std::clamp(value, 0.0f, 1.0f);
    UpdateVisuals();
}

void Scrollbar::SetSize(float size) {
    size_ = std::clamp(size, 0.0f, 1.0f);
    UpdateVisuals();
}

void Scrollbar::UpdateVisuals() {
    RectTransform* handle = handleRect.Get();
    if (!handle) {
        return;
    }
    const int axis = AxisOf(direction);
    // The handle covers size_ of the track and travels over the rest. At size 0.2, a value of 0.5
    // spans 0.4 to 0.6 and a value of 1 spans 0.8 to 1.
    const float start = (1 - size_) * (Reversed(direction) ? 1 - value_ : value_);
    SetAnchorsAlong(*handle, axis, start, start + size_);
}

void Scrollbar::FollowPointer(const PointerEventData& data) {
    RectTransform* box = handleRect.Get() ? handleRect->ParentRect() : RectTransform::Of(object());
    // A handle that fills the track has nowhere to go, and 1 - size_ would be a zero divisor
    // below.
    if (!box || size_ >= 1) {
        return;
    }
    const float t = Along(*box, data.position, direction);
    // Centres the handle on the pointer: at size 0.2, a pointer at 0.7 gives 0.6 / 0.8 = 0.75,
    // which UpdateVisuals shows as 0.6 to 0.8. Within half a handle of either end the value stays
    // at 0 or 1.
    SetValue(std::clamp((t - size_ * 0.5f) / (1 - size_), 0.0f, 1.0f));
}

void Scrollbar::OnPointerDown(PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (IsInteractable()) {
        FollowPointer(data);
    }
}

void Scrollbar::OnDrag(PointerEventData& data) {
    if (IsInteractable()) {
        FollowPointer(data);
    }
}

void Scrollbar::OnInitializePotentialDrag(PointerEventData& data) {
    data.Use();
}

}  // namespace Engine
