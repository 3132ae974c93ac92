#pragma once
// The document UI: a tree of elements that a layout file describes and a style sheet styles, laid out as boxes
// in columns and rows and shown through the canvas. Each element in a shown document is a canvas object with
// its background and border and, when it shows text, a text child; the canvas draws them and its hit test finds
// them. Elements are plain objects held by their parent; a panel (`UIDocument`) lays them out once a frame.
//
// An element's object is named after the element, or, for a control without a name, after its text with
// blanks as underscores, so that tools find "Freeze_time" as they find any object.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/color.hpp"
#include "engine/core/event.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/text/text_layout.hpp"

namespace Engine {
class SceneObject;
class Texture;
class UIDocument;
}  // namespace Engine

namespace Engine::Elements {

/// A size in panel units, or a percentage of the parent's content box.
struct Length {
    float value = 0;
    bool percent = false;

    static Length Px(float v) { return {v, false}; }
    static Length Percent(float v) { return {v, true}; }
    float Resolve(float base) const { return percent ? base * value / 100 : value; }
    bool operator==(const Length&) const = default;
};

enum class FlexDirection { Column, Row };
enum class DisplayStyle { Flex, None };
enum class PositionType { Relative, Absolute };
/// Whether a tap can land on the element itself (its children pick for themselves).
enum class PickingMode { Position, Ignore };

/// Four sides, in panel units.
struct Edges {
    float left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const Edges&) const = default;
};

/// Style values; what is not set takes the element's default.
struct StyleValues {
    std::optional<Length> width, height, minHeight;
    std::optional<Length> left, top, right, bottom;
    std::optional<float> flexGrow, flexShrink;
    std::optional<FlexDirection> flexDirection;
    std::optional<PositionType> position;
    std::optional<DisplayStyle> display;
    std::optional<Edges> margin, padding;
    std::optional<Color> backgroundColor, color, borderColor;
    std::optional<float> borderWidth, fontSize, opacity;
    std::optional<TextAnchor> textAlign;
    std::optional<bool> bold;
    std::optional<bool> overflowHidden;  ///< Clips what lies outside the box.
    /// Hidden keeps the element's place in the layout but draws neither it nor what is below it.
    std::optional<bool> visible;
    /// A picture stretched over the box, in place of the background colour; not owned.
    std::optional<Texture*> backgroundImage;

    /// Takes every value that `other` sets.
    void MergeFrom(const StyleValues& other);
};

/// The values an element is laid out and drawn with.
struct ComputedStyle {
    std::optional<Length> width, height, minHeight, left, top, right, bottom;
    float flexGrow = 0;
    float flexShrink = 0;
    FlexDirection flexDirection = FlexDirection::Column;
    PositionType position = PositionType::Relative;
    DisplayStyle display = DisplayStyle::Flex;
    Edges margin, padding;
    Color backgroundColor{0, 0, 0, 0};
    Color color = Color::White();
    Color borderColor{0, 0, 0, 0};
    float borderWidth = 0;
    float fontSize = 14;
    float opacity = 1;
    TextAnchor textAlign = TextAnchor::MiddleLeft;
    bool bold = false;
    bool overflowHidden = false;
    bool visible = true;
    Texture* backgroundImage = nullptr;
};

class VisualElement;

/// A job that runs on every update of the panel its element is in, until it is paused.
class ScheduledItem {
public:
    bool IsActive() const { return active_; }
    void Pause() { active_ = false; }
    void Resume() { active_ = true; }

private:
    friend class VisualElement;
    friend class ::Engine::UIDocument;
    std::function<void(ScheduledItem&)> job_;
    bool active_ = true;
};

/// A value change: the value before and the value after.
template <class T>
struct ChangeEvent {
    T previousValue;
    T newValue;
};

class VisualElement : public Tracked, public std::enable_shared_from_this<VisualElement> {
public:
    VisualElement();
    explicit VisualElement(std::string name);
    ~VisualElement() override;
    VisualElement(const VisualElement&) = delete;
    VisualElement& operator=(const VisualElement&) = delete;

    std::string name;
    StyleValues style;  ///< Inline values, over those of the style sheet.
    PickingMode pickingMode = PickingMode::Position;
    /// Raised by a tap (press and release inside) on an element that has a handler here; controls with a
    /// tap of their own (buttons, toggles) raise their own events instead.
    Event<> pointerClicked;

    /// The type name a style sheet selects by ("Button").
    virtual std::string_view TypeName() const { return "VisualElement"; }

    // Style classes.
    const std::vector<std::string>& Classes() const { return classes_; }
    void AddToClassList(std::string className);
    void RemoveFromClassList(std::string_view className);
    bool ClassListContains(std::string_view className) const;
    void EnableInClassList(std::string className, bool enable);

    // The tree. `Add` puts children into the content container (a foldout's body, a scroll view's content).
    VisualElement* Parent() const { return parent_; }
    virtual VisualElement& ContentContainer() { return *this; }
    void Add(std::shared_ptr<VisualElement> child);
    template <class T, class... Args>
    T& Add(Args&&... args) {
        auto child = std::make_shared<T>(std::forward<Args>(args)...);
        T& result = *child;
        Add(std::move(child));
        return result;
    }
    void Insert(size_t index, std::shared_ptr<VisualElement> child);
    /// Its own children, not those of the content container.
    void HierarchyAdd(std::shared_ptr<VisualElement> child);
    void Remove(VisualElement& child);
    void RemoveFromHierarchy();
    /// Empties the content container.
    void Clear();
    size_t ChildCount() const { return ContentContainerConst().children_.size(); }
    VisualElement& ChildAt(size_t index) const { return *ContentContainerConst().children_.at(index); }
    const std::vector<std::shared_ptr<VisualElement>>& HierarchyChildren() const { return children_; }
    std::shared_ptr<VisualElement> Shared() { return shared_from_this(); }

    // Queries over the element and everything below it, in tree order. An empty name or class matches any.
    template <class T = VisualElement>
    T* Q(std::string_view elementName = {}, std::string_view className = {}) {
        T* found = nullptr;
        Walk([&](VisualElement& e) {
            if (!found && e.Matches(elementName, className)) {
                found = dynamic_cast<T*>(&e);
            }
            return found == nullptr;
        });
        return found;
    }
    template <class T = VisualElement>
    std::vector<T*> Query(std::string_view elementName = {}, std::string_view className = {}) {
        std::vector<T*> found;
        Walk([&](VisualElement& e) {
            if (auto* typed = dynamic_cast<T*>(&e); typed && e.Matches(elementName, className)) {
                found.push_back(typed);
            }
            return true;
        });
        return found;
    }
    bool Matches(std::string_view elementName, std::string_view className) const;

    // State.
    bool EnabledSelf() const { return enabledSelf_; }
    bool EnabledInHierarchy() const;
    void SetEnabled(bool enabled);
    void SetDisplayed(bool shown);
    bool Displayed() const { return Computed().display == DisplayStyle::Flex; }

    // Layout: the box in panel units from the panel's top left, and its change.
    const Rect& Layout() const { return layout_; }
    Event<Rect, Rect> geometryChanged;  ///< (old box, new box), after a layout moved or resized it.
    const ComputedStyle& Computed() const { return computed_; }

    /// Runs `job` on every update of the panel, from the next one on, until it is paused.
    ScheduledItem& Schedule(std::function<void(ScheduledItem&)> job);

    /// The panel it is shown in; null while it is in none.
    UIDocument* Panel() const;
    /// Its canvas object while shown.
    SceneObject* Object() const;

    // Text shown by the element itself (labels, buttons); empty for plain containers.
    const std::string& Text() const { return text_; }
    void SetText(std::string text);

    // Pointer handling, in panel units. A press is offered to the element under the pointer, then its parents,
    // until one takes it; that element then hears the drags and the release.
    virtual bool OnPointerDown(Vec2 /*point*/) { return pointerClicked.Count() > 0; }
    virtual void OnPointerDrag(Vec2 /*point*/, Vec2 /*delta*/) {}
    virtual void OnPointerUp(Vec2 /*point*/, bool inside) {
        if (inside) {
            pointerClicked.Raise();
        }
    }
    /// The element has the keyboard (a text field).
    virtual void OnTextInput(std::string_view /*typed*/, bool /*backspace*/) {}
    virtual bool Focusable() const { return false; }

    // What the layout asks of an element.
    /// Size of its own content (its text), without padding.
    virtual Vec2 MeasureContent(float width) const;
    /// Places its children inside its content box; the default lays them out as a column or a row.
    virtual void LayoutChildren(const Rect& content);
    /// Height it would take at this width when nothing fixes it.
    virtual float MeasureHeight(float width);
    float MeasureWidth();

protected:
    friend class ::Engine::UIDocument;
    friend class ScrollView;
    friend class ListView;
    const VisualElement& ContentContainerConst() const { return const_cast<VisualElement*>(this)->ContentContainer(); }
    /// Runs over itself and what is below it while `visit` returns true.
    bool Walk(const std::function<bool(VisualElement&)>& visit);
    void Place(const Rect& box);
    void FlowChildren(const Rect& content, const std::vector<VisualElement*>& flow, FlexDirection direction);
    /// Marks the style to be worked out again (classes, inline values).
    void StyleChanged();

private:
    void DetachFromPanel();
    void SetPanel(UIDocument* panel);

    std::vector<std::string> classes_;
    std::vector<std::shared_ptr<VisualElement>> children_;
    VisualElement* parent_ = nullptr;
    UIDocument* panel_ = nullptr;
    bool enabledSelf_ = true;
    std::string text_;
    Rect layout_{0, 0, 0, 0};
    ComputedStyle computed_;
    std::vector<std::unique_ptr<ScheduledItem>> scheduled_;
    Ref<SceneObject> object_;
    Ref<SceneObject> textObject_;
};

}  // namespace Engine::Elements
