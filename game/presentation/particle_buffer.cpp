/*
 * Serves effects from a ring of particle systems, so a show makes no new object. OnStart fills the
 * ring from one model and leaves the elements inactive; each show then takes one through Next,
 * which wakes and moves it, and emits or plays on it. Elements are not handed back: once the index
 * comes round, the one used longest ago is taken again, even if it still plays.
 */
#include "game/presentation/particle_buffer.hpp"

#include "engine/core/type.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/scene/scene_object.hpp"

using Engine::ParticleSystem;
using Engine::Vec3;

ENGINE_TYPE(ParticleBuffer, Engine::Component, FIELDS(firstParticle, particlesBufforCount, singleEmitCount));

void ParticleBuffer::OnStart() {
    particleObjs_.clear();
    particleTrans_.clear();
    particleSystems_.clear();
    bufferIndex_ = 0;
    if (particlesBufforCount <= 0 || !firstParticle) {
        return;
    }
    for (int i = 0; i < particlesBufforCount; ++i) {
        ParticleSystem* system = firstParticle.Get();
        // Element 0 is the model itself and the rest are copies under this object, so a pool of
        // 100 makes 99 copies.
        if (i > 0) {
            Engine::SceneObject& copy = Engine::SceneObject::Copy(firstParticle->object(), &object());
            system = copy.GetComponent<ParticleSystem>();
        }
        system->object().SetActive(false);
        particleObjs_.emplace_back(system->object());
        particleTrans_.emplace_back(system->transform());
        particleSystems_.emplace_back(system);
    }
}

ParticleSystem* ParticleBuffer::Element(int index) const {
    return index >= 0 && index < Size() ? particleSystems_[static_cast<size_t>(index)].Get() : nullptr;
}

ParticleSystem* ParticleBuffer::Next(Vec3 position) {
    if (particleSystems_.empty()) {
        return nullptr;
    }
    const auto index = static_cast<size_t>(bufferIndex_);
    // The turn moves on before the element is checked, so a destroyed one cannot block the ring.
    // With 3 elements the index goes 0, 1, 2, 0; the empty check above keeps the modulo from
    // dividing by zero.
    bufferIndex_ = (bufferIndex_ + 1) % Size();
    ParticleSystem* system = particleSystems_[index].Get();
    if (system == nullptr) {
        return nullptr;  // Destroyed with its object by someone else; its turn passes.
    }
    system->object().SetActive(true);
    system->transform().SetPosition(position);
    return system;
}

void ParticleBuffer::ShowParticle(Vec3 position, Engine::Color color) {
    if (particleSystems_.empty()) {
        return;
    }
    // Tints the element that Next is about to take, so the index is only read here; the call below
    // advances it.
    if (ParticleSystem* next = particleSystems_[static_cast<size_t>(bufferIndex_)].Get()) {
        next->startColor = color;
    }
    ShowParticle(position, singleEmitCount);
}

void ParticleBuffer::ShowParticle(Vec3 position) {
    ShowParticle(position, singleEmitCount);
}

void ParticleBuffer::ShowParticle(Vec3 position, int emitCount) {
    if (ParticleSystem* system = Next(position)) {
        system->Emit(emitCount);
    }
}

void ParticleBuffer::EnableEmission(Vec3 position) {
    if (ParticleSystem* system = Next(position)) {
        system->emissionEnabled = true;
        if (!system->IsPlaying()) {
            system->Play();
        }
    }
}

// EnableEmission tells its caller nothing about the element it took, so emission is switched off
// across the whole pool.
void ParticleBuffer::DisableEmission() {
    for (const auto& system : particleSystems_) {
        if (system && system->emissionEnabled) {
            system->emissionEnabled = false;  // What was emitted lives out its time.
        }
    }
}

void ParticleBuffer::PlayParticles(Vec3 position) {
    if (ParticleSystem* system = Next(position)) {
        system->Play();
    }
}

void ParticleBuffer::PlayParticles(Vec3 position, const Engine::Transform& lookAt) {
    if (ParticleSystem* system = Next(position)) {
        // The direction runs from the effect to the target: at (0, 0, 0) with a target at (0, 0,
        // 5) it is (0, 0, 5).
        system->transform().SetRotation(Engine::Quat::LookRotation(lookAt.Position() - position, Vec3::Up()));
        system->Play();
    }
}

void ParticleBuffer::PlayParticles(Vec3 position, Engine::Quat rotation) {
    if (ParticleSystem* system = Next(position)) {
        system->transform().SetRotation(rotation);
        system->Play();
    }
}

void ParticleBuffer::StopParticles(bool clear) {
    for (const auto& system : particleSystems_) {
        if (!system || !system->IsPlaying()) {
            continue;
        }
        system->Stop();  // With the systems below it.
        // Without `clear` the object stays active, so that its live particles can fade out.
        if (clear) {
            system->Clear();
            system->object().SetActive(false);
        }
    }
}
