/*
 * Small independent components that turn, move, scale or reparent the object they sit on. The ones
 * with a frame update recompute the pose from a current source, such as a camera, a target, the
 * vehicle or the rider, or from elapsed time. The movers that run once keep their own progress,
 * and some disable themselves when finished. The gameplay flag gates the translation and the
 * attachment to stairs, and the other components ignore it.
 */
#include "game/level/look_at_movers.hpp"

#include <algorithm>
#include <string>

#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/physics3d/physics.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/characters/ragdoll_controller.hpp"
#include "game/flow/game_manager.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"

ENGINE_TYPE(LookAtForward, Engine::Component, FIELDS(rotationLerpSpeed, tresholdPosToSetRot));
ENGINE_TYPE(LookAtDoubleSide, Engine::Component, FIELDS(a, b));
ENGINE_TYPE(LookAtCamera, Engine::Component, FIELDS());
ENGINE_TYPE(CloneRotation, Engine::Component, FIELDS(target));
ENGINE_TYPE(SteeringFlaps, Engine::Component, FIELDS(maxAngleXWhenTurnLeft));
ENGINE_TYPE(TranslateScript, Engine::Component, FIELDS(translateVector, translateOnGameplay, speed));
ENGINE_TYPE(LocalPositionAnimation, Engine::Component, FIELDS(startOnEnable, startPos, endPos, duration, curve));
ENGINE_TYPE(DistanceScaler, Engine::Component, FIELDS(baseScale, maxScale));
ENGINE_TYPE(ParentToStairsControler, Engine::Component, FIELDS(raycastPoint));
ENGINE_TYPE(AddScale, Engine::Component, FIELDS(), METHODS(AddScaleX));

namespace {
constexpr std::string_view kStairs = "schodki";
}

void LookAtForward::OnCreate() {
    lastPos = transform().Position();
    dir = transform().Forward();
}

void LookAtForward::OnFrame() {
    const auto position = transform().Position();
    dir = position - lastPos;
    // lastPos stays put on this path, so slow movement adds up until it passes the threshold. With
    // a threshold of 0.1 and steps of 0.04 the object turns on the third frame, at 0.12. At a
    // threshold of 0 the test still stops a zero direction, which has no heading to look along.
    if (dir.Length() <= tresholdPosToSetRot) {
        return;
    }
    targetRot = Engine::Quat::LookRotation(dir, transform().Up());
    // The share is capped at 1 so that a long frame or a high lerp speed lands on the target
    // rotation instead of going past it.
    transform().SetRotation(Engine::Quat::Slerp(transform().Rotation(), targetRot,
                                                std::min(1.0f, Engine::Time::SmoothDelta() * rotationLerpSpeed)));
    lastPos = position;
}

void LookAtDoubleSide::OnStart() { engine = GetComponent<RearWheelDrive>(); }

void LookAtDoubleSide::OnFrame() {
    if (!engine || !a || !b) {
        return;
    }
    // Forward runs from b to a, while up comes from the vehicle, so the object keeps the vehicle's
    // roll.
    transform().SetRotation(Engine::Quat::LookRotation(a->Position() - b->Position(), engine->transform().Up()));
}

void LookAtCamera::OnFrame() {
    if (auto* camera = Engine::Camera::Main()) {
        transform().LookAt(camera->transform().Position(), Engine::Vec3::Up());
    }
}

void CloneRotation::OnFrame() {
    if (!target) {
        return;
    }
    // The rotation is copied in world space but the height in local space, so the heights agree in
    // the world only if the two parents' frames do. Local x and z stay as they were.
    transform().SetRotation(target->Rotation());
    auto local = transform().LocalPosition();
    local.y = target->LocalPosition().y;
    transform().SetLocalPosition(local);
}

void SteeringFlaps::OnCreate() {
    rwd = FindInParents<RearWheelDrive>();
    const auto rest = transform().LocalEulerAngles();
    // The two ends lie equally far from the rest pose, so an input of 0.5 gives the rest pose
    // itself. With a rest x of 10 and a maximum of 30 the flap swings from -20 to 40.
    q0 = Engine::Quat::Euler(rest.x - maxAngleXWhenTurnLeft, rest.y, rest.z);
    q1 = Engine::Quat::Euler(rest.x + maxAngleXWhenTurnLeft, rest.y, rest.z);
}

void SteeringFlaps::OnFrame() {
    // Without a vehicle among the parents the input stays 0, which holds the flap at q0 and not at
    // its rest pose.
    const float input = rwd ? rwd->targetInputRotationNorm() : 0.0f;
    transform().SetLocalRotation(Engine::Quat::Slerp(q0, q1, input));
}

void TranslateScript::OnStart() {
    pos0 = transform().Position();
    pos1 = pos0 + translateVector;
}

void TranslateScript::OnFrame() {
    if (translateOnGameplay) {
        if (!GameManager::inGameplay) {
            return;
        }
        // Cleared on the first gameplay frame, so the move carries on even if gameplay ends
        // meanwhile.
        translateOnGameplay = false;
    }
    // The position is computed from the fixed ends and not added to, so other changes to it are
    // overwritten while this runs. The factor grows by speed per second: at 0.5 the way takes
    // about 2 s.
    transform().SetPosition(pos0 + (pos1 - pos0) * std::clamp(translateFactor, 0.0f, 1.0f));
    translateFactor += Engine::Time::Delta() * speed;
    if (translateFactor > 1) {
        SetEnabled(false);
    }
}

void LocalPositionAnimation::OnStart() { allow = startOnEnable; }

void LocalPositionAnimation::OnFrame() {
    if (!allow) {
        return;
    }
    currTime += Engine::Time::Delta();
    // A duration of 0 reads the curve at its end and avoids a division by zero. The result is
    // clamped, so a curve that overshoots cannot carry the object beyond startPos or endPos. With
    // a duration of 2, the curve is read at 0.25 after half a second.
    const float c = std::clamp(curve.Evaluate(duration > 0 ? currTime / duration : 1.0f), 0.0f, 1.0f);
    transform().SetLocalPosition(startPos + (endPos - startPos) * c);
}

void DistanceScaler::OnFrame() {
    auto* rider = RagdollController::Ins();
    if (!rider) {
        return;
    }
    const auto position = transform().Position();
    distance = Engine::Vec3::Distance(position, rider->transform().Position());
    // The reference length is the object's own distance from the world origin. For an object 200 m
    // out with the rider 50 m away the share is 0.25, so scales of 1 and 3 give 1.5.
    maxDistance = position.Length();
    // At the origin every distance is "far"; with the rider on it too, the object shows at its base scale.
    const float share = maxDistance > 0 ? std::clamp(distance / maxDistance, 0.0f, 1.0f) : (distance > 0 ? 1.0f : 0.0f);
    const float scale = baseScale + (maxScale - baseScale) * share;
    transform().SetLocalScale({scale, scale, scale});
}

void ParentToStairsControler::OnStart() { waitForGameplay = true; }

// Works in two phases: first it looks for stairs below the ray point, trying again each frame
// until it finds some, then it stays attached until gameplay ends or the vehicle touches it.
void ParentToStairsControler::OnFrame() {
    if (waitForGameplay) {
        if (!GameManager::inGameplay || !raycastPoint) {
            return;
        }
        for (const auto& hit : Engine::Physics::RaycastAll(raycastPoint->Position(), Engine::Vec3::Down())) {
            if (hit.collider && hit.collider->object().Name().find(kStairs) != std::string::npos) {
                object().SetParent(&hit.collider->object(), true);
                waitForGameplay = false;
                // One parent is enough; going on could attach the object to another matching hit.
                break;
            }
        }
        return;
    }
    if (!GameManager::inGameplay) {
        object().SetParent(nullptr, true);
        SetEnabled(false);
    }
}

void ParentToStairsControler::OnTriggerEnter(Engine::Collider& other) {
    // Contacts before the attachment are ignored. The enabled check keeps a later contact from
    // detaching again once either way of letting go has run.
    if (!waitForGameplay && Enabled() && other.object().Layer() == RearWheelDrive::CarLayerValue()) {
        object().SetParent(nullptr, true);
        SetEnabled(false);
    }
}

void AddScale::AddScaleX(float scaleXToAdd) {
    if (!trans) {
        trans = transform();
    }
    auto scale = trans->LocalScale();
    // The amount is added and not multiplied, so calls add up: from 1, two calls with 0.5 give 2.
    // A negative amount narrows the object.
    scale.x += scaleXToAdd;
    trans->SetLocalScale(scale);
}
