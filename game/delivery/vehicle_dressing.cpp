/*
 * Drives a delivery vehicle's smoke, wheel spray and wheel heights frame by frame, and toggles
 * cruise control. The smoke part turns the vehicle's tilt into a factor from -1 to 1 and leaves it
 * on the train container above it. The spray part registers itself on its container and stays
 * disabled until SetParticles picks a type. Wheel heights come from one ray per wheel, cast from
 * points worked out in OnStart. The cruise-control state lives in TrainGameManager, and the button
 * reads it back from there.
 */
#include "game/delivery/vehicle_dressing.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/type.hpp"
#include "engine/input/input.hpp"
#include "engine/core/time.hpp"
#include "engine/physics3d/physics.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/delivery/railcar_controller.hpp"
#include "game/delivery/train_container.hpp"
#include "game/delivery/train_game_manager.hpp"
#include "game/presentation/sfx_manager.hpp"

ENGINE_TYPE(SmokeController, Engine::Component,
            FIELDS(smokeParticleSystem, uphillGradient, downhillGradient, uphillRateOverTime, downhillRateOverTime,
                   inputColor, uphillThreshold, downhillThreshold, slopeMax, speedMultiplier));
ENGINE_ENUM(TruckParticlesController::ParticleType, none, mud, water, snow);
ENGINE_TYPE(TruckParticlesController::ParticleTypeInfo, Engine::NoBase,
            FIELDS(particleType, startColor, maxStartSpeed, maxRateOverTime));
ENGINE_TYPE(TruckParticlesController, Engine::Component, FIELDS(particleType, particlesInfo, railcarController));
ENGINE_TYPE(WheelPositionAdjuster, Engine::Component,
            FIELDS(wheelTransforms, wheelDiameter, wheelMaxUpPosLocal, groundLayer));
ENGINE_TYPE(CruiseControlButton, Engine::Component, FIELDS(enabledIndicator),
            METHODS(SwitchCruiseControlState, SetCruiseControl));

namespace {

const Engine::Color kRestSmoke{0.64f, 0.64f, 0.64f, 1};
constexpr float kConfirmDelay = 0.2f;  ///< Game seconds before the cruise-control confirmation sound.

void PlaySound(SfxManager::ClipType clip) {
    if (auto* sfx = SfxManager::Instance()) {
        sfx->PlaySound(clip);
    }
}

}  // namespace

// Smoke.

float SmokeController::GetTerrainSlope() const {
    return transform().Forward().y;
}

void SmokeController::OnStart() {
    if (smokeParticleSystem) {
        baseEmissionRateOverTime = smokeParticleSystem->rateOverTime;
        baseEmissionRateOverDistance = smokeParticleSystem->rateOverDistance;
        baseSpeed = smokeParticleSystem->startSpeed;
    }
    myTrainContainer = Engine::Ref<TrainContainer>(FindInParents<TrainContainer>(true));
}

void SmokeController::OnFrame() {
    // Full slope is slopeMax, which must not be zero: a forward y of -0.15 over 0.3 gives s =
    // -0.5, and anything steeper than 0.3 is held at 1 or -1.
    const float s = std::clamp(GetTerrainSlope() / slopeMax, -1.0f, 1.0f);
    normalizedSlopeFactor = s;
    if (myTrainContainer) {
        myTrainContainer->targetNormalizedSlopeFactor = s;
    }
    auto* smoke = smokeParticleSystem.Get();
    if (!smoke) {
        return;
    }
    // A held press wins over the slope. Its speed closes in on the target by three times the frame
    // time, so a 0.02 s frame covers 6% of the gap that is left.
    if (Engine::Input::GetMouseButton(0)) {
        needToRestore = true;
        smoke->startColor = inputColor;
        smoke->startSpeed = Engine::Math::Lerp(smoke->startSpeed, baseSpeed * speedMultiplier, Engine::Time::Delta() * 3);
    } else if (s < uphillThreshold) {
        needToRestore = true;
        // Here s is negative, so its sign is flipped for the lookups: -0.5 reads the gradient and
        // the curve at 0.5.
        smoke->startColor = uphillGradient.Evaluate(-s);
        smoke->rateOverTime = uphillRateOverTime.Evaluate(-s);
    } else if (s > downhillThreshold) {
        needToRestore = true;
        smoke->startColor = downhillGradient.Evaluate(std::fabs(s));
        smoke->rateOverTime = downhillRateOverTime.Evaluate(s);
        // Emission by distance thins out as the slope grows: s = 0.25 leaves three quarters of it
        // and s = 1 none.
        smoke->rateOverDistance = baseEmissionRateOverDistance * (1 - s);
    } else if (needToRestore) {
        // The resting values are written once, on the first level frame after a change; the flag
        // keeps later frames from writing them again.
        needToRestore = false;
        smoke->startColor = kRestSmoke;
        smoke->rateOverTime = baseEmissionRateOverTime;
        smoke->rateOverDistance = baseEmissionRateOverDistance;
        smoke->startSpeed = baseSpeed;
    }
}

// Wheel spray.

void TruckParticlesController::OnStart() {
    SetEnabled(false);
    std::vector<Engine::ParticleSystem*> systems;
    object().FindAllInChildren(systems, true);
    for (auto* system : systems) {
        particles_.emplace_back(system);
        // Both rates: an emitter authored to throw spray by the metre would otherwise do so on the road too.
        system->rateOverTime = 0;
        system->rateOverDistance = 0;
    }
    trainContainer = Engine::Ref<TrainContainer>(FindInParents<TrainContainer>(true));
    if (trainContainer) {
        trainContainer->truckParticlesController = Engine::Ref<TruckParticlesController>(this);
    }
    if (!railcarController) {
        railcarController = Engine::Ref<RailcarController>(FindInParents<RailcarController>(true));
    }
}

const TruckParticlesController::ParticleTypeInfo* TruckParticlesController::GetParticle(ParticleType type) const {
    for (const auto& info : particlesInfo) {
        if (info.particleType == type) {
            return &info;
        }
    }
    return nullptr;
}

void TruckParticlesController::SetParticles(ParticleType type) {
    // The pointer aims into particlesInfo, so the list must not be resized while a type is in use.
    // An unlisted type gives null, and UpdateParticles then does nothing.
    currentParticles_ = GetParticle(type);
    SetEnabled(type != ParticleType::none);
    UpdateParticles();
}

void TruckParticlesController::OnFrame() {
    UpdateParticles();
}

void TruckParticlesController::UpdateParticles() {
    if (!currentParticles_) {
        return;
    }
    const float t = std::clamp(Engine::Time::Delta() * 0.5f, 0.0f, 1.0f);
    currentColor = Engine::Color::Lerp(currentColor, currentParticles_->startColor, t);
    // The wheel speed is a factor from 0 to 3, not a share of 1: at 1.5 a maxStartSpeed of 2 gives
    // 3. A negative speed or a missing railcar gives 0.
    const float w = std::clamp(railcarController ? railcarController->currentWheelSpeed : 0.0f, 0.0f, 3.0f);
    currentWheelSpeedMultiplier = w;
    for (const auto& system : particles_) {
        if (system) {
            system->startColor = currentColor;
            system->startSpeed = w * currentParticles_->maxStartSpeed;
            system->rateOverTime = w * currentParticles_->maxRateOverTime;
        }
    }
}

// Wheels on the ground.

void WheelPositionAdjuster::OnStart() {
    initialStartPositions.clear();
    for (const auto& wheel : wheelTransforms) {
        const Engine::Vec3 rest =
            wheel ? wheel->LocalPosition() + Engine::Vec3::Up() * (wheelMaxUpPosLocal - wheelDiameter / 2) : Engine::Vec3{};
        // A missing wheel still gets an entry, which keeps the two lists matched by index.
        initialStartPositions.push_back(rest);
    }
    // This comes after the start points, which use the authored diameter; the ray length and the
    // wheel heights use the smaller one, 0.98 for the default 1.
    wheelDiameter -= 0.02f;
}

void WheelPositionAdjuster::OnFrame() {
    AdjustWheelsPosition();
}

void WheelPositionAdjuster::AdjustWheelsPosition() {
    for (size_t i = 0; i < wheelTransforms.size() && i < initialStartPositions.size(); ++i) {
        auto* wheel = wheelTransforms[i].Get();
        auto* parent = wheel ? wheel->Parent() : nullptr;
        if (!parent) {
            continue;
        }
        const Engine::Vec3 start = parent->TransformPoint(initialStartPositions[i]);
        Engine::RaycastHit hit;
        // The start point and the ray's direction both follow the parent, so they lean with the
        // vehicle. A miss leaves the wheel at its last height.
        if (!Engine::Physics::Raycast(start, -parent->Up(), hit, wheelDiameter, groundLayer)) {
            continue;
        }
        const Engine::Vec3 local = parent->InverseTransformPoint(hit.point);
        Engine::Vec3 position = wheel->LocalPosition();
        // With a diameter of 0.98 and a limit of 0.25, ground at -0.4 puts the wheel at 0.09,
        // while ground at -0.1 would give 0.39 and is cut to 0.25.
        position.y = std::min(local.y + wheelDiameter / 2, wheelMaxUpPosLocal);
        wheel->SetLocalPosition(position);
    }
}

// Cruise control.

void CruiseControlButton::OnStart() {
    SetCruiseControl(false);
}

void CruiseControlButton::SetCruiseControl(bool on) {
    if (auto* manager = TrainGameManager::Instance()) {
        manager->cruiseControllOn = on;
    }
    if (enabledIndicator) {
        enabledIndicator->SetActive(on);
    }
}

void CruiseControlButton::SwitchCruiseControlState() {
    PlaySound(SfxManager::ClipType::buttonDown);
    const auto* manager = TrainGameManager::Instance();
    SetCruiseControl(!(manager && manager->cruiseControllOn));
    // A second tap within the delay drops the pending sound, so a quick pair of taps confirms
    // once, with the state that holds when it plays.
    CancelCalls("ActionWithDelay");
    CallLater("ActionWithDelay", kConfirmDelay, [this] { ActionWithDelay(); });
}

void CruiseControlButton::ActionWithDelay() {
    const auto* manager = TrainGameManager::Instance();
    PlaySound(manager && manager->cruiseControllOn ? SfxManager::ClipType::ticket1 : SfxManager::ClipType::ticket2);
}
