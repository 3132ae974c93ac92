/*
 * Places and turns cameras in the late frame step, from state that triggers, screens or the
 * pointer changed earlier. TriggerCamera swaps its zone camera with the CameraMove rig, so one
 * goes on as the other goes off, and keeps the zone camera facing the player's body. CameraFollow
 * eases an offset toward the one last asked for, then eases its position toward target plus
 * offset, and applies the axis limits last. CameraOrbit turns pointer movement into angular
 * velocities that fade after release.
 */
#include "game/presentation/cameras/scene_cameras.hpp"

#include <algorithm>

#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/input/input.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/physics3d/physics.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/characters/ragdoll_controller.hpp"
#include "game/flow/game_manager.hpp"
#include "game/presentation/camera_move.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"
#include "game/vehicles/roster/new_car_counter_manager.hpp"

ENGINE_TYPE(TriggerCamera, Engine::Component, FIELDS(cameraTrans), METHODS(ForceTriggerCamera));
ENGINE_TYPE(CameraFollow::CameraLimitsValue, Engine::NoBase, FIELDS(useX, useY, useZ));
ENGINE_TYPE(CameraFollow::CameraBoardParams, Engine::NoBase,
            FIELDS(board, cameraDelta, cameraDeltaSpeed, cameraLimits));
ENGINE_TYPE(CameraFollow, Engine::Component,
            FIELDS(mainCamera, boardParams, smoothDamp, useSmoothDamp3D, smoothDamp3D, target, targetDelta,
                   targetDeltaSpeed, useLimits_X, useLimits_Y, useLimits_Z, limitsMinMax_X, limitsMinMax_Y,
                   limitsMinMax_Z));
ENGINE_TYPE(CameraOrbit, Engine::Component,
            FIELDS(target, distance, xSpeed, ySpeed, yMinLimit, yMaxLimit, distanceMin, distanceMax, smoothTime));

namespace {

constexpr float kOrbitInputScale = 0.02f;
constexpr float kZoomScale = 5;

void SetFollowRigActive(bool active) {
    if (CameraMove* follow = CameraMove::Instance()) {
        follow->object().SetActive(active);
    }
}

bool Within(float value, Engine::Vec2 limits) {
    // Both ends count as inside.
    return value >= limits.x && value <= limits.y;
}

/// One axis held within its limits once armed; armed as soon as it lies within them.
float Limit(float value, bool used, bool& armed, Engine::Vec2 limits) {
    if (!used) {
        return value;
    }
    // Waiting until the value has come inside by itself avoids a jump when the camera starts
    // outside. With limits 0 to 10, a value of 14 passes unchanged; 9 passes and arms the axis; a
    // later 12 is held at 10. The flag belongs to the caller and is never cleared here.
    if (armed) {
        return std::clamp(value, limits.x, limits.y);
    }
    armed = Within(value, limits);
    return value;
}

}  // namespace

void TriggerCamera::OnStart() {
    if (cameraTrans) {
        cam = cameraTrans->GetComponent<Engine::Camera>();
    }
    cameraEnabled = false;
}

// Finds the transform that stands for the player: the rider's main rigid body if there is one,
// else the vehicle. The first result is kept while its reference holds, so later calls skip the
// search. Returns null until the roster has a vehicle.
Engine::Transform* TriggerCamera::PlayerBody() {
    if (playerMainRigidTrans) {
        return playerMainRigidTrans.Get();
    }
    NewCarCounterManager* roster = NewCarCounterManager::Instance();
    RearWheelDrive* vehicle = roster ? roster->CarScript() : nullptr;
    if (!vehicle) {
        return nullptr;
    }
    RagdollController* rider = vehicle->ragdollController.Get();
    if (rider && rider->ragdollMainRigid) {
        playerMainRigidTrans = &rider->ragdollMainRigid->transform();
    } else {
        playerMainRigidTrans = &vehicle->transform();
    }
    return playerMainRigidTrans.Get();
}

void TriggerCamera::SetZoneCamera(bool on) {
    if (cameraTrans) {
        cameraTrans->object().SetActive(on);
    }
    cameraEnabled = on;
    SetFollowRigActive(!on);
}

void TriggerCamera::OnTriggerEnter(Engine::Collider& other) {
    // Comparing addresses lets just the collider on the body's own transform count, so limbs or
    // wheels crossing the edge do not toggle the camera. A null PlayerBody matches nothing.
    if (GameManager::inGameplay && &other.transform() == PlayerBody()) {
        SetZoneCamera(true);
    }
}

void TriggerCamera::OnTriggerExit(Engine::Collider& other) {
    // Leaving the zone outside gameplay changes nothing, so the zone camera then stays on.
    if (GameManager::inGameplay && &other.transform() == PlayerBody()) {
        SetZoneCamera(false);
    }
}

// Switches over without the gameplay and collider checks of the trigger callbacks.
void TriggerCamera::ForceTriggerCamera() {
    PlayerBody();
    SetZoneCamera(true);
}

void TriggerCamera::OnLateFrame() {
    Engine::Transform* body = cameraEnabled ? PlayerBody() : nullptr;
    // LookAt needs two distinct points to have a direction.
    if (body && cameraTrans && (body->Position() - cameraTrans->Position()).Length() > 1e-5f) {
        cameraTrans->LookAt(body->Position());
    }
}

void CameraFollow::OnCreate() {
    ClaimInstance();
    trans = &transform();
    if (!mainCamera) {
        mainCamera = FindInChildren<Engine::Camera>(true);
    }
    // Starting at the full offset avoids a blend from the default one on the first frames.
    currentDelta = targetDelta;
    // Goes through SetTarget so that canUse matches the target set in the scene; without one,
    // OnLateFrame leaves the camera alone.
    SetTarget(target.Get());
    if (BoardManager* boards = BoardManager::Instance()) {
        boards->OnBoardShow.Add(*this, &CameraFollow::BoardShow);
        // Remembers that the handler was added, so OnDestroy removes it just in that case.
        listensToBoards_ = true;
    }
}

void CameraFollow::OnDestroy() {
    if (BoardManager* boards = BoardManager::Instance(); boards && listensToBoards_) {
        boards->OnBoardShow.Remove(*this, &CameraFollow::BoardShow);
    }
}

void CameraFollow::SetTarget(Engine::Transform* newTarget) {
    target = newTarget;
    canUse = newTarget != nullptr;
}

// The first entry for the board wins. A board without an entry leaves offset, speed and limits as
// the previous one set them. The new offset is not applied at once: OnLateFrame blends
// currentDelta toward it.
void CameraFollow::BoardShow(BoardManager::Board board) {
    const auto entry = std::find_if(boardParams.begin(), boardParams.end(),
                                    [board](const CameraBoardParams& params) { return params.board == board; });
    if (entry == boardParams.end()) {
        return;
    }
    targetDelta = entry->cameraDelta;
    if (entry->cameraDeltaSpeed > 0) {
        targetDeltaSpeed = entry->cameraDeltaSpeed;
    }
    UseLimits(entry->cameraLimits.useX, entry->cameraLimits.useY, entry->cameraLimits.useZ);
}

void CameraFollow::SetTargetDelta(Engine::Vec3 delta, float deltaSpeed, bool now) {
    targetDelta = delta;
    if (deltaSpeed > 0) {
        targetDeltaSpeed = deltaSpeed;
    }
    // Skips the blend of the offset alone; the position is still smoothed toward the new goal.
    if (now) {
        currentDelta = delta;
    }
}

void CameraFollow::UseLimits(bool useX, bool useY, bool useZ) {
    useLimits_X = useX;
    useLimits_Y = useY;
    useLimits_Z = useZ;
    const Engine::Vec3 at = transform().Position() + currentDelta;
    // Judges the arming flags anew, including clearing them, which Limit cannot do. An axis that
    // is not armed moves freely until it enters its range.
    canUseLimits_X = Within(at.x, limitsMinMax_X);
    canUseLimits_Y = Within(at.y, limitsMinMax_Y);
    canUseLimits_Z = Within(at.z, limitsMinMax_Z);
}

// Leaves the arming flags as they are, so an axis already armed is clamped to the new range on the
// next late frame. Held at 9 and given 0 to 5, it goes straight to 5.
void CameraFollow::SetLimits(Engine::Vec2 x, Engine::Vec2 y, Engine::Vec2 z) {
    limitsMinMax_X = x;
    limitsMinMax_Y = y;
    limitsMinMax_Z = z;
}

void CameraFollow::OnLateFrame() {
    if (!canUse || !target) {
        return;
    }
    const float dt = Engine::Time::Delta();
    // Closes a share of the remaining gap per frame: at speed 4 and 1/60 s, about 6.7 percent.
    currentDelta = Engine::Vec3::Lerp(currentDelta, targetDelta, dt * targetDeltaSpeed);
    const Engine::Vec3 goal = target->Position() + currentDelta;
    Engine::Vec3 position = transform().Position();
    // Separate times let one axis trail the others; with the defaults, z takes 1 s against 0.05 s
    // for x and y. Both branches keep their velocity in currentVelocityRef between frames, which
    // SmoothDamp needs to move without jerks.
    if (useSmoothDamp3D) {
        position = {Engine::Math::SmoothDamp(position.x, goal.x, currentVelocityRef.x, smoothDamp3D.x, dt),
                    Engine::Math::SmoothDamp(position.y, goal.y, currentVelocityRef.y, smoothDamp3D.y, dt),
                    Engine::Math::SmoothDamp(position.z, goal.z, currentVelocityRef.z, smoothDamp3D.z, dt)};
    } else {
        position = Engine::Vec3::SmoothDamp(position, goal, currentVelocityRef, smoothDamp, dt);
    }
    position.x = Limit(position.x, useLimits_X, canUseLimits_X, limitsMinMax_X);
    position.y = Limit(position.y, useLimits_Y, canUseLimits_Y, limitsMinMax_Y);
    position.z = Limit(position.z, useLimits_Z, canUseLimits_Z, limitsMinMax_Z);
    currentPos = position;
    transform().SetPosition(position);
}

void CameraOrbit::OnStart() {
    const Engine::Vec3 angles = transform().EulerAngles();
    rotationYAxis = angles.y;
    rotationXAxis = angles.x;
    if (auto* body = GetComponent<Engine::Body>()) {
        // Adds the rotation lock to the body's existing locks, so physics does not turn the camera
        // against the angles set here.
        body->SetFrozen(body->Frozen() | Engine::Freeze::Rotation);
    }
}

void CameraOrbit::OnLateFrame() {
    if (!target) {
        return;
    }
    if (Engine::Input::GetMouseButton(0)) {
        // Dragging adds to the velocity, and the horizontal part grows with distance. With the
        // defaults, an axis value of 0.1 adds 120 * 0.1 * 5 * 0.02 = 1.2 degrees per frame.
        velocityX += xSpeed * Engine::Input::GetAxis("Mouse X") * distance * kOrbitInputScale;
        velocityY += ySpeed * Engine::Input::GetAxis("Mouse Y") * kOrbitInputScale;
    }
    rotationYAxis += velocityX;
    rotationXAxis -= velocityY;
    if (rotationXAxis < -360) {
        rotationXAxis += 360;
    }
    if (rotationXAxis > 360) {
        rotationXAxis -= 360;
    }
    rotationXAxis = std::clamp(rotationXAxis, yMinLimit, yMaxLimit);
    const Engine::Quat rotation = Engine::Quat::Euler(rotationXAxis, rotationYAxis, 0);
    // A wheel value of 0.1 brings the camera 0.5 nearer, within the distance limits.
    distance =
        std::clamp(distance - kZoomScale * Engine::Input::GetAxis("Mouse ScrollWheel"), distanceMin, distanceMax);
    Engine::RaycastHit hit;
    if (Engine::Physics::Linecast(target->Position(), transform().Position(), hit)) {
        distance -= hit.distance;
    }
    transform().SetRotation(rotation);
    // Stepping back along the rotated forward axis keeps the target in the centre of the view.
    transform().SetPosition(target->Position() + rotation * Engine::Vec3{0, 0, -distance});
    const float dt = Engine::Time::Delta();
    // The velocities fade instead of stopping, so the orbit coasts after release. Despite its
    // name, a larger smoothTime stops it sooner.
    velocityX = Engine::Math::Lerp(velocityX, 0, dt * smoothTime);
    velocityY = Engine::Math::Lerp(velocityY, 0, dt * smoothTime);
}
