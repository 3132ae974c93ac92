/*
 * Works out a box from its parent's box and answers corner, hit and size questions about it.
 * ApplyLayout writes rect_ and moves the transform, and the queries read those two, so they answer
 * for the last layout and not for fields edited since. The setters change only the authored
 * fields, which show once ApplyLayout runs again. ApplyLayout also keeps a copy of its inputs for
 * the change test.
 */
#include "engine/ui/rect_transform.hpp"

#include <typeinfo>

#include "engine/core/type.hpp"
#include "engine/scene/scene_object.hpp"

namespace Engine {

ENGINE_TYPE(RectTransform, Component, FIELDS(anchorMin, anchorMax, anchoredPosition, sizeDelta, pivot));

void RectTransform::GetWorldCorners(Vec3 corners[4]) const {
    const Mat4& m = transform().LocalToWorld();
    const Rect& r = rect_;
    corners[0] = m.MultiplyPoint3x4({r.x, r.y, 0});
    corners[1] = m.MultiplyPoint3x4({r.x, r.y + r.height, 0});
    corners[2] = m.MultiplyPoint3x4({r.x + r.width, r.y + r.height, 0});
    corners[3] = m.MultiplyPoint3x4({r.x + r.width, r.y, 0});
}

Rect RectTransform::ScreenRect() const {
    Vec3 corners[4];
    GetWorldCorners(corners);
    // Any corner can be the extreme one once the transform is rotated or mirrored, so all four are
    // folded in.
    Vec2 min(corners[0].x, corners[0].y);
    Vec2 max = min;
    for (const auto& c : corners) {
        min = {std::min(min.x, c.x), std::min(min.y, c.y)};
        max = {std::max(max.x, c.x), std::max(max.y, c.y)};
    }
    return {min.x, min.y, max.x - min.x, max.y - min.y};
}

Vec2 RectTransform::ScreenToLocal(Vec2 screen) const {
    const Vec3 local = transform().WorldToLocal().MultiplyPoint3x4({screen.x, screen.y, 0});
    return {local.x, local.y};
}

// Testing in the element's own frame makes rotation and scale count. All four edges are inclusive,
// and a box of negative size contains no point.
bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
    const Vec2 local = ScreenToLocal(screen);
    const Rect& r = rect_;
    return local.x >= r.x && local.y >= r.y && local.x <= r.x + r.width && local.y <= r.y + r.height;
}

RectTransform* RectTransform::Of(const SceneObject& object) {
    // Layout and hit tests ask for every box of every canvas each frame, and the element is nearly always the
    // component added right after the transform: that one is looked at before the search.
    if (object.ComponentCount() > 1) {
        Component& second = object.ComponentAt(1);
        // Only an exact type match takes the shortcut; anything else falls through to the search,
        // so a miss costs time and not correctness.
        if (&typeid(second) == &typeid(RectTransform) && second.IsAlive()) {
            return static_cast<RectTransform*>(&second);
        }
    }
    return object.GetComponent<RectTransform>();
}

RectTransform* RectTransform::ParentRect() const {
    SceneObject* parent = object().Parent();
    return parent ? Of(*parent) : nullptr;
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = axis == Axis::Horizontal ? 0 : 1;
    const RectTransform* parent = ParentRect();
    const float parentSize = parent ? parent->Size()[i] : 0;
    // Solves ApplyLayout's size formula for sizeDelta: parent 400, anchors 0.25 to 0.75 and a
    // wanted 300 give 300 - 200 = 100. Without a parent box the span is 0 and sizeDelta is the
    // size itself.
    sizeDelta[i] = size - parentSize * (anchorMax[i] - anchorMin[i]);
}

void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    anchoredPosition = {0, 0};
}

bool RectTransform::ChangedAsNumbers(const Rect& parentRect) const {
    // 0 and -0 differ as bits but not as numbers, so this has the last word. The slots of applied_
    // must keep the order ApplyLayout fills them in.
    return !(appliedParent_ == parentRect) || applied_[0] != anchorMin || applied_[1] != anchorMax ||
           applied_[2] != anchoredPosition || applied_[3] != sizeDelta || applied_[4] != pivot;
}

void RectTransform::ApplyLayout(const Rect& parentRect) {
    // On one axis: parent from -200, 400 wide, anchors 0.25 to 0.75, sizeDelta 20, pivot 0.5,
    // offset 10. The anchors land at -100 and 100, the size is 220, the pivot sits at 10 and rect_
    // starts at -110.
    const Vec2 refMin = parentRect.Min() + Vec2::Scale(parentRect.Size(), anchorMin);
    const Vec2 refMax = parentRect.Min() + Vec2::Scale(parentRect.Size(), anchorMax);
    const Vec2 size = (refMax - refMin) + sizeDelta;
    const Vec2 pivotAt = refMin + Vec2::Scale(refMax - refMin, pivot) + anchoredPosition;
    rect_ = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    const Vec3 local = transform().LocalPosition();
    // The transform is written only when x or y moves, and its z is kept.
    if (local.x != pivotAt.x || local.y != pivotAt.y) {
        transform().SetLocalPosition({pivotAt.x, pivotAt.y, local.z});
    }
    applied_[0] = anchorMin;
    applied_[1] = anchorMax;
    applied_[2] = anchoredPosition;
    applied_[3] = sizeDelta;
    applied_[4] = pivot;
    appliedParent_ = parentRect;
    // A value that is not a number differs from itself, so that such a box reads as changed at every look.
    appliedNotANumber_ = false;
    for (const Vec2 v : applied_) {
        appliedNotANumber_ = appliedNotANumber_ || std::isnan(v.x) || std::isnan(v.y);
    }
    for (const float f : {parentRect.x, parentRect.y, parentRect.width, parentRect.height}) {
        appliedNotANumber_ = appliedNotANumber_ || std::isnan(f);
    }
}

}  // namespace Engine
