/*
 * Drives scripted scenery in three ways: routines that wait in game seconds, per-frame movement of
 * a transform, and velocity or torque given to a physics body. The sequences and formations wait
 * for a call to StartSequence or Activate, unless a flag starts them in OnStart. The aircraft, and
 * the rock without its own start flag, instead listen for GameManager's OnGameplayStart and drop
 * that subscription in OnDestroy. A null entry, body or manager is skipped.
 */
#include "game/level/scene_vehicles.hpp"

#include <cmath>

#include "engine/animation/animation_player.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/input/input.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/flow/game_manager.hpp"

ENGINE_TYPE(ConvoyController, Engine::Component, FIELDS(animations, delay, startManually), METHODS(StartSequence));
ENGINE_TYPE(HelicoptersController, Engine::Component, FIELDS(animations, startDelay, animationsDelay),
            METHODS(StartSequence));
ENGINE_TYPE(PlaneController, Engine::Component, FIELDS(autoStart, speed, planesParent), METHODS(Activate));
ENGINE_TYPE(PlanesTrigger, Engine::Component, FIELDS(planes), METHODS(Activate));
ENGINE_TYPE(Airplane, Engine::Component,
            FIELDS(activateOnInputUp, fixedVelocity, lerpSpeedSpeed, lerpRotationSpeed, targetRotationEuler,
                   flyUpDelay, flyUpRotation, currentFixedVelocity),
            METHODS(FlyUp));
ENGINE_TYPE(Asteroida, Engine::Component, FIELDS(minTorque, maxTorque, playOnStart));

namespace {

constexpr float kAttitudeReached = 0.1f;  ///< Degrees.
constexpr float kSpeedReached = 0.05f;    ///< m/s.

// Starts an entry by activating its object; no clip is played from here. A null entry does
// nothing, but the caller still waits after it, so later entries keep their time slots.
void ActivateEntry(const std::vector<Engine::Ref<Engine::AnimationPlayer>>& animations, size_t index) {
    if (auto* player = animations[index].Get()) {
        player->object().SetActive(true);
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// Sequences

void ConvoyController::OnStart() {
    if (!startManually) {
        StartSequence();
    }
}

void ConvoyController::StartSequence() { StartRoutine(Sequence()); }

// The wait follows each entry, so the first appears at once: with a delay of 1.5 and three entries
// they switch on at 0, 1.5 and 3 seconds.
Engine::Routine ConvoyController::Sequence() {
    for (size_t i = 0; i < animations.size(); ++i) {
        ActivateEntry(animations, i);
        co_await Engine::GameSeconds{delay};
    }
}

void HelicoptersController::StartSequence() { StartRoutine(Sequence()); }

Engine::Routine HelicoptersController::Sequence() {
    co_await Engine::GameSeconds{startDelay};
    for (size_t i = 0; i < animations.size(); ++i) {
        ActivateEntry(animations, i);
        co_await Engine::GameSeconds{animationsDelay};
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Plane formations

void PlaneController::OnStart() {
    if (auto* planes = planesParent.Get()) {
        planes->SetActive(false);
    }
    if (autoStart) {
        Activate();
    }
}

void PlaneController::Activate() {
    if (auto* planes = planesParent.Get()) {
        planes->SetActive(true);
    }
    moveInProgress = true;
}

void PlaneController::OnFrame() {
    if (moveInProgress) {
        // Scaling by the frame time keeps the speed independent of the frame rate: 10 m/s over a
        // 0.02 s frame moves 0.2 m. The forward axis is read again each frame, so turning the
        // object bends its path.
        transform().SetPosition(transform().Position() + transform().Forward() * (speed * Engine::Time::Delta()));
    }
}

void PlanesTrigger::Activate() {
    for (auto& entry : planes) {
        if (auto* plane = entry.Get()) {
            plane->Activate();
        }
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Airplane

void Airplane::OnStart() {
    targetRotation = Engine::Quat::Euler(targetRotationEuler);
    body = GetComponent<Engine::Body>();
    if (auto* b = body.Get()) {
        // Kinematic until Fly, so gravity and other forces leave the aircraft where it was placed.
        b->SetKinematic(true);
    }
    if (auto* manager = GameManager::Instance()) {
        manager->OnGameplayStart.Add(*this, &Airplane::HandleGameplayStart);
    }
    SetEnabled(false);
}

void Airplane::OnDestroy() {
    if (auto* manager = GameManager::Instance()) {
        manager->OnGameplayStart.Remove(*this, &Airplane::HandleGameplayStart);
    }
}

void Airplane::HandleGameplayStart() {
    SetEnabled(true);
    if (activateOnInputUp) {
        // Cleared as it is used, so a later gameplay start would go straight to Fly.
        activateOnInputUp = false;
        waitForInputUp = true;
        return;
    }
    Fly();
}

void Airplane::Fly() {
    if (auto* b = body.Get()) {
        b->SetKinematic(false);
    }
    lerpRotation = true;
    lerpSpeed = true;
    if (flyUpDelay > 1) {
        CallLater("FlyUp", flyUpDelay, [this] { FlyUp(); });
    }
}

// Changes only the target attitude; OnFrame turns toward it at the same lerpRotationSpeed, and the
// flight path follows the turning -up axis.
void Airplane::FlyUp() {
    targetRotation = Engine::Quat::Euler(flyUpRotation);
    lerpRotation = true;
}

void Airplane::OnFrame() {
    if (waitForInputUp) {
        if (!Engine::Input::GetMouseButtonUp(0)) {
            return;
        }
        waitForInputUp = false;
        Fly();
    }
    auto* b = body.Get();
    if (!b) {
        return;
    }
    const float dt = Engine::Time::Delta();
    if (lerpRotation) {
        const Engine::Quat current = b->Rotation();
        const float angle = Engine::Quat::Angle(current, targetRotation);
        const float step = lerpRotationSpeed * dt;
        // Snapping within one step plus 0.1 degrees also keeps the division below away from a zero
        // angle and its fraction under 1. At 4 degrees a second and a 0.02 s frame the step is
        // 0.08: an angle of 0.17 snaps, while 50 degrees gives a Slerp fraction of 0.0016.
        if (angle - step <= kAttitudeReached) {
            b->SetRotation(targetRotation);
            lerpRotation = false;
        } else {
            b->SetRotation(Engine::Quat::Slerp(current, targetRotation, step / angle));
        }
    }
    if (lerpSpeed) {
        // A linear ramp: at 4 m/s² a 0.02 s frame adds at most 0.08 m/s, so going from 0 to 40 m/s
        // takes about 10 seconds.
        currentFixedVelocity = Engine::Math::MoveTowards(currentFixedVelocity, fixedVelocity, lerpSpeedSpeed * dt);
        if (fixedVelocity - currentFixedVelocity < kSpeedReached) {
            currentFixedVelocity = fixedVelocity;
            lerpSpeed = false;
        }
    }
    // Written anew each frame, so it replaces whatever gravity or a collision did to the velocity
    // since the last one.
    b->SetVelocity(-(b->Rotation() * Engine::Vec3::Up()) * currentFixedVelocity);
}

// ---------------------------------------------------------------------------------------------------------------
// Asteroida

void Asteroida::OnStart() {
    if (playOnStart) {
        Spin();
    } else if (auto* manager = GameManager::Instance()) {
        manager->OnGameplayStart.Add(*this, &Asteroida::Spin);
    }
}

void Asteroida::OnDestroy() {
    if (auto* manager = GameManager::Instance()) {
        manager->OnGameplayStart.Remove(*this, &Asteroida::Spin);
    }
}

// Each axis draws its own value, so the direction of the spin varies as well as its rate.
// VelocityChange ignores mass, so the range means the same for heavy and light rocks.
void Asteroida::Spin() {
    auto* b = GetComponent<Engine::Body>();
    if (!b) {
        return;
    }
    const Engine::Vec3 spin(Engine::Random::Range(minTorque, maxTorque), Engine::Random::Range(minTorque, maxTorque),
                            Engine::Random::Range(minTorque, maxTorque));
    b->AddTorque(spin, Engine::ForceKind::VelocityChange);
}
