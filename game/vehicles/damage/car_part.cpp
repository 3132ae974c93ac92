/*
 * Holds a vehicle part in place as a kinematic body with a trigger collider, then releases it
 * after enough hits or enough blend-shape damage. Trigger contacts count hits down, lingering
 * contacts read the mesh weight, and the controller's damage event reports growth; each path ends
 * in EnableRigid, as do calls from outside through EnableAndGetRigid. The collider's trigger flag
 * records that the part is still on, so one part falls once. A fall then spreads to dependent
 * parts through AfterFallOff.
 */
#include "game/vehicles/car_part.hpp"

#include "engine/core/random.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/render/renderer.hpp"
#include "game/characters/ragdoll_controller.hpp"
#include "game/flow/multi_project_type_config.hpp"
#include "game/vehicles/damage/car_damage_controller.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"

ENGINE_ENUM(CarPart::CarPartEnum, CUSTOM, MASK, DOOR_FRONT, DOOR_REAR, TRUNK);
ENGINE_TYPE(CarPart, Engine::Component,
            FIELDS(partType, minCollisionCounter, maxCollisionCounter, dependentBlendMesh, dependentBlendMeshID,
                   fallOffTrigger, disableOnFallOff, dependentCarParts, enableCarPartsColliderOnFallOff,
                   disableScriptOnFallOff, carRigid, FallOffEvent),
            METHODS(SetCarPartState));

namespace {

constexpr int kDefaultExtraHits = 3;       ///< Hits on top of the minimum when no maximum is set.
constexpr float kMotionFactorMin = 0.85f;  ///< A falling part keeps the vehicle's motion within these factors.
constexpr float kMotionFactorMax = 1.15f;

template <class T>
Engine::Ref<T> RefTo(T* target) {
    return target ? Engine::Ref<T>(*target) : Engine::Ref<T>();
}

}  // namespace

void CarPart::OnCreate() {
    rigid = RefTo(GetComponent<Engine::Body>());
    meshCollider = RefTo(GetComponent<Engine::Collider>());
    myCdc = RefTo(FindInParents<CarDamageController>(true));
    if (auto* body = rigid.Get()) {
        body->SetKinematic(true);
    }
    if (auto* collider = meshCollider.Get()) {
        if (auto* mesh = dynamic_cast<Engine::MeshCollider*>(collider)) {
            mesh->SetConvex(true);
        }
        collider->SetTrigger(true);
    }
    // A body assigned in the designer's data wins; the search runs just for an empty reference.
    if (!carRigid) {
        FindCarRigid();
    }
    const int lowest = minCollisionCounter;
    // A negative maximum means three more than the minimum: a minimum of 2 gives Range(2, 6),
    // whose end is exclusive, so 2 to 5. A maximum below the minimum is raised to it: 4 and 1 give
    // Range(4, 5), which is 4.
    const int highest = maxCollisionCounter < 0 ? minCollisionCounter + kDefaultExtraHits : maxCollisionCounter;
    collisionCounter = Engine::Random::Range(lowest, std::max(lowest, highest) + 1);
    // Taken once, so the part still counts as mesh-driven if the mesh disappears later; the
    // handlers check for that themselves.
    dependentFromBlendMesh = static_cast<bool>(dependentBlendMesh);
    CarDamageController::DamageChangedEvent.Add(*this, &CarPart::HandleDamageChanged);
}

// The first body found wins: the ragdoll rider's, then the simple rider's, then that of the
// vehicle above this part. If none exists, carRigid stays empty and the part falls without
// inherited motion.
void CarPart::FindCarRigid() {
    auto* rider = RagdollController::Ins();
    if (rider && rider->ragdollMainRigid) {
        carRigid = rider->ragdollMainRigid;
        return;
    }
    auto* simple = RagdollSimpleController::Ins();
    if (simple && simple->mainRigid) {
        carRigid = simple->mainRigid;
        return;
    }
    if (auto* vehicle = FindInParents<RearWheelDrive>(true)) {
        carRigid = RefTo(vehicle->GetComponent<Engine::Body>());
    }
}

// The listed parts can't collect hits while this one is on; AfterFallOff switches their colliders
// back on.
void CarPart::OnStart() {
    for (const auto& part : enableCarPartsColliderOnFallOff) {
        if (auto* collider = part ? part->MyCollider() : nullptr) {
            collider->SetEnabled(false);
        }
    }
}

void CarPart::OnDestroy() {
    // The event is static and outlives this part, so the handler has to be taken off here.
    CarDamageController::DamageChangedEvent.Remove(*this, &CarPart::HandleDamageChanged);
}

// Being kinematic is what marks a part as attached. A part without a body never counts as attached
// and ignores hits and damage, yet EnableRigid can still release it.
bool CarPart::Attached() const {
    const auto* body = rigid.Get();
    return body && body->Kinematic();
}

bool CarPart::CountsAsHit(const Engine::Collider& other) const {
    return !other.IsTrigger() && other.object().Layer() != Engine::Layers::NameToLayer("Car") &&
           !other.object().CompareTag("IgnoreHitCar");
}

void CarPart::OnTriggerEnter(Engine::Collider& other) {
    if (!Enabled() || !Attached() || !CountsAsHit(other)) {
        return;
    }
    // The counter is the number of hits absorbed before the fall: with 2, two contacts lower it to
    // 0 and the third frees the part.
    if (collisionCounter <= 0) {
        EnableRigid();
    } else {
        --collisionCounter;
    }
}

void CarPart::OnTriggerStay(Engine::Collider& other) {
    if (!Enabled() || !Attached() || !CountsAsHit(other) || !dependentFromBlendMesh || dependentBlendMeshID == -1) {
        return;
    }
    auto* mesh = dependentBlendMesh.Get();
    if (!mesh) {
        return;
    }
    const float weight = mesh->GetBlendShapeWeight(dependentBlendMeshID);
    const auto* controller = myCdc.Get();
    // Turns a mesh weight back into the damage scale of fallOffTrigger: weight 80 with multiplier
    // 2 gives 0.4. Without a controller, or with a multiplier of 0 that can't be divided by, the
    // raw weight is used.
    const float damage = controller && controller->blendValueMultiplier != 0
                             ? weight / controller->blendValueMultiplier * 0.01f
                             : weight;
    if (damage > fallOffTrigger) {
        EnableRigid();
    }
}

void CarPart::HandleDamageChanged(Engine::SkinnedMeshRenderer* mesh, int id, float damage) {
    if (!dependentFromBlendMesh || !Enabled() || !Attached() || !object().ActiveInHierarchy()) {
        return;
    }
    // An id of -1 accepts damage from any mesh and zone; otherwise both mesh and id must match.
    // Damage equal to the trigger value isn't enough.
    const bool ourZone = dependentBlendMeshID == -1 || (mesh == dependentBlendMesh.Get() && id == dependentBlendMeshID);
    if (damage > fallOffTrigger && ourZone) {
        EnableRigid();
    }
}

// Null means the part was inactive, had already fallen, has no collider, or fell but owns no body.
Engine::Body* CarPart::EnableAndGetRigid() {
    if (!object().ActiveInHierarchy() || !meshCollider || !meshCollider->IsTrigger()) {
        return nullptr;
    }
    EnableRigid();
    return rigid.Get();
}

bool CarPart::EnableRigidIfCan() {
    return EnableAndGetRigid() != nullptr;
}

void CarPart::SetCarPartState(bool enabled) {
    if (auto* collider = meshCollider.Get()) {
        collider->SetEnabled(enabled);
    }
}

void CarPart::EnableRigid() {
    auto* collider = meshCollider.Get();
    if (!collider || !collider->IsTrigger()) {
        return;
    }
    if (disableOnFallOff) {
        // Clearing the flag matters even for a part that just vanishes, because a later
        // EnableRigid call stops on it.
        collider->SetTrigger(false);
        object().SetActive(false);
    } else {
        FallAway();
    }
    // Runs after the trigger flag is cleared, so two parts that list each other as dependents
    // don't call back and forth forever.
    AfterFallOff();
}

void CarPart::FallAway() {
    object().SetParent(nullptr);
    auto* collider = meshCollider.Get();
    collider->SetTrigger(false);
    // The collider may still be off because another part disabled it in its OnStart.
    collider->SetEnabled(true);
    auto* body = rigid.Get();
    if (!body) {
        return;
    }
    body->SetKinematic(false);
    body->SetInterpolation(MultiProject::IsCurrent(MultiProject::MultiProjectTypeEnum::Ulvarin)
                               ? Engine::Interpolation::Interpolate
                               : Engine::Interpolation::Extrapolate);
    if (auto* vehicle = carRigid.Get()) {
        // The body must be dynamic before it's given a velocity. At 20 m/s the part leaves with 17
        // to 23 m/s, and spin gets its own draw, so parts drift apart.
        body->SetVelocity(vehicle->Velocity() * Engine::Random::Range(kMotionFactorMin, kMotionFactorMax));
        body->SetAngularVelocity(vehicle->AngularVelocity() *
                                 Engine::Random::Range(kMotionFactorMin, kMotionFactorMax));
    }
}

void CarPart::AfterFallOff() {
    for (const auto& dependent : dependentCarParts) {
        if (auto* part = dependent.Get(); part && part->object().ActiveInHierarchy()) {
            part->EnableRigid();
        }
    }
    FallOffEvent.Invoke();
    for (const auto& script : disableScriptOnFallOff) {
        if (auto* component = script.Get()) {
            component->SetEnabled(false);
        }
    }
    for (const auto& part : enableCarPartsColliderOnFallOff) {
        if (auto* other = part.Get()) {
            other->SetCarPartState(true);
        }
    }
}
