#pragma once
// The box of a UI element within its parent's box: anchors (fractions of the parent), a pivot (a fraction of
// its own box), an offset of the pivot from the anchors and the size beyond the anchors' span. Layout works the
// box out and moves the object's transform to the pivot, in canvas units; for screen canvases the world is
// screen pixels.

#include <bit>
#include <cstdint>

#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"

namespace Engine {

class RectTransform : public Component {
public:
    enum class Axis { Horizontal, Vertical };

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 anchoredPosition;  ///< Of the pivot from the anchors' reference point, canvas units.
    Vec2 sizeDelta{100, 100};
    Vec2 pivot{0.5f, 0.5f};

    /// The box in its own frame, relative to the pivot, as the last layout left it.
    const Rect& GetRect() const { return rect_; }
    Vec2 Size() const { return rect_.Size(); }
    /// Bottom left, top left, top right, bottom right, in world units (screen pixels for screen canvases).
    void GetWorldCorners(Vec3 corners[4]) const;
    /// The axis-aligned screen box around it.
    Rect ScreenRect() const;
    bool ContainsScreenPoint(Vec2 screen) const;
    /// The point in its own frame (relative to the pivot) under a screen point.
    Vec2 ScreenToLocal(Vec2 screen) const;

    void SetSizeWithCurrentAnchors(Axis axis, float size);
    /// Stretches it over its parent.
    void Stretch();

    /// The element of an object; null when it has none.
    static RectTransform* Of(const SceneObject& object);
    RectTransform* ParentRect() const;

    /// Works out the box from the parent's box and moves the transform. Layout calls it.
    void ApplyLayout(const Rect& parentRect);
    /// Whether the authored values changed since the last `ApplyLayout`. Asked of every box of every canvas at
    /// every frame: the bits are compared first, and the values as numbers only where they differ or a value
    /// laid out was not a number.
    bool Changed(const Rect& parentRect) const {
        const auto bits = [](Vec2 v) { return std::bit_cast<uint64_t>(v); };
        const uint64_t differ = (bits(applied_[0]) ^ bits(anchorMin)) | (bits(applied_[1]) ^ bits(anchorMax)) |
                                (bits(applied_[2]) ^ bits(anchoredPosition)) | (bits(applied_[3]) ^ bits(sizeDelta)) |
                                (bits(applied_[4]) ^ bits(pivot)) |
                                (bits(appliedParent_.Min()) ^ bits(parentRect.Min())) |
                                (bits(appliedParent_.Size()) ^ bits(parentRect.Size()));
        return (differ != 0 || appliedNotANumber_) && ChangedAsNumbers(parentRect);
    }

    /// Which of the components that lay boxes out (a safe area, a fitter, a group) its object carries, switched on
    /// or not, and the scene's search version they were found at: layout looks for them on every box it lays out,
    /// and what an object carries stands while no component is added or taken away anywhere (switching objects on
    /// and off, as a dashboard's lamps do, leaves it). Kept by layout.
    struct LayoutParts {
        uint64_t version = 0;
        bool safeArea = false, fitter = false, group = false;
    };
    LayoutParts& KeptLayoutParts() const { return layoutParts_; }

private:
    bool ChangedAsNumbers(const Rect& parentRect) const;

    mutable LayoutParts layoutParts_;

    Rect rect_;
    bool appliedNotANumber_ = false;
    Vec2 applied_[5];
    Rect appliedParent_{-1, -1, -1, -1};
};

}  // namespace Engine
