#pragma once
// A prop that pays a one-time hit award.

#include <vector>

#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class Collider;
}

/// Lower (inclusive) and upper (exclusive) bounds of an award, in points.
struct PointsRange {
    int x = 0;
    int y = 0;
};

/// Gives its prop a one-time random hit award when the player's vehicle first touches it. Its colliders are
/// tagged so that the vehicle's own first-contact award leaves the prop alone.
class PointsAddScript : public Engine::Component {
public:
    PointsRange pointsToAdd{1000, 1501};
    bool pointsAdded = false;  ///< Awarded already, or inert.
    std::vector<Engine::Ref<Engine::Collider>> colliders;

protected:
    void OnStart() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnCollisionEnter(const Engine::Collision& collision) override;

private:
    void Award(Engine::Vec3 position);
};
