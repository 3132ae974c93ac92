/*
 * Keeps a tree of UI elements and works out a box for each one from its computed style and text.
 * Adding, inserting and removing keep the child lists, the parent pointers and the panel pointer
 * of a whole subtree in step, and leaving a panel tells that panel to release each element. Layout
 * runs top down from Place, which hands the content box to LayoutChildren; absolute children are
 * placed there, the others by FlowChildren, and both call Place on the child again. The Measure
 * methods work the other way, from the leaves up, and supply sizes the style leaves open. Layout
 * reads the computed style, not the inline one, so styles must be resolved before Place is called.
 */
#include "engine/document/visual_element.hpp"

#include <algorithm>
#include <cmath>

#include "engine/document/ui_document.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/text/utf.hpp"

namespace Engine::Elements {

// A value set in `o` replaces ours and an unset one leaves ours alone, so the sheet or style
// merged last wins. Merging {height: 40} into {height: 20, width: 100} gives height 40 and width
// 100. A new style field needs its own line here, or merging drops it.
void StyleValues::MergeFrom(const StyleValues& o) {
    auto take = [](auto& mine, const auto& theirs) {
        if (theirs) {
            mine = theirs;
        }
    };
    take(width, o.width);
    take(height, o.height);
    take(minHeight, o.minHeight);
    take(left, o.left);
    take(top, o.top);
    take(right, o.right);
    take(bottom, o.bottom);
    take(flexGrow, o.flexGrow);
    take(flexShrink, o.flexShrink);
    take(visible, o.visible);
    take(backgroundImage, o.backgroundImage);
    take(flexDirection, o.flexDirection);
    take(position, o.position);
    take(display, o.display);
    take(margin, o.margin);
    take(padding, o.padding);
    take(backgroundColor, o.backgroundColor);
    take(color, o.color);
    take(borderColor, o.borderColor);
    take(borderWidth, o.borderWidth);
    take(fontSize, o.fontSize);
    take(opacity, o.opacity);
    take(textAlign, o.textAlign);
    take(bold, o.bold);
    take(overflowHidden, o.overflowHidden);
}

VisualElement::VisualElement() = default;

VisualElement::VisualElement(std::string elementName) : name(std::move(elementName)) {}

// Children may be held elsewhere and outlive this element, so their pointers back to it are
// cleared first. They are still in the list when the panel is left, so the whole subtree leaves
// with it.
VisualElement::~VisualElement() {
    for (auto& child : children_) {
        child->parent_ = nullptr;
    }
    DetachFromPanel();
}

// A class already present is not added twice; the others keep the order in which they were added.
void VisualElement::AddToClassList(std::string className) {
    if (!ClassListContains(className)) {
        classes_.push_back(std::move(className));
    }
}

void VisualElement::RemoveFromClassList(std::string_view className) {
    std::erase(classes_, className);
}

bool VisualElement::ClassListContains(std::string_view className) const {
    return std::find(classes_.begin(), classes_.end(), className) != classes_.end();
}

void VisualElement::EnableInClassList(std::string className, bool enable) {
    if (enable) {
        AddToClassList(std::move(className));
    } else {
        RemoveFromClassList(className);
    }
}

void VisualElement::Add(std::shared_ptr<VisualElement> child) {
    ContentContainer().HierarchyAdd(std::move(child));
}

// Adds to this element itself, where Add goes through the content container. The child leaves its
// old parent first, so it is never in two lists; even a move within one panel releases it and
// enters it again.
void VisualElement::HierarchyAdd(std::shared_ptr<VisualElement> child) {
    if (!child || child.get() == this) {
        return;
    }
    child->RemoveFromHierarchy();
    child->parent_ = this;
    child->SetPanel(panel_);
    children_.push_back(std::move(child));
}

// The index counts the list after the child has left its old place, and one past the end appends.
// With A, B, C, inserting A at 1 first leaves B, C and then gives B, A, C.
void VisualElement::Insert(size_t index, std::shared_ptr<VisualElement> child) {
    if (!child) {
        return;
    }
    auto& container = ContentContainer();
    child->RemoveFromHierarchy();
    child->parent_ = &container;
    child->SetPanel(container.panel_);
    const size_t at = std::min(index, container.children_.size());
    container.children_.insert(container.children_.begin() + static_cast<std::ptrdiff_t>(at), std::move(child));
}

// Looks in the content container first, then among the element's own children, since HierarchyAdd
// may have put the child there. An element that is in neither is left alone.
void VisualElement::Remove(VisualElement& child) {
    for (auto* owner : {&ContentContainer(), this}) {
        auto it = std::find_if(owner->children_.begin(), owner->children_.end(),
                               [&](const auto& c) { return c.get() == &child; });
        if (it != owner->children_.end()) {
            auto keep = *it;  // Alive until it has left the panel.
            owner->children_.erase(it);
            keep->parent_ = nullptr;
            keep->DetachFromPanel();
            return;
        }
    }
}

void VisualElement::RemoveFromHierarchy() {
    if (parent_) {
        parent_->Remove(*this);
    }
}

// The list is emptied before any child leaves the panel, while the local copy keeps the children
// alive until all have been detached.
void VisualElement::Clear() {
    auto& container = ContentContainer();
    auto removed = std::move(container.children_);
    container.children_.clear();
    for (auto& child : removed) {
        child->parent_ = nullptr;
        child->DetachFromPanel();
    }
}

// An empty name or class matches anything; when both are given, both must match.
bool VisualElement::Matches(std::string_view elementName, std::string_view className) const {
    return (elementName.empty() || name == elementName) && (className.empty() || ClassListContains(className));
}

// Visits parents before their children, depth first. A false from the visitor ends the whole walk,
// not just this branch, and is passed up to the caller.
bool VisualElement::Walk(const std::function<bool(VisualElement&)>& visit) {
    if (!visit(*this)) {
        return false;
    }
    const auto children = children_;  // A visitor may change the tree.
    for (const auto& child : children) {
        if (!child->Walk(visit)) {
            return false;
        }
    }
    return true;
}

// One disabled ancestor is enough to disable everything below it.
bool VisualElement::EnabledInHierarchy() const {
    for (const VisualElement* e = this; e; e = e->parent_) {
        if (!e->enabledSelf_) {
            return false;
        }
    }
    return true;
}

void VisualElement::SetEnabled(bool enabled) {
    enabledSelf_ = enabled;
}

void VisualElement::SetDisplayed(bool shown) {
    style.display = shown ? DisplayStyle::Flex : DisplayStyle::None;
    // Layout reads the computed value, so it is set along with the inline one and the change
    // counts without waiting for styles to be resolved again.
    computed_.display = *style.display;
}

void VisualElement::StyleChanged() {}

// Each item has its own allocation, so the returned reference stays good when the list grows.
ScheduledItem& VisualElement::Schedule(std::function<void(ScheduledItem&)> job) {
    auto item = std::make_unique<ScheduledItem>();
    item->job_ = std::move(job);
    scheduled_.push_back(std::move(item));
    return *scheduled_.back();
}

UIDocument* VisualElement::Panel() const {
    return panel_;
}

SceneObject* VisualElement::Object() const {
    return object_.Get();
}

void VisualElement::SetText(std::string text) {
    text_ = std::move(text);
}

// Stopping early when the panel is the same relies on children always sharing their parent's
// panel. Release runs while the element still points to the old panel, and for a parent before its
// children.
void VisualElement::SetPanel(UIDocument* panel) {
    if (panel_ == panel) {
        return;
    }
    if (panel_) {
        panel_->Release(*this);
    }
    panel_ = panel;
    for (auto& child : children_) {
        child->SetPanel(panel);
    }
}

void VisualElement::DetachFromPanel() {
    SetPanel(nullptr);
}

// ------------------------------------------------------------------------------------------------------------
// Layout.

namespace {

float Horizontal(const Edges& e) {
    return e.left + e.right;
}
float Vertical(const Edges& e) {
    return e.top + e.bottom;
}

// Hidden and absolute children take no space, so they must not add to the measured size of their
// parent.
bool InFlow(const VisualElement& e) {
    return e.Computed().display == DisplayStyle::Flex && e.Computed().position == PositionType::Relative;
}

}  // namespace

Vec2 VisualElement::MeasureContent(float width) const {
    if (text_.empty()) {
        return {0, 0};
    }
    TextSettings settings;
    settings.fontSize = static_cast<int>(std::lround(computed_.fontSize));
    settings.style = computed_.bold ? FontStyle::Bold : FontStyle::Normal;
    // The width is kept at 1 or more, and the height is large enough not to limit the text.
    settings.box = {std::max(1.0f, width), 100000};
    settings.richText = false;
    const auto codepoints = Utf::ToUtf32(text_);
    // A unit to spare, so that the text laid out in exactly the width it asked for never wraps its last letter.
    return {std::ceil(TextGenerator::PreferredWidth(codepoints, settings)) + 1,
            TextGenerator::PreferredHeight(codepoints, settings)};
}

// The result includes padding and border but not the margin, which the parent adds. A percentage
// has nothing to resolve against here, so such an element is measured by its content. A row sums
// its children and a column takes the widest: with children of 30 and 50, padding 4 on each side
// and border 1, a row wants 80 + 8 + 2 = 90 and a column 60.
float VisualElement::MeasureWidth() {
    const auto& c = computed_;
    if (c.width && !c.width->percent) {
        return c.width->value;
    }
    const float frame = Horizontal(c.padding) + 2 * c.borderWidth;
    float inner = MeasureContent(100000).x;
    float children = 0;
    for (const auto& child : children_) {
        if (!InFlow(*child)) {
            continue;
        }
        const float w = child->MeasureWidth() + Horizontal(child->computed_.margin);
        children = c.flexDirection == FlexDirection::Row ? children + w : std::max(children, w);
    }
    return std::max(inner, children) + frame;
}

// `width` includes padding and border. At width 200 with padding 4 and border 1, children get 190;
// a column of heights 20 and 30, each with margin 2 above and below, then measures 24 + 34 + 8 + 2
// = 68.
float VisualElement::MeasureHeight(float width) {
    const auto& c = computed_;
    float height = 0;
    if (c.height && !c.height->percent) {
        height = c.height->value;
    } else {
        const float innerWidth = std::max(0.0f, width - Horizontal(c.padding) - 2 * c.borderWidth);
        float children = 0;
        for (const auto& child : children_) {
            if (!InFlow(*child)) {
                continue;
            }
            const auto& cc = child->computed_;
            float childWidth = innerWidth - Horizontal(cc.margin);
            if (cc.width) {
                childWidth = cc.width->Resolve(innerWidth);
            } else if (c.flexDirection == FlexDirection::Row) {
                // In a row a child takes no more than it wants; in a column it is measured at the
                // full inner width.
                childWidth = std::min(childWidth, child->MeasureWidth());
            }
            const float h = child->MeasureHeight(childWidth) + Vertical(cc.margin);
            children = c.flexDirection == FlexDirection::Row ? std::max(children, h) : children + h;
        }
        height = std::max(MeasureContent(innerWidth).y, children) + Vertical(c.padding) + 2 * c.borderWidth;
    }
    // Also lifts a fixed height: 20 with a minimum of 30 gives 30. A percentage minimum is left to
    // FlowChildren, where the parent's height is known.
    if (c.minHeight && !c.minHeight->percent) {
        height = std::max(height, c.minHeight->value);
    }
    return height;
}

// Children get boxes in the same coordinates as `box`, not relative to their parent. A box 100
// wide with padding 4 and border 1 leaves content 90 wide, starting 5 further in.
void VisualElement::Place(const Rect& box) {
    const Rect old = layout_;
    layout_ = box;
    const auto& c = computed_;
    const float inset = c.borderWidth;
    const Rect content{box.x + c.padding.left + inset, box.y + c.padding.top + inset,
                       std::max(0.0f, box.width - Horizontal(c.padding) - 2 * inset),
                       std::max(0.0f, box.height - Vertical(c.padding) - 2 * inset)};
    // Runs even when the box is unchanged, as a child's style or text may differ. The event
    // follows, so its listeners find the whole subtree already placed.
    LayoutChildren(content);
    if (!(old == box)) {
        geometryChanged.Raise(old, box);
    }
}

void VisualElement::LayoutChildren(const Rect& content) {
    std::vector<VisualElement*> flow;
    for (const auto& child : children_) {
        if (child->computed_.display == DisplayStyle::None) {
            continue;
        }
        if (child->computed_.position == PositionType::Absolute) {
            const auto& cc = child->computed_;
            // An explicit size comes first, then the gap between two opposite sides, then the
            // measured size. In content 300 wide, left 10 and right 20 give a width of 270.
            float w = cc.width ? cc.width->Resolve(content.width)
                               : (cc.left && cc.right ? content.width - cc.left->Resolve(content.width) -
                                                            cc.right->Resolve(content.width)
                                                      : child->MeasureWidth());
            float h = cc.height ? cc.height->Resolve(content.height)
                                : (cc.top && cc.bottom ? content.height - cc.top->Resolve(content.height) -
                                                             cc.bottom->Resolve(content.height)
                                                       : child->MeasureHeight(w));
            // Left wins when both sides are set. With only right 20 and a width of 50 in content
            // 300 wide, the child starts at 300 - 20 - 50 = 230.
            float x = cc.left    ? content.x + cc.left->Resolve(content.width)
                      : cc.right ? content.x + content.width - cc.right->Resolve(content.width) - w
                                 : content.x;
            float y = cc.top      ? content.y + cc.top->Resolve(content.height)
                      : cc.bottom ? content.y + content.height - cc.bottom->Resolve(content.height) - h
                                  : content.y;
            child->Place({x + cc.margin.left, y + cc.margin.top, w, h});
            continue;
        }
        flow.push_back(child.get());
    }
    FlowChildren(content, flow, computed_.flexDirection);
}

void VisualElement::FlowChildren(const Rect& content, const std::vector<VisualElement*>& flow,
                                 FlexDirection direction) {
    const bool row = direction == FlexDirection::Row;
    std::vector<float> mains(flow.size());
    std::vector<float> crosses(flow.size());
    float used = 0;
    float grow = 0;
    for (size_t i = 0; i < flow.size(); ++i) {
        const auto& cc = flow[i]->computed_;
        if (row) {
            // A growing child without a width starts from 0, so its share does not depend on its
            // content; in a column it starts from its measured height instead.
            mains[i] = cc.width ? cc.width->Resolve(content.width) : (cc.flexGrow > 0 ? 0 : flow[i]->MeasureWidth());
            crosses[i] = cc.height ? cc.height->Resolve(content.height) : content.height - Vertical(cc.margin);
            used += mains[i] + Horizontal(cc.margin);
        } else {
            crosses[i] = cc.width ? cc.width->Resolve(content.width) : content.width - Horizontal(cc.margin);
            // The width has to be settled first, because the height of wrapped text depends on it.
            mains[i] = cc.height ? cc.height->Resolve(content.height) : flow[i]->MeasureHeight(crosses[i]);
            if (cc.minHeight) {
                mains[i] = std::max(mains[i], cc.minHeight->Resolve(content.height));
            }
            used += mains[i] + Vertical(cc.margin);
        }
        grow += cc.flexGrow;
    }
    const float free = (row ? content.width : content.height) - used;
    float cursor = row ? content.x : content.y;
    for (size_t i = 0; i < flow.size(); ++i) {
        const auto& cc = flow[i]->computed_;
        // Free space is shared in proportion to flexGrow. In a row 300 wide with a fixed child of
        // 100 and growers of 1 and 3, the free 200 splits into 50 and 150. Dividing by the sum
        // means that a lone grower of 0.5 still takes everything; the check on the sum avoids
        // dividing by zero.
        if (free > 0 && grow > 0) {
            mains[i] += free * cc.flexGrow / grow;
        }
        mains[i] = std::max(0.0f, mains[i]);
        crosses[i] = std::max(0.0f, crosses[i]);
        // Margins between neighbours add up rather than merge: a bottom margin of 4 followed by a
        // top margin of 6 leaves a gap of 10.
        if (row) {
            cursor += cc.margin.left;
            flow[i]->Place({cursor, content.y + cc.margin.top, mains[i], crosses[i]});
            cursor += mains[i] + cc.margin.right;
        } else {
            cursor += cc.margin.top;
            flow[i]->Place({content.x + cc.margin.left, cursor, crosses[i], mains[i]});
            cursor += mains[i] + cc.margin.bottom;
        }
    }
}

}  // namespace Engine::Elements
