/*
 * Turns railcars and wagon parts from kinematic scenery into loose physics bodies when hit, and
 * handles rough ground zones and gates. A railcar gathers its bodies and colliders at start;
 * contacts reported on it or by a listener on its body mesh go through Hit, which filters out
 * non-cars, then EnableRigid, which releases the parts and disables the component. Wagon parts
 * release themselves at a touch. A ground zone passes its values to the vehicle that enters, and a
 * gate plays its clip with its collider off.
 */
#include "game/delivery/route_objects.hpp"

#include "engine/animation/animation_player.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/physics3d/physics.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/delivery/railcar_controller.hpp"
#include "game/delivery/train_container.hpp"
#include "game/flow/game_manager.hpp"
#include "game/level/affect_on_kinematic_rigids.hpp"
#include "game/level/visibility_switches.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"

ENGINE_TYPE(TrainKinematicRigid, Engine::Component,
            FIELDS(activeOnlyInGameplay, customParent, addForwardVelocity, forwardVelocityFactor,
                   addAffectOnKinematicRigidOnCollision, addAffectOnKinematicProbability, OnTriggerEnterEvent,
                   useProbabilityEnableRigid, probabilityEnableRigid, disableOnBecameInvisible, checkPosYAfterEnabled,
                   fallThreshold, checkInterval));
ENGINE_TYPE(TrainCollisionListener, Engine::Component, FIELDS());
ENGINE_TYPE(WagonPart, Engine::Component, FIELDS(firstTriggerEnter));
ENGINE_TYPE(OffroadTrigger, Engine::Component,
            FIELDS(offroadFactor, useDiffrentSlowDownFactor, slowDownFactor, particleType, rend));
ENGINE_ENUM(TrainSceneTrigger::ActionType, none, playAnimation);
ENGINE_TYPE(TrainSceneTrigger, Engine::Component, FIELDS(actionType, col, myAnim), METHODS(Activate, EnableCollider));

namespace {

bool RunAllowed(bool activeOnlyInGameplay) {
    return !activeOnlyInGameplay || GameManager::wasInGameplay;
}

}  // namespace

// Breakable railcars.

bool TrainKinematicRigid::IsCar(const Engine::Collider& other) {
    // Marked objects count as cars too. As EnableRigid can put the mark on released parts, the
    // debris of one railcar can set off the next.
    return other.object().GetComponent<AffectOnKinematicRigids>() != nullptr ||
           other.object().Layer() == RearWheelDrive::CarLayerValue();
}

void TrainKinematicRigid::OnCreate() {
    myRailcar = Engine::Ref<RailcarController>(GetComponent<RailcarController>());
    if (myRailcar && myRailcar->railwayMeshTransform) {
        auto& body = myRailcar->railwayMeshTransform->object();
        // The check keeps a body that already has a listener from getting a second one, which
        // would report each contact twice.
        if (!body.GetComponent<TrainCollisionListener>()) {
            body.AddComponent<TrainCollisionListener>();
        }
    }
}

// Both lists are filled once, here. A body or collider added to the railcar later is neither held
// still nor released by EnableRigid, and a hit before this has run finds no bodies and changes
// nothing.
void TrainKinematicRigid::OnStart() {
    std::vector<Engine::Body*> bodies;
    object().FindAllInChildren(bodies, true);
    for (auto* body : bodies) {
        rigids.emplace_back(body);
        body->SetKinematic(true);
    }
    std::vector<Engine::Collider*> colliders;
    object().FindAllInChildren(colliders, true);
    for (auto* collider : colliders) {
        colls.emplace_back(collider);
    }
}

void TrainKinematicRigid::OnCollisionEnter(const Engine::Collision& collision) {
    if (collision.collider) {
        Hit(*collision.collider, collision.collider->transform().Position());
    }
}

void TrainKinematicRigid::OnTriggerEnter(Engine::Collider& other) {
    Hit(other, other.transform().Position());
}

void TrainKinematicRigid::Hit(Engine::Collider& other, Engine::Vec3 at) {
    if (Enabled() && RunAllowed(activeOnlyInGameplay) && IsCar(other)) {
        EnableRigid(at);
    }
}

void TrainKinematicRigid::EnableRigid(Engine::Vec3 /*hitPosition*/) {
    // The conditions of Hit are tested again so that a call made directly to this method obeys
    // them too.
    if (!Enabled() || !RunAllowed(activeOnlyInGameplay)) {
        return;
    }
    // The chance is a fraction: 0.25 lets about a quarter of hits through. A failed draw leaves
    // the component enabled, so the next contact draws again.
    if (useProbabilityEnableRigid && Engine::Random::Value() > probabilityEnableRigid) {
        return;
    }
    if (rigids.empty()) {
        return;
    }
    if (myRailcar) {
        myRailcar->SetEnabled(false);
    }
    // Unlike the release chance, this one is in percent: 30 passes for draws of 0 to 29, and 100
    // or more skips the draw. It is drawn once per release, so the parts are marked together or
    // not at all.
    const bool mark = addAffectOnKinematicRigidOnCollision &&
                      (addAffectOnKinematicProbability >= 100 || Engine::Random::Range(0, 100) < addAffectOnKinematicProbability);
    const auto* vehicle = myRailcar ? myRailcar->tc.Get() : nullptr;
    // Throttle 0.5 with factor 10 gives each part 5 units of speed along the railcar's forward
    // axis, whatever its mass. Without a vehicle the push is zero.
    const Engine::Vec3 push = transform().Forward() * ((vehicle ? vehicle->throttle : 0.0f) * forwardVelocityFactor);
    for (const auto& rigid : rigids) {
        if (!rigid) {
            continue;
        }
        if (mark && !rigid->object().GetComponent<AffectOnKinematicRigids>()) {
            rigid->object().AddComponent<AffectOnKinematicRigids>();
        }
        rigid->SetKinematic(false);
        // Bodies nested under one another become siblings here, so a loose part is no longer
        // carried along by another part's transform.
        rigid->transform().SetParent(&transform(), true);
        if (addForwardVelocity) {
            rigid->AddForce(push, Engine::ForceKind::VelocityChange);
        }
    }
    for (const auto& collider : colls) {
        if (collider) {
            collider->SetTrigger(false);
        }
    }
    if (disableOnBecameInvisible && myRailcar && myRailcar->railwayMeshTransform) {
        auto& watcher = myRailcar->railwayMeshTransform->object().AddComponent<DisableObjectOnInvisible>();
        watcher.objectsToDisable = {Engine::Ref<Engine::SceneObject>(&object())};
    }
    if (checkPosYAfterEnabled && !checkingFall) {
        StartRoutine(CheckFall());
    }
    OnTriggerEnterEvent.Invoke();
    // Makes the release happen once, since Hit and EnableRigid both refuse while the component is
    // disabled.
    SetEnabled(false);
}

Engine::Routine TrainKinematicRigid::CheckFall() {
    checkingFall = true;
    while (true) {
        // With a threshold of -20, a height of -21 switches the whole object off and ends the
        // loop. Otherwise the height is compared again after checkInterval of game time, so a
        // larger interval delays the cut-off.
        if (transform().Position().y < fallThreshold) {
            object().SetActive(false);
            co_return;
        }
        co_await Engine::GameSeconds(checkInterval);
    }
}

void TrainCollisionListener::OnCreate() {
    myTrainKinematicRigid = Engine::Ref<TrainKinematicRigid>(FindInParents<TrainKinematicRigid>(true));
    myTrainContainer = Engine::Ref<TrainContainer>(FindInParents<TrainContainer>(true));
}

void TrainCollisionListener::OnCollisionEnter(const Engine::Collision& collision) {
    if (collision.collider) {
        OnTriggerEnter(*collision.collider);
    }
}

void TrainCollisionListener::OnTriggerEnter(Engine::Collider& other) {
    // Contacts soon after loading are dropped, so overlaps present as the level starts do not
    // break the railcar.
    if (Engine::Time::SinceLoad() < kIgnoreAfterLoadSeconds || !myTrainKinematicRigid) {
        return;
    }
    myTrainKinematicRigid->Hit(other, other.transform().Position());
}

// Loose wagon parts.

void WagonPart::OnStart() {
    myColl_ = Engine::Ref<Engine::Collider>(GetComponent<Engine::Collider>());
    rigid_ = Engine::Ref<Engine::Body>(GetComponent<Engine::Body>());
    if (myColl_) {
        myColl_->SetTrigger(true);
    }
}

void WagonPart::OnTriggerEnter(Engine::Collider& other) {
    if (other.IsTrigger() || !myColl_) {
        return;
    }
    // Before gameplay, whatever the part already touches is excluded from collision with it
    // instead of knocking it loose. Without firstTriggerEnter, the first solid collider releases
    // the part at any time.
    if (firstTriggerEnter && !GameManager::inGameplay) {
        Engine::Physics::IgnoreCollision(*myColl_, other);
        return;
    }
    // Once the collider is solid, a further trigger event can only come from a trigger collider,
    // which the first check drops, so the part is released once.
    myColl_->SetTrigger(false);
    if (rigid_) {
        rigid_->SetKinematic(false);
    }
    transform().SetParent(nullptr, true);
}

// Rough ground.

void OffroadTrigger::OnStart() {
    if (!rend) {
        rend = Engine::Ref<Engine::Renderer>(GetComponent<Engine::Renderer>());
    }
    if (rend) {
        rend->SetEnabled(false);
    }
}

void OffroadTrigger::OnTriggerEnter(Engine::Collider& other) {
    if (other.object().Layer() != RearWheelDrive::CarLayerValue()) {
        return;
    }
    // The collider that enters may sit on a child of the vehicle, so the container is searched for
    // up the hierarchy. Objects on the car layer without one are ignored.
    auto* vehicle = other.object().FindInParents<TrainContainer>();
    if (!vehicle) {
        return;
    }
    vehicle->SetOffroadFactor(offroadFactor, useDiffrentSlowDownFactor ? offroadFactor : slowDownFactor);
    if (vehicle->truckParticlesController) {
        vehicle->truckParticlesController->SetParticles(particleType);
    }
}

// Gates.

void TrainSceneTrigger::OnStart() {
    if (!col) {
        col = Engine::Ref<Engine::Collider>(GetComponent<Engine::Collider>());
    }
    if (actionType == ActionType::playAnimation && !myAnim) {
        myAnim = Engine::Ref<Engine::AnimationPlayer>(GetComponent<Engine::AnimationPlayer>());
    }
}

void TrainSceneTrigger::Activate() {
    if (actionType != ActionType::playAnimation || !myAnim) {
        return;
    }
    // The collider stays off while the clip plays, so the gate cannot be touched again halfway. A
    // 2.5 second clip brings it back after 2.5 seconds; if the player has no "Anim" state, the
    // delay is zero.
    if (col) {
        col->SetEnabled(false);
    }
    myAnim->Play();
    const auto* state = myAnim->State("Anim");
    CallLater("EnableCollider", state ? state->Length() : 0.0f, [this] { EnableCollider(); });
}

void TrainSceneTrigger::EnableCollider() {
    if (col) {
        col->SetEnabled(true);
    }
}
