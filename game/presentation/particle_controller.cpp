/*
 * Routes effect requests to the pool of the given type. The calls look the pool up with Buffer and
 * pass their other arguments on to it, and the pool picks the element; a type without a pool makes
 * the call do nothing. The one state kept beside the pools is the time of the last rate-limited
 * show, shared by all types.
 */
#include "game/presentation/particle_controller.hpp"

#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/flow/scene_lookup.hpp"
#include "game/presentation/particle_buffer.hpp"

using Engine::Vec3;
using Type = ParticleController::Type;

ENGINE_ENUM(ParticleController::Type, sparkles, finishParticle, destroyParticles, hitParticles, shredderParticles,
            explosionWall, waterSmallSplash);
ENGINE_TYPE(ParticleController, Engine::Component, FIELDS(particleBuffers));

ParticleController* ParticleController::Instance() {
    return SceneLookup<ParticleController>::Find();
}

ParticleBuffer* ParticleController::Buffer(Type type) const {
    const auto index = static_cast<size_t>(type);
    // Neither end of the range is taken for granted: with 6 pools the indexes 0 to 5 are valid and
    // waterSmallSplash (6) gives null.
    if (static_cast<int32_t>(type) < 0 || index >= particleBuffers.size()) {
        return nullptr;
    }
    return particleBuffers[index].Get();
}

void ParticleController::ShowParticle(Vec3 position, Type type, Engine::Color color) {
    if (ParticleBuffer* buffer = Buffer(type)) {
        buffer->ShowParticle(position, color);
    }
}

void ParticleController::ShowParticle(Vec3 position, Type type) {
    if (ParticleBuffer* buffer = Buffer(type)) {
        buffer->ShowParticle(position);
    }
}

void ParticleController::ShowParticle(Vec3 position, Type type, int emitCount) {
    if (ParticleBuffer* buffer = Buffer(type)) {
        buffer->ShowParticle(position, emitCount);
    }
}

// Only this overload reads or sets the time, so the others are neither held back by it nor delay
// it. After a show at 10.0, a call with `minInterval` 0.5 is dropped before 10.5 and shows at
// 10.5.
void ParticleController::ShowParticle(Vec3 position, Type type, int emitCount, float minInterval) {
    ParticleBuffer* buffer = Buffer(type);
    const double now = Engine::Time::GameTime();
    if (buffer == nullptr || now < lastShowTime_ + minInterval) {
        return;
    }
    // Set only once a pool was found, so a request for an absent one does not use up the interval.
    lastShowTime_ = now;
    buffer->ShowParticle(position, emitCount);
}

void ParticleController::EnableEmission(Vec3 position, Type type) {
    if (ParticleBuffer* buffer = Buffer(type)) {
        buffer->EnableEmission(position);
    }
}

void ParticleController::DisableEmission(Type type) {
    if (ParticleBuffer* buffer = Buffer(type)) {
        buffer->DisableEmission();
    }
}

void ParticleController::PlayParticles(Vec3 position, Type type) {
    if (ParticleBuffer* buffer = Buffer(type)) {
        buffer->PlayParticles(position);
    }
}

void ParticleController::PlayParticles(Vec3 position, Type type, const Engine::Transform& lookAt) {
    if (ParticleBuffer* buffer = Buffer(type)) {
        buffer->PlayParticles(position, lookAt);
    }
}

void ParticleController::PlayParticles(Vec3 position, Engine::Quat rotation, Type type) {
    if (ParticleBuffer* buffer = Buffer(type)) {
        buffer->PlayParticles(position, rotation);
    }
}

void ParticleController::StopParticles(Type type, bool clear) {
    if (ParticleBuffer* buffer = Buffer(type)) {
        buffer->StopParticles(clear);
    }
}
