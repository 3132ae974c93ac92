/*
 * Runs three kinds of physics reaction to something entering a trigger. The obstacle and the wall
 * swap an intact model for the broken one where both are set, then release the bodies of the
 * pieces; the explosion zone pushes nearby bodies over a span of physics steps. Each keeps a flag
 * that makes further trigger contacts do nothing. The pieces are collected beforehand, in OnCreate
 * or Init, because the contact handlers work from those lists.
 */
#include "game/level/shatter_obstacles.hpp"

#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/physics3d/physics.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/economy/rewards/points_manager.hpp"
#include "game/flow/multi_project_type_config.hpp"
#include "game/level/affect_on_kinematic_rigids.hpp"
#include "game/vehicles/car_part.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"

using MultiProject::MultiProjectTypeEnum;

ENGINE_TYPE(LevelShatterObstacle, Engine::Component,
            FIELDS(TriggeredEvent, clipsOnTrigger, clipsPitchRandom, clipsSoundRandom, addPointsOnHit, wholeObject,
                   shatterParent, explosionForce, explosionRadius, relatedShatterObjects));
ENGINE_TYPE(Explosion, Engine::Component,
            FIELDS(OnExplosionEvent, radius, power, lift, speed, explode, enableOnExplosion, disableOnExplosion),
            METHODS(Explode));
ENGINE_TYPE(WallController, Engine::Component,
            FIELDS(executeInAwake, noShutterParent, shutterParent, firstHit, addVehicleVelocity, velocityFactorMinMax,
                   velocityAngularFactorMinMax, EnterEvent),
            METHODS(Init));

namespace {

/// Games whose explosions tell their scene.
inline constexpr MultiProject::VariantSet kExplosionEventVariants{
    MultiProjectTypeEnum::Hestrel, MultiProjectTypeEnum::Krosswen, MultiProjectTypeEnum::Gravold};

float Draw(Engine::Vec2 range) {
    return Engine::Random::Range(range.x, range.y);
}

void SetActive(const Engine::Ref<Engine::SceneObject>& object, bool active) {
    if (object) {
        object->SetActive(active);
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// Shatter obstacle

void LevelShatterObstacle::OnCreate() {
    if (!shatterParent) {
        shatterParent = &object();
    }
    isTriggered_ = false;
    shatterCount_ = static_cast<int>(shatterParent->ChildCount());
    collider_ = GetComponent<Engine::Collider>();
    shatterRigids_.clear();
    shatterMeshs_.clear();
    if (shatterCount_ > 0) {
        disableMainCollider_ = true;
        for (int i = 0; i < shatterCount_; ++i) {
            Engine::SceneObject& piece = shatterParent->Child(static_cast<size_t>(i));
            Engine::Body* body = piece.GetComponent<Engine::Body>();
            // Both lists grow together, with null for a child that has no body, so one index names
            // the same piece in each when HitTarget walks them.
            shatterRigids_.emplace_back(body);
            shatterMeshs_.emplace_back(body ? body->object().GetComponent<Engine::Collider>() : nullptr);
        }
    } else {
        // With no children the obstacle is its own single piece, so its collider must stay enabled
        // to turn solid on the hit.
        disableMainCollider_ = false;
        shatterRigids_.emplace_back(GetComponent<Engine::Body>());
        shatterMeshs_.emplace_back(collider_.Get());
    }
    if (wholeObject) {
        wholeObject->SetActive(true);
        shatterParent->SetActive(false);
    } else {
        shatterParent->SetActive(true);
    }
}

void LevelShatterObstacle::OnTriggerEnter(Engine::Collider& other) {
    if (isTriggered_) {
        return;
    }
    Engine::Body* hitRigid = nullptr;
    // A vehicle is tried first, then a marked body, then a car part. The first two are searched
    // for up the hierarchy, the part only on the touching object itself.
    RearWheelDrive* vehicle = other.FindInParents<RearWheelDrive>();
    if (vehicle != nullptr) {
        hitRigid = vehicle->rigid.Get();
    } else if (auto* marker = other.FindInParents<AffectOnKinematicRigids>()) {
        hitRigid = marker->rigid.Get();
    } else if (auto* part = other.GetComponent<CarPart>()) {
        hitRigid = part->Rigid();
    } else {
        return;  // Stays armed.
    }
    HitTarget(hitRigid, vehicle, false);
}

void LevelShatterObstacle::HitTarget(Engine::Body* hitRigid, RearWheelDrive* vehicle, bool itsRelatedObject) {
    if (isTriggered_) {
        return;
    }
    // Set before the related obstacles are called, so links that lead back end here: if A lists B
    // and B lists A, B's call to A returns at once. A null body also uses up the trigger, but
    // releases nothing.
    isTriggered_ = true;
    if (hitRigid == nullptr) {
        return;
    }
    if (disableMainCollider_ && collider_) {
        collider_->SetEnabled(false);
    }
    // Points and sound belong to the obstacle touched directly, so a hit that spreads to two
    // related ones still gives them once.
    if (!itsRelatedObject) {
        if (addPointsOnHit) {
            if (auto* points = PointsManager::Instance()) {
                points->ShowHitNotification(hitRigid->Position(), false);
            }
        }
        if (!clipsOnTrigger.empty()) {
            if (auto* sfx = SfxManager::Instance()) {
                // The index relies on the integer Range leaving out its upper bound: with 3 clips
                // the draw must give 0, 1 or 2.
                const auto clip =
                    clipsOnTrigger[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(clipsOnTrigger.size())))];
                sfx->PlaySound(clip, Draw(clipsSoundRandom), Draw(clipsPitchRandom), 0, 0, false);
            }
        }
    }
    // The pieces are made active before they are released and pushed below.
    if (wholeObject) {
        wholeObject->SetActive(false);
        shatterParent->SetActive(true);
    }
    for (size_t i = 0; i < shatterRigids_.size(); ++i) {
        if (shatterRigids_[i]) {
            shatterRigids_[i]->SetKinematic(false);
        }
        if (shatterMeshs_[i]) {
            shatterMeshs_[i]->SetTrigger(false);
        }
    }
    // Comes after the release, because forces do not move a kinematic body.
    PushAhead(*hitRigid);
    for (const auto& related : relatedShatterObjects) {
        if (related) {
            related->HitTarget(hitRigid, vehicle, true);
        }
    }
    TriggeredEvent.Invoke();
}

void LevelShatterObstacle::PushAhead(Engine::Body& hitRigid) {
    const Engine::Vec3 direction = hitRigid.Velocity().Normalized();
    // Relies on Normalized giving a zero vector for a body at rest.
    if (direction.SquaredLength() == 0) {
        return;  // A parked body has nothing ahead of it.
    }
    const Engine::Vec3 centre = hitRigid.Position();
    for (const Engine::RaycastHit& hit : Engine::Physics::SphereCastAll(centre, explosionRadius, direction)) {
        Engine::Body* body = hit.body();
        if (body != nullptr && body != &hitRigid) {
            body->AddExplosionForce(explosionForce, centre, explosionRadius, 0, Engine::ForceKind::Force);
        }
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Explosion zone

void Explosion::OnTriggerEnter(Engine::Collider& other) {
    if (!explode && other.object().Layer() == RearWheelDrive::CarLayerValue()) {
        Explode();
    }
}

void Explosion::Explode() {
    // Blocks further contacts and lets OnPhysicsStep run. A direct second call to Explode is not
    // blocked and refills the push time.
    explode = true;
    for (const auto& shown : enableOnExplosion) {
        SetActive(shown, true);
    }
    // Runs second, so an object on both lists ends up hidden.
    for (const auto& hidden : disableOnExplosion) {
        SetActive(hidden, false);
    }
    activeTime_ = kPushSeconds;
    if (auto* sfx = SfxManager::Instance()) {
        sfx->PlaySound(SfxManager::ClipType::boostStart, 1, 1, 0, 0, false);
    }
    if (kExplosionEventVariants.HasCurrent()) {
        OnExplosionEvent.Invoke();
    }
}

// The push is a force repeated each physics step until kPushSeconds has run down. Bodies in range
// are looked up afresh every time, so one that enters the radius late is pushed too.
void Explosion::OnPhysicsStep() {
    if (!explode || activeTime_ <= 0) {
        return;
    }
    const Engine::Vec3 centre = transform().Position();
    for (Engine::Collider* collider : Engine::Physics::OverlapSphere(centre, radius)) {
        if (Engine::Body* body = collider->AttachedBody()) {
            body->AddExplosionForce(power, centre, radius, lift, Engine::ForceKind::Force);
        }
    }
    activeTime_ -= Engine::Time::FixedDelta();
}

// ---------------------------------------------------------------------------------------------------------------
// Brick wall

void WallController::OnCreate() {
    if (executeInAwake) {
        Init();
    }
}

void WallController::OnStart() {
    if (!executeInAwake) {
        Init();
    }
}

void WallController::Init() {
    initialised_ = true;
    wallRigids_.clear();
    std::vector<Engine::Body*> bodies;
    if (noShutterParent && shutterParent) {
        // The bricks are listed before their parent is hidden; the intact wall stands in for them
        // until the first hit.
        shutterParent->FindAllInChildren(bodies, false);
        wallRigids_.assign(bodies.begin(), bodies.end());
        noShutterParent->SetActive(true);
        shutterParent->SetActive(false);
    } else {
        for (size_t i = 0; i < object().ChildCount(); ++i) {
            object().Child(i).FindAllInChildren(bodies, false);  // Each child's own list.
            wallRigids_.insert(wallRigids_.end(), bodies.begin(), bodies.end());
        }
    }
    coll_ = GetComponent<Engine::Collider>();
    // The wall reacts through OnTriggerEnter, so a solid collider is turned into a trigger.
    if (coll_ && !coll_->IsTrigger()) {
        coll_->SetTrigger(true);
    }
}

void WallController::OnTriggerEnter(Engine::Collider& other) {
    // The marker must sit on the touching object itself, not on a parent. Init does not clear
    // wasTriggered_, so calling it again does not rearm the wall.
    if (wasTriggered_ || !initialised_ || other.GetComponent<AffectOnKinematicRigids>() == nullptr) {
        return;
    }
    wasTriggered_ = true;
    if (coll_) {
        coll_->SetEnabled(false);
    }
    if (firstHit) {
        firstHit = false;
        SetActive(noShutterParent, false);
        SetActive(shutterParent, true);
    }
    EnterEvent.Invoke();
    for (const auto& brick : wallRigids_) {
        if (!brick) {
            continue;
        }
        // The brick must be dynamic before it is given a velocity, which would not carry a
        // kinematic body along.
        brick->SetKinematic(false);
        if (addVehicleVelocity) {
            // Uses the vehicle's velocity, whatever body touched the wall. Factors are drawn per
            // brick so that they spread out: at 20 m/s and a range of 0.5 to 1, each brick gets
            // between 10 and 20 m/s in the same direction.
            brick->SetVelocity(RearWheelDrive::Velocity() * Draw(velocityFactorMinMax));
            brick->SetAngularVelocity(RearWheelDrive::AngularVelocity() * Draw(velocityAngularFactorMinMax));
        }
    }
}
