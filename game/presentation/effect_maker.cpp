/*
 * Keeps a pool of particle effects and plays a free one at a requested point. On creation the pool
 * is filled from the settings, each authored effect followed by its copies. Showing an effect
 * marks it busy, and the per-frame pass frees it once none of its systems still runs. CanShow and
 * Show both read that busy flag, so a request that finds no free effect of its type does nothing.
 */
#include "game/presentation/effect_maker.hpp"

#include <algorithm>

#include "engine/core/type.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/scene/scene_object.hpp"

namespace Effects {

ENGINE_ENUM(EffectTypeEnum, WaterSplash, LENGTH);
ENGINE_TYPE(Effect, Engine::Component, FIELDS(effectType, particles, positionOffset));
ENGINE_TYPE(EffectMaker::EffectSettings, Engine::NoBase, FIELDS(effect, bufferCount));
ENGINE_TYPE(EffectMaker, Engine::Component, FIELDS(effects));

void Effect::Show(Engine::Vec3 position) {
    // A busy effect ignores the call, so a splash still playing is not moved to another place.
    if (isUsed_) {
        return;
    }
    isUsed_ = true;
    transform().SetPosition(position + positionOffset);
    for (const auto& system : particles) {
        if (system) {
            system->Play();
        }
    }
}

void Effect::UpdateEffect() {
    if (!isUsed_) {
        return;
    }
    // The result is false for an empty list or one with only null entries, so such an effect is
    // freed at its next update.
    const bool running = std::any_of(particles.begin(), particles.end(),
                                     [](const auto& system) { return system && system->StillRunning(); });
    if (!running) {
        isUsed_ = false;
    }
}

void Effect::Reset(bool clear) {
    if (!isUsed_) {
        return;
    }
    // Reset frees the effect at once instead of waiting for its particles to die, so Show can pick
    // it again straight away.
    isUsed_ = false;
    for (const auto& system : particles) {
        if (system) {
            system->Stop(true, clear ? Engine::StopBehavior::StopEmittingAndClear : Engine::StopBehavior::StopEmitting);
        }
    }
}

void Effect::SetParticles(const std::vector<Engine::Ref<Engine::ParticleSystem>>& systems) {
    if (!systems.empty()) {
        particles = systems;
    }
}

void EffectMaker::OnCreate() {
    ClaimInstance();
    effectsPool_.clear();
    Engine::SceneObject* copiesParent = nullptr;
    // The first setting alone decides the parent, and copies made for the later settings go under
    // it too.
    if (!effects.empty() && effects.front().effect) {
        copiesParent = effects.front().effect->object().Parent();
    }
    for (const EffectSettings& setting : effects) {
        if (!setting.effect) {
            continue;
        }
        effectsPool_.emplace_back(setting.effect);
        // Counting starts at 1 because the authored effect is already in the pool: a bufferCount
        // of 3 adds two copies, and 1 or less adds none.
        for (int i = 1; i < setting.bufferCount; ++i) {
            Engine::SceneObject& copy = Engine::SceneObject::Copy(setting.effect->object(), copiesParent);
            effectsPool_.emplace_back(copy.GetComponent<Effect>());
        }
    }
}

void EffectMaker::OnFrame() {
    for (const auto& effect : effectsPool_) {
        if (effect) {
            effect->UpdateEffect();
        }
    }
}

bool EffectMaker::CanShow(EffectTypeEnum type, int minAvailableCount) const {
    // Zero or a negative count is treated as 1, so a true result means that a Show of the same
    // type made right after it finds an effect.
    const int needed = std::max(1, minAvailableCount);
    int free = 0;
    for (const auto& effect : effectsPool_) {
        if (effect && effect->effectType == type && !effect->IsUsed()) {
            ++free;
        }
    }
    return free >= needed;
}

void EffectMaker::Show(EffectTypeEnum type, Engine::Vec3 position) {
    for (const auto& effect : effectsPool_) {
        if (effect && effect->effectType == type && !effect->IsUsed()) {
            effect->Show(position);
            return;
        }
    }
}

}  // namespace Effects
