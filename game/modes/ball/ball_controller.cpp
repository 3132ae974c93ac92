/*
 * Runs a ball from its selection to the end of its run. Initialize announces the ball and sets up
 * the camera, OnStartGame arms it, and OnStartJump kicks it with sound, spin and a guard against
 * tunnelling. After that, physics steps test the ground and slow a ball that has nearly stopped,
 * while frames drive the camera distance, the streak and the skid marks. Both share isGrounded,
 * which the step sets and the frame consumes. The end-game event may break the ball into pieces.
 */
#include "game/modes/ball/ball_controller.hpp"

#include <algorithm>

#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/physics3d/physics.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/characters/dont_go_through_things.hpp"
#include "game/characters/ragdoll_sound_controller.hpp"
#include "game/flow/game_manager.hpp"
#include "game/presentation/camera_move.hpp"
#include "game/presentation/cameras/camera_controller.hpp"
#include "game/presentation/sound/audio_clip_player.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"
#include "game/vehicles/skidmarks.hpp"

ENGINE_TYPE(BallController, Engine::Component,
            FIELDS(OnKickEvent, ballID, smuga, rigidBody, bounceAudio, kickAudio, changeStartPositionCameraOffset,
                   startPositionCameraOffset, changeCameraOffsetOnJump, cameraOffsetOnJump, cameraDistanceFactor,
                   isGrounded, changeRotationOnJump, onJumpRotation, addStartAngularVelocity, randAngularVelocity,
                   startMaxAngularMgn, minStartAngularVelocity, maxStartAngularVelocity, totalGroundedTime,
                   collLayerMask, startCameraTarget, useShattered, shatteredVersion, startGameDelay, useSkidmark,
                   waitUpdateTillBallJumped),
            METHODS(Initialize, OnStartGame, OnStartJump));

using Engine::Vec3;

namespace {
constexpr float kSlowSpeed = 5;            // m/s below which the ball counts as nearly stopped.
constexpr float kStopStreak = 2;           // Seconds slow and on the ground before it gains drag.
constexpr float kRestingDrag = 1.3f;       // Per second.
constexpr float kDragGain = 0.5f;          // Drag gained per second.
constexpr float kBounceGap = 0.3f;         // Seconds after a bounce sound in which no other plays.
constexpr float kStreakSpeed = 50;         // m/s above which the streak shows.
constexpr float kGroundProbe = 0.2f;       // Metres below the ball of the ground test.
constexpr float kMarkRay = 10;             // Metres.
constexpr float kMarkLift = 0.1f;          // Metres above the ground.
constexpr int kMarkGapFrames = 2;          // Frames off the ground after which a new strip begins.
constexpr float kMinCameraFactor = 1;
constexpr float kMaxCameraFactor = 2.5f;
constexpr float kBurstSpeed = 5;           // m/s of the pieces.
constexpr float kKickCameraFollowSpeed = 0.3f;

uint32_t DefaultLayerMask() {
    const int layer = Engine::Layers::NameToLayer("Default");
    // Without a layer of that name the shift would be by a negative count, so the mask falls back
    // to all layers.
    return layer >= 0 ? 1u << layer : Engine::kAllLayers;
}

// Points both camera systems at the node, whichever of them exist.
void FollowWithCameras(Engine::Transform& node) {
    if (auto* camera = CameraController::Instance()) {
        camera->target = &node;
    }
    if (auto* follow = CameraMove::Instance()) {
        follow->target = &node;
    }
}
}  // namespace

void BallController::OnCreate() {
    collider_ = GetComponent<Engine::Collider>();
    if (!rigidBody) {
        rigidBody = GetComponent<Engine::Body>();
    }
    isGrounded = false;
    totalGroundedTime = 0;
    // Paired with the removal in OnDestroy, without which the event could still call a destroyed
    // ball.
    RearWheelDrive::AdditionalEvents::OnDoEndGameEvent.Add(*this, &BallController::HandleEndGame);
}

void BallController::OnDestroy() {
    RearWheelDrive::AdditionalEvents::OnDoEndGameEvent.Remove(*this, &BallController::HandleEndGame);
}

void BallController::Initialize() {
    if (auto* camera = CameraController::Instance()) {
        if (changeStartPositionCameraOffset) {
            camera->ChangePositionTargetOffset(startPositionCameraOffset, false);
        }
        if (changeCameraOffsetOnJump) {
            camera->setDefaultOffsetTargetOnJump = false;
        }
    }
    CurrentID = ballID;
    OnChoosedBall.Raise(ballID);
    // A sound controller already on the object keeps its own settings; only one added here gets
    // addHitPoints.
    if (!GetComponent<RagdollSoundController>()) {
        object().AddComponent<RagdollSoundController>().addHitPoints = true;
    }
}

void BallController::OnStartGame() {
    if (rigidBody) {
        rigidBody->SetDetection(Engine::CollisionDetection::Continuous);
    }
    StartRoutine(StartGameCoro(), "StartGame");
}

Engine::Routine BallController::StartGameCoro() {
    co_await Engine::GameSeconds{startGameDelay};
    // The body is tested after the delay because it may have gone in the meantime.
    if (startCameraTarget && rigidBody) {
        FollowWithCameras(rigidBody->transform());
        CameraController::cameraFollowSpeed = kKickCameraFollowSpeed;
    }
}

// Kicks the ball off. The new rotation comes before the spin, and the cap on angular speed is
// raised before the torque, so that a lower cap does not cut the spin short.
void BallController::OnStartJump() {
    if (kickAudio) {
        kickAudio->PlayRandom();
    }
    if (addStartAngularVelocity && rigidBody) {
        if (changeRotationOnJump) {
            const Engine::Quat turn = Engine::Quat::Euler(onJumpRotation.x, onJumpRotation.y, onJumpRotation.z);
            rigidBody->SetRotation(turn);
            // The transform is set along with the body, so code reading it before the next physics
            // step already sees the new rotation.
            rigidBody->transform().SetRotation(turn);
        }
        rigidBody->SetMaxAngularSpeed(startMaxAngularMgn);
        Vec3 spin;
        if (randAngularVelocity) {
            spin = Engine::Random::InsideUnitSphere() * startMaxAngularMgn;
        } else {
            // One random number serves all three axes, so the spin lies on the line between the
            // two limits: from (0, 0, 0) to (10, 20, 0), a draw of 0.5 gives (5, 10, 0).
            spin = Vec3::LerpUnclamped(minStartAngularVelocity, maxStartAngularVelocity, Engine::Random::Value());
        }
        rigidBody->AddTorque(spin, Engine::ForceKind::VelocityChange);
    }
    if (rigidBody) {
        rigidBody->SetDetection(Engine::CollisionDetection::Continuous);
    }
    OnKickEvent.Invoke();
    // Set after the event, so its listeners still see the ball as not jumped. From here on
    // Updating lets frames and steps through.
    isBallJumped = true;
    if (changeCameraOffsetOnJump) {
        if (auto* camera = CameraController::Instance()) {
            camera->ChangePositionTargetOffset(cameraOffsetOnJump, false);
        }
    }
    auto* cast = GetComponent<DontGoThroughThings>();
    // An existing guard is reused, so a second jump does not stack another one.
    if (!cast) {
        cast = &object().AddComponent<DontGoThroughThings>();
    }
    cast->layerMask = DefaultLayerMask();
    cast->sendTriggerMessage = true;
}

bool BallController::Updating() const {
    return !waitUpdateTillBallJumped || isBallJumped;
}

// Looks for foreign colliders in a sphere as large as the ball, moved down by kGroundProbe. A ball
// of radius 0.5 at height 1 is tested from 0.3 to 1.3, so ground up to 0.2 m below it counts.
// Without a collider the radius is 0.
bool BallController::CheckGround() const {
    if (!rigidBody) {
        return false;
    }
    float radius = 0;
    if (collider_) {
        const Vec3 extents = collider_->WorldBounds().extents;
        // The largest half-extent of the world bounds serves as the radius, whatever the shape.
        radius = std::max({extents.x, extents.y, extents.z});
    }
    const Vec3 centre = rigidBody->Position() - Vec3{0, kGroundProbe, 0};
    for (auto* found : Engine::Physics::OverlapSphere(centre, radius, collLayerMask, false)) {
        // The ball's own collider is never its ground.
        if (found != collider_.Get() && found->AttachedBody() != rigidBody.Get()) {
            return true;
        }
    }
    return false;
}

void BallController::OnPhysicsStep() {
    if (!GameManager::inGameplay || !Updating() || !rigidBody) {
        return;
    }
    const float step = Engine::Time::FixedDelta();
    isGrounded = CheckGround();
    if (rigidBody->Velocity().Length() < kSlowSpeed) {
        lowVelocityStreak += step;
    } else {
        lowVelocityStreak = 0;
    }
    if (isGrounded) {
        totalGroundedTime += step;
        onGroundStreak += step;
    } else {
        onGroundStreak = 0;
    }
    // Both streaks are needed: a ball is also slow at the top of its flight, and a fast one may
    // roll on the ground for long. Starting from zero, the drag takes 1.3 / 0.5 = 2.6 s to reach
    // its limit.
    if (lowVelocityStreak > kStopStreak && onGroundStreak > kStopStreak) {
        rigidBody->SetDrag(Engine::Math::MoveTowards(rigidBody->Drag(), kRestingDrag, kDragGain * step));
        rigidBody->SetAngularDrag(Engine::Math::MoveTowards(rigidBody->AngularDrag(), kRestingDrag, kDragGain * step));
    }
}

void BallController::OnFrame() {
    if (!Updating()) {
        return;
    }
    const float dt = Engine::Time::Delta();
    ballAudioBouncingInterval += dt;
    // The camera factor grows by 1 per second on the ground and shrinks at the same rate in the
    // air, between 1 and 2.5.
    cameraDistanceFactor = std::clamp(cameraDistanceFactor + (isGrounded ? dt : -dt), kMinCameraFactor, kMaxCameraFactor);
    // Cleared after use, so the next frame counts as grounded only if a physics step has confirmed
    // it since.
    isGrounded = false;
    CameraController::landingDistanceCameraFactor = cameraDistanceFactor;
    const float speed = rigidBody ? rigidBody->Velocity().Length() : 0.0f;
    if (smuga && speed > kStreakSpeed) {
        // Detached from its parent, so the ball's spin does not turn the streak; its position is
        // therefore set again in each frame above the speed limit.
        smuga->SetParent(nullptr, true);
        smuga->transform().SetPosition(transform().Position() + Vec3{0, 0, 1});
        smuga->SetActive(true);
    }
    if (useSkidmark) {
        UpdateSkidmarks();
    }
}

void BallController::UpdateSkidmarks() {
    Engine::RaycastHit hit;
    auto* marks = Skidmarks::Instance();
    const Vec3 at = transform().Position();
    // CheckGround decides whether the ball touches; the ray then supplies the exact point below
    // it.
    if (marks && CheckGround() && Engine::Physics::Raycast(at, Vec3{0, -1, 0}, hit, kMarkRay, DefaultLayerMask(), false)) {
        lastGroundHit = hit.point;
        marks->markWidth = Engine::Random::Range(0.1f, 0.3f);
        lastMarkPoint = {at.x, hit.point.y + kMarkLift, at.z};
        // The previous id goes in and the new one is kept, which ties successive marks into one
        // strip. An id of -1 begins a new strip.
        skidemarkID = marks->AddSkidMark(lastMarkPoint, 1, skidemarkID);
        return;
    }
    streakNoGround += 1;
    if (streakNoGround > kMarkGapFrames) {
        streakNoGround = 0;
        skidemarkID = -1;
    }
}

void BallController::OnCollisionEnter(const Engine::Collision& collision) {
    if (!GameManager::inGameplay || !collision.collider) {
        return;
    }
    const Engine::SceneObject& other = collision.object();
    // Hits against the vehicle and objects tagged to be ignored make no bounce sound and leave the
    // timers alone.
    if (other.Layer() == RearWheelDrive::CarLayerValue() || other.Tag() == "IgnoreHitCar") {
        return;
    }
    const float sinceLoad = static_cast<float>(Engine::Time::SinceLoad());
    // Despite its name, ballAudioBouncingDelay is a moment in time: the end of the pause after the
    // last bounce.
    if (sinceLoad <= ballAudioBouncingDelay) {
        return;
    }
    // k reaches 1 three seconds after the last bounce and v reaches 1 at 50 m/s. After 1.5 s at 25
    // m/s both are 0.5, so the call below gets 1.25 and 0.65.
    const float k = Engine::Math::Clamp01(ballAudioBouncingInterval / 3);
    const float v = std::min((rigidBody ? rigidBody->Velocity().Length() : 0.0f) / 50, 1.0f);
    if (bounceAudio) {
        bounceAudio->PlayRandom(1.5f - 0.5f * k, 0.3f + 0.7f * Engine::Math::Clamp01((k + v) / 2));
    }
    ballAudioBouncingDelay = sinceLoad + kBounceGap;
    ballAudioBouncingInterval = 0;
}

// Swaps the ball for its pieces. Its collider goes first, so that the pieces do not start inside
// it, and the body becomes kinematic, since without a collider it would fall through the ground.
void BallController::HandleEndGame() {
    if (!useShattered) {
        return;
    }
    if (collider_) {
        collider_->SetEnabled(false);
    }
    if (rigidBody) {
        rigidBody->SetKinematic(true);
    }
    if (auto* mesh = GetComponent<Engine::Renderer>()) {
        mesh->SetEnabled(false);
    }
    for (auto& piece : shatteredVersion) {
        if (!piece) {
            continue;
        }
        // The piece leaves the ball but keeps its place in the world, and is active before it gets
        // its velocity. The random vector gives it up to 5 m/s in any direction.
        piece->object().SetParent(nullptr, true);
        piece->object().SetActive(true);
        piece->SetVelocity(Engine::Random::InsideUnitSphere() * kBurstSpeed);
    }
    if (bounceAudio) {
        bounceAudio->PlayRandom();
    }
}
