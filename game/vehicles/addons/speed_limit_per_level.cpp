/*
 * Rewrites a speed limit through a multiplier, an optional floor and an optional cap. Callers use
 * the static TryOverrideSpeedLimit, which asks the registered instance and returns its input
 * unchanged when none is alive. Init registers the instance and runs its body once, whichever of
 * creation, enabling or the first Override comes first.
 */
#include "game/vehicles/speed_limit_per_level.hpp"

#include "game/economy/wallet/car_parameter_manager.hpp"

ENGINE_TYPE(SpeedLimitPerLevel, Engine::Component,
            FIELDS(speedLimitMultiplier, clampedSpeedLimit, overideSpeedByLevel, speedLevel, useMinSpeedLimit,
                   minSpeedLimit));

void SpeedLimitPerLevel::OnCreate() {
    Init();
}

void SpeedLimitPerLevel::OnEnable() {
    Init();
}

void SpeedLimitPerLevel::Init() {
    if (isInited) {
        return;
    }
    isInited = true;
    instance_ = Engine::Ref<SpeedLimitPerLevel>(*this);
    const auto* upgrades = CarParameterManager::Instance();
    // With a speedLevel of 0 or less, or without upgrades, the authored cap stays.
    if (overideSpeedByLevel && speedLevel > 0 && upgrades) {
        clampedSpeedLimit = upgrades->GetSpeedLimitValue(speedLevel);
    }
}

float SpeedLimitPerLevel::TryOverrideSpeedLimit(float currentSpeedLimit) {
    auto* level = instance_.Get();
    return level ? level->Override(currentSpeedLimit) : currentSpeedLimit;
}

float SpeedLimitPerLevel::Override(float limit) {
    Init();
    debug_originSpeedLimit = limit;
    const float scaled = speedLimitMultiplier * limit;
    float result = scaled;
    // The floor is tested before the cap: 40 × 0.5 gives 20, which a permitted floor of 25 lifts
    // to 25.
    if (CanUseMinSpeedLimit() && scaled < minSpeedLimit) {
        result = minSpeedLimit;
    } else if (CanUseClampSpeedLimit() && scaled > clampedSpeedLimit) {
        result = clampedSpeedLimit;
    }
    debug_currentSpeedLimit = result;
    return result;
}

void SpeedLimitPerLevel::OnDestroy() {
    // A later instance may have registered itself, so its reference must survive this one's end.
    if (instance_.Get() == this) {
        instance_ = {};
    }
}
