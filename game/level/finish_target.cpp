/*
 * Runs the end of a level, either as a wall that breaks when hit or as a shredder that draws
 * things in. OnCreate prepares holders and pieces; OnTriggerEnter then sorts the contacts, sending
 * a plain target's to HitTarget and a shredder's to the ShreddIt overloads. The player's body goes
 * into holder 0, further objects take the holders from 1 on, and OnFrame moves them toward the
 * mouth. The static IsDone and IsShredding are shared between targets, so one finishing hit also
 * closes the others. A second small component restores an ignored collision.
 */
#include "game/level/finish_target.hpp"

#include <algorithm>

#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/physics3d/physics.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/characters/ragdoll_controller.hpp"
#include "game/economy/rewards/points_manager.hpp"
#include "game/flow/game_manager.hpp"
#include "game/level/affect_on_kinematic_rigids.hpp"
#include "game/modes/line_creator.hpp"
#include "game/presentation/camera_move.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"

ENGINE_TYPE(FinishTarget, Engine::Component,
            FIELDS(clipsOnTrigger, clipsPitchRandom, addPointsRange, wholeObject, shatterParent, ignoreCollidersParent,
                   itsShredder, onlyKill, playShredderLoopClip, shredderEndPosition, shredderObjectCount,
                   shredderEndScale, shredderPosSpeed, shredderScaleSpeed));
ENGINE_TYPE(FinishTargetDeignore, Engine::Component, FIELDS(enableCollisionCollider));

namespace {

constexpr float kPushRadius = 10;     ///< Metres around the hit within which bodies are thrown.
constexpr float kPushForce = 3000;    ///< N at the hit's centre.
constexpr float kStillSpeed = 1e-5f;  ///< m/s under which the hitting body has no direction.
constexpr ShredderHolders::Arrival kArrival{0.75f, 1, 0.075f};

void PlayOneOf(const std::vector<SfxManager::ClipType>& clips, Engine::Vec2 pitchRange) {
    auto* sfx = SfxManager::Instance();
    if (clips.empty() || !sfx) {
        return;
    }
    const auto clip = clips[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(clips.size())))];
    sfx->PlaySound(clip, 1, Engine::Random::Range(pitchRange.x, pitchRange.y), 0, 0, false);
}

void FinishCamera(Engine::Vec3 position, Engine::Quat rotation) {
    if (auto* camera = CameraMove::Instance()) {
        camera->SetFinishTargetCameraPos(position);
        camera->SetFinishTargetCameraRot(rotation);
    }
}

}  // namespace

FinishTarget* FinishTarget::Instance() {
    return Engine::SceneObject::FindFirst<FinishTarget>();
}

void FinishTarget::OnCreate() {
    // Fetched first, because IgnoreListedColliders does nothing without it.
    thisCollider = GetComponent<Engine::Collider>();
    IgnoreListedColliders();
    holders_.Create(object().Parent(), shredderObjectCount);
    // Static flags survive a change of scene, so a new target has to start them from false.
    IsDone = false;
    IsShredding = false;
    isShreddingEnabled = false;
    TakePieces();
}

void FinishTarget::OnDestroy() {
    // The flags would otherwise hold over into a level without a finish target, where the vehicle would not drive.
    IsDone = false;
    IsShredding = false;
}

void FinishTarget::IgnoreListedColliders() {
    if (!thisCollider) {
        return;
    }
    for (const auto& parent : ignoreCollidersParent) {
        if (!parent) {
            continue;
        }
        std::vector<Engine::Collider*> colliders;
        parent->object().FindAllInChildren(colliders, true);
        for (auto* collider : colliders) {
            Engine::Physics::IgnoreCollision(*thisCollider, *collider);
        }
    }
}

void FinishTarget::TakePieces() {
    if (!shatterParent) {
        return;
    }
    shatterRigids.clear();
    shatterMeshs.clear();
    for (size_t i = 0; i < shatterParent->ChildCount(); ++i) {
        auto* body = shatterParent->Child(i).object().GetComponent<Engine::Body>();
        // A child without a body still adds an entry, null in both lists, so that index i means
        // the same piece in shatterRigids and shatterMeshs. HitTarget relies on this.
        shatterRigids.push_back(body);
        shatterMeshs.push_back(body ? body->object().GetComponent<Engine::MeshCollider>() : nullptr);
    }
    // With no whole object to stand in for them, the pieces are shown from the start.
    if (wholeObject) {
        wholeObject->SetActive(true);
        shatterParent->object().SetActive(false);
    } else {
        shatterParent->object().SetActive(true);
    }
}

void FinishTarget::OnTriggerEnter(Engine::Collider& other) {
    if (itsShredder) {
        // The player has to go in first: until a vehicle, or a rider with canTriggerWin, has
        // started the shredder, other objects are passed over. Afterwards a contact counts as a
        // further object.
        if (isShreddingEnabled) {
            ShreddIt(other);
        } else if (auto* vehicle = other.FindInParents<RearWheelDrive>()) {
            if (vehicle->rigid) {
                ShreddIt(*vehicle->rigid, *vehicle);
            }
        } else if (auto* rider = other.FindInParents<RagdollSimpleController>()) {
            if (rider->canTriggerWin && rider->mainRigid) {
                ShreddIt(*rider->mainRigid, *rider);
            }
        }
        return;
    }
    if (IsDone) {
        return;
    }
    if (auto* vehicle = other.FindInParents<RearWheelDrive>()) {
        if (vehicle->rigid) {
            HitTarget(*vehicle->rigid);
        }
        // The vehicle is told with or without a body, and also when onlyKill leaves IsDone false.
        // The marker branch below has no such call.
        vehicle->DoEndGame(false);
    } else if (auto* marker = other.FindInParents<AffectOnKinematicRigids>()) {
        // A marker on an object without a body has nothing to hit with.
        if (marker->rigid) {
            HitTarget(*marker->rigid);
        }
    }
}

void FinishTarget::OnTriggerStay(Engine::Collider& other) {
    if (itsShredder && isShreddingEnabled) {
        ShreddIt(other);
    }
}

void FinishTarget::HitTarget(Engine::Body& rigid) {
    if (IsDone) {
        return;
    }
    AddPoints(rigid);
    if (!onlyKill) {
        IsDone = true;
    }
    LineCreator::RevertLastLinesAndCreateIt = false;
    // With onlyKill, IsDone stays false, so switching the collider off is what keeps the same
    // target from being hit again.
    if (thisCollider) {
        thisCollider->SetEnabled(false);
    }
    FinishCamera(rigid.Position(), shatterParent ? shatterParent->Rotation() : transform().Rotation());
    PlayTriggerClip();
    if (wholeObject) {
        wholeObject->SetActive(false);
        if (shatterParent) {
            shatterParent->object().SetActive(true);
        }
    }
    // The pieces have to be active and non-kinematic before PushNearbyBodies runs, since a
    // kinematic body does not respond to forces.
    for (size_t i = 0; i < shatterRigids.size(); ++i) {
        if (shatterRigids[i]) {
            shatterRigids[i]->SetKinematic(false);
        }
        if (shatterMeshs[i]) {
            shatterMeshs[i]->SetTrigger(false);
        }
    }
    OnFinishTriggerEvent.Raise();
    PushNearbyBodies(rigid);
}

void FinishTarget::PlayTriggerClip() {
    PlayOneOf(clipsOnTrigger, clipsPitchRandom);
}

void FinishTarget::PushNearbyBodies(Engine::Body& rigid) {
    const Engine::Vec3 velocity = rigid.Velocity();
    const float speed = velocity.Length();
    // Dividing by a speed near zero would give a meaningless direction, so a body at rest uses the
    // zero vector.
    const Engine::Vec3 direction = speed > kStillSpeed ? velocity / speed : Engine::Vec3{};
    uint32_t mask = Engine::kAllLayers;
    // A negative index means there is no such layer; shifting by it would be undefined, so the
    // mask then keeps all layers. An index of 2, for example, would clear the bit of value 4.
    if (const int ignoreRay = Engine::Layers::NameToLayer("Ignore Raycast"); ignoreRay >= 0) {
        mask &= ~(1u << ignoreRay);
    }
    const Engine::Vec3 centre = rigid.Position();
    std::vector<Engine::Body*> pushed;
    for (const auto& hit : Engine::Physics::SphereCastAll(centre, kPushRadius, direction, INFINITY, mask)) {
        Engine::Body* body = hit.body();
        // The cast reports hits per collider, so a body with several can come up more than once.
        // The list of pushed bodies gives each a single force, and the hitting body gets none.
        if (!body || body == &rigid || std::find(pushed.begin(), pushed.end(), body) != pushed.end()) {
            continue;
        }
        pushed.push_back(body);
        body->AddExplosionForce(kPushForce, centre, kPushRadius, 0, Engine::ForceKind::Force);
    }
}

void FinishTarget::AddPoints(Engine::Body& rigid) {
    if (!canAddPoints) {
        return;
    }
    // Cleared before the lookup, so the payment is used up even when there is no PointsManager to
    // show it.
    canAddPoints = false;
    if (auto* points = PointsManager::Instance()) {
        // The integer Range leaves out its upper end, hence the + 1: 500 and 1000 become
        // Range(500, 1001), which can still give 1000.
        const int value = Engine::Random::Range(addPointsRange.x, addPointsRange.y + 1);
        points->ShowHitNotification(rigid.Position(), value, true);
    }
}

void FinishTarget::ShreddIt(Engine::Body& rigid) {
    if (IsDone) {
        return;
    }
    AddPoints(rigid);
    if (!onlyKill) {
        IsDone = true;
    }
    IsShredding = true;
    isShreddingEnabled = true;
    if (GameManager::inGameplay) {
        LineCreator::RevertLastLinesAndCreateIt = false;
    }
    PlayTriggerClip();
    if (playShredderLoopClip) {
        if (auto* sfx = SfxManager::Instance()) {
            sfx->PlaySoundLoop(SfxManager::ClipType::shredderLoop);
        }
    }
    // Holder 0 is kept for the player's body. currentShreddingCount starts at 1, so further
    // objects do not take it.
    holders_.Take(0, rigid.transform());
    if (Engine::Transform* first = holders_.Holder(0)) {
        FinishCamera(first->Position(), first->Rotation());
    }
}

void FinishTarget::ShreddIt(Engine::Body& rigid, RearWheelDrive& rwd) {
    // ShreddIt sets IsDone itself, so the earlier value is kept to tell a fresh entry from a call
    // that was ignored.
    const bool wasDone = IsDone;
    ShreddIt(rigid);
    if (!wasDone && shredderEndPosition) {
        rwd.PrepareForShredd(shredderEndPosition->Position(), shredderEndPosition->Rotation());
        rwd.DoEndGame(false);
    }
}

// Works like the vehicle's overload, except that the rider only gets the end pose; DoEndGame is
// not called here.
void FinishTarget::ShreddIt(Engine::Body& rigid, RagdollSimpleController& rider) {
    const bool wasDone = IsDone;
    ShreddIt(rigid);
    if (!wasDone && shredderEndPosition) {
        rider.PrepareForShredd(shredderEndPosition->Position(), shredderEndPosition->Rotation(), true);
    }
}

void FinishTarget::ShreddIt(Engine::Collider& collider) {
    // OnTriggerStay brings the same collider again while it remains inside, so the counter moves
    // on only when TakePiece accepts. A refusal leaves the holder for the next object.
    if (isShreddingEnabled && holders_.TakePiece(currentShreddingCount, shredderObjectCount, collider)) {
        ++currentShreddingCount;
    }
}

void FinishTarget::OnFrame() {
    if (!isShreddingEnabled || !shredderEndPosition) {
        return;
    }
    const auto arrived = holders_.Step(*shredderEndPosition, shredderEndScale, shredderPosSpeed, shredderScaleSpeed,
                                       Engine::Time::Delta(), kArrival);
    // Only holder 0 matters here, as IsShredding stands for the player's body alone; pieces that
    // arrive do not change it.
    if (std::find(arrived.begin(), arrived.end(), 0) != arrived.end()) {
        IsShredding = false;
    }
}

void FinishTargetDeignore::OnCreate() {
    thisCollider = GetComponent<Engine::Collider>();
}

void FinishTargetDeignore::OnTriggerEnter(Engine::Collider& other) {
    if (!thisCollider || !enableCollisionCollider) {
        return;
    }
    // Only a pair that is ignored now is switched back, and only for the collider that came
    // through. Other ignored colliders stay as they are until they pass too.
    if (Engine::Physics::GetIgnoreCollision(*enableCollisionCollider, other)) {
        Engine::Physics::IgnoreCollision(*enableCollisionCollider, other, false);
    }
}
