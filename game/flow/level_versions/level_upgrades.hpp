#pragma once
// How far a level scene lets the vehicle's upgrades carry the rider, and a few of the level's own switches.

#include "engine/core/curve.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"

/// Per level scene: the rider's launch and flying speeds grow with the vehicle's upgrades between two upgrade
/// levels; the level may also move the follow camera and set the vehicle's torque from its upgrades.
class LevelUpgrades : public Engine::Component {
public:
    float minUpgradeLvl = 0;                  ///< Upgrade level of the minimum values.
    float maxUpgradeLvl = 0;                  ///< Upgrade level of the maximum values; authored apart from the minimum.
    Engine::Vec3 startVelocityMin{0, 0, 5};   ///< Rider's launch velocity at the minimum, m/s.
    Engine::Vec3 startVelocityMax{0, 0, 15};  ///< At the maximum, m/s.
    Engine::Vec3 flyingVelocityMin;           ///< m/s.
    Engine::Vec3 flyingVelocityMax;           ///< m/s.
    Engine::Curve curve{
        std::vector<Engine::Keyframe>{{0, 0, 0, 0}, {1, 1, 0, 0}}};  ///< Normalised upgrade level to blend factor.
    bool noLandingAnimation = false;                                 ///< A won run plays no landing animation.
    bool ragdollHitEndDelay = false;  ///< A lost run ends a moment after the rider's hit.
    bool changeCameraDeltaVector1 = false;
    Engine::Vec3 DeltaVector1;
    bool changeCameraDeltaVector2 = false;
    Engine::Vec3 DeltaVector2;
    bool showResultAfterSkip = false;  ///< The skip button ends the run with the result page.
    bool changeVehicleTorque = false;  ///< The vehicle's torque follows its upgrades at each start.
    Engine::Vec2 minMaxTorque;         ///< Torque at the minimum (x) and at the maximum (y).

    /// The last level upgrades created; absent once destroyed.
    static LevelUpgrades* Ins() { return ins_.Get(); }

    Engine::Vec3 GetStartingVelocity(float upgradeLevel) const;
    Engine::Vec3 GetFlyingVelocity(float upgradeLevel) const;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    /// Blend factor through `curve`, 0..1.
    float BlendFactor(float upgradeLevel) const;
    /// Share of the way from the minimum to the maximum upgrade level, 0..1, without the curve.
    float StraightFactor(float upgradeLevel) const;
    void ApplyVehicleTorque();

    static inline Engine::Ref<LevelUpgrades> ins_;
    bool subscribed_ = false;
};
