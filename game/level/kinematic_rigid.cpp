/*
 * Holds a prop still as a kinematic trigger until something breaks it loose, then hands it to the
 * physics as a solid moving body. Start-up gathers the body and colliders of the 3D and the 2D
 * world, and each world has its own path from trigger touch to break. A break pays points, frees
 * the body, pushes it, plays sounds, and then passes on to related props. The enabled flag is the
 * shared state that makes a break happen once: it is cleared before related props are called, and
 * a disabled prop ignores further touches. The separate helper at the end adds or removes bodies
 * on listed objects when called.
 */
#include "game/level/kinematic_rigid.hpp"

#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/physics2d/physics2d.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/physics3d/physics.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/characters/ragdoll_controller.hpp"
#include "game/economy/rewards/points_manager.hpp"
#include "game/flow/extensions.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/multi_project_type_config.hpp"
#include "game/level/affect_on_kinematic_rigids.hpp"
#include "game/level/game_element_helper.hpp"
#include "game/level/rotate.hpp"
#include "game/presentation/sound/audio_clip_player.hpp"
#include "game/vehicles/car2d/car_controller.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"

using MultiProject::MultiProjectTypeEnum;

ENGINE_TYPE(KinematicRigid, Engine::Component,
            FIELDS(activeOnlyInGameplay, useProbabilityEnableRigid, probabilityEnableRigid, dontUseTrigger,
                   grabAllColliders, unparent, customParent, disableObject, disableObjectDelay, useGameElementHelper,
                   showTriggerEnterParticles, triggerEnterParticles, setParticleColor, particleColor,
                   disableAttachedRotationScripts, pointsToAdd, addForwardVelocity, forwardVelocityFactor,
                   addCarVelocity, addCarVelocityMultiplier, addCustomLocalVelocity, customLocalVelocity,
                   customLocalAngularMinVelocity, customLocalAngularMaxVelocity, addRagdollStartVelocity,
                   addRagdollVelocityMultiplier, addRagdollVelocityConst, addRagdollVelocityRand, addTorque,
                   torqueAfterCollision, useTorqueRandom, torqueAfterCollisionMax, playSound, playSoundForce,
                   playSoundDelay, playSoundClips, playAudioClip, playAudioClipForce, audioClips,
                   ignoreGroundCollisions, ignoreCollisionsWithCar, ignoreCollisionsWithRigid,
                   addAffectOnKinematicRigidOnCollision, addAffectOnKinematicProbability,
                   removeAffectOnKinematicAfterCollision, callRelatedRecursively, relatedKinematics,
                   delayForKinematicsOnFirstHit, relatedKinematicsOnFirstHit, relatedObjects, disableObjects,
                   EnterEvent),
            METHODS(DisableAllColliders));
ENGINE_TYPE(KinematicRigidHelper, Engine::Component,
            FIELDS(mass, addRigid, removeRigid, enableGO, disableGO, useChangeTorque, changeTorqueRigid,
                   changeTorqueValue),
            METHODS(CallHelper));

namespace {

/// Games whose props crack more often.
inline constexpr MultiProject::VariantSet kShortSoundGapVariants{MultiProjectTypeEnum::Hestrel,
                                                                 MultiProjectTypeEnum::Gravold};
/// Games whose props crack most often.
inline constexpr MultiProject::VariantSet kShortestSoundGapVariants{
    MultiProjectTypeEnum::Cadriel, MultiProjectTypeEnum::Lorquin, MultiProjectTypeEnum::Seftavi,
    MultiProjectTypeEnum::Fennoch};

/// The colliders a prop breaks with: every one below it when `grabAll`, else its own one (if any).
template <typename ColliderType>
void GatherTab(std::vector<Engine::Ref<ColliderType>>& tab, Engine::SceneObject& object, bool grabAll,
               ColliderType* own) {
    // With `grabAll` off and no own collider the list stays empty, which OnStart reads as a prop
    // that cannot break in that world.
    tab.clear();
    if (grabAll) {
        std::vector<ColliderType*> all;
        object.FindAllInChildren(all, false);
        tab.assign(all.begin(), all.end());
    } else if (own) {
        tab.push_back(own);
    }
}

constexpr float kShortSoundGap = 0.3f;      ///< Seconds.
constexpr float kShortestSoundGap = 0.15f;  ///< Seconds.
constexpr float kFirstHitSwitchOffDelay = 0.01f;  ///< Game seconds after the first frame.
constexpr float kMaxSpinOnBreak = 16;       ///< rad/s.
// Drawn anew for each break, so neighbouring props scatter: a car at 20 m/s gives 17.5 to 22.5 m/s
// here, and 10 to 15 m/s with the 2D share below.
constexpr Engine::Vec2 kCarVelocityShare{0.875f, 1.125f};
constexpr Engine::Vec2 kCarSpinShare{0.15f, 0.3f};
constexpr Engine::Vec2 kCarVelocityShare2D{0.5f, 0.75f};
constexpr Engine::Vec2 kSoundPitch{0.85f, 1.15f};

float Draw(Engine::Vec2 range) {
    return Engine::Random::Range(range.x, range.y);
}

// Draws each axis on its own, so the result can lie anywhere in the box between the two corners,
// not just on the line joining them.
Engine::Vec3 DrawBetween(Engine::Vec3 min, Engine::Vec3 max) {
    return {Engine::Random::Range(min.x, max.x), Engine::Random::Range(min.y, max.y),
            Engine::Random::Range(min.z, max.z)};
}

// The value -1 marks a layer not looked up yet. Should a lookup itself give -1, the next call asks
// again.
int ResolveLayer(int& cache, const char* name) {
    if (cache == -1) {
        cache = Engine::Layers::NameToLayer(name);
    }
    return cache;
}

}  // namespace

int KinematicRigid::CarLayer2D() {
    return ResolveLayer(carLayer2D_, carLayerName);
}
int KinematicRigid::CarPartLayer2D() {
    return ResolveLayer(carPartLayer2D_, carPartLayerName);
}
int KinematicRigid::GroundLayer2D() {
    return ResolveLayer(groundLayer2D_, groundLayerName);
}

// Looks the layers up ahead of the first touch, and takes the start-up playback away from the clip
// players, because PlayBreakSounds is what should set them off.
void KinematicRigid::OnCreate() {
    nextSoundTime = 0;
    CarLayer2D();
    CarPartLayer2D();
    GroundLayer2D();
    for (const auto& player : audioClips) {
        if (player) {
            player->playOnStart = false;
        }
    }
}

void KinematicRigid::OnStart() {
    GatherColliders();
    GatherColliders2D();
    CallLater("SwitchOffFirstHitProps", kFirstHitSwitchOffDelay, [this] { SwitchOffFirstHitProps(); });
    // A body and a collider must belong to the same world: a 3D body with only 2D colliders does
    // not count. Props that merely hide on touch need the body too, although HideInstead never
    // uses it, since a prop disabled here ignores touches.
    const bool works = (rigid && !collTab.empty()) || (rigid2D && !coll2DTab.empty());
    if (!works) {
        SetEnabled(false);
    }
    SetSoundGapForVariant();
}

void KinematicRigid::GatherColliders() {
    rigid = GetComponent<Engine::Body>();
    coll = GetComponent<Engine::Collider>();
    // Only the 3D side falls back to the first child, for props whose collider sits on a child
    // model.
    if (!coll && object().ChildCount() > 0) {
        coll = object().Child(0).GetComponent<Engine::Collider>();
    }
    GatherTab(collTab, object(), grabAllColliders, coll.Get());
    // Done before the early return below, so that a body without colliders is held still as well.
    if (rigid) {
        rigid->SetKinematic(true);
    }
    if (collTab.empty()) {
        return;
    }
    // Both bounds must be positive, the same test as in AddPoints: {5, 0} neither tags the prop
    // nor pays.
    const bool paysPoints = pointsToAdd.x > 0 && pointsToAdd.y > 0;
    if (paysPoints) {
        object().SetTag(hitPointAddedTag);
    }
    for (const auto& collider : collTab) {
        // A triangle mesh has to be convex to serve on a moving body in common rigid-body physics,
        // so this is settled well before EnableRigid makes the body dynamic.
        if (auto* mesh = dynamic_cast<Engine::MeshCollider*>(collider.Get())) {
            mesh->SetConvex(true);
        }
        // With `dontUseTrigger` the colliders keep the trigger setting they were authored with, so
        // the prop can be solid before it breaks.
        if (!dontUseTrigger) {
            collider->SetTrigger(true);
        }
        if (paysPoints) {
            collider->object().SetTag(hitPointAddedTag);
        }
    }
}

void KinematicRigid::GatherColliders2D() {
    rigid2D = GetComponent<Engine::Body2D>();
    coll2D = GetComponent<Engine::Collider2D>();
    GatherTab(coll2DTab, object(), grabAllColliders, coll2D.Get());
    if (rigid2D) {
        rigid2D->SetKinematic(true);
    }
    if (!dontUseTrigger) {
        for (const auto& collider : coll2DTab) {
            collider->SetTrigger(true);
        }
    }
}

// Disabling makes these props inert, so touches cannot break them until this prop's first hit
// wakes them. With an empty list the flag is cleared instead, and OnCollisionEnter has nothing to
// schedule.
void KinematicRigid::SwitchOffFirstHitProps() {
    if (relatedKinematicsOnFirstHit.empty()) {
        canEnableRelatedKinematicsOnFirstHit = false;
        return;
    }
    for (const auto& prop : relatedKinematicsOnFirstHit) {
        if (prop) {
            prop->SetEnabled(false);
        }
    }
}

// Variants in neither set keep the gap that `nextSoundTimeDelta` already holds.
void KinematicRigid::SetSoundGapForVariant() {
    if (kShortSoundGapVariants.HasCurrent()) {
        nextSoundTimeDelta = kShortSoundGap;
    } else if (kShortestSoundGapVariants.HasCurrent()) {
        nextSoundTimeDelta = kShortestSoundGap;
    }
}

// Disabled covers several cases: already broken, unable to break since OnStart, or waiting for
// another prop's first hit.
bool KinematicRigid::IsInert() const {
    return !Enabled() || (activeOnlyInGameplay && !GameManager::wasInGameplay);
}

// The car, or a collider whose object carries the marker component, breaks the prop. Since
// AddMarker can put that marker on a broken prop, one break can spread to others by contact. A
// touch by anything else is used to pair the colliders off, so that they do not collide once the
// prop turns solid.
void KinematicRigid::OnTriggerEnter(Engine::Collider& other) {
    if (isSpecialKinematicForJumpTrigger || IsInert()) {
        return;
    }
    if (other.object().Layer() == RearWheelDrive::CarLayerValue() ||
        other.GetComponent<AffectOnKinematicRigids>() != nullptr) {
        if (showTriggerEnterParticles) {
            if (auto* particles = ParticleController::Instance()) {
                if (setParticleColor) {
                    particles->ShowParticle(transform().Position(), triggerEnterParticles, particleColor);
                } else {
                    particles->ShowParticle(transform().Position(), triggerEnterParticles);
                }
            }
        }
        EnableRigid(other.transform().Position(), true);
        return;
    }
    // With neither switch set, other colliders are left to collide normally after the break. With
    // `ignoreCollisionsWithRigid` set, only those with a body on them or above them are paired
    // off; with `ignoreGroundCollisions` alone, any of them is.
    if (!ignoreGroundCollisions && !ignoreCollisionsWithRigid) {
        return;
    }
    for (const auto& known : ignoredColliders) {
        if (known == &other) {
            return;
        }
    }
    // Recorded before the body test, so a collider that fails it is not searched again on its next
    // touch.
    ignoredColliders.push_back(&other);
    if (ignoreCollisionsWithRigid && !other.FindInParents<Engine::Body>()) {
        return;
    }
    for (const auto& collider : collTab) {
        if (collider) {
            Engine::Physics::IgnoreCollision(*collider, other);
        }
    }
}

// Callers that have no contact point break the prop as if hit at the car's position.
void KinematicRigid::EnableRigid() {
    EnableRigid(RearWheelDrive::WorldPos(), true);
}

void KinematicRigid::EnableRigid(Engine::Vec3 position) {
    EnableRigid(position, true);
}

// The public way to break a 3D prop. The flag decides only whether this prop's own related list
// follows: if A lists B and B lists C, touching A breaks B, but C follows only when B has
// `callRelatedRecursively`. Related props go through the same checks, including their own
// probability draw.
void KinematicRigid::EnableRigid(Engine::Vec3 position, bool relatedRecursively) {
    if (IsInert()) {
        return;
    }
    if (useProbabilityEnableRigid && Engine::Random::Value() > probabilityEnableRigid) {
        return;  // Stays armed: the next touch draws again.
    }
    // Set while the colliders are still triggers; after they turn solid, the car overlapping the
    // prop would be pushed by it.
    if (ignoreCollisionsWithCar) {
        std::vector<Engine::Collider*> colliders;
        for (const auto& collider : collTab) {
            if (collider) {
                colliders.push_back(collider.Get());
            }
        }
        RearWheelDrive::SetCollisionsIgnore(true, colliders);
    }
    // Hiding replaces the whole break: no points, sounds, event, related props or object lists
    // follow.
    if (disableObject) {
        HideInstead();
        return;
    }
    if (!rigid) {
        return;
    }
    BreakLoose();
    if (addAffectOnKinematicRigidOnCollision) {
        AddMarker();
    }
    AddPoints(position);
    // The body must be dynamic before AddSpin and Kick, because a kinematic body does not respond
    // to forces.
    rigid->SetKinematic(false);
    for (const auto& collider : collTab) {
        if (collider) {
            collider->SetTrigger(false);
        }
    }
    AddSpin();
    Kick();
    PlayBreakSounds();
    EnterEvent.Invoke();
    // Must come before the related props are called. If A and B list each other, B's call back
    // into A then finds it inert and the recursion ends.
    SetEnabled(false);
    if (relatedRecursively) {
        for (const auto& prop : relatedKinematics) {
            if (prop) {
                prop->EnableRigid(position, prop->callRelatedRecursively);
            }
        }
    }
    ShowAndHideLists();
}

void KinematicRigid::BreakLoose() {
    if (unparent) {
        transform().SetParent(customParent.Get(), true);
    }
    // A rotation script left running would keep turning its transform against the motion the
    // physics gives it.
    if (disableAttachedRotationScripts) {
        std::vector<Rotate*> rotators;
        object().FindAllInChildren(rotators, true);
        for (auto* rotator : rotators) {
            rotator->SetEnabled(false);
        }
    }
}

void KinematicRigid::HideInstead() {
    if (coll) {
        coll->SetTrigger(false);
    }
    // Disabled before the delay starts, so touches during the wait cannot schedule a second hide.
    // The delayed call still runs on a disabled component.
    SetEnabled(false);
    if (disableObjectDelay > 0) {
        CallLater("HideNow", disableObjectDelay, [this] { HideNow(); });
    } else {
        HideNow();
    }
}

void KinematicRigid::HideNow() {
    // The helper is told first, while the object is still active.
    if (useGameElementHelper) {
        if (auto* helper = GetComponent<GameElementHelper>()) {
            helper->ObjectCollide();
        }
    }
    object().SetActive(false);
}

// The chance is a percentage. The draw gives 0 to 99, so a setting of 30 succeeds for 0 to 29, and
// 100 or more skips the draw. The marker is kept in `aokr` so that OnCollisionEnter can remove it.
void KinematicRigid::AddMarker() {
    const bool add = addAffectOnKinematicProbability >= 100 ||
                     Engine::Random::Range(0, 100) < addAffectOnKinematicProbability;
    if (add) {
        aokr = &object().AddComponent<AffectOnKinematicRigids>();
    }
}

void KinematicRigid::AddSpin() {
    if (!addTorque) {
        return;
    }
    // The cap is set before the torque, so a change of {0, 20, 0} on a body at rest ends at 16
    // rad/s rather than 20.
    rigid->SetMaxAngularSpeed(kMaxSpinOnBreak);
    const Engine::Vec3 spin =
        useTorqueRandom ? DrawBetween(torqueAfterCollision, torqueAfterCollisionMax) : torqueAfterCollision;
    rigid->AddTorque(spin, Engine::ForceKind::VelocityChange);
}

// The switches are ranked: the first one set in this order wins and the rest are ignored. With
// none set the prop gets no push and simply falls from where it stood.
void KinematicRigid::Kick() {
    Engine::Body& body = *rigid;
    if (addForwardVelocity) {
        body.AddForce(transform().Forward() * forwardVelocityFactor, Engine::ForceKind::VelocityChange);
    } else if (addCarVelocity) {
        // Replaces the body's velocity instead of adding to it, so the prop flies off along with
        // the car whatever its mass. The spin takes only 15 to 30 percent of the car's.
        body.SetVelocity(RearWheelDrive::Velocity() * Draw(kCarVelocityShare) * addCarVelocityMultiplier);
        body.SetAngularVelocity(RearWheelDrive::AngularVelocity() * Draw(kCarSpinShare));
    } else if (addCustomLocalVelocity) {
        // An acceleration acts over a physics step, so these settings need large numbers: 500 over
        // a step of 0.02 s adds about 10 m/s before the random share.
        body.AddRelativeForce(customLocalVelocity * Draw(kCarVelocityShare), Engine::ForceKind::Acceleration);
        body.AddRelativeTorque(DrawBetween(customLocalAngularMinVelocity, customLocalAngularMaxVelocity),
                               Engine::ForceKind::Acceleration);
    } else if (addRagdollStartVelocity) {
        // Without a rider in the scene this choice gives no push at all, and the lower-ranked
        // switches have already been passed over.
        if (auto* rider = RagdollController::Ins()) {
            Engine::Vec3 velocity = rider->startingVelocity * Draw(addRagdollVelocityMultiplier);
            velocity += addRagdollVelocityConst;
            if (addRagdollVelocityRand.CanUse()) {
                velocity += addRagdollVelocityRand.Range();
            }
            body.SetVelocity(velocity);
            body.SetAngularVelocity(RearWheelDrive::AngularVelocity() * Draw(kCarSpinShare));
        }
    }
}

// Asks for the right to make a sound and, when granted, books the next gap. With a gap of 0.3 s, a
// sound at 10.0 s refuses one at 10.2 s. A forced call at 10.2 s is granted and moves the limit to
// 10.5 s, so forced sounds hold back the unforced ones after them.
bool KinematicRigid::TakeSoundGap(bool force) {
    const float now = static_cast<float>(Engine::Time::GameTime());
    if (now <= nextSoundTime && !force) {
        return false;
    }
    nextSoundTime = now + nextSoundTimeDelta;
    return true;
}

// Both kinds of sound draw on the same gap. When the first has just taken it, the second is
// refused within the same break unless `playAudioClipForce` is set. The random index leaves out
// the upper bound, so three clips give 0, 1 or 2.
void KinematicRigid::PlayBreakSounds() {
    if (playSound && !playSoundClips.empty() && TakeSoundGap(playSoundForce)) {
        if (auto* sfx = SfxManager::Instance()) {
            const auto clip =
                playSoundClips[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(playSoundClips.size())))];
            sfx->PlaySound(clip, 1, Draw(kSoundPitch), Draw(playSoundDelay), 0, false);
        }
    }
    if (playAudioClip && !audioClips.empty() && TakeSoundGap(playAudioClipForce)) {
        const auto& player = audioClips[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(audioClips.size())))];
        if (player) {
            player->PlayRandom();
        }
    }
}

// Hiding comes second, so an object named in both lists ends up hidden.
void KinematicRigid::ShowAndHideLists() {
    for (const auto& shown : relatedObjects) {
        if (shown) {
            shown->SetActive(true);
        }
    }
    for (const auto& hidden : disableObjects) {
        if (hidden) {
            hidden->SetActive(false);
        }
    }
}

// Pays at most once per prop. `pointsAdded` is set before the manager is looked up, so a break
// without a manager uses up the payment too.
void KinematicRigid::AddPoints(Engine::Vec3 position) {
    if (pointsAdded || pointsToAdd.x <= 0 || pointsToAdd.y <= 0) {
        return;
    }
    pointsAdded = true;
    Engine::Vec3 point = position;
    // The notice appears where the first collider is nearest to the hit. A 2D prop uses its
    // collider's position at z = 0, and a prop without colliders the hit position itself.
    if (!collTab.empty() && collTab.front()) {
        point = collTab.front()->ClosestPoint(position);
    } else if (!coll2DTab.empty() && coll2DTab.front()) {
        const Engine::Vec3 at = coll2DTab.front()->transform().Position();
        point = {at.x, at.y, 0};
    }
    if (auto* points = PointsManager::Instance()) {
        // Equal bounds give that value; otherwise the upper one is left out.
        const int value = pointsToAdd.x >= pointsToAdd.y ? pointsToAdd.x : Engine::Random::Range(pointsToAdd.x, pointsToAdd.y);
        points->ShowHitNotification(point, value, true);
    }
}

// `coll` and `coll2D` are handled apart from the lists because they need not be in them; one found
// in both is just switched off twice, with no further effect.
void KinematicRigid::DisableAllColliders() {
    if (coll) {
        coll->SetEnabled(false);
    }
    if (coll2D) {
        coll2D->SetEnabled(false);
    }
    for (const auto& collider : coll2DTab) {
        if (collider) {
            collider->SetEnabled(false);
        }
    }
    for (const auto& collider : collTab) {
        if (collider) {
            collider->SetEnabled(false);
        }
    }
}

// From here on a 3D trigger touch no longer breaks the prop; it takes a direct call to
// EnableRigid. The car will collide with the freed prop, as the exemption is dropped too.
void KinematicRigid::SetAsSpecialForJumpTrigger() {
    isSpecialKinematicForJumpTrigger = true;
    ignoreCollisionsWithCar = false;
}

void KinematicRigid::OnCollisionEnter(const Engine::Collision& /*collision*/) {
    if (removeAffectOnKinematicAfterCollision && aokr) {
        Engine::Destroy(*aokr);
    }
    removeAffectOnKinematicAfterCollision = false;
    // The kinematic test limits this to hits after the prop has broken loose, and clearing the
    // flag makes the first such hit the only one that wakes the list.
    if (canEnableRelatedKinematicsOnFirstHit && rigid && !rigid->Kinematic() && !relatedKinematicsOnFirstHit.empty()) {
        canEnableRelatedKinematicsOnFirstHit = false;
        WakeFirstHitPropsLater();
    }
}

void KinematicRigid::WakeFirstHitPropsLater() {
    // The prop itself is switched off by now; delayed calls still run on it.
    CallLater("WakeFirstHitProps", delayForKinematicsOnFirstHit, [this] {
        // Being enabled only arms these props: each still waits for a touch or a call of its own
        // before it breaks.
        for (const auto& prop : relatedKinematicsOnFirstHit) {
            if (prop) {
                prop->SetEnabled(true);
            }
        }
    });
}

// The car and its loose parts break the prop. Ground is left to collide normally unless
// `ignoreGroundCollisions` is set, so the freed prop can land on it. Colliders on other layers are
// paired off without any switch.
void KinematicRigid::OnTriggerEnter2D(Engine::Collider2D& other) {
    if (IsInert()) {
        return;
    }
    const int layer = other.object().Layer();
    if (layer == CarLayer2D() || layer == CarPartLayer2D()) {
        EnableRigid2D(other.transform().Position());
        return;
    }
    if (layer == GroundLayer2D() && !ignoreGroundCollisions) {
        return;
    }
    for (const auto& collider : coll2DTab) {
        if (collider) {
            Engine::Physics2D::IgnoreCollision(*collider, other);
        }
    }
}

// The 2D break is simpler than the 3D one: it has no probability draw, car exemption, hiding,
// marker or added spin. Related props follow through the whole chain regardless of
// `callRelatedRecursively`. Disabling this prop before that loop is what ends a cycle.
void KinematicRigid::EnableRigid2D(Engine::Vec3 position) {
    if (IsInert()) {
        return;
    }
    BreakLoose();
    AddPoints(position);
    // Only the physics part depends on the body; sounds, the event and the lists go ahead without
    // one.
    if (rigid2D) {
        rigid2D->SetKinematic(false);
        for (const auto& collider : coll2DTab) {
            if (collider) {
                collider->SetTrigger(false);
            }
        }
        Kick2D();
    }
    PlayBreakSounds();
    EnterEvent.Invoke();
    SetEnabled(false);
    for (const auto& prop : relatedKinematics) {
        if (prop) {
            prop->EnableRigid2D(position);
        }
    }
    ShowAndHideLists();
}

// Only these two switches act in 2D, and the car's velocity comes first.
void KinematicRigid::Kick2D() {
    Engine::Body2D& body = *rigid2D;
    if (addCarVelocity) {
        body.SetVelocity(CarController::Velocity() * Draw(kCarVelocityShare2D));
        body.SetAngularVelocity(CarController::AngularVelocity() * Draw(kCarSpinShare));
    } else if (addCustomLocalVelocity) {
        // The setting is in the prop's own axes, so it is turned into world axes and z is dropped
        // on both sides. For a prop rolled 90 degrees, a local push along x becomes one along
        // world y. The torque needs one number, so only the x of each angular bound is read.
        const Engine::Vec3 local = customLocalVelocity * Draw(kCarVelocityShare);
        const Engine::Vec3 world = transform().TransformDirection({local.x, local.y, 0});
        body.AddForce({world.x, world.y}, Engine::ForceKind2D::Force);
        body.AddTorque(Engine::Random::Range(customLocalAngularMinVelocity.x, customLocalAngularMaxVelocity.x),
                       Engine::ForceKind2D::Force);
    }
}

// Works through the lists in a fixed order, and later steps override earlier ones: a target in
// both `addRigid` and `removeRigid` ends with a solid collider and no body.
void KinematicRigidHelper::CallHelper() {
    for (const auto& target : addRigid) {
        if (!target) {
            continue;
        }
        // Adds only what is missing, so a target that already has a body keeps its own mass and a
        // second call does not stack components.
        if (!target->GetComponent<Engine::Body>()) {
            auto& body = target->AddComponent<Engine::Body>();
            body.SetMass(mass);
            body.SetInterpolation(Engine::Interpolation::Interpolate);
        }
        if (!target->GetComponent<Engine::Collider>()) {
            auto& collider = target->AddComponent<Engine::MeshCollider>();
            collider.SetConvex(true);
            collider.SetTrigger(false);
            // The hull of what the object shows.
            if (auto* renderer = target->GetComponent<Engine::MeshRenderer>(); renderer && renderer->GetMesh()) {
                const Engine::Mesh& shown = *renderer->GetMesh();
                collider.SetMesh({shown.Vertices().begin(), shown.Vertices().end()},
                                {shown.Triangles().begin(), shown.Triangles().end()});
            }
        }
    }
    for (const auto& target : removeRigid) {
        if (!target) {
            continue;
        }
        // Removed at once rather than through Destroy, so the body is already gone when the
        // collider turns solid and the objects below are switched.
        if (auto* body = target->GetComponent<Engine::Body>()) {
            Engine::DestroyNow(*body);
        }
        if (auto* collider = target->GetComponent<Engine::Collider>()) {
            collider->SetTrigger(false);
        }
    }
    for (const auto& shown : enableGO) {
        if (shown) {
            shown->SetActive(true);
        }
    }
    for (const auto& hidden : disableGO) {
        if (hidden) {
            hidden->SetActive(false);
        }
    }
    if (useChangeTorque && changeTorqueRigid) {
        changeTorqueRigid->AddForce(changeTorqueValue, Engine::ForceKind::VelocityChange);
    }
}
