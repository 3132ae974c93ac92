#pragma once
// Controls the player presses: buttons, toggles, sliders and scrollbars. Each tints its target graphic for its
// state (normal, highlighted, pressed, disabled).

#include <vector>

#include "engine/core/authored_event.hpp"
#include "engine/core/color.hpp"
#include "engine/core/event.hpp"
#include "engine/ui/event_system.hpp"

namespace Engine {

class Graphic;
class RectTransform;

struct ColorBlock {
    Color normalColor = Color::White();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    enum class State { Normal, Highlighted, Pressed, Disabled };

    bool interactable = true;
    ColorBlock colors;
    Ref<Graphic> targetGraphic;

    bool IsInteractable() const;
    void SetInteractable(bool value);
    State CurrentState() const { return state_; }

    /// Game code writes a group's fields directly, so a control does not hear that the group above it was shut
    /// or opened: once a frame, when any enabled group was switched, made inert or interactable since the last
    /// look, every enabled control takes the state and tint it now has. Without it a control that came up while
    /// its panel slid in shut would stay tinted disabled, yet take presses, once the panel opened.
    static void FollowGroups();

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Refresh();

private:
    bool pressed_ = false;
    bool hovered_ = false;
    State state_ = State::Normal;
};

class Button : public Selectable, public IPointerClickHandler {
public:
    AuthoredEvent<> onClick;

    void OnPointerClick(PointerEventData& data) override;
    /// As a click would, when it is interactable.
    void Press();
};

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    Ref<Graphic> graphic;  ///< Shown while on.
    Ref<ToggleGroup> group;
    AuthoredEvent<bool> onValueChanged;

    bool IsOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    void OnPointerClick(PointerEventData& data) override;

protected:
    void OnEnable() override;

private:
    void Set(bool on, bool notify);
    bool isOn_ = true;
};

/// At most one of its toggles is on.
class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;
    void NotifyOn(Toggle& toggle);
    std::vector<Toggle*> ActiveToggles() const;
    void Register(Toggle& toggle);

private:
    std::vector<Ref<Toggle>> toggles_;
};

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    AuthoredEvent<float> onValueChanged;

    float Value() const { return value_; }
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float NormalizedValue() const;
    void SetNormalizedValue(float value);

    void OnPointerDown(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnInitializePotentialDrag(PointerEventData& data) override;

protected:
    void OnEnable() override;

private:
    void Set(float value, bool notify);
    void UpdateVisuals();
    void FollowPointer(const PointerEventData& data);
    float value_ = 0;
};

class Scrollbar : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    Ref<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::BottomToTop;
    AuthoredEvent<float> onValueChanged;

    float Value() const { return value_; }
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float Size() const { return size_; }
    void SetSize(float size);

    void OnPointerDown(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnInitializePotentialDrag(PointerEventData& data) override;

private:
    void UpdateVisuals();
    void FollowPointer(const PointerEventData& data);
    float value_ = 0;
    float size_ = 0.2f;
};

}  // namespace Engine
