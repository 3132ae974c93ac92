#pragma once
// A tap on something in the world: a press and release close together, through the billboards' camera, on this
// object's collider, that did not begin on the interface. A billboard's promoted game is tapped this way.

#include "engine/core/authored_event.hpp"
#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"

/// Runs its calls when the player taps this object's collider in the world.
class BillboardTap : public Engine::Component {
public:
    static constexpr float kSlopPixels = 24;  ///< A press that moves further is a drag.

    Engine::AuthoredEvent<> onTap;

protected:
    void OnFrame() override;

private:
    bool HitsOwnCollider(Engine::Vec2 screen) const;

    Engine::Vec2 pressedAt_;
    bool pressed_ = false;
};
