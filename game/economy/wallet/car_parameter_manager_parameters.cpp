// What the upgrade levels make of the 3D vehicle.

#include "engine/core/math.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/economy/wallet/car_parameter_manager.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/level_select_controller.hpp"
#include "game/flow/multi_project_type_config.hpp"
#include "game/modes/live_ops/live_ops_manager.hpp"
#include "game/modes/math_multiplier_controller.hpp"
#include "game/vehicles/speed_limit_per_level.hpp"

using MultiProject::MultiProjectTypeEnum;

namespace {

/// Games that read each parameter from a curve by its own level.
inline constexpr MultiProject::VariantSet kCurveParameterVariants{MultiProjectTypeEnum::Sorvane,
                                                                  MultiProjectTypeEnum::SorvaneFPV};
/// Ragdoll and simulator games that read the curves by the average of engine and boost.
inline constexpr MultiProject::VariantSet kAverageCurveParameterVariants{
    MultiProjectTypeEnum::Virelle,  MultiProjectTypeEnum::Nimbrel, MultiProjectTypeEnum::Talvessa,
    MultiProjectTypeEnum::Mirobel,  MultiProjectTypeEnum::Zephon,  MultiProjectTypeEnum::Durnalt,
    MultiProjectTypeEnum::Pemvaro,  MultiProjectTypeEnum::Istrand, MultiProjectTypeEnum::Olvenna,
    MultiProjectTypeEnum::Hestrel,  MultiProjectTypeEnum::Bralvin, MultiProjectTypeEnum::Lorquin,
    MultiProjectTypeEnum::Amberlo,  MultiProjectTypeEnum::Seftavi, MultiProjectTypeEnum::Gravold,
    MultiProjectTypeEnum::Marrowin, MultiProjectTypeEnum::Fennoch, MultiProjectTypeEnum::Quarlin};

constexpr int kBlendMidLevel = 100;  ///< Where the blends reach the level-100 set.

// Progress isn't limited here, so callers clamp it first; 10 to 20 at 0.25 gives 12.5.
float Blend(float from, float to, float progress) {
    return from + (to - from) * progress;
}

/// A divisor of 0 steps counts as reached, not as a division by zero.
float Progress(float level, int steps) {
    // Level 25 of 50 steps gives 0.5. With 0 steps, level 0 gives 0 and level 1 already gives 1.
    // Nothing caps the result: level 60 of 50 gives 1.2.
    return steps == 0 ? (level > 0 ? 1.0f : 0.0f) : level / static_cast<float>(steps);
}

}  // namespace

// Takes one of three paths, chosen by the current game: curves by own level, curves by average
// level, or blends between parameter sets. Each path writes only the fields it uses, so the rest
// of `currentParameters` keeps what it held before; the two curve paths leave torque and friction
// alone, for instance.
void CarParameterManager::UpdateCurrentCarParameters() {
    const bool perLevel = useUpgradesPerLevel;
    int e = perLevel ? engineUpgradeIndexPerLevel() : engineUpgradeIndex();
    int b = perLevel ? tiresUpgradeIndexPerLevel() : tiresUpgradeIndex();
    const int o = offlineEarningUpgradeIndex();
    auto& p = currentParameters;

    // Set before the paths part, from the engine level as bought: neither the fake curve nor a
    // live-ops mission changes the speed limit.
    p.speedLimit = SpeedLimitPerLevel::TryOverrideSpeedLimit(GetSpeedLimitValue(e));

    if (kCurveParameterVariants.HasCurrent()) {
        if (useFakeParametersFrom0To100Curve) {
            // Remaps a level of up to 100 through a curve over 0 to 1: level 50, where the curve
            // gives 0.7, becomes 70. Higher levels pass through unchanged.
            const auto fake = [&](int level) {
                return level > 100
                           ? level
                           : Engine::Math::RoundToInt(100 * fakeParametersFrom0To100Curve.Evaluate(level * 0.01f));
            };
            e = fake(e);
            b = fake(b);
        }
        // The engine level drives acceleration and time scale, the boost level both flying values.
        // Coins use the offline-earning level, which is never remapped.
        p.speedAcceleratioForce = parameterSpeedAccelerationCurve.Evaluate(static_cast<float>(e));
        p.startTimeScale = timeScaleCurve.Evaluate(static_cast<float>(e));
        p.flyingBoost = parameterFlyingForceCurve.Evaluate(static_cast<float>(b));
        p.maxUpVelocity = parameterMaxUpVelocityCurve.Evaluate(static_cast<float>(b));
        p.coinsMultiplier = parameterCoinsMultiplierCurve.Evaluate(static_cast<float>(o));
        return;
    }

    if (kAverageCurveParameterVariants.HasCurrent()) {
        // Kept as a float so that uneven levels count: engine 3 and boost 4 read the curves at
        // 3.5.
        float t = (static_cast<float>(e) + static_cast<float>(b)) * 0.5f;
        if (MultiProject::IsCurrent(MultiProjectTypeEnum::Virelle)) {
            // Its first two levels are tuned for a weak vehicle, whatever was bought before.
            const int running = LevelSelectController::TotalLevelID();
            if (running == 1) {
                // Engine 10 and boost 6 average 8, which is cut to 4 here; an average of 3 stays
                // 3.
                t = Engine::Math::Clamp(t, 0.0f, 4.0f);
            } else if (running == 2) {
                t = Engine::Math::Clamp(t, 0.0f, 7.0f);
            }
        }
        p.speedAcceleratioForce = parameterSpeedAccelerationCurve.Evaluate(t);
        p.startTimeScale = timeScaleCurve.Evaluate(t);
        p.flyingBoost = parameterFlyingForceCurve.Evaluate(t);
        p.maxUpVelocity = parameterMaxUpVelocityCurve.Evaluate(t);
        p.coinsMultiplier = parameterCoinsMultiplierCurve.Evaluate(static_cast<float>(o));
        return;
    }

    // A mission's levels replace the bought ones for engine and boost, but not for coins. Without
    // a manager instance the bought levels stay. This must come before the average and the blends,
    // which read `e` and `b`.
    if (GameManager::liveOps) {
        if (auto* liveOps = LiveOpsManager::Instance()) {
            liveOps->InitMissions(false);
            e = liveOps->CurrentMission().engineUpgrade;
            b = liveOps->CurrentMission().boostUpgrade;
        }
    }

    // Picks the two sets to blend and returns how far to go between them. Level 100 itself still
    // belongs to the lower pair; level 150 lies halfway from `maxParameters` to
    // `max200Parameters`, and levels from 200 up stay at the latter.
    const auto stage = [&](float level, float lowProgress, const CarParameters*& from, const CarParameters*& to) {
        if (level <= kBlendMidLevel) {
            from = &minParameters;
            to = &maxParameters;
            float progress = lowProgress;
            if (useFakeParametersFrom0To100Curve) {
                // The curve gets the progress before the clamp, so it may be asked for a point
                // beyond 1, and what it returns is clamped afterwards.
                progress = fakeParametersFrom0To100Curve.Evaluate(progress);
            }
            return Engine::Math::Clamp01(progress);
        }
        from = &maxParameters;
        to = &max200Parameters;
        return Engine::Math::Clamp01((level - kBlendMidLevel) / 100.0f);
    };
    const float average = (static_cast<float>(e) + static_cast<float>(b)) * 0.5f;

    const CarParameters* from = nullptr;
    const CarParameters* to = nullptr;
    // The average only affects the progress within the lower pair; which pair is used still
    // depends on the engine's own level. Engine 40 and boost 20 with 100 steps give 0.3 instead of
    // 0.4.
    const float engineLow =
        Progress(useAvgParametersFrom0To100Curve ? average : static_cast<float>(e), engineUpgradeSteps);
    const float ep = stage(static_cast<float>(e), engineLow, from, to);
    p.torque = Blend(from->torque, to->torque, ep);
    p.accelerationBoost = Blend(from->accelerationBoost, to->accelerationBoost, ep);
    p.jumpBoost = Blend(from->jumpBoost, to->jumpBoost, ep);
    p.startTimeScale = timeScaleCurve.Evaluate(static_cast<float>(e));

    // With averaging on, boost is divided by the engine's step count too, so in the lower pair
    // both halves of the vehicle advance alike.
    const float boostLow = useAvgParametersFrom0To100Curve ? Progress(average, engineUpgradeSteps)
                                                           : Progress(static_cast<float>(b), tiresUpgradeSteps);
    const float bp = stage(static_cast<float>(b), boostLow, from, to);
    p.frictionSlip = Blend(from->frictionSlip, to->frictionSlip, bp);
    p.frictionValue = Blend(from->frictionValue, to->frictionValue, bp);
    p.flyingBoost = Blend(from->flyingBoost, to->flyingBoost, bp);
    p.flyingBoostTime = Blend(from->flyingBoostTime, to->flyingBoostTime, bp);

    // Coins follow the same two ranges as `stage`, but use neither the average nor the fake curve.
    if (o <= kBlendMidLevel) {
        const float op = Engine::Math::Clamp01(Progress(static_cast<float>(o), offlineEarningsUpgradeSteps));
        p.coinsMultiplier = Blend(minParameters.coinsMultiplier, maxParameters.coinsMultiplier, op);
    } else {
        const float op = Engine::Math::Clamp01((static_cast<float>(o) - kBlendMidLevel) / 100.0f);
        p.coinsMultiplier = Blend(maxParameters.coinsMultiplier, max200Parameters.coinsMultiplier, op);
    }
}

float CarParameterManager::GetSpeedLimitValue(int level) const {
    return speedLimitCurve.Evaluate(static_cast<float>(level));
}

float CarParameterManager::GetCurrentCoinMultiplier() const {
    return currentParameters.coinsMultiplier;
}

float CarParameterManager::GetStartTimeScale() const {
    // The order sets the priority: a `MathMultiplierController` in the scene forces normal speed
    // even in live ops, and live ops outranks the upgrade value, which is as fresh as the last
    // `UpdateCurrentCarParameters`.
    if (Engine::SceneObject::FindFirst<MathMultiplierController>(true)) {
        return 1;
    }
    if (GameManager::liveOps) {
        return LiveOpsManager::liveOpsTimeScale();
    }
    return currentParameters.startTimeScale;
}
