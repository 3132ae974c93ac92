/*
 * Eases the object toward a fixed height above the ground found below its starting point. The ray
 * origin and the target's x and z stay as they were at start; only the target height changes.
 */
#include "game/vehicles/addons/raycast_wheel_pos.hpp"

#include "engine/core/time.hpp"
#include "engine/physics3d/physics.hpp"
#include "engine/scene/transform.hpp"

ENGINE_TYPE(RaycastWheelPos, Engine::Component, FIELDS(distance, lerpSpeed));

void RaycastWheelPos::OnStart() {
    defaultPos = transform().Position();
    raycastPos = defaultPos;
    raycastDir = Engine::Vec3::Down();
}

void RaycastWheelPos::OnFrame() {
    // Any ground counts, whatever layer it is on: a road as much as the plain ground.
    Engine::RaycastHit hit;
    // A miss keeps the previous hit, so the height holds.
    if (Engine::Physics::Raycast(raycastPos, raycastDir, hit)) {
        hitinfo = hit;
    }
    defaultPos.y = hitinfo.point.y + distance;
    auto& node = transform();
    const Engine::Vec3 position = node.Position();
    // At 0.02 s and a lerpSpeed of 10, a fifth of the gap closes; the clamp prevents overshoot.
    const float share = Engine::Math::Clamp01(Engine::Time::Delta() * lerpSpeed);
    node.SetPosition(position + (defaultPos - position) * share);
}
