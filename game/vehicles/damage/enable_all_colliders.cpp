/*
 * Freezes the cargo bodies under this object and hands them the vehicle's motion at the jump, or
 * earlier when the pitch enters a set range. Release does this once, whichever comes first. Custom
 * groups take another path: they keep their single body, get an upward push at the jump, and are
 * later split into a body per direct child. The collider list is static, shared between instances
 * and read by other code.
 */
#include "game/vehicles/damage/enable_all_colliders.hpp"

#include <algorithm>

#include "engine/core/random.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/scene/transform.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"

ENGINE_TYPE(EnableAllColliders, Engine::Component,
            FIELDS(ignoreHitWithCar, canCheckVehicleRotation, minMaxCheckVehicleRotation, addVelocityMinMaxRandom,
                   addRotateMinMaxRandom, invokeTimeToAddCustomKinematics, addForceOnJumpToCustomKinematics,
                   parentWithCustomKinematicsAfterJump, EnableRigidsEvent));

namespace {

constexpr float kPieceDrag = 0.01f;         ///< Per second.
constexpr float kPieceAngularDrag = 0.05f;  ///< Per second.
constexpr float kPieceMass = 50;            ///< kg.
constexpr float kPieceLift = 1.1f;          ///< Factor on the upward speed of a split piece.
constexpr float kPieceSpinMin = 0.95f;
constexpr float kPieceSpinMax = 1.05f;

template <class T>
Engine::Ref<T> RefTo(T* target) {
    return target ? Engine::Ref<T>(*target) : Engine::Ref<T>();
}

}  // namespace

void EnableAllColliders::OnCreate() {
    vehicle_ = RefTo(FindInParents<RearWheelDrive>(true));
    // Has to run before GatherCargo, which skips the bodies found here. In the other order the
    // groups' bodies would be frozen as cargo too.
    GatherCustomParents();
    GatherCargo();
    // Without a vehicle above it nothing subscribes, so the cargo stays frozen.
    if (vehicle_) {
        RearWheelDrive::AdditionalEvents::OnCarJumpEvent.Add(*this, &EnableAllColliders::HandleJump);
        if (canCheckVehicleRotation) {
            RearWheelDrive::AdditionalEvents::OnParametersSetEvent.Add(*this, &EnableAllColliders::HandleParametersSet);
        }
    }
}

void EnableAllColliders::GatherCustomParents() {
    for (const auto& parent : parentWithCustomKinematicsAfterJump) {
        auto* group = parent.Get();
        if (!group) {
            continue;
        }
        if (auto* body = group->GetComponent<Engine::Body>()) {
            customBodies_.emplace_back(*body);
        }
        if (!ignoreHitWithCar) {
            continue;
        }
        group->SetTag("IgnoreHitCar");
        // The tag reaches the group and its direct children, not deeper levels.
        // CarPart::CountsAsHit looks at the tag of the touched collider's own object.
        for (size_t i = 0; i < group->ChildCount(); ++i) {
            group->Child(i).SetTag("IgnoreHitCar");
        }
    }
}

void EnableAllColliders::GatherCargo() {
    std::vector<Engine::Body*> bodies;
    object().FindAllInChildren(bodies, true);
    for (auto* body : bodies) {
        const bool custom = std::any_of(customBodies_.begin(), customBodies_.end(),
                                        [body](const auto& ref) { return ref.Get() == body; });
        if (custom) {
            continue;
        }
        // With the first tag, contact with this body's object doesn't wear down the vehicle's
        // parts.
        body->object().SetTag(ignoreHitWithCar ? "IgnoreHitCar" : "hitPointAdded");
        Cargo piece;
        piece.body = Engine::Ref<Engine::Body>(*body);
        piece.coll = RefTo(body->object().FindInChildren<Engine::Collider>(true));
        // Each piece draws its factors once, here, so the load spreads out on release: with the
        // default range and a vehicle at 20 m/s, pieces leave at 16 to 24 m/s.
        piece.velocityFactor = Engine::Random::Range(addVelocityMinMaxRandom.x, addVelocityMinMaxRandom.y);
        piece.rotateFactor = Engine::Random::Range(addRotateMinMaxRandom.x, addRotateMinMaxRandom.y);
        body->SetKinematic(true);
        // One collider per body is recorded, disabled while carried and enabled again by Release.
        if (auto* collider = piece.coll.Get()) {
            colliders.push_back(piece.coll);
            collider->SetEnabled(false);
        }
        rigids.push_back(piece);
    }
}

// Arms the pitch test in OnFrame, which would otherwise react to the vehicle's pose before this
// event.
void EnableAllColliders::HandleParametersSet() {
    checkVehicleRotation = true;
}

void EnableAllColliders::OnFrame() {
    auto* vehicle = vehicle_.Get();
    if (!checkVehicleRotation || !vehicle) {
        return;
    }
    const float pitch = vehicle->transform().EulerAngles().x;
    // The angle is compared as it comes, without wrapping. With the default range of 270 to 358, a
    // pitch of 350 releases the cargo, while 0 or 359 doesn't.
    if (pitch >= minMaxCheckVehicleRotation.x && pitch <= minMaxCheckVehicleRotation.y) {
        Release();
    }
}

void EnableAllColliders::HandleJump() {
    // Does nothing if the pitch test already released the cargo; the push and the split below
    // still follow.
    Release();
    if (addForceOnJumpToCustomKinematics > 0) {
        for (const auto& body : customBodies_) {
            if (auto* live = body.Get()) {
                live->AddForce(Engine::Vec3::Up() * addForceOnJumpToCustomKinematics, Engine::ForceKind::Acceleration);
            }
        }
    }
    // Zero still schedules the split; a negative time turns it off.
    if (invokeTimeToAddCustomKinematics >= 0) {
        CallLater("SplitCustomParents", invokeTimeToAddCustomKinematics, [this] { SplitCustomParents(); });
    }
}

void EnableAllColliders::Release() {
    // Cleared ahead of the early return, so the pitch test ends even when the cargo is already
    // loose.
    checkVehicleRotation = false;
    if (isRigidEnabled) {
        return;
    }
    isRigidEnabled = true;
    auto* vehicle = vehicle_.Get();
    auto* vehicleBody = vehicle ? vehicle->Rigid() : nullptr;
    if (vehicle) {
        // The cargo becomes a sibling of the vehicle, so the vehicle's transform no longer carries
        // the pieces along.
        object().SetParent(vehicle->object().Parent());
    }
    for (const auto& piece : rigids) {
        auto* body = piece.body.Get();
        if (!body) {
            continue;
        }
        // Comes before the velocities, which a kinematic body wouldn't keep as free motion.
        body->SetKinematic(false);
        body->SetInterpolation(Engine::Interpolation::Interpolate);
        if (vehicleBody) {
            body->SetVelocity(vehicleBody->Velocity() * piece.velocityFactor);
            body->SetAngularVelocity(vehicleBody->AngularVelocity() * piece.rotateFactor);
        }
        if (auto* collider = piece.coll.Get()) {
            collider->SetEnabled(true);
        }
    }
    EnableRigidsEvent.Invoke();
}

void EnableAllColliders::SplitCustomParents() {
    for (const auto& parent : parentWithCustomKinematicsAfterJump) {
        auto* group = parent.Get();
        if (!group) {
            continue;
        }
        Engine::Vec3 velocity;
        Engine::Vec3 spin;
        if (auto* body = group->GetComponent<Engine::Body>()) {
            // Motion is read before the body is destroyed, since the children inherit it.
            velocity = body->Velocity();
            spin = body->AngularVelocity();
            Engine::DestroyNow(*body);
        }
        // Drawn once per group, so all its pieces share the same spin.
        const Engine::Vec3 spinFactors{Engine::Random::Range(kPieceSpinMin, kPieceSpinMax),
                                       Engine::Random::Range(kPieceSpinMin, kPieceSpinMax),
                                       Engine::Random::Range(kPieceSpinMin, kPieceSpinMax)};
        // Unparenting shortens the child list, so index 0 is the next child on each pass and the
        // loop ends. Counting upward would skip every second child.
        while (group->ChildCount() > 0) {
            auto& child = group->Child(0);
            child.SetParent(nullptr);
            auto& piece = child.AddComponent<Engine::Body>();
            piece.SetDrag(kPieceDrag);
            piece.SetAngularDrag(kPieceAngularDrag);
            piece.SetMass(kPieceMass);
            piece.SetInterpolation(Engine::Interpolation::Interpolate);
            piece.SetUseGravity(true);
            piece.SetKinematic(false);
            // The factor acts on the signed speed: 10 m/s up becomes 11, and -10 becomes -11.
            piece.SetVelocity({velocity.x, velocity.y * kPieceLift, velocity.z});
            piece.SetAngularVelocity({spin.x * spinFactors.x, spin.y * spinFactors.y, spin.z * spinFactors.z});
        }
    }
}

void EnableAllColliders::OnDestroy() {
    colliders.clear();
    RearWheelDrive::AdditionalEvents::OnCarJumpEvent.Remove(*this, &EnableAllColliders::HandleJump);
    RearWheelDrive::AdditionalEvents::OnParametersSetEvent.Remove(*this, &EnableAllColliders::HandleParametersSet);
}
