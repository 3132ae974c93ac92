#pragma once
// Keeps a fast body from passing through thin walls between two physics steps.

#include <cstdint>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/physics3d/physics_types.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class Body;
class Collider;
}  // namespace Engine

/// Stops a thrown body at the wall it would fly through in one step: a ragdoll at full speed still hits the fence.
class DontGoThroughThings : public Engine::Component {
public:
    bool sendTriggerMessage = false;          ///< Tell the triggers the body passes through.
    uint32_t layerMask = Engine::kAllLayers;  ///< Layers the cast tests.
    float skinWidth = 0.1f;                   ///< Set to 0 on the first frame.
    float minimumExtent = 0;                  ///< Smallest half-extent of the collider's bounds, metres.
    float partialExtent = 0;
    float sqrMinimumExtent = 0;
    Engine::Vec3 previousPosition;
    Engine::Ref<Engine::Body> myRigidbody;
    Engine::Ref<Engine::Collider> myCollider;
    Engine::Vec3 movementThisStep;
    float movementSqrMagnitude = 0;
    float movementMagnitude = 0;
    Engine::RaycastHit hitInfo;

protected:
    void OnStart() override;
    void OnPhysicsStep() override;
};
