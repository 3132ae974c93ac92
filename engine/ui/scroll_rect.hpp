#pragma once
// A view that the player drags to scroll its content, clipped to its viewport, with inertia and an elastic
// edge.

#include "engine/core/event.hpp"
#include "engine/ui/event_system.hpp"

namespace Engine {

class RectTransform;
class Scrollbar;

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  ///< Its own box when absent.
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  ///< Seconds to spring back.
    bool inertia = true;
    float decelerationRate = 0.135f;  ///< Of the velocity left after a second.
    Ref<Scrollbar> horizontalScrollbar;
    Ref<Scrollbar> verticalScrollbar;
    Event<Vec2> onValueChanged;

    Vec2 Velocity() const { return velocity_; }
    /// 0..1 on each axis: (0, 0) the bottom left of the content in view, (0, 1) its top left.
    Vec2 NormalizedPosition() const;
    void SetNormalizedPosition(Vec2 position);

    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;

protected:
    void OnLateFrame() override;

private:
    RectTransform& ViewRect() const;
    /// How far the content sits past the viewport's edges, in canvas units (0 when inside).
    Vec2 Offset(Vec2 delta) const;
    void SetContentPosition(Vec2 position);
    float Scale() const;

    bool dragging_ = false;
    Vec2 pointerStart_;
    Vec2 contentStart_;
    Vec2 velocity_;
    Vec2 lastPosition_;
    Vec2 lastNormalized_{-1, -1};
};

}  // namespace Engine
