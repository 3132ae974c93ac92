#pragma once
// The finish of the car-type race, and the wheel effects inside a chunk.

#include <vector>

#include "engine/core/curve.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"
#include "game/flow/scene_singleton.hpp"

namespace Engine {
class ParticleSystem;
class Transform;
}  // namespace Engine
class AnimatedObject;
class CarType;

/// After a win: picks the platform the winner stops on by its perfect count, and raises the flags it passes.
class ChunkFinish : public SceneSingleton<ChunkFinish> {
public:
    std::vector<Engine::Ref<Engine::Transform>> platforms;  ///< Index k for perfect count k + 1.
    std::vector<Engine::Ref<AnimatedObject>> flagAnims;     ///< In driving order.

    void EnableChunk(CarType& car, int multiplier);
    /// The winner is still before its stop point, 10 units short of the platform.
    bool CheckPosition() const;
    int MultiplierCount() const { return multiplierCount_; }
    Engine::Vec3 TargetPos() const { return targetPos_; }
    int CurrentFlagIndex() const { return currentFlagIndex_; }

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    std::vector<Engine::Ref<Engine::Transform>> flagPositions_;
    int multiplierCount_ = 0;
    Engine::Ref<CarType> car_;
    Engine::Vec3 targetPos_;
    int currentFlagIndex_ = -1;
};

/// Dust, spray or sparks at one wheel of the player's vehicle while it drives on the chunk holding the effect.
class ChunkParticles : public Engine::Component {
public:
    Engine::Ref<Engine::ParticleSystem> particles;  ///< Its own when unset.
    bool useSpeedMultiplier = false;
    Engine::Curve speedMultiplierFactor = Engine::Curve::Linear(0, 1, 1, 0);
    int wheelIndex = -1;  ///< -1 none.

    void Init();
    void Enable(CarType& car, float speedMultiplier, bool ignoreMove);
    void UpdateParticles(CarType& car);
    void Disable();

protected:
    void OnCreate() override { Init(); }

private:
    bool WheelValid(const CarType& car) const;

    float baseRateOverTime_ = 0;
    float baseRateOverDistance_ = 0;
    int ignoreFrames_ = 0;
    bool inited_ = false;
};
