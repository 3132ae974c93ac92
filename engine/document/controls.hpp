#pragma once
// The document UI's controls. A field raises its change handlers only when its value changes; a slider keeps
// its value inside its range; a handler may set the value again from inside the raise. The set-without-notify
// form changes the value and tells nobody.

#include <functional>
#include <string>
#include <vector>

#include "engine/document/visual_element.hpp"

namespace Engine::Elements {

class Label : public VisualElement {
public:
    Label() = default;
    explicit Label(std::string text) { SetText(std::move(text)); }
    std::string_view TypeName() const override { return "Label"; }
};

class Button : public VisualElement {
public:
    Button() = default;
    explicit Button(std::string text, std::function<void()> onClick = {});
    std::string_view TypeName() const override { return "Button"; }

    Event<> clicked;
    /// As a tap on it would, when it is enabled.
    void Click();

    bool OnPointerDown(Vec2 point) override;
    void OnPointerUp(Vec2 point, bool inside) override;
};

/// A control with one value.
template <class T>
class BaseField : public VisualElement {
public:
    Event<ChangeEvent<T>> valueChanged;

    const T& Value() const { return value_; }
    void SetValue(T value) {
        value = Adjust(std::move(value));
        if (value == value_) {
            return;
        }
        ChangeEvent<T> change{value_, value};
        value_ = std::move(value);
        ValueShown();
        valueChanged.Raise(change);
    }
    void SetValueWithoutNotify(T value) {
        value_ = Adjust(std::move(value));
        ValueShown();
    }
    void RegisterValueChangedCallback(std::function<void(const ChangeEvent<T>&)> handler) {
        valueChanged.Add([handler = std::move(handler)](ChangeEvent<T> change) { handler(change); });
    }

    /// The caption before the control; empty for none.
    const std::string& LabelText() const { return label_; }
    void SetLabelText(std::string label);

protected:
    virtual T Adjust(T value) const { return value; }
    virtual void ValueShown() {}
    /// The caption element, made with the first caption.
    Label* labelElement_ = nullptr;
    T value_{};

private:
    std::string label_;
};

/// A box that is ticked or not, with its caption beside it.
class Toggle : public BaseField<bool> {
public:
    explicit Toggle(std::string label = {});
    std::string_view TypeName() const override { return "Toggle"; }
    bool OnPointerDown(Vec2 point) override;
    void OnPointerUp(Vec2 point, bool inside) override;

protected:
    void ValueShown() override;

private:
    VisualElement* box_ = nullptr;
    VisualElement* check_ = nullptr;
};

/// A horizontal track with a handle; dragging along the track sets the value.
class Slider : public BaseField<float> {
public:
    Slider(std::string label = {}, float low = 0, float high = 1);
    std::string_view TypeName() const override { return "Slider"; }

    float LowValue() const { return low_; }
    float HighValue() const { return high_; }
    /// The value is kept inside the new range without telling anyone.
    void SetLowValue(float low);
    void SetHighValue(float high);

    bool OnPointerDown(Vec2 point) override;
    void OnPointerDrag(Vec2 point, Vec2 delta) override;
    /// A track a finger can find, when no style says otherwise.
    Vec2 MeasureContent(float /*width*/) const override { return {0, 20}; }
    /// The track, where the value text of a caller may go.
    VisualElement& Track() { return *track_; }

protected:
    float Adjust(float value) const override;
    void ValueShown() override;

private:
    void FollowPointer(Vec2 point);
    float low_ = 0;
    float high_ = 1;
    VisualElement* track_ = nullptr;
    VisualElement* fill_ = nullptr;
    VisualElement* handle_ = nullptr;
};

/// One line of text that the keyboard writes into while it has the focus.
class TextField : public BaseField<std::string> {
public:
    explicit TextField(std::string label = {});
    std::string_view TypeName() const override { return "TextField"; }
    bool Focusable() const override { return true; }
    bool OnPointerDown(Vec2 point) override;
    void OnTextInput(std::string_view typed, bool backspace) override;
    bool Focused() const;

protected:
    void ValueShown() override;

private:
    Label* input_ = nullptr;
};

/// A titled section that opens and closes with a tap on its title.
class Foldout : public BaseField<bool> {
public:
    explicit Foldout(std::string title = {});
    std::string_view TypeName() const override { return "Foldout"; }
    VisualElement& ContentContainer() override { return *body_; }

    const std::string& Title() const { return title_; }
    void SetTitle(std::string title);
    VisualElement& Header() { return *header_; }

protected:
    void ValueShown() override;

private:
    class TitleBar;
    std::string title_;
    VisualElement* header_ = nullptr;
    VisualElement* body_ = nullptr;
};

/// A clipped view whose content scrolls vertically when it is taller than the view.
class ScrollView : public VisualElement {
public:
    ScrollView();
    std::string_view TypeName() const override { return "ScrollView"; }
    VisualElement& ContentContainer() override { return *content_; }
    VisualElement& ContentViewport() { return *viewport_; }

    float ScrollOffset() const { return offset_; }
    void SetScrollOffset(float offset);
    /// How far it can scroll, in panel units.
    float MaxScrollOffset() const;
    /// Scrolls so that `child` (anything inside the content) is in view.
    void ScrollTo(VisualElement& child);
    bool showHorizontalScroller = false;  ///< Kept for layouts that ask; the view scrolls only vertically.

    bool OnPointerDown(Vec2 point) override;
    void OnPointerDrag(Vec2 point, Vec2 delta) override;
    void LayoutChildren(const Rect& content) override;

private:
    VisualElement* viewport_ = nullptr;
    VisualElement* content_ = nullptr;
    VisualElement* scroller_ = nullptr;
    float offset_ = 0;
    float contentHeight_ = 0;
};

/// A list over many items that makes and fills only the rows in view.
class ListView : public VisualElement {
public:
    ListView();
    std::string_view TypeName() const override { return "ListView"; }

    float itemHeight = 22;  ///< Panel units a row.
    size_t itemCount = 0;
    std::function<std::shared_ptr<VisualElement>()> makeItem;
    std::function<void(VisualElement&, size_t)> bindItem;

    /// Fills the rows in view again at the next layout.
    void RefreshItems() { rebind_ = true; }
    void ScrollToItem(long index);
    float ScrollOffset() const { return offset_; }
    /// Rows made so far; they are reused as the list scrolls.
    size_t RowCount() const { return rows_.size(); }
    /// Index of the first item in view.
    size_t FirstVisible() const { return first_; }

    bool OnPointerDown(Vec2 point) override;
    void OnPointerDrag(Vec2 point, Vec2 delta) override;
    void LayoutChildren(const Rect& content) override;
    /// A list is as high as its style makes it (height, min-height, or the room that flex-grow gives it): the
    /// rows it made for the room it had never size it, or it would grow past its parent and stop scrolling.
    float MeasureHeight(float width) override;

private:
    VisualElement* viewport_ = nullptr;
    std::vector<VisualElement*> rows_;
    std::vector<long> boundIndex_;
    float offset_ = 0;
    float viewHeight_ = 0;
    long pendingScroll_ = -2;
    size_t first_ = 0;
    bool rebind_ = true;
};

}  // namespace Engine::Elements
