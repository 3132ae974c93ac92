/*
 * Scrolls a content box within a view box by writing the content's anchoredPosition. A drag places
 * the content from the pointer's whole movement since it began; the late-frame step springs or
 * coasts it when no drag is on, measures velocity during one, then settles the scrollbars and
 * raises onValueChanged. Moves go through SetContentPosition, which lays the content out at once,
 * so Offset and NormalizedPosition can read the new place straight away.
 */
#include "engine/ui/scroll_rect.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/selectable.hpp"

namespace Engine {

ENGINE_ENUM(ScrollRect::MovementType, Unrestricted, Elastic, Clamped);
ENGINE_TYPE(ScrollRect, Component,
            FIELDS(content, viewport, horizontal, vertical, movementType, elasticity, inertia, decelerationRate,
                   horizontalScrollbar, verticalScrollbar));

namespace {
/// How far a drag past the edge moves the content: less and less the further it goes.
float Rubber(float overStretch, float viewSize) {
    if (viewSize <= 0) {
        return 0;
    }
    // The result nears viewSize without reaching it. For a view of 100, a stretch of 100 gives
    // about 35 and one of 1000 about 85; the sign follows the stretch.
    return (1 - 1 / (std::abs(overStretch) * 0.55f / viewSize + 1)) * viewSize * (overStretch < 0 ? -1.0f : 1.0f);
}
}  // namespace

RectTransform& ScrollRect::ViewRect() const {
    if (RectTransform* view = viewport.Get()) {
        return *view;
    }
    return *RectTransform::Of(object());
}

// Turns screen pixels into canvas units for OnDrag: at a factor of 2, a drag of 100 pixels moves
// the content by 50.
float ScrollRect::Scale() const {
    const Canvas* canvas = nullptr;
    for (const SceneObject* at = &object(); at; at = at->Parent()) {
        if (const Canvas* found = at->GetComponent<Canvas>()) {
            canvas = found;  // The outermost canvas sets the scale.
        }
    }
    return canvas ? canvas->ScaleFactor() : 1.0f;
}

// Returns the correction to add so that the content, once moved by delta, covers the view again.
// With a view of 0 to 100 and content 300 long, a content start at 30 gives -30, and one at -250
// (end at 50) gives 50. An axis that is switched off gives 0.
Vec2 ScrollRect::Offset(Vec2 delta) const {
    const RectTransform* box = content.Get();
    if (!box) {
        return {};
    }
    const RectTransform& view = ViewRect();
    // The content's box in the viewport's frame (the content is the viewport's child).
    const Vec3 local = box->transform().LocalPosition();
    const Rect& c = box->GetRect();
    const Vec2 contentMin = Vec2(local.x, local.y) + c.Min() + delta;
    const Vec2 contentMax = contentMin + c.Size();
    const Rect& v = view.GetRect();
    Vec2 offset;
    for (int axis = 0; axis < 2; ++axis) {
        if ((axis == 0 && !horizontal) || (axis == 1 && !vertical)) {
            continue;
        }
        const float viewMin = v.Min()[axis];
        const float viewMax = v.Max()[axis];
        if (c.Size()[axis] <= v.Size()[axis]) {
            // Content smaller than the view rests against the start: the left, or the top.
            offset[axis] = axis == 0 ? viewMin - contentMin[axis] : viewMax - contentMax[axis];
        } else if (contentMin[axis] > viewMin) {
            offset[axis] = viewMin - contentMin[axis];
        } else if (contentMax[axis] < viewMax) {
            offset[axis] = viewMax - contentMax[axis];
        }
    }
    return offset;
}

void ScrollRect::SetContentPosition(Vec2 position) {
    RectTransform* box = content.Get();
    if (!box) {
        return;
    }
    // An axis that is switched off keeps its present position, whoever asks for the move.
    if (!horizontal) {
        position.x = box->anchoredPosition.x;
    }
    if (!vertical) {
        position.y = box->anchoredPosition.y;
    }
    if (position == box->anchoredPosition) {
        return;
    }
    box->anchoredPosition = position;
    box->ApplyLayout(ViewRect().GetRect());  // Move now, so that what draws and hits this frame agrees.
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    // Kills leftover inertia before a drag starts, so coasting content stops under the press.
    velocity_ = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    if (!content) {
        return;
    }
    dragging_ = true;
    pointerStart_ = data.position;
    contentStart_ = content->anchoredPosition;
    // Starting from the present place keeps earlier movement out of the first velocity sample in
    // OnLateFrame.
    lastPosition_ = contentStart_;
}

void ScrollRect::OnDrag(PointerEventData& data) {
    if (!dragging_ || !content) {
        return;
    }
    // Measured from the start of the drag and not step by step, so the edge's resistance does not
    // pile up and bringing the pointer back brings the content back.
    Vec2 position = contentStart_ + (data.position - pointerStart_) / Scale();
    const Vec2 current = content->anchoredPosition;
    const Vec2 offset = Offset(position - current);
    if (movementType == MovementType::Clamped) {
        position += offset;
    } else if (movementType == MovementType::Elastic) {
        const Vec2 view = ViewRect().Size();
        for (int axis = 0; axis < 2; ++axis) {
            if (offset[axis] != 0) {
                // Adding the offset alone would land on the edge; taking Rubber off leaves the
                // content past it by the damped amount. An offset of -100 in a view of 100 ends
                // about 35 beyond the edge.
                position[axis] = position[axis] + offset[axis] - Rubber(offset[axis], view[axis]);
            }
        }
    }
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    // The velocity is left as it is, and OnLateFrame coasts on with it.
    dragging_ = false;
}

Vec2 ScrollRect::NormalizedPosition() const {
    const RectTransform* box = content.Get();
    if (!box) {
        return {};
    }
    const Rect& v = ViewRect().GetRect();
    const Vec3 local = box->transform().LocalPosition();
    const Vec2 contentMin = Vec2(local.x, local.y) + box->GetRect().Min();
    Vec2 result;
    for (int axis = 0; axis < 2; ++axis) {
        const float room = box->GetRect().Size()[axis] - v.Size()[axis];
        // With a view of 100 and content of 300 the room is 200, so content starting 50 below the
        // view's start reads 0.25. Past an edge the result leaves 0..1. Without room it is 0
        // across and 1 upwards, the left and top rest that Offset uses.
        result[axis] = room > 0 ? (v.Min()[axis] - contentMin[axis]) / room : (axis == 1 ? 1.0f : 0.0f);
    }
    return result;
}

void ScrollRect::SetNormalizedPosition(Vec2 position) {
    RectTransform* box = content.Get();
    if (!box) {
        return;
    }
    const Vec2 now = NormalizedPosition();
    const Rect& v = ViewRect().GetRect();
    Vec2 anchored = box->anchoredPosition;
    for (int axis = 0; axis < 2; ++axis) {
        const float room = box->GetRect().Size()[axis] - v.Size()[axis];
        if (room > 0) {
            // A higher normalized value shows a later part of the content, so the content moves
            // the other way: with a room of 200, going from 0.25 to 0.75 moves it by -100.
            anchored[axis] -= (position[axis] - now[axis]) * room;
        }
    }
    SetContentPosition(anchored);
    // Otherwise inertia would carry the content away from the place just set.
    velocity_ = {};
}

void ScrollRect::OnLateFrame() {
    RectTransform* box = content.Get();
    if (!box) {
        return;
    }
    const float dt = Time::UnscaledDelta();
    const Vec2 offset = Offset({});
    Vec2 position = box->anchoredPosition;
    if (!dragging_ && dt > 0) {
        for (int axis = 0; axis < 2; ++axis) {
            if (movementType == MovementType::Elastic && offset[axis] != 0) {
                float speed = velocity_[axis];
                // SmoothDamp updates speed, which is carried to the next frame through velocity_;
                // below one unit a second it is cut to 0 so that the spring comes to rest.
                position[axis] = Math::SmoothDamp(position[axis], position[axis] + offset[axis], speed, elasticity, dt);
                velocity_[axis] = std::abs(speed) < 1 ? 0 : speed;
            } else if (inertia) {
                // Raising the rate to dt makes the decay independent of frame rate: at 0.135,
                // 13.5% of the speed is left after a second however many frames it took.
                velocity_[axis] *= std::pow(decelerationRate, dt);
                if (std::abs(velocity_[axis]) < 1) {
                    velocity_[axis] = 0;
                }
                position[axis] += velocity_[axis] * dt;
            } else {
                velocity_[axis] = 0;
            }
        }
        if (movementType == MovementType::Clamped) {
            // Offset reads where the content is laid out, so the move is applied first and the
            // correction, if any, in a second step.
            SetContentPosition(position);
            position += Offset({});
        }
        SetContentPosition(position);
    }
    if (dragging_ && inertia && dt > 0) {
        const Vec2 moved = (box->anchoredPosition - lastPosition_) / dt;
        // Blends towards the latest speed to even out jumpy frames: at a dt of 0.02 the new sample
        // weighs 0.2.
        velocity_ = Vec2::Lerp(velocity_, moved, dt * 10);
    }
    lastPosition_ = box->anchoredPosition;

    const Vec2 normalized = NormalizedPosition();
    const Rect& v = ViewRect().GetRect();
    auto sync = [&](Scrollbar* bar, int axis) {
        if (!bar) {
            return;
        }
        const float contentSize = box->GetRect().Size()[axis];
        bar->SetSize(contentSize > 0 ? std::clamp(v.Size()[axis] / contentSize, 0.0f, 1.0f) : 1.0f);
        // The bar was last given the clamped position, so a different value means that something
        // else moved it. The clamp matters while the content is past an edge, and the -1 start
        // value keeps the first frame from reading as a move.
        if (lastNormalized_[axis] >= 0 && bar->Value() != std::clamp(lastNormalized_[axis], 0.0f, 1.0f)) {
            // The player moved the bar: the content follows it.
            Vec2 wanted = normalized;
            wanted[axis] = bar->Value();
            SetNormalizedPosition(wanted);
        } else {
            bar->SetValueWithoutNotify(normalized[axis]);
        }
    };
    sync(horizontalScrollbar.Get(), 0);
    sync(verticalScrollbar.Get(), 1);
    const Vec2 after = NormalizedPosition();
    if (after != lastNormalized_) {
        // On the first run lastNormalized_ still holds -1, so the position is stored without
        // raising the event.
        if (lastNormalized_.x >= 0) {
            onValueChanged.Raise(after);
        }
        lastNormalized_ = after;
    }
}

}  // namespace Engine
