/*
 * Tows a trailer in two stages and keeps its wheels looking right. One component leaves the
 * trailer parented for a game second, then frees its body, and a later collision with something on
 * the car layer destroys the joint and tells listeners and props. The other pairs wheel colliders
 * with visible wheels once at start and poses them every frame from those paired lists.
 */
#include "game/level/trailer.hpp"

#include "engine/core/type.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/physics3d/joints.hpp"
#include "engine/physics3d/physics_types.hpp"
#include "engine/physics3d/wheel_collider.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/level/kinematic_rigid.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"

ENGINE_TYPE(TrailerPhysics, Engine::Component, FIELDS(OnTrailerDetached, detachTrailerOnHit, joint, relatedKinematics),
            METHODS(DetachTrailer));
ENGINE_TYPE(Trailer, Engine::Component, FIELDS(wheelToCopyRotation));

void TrailerPhysics::OnStart() { StartRoutine(Settle()); }

Engine::Routine TrailerPhysics::Settle() {
    std::vector<Engine::WheelCollider*> all;
    object().FindAllInChildren(all, true);
    for (auto* wheel : all) {
        wheel->SetMotorTorque(-1);
    }
    // Body and parent link stay as they are for this second; only then is the body made dynamic
    // and the trailer unparented.
    co_await Engine::GameSeconds{1};
    if (auto* body = GetComponent<Engine::Body>()) {
        body->SetKinematic(false);
    }
    object().SetParent(nullptr, true);
}

void TrailerPhysics::OnCollisionEnter(const Engine::Collision& collision) {
    if (collision.object().Layer() == RearWheelDrive::CarLayerValue()) {
        DetachTrailer();
    }
}

void TrailerPhysics::DetachTrailer() {
    auto* held = joint.Get();
    if (!detachTrailerOnHit || !held) {
        return;
    }
    Engine::Destroy(*held);
    // Clearing the reference makes the guard above turn away the next hit, so the event and the
    // props fire once.
    joint = {};
    OnTrailerDetached.Invoke();
    for (auto& entry : relatedKinematics) {
        if (auto* prop = entry.Get()) {
            prop->EnableRigid(prop->transform().Position());
        }
    }
}

void Trailer::OnStart() {
    std::vector<Engine::WheelCollider*> found;
    object().FindAllInChildren(found, false);
    // Both lists grow together, with an empty reference where a wheel has no second child, so one
    // index serves both in OnFrame. Wheels disabled at this point are left out for good.
    for (auto* wheel : found) {
        if (!wheel->Enabled()) {
            continue;
        }
        wheels.emplace_back(*wheel);
        auto& owner = wheel->object();
        wheelsTrans.emplace_back(owner.ChildCount() > 1 ? Engine::Ref<Engine::Transform>(owner.Child(1).transform())
                                                        : Engine::Ref<Engine::Transform>());
    }
}

void Trailer::OnFrame() {
    auto* reference = wheelToCopyRotation.Get();
    if (!reference) {
        return;
    }
    Engine::Vec3 position;
    Engine::Quat spin;
    reference->GetWorldPose(position, spin);
    // Every visible wheel takes the reference's turn: its own is never worked out. The reference's place is
    // already known; the others' are worked out.
    for (size_t i = 0; i < wheels.size(); ++i) {
        auto* wheel = wheels[i].Get();
        auto* visible = wheelsTrans[i].Get();
        if (!wheel || !visible) {
            continue;
        }
        visible->SetPose(wheel == reference ? position : wheel->WorldPosition(), spin);
    }
}
