/*
 * Looks up the body beside the marker once, at creation, for others to read.
 */
#include "game/level/affect_on_kinematic_rigids.hpp"

#include "engine/core/type.hpp"
#include "engine/physics3d/body.hpp"

ENGINE_TYPE(AffectOnKinematicRigids, Engine::Component, FIELDS(rigid));

void AffectOnKinematicRigids::OnCreate() {
    rigid = GetComponent<Engine::Body>();
}
