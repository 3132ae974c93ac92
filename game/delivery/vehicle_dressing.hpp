#pragma once
// What dresses a delivery vehicle: exhaust smoke that follows the slope (and feeds it to the speed), wheel spray
// on rough ground, wheels kept on the ground, and the cruise-control button.

#include <vector>

#include "engine/core/color.hpp"
#include "engine/core/curve.hpp"
#include "engine/core/gradient.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/physics3d/physics_types.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class ParticleSystem;
class SceneObject;
class Transform;
}  // namespace Engine
class RailcarController;
class TrainContainer;

/// The exhaust: measures the slope, hands it to the vehicle, and shades and thickens the smoke with it.
class SmokeController : public Engine::Component {
public:
    Engine::Ref<Engine::ParticleSystem> smokeParticleSystem;
    Engine::Gradient uphillGradient;
    Engine::Gradient downhillGradient;
    Engine::Curve uphillRateOverTime;
    Engine::Curve downhillRateOverTime;
    Engine::Color inputColor{0, 0, 0, 1};
    float uphillThreshold = -0.001f;
    float downhillThreshold = 0.001f;
    float slopeMax = 0.3f;  ///< Vertical share of the forward direction that counts as full slope.
    float speedMultiplier = 2;

    Engine::Ref<TrainContainer> myTrainContainer;
    float baseEmissionRateOverTime = 0;
    float baseEmissionRateOverDistance = 0;
    float baseSpeed = 0;
    bool needToRestore = false;
    float normalizedSlopeFactor = 0;

    float GetTerrainSlope() const;

protected:
    void OnStart() override;
    void OnFrame() override;
};

/// Mud, water or snow thrown from the wheels on rough ground, as strong as the wheels spin.
class TruckParticlesController : public Engine::Component {
public:
    enum class ParticleType : int32_t { none = 0, mud = 1, water = 2, snow = 3 };
    struct ParticleTypeInfo {
        ParticleType particleType = ParticleType::none;
        Engine::Color startColor;
        float maxStartSpeed = 0;
        float maxRateOverTime = 0;
    };

    ParticleType particleType = ParticleType::none;  ///< Not read.
    std::vector<ParticleTypeInfo> particlesInfo;
    Engine::Ref<RailcarController> railcarController;
    Engine::Ref<TrainContainer> trainContainer;
    Engine::Color currentColor;
    float currentWheelSpeedMultiplier = 0;

    void SetParticles(ParticleType type);
    const ParticleTypeInfo* GetParticle(ParticleType type) const;
    void UpdateParticles();

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    std::vector<Engine::Ref<Engine::ParticleSystem>> particles_;
    const ParticleTypeInfo* currentParticles_ = nullptr;
};

/// Keeps each wheel of a trailer on the ground with a short ray down from its rest point.
class WheelPositionAdjuster : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::Transform>> wheelTransforms;
    float wheelDiameter = 1;         ///< Metres.
    float wheelMaxUpPosLocal = 0.25f;  ///< Highest local height of a wheel.
    uint32_t groundLayer = Engine::kAllLayers;
    std::vector<Engine::Vec3> initialStartPositions;

    void AdjustWheelsPosition();

protected:
    void OnStart() override;
    void OnFrame() override;
};

/// Holds the throttle for the player.
class CruiseControlButton : public Engine::Component {
public:
    Engine::Ref<Engine::SceneObject> enabledIndicator;

    void SetCruiseControl(bool on);
    void SwitchCruiseControlState();
    void ActionWithDelay();

protected:
    void OnStart() override;
};
