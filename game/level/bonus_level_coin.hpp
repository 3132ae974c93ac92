#pragma once
// The coins along the bonus level's track.

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class Collider;
class Material;
class Renderer;
class Transform;
}  // namespace Engine

/// A spinning coin of the bonus level. Each one collected is worth 100 more than the one before, and it swells and
/// fades as it goes. The bonus result page pays what the level's coins add up to.
class BonusLevelCoin : public Engine::Component {
public:
    static inline float rotationOffset = 0;  ///< Yaw of the next coin, degrees; 20 more per coin.
    static inline int coinsMultiplier = 0;   ///< Coins collected so far in the level.
    static inline int totalCoinsReward = 0;  ///< What the level's coins pay.
    static inline int& totalCoins = totalCoinsReward;  ///< The same, under the name the economy reads.

    Engine::Vec3 rotateSpeed{0, 180, 0};  ///< Degrees per real second.
    Engine::Ref<Engine::Transform> trans;
    Engine::Ref<Engine::Renderer> rend;
    Engine::Ref<Engine::Material> getCoinMaterial;  ///< The look of a collected coin, shared by every coin.
    bool pickup = false;
    float alpha = 0;             ///< From 1 down after the pickup.
    Engine::Vec3 s1{1, 1, 1};    ///< Local scale at full alpha.
    Engine::Vec3 s2{3, 3, 3};    ///< Local scale at no alpha.

    /// What the level's hit points add to the reward.
    static void AddTotalCoins(int value) { totalCoinsReward += value; }

protected:
    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;
    void OnTriggerEnter(Engine::Collider& other) override;

private:
    void Collect();
};
