// The rider's set-up, its driving and idle poses, and both releases.
#include "game/characters/ragdoll_controller.hpp"

#include "engine/animation/animation_player.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/physics3d/constant_force.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/scene/transform.hpp"
#include "game/characters/character_contaigner.hpp"
#include "game/characters/character_manager.hpp"
#include "game/characters/dont_go_through_things.hpp"
#include "game/characters/ragdoll_variants.hpp"
#include "game/economy/rewards/points_manager.hpp"
#include "game/flow/debug_controller.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/level_select_controller.hpp"
#include "game/flow/quality_manager.hpp"
#include "game/level/affect_on_kinematic_rigids.hpp"
#include "game/modes/ball/ball_selection.hpp"
#include "game/modes/gameplay_anim_controller.hpp"
#include "game/modes/math_multiplier_controller.hpp"
#include "game/presentation/camera_move.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"
#include "game/vehicles/roster/new_car_counter_manager.hpp"
#include "game/vehicles/steering/rigid_move_on_input.hpp"

ENGINE_TYPE(RagdollController, Engine::Component,
            FIELDS(useCharacterManager, ignoreConstantForce, cameraDelayFPV, cameraTransitionTimeFPV, cameraFPV,
                   hardMode, anim, vehicleRigid, ragdollObject, ragdollFix, ragdollMainRigid, ragdollChest, ragdollHead,
                   rearWheelDrive, speedStartAnim, useUpAndDownAnim, speedUpAndDownAnim, particlesAfterJump,
                   particlesOnInput, fallingConstantForce, flyingConstantForce, vehicleTrans, vehicleTrans2,
                   isRunningStage, flyWaveHands, addRagdollMoreTorque, startRagdollMaxAngular, USEIdleAnimations,
                   USEOnTapAnimation, USEScareAnimation, noCopyPosToRagdoll, onTapAnimation, kickDelay,
                   USE_AnimationSeqOnTap, rideLoopCrossFadeDur, rideLoopQueue, vibrateOnJump,
                   performanceFlyBoostMultiplier, boostMultiplier),
            METHODS(StartDriving, SetParametersAnim, EnableRagdoll, EnablePhysicRagdoll, HandleJump, RunningStartEnd,
                    EnableCameraFPV, DisableCameraFPV));

using namespace RagdollVariants;
using Engine::Body;
using Engine::Quat;
using Engine::Time;
using Engine::Transform;
using Engine::Vec3;

namespace {

constexpr float kDefaultRideLoopFade = 0.66f;  ///< Seconds.
constexpr float kPoseFade = 0.5f;              ///< Seconds.
constexpr float kLiftAtRelease = 2.5f;         ///< m/s the rider gains and the vehicle loses.

// The name may hold the mark anywhere, but a tag must end with it: "HitCFXM" counts, "CFXM1" does
// not. CollectChildren uses this to keep effect nodes out of the skeleton lists.
bool IsEffect(const Engine::SceneObject& object) {
    const std::string& tag = object.Tag();
    return object.Name().find("CFXM") != std::string::npos ||
           (tag.size() >= 4 && tag.compare(tag.size() - 4, 4, "CFXM") == 0);
}

bool TrailsMayShow() {
    const auto* quality = QualityManager::Instance();
    // The static setting is read only while there is no quality manager.
    const bool high = quality ? quality->HqEnabled() : QualityManager::HqEnabledStatic;
    return high && !DebugController::GetDebugValue(DebugValueType::MARKETING_BUILD);
}

}  // namespace

// Set-up

void RagdollController::OnCreate() {
    ins_ = this;
    firstHitDone = false;
    trans = &transform();
    target = &transform();
    if (anim) {
        // Clips are started by StartDriving, UpdateIdle and the releases. One that began by itself
        // would also hold back UpdateIdle, which waits for a silent player.
        anim->playAutomatically = false;
    }
}

void RagdollController::OnStart() {
    // Comes first because the set-up further down, StartInvoked above all, reads the vehicle found
    // here.
    FindVehicle();
    playJumpAnim = HasState("Jump");
    playRideLoopAnim = HasState("RideLoop");
    PrepareCameraFPV();
    trails.clear();
    // In variants without trails the list stays empty, and the later loops over it do nothing.
    // Otherwise the trails stay dark until StartDriving lights them.
    if (!kNoTrails.HasCurrent()) {
        std::vector<Engine::TrailRenderer*> found;
        object().FindAllInChildren(found, true);
        for (auto* trail : found) {
            trail->emitting = false;
            trails.emplace_back(trail);
        }
    }
    for (auto& particles : particlesAfterJump) {
        if (particles) {
            particles->emissionEnabled = false;
        }
    }
    emmitParticlesOnInput.clear();
    for (auto& particles : particlesOnInput) {
        if (particles) {
            particles->emissionEnabled = false;
            emmitParticlesOnInput.push_back(particles);
        }
    }
    InitKiwaDoGraczaInterval();
    fallingRotation = Quat::Euler(flyWaveHands ? 30.0f : 60.0f, 0, 0);
    flyingRotation = Quat::Euler(flyWaveHands ? -60.0f : 0.0f, 0, 0);
    flyingRotationEuler = {flyWaveHands ? -60.0f : 0.0f, 0, 0};
    animTrans = anim ? &anim->transform() : nullptr;
    rigid = GetComponent<Body>();
    auto* box = GetComponent<Engine::BoxCollider>();
    collider = box ? static_cast<Engine::Collider*>(box) : GetComponent<Engine::Collider>();
    if (box && kFlightBoxSizes.HasCurrent()) {
        colliderSizeFlying = box->size;
        // Only the width shrinks for falling: a box of 1 by 2 by 1 becomes 0.7 by 2 by 1.
        colliderSizeFalling = {0.7f * box->size.x, box->size.y, box->size.z};
    }
    if (collider) {
        // As a trigger the seated rider's collider does not push against the vehicle around it.
        // The animated releases make it solid once the rider has left.
        collider->SetTrigger(true);
    }
    ragdollEnabled = false;
    physicRagdollEnabled = false;
    ragdollChilds.clear();
    animationChilds.clear();
    // With the character manager the set-up pauses here, and CharacterLoaded finishes it through
    // StartInvoked when a model arrives. Without the manager it is finished at once.
    if (useCharacterManager) {
        CharacterManager::CharacterLoadedEvent.Add(*this, &RagdollController::CharacterLoaded);
    } else {
        StartInvoked();
    }
}

void RagdollController::FindVehicle() {
    // A character's template cannot name the vehicle it will ride; the vehicle it sits in is the one.
    if (!rearWheelDrive) {
        rearWheelDrive = FindInParents<RearWheelDrive>(true);
    }
    if (!vehicleRigid && rearWheelDrive) {
        vehicleRigid = rearWheelDrive->GetComponent<Body>();
    }
}

void RagdollController::OnDestroy() {
    CharacterManager::CharacterLoadedEvent.Remove(*this, &RagdollController::CharacterLoaded);
}

// Ball mode is recognised by the ragdoll object itself carrying a BallSelection. The set-up and
// SetRigidRagdoll branch on this answer, so it must be right before StartInvoked collects any
// nodes.
bool RagdollController::KicksABall() const {
    return ragdollObject && ragdollObject->GetComponent<BallSelection>();
}

void RagdollController::CharacterLoaded(CharacterContaigner* loaded) {
    // In the ball mode the chosen ball stays what the launch throws; the character's own ragdoll stays put away.
    if (loaded && !KicksABall()) {
        // The ragdoll the rider was authored with gives way to the model's; a previous model's went with it.
        if (auto* own = ragdollObject.Get(); own && own != loaded->ragdollObject.Get() && !own->IsDestroyRequested()) {
            // Switched off first, so that it is out of sight even if the destruction is carried
            // out later.
            own->SetActive(false);
            Engine::Destroy(*own);
        }
        // The four references change together: the object is detached and shown, while its main
        // body gives the speed and the camera target, so a mix of two models would split the
        // release.
        ragdollObject = loaded->ragdollObject;
        ragdollMainRigid = loaded->ragdollMainRigid;
        ragdollChest = loaded->ragdollChest;
        ragdollHead = loaded->ragdollHead;
    }
    if (rearWheelDrive) {
        rearWheelDrive->GrabAllColliders();
    }
    StartInvoked();
}

// Can run again for each loaded character, which is why the lists are emptied first. The order
// matters: nodes are collected, then their bodies are gathered from them, then helpers are added
// to the main body.
void RagdollController::StartInvoked() {
    ragdollChilds.clear();
    animationChilds.clear();
    if (auto* balls = Engine::SceneObject::FindFirst<BallSelection>(); balls && !KicksABall()) {
        balls->Initialize();  // The level's balls came before the rider: they become his ragdoll now.
    }
    // Ball mode is asked again, since Initialize above may just have made a ball the ragdoll. In
    // that mode the list stays empty and no pose is copied to a ball.
    if (ragdollObject && !KicksABall()) {
        CollectChildren(ragdollChilds, ragdollObject->transform());
    }
    if (anim) {
        CollectChildren(animationChilds, anim->transform());
    }
    if (rigid) {
        // Any one of the three conditions turns interpolation off for the ride. EnableRagdollCor
        // turns it on again when the rider is freed.
        const bool dragSteered = (rearWheelDrive && rearWheelDrive->CanUseRotateOnInput()) ||
                                 Engine::SceneObject::FindFirst<MathMultiplierController>() ||
                                 RigidMoveOnInput::CanMove;
        rigid->SetInterpolation(dragSteered ? Engine::Interpolation::None : Engine::Interpolation::Interpolate);
    }
    SetUpRagdollBodies();
    AddRagdollHelpers();
    // Without an animation player the frame updates stop, but a release still works: EnableRagdoll
    // then goes straight to the physical ragdoll.
    if (!anim) {
        SetEnabled(false);
    }
    if (kConstantForce.HasCurrent() && !ignoreConstantForce) {
        // A force added for an earlier character is found and used again, so repeated loads do not
        // stack several forces on the rider.
        auto* force = GetComponent<Engine::ConstantForce>();
        constantForce = force ? force : &object().AddComponent<Engine::ConstantForce>();
        constantForce->SetEnabled(true);
    }
    if (kShortInputDelay.HasCurrent()) {
        delayInputAfterStart = 0.5f;
    }
}

// Holds the ragdoll still until the release. The bodies gathered here are exactly those that
// HandOverVelocity sets free later, so a body missing from the list would stay kinematic.
void RagdollController::SetUpRagdollBodies() {
    ragdollChildsRigids.clear();
    if (KicksABall()) {
        return;  // The balls wait in sight, each with its own body.
    }
    for (auto& node : ragdollChilds) {
        if (auto* body = node ? node->GetComponent<Body>() : nullptr) {
            body->SetKinematic(true);
            ragdollChildsRigids.emplace_back(body);
        }
    }
    if (!ragdollObject) {
        return;
    }
    // The ragdoll stays hidden until SetRigidRagdoll shows it, unless the variant displays both
    // bodies at once.
    if (!kBothBodiesShown.HasCurrent()) {
        ragdollObject->SetActive(false);
    }
    if (ragdollMainRigid && !kRagdollKeepsRotation.HasCurrent()) {
        // The body assigned to the rider wins over the one the vehicle script reports. With
        // neither, the ragdoll keeps its authored rotation.
        Body* vehicle = vehicleRigid ? vehicleRigid.Get() : (rearWheelDrive ? rearWheelDrive->Rigid() : nullptr);
        if (vehicle) {
            ragdollMainRigid->transform().SetRotation(vehicle->transform().Rotation());
        }
    }
    if (ragdollMainRigid) {
        ragdollMainRigid->SetDetection(Engine::CollisionDetection::Continuous);
    }
}

void RagdollController::AddRagdollHelpers() {
    if (!ragdollMainRigid) {
        return;
    }
    Engine::SceneObject& root = ragdollMainRigid->object();
    if (!root.GetComponent<AffectOnKinematicRigids>()) {
        root.AddComponent<AffectOnKinematicRigids>();
        if (kMarkerOnEveryNode.HasCurrent()) {
            for (auto& node : ragdollChilds) {
                // The root may itself be among the nodes and has its marker already, hence the
                // test for each node.
                if (node && !node->GetComponent<AffectOnKinematicRigids>()) {
                    node->object().AddComponent<AffectOnKinematicRigids>();
                }
            }
        }
    }
    if (auto* own = root.GetComponent<RagdollSoundController>()) {
        own->SetMyRagdollController(this);  // A ball brings its own, which pays its hits.
    } else {
        auto& sound = root.AddComponent<RagdollSoundController>();
        sound.SetMyRagdollController(this);
        sound.addHitPoints = kRagdollHitPoints.HasCurrent();
    }
    dontGoThroughThings = &root.AddComponent<DontGoThroughThings>();
    // The cast starts inside the ragdoll: its own limbs, on the ragdoll layers, are never a wall to stop at.
    for (const int layer : {RearWheelDrive::Ragdoll0LayerValue(), RearWheelDrive::Ragdoll1LayerValue()}) {
        if (layer >= 0) {
            // Clears one bit and leaves the rest: layer 9 removes the value 512 from the mask. A
            // negative layer number is skipped above because shifting by it is undefined.
            dontGoThroughThings->layerMask &= ~(1u << layer);
        }
    }
    if (kCastIgnoresCar.HasCurrent()) {
        const int car = RearWheelDrive::CarLayerValue();
        if (car >= 0) {
            dontGoThroughThings->layerMask &= ~(1u << car);
        }
    }
}

// Lists descendants depth first, each parent before its children, without the starting node.
// CopyPoseToRagdoll pairs the two lists by index, so both skeletons need the same order. An effect
// is left out with its whole subtree: one that hung on the model alone would shift every later
// pair by at least one place.
void RagdollController::CollectChildren(std::vector<Engine::Ref<Transform>>& list, Transform& node) {
    for (size_t i = 0; i < node.ChildCount(); ++i) {
        Transform& child = node.Child(i);
        if (IsEffect(child.object())) {
            continue;
        }
        list.emplace_back(&child);
        if (child.ChildCount() > 0) {
            CollectChildren(list, child);
        }
    }
}

void RagdollController::InitKiwaDoGraczaInterval() {
    // Counted in silent frames, not seconds, as UpdateIdle adds one for each frame in which no
    // clip is playing.
    kiwaDoGraczaInterval = Engine::Random::Range(3, 6);
}

// Poses

bool RagdollController::HasState(const char* name) const {
    // Also false without an animation player, so a caller that got true may use anim and the state
    // directly.
    return anim && anim->State(name) != nullptr;
}

float RagdollController::RealTimeSpeed(float speed) {
    const float scale = Time::Scale();
    return scale > 0 ? speed / scale : speed;
}

void RagdollController::StartDriving() {
    SetBoostParameters();
    if (anim) {
        PlayDrivingPoses();
    }
    if (kFlightLoop.HasCurrent()) {
        // A run left over from an earlier call is ended first, so that only one is at work under
        // this name. This variant returns before the trails are lit.
        StopRoutine("SetHandsInAfterStartCor");
        StartRoutine(SetHandsInAfterStartCor(), "SetHandsInAfterStartCor");
        return;
    }
    if (TrailsMayShow()) {
        for (auto& trail : trails) {
            if (trail) {
                trail->emitting = true;
            }
        }
    }
}

void RagdollController::PlayDrivingPoses() {
    if (auto* start = anim->State("Start")) {
        // Below 0.1 the division would race the clip; there the speed stays as it was.
        if (Time::Scale() > 0.1f) {
            start->speed = speedStartAnim / Time::Scale();
        }
        anim->CrossFade("Start", kPoseFade);
    }
    if (kFlightLoop.HasCurrent()) {
        // Queued, so the flight loop follows the start clip and does not cut it short.
        anim->CrossFadeQueued(flyWaveHands ? "FlyWaveHandsLoop" : "FlyingLoop", kPoseFade);
        return;
    }
    if (!playRideLoopAnim) {
        return;
    }
    const float length = anim->State("RideLoop")->Length();
    // The authored fade acts as a lower bound: 0.3 with a clip of 2 seconds fades over 2 seconds,
    // and 3 with the same clip over 3. Zero or less selects the default.
    const float fade = rideLoopCrossFadeDur > 0 ? std::max(rideLoopCrossFadeDur, length) : kDefaultRideLoopFade;
    if (rideLoopQueue) {
        anim->CrossFadeQueued("RideLoop", fade);
    } else {
        anim->CrossFade("RideLoop", fade);
    }
}

void RagdollController::SetParametersAnim() {
    if (!useUpAndDownAnim || !anim) {
        return;
    }
    if (auto* state = anim->State("UpAndDown")) {
        state->speed = RealTimeSpeed(speedUpAndDownAnim);
        anim->CrossFade("UpAndDown", kPoseFade);
    }
}

void RagdollController::OnFrame() {
    UpdateIdle();
    UpdateFlight();
    CapSpeed();
}

void RagdollController::UpdateIdle() {
    // Frames in gameplay, or with a clip still playing, leave the counter untouched.
    if (GameManager::inGameplay || !USEIdleAnimations || !anim || anim->IsPlaying()) {
        return;
    }
    // With an interval of 4, three silent frames pass and the fourth starts the clips and draws a
    // new interval.
    if (++idleAnimCounter < kiwaDoGraczaInterval) {
        return;
    }
    idleAnimCounter = 0;
    InitKiwaDoGraczaInterval();
    auto* kiwa = anim->State("KiwaDoGracza");
    auto* idle = anim->State("Idle");
    if (kiwa) {
        kiwa->speed = RealTimeSpeed(1);
    }
    if (idle) {
        idle->speed = RealTimeSpeed(1);
    }
    // Idle stands in if the special clip is missing, and it is queued behind whichever clip was
    // started.
    anim->Play(kiwa ? "KiwaDoGracza" : "Idle");
    anim->PlayQueued("Idle");
}

// Position and velocity

Vec3 RagdollController::velocity() const {
    // Answers for whichever body leads the run now: ragdoll, then freed rider, then vehicle. The
    // ragdoll must be asked first, because after an animated release followed by a physical one
    // both flags are true. With no body at all the result is zero.
    if (physicRagdollEnabled && ragdollMainRigid) {
        return ragdollMainRigid->Velocity();
    }
    if (animatedRagdollEnabled && rigid) {
        return rigid->Velocity();
    }
    const Body* vehicle = rearWheelDrive ? rearWheelDrive->Rigid() : vehicleRigid.Get();
    return vehicle ? vehicle->Velocity() : Vec3{};
}

Vec3 RagdollController::position() const {
    // Uses the same order as velocity(), so both describe the same body while one exists. The
    // rider's own transform is the last resort.
    if (physicRagdollEnabled && ragdollMainRigid) {
        return ragdollMainRigid->Position();
    }
    if (animatedRagdollEnabled && rigid) {
        return rigid->Position();
    }
    const Body* vehicle = rearWheelDrive ? rearWheelDrive->Rigid() : vehicleRigid.Get();
    return vehicle ? vehicle->Position() : transform().Position();
}

// Releases

void RagdollController::EnableRagdoll(bool enablePhysicRagdoll) {
    // The first call decides the kind of release. A later call does nothing, even if it asks for
    // the physical ragdoll; that change goes through EnablePhysicRagdoll directly.
    if (ragdollEnabled) {
        return;
    }
    DisableCameraFPV();
    ragdollEnabled = true;
    if (enablePhysicRagdoll || !anim) {
        EnablePhysicRagdoll();
    } else if (kFlyingRelease.HasCurrent()) {
        StartRoutine(EnableRagdollSorvaneCor(), "EnableRagdollSorvaneCor");
    } else {
        StartRoutine(EnableRagdollCor(), "EnableRagdollCor");
    }
}

// Each release calls this before the rider is detached, since a part still hanging under him would
// leave with him. The part's own animation is switched off so that it no longer moves the part.
// With no vehicle script the parts end up without a parent.
void RagdollController::ReturnVehicleParts() {
    Engine::SceneObject* vehicle = rearWheelDrive ? &rearWheelDrive->object() : nullptr;
    for (auto* part : {vehicleTrans.Get(), vehicleTrans2.Get()}) {
        if (!part) {
            continue;
        }
        if (auto* partAnim = part->GetComponent<Engine::AnimationPlayer>()) {
            partAnim->SetEnabled(false);
        }
        part->object().SetParent(vehicle, true);
    }
}

void RagdollController::FollowWithCamera(Body* body) {
    if (kCameraStays.HasCurrent()) {
        return;
    }
    if (auto* camera = CameraMove::Instance()) {
        camera->targetRigid = body;
    }
}

// Turns the rider upright in his seat, detaches him, and only then hands him to physics with the
// vehicle's speed.
Engine::Routine RagdollController::EnableRagdollCor() {
    ReturnVehicleParts();
    FollowWithCamera(rigid.Get());
    if (HasState("JetpackStart") && HasState("JetpackLoop")) {
        anim->State("JetpackStart")->speed = RealTimeSpeed(1);
        anim->State("JetpackLoop")->speed = RealTimeSpeed(1);
        anim->Play("JetpackStart");
        anim->PlayQueued("JetpackLoop");
    }
    const Quat from = transform().Rotation();
    const Quat to = Quat::Euler(-45, 0, 0);
    // Takes roughly a quarter of a game second. With frames of 0.05 s the factors are 0, 0.2, 0.4,
    // 0.6 and 0.8, and the next, 1.0, ends the loop, so the turn stops a little short of the
    // target.
    for (float factor = 0; factor < 0.95f; factor += Time::Delta() * 4) {
        transform().SetRotation(Quat::Lerp(from, to, factor));
        co_await Engine::EndOfFrame();
    }
    co_await Engine::EndOfFrame();
    // Detached before the body is freed, so that the vehicle's transform no longer carries him
    // along.
    object().SetParent(nullptr, true);
    if (rigid) {
        rigid->SetKinematic(false);
        rigid->SetDetection(Engine::CollisionDetection::Continuous);
        rigid->SetInterpolation(Engine::Interpolation::Interpolate);
        Body* vehicle = rearWheelDrive ? rearWheelDrive->Rigid() : vehicleRigid.Get();
        // The rider starts from the vehicle's speed, then the two are pushed apart: from (0, 1,
        // 20) the rider goes to (0, 3.5, 20) and the vehicle to (0, -1.5, 20).
        rigid->SetVelocity(vehicle ? vehicle->Velocity() : Vec3{});
        animatedRagdollEnabled = true;
        rigid->SetVelocity(rigid->Velocity() + Vec3{0, kLiftAtRelease, 0});
        if (vehicle) {
            vehicle->SetVelocity(vehicle->Velocity() - Vec3{0, kLiftAtRelease, 0});
        }
    }
    // The bodies part at 5 m/s, about 1 m in this time. A collider made solid at once could still
    // overlap the vehicle and be thrown by the contact.
    co_await Engine::GameSeconds{0.2};
    if (collider) {
        collider->SetTrigger(false);
    }
}

Engine::Routine RagdollController::EnableRagdollSorvaneCor() {
    ReturnVehicleParts();
    if (auto* camera = CameraMove::Instance()) {
        camera->targetRigid = rigid;
    }
    object().SetParent(nullptr, true);
    // Detached but still kinematic, the rider hangs on for half a second before physics takes him.
    co_await Engine::GameSeconds{0.5};
    if (rigid) {
        rigid->SetKinematic(false);
    }
    animatedRagdollEnabled = true;
    co_await Engine::EndOfFrame();
    if (rigid) {
        // Adds to the speed he has, mostly forward: from rest he leaves with (0, 0.25, 5). The
        // frame's end is awaited first, after the body has become dynamic.
        rigid->SetVelocity(rigid->Velocity() + Vec3{0, 0.25f, 5});
    }
    co_await Engine::GameSeconds{0.5};
    if (collider) {
        collider->SetTrigger(false);
    }
}

// Reached from the seat or after an animated release, so the vehicle parts, the parent and the
// first-person camera are dealt with here again.
void RagdollController::EnablePhysicRagdoll() {
    if (physicRagdollEnabled) {
        return;
    }
    ReturnVehicleParts();
    object().SetParent(nullptr, true);
    DisableCameraFPV();
    // Has to precede the pose copy in SetRigidRagdoll, which reads world positions that depend on
    // this scale.
    if (kModelScaleReset.HasCurrent() && !cameraFPV && animTrans) {
        animTrans->SetLocalScale(Vec3::One());
    }
    if (collider && Engine::SceneObject::FindFirst<GameplayAnimController>()) {
        collider->SetEnabled(false);
    }
    if (auto* points = PointsManager::Instance()) {
        points->StopAirTimePoints();
    }
    if (collider) {
        // The ragdoll is about to appear in the same place, and a solid rider collider would push
        // against it.
        collider->SetTrigger(true);
    }
    SetRigidRagdoll();
}

void RagdollController::SetRigidRagdoll() {
    if (physicRagdollEnabled) {
        return;
    }
    // A ball has no skeleton to pose, so this mode leaves before the trails, the pose copy and the
    // ragdoll's activation.
    if (KicksABall()) {
        KickTheBall();
        return;
    }
    if (TrailsMayShow()) {
        for (auto& trail : trails) {
            if (trail) {
                // EnablePhysicRagdoll has already detached the rider, so the trails move to the
                // top of the scene and survive the hiding of the model below.
                trail->object().SetParent(object().Parent(), true);
            }
        }
    }
    if (rearWheelDrive) {
        rearWheelDrive->EnableBraking();
    }
    // From here velocity() and position() answer for the ragdoll's main body.
    physicRagdollEnabled = true;
    // With ragdollFix the ragdoll is active before the pose is written to it. Otherwise it is
    // posed while still hidden and shown afterwards.
    if (ragdollFix && ragdollObject) {
        ragdollObject->SetParent(nullptr, true);
        ragdollObject->SetActive(true);
    }
    if (anim) {
        if (!noCopyPosToRagdoll) {
            // The pose is read while the animated model is still active, and the model is hidden
            // only after that.
            CopyPoseToRagdoll();
        }
        if (!kBothBodiesShown.HasCurrent()) {
            anim->object().SetActive(false);
        }
    }
    if (!ragdollFix && ragdollObject) {
        ragdollObject->SetParent(nullptr, true);
        ragdollObject->SetActive(true);
    }
    HandOverVelocity();
    FollowWithCamera(ragdollMainRigid.Get());
    // Frozen only now, because HandOverVelocity above still needed the rider's speed.
    if (rigid) {
        rigid->SetKinematic(true);
    }
    if (!kBothBodiesShown.HasCurrent()) {
        StartRoutine(DisableDontGoThroughThings(), "DisableDontGoThroughThings");
    }
}

void RagdollController::KickTheBall() {
    // The rider stays on his feet; the chosen ball takes the launch's speed, and the run ends when it rests.
    if (rearWheelDrive) {
        rearWheelDrive->EnableBraking();
    }
    // Set although there is no real ragdoll, so that velocity() and position() follow the ball.
    physicRagdollEnabled = true;
    if (auto* ball = ragdollMainRigid.Get()) {
        ball->SetKinematic(false);
        ball->SetInterpolation(Engine::Interpolation::Interpolate);
        // Takes the rider's own speed, with no fallback to the vehicle's; without a rider body the
        // ball starts at rest. The rider is made kinematic only after this reading.
        ball->SetVelocity(rigid ? rigid->Velocity() : Engine::Vec3{});
    }
    FollowWithCamera(ragdollMainRigid.Get());
    if (rigid) {
        rigid->SetKinematic(true);
    }
}

void RagdollController::CopyPoseToRagdoll() {
    // If the skeletons differ in size, the surplus nodes keep their pose: with 20 and 18 nodes the
    // first 18 are matched. Parents come first in both lists, so moving one does not disturb a
    // child already placed.
    const size_t count = std::min(ragdollChilds.size(), animationChilds.size());
    for (size_t i = 0; i < count; ++i) {
        if (ragdollChilds[i] && animationChilds[i]) {
            ragdollChilds[i]->SetPosition(animationChilds[i]->Position());
            ragdollChilds[i]->SetRotation(animationChilds[i]->Rotation());
        }
    }
}

void RagdollController::HandOverVelocity() {
    // Reads the bodies directly, since velocity() would by now answer with the ragdoll's own
    // speed.
    Body* source = rigid.Get();
    // A rider still sitting in the vehicle can have no speed of his own, and the vehicle's is used
    // then. Linear and angular speed come from the same body.
    if (!source || source->Velocity().Length() <= 0) {
        source = rearWheelDrive ? rearWheelDrive->Rigid() : vehicleRigid.Get();
    }
    const Vec3 linear = source ? source->Velocity() : Vec3{};
    const Vec3 angular = source ? source->AngularVelocity() : Vec3{};
    for (auto& body : ragdollChildsRigids) {
        if (!body) {
            continue;
        }
        // Freed before the speeds are set, as a kinematic body is not driven by its velocity. All
        // parts get equal speeds, so the ragdoll sets off as one piece.
        body->SetKinematic(false);
        body->SetInterpolation(Engine::Interpolation::Interpolate);
        body->SetVelocity(linear);
        body->SetAngularVelocity(angular);
    }
}

Engine::Routine RagdollController::DisableDontGoThroughThings() {
    // Real time, so slow motion at the impact does not lengthen the guard's work. The later wait
    // of 3 game seconds does stretch: at time scale 0.5 it lasts 6 real seconds.
    co_await Engine::RealSeconds{0.5};
    if (dontGoThroughThings) {
        dontGoThroughThings->SetEnabled(false);
    }
    auto* levels = LevelSelectController::Instance();
    // The soft reset below is reached only if the variant asks for it and the level has a moving
    // target.
    if (!kSoftResetOnMovingTarget.HasCurrent() || !levels || !levels->MovingTarget()) {
        co_return;
    }
    co_await Engine::GameSeconds{3};
    auto* roster = NewCarCounterManager::Instance();
    if (auto* vehicle = roster ? roster->CarScript() : nullptr) {
        vehicle->SoftResetGameplay(false);
    }
}
