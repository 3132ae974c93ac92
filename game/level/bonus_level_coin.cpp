#include "game/level/bonus_level_coin.hpp"

#include <algorithm>

#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/render/material.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/economy/rewards/points_manager.hpp"

ENGINE_TYPE(BonusLevelCoin, Engine::Component, FIELDS(rotateSpeed, getCoinMaterial, s1, s2));

namespace {

constexpr float kYawStep = 20;    ///< Degrees between consecutive coins.
constexpr int kCoinWorth = 100;   ///< Times the coin's place in the order of collection.
constexpr const char* kAlphaProperty = "AlphaModifierText";

}  // namespace

void BonusLevelCoin::OnStart() {
    trans = &transform();
    rend = GetComponent<Engine::Renderer>();
    rotationOffset += kYawStep;
    trans->Rotate({0, rotationOffset, 0});
    rotateSpeed = {0, 180, 0};
    s1 = {1, 1, 1};
    s2 = {3, 3, 3};
}

void BonusLevelCoin::OnTriggerEnter(Engine::Collider& other) {
    // Any body takes the coin, a piece of debris too; the ground it hangs over and the zones it lies in do not, nor
    // does the camera's lens volume.
    if (!pickup && !other.IsTrigger() && other.AttachedBody()) {
        Collect();
    }
}

void BonusLevelCoin::Collect() {
    if (rend && getCoinMaterial) {
        rend->SetSharedMaterial(getCoinMaterial.Get());
    }
    coinsMultiplier += 1;
    const int points = coinsMultiplier * kCoinWorth;
    if (auto* notes = PointsManager::Instance()) {
        notes->ShowHitNotification(transform().Position(), points, false);
    }
    totalCoinsReward += points;
    pickup = true;
    alpha = 1;
}

void BonusLevelCoin::OnFrame() {
    const float dt = Engine::Time::UnscaledDelta();
    trans->Rotate(rotateSpeed * dt);
    if (!pickup) {
        return;
    }
    if (getCoinMaterial) {
        getCoinMaterial->SetFloat(kAlphaProperty, alpha);
    }
    trans->SetLocalScale(s2 + (s1 - s2) * std::clamp(alpha, 0.0f, 1.0f));
    alpha -= dt;
    if (alpha < 0) {
        object().SetActive(false);
    }
}

void BonusLevelCoin::OnDestroy() {
    rotationOffset = 0;
    coinsMultiplier = 0;
    totalCoinsReward = 0;
}
