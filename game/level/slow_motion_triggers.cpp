/*
 * Slows time around an impact and, for buildings, swaps in a prepared interior. SlowPhaseHost owns
 * the timing: a derived class calls StartSlowPhase, a routine sets the global time scale and later
 * puts it back to 1, and the physics step keeps the scale in place meanwhile.
 * SlowMotionTimerTrigger starts a phase from the target's win event, HitParticle from a collider
 * entering its volume. BuildingFloorsController uses the side camera instead and draws its
 * interiors from the scene's shared BuildingsInsideBuffer.
 */
#include "game/level/slow_motion_triggers.hpp"

#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/characters/ragdoll_controller.hpp"
#include "game/characters/ragdoll_skeleton.hpp"
#include "game/level/scene_target.hpp"
#include "game/presentation/camera_move.hpp"
#include "game/presentation/cameras/slow_motion_trigger.hpp"
#include "game/presentation/particle_controller.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"

ENGINE_TYPE(SlowPhaseHost, Engine::Component);
ENGINE_TYPE(SlowMotionTimerTrigger, SlowPhaseHost, FIELDS(duration, newTimeScale), METHODS(EnableSlowMotion));
ENGINE_TYPE(HitParticle, SlowPhaseHost,
            FIELDS(hitParticle, waterParticle, once, activateSlowMotion, slowMotionDuration, slowMotionTS,
                   triggerLayer));
ENGINE_ENUM(BuildingType, blok, house, LENGTH);
ENGINE_TYPE(BuildingsInsideBuffer::InsideBuffer, Engine::NoBase, FIELDS(insideTemplateTrans));
ENGINE_TYPE(BuildingsInsideBuffer, Engine::Component, FIELDS(insidesBuffer));
ENGINE_TYPE(BuildingFloorsController, Engine::Component, FIELDS(myBuildingType));

// ---------------------------------------------------------------------------------------------------------------
// Slow phase

void SlowPhaseHost::StartSlowPhase(std::string name, float timeScale, float duration) {
    // Stopping a phase midway skips its reset, so the slow scale and the running flag stay set
    // until the new phase overwrites them. A restart therefore waits its full duration again. The
    // name is moved away only in the next call, after its last use here.
    StopRoutine(name);
    StartRoutine(SlowPhase(timeScale, duration), std::move(name));
}

// The wait is counted in game time, which runs slow by then: with duration 1 and scale 0.1 it
// lasts 0.1 game seconds, which is 1 real second. The scale must be set before the wait is
// computed from it.
Engine::Routine SlowPhaseHost::SlowPhase(float timeScale, float duration) {
    RagdollSkeleton::WasSlowMotion = true;
    slowScale_ = timeScale;
    Engine::Time::SetScale(timeScale);
    slowPhase_ = true;
    // In game time: the duration in real time while the slow scale holds.
    co_await Engine::GameSeconds{duration * Engine::Time::Scale()};
    slowPhase_ = false;
    Engine::Time::SetScale(1);
}

// The time scale is global, so another writer can change it mid-phase, for example a second host
// whose phase ends and sets 1. Writing it again at each physics step brings this host's scale back
// until its own phase is over.
void SlowPhaseHost::OnPhysicsStep() {
    if (slowPhase_) {
        Engine::Time::SetScale(slowScale_);
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Target slow motion

void SlowMotionTimerTrigger::OnStart() {
    if (auto* target = GetComponent<SceneTarget>()) {
        target->sceneWinEvent.Add(*this, &SlowMotionTimerTrigger::SceneWin);
    }
}

void SlowMotionTimerTrigger::SceneWin(Engine::SceneObject* hitter) {
    // A hitter without a ragdoll controller above it, such as a bare vehicle, wins without slow
    // motion.
    if (hitter != nullptr && hitter->FindInParents<RagdollController>() != nullptr) {
        EnableSlowMotion();
    }
}

void SlowMotionTimerTrigger::EnableSlowMotion() {
    if (auto* camera = CameraMove::Instance()) {
        camera->SetState(CameraMove::State::closeToTarget);
    }
    StartSlowPhase(kRoutineName, newTimeScale, duration);
}

// An override must call the base step, or the scale is no longer held during the phase.
void SlowMotionTimerTrigger::OnPhysicsStep() {
    SlowPhaseHost::OnPhysicsStep();
    slowMotion = SlowPhaseRunning();
}

// ---------------------------------------------------------------------------------------------------------------
// Hit volume

void HitParticle::OnTriggerEnter(Engine::Collider& other) {
    if (hit && once) {
        return;
    }
    if (other.object().Layer() != Engine::Layers::NameToLayer(triggerLayer)) {
        return;
    }
    // Set only after the layer test, so a collider of another layer does not use up a one-time
    // volume.
    hit = true;
    auto* own = GetComponent<Engine::Collider>();
    const Engine::Vec3 contact =
        own ? own->WorldBounds().ClosestPoint(other.transform().Position()) : transform().Position();
    if (hitParticle) {
        auto& copy = Engine::SceneObject::Copy(*hitParticle);
        // The hit effect keeps the volume's own depth in z and takes x and y from the contact; the
        // splash below keeps the volume's height instead, as on a water surface.
        copy.transform().SetPose({contact.x, contact.y, transform().Position().z}, hitParticle->transform().Rotation());
        copy.SetActive(true);
    }
    if (waterParticle) {
        auto& copy = Engine::SceneObject::Copy(*waterParticle);
        copy.transform().SetPose({contact.x, transform().Position().y, contact.z}, Engine::Quat::Identity());
        copy.SetActive(true);
    }
    if (activateSlowMotion) {
        slowMotionActivated = true;
        StartSlowPhase("EnableSloMoCor", slowMotionTS, slowMotionDuration);
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Buildings

Engine::Transform* BuildingsInsideBuffer::InsideBuffer::GetTemplateTransform() {
    if (bufferIndex >= static_cast<int>(insideTemplateTrans.size())) {
        return nullptr;
    }
    // The index moves on with each call and is not wound back here: a list of two gives entry 0,
    // then entry 1, then null. An empty entry still uses up its turn.
    return insideTemplateTrans[static_cast<size_t>(bufferIndex++)].Get();
}

BuildingsInsideBuffer* BuildingsInsideBuffer::Instance() {
    if (!instance_) {
        instance_ = Engine::SceneObject::FindFirst<BuildingsInsideBuffer>(true);
    }
    return instance_.Get();
}

void BuildingsInsideBuffer::OnDestroy() {
    // A second buffer being destroyed must not clear the reference to the one in use.
    if (instance_ == this) {
        instance_ = nullptr;
    }
}

Engine::Transform* BuildingsInsideBuffer::GetInside(BuildingType type) {
    const auto index = static_cast<size_t>(type);
    return index < insidesBuffer.size() ? insidesBuffer[index].GetTemplateTransform() : nullptr;
}

void BuildingFloorsController::OnStart() {
    collider_ = GetComponent<Engine::Collider>();
}

void BuildingFloorsController::OnTriggerEnter(Engine::Collider& other) {
    RearWheelDrive* vehicle = other.FindInParents<RearWheelDrive>();
    if (vehicle == nullptr) {
        return;
    }
    // Switched off before anything else, so the crash plays once, even when no interior is left to
    // show.
    if (collider_) {
        collider_->SetEnabled(false);
    }
    auto* buffer = BuildingsInsideBuffer::Instance();
    // Without a buffer or a remaining interior of this type, the side camera is skipped too and
    // just the wall burst appears.
    if (Engine::Transform* inside = buffer ? buffer->GetInside(myBuildingType) : nullptr) {
        if (auto* sideCamera = SlowMotionCamera::Instance()) {
            sideCamera->EnableSlowMotionCamera(&transform(), kSideCameraSeconds);
        }
        inside->SetPose(transform().Position(), transform().Rotation());
        inside->object().SetActive(true);
    }
    if (auto* particles = ParticleController::Instance()) {
        const Engine::Vec3 at = vehicle->rigid ? vehicle->rigid->Position() : vehicle->transform().Position();
        particles->ShowParticle(at + vehicle->transform().Forward() * kBurstAhead, ParticleController::Type::explosionWall);
    }
}
