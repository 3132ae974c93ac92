/*
 * Drives small scene reactions: walls that come loose, props that get a random kick, a panel that
 * dents or bursts, and markers that grow or pop into view. Trigger callbacks and events start much
 * of the work, and the components act through references that may be empty, so a missing body,
 * mesh or collider skips its step. The marker and the indicator spread their work over frames with
 * routines.
 */
#include "game/level/reactive_props.hpp"

#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/economy/wallet/car_parameter_manager.hpp"
#include "game/flow/game_manager.hpp"
#include "game/level/affect_on_kinematic_rigids.hpp"
#include "game/level/kinematic_rigid.hpp"
#include "game/level/player_test.hpp"
#include "game/screens/animated_object.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"

ENGINE_TYPE(RoomController, Engine::Component, FIELDS(wallParent, enableObjects, disableRooms));
ENGINE_TYPE(RigidbodyHelper, Engine::Component,
            FIELDS(addForceOnKinematicRigidRelease, minRandForce, maxRandForce, minAngularVelocity, maxAngularVelocity),
            METHODS(AddForce, ReleaseKinematicRigid));
ENGINE_TYPE(OctagonBlendshapeHole, Engine::Component, FIELDS(soundHitLowPower, soundHitHighPower), METHODS(SetBlend));
ENGINE_TYPE(Marker, Engine::Component, FIELDS(ramp));
ENGINE_TYPE(EnemyIndicator, Engine::Component, FIELDS(scale));
ENGINE_TYPE(BoostController, Engine::Component, FIELDS());

namespace {

Engine::Vec3 RandomBetween(Engine::Vec3 min, Engine::Vec3 max) {
    return {Engine::Random::Range(min.x, max.x), Engine::Random::Range(min.y, max.y),
            Engine::Random::Range(min.z, max.z)};
}

constexpr float kBandWidth = 1000;
constexpr float kBandSlowdown = 0.1f;

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// RoomController

void RoomController::OnStart() {
    if (auto* walls = wallParent.Get()) {
        std::vector<Engine::Body*> bodies;
        walls->object().FindAllInChildren(bodies, true);
        wallRigids.assign(bodies.begin(), bodies.end());
    }
    // OnTriggerEnter needs a trigger collider, so a solid one on the same object is converted
    // here.
    if (auto* own = GetComponent<Engine::Collider>(); own && !own->IsTrigger()) {
        own->SetTrigger(true);
    }
}

// Nothing records that the room was opened: each entry by an object carrying
// AffectOnKinematicRigids repeats all three steps, and repeating them sets the same states again.
void RoomController::OnTriggerEnter(Engine::Collider& other) {
    if (!other.GetComponent<AffectOnKinematicRigids>()) {
        return;
    }
    for (auto& wall : wallRigids) {
        if (auto* body = wall.Get()) {
            body->SetKinematic(false);
        }
    }
    for (auto& shown : enableObjects) {
        if (auto* object = shown.Get()) {
            object->SetActive(true);
        }
    }
    for (auto& room : disableRooms) {
        if (auto* other_room = room.Get()) {
            other_room->SetEnabled(false);
        }
    }
}

// ---------------------------------------------------------------------------------------------------------------
// RigidbodyHelper

void RigidbodyHelper::OnCreate() {
    if (!addForceOnKinematicRigidRelease) {
        return;
    }
    if (auto* prop = GetComponent<KinematicRigid>()) {
        prop->EnterEvent.Handlers().Add(*this, &RigidbodyHelper::AddForce);
    }
}

void RigidbodyHelper::AddForce() {
    auto* body = GetComponent<Engine::Body>();
    if (!body) {
        return;
    }
    // VelocityChange ignores mass, so the ranges are speeds added to the body, whatever it weighs,
    // and each axis is drawn on its own.
    body->AddForce(RandomBetween(minRandForce, maxRandForce), Engine::ForceKind::VelocityChange);
    body->AddTorque(RandomBetween(minAngularVelocity, maxAngularVelocity), Engine::ForceKind::VelocityChange);
}

void RigidbodyHelper::ReleaseKinematicRigid() {
    if (auto* prop = GetComponent<KinematicRigid>()) {
        prop->EnableRigid(RearWheelDrive::WorldPos());
    }
}

// ---------------------------------------------------------------------------------------------------------------
// OctagonBlendshapeHole

void OctagonBlendshapeHole::OnStart() {
    mySkinedMesh = GetComponent<Engine::SkinnedMeshRenderer>();
    std::vector<Engine::Collider*> colliders;
    object().GetComponents(colliders);
    // With several colliders of one kind the last one found is kept. The solid one is then
    // switched off, so until SetBlend decides, the panel can be driven into without a bounce.
    for (auto* collider : colliders) {
        (collider->IsTrigger() ? trigger : colider) = collider;
    }
    if (auto* solid = colider.Get()) {
        solid->SetEnabled(false);
    }
}

void OctagonBlendshapeHole::OnTriggerEnter(Engine::Collider& other) {
    if (onlyOnce) {
        return;
    }
    // Only the case where both indexes are 0 sets lowPower; one upgrade of either kind, or no
    // CarParameterManager, leads to the full opening. The flag must be set before SetBlend reads
    // it.
    if (auto* upgrades = CarParameterManager::Instance();
        upgrades && upgrades->engineUpgradeIndexPerLevel() == 0 && upgrades->tiresUpgradeIndexPerLevel() == 0) {
        lowPower = true;
    }
    if (MatchPlayer(other) != PlayerMatch::none) {
        SetBlend();
    }
}

// The low branch makes the panel solid and moves shape 0 to between 18 and 26, a partial dent; the
// high branch leaves the solid collider off and sets shapes 0 and 1 to 100. Either way onlyOnce
// makes later trigger entries return early.
void OctagonBlendshapeHole::SetBlend() {
    if (lowPower) {
        if (auto* solid = colider.Get()) {
            solid->SetEnabled(true);
        }
        if (auto* mesh = mySkinedMesh.Get()) {
            mesh->SetBlendShapeWeight(0, Engine::Random::Range(18.0f, 26.0f));
        }
        soundHitLowPower.Play(object(), -1, -1);
    } else {
        if (auto* zone = trigger.Get()) {
            zone->SetEnabled(false);
        }
        if (auto* mesh = mySkinedMesh.Get()) {
            mesh->SetBlendShapeWeight(0, 100);
            mesh->SetBlendShapeWeight(1, 100);
        }
        soundHitHighPower.Play(object(), -1, -1);
    }
    onlyOnce = true;
}

// ---------------------------------------------------------------------------------------------------------------
// Marker

void Marker::OnCreate() { object().SetActive(false); }

// The scale read here becomes the goal of ScaleUpCor, so it has to be taken before the routine
// starts x again from 0.
void Marker::Show(Engine::Vec3 landingPos, bool onRamp) {
    ramp = onRamp;
    scale1 = transform().LocalScale();
    if (!ramp) {
        scale1.x = kBandWidth;
    }
    transform().SetPosition({0, landingPos.y, landingPos.z});
    object().SetActive(true);
    StartRoutine(ScaleUpCor(), "ScaleUpCor");
}

// Grows x from 0 to its goal in unscaled time, so slow motion does not delay it. On a ramp speed 2
// takes 0.5 s; the first band shown runs at 2 * 0.1 = 0.2 and takes 5 s.
Engine::Routine Marker::ScaleUpCor() {
    Engine::Vec3 from = scale1;
    from.x = 0;
    if (!ramp) {
        speed *= kBandSlowdown;
    }
    float factor = 0;
    while (true) {
        factor += Engine::Time::UnscaledDelta() * speed;
        transform().SetLocalScale(Engine::Vec3::Lerp(from, scale1, factor));
        if (factor >= 1) {
            co_await Engine::NextFrame{};
            co_return;
        }
        co_await Engine::NextFrame{};
    }
}

// ---------------------------------------------------------------------------------------------------------------
// EnemyIndicator

void EnemyIndicator::OnCreate() { StartRoutine(ShowLater()); }

Engine::Routine EnemyIndicator::ShowLater() {
    // Counted in game time, so a slowed game delays the indicator too.
    co_await Engine::GameSeconds{1.5};
    if (auto* tween = scale.Get()) {
        tween->Enable();
    }
}

void EnemyIndicator::OnFrame() {
    if (GameManager::win) {
        object().SetActive(false);
    }
}
