/*
 * Turns a drag or a slider value into a sideways target, then moves the vehicle's body towards it
 * and turns its nose with the motion. Gameplay start enables the component and gameplay stop
 * disables it; in between, each frame checks for the end of the run, reads the pointer, updates
 * the target, moves, rotates and reports the result through static events. The differences between
 * frames depend on that order, because FinishFrame stores the values the next frame compares with.
 */
#include "game/vehicles/steering/rigid_move_on_input.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/screen.hpp"
#include "engine/scene/transform.hpp"
#include "game/flow/game_manager.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"
#include "game/vehicles/roster/new_car_counter_manager.hpp"
#include "game/vehicles/vehicle_helpers.hpp"

ENGINE_TYPE(RigidMoveOnInput, Engine::Component,
            FIELDS(globalMultiplier, multipierByVelocity, forceAngularVelocityToZero, resetInputOnOppositeDirection,
                   moveByVelocity, globalMoveSpeedMultiplier, useViewportOffset, viewportPercentToMaxPos,
                   moveSpeedViewport, moveFactorSpeedSlider, moveSpeedSlider, useBeforeJump, moveInAir,
                   moveInAirWhenBoost, moveRangeMinMax, moveSpeed, globalRotSpeedMultiplier, rotUseMoveInsteadPos,
                   rotateInAir, rotInAirWhenBoost, rotateFactor, rotateSpeed, rotateRestoreSpeed, rotateRangeMinMin,
                   useAxisZ, multiplierAxisZ));

namespace {
constexpr float kDirectionTurn = 0.001f;  ///< Reference pixels a frame that count as a change of direction.
// Scales drag distance into metres of target when viewport mode is off.
constexpr float kDragGain = 0.4f;
constexpr float kOnTarget = 0.005f;  ///< Metres.
constexpr float kMoved = 0.001f;
constexpr float kRotated = 0.05f;  ///< Degrees.
// Share of the spin about y kept each time Rotate corrects the body: a spin of 3 drops to 0.99.
constexpr float kGroundSpinKept = 0.33f;

float Clamp01(float t) {
    return std::clamp(t, 0.0f, 1.0f);
}

// fmod keeps the sign of its input, so a negative remainder is lifted by a full turn: -15 becomes
// 345.
float Wrap360(float degrees) {
    degrees = std::fmod(degrees, 360.0f);
    return degrees < 0 ? degrees + 360.0f : degrees;
}
}  // namespace

// Lifecycle.

void RigidMoveOnInput::OnCreate() {
    if (auto* manager = GameManager::Instance()) {
        manager->OnGameplayStart.Add(*this, &RigidMoveOnInput::GameplayStart);
        manager->OnGameplayStop.Add(*this, &RigidMoveOnInput::GameplayStop);
    }
}

void RigidMoveOnInput::OnEnable() {
    CanMove = true;
}

void RigidMoveOnInput::OnStart() {
    // Raised before the component goes to sleep, so that listeners such as RigidMoveUI can bind to
    // it and choose slider mode ahead of the first steering frame.
    OnInitEvent.Raise(this);
    SetEnabled(false);
}

void RigidMoveOnInput::OnDestroy() {
    CanMove = false;
    if (auto* manager = GameManager::Instance()) {
        manager->OnGameplayStart.Remove(*this, &RigidMoveOnInput::GameplayStart);
        manager->OnGameplayStop.Remove(*this, &RigidMoveOnInput::GameplayStop);
    }
}

// Without a vehicle the component stays disabled and no start event is raised. Both pointer
// positions are reset first, so the first frame does not see a jump from an old drag.
void RigidMoveOnInput::GameplayStart() {
    auto* roster = NewCarCounterManager::Instance();
    auto* car = roster ? roster->CarScript() : nullptr;
    rwd = car ? Engine::Ref<RearWheelDrive>(*car) : Engine::Ref<RearWheelDrive>();
    startMousePosX = lastMousePosX = MousePos().x;
    if (!car) {
        return;
    }
    SetEnabled(true);
    const bool pointerDown = Engine::Input::GetMouseButton(0) || Engine::Input::GetMouseButtonDown(0);
    // A finger already down when the run starts counts as a press; otherwise ReadPointer would
    // reject it until it was lifted and put down again.
    if (pointerDown && !wasInputDown) {
        RegisterPress(MousePos().x);
    }
    OnStartSteeringEvent.Raise();
}

void RigidMoveOnInput::GameplayStop() {
    OnStopSteeringEvent.Raise();
    SetEnabled(false);
}

void RigidMoveOnInput::InputDown() {
    RegisterPress(MousePos().x);
}

void RigidMoveOnInput::InputUp() {
    wasInputDown = false;
}

void RigidMoveOnInput::RegisterPress(float pointerX) {
    wasInputDown = true;
    startMousePosX = lastMousePosX = pointerX;
}

void RigidMoveOnInput::SetValueFromSlider(float value) {
    if (useOnlySlider_) {
        // The value is a share of the range: -0.5 with a range of 5 asks for x = -2.5.
        sliderMoveTarget = moveRangeMinMax * value;
    }
}

// Queries.

bool RigidMoveOnInput::FlyingBoostRuns() const {
    auto* car = rwd.Get();
    return car && car->addFlyingBoost;
}

// Braking rules out moving altogether. In the air the two air flags decide; on the ground before
// the jump, an enabled slingshot blocks it. The last return covers the ground after the jump, and
// before it when useBeforeJump is off.
bool RigidMoveOnInput::isMoveAvailable() const {
    auto* car = rwd.Get();
    if (!car || car->braking) {
        return false;
    }
    if (car->allWheelsInAir) {
        return moveInAir || (moveInAirWhenBoost && FlyingBoostRuns());
    }
    if (!car->afterJump && useBeforeJump) {
        auto* slingshot = RampSlingshotController::Instance();
        return !(slingshot && slingshot->slingshotEnabled);
    }
    return car->undestroyableSemafor > 0;
}

// Wherever moving is allowed, turning is too; the rotate flags can only add cases in the air.
bool RigidMoveOnInput::isRotateAvailable() const {
    if (isMoveAvailable()) {
        return true;
    }
    auto* car = rwd.Get();
    return car && car->allWheelsInAir && (rotateInAir || (rotInAirWhenBoost && FlyingBoostRuns()));
}

Engine::Vec2 RigidMoveOnInput::MousePos() const {
    // Across the picture, so that in the mirrored one the vehicle still goes toward the side the finger goes to.
    auto pointer = Engine::Camera::MainPicturePoint(
        Engine::Input::TouchCount() > 0 ? Engine::Input::GetTouch(0).position : Engine::Input::MousePosition());
    if (useViewportOffset) {
        pointer.x = std::clamp(pointer.x, 0.0f, static_cast<float>(Engine::Screen::Width()));
        pointer.y = std::clamp(pointer.y, 0.0f, static_cast<float>(Engine::Screen::Height()));
    }
    return pointer;
}

Engine::Vec2 RigidMoveOnInput::MouseViewportPos() const {
    const auto pointer = MousePos();
    const float width = static_cast<float>(std::max(Engine::Screen::Width(), 1));
    const float height = static_cast<float>(std::max(Engine::Screen::Height(), 1));
    return {pointer.x / width, pointer.y / height};
}

// On the default curve this is 0 up to 5 m/s, so a slow vehicle's target does not follow a drag or
// a smoothed slider. Viewport mode does not apply it to the target.
float RigidMoveOnInput::GetMoveMultiplier(const Engine::Body& body) const {
    return moveByVelocity.Evaluate(body.Velocity().Length());
}

float RigidMoveOnInput::GetSpeedMultiplier(const Engine::Body& body) const {
    return multipierByVelocity.Evaluate(body.Velocity().Length()) * globalMultiplier;
}

// The frame.

void RigidMoveOnInput::OnFrame() {
    // When this line returns, FinishFrame is skipped as well, so the last pointer position and
    // target stay as they were.
    if (StopWhenRunIsOver() || !ReadPointer()) {
        return;
    }
    auto* car = rwd.Get();
    auto* body = car ? car->Rigid() : nullptr;
    if (!body) {
        return;
    }
    const float dt = Engine::Time::Delta();
    if (isMoveAvailable()) {
        MoveTarget(*body, dt);
        // Has to be taken before FinishFrame overwrites lastMoveTarget, or it would be zero every
        // time.
        moveTargetFixedDelta = moveTarget - lastMoveTarget;
        MoveBody(*body, dt);
    }
    isForcingAngularVelocity = false;
    if (isRotateAvailable()) {
        Rotate(*body, dt);
    }
    FinishFrame(*body);
}

bool RigidMoveOnInput::StopWhenRunIsOver() {
    auto* car = rwd.Get();
    if (!car) {
        return false;
    }
    // After the jump, reaching the minimum velocity ends steering and applies the brakes. A
    // vehicle on its roof, whose up axis points below the horizon, is also stopped by the second
    // velocity test.
    if (car->afterJump) {
        const bool upsideDown = car->transform().Up().y < 0;
        if (RearWheelDrive::IsMinVelocityReached() || (upsideDown && RearWheelDrive::IsMinVelocityTwiceReached())) {
            GameplayStop();
            car->EnableBraking();
            return true;
        }
    }
    // These endings stop steering without turning the brakes on from here.
    if (car->afterFirstHit || car->braking || car->boostTimeNormalized() <= 0) {
        GameplayStop();
        return true;
    }
    return false;
}

bool RigidMoveOnInput::ReadPointer() {
    const float pointerX = MousePos().x;
    if (Engine::Input::GetMouseButtonUp(0)) {
        wasInputDown = false;
    }
    if (Engine::Input::GetMouseButtonDown(0) && !wasInputDown) {
        RegisterPress(pointerX);
    }
    if (!Engine::Input::GetMouseButton(0)) {
        // With nothing held the frame goes on, so the body still slides to its last target and the
        // nose straightens.
        return true;
    }
    if (!wasInputDown) {
        return false;
    }
    // Makes a drag count by its share of the screen width, not by raw pixels: on a 540-pixel
    // screen, 54 pixels become 108 reference pixels, a viewport delta of 0.1.
    const float toReference = referenceWidth / static_cast<float>(std::max(Engine::Screen::Width(), 1));
    currentMouseDeltaX = (pointerX - startMousePosX) * toReference;
    currentMouseViewportDeltaX = currentMouseDeltaX / referenceWidth;
    currentMouseFixedDeltaX = (pointerX - lastMousePosX) * toReference;
    const bool turnsLeft = isInputGoRight && currentMouseFixedDeltaX < -kDirectionTurn;
    const bool turnsRight = !isInputGoRight && currentMouseFixedDeltaX > kDirectionTurn;
    if (turnsLeft || turnsRight) {
        // At most one of the two flags is true, so turnsRight alone gives the new direction.
        isInputGoRight = turnsRight;
        if (resetInputOnOppositeDirection) {
            // The deltas above are already worked out, so the new origin counts from the next
            // frame.
            startMousePosX = pointerX;
        }
    }
    return true;
}

void RigidMoveOnInput::MoveTarget(const Engine::Body& body, float dt) {
    const float moveMultiplier = GetMoveMultiplier(body);
    if (useOnlySlider_) {
        // Smoothing closes part of the gap each frame; a factor of 0 or less jumps straight to the
        // slider's place.
        moveTarget = moveFactorSpeedSlider > 0
                         ? Engine::Math::Lerp(moveTarget, sliderMoveTarget,
                                              dt * moveFactorSpeedSlider * moveMultiplier * globalMoveSpeedMultiplier)
                         : sliderMoveTarget;
        return;
    }
    if (!Engine::Input::GetMouseButton(0)) {
        return;
    }
    if (useViewportOffset) {
        const float share = viewportPercentToMaxPos > 0
                                ? Clamp01(std::abs(currentMouseViewportDeltaX) / viewportPercentToMaxPos)
                                : 1.0f;
        // The target depends just on the distance from the press point, so a still finger holds
        // it. With a share setting of 0.2 and a range of 5, a delta of 0.1 gives 2.5 m, and
        // anything past 0.2 stays at 5.
        moveTarget = moveRangeMinMax * share * (currentMouseViewportDeltaX < 0 ? -1.0f : 1.0f);
    } else {
        // Here the target gathers each frame's motion. At dt = 0.02, 50 reference pixels with both
        // multipliers at 1 add 0.02 * 50 * 0.4 = 0.4 m.
        moveTarget = std::clamp(
            moveTarget + dt * currentMouseFixedDeltaX * moveMultiplier * kDragGain * globalMoveSpeedMultiplier,
            -moveRangeMinMax, moveRangeMinMax);
    }
}

void RigidMoveOnInput::MoveBody(Engine::Body& body, float dt) {
    const auto position = body.Position();
    if (std::abs(position.x - moveTarget) <= kOnTarget) {
        // Zero tells Rotate that the body is at rest sideways, so no new lean builds up from
        // position.
        positionFixedDelta = 0;
        return;
    }
    const float speed = useOnlySlider_ ? moveSpeedSlider : (useViewportOffset ? moveSpeedViewport : moveSpeed);
    // Covers a share of the remaining gap, so the slide slows as it nears the target. At dt =
    // 0.02, speed 5 and multiplier 0.8 the share is 0.08: from 0 towards 2.5 the body moves 0.2 m.
    const float newX =
        Engine::Math::Lerp(position.x, moveTarget, dt * speed * GetSpeedMultiplier(body) * globalMoveSpeedMultiplier);
    body.MovePosition({newX, position.y, position.z});
    positionFixedDelta = newX - lastPosition;
}

// Needs a live vehicle in rwd, which OnFrame has checked. The lean grows from the motion of the
// target or of the body, and is clamped to the range either way.
void RigidMoveOnInput::Rotate(Engine::Body& body, float dt) {
    const float speedMultiplier = GetSpeedMultiplier(body);
    const bool held = Engine::Input::GetMouseButton(0);
    float relaxSpeed = 0;
    if (rotUseMoveInsteadPos) {
        if (held && std::abs(moveTargetFixedDelta) > kMoved) {
            rotateTarget = std::clamp(rotateTarget + dt * moveTargetFixedDelta * 360 * rotateFactor * speedMultiplier,
                                      -rotateRangeMinMin, rotateRangeMinMin);
        }
        relaxSpeed = rotateRestoreSpeed * speedMultiplier;
    } else {
        if (held && std::abs(positionFixedDelta) > kMoved) {
            // At dt = 0.02, a 0.1 m move with factor 5 and multiplier 0.8 adds 0.02 * 0.1 * 2 *
            // 360 * 5 * 0.8 = 5.76 degrees.
            rotateTarget = std::clamp(rotateTarget + dt * positionFixedDelta * 2 * 360 * rotateFactor * speedMultiplier,
                                      -rotateRangeMinMin, rotateRangeMinMin);
        }
        relaxSpeed = rotateRestoreSpeed * 1.5f * speedMultiplier;
    }
    // Runs while held too, so the lean lasts only as long as movement keeps feeding it.
    rotateTarget = Engine::Math::Lerp(rotateTarget, 0, dt * relaxSpeed * globalRotSpeedMultiplier);

    const auto current = rwd->transform().LocalRotation();
    const auto euler = current.EulerAngles();
    // The lean turns the nose about y and leaves pitch alone. Roll is kept unless useAxisZ ties it
    // to the lean.
    targetEuler = {Wrap360(euler.x), Wrap360(rotateTarget),
                   useAxisZ ? Wrap360(multiplierAxisZ * rotateTarget) : Wrap360(euler.z)};
    targetRotation = Engine::Quat::Euler(targetEuler);
    if (Engine::Quat::Angle(current, targetRotation) <= kRotated) {
        return;
    }
    if (forceAngularVelocityToZero) {
        // With the flag set, an airborne vehicle has its target worked out but its body is not
        // turned.
        if (rwd->allWheelsInAir) {
            return;
        }
        isForcingAngularVelocity = true;
        auto spin = body.AngularVelocity();
        spin.y *= kGroundSpinKept;
        body.SetAngularVelocity(spin);
    }
    const float t = Clamp01(dt * rotateSpeed * speedMultiplier * globalRotSpeedMultiplier);
    // A component-wise blend of two rotations falls short of unit length, hence the normalising.
    body.MoveRotation(Engine::Quat::Lerp(current, targetRotation, t).Normalized());
}

void RigidMoveOnInput::FinishFrame(const Engine::Body& body) {
    lastMousePosX = MousePos().x;
    lastMoveTarget = moveTarget;
    lastPosition = body.Position().x;
    const float position = lastPosition;
    // A range of 0 reports 0 instead of dividing by it.
    const auto share = [](float value, float range) { return range != 0 ? value / range : 0.0f; };
    OnTargetAndCurrentFactorEvent.Raise(share(moveTarget, moveRangeMinMax), share(position, moveRangeMinMax),
                                        share(rotateTarget, rotateRangeMinMin));
    OnTargetAndCurrentValueEvent.Raise(moveTarget, position, rotateTarget);
}
