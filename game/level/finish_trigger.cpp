/*
 * Marks the run as finished when the player enters a zone, and holds two helpers for the moments
 * around the finish. The 3D entry goes through SetDone, while the 2D entry sets the flags itself
 * and can start a routine that brakes the car and freezes it. Leaving the zone clears done and
 * IsDone again, unless the zone is switched off or ignores exits. FinishCarStabiliser draws a
 * vehicle to the centre line frame by frame, and FinishGreenFieldAnimation scales a list of
 * transforms once StartAnimation is called.
 */
#include "game/level/finish_trigger.hpp"

#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/input/input.hpp"
#include "engine/physics2d/physics2d.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/characters/ragdoll_controller.hpp"
#include "game/flow/game_manager.hpp"
#include "game/presentation/camera_move.hpp"
#include "game/presentation/particle_controller.hpp"
#include "game/screens/result_screen_manager.hpp"
#include "game/vehicles/car2d/car_controller.hpp"
#include "game/vehicles/damage/car_damage_controller.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"

ENGINE_TYPE(FinishTrigger, Engine::Component,
            FIELDS(overrideEndPosition, ignoreExitTrigger, disableCarRigidOnTrigger, endPosTrans, particlesPosOffset,
                   OnFinishEnterEvent, OnFinishExitEvent));
ENGINE_TYPE(FinishCarStabiliser, Engine::Component);
ENGINE_TYPE(FinishGreenFieldAnimation, Engine::Component,
            FIELDS(speed, transToScale, scale0, scale1, objectToEnableOnAnimStart, objectToDisableOnAnimStart,
                   objectToDisableOnAnimEnd),
            METHODS(StartAnimation));

namespace {

constexpr float kAirborneVelocityShare = 0.1f;  ///< What a 2D car entering in the air keeps of its velocity.
constexpr float kAirborneSpinShare = 0.15f;     ///< ... and of its spin.
constexpr float kRestBrakeRate = 5;             ///< Per second, of the 2D car's velocity.
constexpr float kRestSpeed = 0.01f;             ///< m/s, per component.
constexpr float kStabiliseRate = 6;             ///< Per second.

/// The body the zone freezes for a 3D entry, or none; whether the entry counts at all.
bool PlayerBodyOf(Engine::Collider& other, Engine::Body*& body) {
    if (auto* vehicle = other.FindInParents<RearWheelDrive>()) {
        // The body may be null and the entry still counts; SetDone checks it before freezing.
        body = vehicle->rigid.Get();
        return true;
    }
    if (auto* rider = other.FindInParents<RagdollController>()) {
        body = rider->ragdollMainRigid.Get();
        return true;
    }
    return false;
}

void SetEmission(bool on, Engine::Vec3 position) {
    if (auto* particles = ParticleController::Instance()) {
        if (on) {
            particles->EnableEmission(position, ParticleController::Type::finishParticle);
        } else {
            particles->DisableEmission(ParticleController::Type::finishParticle);
        }
    }
    if (auto* result = ResultScreenManager::Instance()) {
        result->SetResultPageParticles(on);
    }
}

void Freeze2D(Engine::Body2D* body) {
    if (body) {
        // Velocities go to zero first, as a kinematic 2D body would keep moving at the speed it
        // still has.
        body->SetVelocity({});
        body->SetAngularVelocity(0);
        body->SetKinematic(true);
    }
}

Engine::Body2D* WheelBody(const Engine::Ref<Engine::WheelJoint2D>& joint) {
    return joint ? joint->GetComponent<Engine::Body2D>() : nullptr;
}

}  // namespace

Engine::Vec3 FinishTrigger::FinishWorldPos() {
    // The override point wins over the zone's own position. With neither, the result is the zero
    // vector, which a caller cannot tell from a real point at the origin.
    if (auto* point = OverrideTrans()) {
        return point->Position();
    }
    if (auto* zone = Trans()) {
        return zone->Position();
    }
    return {};
}

void FinishTrigger::OnCreate() {
    trans_ = &transform();
    overrideTrans_ = overrideEndPosition;
    done = false;
    IsDone = false;
    if (!endPosTrans) {
        endPosTrans = &transform();
    }
    // Raised at creation too, so that listeners begin in the same state as after an exit.
    OnFinishExitEvent.Invoke();
}

void FinishTrigger::OnDestroy() {
    // Clearing IsDone also ends a CheckVelocityCor that is still running on the game manager.
    IsDone = false;
    trans_ = nullptr;
    overrideTrans_ = nullptr;
}

void FinishTrigger::SetDone(Engine::Body* rigid) {
    done = true;
    IsDone = true;
    SetEmission(true, transform().Position() + particlesPosOffset);
    if (disableCarRigidOnTrigger) {
        if (rigid) {
            rigid->SetKinematic(true);
        }
        // From here on the Enabled() checks turn contacts away, so a later exit cannot undo the
        // finish.
        SetEnabled(false);
    }
    OnFinishEnterEvent.Invoke();
}

void FinishTrigger::OnTriggerEnter(Engine::Collider& other) {
    if (!Enabled() || done) {
        return;
    }
    Engine::Body* body = nullptr;
    if (PlayerBodyOf(other, body)) {
        SetDone(disableCarRigidOnTrigger ? body : nullptr);
    }
}

void FinishTrigger::OnTriggerExit(Engine::Collider& other) {
    if (!Enabled() || ignoreExitTrigger || !done) {
        return;
    }
    Engine::Body* body = nullptr;
    if (!PlayerBodyOf(other, body)) {
        return;
    }
    done = false;
    IsDone = false;
    SetEmission(false, {});
    OnFinishExitEvent.Invoke();
}

void FinishTrigger::OnTriggerEnter2D(Engine::Collider2D& other) {
    if (!Enabled() || done) {
        return;
    }
    auto* car = other.FindInParents<CarController>();
    if (!car) {
        return;
    }
    done = true;
    // Set before the routine starts, since CheckVelocityCor stops when it finds IsDone false.
    IsDone = true;
    if (disableCarRigidOnTrigger) {
        // A car with no wheel on anything is slowed at once: 20 m/s becomes 2 m/s. A car on its
        // wheels keeps its speed and is left to the routine's braking.
        if (!car->AnyWheelsTouchingSomething() && car->carRigid) {
            car->carRigid->SetVelocity(car->carRigid->Velocity() * kAirborneVelocityShare);
            car->carRigid->SetAngularVelocity(car->carRigid->AngularVelocity() * kAirborneSpinShare);
        }
        // The check runs on the game manager, so that it goes on once this zone is off.
        Component* host = GameManager::Instance();
        if (!host) {
            host = this;
        }
        checkVelocityCorutine = host->StartRoutine(CheckVelocityCor(car));
        SetEnabled(false);
    }
    OnFinishEnterEvent.Invoke();
}

void FinishTrigger::OnTriggerExit2D(Engine::Collider2D& other) {
    if (!Enabled() || ignoreExitTrigger || !done || !other.FindInParents<CarController>()) {
        return;
    }
    done = false;
    IsDone = false;
    OnFinishExitEvent.Invoke();
}

Engine::Routine FinishTrigger::CheckVelocityCor(Engine::Ref<CarController> cc) {
    while (true) {
        co_await Engine::EndOfFrame{};
        // The car can be destroyed during the wait, so the reference is tested after it and before
        // any use.
        if (!cc) {
            co_return;
        }
        // Braking happens only while nothing is pressed. With a key or touch held, the loop goes
        // round without changing the car.
        if (!Engine::Input::AnyKey() && !Engine::Input::GetMouseButton(0)) {
            const Engine::Vec2 v = cc->MyVelocity();
            // Takes off a share of the speed, not a fixed amount: a frame of 0.02 s removes a
            // tenth, so 2 m/s becomes 1.8. The clamp keeps a frame longer than 0.2 s from
            // reversing the car.
            const Engine::Vec2 next = v - v * Engine::Math::Clamp01(Engine::Time::Delta() * kRestBrakeRate);
            cc->SetMyVelocity(next);
            // Signed components, as authored: a car moving left or down is frozen at once.
            if (next.x < kRestSpeed && next.y < kRestSpeed) {
                Freeze2D(cc->carRigid.Get());
                // The wheels have bodies of their own, so freezing the car's body alone would
                // leave them moving.
                Freeze2D(WheelBody(cc->frontwheel));
                Freeze2D(WheelBody(cc->backwheel));
                co_return;
            }
        }
        if (!IsDone) {
            co_return;
        }
    }
}

void FinishCarStabiliser::OnStart() {
    stabilize = false;
}

void FinishCarStabiliser::OnTriggerEnter(Engine::Collider& other) {
    auto* vehicle = other.FindInParents<RearWheelDrive>();
    if (!vehicle) {
        return;
    }
    rwdRigid = vehicle->rigid;
    if (vehicle->carDamageController) {
        vehicle->carDamageController->DisableCollislions();
    }
    // There is no exit handler, so after the first entry the vehicle stays guided for as long as
    // its body exists.
    stabilize = true;
}

void FinishCarStabiliser::OnFrame() {
    if (!stabilize || !rwdRigid) {
        return;
    }
    Engine::Body& body = *rwdRigid;
    // The share of the remaining offset removed in this frame: 0.02 s gives 0.12, so x = 1 becomes
    // 0.88. Only x is drawn to 0; y and z stay as physics left them.
    const float k = Engine::Math::Clamp01(Engine::Time::Delta() * kStabiliseRate);
    const Engine::Vec3 p = body.Position();
    body.SetPosition({p.x - p.x * k, p.y, p.z});
    body.SetAngularVelocity({});
    // Keeping the pitch alone makes yaw and roll fade to zero, while the nose can still follow a
    // slope.
    const float pitch = body.Rotation().EulerAngles().x;
    body.SetRotation(Engine::Quat::Lerp(body.Rotation(), Engine::Quat::Euler({pitch, 0, 0}), k));
    if (auto* camera = CameraMove::Instance()) {
        camera->updatePos = false;
    }
}

void FinishGreenFieldAnimation::OnStart() {
    // Stays off until StartAnimation; otherwise OnFrame would begin scaling as soon as the level
    // starts.
    SetEnabled(false);
}

void FinishGreenFieldAnimation::StartAnimation() {
    // Starting again from zero lets the animation be replayed after it has ended.
    lerpFactor = 0;
    if (objectToEnableOnAnimStart) {
        objectToEnableOnAnimStart->SetActive(true);
    }
    if (objectToDisableOnAnimStart) {
        objectToDisableOnAnimStart->SetActive(false);
    }
    SetEnabled(true);
}

void FinishGreenFieldAnimation::OnFrame() {
    // Eases toward 1.01 rather than 1, so that it passes 1 and ends.
    lerpFactor += (1.01f - lerpFactor) * Engine::Math::Clamp01(Engine::Time::Delta() * speed);
    // The factor can pass 1, so the scales use a clamped copy and end exactly at scale1. With
    // speed 1 it takes about 4.6 s to get there.
    const float t = Engine::Math::Clamp01(lerpFactor);
    for (size_t i = 0; i < transToScale.size(); ++i) {
        // The three lists are matched by index; a transform without both of its scales is left
        // alone.
        if (transToScale[i] && i < scale0.size() && i < scale1.size()) {
            transToScale[i]->SetLocalScale(scale0[i] + (scale1[i] - scale0[i]) * t);
        }
    }
    // Tested after the scales are written, so the last frame has already applied the full end
    // scale.
    if (lerpFactor > 1) {
        if (objectToDisableOnAnimEnd) {
            objectToDisableOnAnimEnd->SetActive(false);
        }
        SetEnabled(false);
    }
}
