/*
 * Builds the document's controls out of plain elements and turns pointer and key calls into value
 * changes. A field control passes a change through SetValue, which adjusts it, calls ValueShown to
 * bring the child elements in line and then raises the handlers. The element tree owns the
 * children through shared pointers, and the controls keep raw pointers to the ones they update
 * later. The two scrolling controls store an offset when dragged and move their content in
 * LayoutChildren, where the offset is limited again to what the content allows.
 */
#include "engine/document/controls.hpp"

#include <algorithm>
#include <cmath>

#include "engine/document/ui_document.hpp"
#include "engine/text/utf.hpp"

namespace Engine::Elements {

// ------------------------------------------------------------------------------------------------------------

Button::Button(std::string text, std::function<void()> onClick) {
    SetText(std::move(text));
    if (onClick) {
        clicked.Add(std::move(onClick));
    }
}

// The enabled check sits here, so a tap and a call from code obey the same rule: a disabled
// button, or one inside a disabled parent, raises nothing.
void Button::Click() {
    if (EnabledInHierarchy()) {
        clicked.Raise();
    }
}

// Returning true claims the press, so the document remembers this button and sends it the release.
// With false the press would be offered to the parent instead.
bool Button::OnPointerDown(Vec2 /*point*/) {
    return true;
}

void Button::OnPointerUp(Vec2 /*point*/, bool inside) {
    if (inside) {
        Click();
    }
}

// ------------------------------------------------------------------------------------------------------------

template <class T>
void BaseField<T>::SetLabelText(std::string label) {
    label_ = std::move(label);
    // The caption element is made once and then reused. An empty label hides it instead of
    // removing it, so labelElement_ stays valid after the first call.
    if (!labelElement_) {
        auto caption = std::make_shared<Label>();
        caption->AddToClassList("field-label");
        labelElement_ = caption.get();
        Insert(0, std::move(caption));
    }
    labelElement_->SetText(label_);
    labelElement_->SetDisplayed(!label_.empty());
}

// SetLabelText is defined in this file and not in the header, so other files can link only the
// types listed here. A field over another value type needs its own line.
template class BaseField<bool>;
template class BaseField<float>;
template class BaseField<std::string>;

// ------------------------------------------------------------------------------------------------------------

namespace {

/// The toggle's box: a square even without a style.
class CheckBox : public VisualElement {
public:
    Vec2 MeasureContent(float /*width*/) const override { return {16, 16}; }
};

}  // namespace

Toggle::Toggle(std::string label) {
    style.flexDirection = FlexDirection::Row;
    auto box = std::make_shared<CheckBox>();
    box->AddToClassList("toggle-box");
    auto check = std::make_shared<VisualElement>();
    check->AddToClassList("toggle-check");
    // The raw pointers are taken before the moves below empty the local shared pointers. From then
    // on the tree keeps both elements alive.
    box_ = box.get();
    check_ = check.get();
    box->HierarchyAdd(std::move(check));
    HierarchyAdd(std::move(box));
    if (!label.empty()) {
        SetLabelText(std::move(label));
        // The caption follows the box.
        auto caption = labelElement_->Shared();
        caption->RemoveFromClassList("field-label");
        caption->AddToClassList("toggle-label");
        HierarchyAdd(caption);
    }
    SetText({});
    ValueShown();
}

bool Toggle::OnPointerDown(Vec2 /*point*/) {
    return true;
}

void Toggle::OnPointerUp(Vec2 /*point*/, bool inside) {
    // Enabled is checked again at the release, because the toggle may have been disabled while it
    // was held.
    if (inside && EnabledInHierarchy()) {
        SetValue(!value_);
    }
}

void Toggle::ValueShown() {
    check_->SetDisplayed(value_);
    EnableInClassList("checked", value_);
}

// ------------------------------------------------------------------------------------------------------------

Slider::Slider(std::string label, float low, float high) : low_(low), high_(high) {
    // The track holds two absolute children. The fill is a band from 40% to 60% of the track's
    // height and the handle spans the full height; ValueShown moves both sideways in percent, so
    // they follow a resized track without further calls.
    style.flexDirection = FlexDirection::Row;
    auto track = std::make_shared<VisualElement>();
    track->AddToClassList("slider-track");
    track->style.flexGrow = 1;
    auto fill = std::make_shared<VisualElement>();
    fill->AddToClassList("slider-fill");
    fill->style.position = PositionType::Absolute;
    fill->style.left = Length::Px(0);
    fill->style.top = Length::Percent(40);
    fill->style.height = Length::Percent(20);
    auto handle = std::make_shared<VisualElement>();
    handle->AddToClassList("slider-handle");
    handle->style.position = PositionType::Absolute;
    handle->style.top = Length::Px(0);
    handle->style.bottom = Length::Px(0);
    track_ = track.get();
    fill_ = fill.get();
    handle_ = handle.get();
    track->HierarchyAdd(std::move(fill));
    track->HierarchyAdd(std::move(handle));
    HierarchyAdd(std::move(track));
    if (!label.empty()) {
        SetLabelText(std::move(label));
    }
    // The inherited value starts at 0, which may lie outside the range. With a range of 5 to 10
    // the slider has to start at 5.
    value_ = Adjust(low);
    ValueShown();
}

void Slider::SetLowValue(float low) {
    low_ = low;
    // Setting the same value again clamps it to the new range and also redraws the handle, whose
    // place depends on the range even when the value stays. At value 5, raising the high end from
    // 10 to 20 moves the handle from 50% to 25%.
    SetValueWithoutNotify(value_);
}

void Slider::SetHighValue(float high) {
    high_ = high;
    SetValueWithoutNotify(value_);
}

// The ends may be given in either order, while std::clamp needs the smaller one first. NaN would
// pass through the clamp and never compare equal to itself, so it becomes the lower end.
float Slider::Adjust(float value) const {
    const float lo = std::min(low_, high_);
    const float hi = std::max(low_, high_);
    if (std::isnan(value)) {
        return lo;
    }
    return std::clamp(value, lo, hi);
}

void Slider::ValueShown() {
    const float span = high_ - low_;
    // Works for a reversed range too: from 10 down to 0, the value 4 gives (4 - 10) / -10 = 0.6. A
    // range of zero width would divide by zero and is shown at the start.
    const float t = span == 0 ? 0 : std::clamp((value_ - low_) / span, 0.0f, 1.0f);
    fill_->style.width = Length::Percent(t * 100);
    handle_->style.left = Length::Percent(t * 100);
}

bool Slider::OnPointerDown(Vec2 point) {
    // A press beside the track, such as on the caption, leaves the value alone, yet it is still
    // claimed, so a drag that follows does set the value.
    if (EnabledInHierarchy() && track_->Layout().Contains(point)) {
        FollowPointer(point);
    }
    return true;
}

void Slider::OnPointerDrag(Vec2 point, Vec2 /*delta*/) {
    if (EnabledInHierarchy()) {
        FollowPointer(point);
    }
}

void Slider::FollowPointer(Vec2 point) {
    const Rect& track = track_->Layout();
    // The track has no width until it has been laid out, and the division below needs one.
    if (track.width <= 0) {
        return;
    }
    // A pointer past either end counts as that end. With a track at x 100 and 200 wide, a pointer
    // at 150 gives 0.25, which is 2.5 in a range of 0 to 10.
    const float t = std::clamp((point.x - track.x) / track.width, 0.0f, 1.0f);
    SetValue(low_ + (high_ - low_) * t);
}

// ------------------------------------------------------------------------------------------------------------

TextField::TextField(std::string label) {
    style.flexDirection = FlexDirection::Row;
    auto input = std::make_shared<Label>();
    input->AddToClassList("text-input");
    input->style.flexGrow = 1;
    input_ = input.get();
    HierarchyAdd(std::move(input));
    if (!label.empty()) {
        SetLabelText(std::move(label));
    }
}

bool TextField::OnPointerDown(Vec2 /*point*/) {
    // The document gives the focus to the element that claimed the press, so accepting here is
    // what starts the typing.
    return EnabledInHierarchy();
}

bool TextField::Focused() const {
    return Panel() && Panel()->Focused() == this;
}

void TextField::OnTextInput(std::string_view typed, bool backspace) {
    if (!EnabledInHierarchy()) {
        return;
    }
    std::string next = value_;
    if (backspace && !next.empty()) {
        // The last character is removed as a code point. Cutting one byte off the UTF-8 string
        // would leave half of a character such as é, which takes two bytes. Backspace applies
        // before the typed text is added.
        auto codepoints = Utf::ToUtf32(next);
        codepoints.pop_back();
        next = Utf::ToUtf8(codepoints);
    }
    next += typed;
    SetValue(std::move(next));
}

void TextField::ValueShown() {
    input_->SetText(value_);
}

// ------------------------------------------------------------------------------------------------------------

class Foldout::TitleBar : public VisualElement {
public:
    explicit TitleBar(Foldout& owner) : owner_(owner) {}
    std::string_view TypeName() const override { return "FoldoutHeader"; }
    bool OnPointerDown(Vec2 /*point*/) override { return true; }
    void OnPointerUp(Vec2 /*point*/, bool inside) override {
        if (inside && owner_.EnabledInHierarchy()) {
            owner_.SetValue(!owner_.Value());
        }
    }

private:
    Foldout& owner_;
};

Foldout::Foldout(std::string title) {
    auto header = std::make_shared<TitleBar>(*this);
    header->AddToClassList("foldout-header");
    auto body = std::make_shared<VisualElement>();
    body->AddToClassList("foldout-content");
    header_ = header.get();
    body_ = body.get();
    HierarchyAdd(std::move(header));
    HierarchyAdd(std::move(body));
    // A bool field starts as false; a section starts open. The write is direct, and the ValueShown
    // call at the end brings the elements in line.
    value_ = true;
    SetTitle(std::move(title));
    ValueShown();
}

void Foldout::SetTitle(std::string title) {
    title_ = std::move(title);
    ValueShown();
}

void Foldout::ValueShown() {
    header_->SetText((value_ ? "\u25BE  " : "\u25B8  ") + title_);
    // The title doubles as the header's name, so a '#' selector in a style sheet can match it.
    header_->name = title_;
    body_->SetDisplayed(value_);
    EnableInClassList("open", value_);
}

// ------------------------------------------------------------------------------------------------------------

ScrollView::ScrollView() {
    auto viewport = std::make_shared<VisualElement>();
    viewport->AddToClassList("scroll-viewport");
    auto content = std::make_shared<VisualElement>();
    content->AddToClassList("scroll-content");
    auto scroller = std::make_shared<VisualElement>();
    scroller->AddToClassList("scroller");
    viewport_ = viewport.get();
    content_ = content.get();
    scroller_ = scroller.get();
    viewport->HierarchyAdd(std::move(content));
    HierarchyAdd(std::move(viewport));
    HierarchyAdd(std::move(scroller));
}

float ScrollView::MaxScrollOffset() const {
    // Both heights come from the last layout. Before the first one the limit is 0, so an offset
    // set that early becomes 0.
    return std::max(0.0f, contentHeight_ - viewport_->Layout().height);
}

void ScrollView::SetScrollOffset(float offset) {
    offset_ = std::clamp(offset, 0.0f, MaxScrollOffset());
}

void ScrollView::ScrollTo(VisualElement& child) {
    // The content element itself moves up by the offset, so this difference is the child's place
    // in the content however far it is scrolled. In a view 100 high at offset 0, a child at 150
    // that is 20 high ends at 170, and the offset becomes 70.
    const float top = child.Layout().y - content_->Layout().y;
    const float view = viewport_->Layout().height;
    if (top < offset_) {
        SetScrollOffset(top);
    } else if (top + child.Layout().height > offset_ + view) {
        SetScrollOffset(top + child.Layout().height - view);
    }
}

bool ScrollView::OnPointerDown(Vec2 /*point*/) {
    return true;
}

void ScrollView::OnPointerDrag(Vec2 /*point*/, Vec2 delta) {
    // Panel y grows downwards. Moving the pointer up by 10 gives a delta of -10 and scrolls 10
    // further into the content.
    SetScrollOffset(offset_ - delta.y);
}

void ScrollView::LayoutChildren(const Rect& content) {
    constexpr float kScrollerWidth = 4;
    viewport_->Place(content);
    // The scroller's strip is set aside even when nothing scrolls, so the content keeps its width
    // when the scroller appears.
    const float width = content.width - kScrollerWidth;
    content_->computed_.width = Length::Px(width);
    contentHeight_ = std::max(content_->MeasureHeight(width), 0.0f);
    // The content may have shrunk or the view grown since the offset was set, so it is limited
    // again before it is used.
    offset_ = std::clamp(offset_, 0.0f, std::max(0.0f, contentHeight_ - content.height));
    content_->Place({content.x, content.y - offset_, width, std::max(contentHeight_, content.height)});
    const bool scrolls = contentHeight_ > content.height + 0.5f;
    scroller_->computed_.display = scrolls ? DisplayStyle::Flex : DisplayStyle::None;
    if (scrolls) {
        const float share = content.height / contentHeight_;
        // For a view of 100 over content of 400 the scroller is 25 high, and at offset 150 of 300
        // it sits 37.5 down. Very long content would make it tiny, hence the least height of 16.
        const float h = std::max(16.0f, content.height * share);
        const float y = content.y + (content.height - h) * (offset_ / std::max(1.0f, contentHeight_ - content.height));
        scroller_->Place({content.x + content.width - kScrollerWidth, y, kScrollerWidth, h});
    }
}

// ------------------------------------------------------------------------------------------------------------

ListView::ListView() {
    auto viewport = std::make_shared<VisualElement>();
    viewport->AddToClassList("scroll-viewport");
    viewport_ = viewport.get();
    HierarchyAdd(std::move(viewport));
}

void ListView::ScrollToItem(long index) {
    // Only noted here, because the view height is known at layout. An index of -1 or one past the
    // items means the end of the list, and -2 means that nothing is pending.
    pendingScroll_ = index;
}

float ListView::MeasureHeight(float /*width*/) {
    const auto& c = computed_;
    if (c.height && !c.height->percent) {
        return c.height->value;
    }
    const float frame = c.padding.top + c.padding.bottom + 2 * c.borderWidth;
    return c.minHeight && !c.minHeight->percent ? std::max(frame, c.minHeight->value) : frame;
}

bool ListView::OnPointerDown(Vec2 /*point*/) {
    return true;
}

void ListView::OnPointerDrag(Vec2 /*point*/, Vec2 delta) {
    offset_ -= delta.y;
    // A drag overrides a scroll asked for earlier, which would otherwise pull the list back at the
    // next layout. The offset may leave its range here, and LayoutChildren limits it.
    pendingScroll_ = -2;
}

void ListView::LayoutChildren(const Rect& content) {
    viewport_->Place(content);
    viewHeight_ = content.height;
    const float total = static_cast<float>(itemCount) * itemHeight;
    const float maxOffset = std::max(0.0f, total - viewHeight_);
    if (pendingScroll_ == -1 || (pendingScroll_ >= 0 && static_cast<size_t>(pendingScroll_) >= itemCount)) {
        offset_ = maxOffset;
    } else if (pendingScroll_ >= 0) {
        offset_ = static_cast<float>(pendingScroll_) * itemHeight;
    }
    pendingScroll_ = -2;
    offset_ = std::clamp(offset_, 0.0f, maxOffset);
    // One row more than fits, because a scrolled list shows a part of a row at both ends. A view
    // of 100 with rows of 22 needs 5 rows, so 6 are made.
    const size_t wanted =
        std::min(itemCount, static_cast<size_t>(std::ceil(viewHeight_ / std::max(1.0f, itemHeight))) + 1);
    while (rows_.size() < wanted && makeItem) {
        auto row = makeItem();
        if (!row) {
            break;
        }
        rows_.push_back(row.get());
        boundIndex_.push_back(-1);
        viewport_->HierarchyAdd(std::move(row));
    }
    first_ = static_cast<size_t>(offset_ / std::max(1.0f, itemHeight));
    for (size_t r = 0; r < rows_.size(); ++r) {
        const size_t index = first_ + r;
        VisualElement& row = *rows_[r];
        if (r >= wanted || index >= itemCount) {
            row.computed_.display = DisplayStyle::None;
            // Set in both places: computed_ counts for the current update, whose style pass has
            // already run, and style carries the choice into the next pass, which computes
            // everything anew.
            row.style.display = DisplayStyle::None;
            continue;
        }
        row.style.display = DisplayStyle::Flex;
        row.computed_.display = DisplayStyle::Flex;
        // A row is filled only when it comes to show another item or after RefreshItems. Row r
        // shows item first_ + r, so scrolling by one item fills the rows in view again.
        if (rebind_ || boundIndex_[r] != static_cast<long>(index)) {
            if (bindItem) {
                bindItem(row, index);
            }
            boundIndex_[r] = static_cast<long>(index);
        }
        row.Place({content.x, content.y + static_cast<float>(index) * itemHeight - offset_, content.width, itemHeight});
    }
    rebind_ = false;
}

}  // namespace Engine::Elements
