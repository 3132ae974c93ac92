/*
 * Components that move track objects by writing their transforms from frame updates, or by playing
 * a clip. Most keep their own position or clock and compute the next pose from it, while the swing
 * reads its current rotation back. Starting is a matter of gates: MoveObject combines flags for
 * the run, touch, trigger and an explicit Play, Obstacle can stay disabled until the game
 * manager's start event, and ObstacleAnimation uses a one-time latch.
 */
#include "game/level/moving_obstacles.hpp"

#include <cmath>

#include "engine/animation/animation_player.hpp"
#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/input/input.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/flow/game_manager.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"

ENGINE_TYPE(MoveObject, Engine::Component,
            FIELDS(speed, useEndPos, endPosVector, moveVector, moveOnlyInGameplay, moveOnTouchUp, moveOnTrigger,
                   moveOnPlay, forceDontWaitingForGameplay),
            METHODS(Play, Stop));
ENGINE_TYPE(MoveObject2D, Engine::Component, FIELDS(speed));
ENGINE_TYPE(ObstacleMove, Engine::Component, FIELDS(endPosTrans, animationTime, intervalTime, curve, onShot));
ENGINE_TYPE(ObstacleRotate, Engine::Component, FIELDS(angleDiff, speed, deltaStartTime));
ENGINE_ENUM(Obstacle::MoveType, none, rotate, swing);
ENGINE_TYPE(Obstacle, Engine::Component, FIELDS(moveType, moveSpeed, startOnGameplayStart, swingAngle));
ENGINE_ENUM(ObstacleAnimation::PlayOn, triggerEnter, awake);
ENGINE_TYPE(ObstacleAnimation, Engine::Component, FIELDS(playOn, animName, animSpeed), METHODS(PlayAnim));

namespace {

constexpr float kArrived = 0.01f;      ///< Metres from the end position that count as there.
constexpr float kStopped = 0.01f;      ///< Length below which a dying move vector is zero.
constexpr float kSwingMargin = 15;     ///< Degrees added to the authored swing, and the turn-back angle.

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// MoveObject

void MoveObject::OnStart() {
    currentPos = transform().Position();
    // Either flag makes the object wait; with neither, the first frame may already move it.
    waitingForGameplay = moveOnlyInGameplay || moveOnTrigger;
}

// The vehicle's entry lifts the wait and clears both flags, so later entries change nothing.
void MoveObject::OnTriggerEnter(Engine::Collider& other) {
    if (moveOnTrigger && other.object().FindInParents<RearWheelDrive>()) {
        waitingForGameplay = false;
        moveOnlyInGameplay = false;
        moveOnTrigger = false;
    }
}

void MoveObject::Stop(float factor) {
    stopping = true;
    stoppingFactor = factor;
}

void MoveObject::OnFrame() {
    // Checked before the Play gate below, so a run start or touch release still counts while the
    // object is held for Play.
    if (moveOnlyInGameplay && GameManager::inGameplay && !moveOnTrigger &&
        (!moveOnTouchUp || Engine::Input::GetMouseButtonUp(0))) {
        waitingForGameplay = false;
    }
    if (moveOnPlay) {
        return;
    }
    // The force flag skips the waiting for a run, but not the Play gate above.
    if (!forceDontWaitingForGameplay) {
        if (waitingForGameplay) {
            return;
        }
        if (!GameManager::inGameplay) {
            waitingForGameplay = true;  // It still moves in this frame.
        }
    }
    const float dt = Engine::Time::Delta();
    if (useEndPos) {
        currentPos = Engine::Vec3::MoveTowards(currentPos, endPosVector, speed * dt);
        if (Engine::Vec3::Distance(currentPos, endPosVector) < kArrived) {
            currentPos = endPosVector;
            // Arrival ends the frame updates, so the object rests exactly on the end position.
            SetEnabled(false);
        }
    } else {
        // The target lies one moveVector ahead, so a step is the smaller of speed times dt and the
        // vector's length. At speed 6 and a dt of 0.02 the step would be 0.12, but a vector 0.05
        // long limits it to 0.05.
        currentPos = Engine::Vec3::MoveTowards(currentPos, currentPos + moveVector, speed * dt);
    }
    transform().SetPosition(currentPos);
    if (stopping) {
        // With a factor of 2 and a dt of 0.02 the vector loses 4% this frame. The clamp keeps a
        // long frame from turning it round. Motion slows visibly once the length falls below speed
        // times dt.
        moveVector *= 1 - std::clamp(dt * stoppingFactor, 0.0f, 1.0f);
        if (moveVector.Length() < kStopped) {
            moveVector = {};
            SetEnabled(false);
        }
    }
}

// ---------------------------------------------------------------------------------------------------------------
// MoveObject2D

void MoveObject2D::OnStart() {
    currentPos = transform().Position();
    // An object starting at x = 3 heads for x = -3 and stays there, with y and z unchanged.
    targetPos = {-currentPos.x, currentPos.y, currentPos.z};
}

void MoveObject2D::OnFrame() {
    currentPos = Engine::Vec3::MoveTowards(currentPos, targetPos, speed * Engine::Time::Delta());
    transform().SetPosition(currentPos);
}

// ---------------------------------------------------------------------------------------------------------------
// ObstacleMove

void ObstacleMove::OnStart() {
    // The transform is driven from here, so gravity and forces must not move the body as well.
    if (auto* body = GetComponent<Engine::Body>()) {
        body->SetUseGravity(false);
        body->SetKinematic(true);
    }
    startPos = transform().Position();
    // The marker is read once, so moving it later has no effect. Without one, both ends coincide
    // and the object stays put.
    endPos = endPosTrans ? endPosTrans->Position() : startPos;
    currentTime = 0;
    isAnimating = true;
}

void ObstacleMove::OnFrame() {
    if (!isAnimating) {
        return;
    }
    const float dt = Engine::Time::Delta();
    if (currentIntervalTime > 0) {
        currentIntervalTime -= dt;
        return;
    }
    currentTime += dt;
    if (currentTime > animationTime) {
        // A single trip ends on its exact end position and removes this component, leaving the
        // object in place.
        if (onShot) {
            isAnimating = false;
            transform().SetPosition(goToStart ? startPos : endPos);
            Engine::Destroy(*this);
            return;
        }
        // Time beyond the trip's end is dropped. The position written below is then the start of
        // the return trip, which is where the object already is, and a pause begins in the next
        // frame.
        currentTime = 0;
        goToStart = !goToStart;
        if (intervalTime > 0) {
            currentIntervalTime = intervalTime;
        }
    }
    // Clamping holds the object between its two ends even if the curve overshoots. A trip time of
    // zero counts as complete instead of dividing by it.
    progress = std::clamp(curve.Evaluate(animationTime > 0 ? currentTime / animationTime : 1), 0.0f, 1.0f);
    transform().SetPosition(goToStart ? endPos + (startPos - endPos) * progress
                                      : startPos + (endPos - startPos) * progress);
}

// ---------------------------------------------------------------------------------------------------------------
// ObstacleRotate

void ObstacleRotate::OnStart() { startRotation = transform().LocalRotation(); }

void ObstacleRotate::OnFrame() {
    animTime += Engine::Time::Delta();
    // At speed 1 and phase 0 the angle peaks after half a second, and a full swing there and back
    // takes 2 seconds. A phase of 0.5 starts at the peak.
    const float angle = angleDiff * std::sin(Engine::kPi * (speed * animTime + deltaStartTime));
    // Built from the starting rotation each time, so errors don't add up.
    transform().SetLocalRotation(startRotation * Engine::Quat::AngleAxis(angle, Engine::Vec3::Right()));
}

// ---------------------------------------------------------------------------------------------------------------
// Obstacle

void Obstacle::OnStart() {
    if (moveType == MoveType::swing) {
        // An authored 30 becomes a target of 45 degrees. The swing turns back within 15 of it, so
        // it is seen to reach about 30.
        swingAngle += kSwingMargin;
        swing0 = Engine::Quat::AngleAxis(-swingAngle, Engine::Vec3::Forward());
        swing1 = Engine::Quat::AngleAxis(swingAngle, Engine::Vec3::Forward());
        targetSwingRot = swing0;
        swingTo1 = true;
    }
    if (startOnGameplayStart) {
        if (auto* manager = GameManager::Instance()) {
            manager->OnGameplayStart.Add(*this, &Obstacle::HandleGameplayStart);
        }
        // Subscribed first, then disabled: the start event is what enables the frame updates.
        SetEnabled(false);
    }
}

void Obstacle::OnDestroy() {
    if (auto* manager = GameManager::Instance()) {
        manager->OnGameplayStart.Remove(*this, &Obstacle::HandleGameplayStart);
    }
}

void Obstacle::HandleGameplayStart() { SetEnabled(true); }

void Obstacle::OnFrame() {
    switch (moveType) {
        case MoveType::swing: {
            // Covers a share dt of the remaining angle, so it slows on approach and would hardly
            // ever arrive. The margin below turns it round before that.
            const auto rotation = Engine::Quat::Lerp(transform().Rotation(), targetSwingRot, Engine::Time::Delta());
            transform().SetRotation(rotation);
            if (Engine::Quat::Angle(rotation, targetSwingRot) < kSwingMargin) {
                targetSwingRot = swingTo1 ? swing1 : swing0;
                // The flag names the end to take next, not the one being approached.
                swingTo1 = !swingTo1;
            }
            break;
        }
        case MoveType::rotate:
            transform().RotateBy(turn.Of(moveSpeed * Engine::Time::UnscaledDelta()));
            break;
        case MoveType::none:
            break;
    }
}

// ---------------------------------------------------------------------------------------------------------------
// ObstacleAnimation

void ObstacleAnimation::OnCreate() {
    anim = GetComponent<Engine::AnimationPlayer>();
    if (auto* player = anim.Get()) {
        if (auto* state = player->State(animName)) {
            // A 2-second clip at 0.5 plays a second gets speed 1. This has to be set before the
            // awake case plays it below.
            state->speed = animSpeed * state->Length();  // The whole clip, animSpeed times a second.
        }
    }
    if (playOn == PlayOn::awake) {
        PlayAnim();
    }
}

void ObstacleAnimation::PlayAnim() {
    if (!allowPlay) {
        return;
    }
    // Spent on the first call, even if no player was found.
    allowPlay = false;
    if (auto* player = anim.Get()) {
        player->Play();
    }
}

void ObstacleAnimation::OnTriggerEnter(Engine::Collider& /*other*/) {
    if (playOn != PlayOn::triggerEnter) {
        return;
    }
    // Whatever enters sets this off, and the collider is switched off so that it triggers no more.
    if (auto* own = GetComponent<Engine::Collider>()) {
        own->SetEnabled(false);
    }
    PlayAnim();
}
