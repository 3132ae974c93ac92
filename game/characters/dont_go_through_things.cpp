/*
 * Compares each physics step's travel with the collider's smallest half-extent and, when the
 * travel is longer, casts a ray along the path just covered. A solid hit pulls the body back to
 * the near side, and a trigger hit can be reported to the trigger's components. OnStart must run
 * first, since it sets the thresholds and the first path start.
 */
#include "game/characters/dont_go_through_things.hpp"

#include <algorithm>

#include "engine/core/type.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/physics3d/physics.hpp"
#include "engine/scene/scene_object.hpp"

ENGINE_TYPE(DontGoThroughThings, Engine::Component, FIELDS(sendTriggerMessage, layerMask, skinWidth));

namespace {

/// The trigger's own entry handling, as if the body had entered it.
void TellTrigger(Engine::SceneObject& trigger, Engine::Collider& entering) {
    // The count is read again on each pass, so the loop stays in range if a handler adds or
    // removes components.
    for (size_t i = 0; i < trigger.ComponentCount(); ++i) {
        Engine::ComponentAccess::TriggerEnter(trigger.ComponentAt(i), entering);
    }
}

}  // namespace

void DontGoThroughThings::OnStart() {
    skinWidth = 0;
    myRigidbody = GetComponent<Engine::Body>();
    myCollider = GetComponent<Engine::Collider>();
    previousPosition = myRigidbody ? myRigidbody->Position() : transform().Position();
    if (myCollider) {
        const Engine::Vec3 half = myCollider->WorldBounds().extents;
        // Half-extents of 0.5, 0.2 and 0.3 give 0.2, so only steps longer than 0.2 m are cast.
        minimumExtent = std::min({half.x, half.y, half.z});
    }
    partialExtent = minimumExtent * (1 - skinWidth);
    sqrMinimumExtent = minimumExtent * minimumExtent;
}

void DontGoThroughThings::OnPhysicsStep() {
    if (!myRigidbody) {
        return;
    }
    movementThisStep = myRigidbody->Position() - previousPosition;
    movementSqrMagnitude = movementThisStep.SquaredLength();
    if (movementSqrMagnitude > sqrMinimumExtent) {
        movementMagnitude = std::sqrt(movementSqrMagnitude);
        if (Engine::Physics::Raycast(previousPosition, movementThisStep, hitInfo, movementMagnitude, layerMask, true)) {
            if (!hitInfo.collider) {
                return;
            }
            if (hitInfo.collider->IsTrigger()) {
                if (sendTriggerMessage && myCollider) {
                    TellTrigger(hitInfo.collider->object(), *myCollider);
                }
            } else {
                // Backs off from the hit along the path: with a hit 3 m along and a partialExtent
                // of 0.2, the body is put 2.8 m along.
                myRigidbody->SetPosition(hitInfo.point - (movementThisStep / movementMagnitude) * partialExtent);
            }
        }
    }
    previousPosition = myRigidbody->Position();
}
