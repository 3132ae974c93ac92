/*
 * Registers three vehicle components, of which CenterOfMass alone acts here: on creation it hands
 * its local position to the body above it.
 */
#include "game/vehicles/addons/vehicle_markers.hpp"

#include "engine/physics3d/body.hpp"

ENGINE_TYPE(HeroParameterBoost, Engine::Component, FIELDS(flyingForceYMul, maxUpYvelocityMul, flyingForceZMul));
ENGINE_TYPE(CenterOfMass, Engine::Component);
ENGINE_TYPE(ForceHitOnVehicle, Engine::Component);

void CenterOfMass::OnCreate() {
    if (auto* body = FindInParents<Engine::Body>(true)) {
        body->SetCenterOfMass(transform().LocalPosition());
    }
}
