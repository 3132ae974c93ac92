#pragma once
// Splashes where bodies hit water: a small pool of authored effects, each busy until its particles have died.

#include <cstdint>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"
#include "game/flow/scene_singleton.hpp"

namespace Engine {
class ParticleSystem;
}

namespace Effects {

enum class EffectTypeEnum : int32_t {
    WaterSplash = 0,
    LENGTH = 1,  ///< The count.
};

/// One pooled effect: its particle systems, played together at a point.
class Effect : public Engine::Component {
public:
    EffectTypeEnum effectType = EffectTypeEnum::WaterSplash;
    std::vector<Engine::Ref<Engine::ParticleSystem>> particles;
    Engine::Vec3 positionOffset;  ///< Added to the point it is shown at, metres.

    bool IsUsed() const { return isUsed_; }
    void SetIsUsed(bool used) { isUsed_ = used; }

    /// When free: busy from now on, moved to the point and played.
    void Show(Engine::Vec3 position);
    /// Frees it once none of its particle systems runs any more.
    void UpdateEffect();
    void Reset(bool clear);
    /// Replaces the systems, unless `systems` is empty.
    void SetParticles(const std::vector<Engine::Ref<Engine::ParticleSystem>>& systems);

private:
    bool isUsed_ = false;
};

class EffectMaker : public SceneSingleton<EffectMaker> {
public:
    struct EffectSettings {
        Engine::Ref<Effect> effect;  ///< The authored effect, the first of its kind in the pool.
        int bufferCount = 1;         ///< How many of it the pool holds, the authored one included.
    };

    std::vector<EffectSettings> effects;

    /// At least max(1, `minAvailableCount`) effects of the type are free.
    bool CanShow(EffectTypeEnum type, int minAvailableCount = 1) const;
    /// The first free effect of the type, in pool order; nothing when all are busy.
    void Show(EffectTypeEnum type, Engine::Vec3 position);

    int PoolCount() const { return static_cast<int>(effectsPool_.size()); }

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    std::vector<Engine::Ref<Effect>> effectsPool_;
};

}  // namespace Effects
