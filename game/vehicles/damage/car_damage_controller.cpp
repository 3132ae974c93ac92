/*
 * Turns impacts into lasting damage. AddCollisionVector measures a hit against each body zone and
 * passes it to DamageZone, which adds it to the dent, shrinks the zone's colliders and lets
 * ApplyWheelRule tear off wheels; without blend shapes a hard hit goes straight to the wheels.
 * OnCreate must run first, since it records the full collider scales, the vehicle's body and the
 * lists of colliders, parts and materials that the rest relies on. EnableCollislions and
 * DisableCollislions switch the materials and parts between the two phases of a run.
 */
#include "game/vehicles/damage/car_damage_controller.hpp"

#include <algorithm>
#include <string>

#include "engine/core/console.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/physics3d/physics.hpp"
#include "engine/physics3d/wheel_collider.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/transform.hpp"
#include "game/vehicles/car_part.hpp"
#include "game/vehicles/damage/enable_all_colliders.hpp"

ENGINE_TYPE(CarDamageController::ClassBlendID, Engine::NoBase, FIELDS(blendID));
ENGINE_TYPE(CarDamageController::AdditionalWheelEvents, Engine::NoBase,
            FIELDS(FrontFirstWheelEvent, FrontSecondWheelEvent, RearFirstWheelEvent, RearSecondWheelEvent));
ENGINE_TYPE(CarDamageController, Engine::Component,
            FIELDS(DEBUG, useCarCollisions, useBlendShapes, collisionForceFactor, iceMaterial, blendValueMultiplier,
                   blendedMesh, blendedMeshID, useAdditionalBlendID, blendedMeshAdditionalIDs, blendDirection,
                   blendForceMultiplier, collidersTrans, colliderMinScale, frontWheelColliders, rearWheelColliders,
                   frontWheelDetachFactor, rearWheelDetachFactor, addForceToDetachedWheels, headlights,
                   additionalWheelEvents, collisionBlendInterval),
            METHODS(DetachAllFrontWheels, DetachAllRearWheels, EnableColliders, DisableColliders, EnableCollislions,
                    DisableCollislions));

namespace {

// Zones are indices into blendedMesh and its parallel lists. Only these two carry an axle; damage
// to any other zone never costs a wheel.
constexpr size_t kFrontZone = 0;
constexpr size_t kRearZone = 2;
constexpr float kMinDamagingDot = 0.1f;
constexpr float kMaxDamage = 3;
constexpr float kAllWheelsFactor = 1.5f;  ///< Damage past this many detach factors takes the whole axle.
constexpr int kMaxWheelDraws = 10001;
constexpr float kPartBlastForce = 7000;
constexpr float kPartBlastRadius = 10;  ///< Metres.

// Compares addresses, so a registry entry whose collider is gone yields null and matches no live
// collider.
bool InCargoRegistry(const Engine::Collider* collider) {
    const auto& cargo = EnableAllColliders::colliders;
    return std::any_of(cargo.begin(), cargo.end(), [collider](const auto& ref) { return ref.Get() == collider; });
}

}  // namespace

// On gives the collider back the material saved by PutOnIce; off gives it a default-constructed
// one.
void CarDamageController::PhysicMaterialHelper::SetFlag(bool on) {
    flag = on;
    if (auto* target = collider.Get()) {
        target->SetMaterial(on ? material : Engine::PhysicsMaterial{});
    }
}

// Start-up.

void CarDamageController::OnCreate() {
    if (auto* parent = object().Parent()) {
        transParent = Engine::Ref<Engine::Transform>(parent->transform());
    }
    RememberColliderScales();
    // VehicleRoot reads transParent, so the parent has to be stored before this call.
    auto& root = VehicleRoot();
    if (useCarCollisions) {
        IgnoreOwnCollisions(root);
    }
    GatherParts(root);
    PutOnIce();
    IgnoreBodyColliderPairs();
    SetEnabled(false);
    if (auto* body = FindInParents<Engine::Body>(true)) {
        vehicleRigid = Engine::Ref<Engine::Body>(*body);
    }
}

// Must run before any damage, while the zones still have their full scale. The list gets one entry
// per colliderMinScale entry, with a scale of one for a missing zone, so that DamageZone can index
// both lists with the same number.
void CarDamageController::RememberColliderScales() {
    colliderMaxScale.clear();
    for (size_t i = 0; i < colliderMinScale.size(); ++i) {
        const auto* zone = i < collidersTrans.size() ? collidersTrans[i].Get() : nullptr;
        colliderMaxScale.push_back(zone ? zone->LocalScale() : Engine::Vec3::One());
    }
}

// The search for colliders and parts starts at the parent only if that lies on the Car layer;
// otherwise it is confined to this object.
Engine::Transform& CarDamageController::VehicleRoot() const {
    auto* parent = transParent.Get();
    const int carLayer = Engine::Layers::NameToLayer("Car");
    return parent && parent->object().Layer() == carLayer ? *parent : transform();
}

void CarDamageController::IgnoreOwnCollisions(Engine::Transform& root) {
    std::vector<Engine::Collider*> colliders;
    root.object().FindAllInChildren(colliders, true);
    allColliders.clear();
    for (auto* collider : colliders) {
        allColliders.emplace_back(*collider);
    }
    for (auto* a : colliders) {
        for (auto* b : colliders) {
            // Colliders registered in EnableAllColliders keep colliding with the vehicle, so they
            // have to be in the registry by now.
            if (a != b && !InCargoRegistry(a) && !InCargoRegistry(b)) {
                Engine::Physics::IgnoreCollision(*a, *b, true);
            }
        }
    }
    const int carLayer = Engine::Layers::NameToLayer("Car");
    if (carLayer >= 0) {
        // Passing false keeps collisions within the Car layer on. The vehicle's own colliders are
        // kept apart by the pairs above, so two vehicles can still hit each other.
        Engine::Physics::IgnoreLayerCollision(carLayer, carLayer, false);
    }
}

void CarDamageController::GatherParts(Engine::Transform& root) {
    std::vector<CarPart*> parts;
    root.object().FindAllInChildren(parts, true);
    carParts.clear();
    for (auto* part : parts) {
        carParts.emplace_back(*part);
        part->SetEnabled(false);
        if (useCarCollisions) {
            // The handler holds a reference rather than the raw pointer, so a part destroyed in
            // the meantime is skipped.
            const Engine::Ref<CarPart> partRef(*part);
            part->FallOffEvent.Handlers().Add(*this, [this, partRef] {
                if (auto* fallen = partRef.Get()) {
                    EnableCollisionForPart(fallen->MyCollider());
                }
            });
        }
    }
}

void CarDamageController::PutOnIce() {
    std::vector<Engine::Collider*> colliders;
    object().FindAllInChildren(colliders, true);
    const int carLayer = Engine::Layers::NameToLayer("Car");
    physicMaterials.clear();
    for (auto* collider : colliders) {
        // Triggers, colliders off the Car layer and those without a material of their own are left
        // as they are, and the later material switches don't touch them either.
        if (collider->IsTrigger() || collider->object().Layer() != carLayer || !collider->material) {
            continue;
        }
        // Save the material before the next line replaces it; SetFlag(true) restores it from this
        // copy.
        physicMaterials.push_back({Engine::Ref<Engine::Collider>(*collider), *collider->material, false});
        collider->SetMaterial(iceMaterial);
    }
}

// Runs whatever useCarCollisions says, so the zone colliders never push against each other. The
// collected list is also what EnableColliders and DisableColliders work on.
void CarDamageController::IgnoreBodyColliderPairs() {
    bodyColliders.clear();
    std::vector<Engine::Collider*> colliders;
    for (const auto& zone : collidersTrans) {
        std::vector<Engine::Collider*> own;
        if (auto* node = zone.Get()) {
            node->object().FindAllInChildren(own, true);
        }
        colliders.insert(colliders.end(), own.begin(), own.end());
    }
    for (auto* collider : colliders) {
        bodyColliders.emplace_back(*collider);
    }
    for (auto* a : colliders) {
        for (auto* b : colliders) {
            if (a != b) {
                Engine::Physics::IgnoreCollision(*a, *b, true);
            }
        }
    }
}

void CarDamageController::OnDestroy() {
    // The handlers capture this controller, so they must go before it does.
    for (const auto& part : carParts) {
        if (auto* live = part.Get()) {
            live->FallOffEvent.Handlers().RemoveAllOf(*this);
        }
    }
}

// Hits.

void CarDamageController::AddCollisionVector(Engine::Vec3 velocity) {
    const auto now = static_cast<float>(Engine::Time::GameTime());
    // Hits inside the interval are dropped, not saved up, so one crash with many contacts counts
    // once.
    if (now < allowNextCollisionBlendTime) {
        return;
    }
    allowNextCollisionBlendTime = now + collisionBlendInterval;
    Engine::Vec3 local = velocity * collisionForceFactor;
    if (auto* parent = transParent.Get()) {
        // blendDirection is given in the parent's frame, so the impact is turned into it. Without
        // a parent the world direction is used.
        local = parent->InverseTransformDirection(local);
    }
    for (size_t zone = 0; zone < blendedMesh.size(); ++zone) {
        // A zone without a direction gets a dot of 0 and is skipped below.
        const Engine::Vec3 direction = zone < blendDirection.size() ? blendDirection[zone] : Engine::Vec3::Zero();
        float dot = Engine::Vec3::Dot(local, direction);
        if (DEBUG) {
            Engine::Console::Info("___---^^^ i = " + std::to_string(zone) + ", dot = " + std::to_string(dot));
        }
        // The threshold applies before the zone's multiplier. For a local impact of (0, 0, 2) and
        // a direction of (0, 0, 1) the dot is 2, and a multiplier of 0.5 then makes it 1. Impacts
        // pointing away from the direction are negative and do nothing. One hit can damage several
        // zones.
        if (dot < kMinDamagingDot) {
            continue;
        }
        dot *= zone < blendForceMultiplier.size() ? blendForceMultiplier[zone] : 1.0f;
        if (useBlendShapes) {
            DamageZone(zone, dot);
        } else if (zone == kRearZone || zone == kFrontZone) {
            const Axle axle = zone == kRearZone ? Axle::Rear : Axle::Front;
            const float factor = zone == kRearZone ? rearWheelDetachFactor : frontWheelDetachFactor;
            // Nothing adds up in this mode: a single hit has to exceed the factor, and it costs at
            // most one wheel per axle.
            if (dot > factor && AnyAttached(axle)) {
                DetachRandomWheel(axle, false);
            }
        }
    }
}

void CarDamageController::DamageZone(size_t zone, float dot) {
    auto* mesh = blendedMesh[zone].Get();
    const int id = zone < blendedMeshID.size() ? blendedMeshID[zone] : 0;
    // The blend weight is the only store of earlier damage, so whatever else changes it changes
    // the damage too. With a multiplier of 0.5, a weight of 40 reads back as 40 / 0.5 * 0.01 =
    // 0.8; a further hit of 0.5 makes 1.3 and a weight of 65. Without a mesh each hit counts
    // alone.
    const float weight = mesh ? mesh->GetBlendShapeWeight(id) : 0;
    // A multiplier of 0 shows no dent, so the damage a weight stands for is 0 too.
    const float previous = blendValueMultiplier != 0 ? weight / blendValueMultiplier * 0.01f : 0;
    const float damage = std::min(dot + previous, kMaxDamage);
    if (mesh) {
        mesh->SetBlendShapeWeight(id, blendValueMultiplier * damage * 100);
        if (useAdditionalBlendID && zone < blendedMeshAdditionalIDs.size()) {
            for (const int extra : blendedMeshAdditionalIDs[zone].blendID) {
                mesh->SetBlendShapeWeight(extra, damage * 100 * blendValueMultiplier);
            }
        }
    }
    if (zone < collidersTrans.size() && zone < colliderMinScale.size()) {
        if (auto* colliders = collidersTrans[zone].Get()) {
            // The colliders reach their smallest scale at damage 1, while damage itself can grow
            // on to 3 for the wheel rule. Interpolating from the recorded full scale, not the
            // current one, keeps repeated hits from compounding.
            colliders->SetLocalScale(
                Engine::Vec3::Lerp(colliderMaxScale[zone], colliderMinScale[zone], Engine::Math::Clamp01(damage)));
        }
    }
    // Raised before any wheel comes off, and also for a zone without a mesh, so listeners can
    // receive a null mesh.
    DamageChangedEvent.Raise(mesh, id, damage);
    ApplyWheelRule(zone, damage, true);
}

void CarDamageController::ApplyWheelRule(size_t zone, float damage, bool withInterpolation) {
    if (zone != kRearZone && zone != kFrontZone) {
        return;
    }
    const Axle axle = zone == kRearZone ? Axle::Rear : Axle::Front;
    // The first damage to the front zone puts out the headlights, however small it is and whether
    // or not a wheel goes. Clearing the flag makes this happen once.
    if (axle == Axle::Front && checkHeadlights) {
        checkHeadlights = false;
        for (const auto& light : headlights) {
            if (auto* lamp = light.Get()) {
                lamp->SetActive(false);
            }
        }
    }
    const float factor = axle == Axle::Rear ? rearWheelDetachFactor : frontWheelDetachFactor;
    // With a factor of 1, damage of 1.3 takes one random wheel and 1.6 the whole axle. DamageZone
    // caps damage at 3, so from a factor of 2 upwards its hits never reach this branch.
    if (damage > kAllWheelsFactor * factor) {
        DetachAxle(axle, withInterpolation);
    } else if (damage > factor && AnyAttached(axle)) {
        DetachRandomWheel(axle, withInterpolation);
    }
}

// Wheels.

std::vector<Engine::Ref<Engine::WheelCollider>>& CarDamageController::Wheels(Axle axle) {
    return axle == Axle::Front ? frontWheelColliders : rearWheelColliders;
}

const std::vector<Engine::Ref<Engine::WheelCollider>>& CarDamageController::Wheels(Axle axle) const {
    return axle == Axle::Front ? frontWheelColliders : rearWheelColliders;
}

// An enabled wheel collider is the mark of an attached wheel; there is no separate flag.
bool CarDamageController::AnyAttached(Axle axle) const {
    const auto& wheels = Wheels(axle);
    return std::any_of(wheels.begin(), wheels.end(), [](const auto& wheel) { return wheel && wheel->Enabled(); });
}

void CarDamageController::DetachAxle(Axle axle, bool withInterpolation) {
    const auto& wheels = Wheels(axle);
    for (size_t i = 0; i < wheels.size(); ++i) {
        if (wheels[i] && wheels[i]->Enabled()) {
            DetachWheelAt(axle, i, addForceToDetachedWheels, withInterpolation);
        }
    }
}

void CarDamageController::DetachRandomWheel(Axle axle, bool withInterpolation) {
    const auto& wheels = Wheels(axle);
    if (wheels.empty()) {
        return;
    }
    const int count = static_cast<int>(wheels.size());
    int index = 0;
    bool found = false;
    // Draws slots until one still has its wheel. Callers check AnyAttached first, and the limit on
    // draws keeps the loop from running without end.
    for (int draw = 0; draw < kMaxWheelDraws && !found; ++draw) {
        index = Engine::Random::Range(0, count);
        found = wheels[index] && wheels[index]->Enabled();
    }
    if (!found) {
        Engine::Console::Error("[Lumo] wd exp");
    }
    DetachWheelAt(axle, static_cast<size_t>(index), addForceToDetachedWheels, withInterpolation);
}

void CarDamageController::DetachWheelAt(Axle axle, size_t index, bool push, bool withInterpolation) {
    auto* wheel = Wheels(axle)[index].Get();
    if (!wheel) {
        return;
    }
    // Done before anything can return, so the wheel counts as detached even if no loose part
    // exists, and no later call picks it again.
    wheel->SetEnabled(false);
    auto& node = wheel->object();
    if (node.ChildCount() < 2) {
        return;  // Nothing to throw: the wheel just stops carrying the vehicle.
    }
    // The second child is the part that flies off; the wheel collider's node stays on the vehicle.
    auto& loose = node.Child(1);
    if (auto* collider = loose.GetComponent<Engine::Collider>()) {
        collider->SetEnabled(true);
        collider->SetTrigger(false);
    }
    // As a root object on layer 0 the wheel no longer follows the vehicle or falls under the Car
    // layer's collision rules.
    loose.SetParent(nullptr);
    loose.SetLayer(0);
    auto* body = loose.GetComponent<Engine::Body>();
    if (body) {
        body->SetKinematic(false);
        if (withInterpolation) {
            body->SetInterpolation(Engine::Interpolation::Interpolate);
        }
    }
    // Separate events exist for the first two wheels of each axle only. Wheels beyond those still
    // raise WheelDetachEvent below, which carries the name of the collider's node rather than that
    // of the loose part.
    if (index < 2) {
        const bool first = index == 0;
        auto& events = additionalWheelEvents;
        auto& event = axle == Axle::Front ? (first ? events.FrontFirstWheelEvent : events.FrontSecondWheelEvent)
                                          : (first ? events.RearFirstWheelEvent : events.RearSecondWheelEvent);
        event.Invoke();
    }
    WheelDetachEvent.Raise(node.Name());
    // Comes last, once the body has been released from the vehicle and made non-kinematic.
    if (push && body) {
        PushLooseWheel(*body);
    }
}

void CarDamageController::PushLooseWheel(Engine::Body& wheel) {
    auto* vehicle = vehicleRigid.Get();
    if (!vehicle) {
        return;
    }
    const Engine::Vec3 velocity = vehicle->Velocity();
    const Engine::Vec3 travel = Engine::Vec3{velocity.x, 0, velocity.z}.Normalized();
    // The direction is flattened but the speed is the full one: a vehicle moving at (3, 4, 0)
    // throws the wheel at (5, 0, 0).
    wheel.SetVelocity(travel * velocity.Length());
    // A random axis with the vehicle's own rate of spin, so a vehicle that does not rotate gives
    // the wheel none.
    wheel.SetAngularVelocity(Engine::Random::OnUnitSphere() * vehicle->AngularVelocity().Length());
}

// Counts slots, detached wheels included, so the indices DetachWheel takes stay valid through a
// run.
int CarDamageController::WheelsCount() const {
    return static_cast<int>(frontWheelColliders.size() + rearWheelColliders.size());
}

// Indices run through the front wheels and then the rear ones: with two in front, index 3 is rear
// slot 1. True means that the wheel was attached and has now been disabled, even if it had no
// loose part to throw.
bool CarDamageController::DetachWheel(int index, float probability, bool push) {
    if (Engine::Random::Value() > probability || index < 0 || index >= WheelsCount()) {
        return false;
    }
    const int frontCount = static_cast<int>(frontWheelColliders.size());
    const Axle axle = index < frontCount ? Axle::Front : Axle::Rear;
    const size_t slot = static_cast<size_t>(index < frontCount ? index : index - frontCount);
    const auto* wheel = Wheels(axle)[slot].Get();
    if (!wheel || !wheel->Enabled()) {
        return false;
    }
    DetachWheelAt(axle, slot, push, true);
    return true;
}

void CarDamageController::DetachAllWheels(bool front, bool rear) {
    if (front) {
        DetachAxle(Axle::Front, true);
    }
    if (rear) {
        DetachAxle(Axle::Rear, true);
    }
}

// Parts and phases.

void CarDamageController::DetachAllParts(Engine::Vec3 position) {
    for (const auto& part : carParts) {
        auto* live = part.Get();
        // Parts that are gone or yield no body are passed over; the rest are blown away from
        // `position`.
        if (auto* body = live ? live->EnableAndGetRigid() : nullptr) {
            body->AddExplosionForce(kPartBlastForce, position, kPartBlastRadius);
        }
    }
}

// Undoes IgnoreOwnCollisions for one fallen part, so that it can bump into the vehicle it came
// from. Needs the allColliders list, which is filled only with useCarCollisions.
void CarDamageController::EnableCollisionForPart(Engine::Collider* collider) {
    if (!useCarCollisions || !collider) {
        return;
    }
    for (const auto& own : allColliders) {
        // The part's collider is itself in the list and must not be paired with itself.
        if (auto* live = own.Get(); live && live != collider) {
            Engine::Physics::IgnoreCollision(*live, *collider, false);
        }
    }
}

// Makes the zone colliders solid; DisableColliders turns them into triggers, which report contacts
// but stop nothing.
void CarDamageController::EnableColliders() {
    for (const auto& collider : bodyColliders) {
        if (auto* live = collider.Get()) {
            live->SetTrigger(false);
        }
    }
}

void CarDamageController::DisableColliders() {
    for (const auto& collider : bodyColliders) {
        if (auto* live = collider.Get()) {
            live->SetTrigger(true);
        }
    }
}

// Gives the colliders back their own materials and wakes the parts that GatherParts put to sleep.
void CarDamageController::EnableCollislions() {
    for (auto& helper : physicMaterials) {
        helper.SetFlag(true);
    }
    for (const auto& part : carParts) {
        if (auto* live = part.Get()) {
            live->SetEnabled(true);
        }
    }
    SetEnabled(true);
}

void CarDamageController::DisableCollislions() {
    for (auto& helper : physicMaterials) {
        helper.SetFlag(false);
    }
    for (const auto& part : carParts) {
        if (auto* live = part.Get()) {
            live->SetEnabled(false);
        }
    }
    SetEnabled(false);
}
