/*
 * Turns a vehicle upgrade level into the rider's velocities and, where the level asks for it, into
 * wheel torque. Velocities take the clamped share of the upgrade range, pass it through the curve
 * and blend between two vectors; torque uses the share directly. Camera offsets are written once
 * at start, while torque is set on each start-game event until the component is destroyed.
 */
#include "game/flow/level_versions/level_upgrades.hpp"

#include <algorithm>

#include "engine/core/type.hpp"
#include "game/economy/wallet/car_parameter_manager.hpp"
#include "game/presentation/camera_move.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"

ENGINE_TYPE(LevelUpgrades, Engine::Component,
            FIELDS(minUpgradeLvl, maxUpgradeLvl, startVelocityMin, startVelocityMax, flyingVelocityMin,
                   flyingVelocityMax, curve, noLandingAnimation, ragdollHitEndDelay, changeCameraDeltaVector1,
                   DeltaVector1, changeCameraDeltaVector2, DeltaVector2, showResultAfterSkip, changeVehicleTorque,
                   minMaxTorque));

namespace {

Engine::Vec3 Blend(Engine::Vec3 from, Engine::Vec3 to, float t) {
    return from + (to - from) * t;
}

}  // namespace

void LevelUpgrades::OnCreate() {
    ins_ = this;
}

void LevelUpgrades::OnStart() {
    if (auto* camera = CameraMove::Instance()) {
        if (changeCameraDeltaVector1) {
            camera->deltaVector1 = DeltaVector1;
        }
        if (changeCameraDeltaVector2) {
            camera->deltaVector2 = DeltaVector2;
        }
    }
    if (changeVehicleTorque && !subscribed_) {
        RearWheelDrive::AdditionalEvents::OnStartGameEvent.Add(*this, &LevelUpgrades::ApplyVehicleTorque);
        subscribed_ = true;
    }
}

void LevelUpgrades::OnDestroy() {
    // A newer instance may already have registered itself; clearing without this check would drop
    // it.
    if (ins_.Get() == this) {
        ins_ = nullptr;
    }
    RearWheelDrive::AdditionalEvents::OnStartGameEvent.Remove(*this, &LevelUpgrades::ApplyVehicleTorque);
}

float LevelUpgrades::StraightFactor(float upgradeLevel) const {
    const float span = maxUpgradeLvl - minUpgradeLvl;
    if (span == 0) {
        return upgradeLevel >= maxUpgradeLvl ? 1.0f : 0.0f;  // A level with one upgrade level: a step.
    }
    // Levels outside the range hold its end values; with a range of 2 to 6, level 3 gives 0.25 and
    // level 9 gives 1.
    return std::clamp((upgradeLevel - minUpgradeLvl) / span, 0.0f, 1.0f);
}

float LevelUpgrades::BlendFactor(float upgradeLevel) const {
    // Clamped again because a curve can overshoot between its keys, which would push velocities
    // past their authored limits.
    return std::clamp(curve.Evaluate(StraightFactor(upgradeLevel)), 0.0f, 1.0f);
}

Engine::Vec3 LevelUpgrades::GetStartingVelocity(float upgradeLevel) const {
    return Blend(startVelocityMin, startVelocityMax, BlendFactor(upgradeLevel));
}

Engine::Vec3 LevelUpgrades::GetFlyingVelocity(float upgradeLevel) const {
    return Blend(flyingVelocityMin, flyingVelocityMax, BlendFactor(upgradeLevel));
}

void LevelUpgrades::ApplyVehicleTorque() {
    const auto* upgrades = CarParameterManager::Instance();
    // Without the manager the upgrade level counts as 0. For range 2 to 6, level 5 and torques 100
    // to 300, s is 0.75 and the torque 250.
    const float s = StraightFactor(upgrades ? upgrades->MaxUpgradesLvl() : 0.0f);
    RearWheelDrive::SetMaxTorque(minMaxTorque.x + (minMaxTorque.y - minMaxTorque.x) * s);
}
