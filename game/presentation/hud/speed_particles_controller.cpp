/*
 * Sets the emission rate of one particle system from a body's speed, frame by frame. The component
 * starts disabled with a rate of zero; ShowParticle enables it, and HideParticle returns it to
 * that state. FadeOutParticle works through emissionFactor, which OnFrame multiplies into the
 * rate.
 */
#include "game/presentation/hud/speed_particles_controller.hpp"

#include "engine/core/math.hpp"
#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/flow/multi_project_type_config.hpp"
#include "game/flow/scene_lookup.hpp"

ENGINE_TYPE(SpeedParticlesController, Engine::Component, FIELDS(bodyRigid, particle, emissionFactor));

using MultiProject::MultiProjectTypeEnum;

namespace {

// Games whose speed lines keep their own heading instead of turning with the body's velocity.
constexpr MultiProject::VariantSet kFixedHeadingVariants{
    MultiProjectTypeEnum::Sorvane,  MultiProjectTypeEnum::SorvaneFPV, MultiProjectTypeEnum::Virelle,
    MultiProjectTypeEnum::Nimbrel,  MultiProjectTypeEnum::Talvessa,   MultiProjectTypeEnum::Mirobel,
    MultiProjectTypeEnum::Zephon,   MultiProjectTypeEnum::Durnalt,    MultiProjectTypeEnum::Pemvaro,
    MultiProjectTypeEnum::Istrand,  MultiProjectTypeEnum::Olvenna,    MultiProjectTypeEnum::Hestrel,
    MultiProjectTypeEnum::Bralvin,  MultiProjectTypeEnum::Amberlo,    MultiProjectTypeEnum::Gravold,
    MultiProjectTypeEnum::Marrowin, MultiProjectTypeEnum::Quarlin};

}  // namespace

SpeedParticlesController* SpeedParticlesController::Instance() {
    return SceneLookup<SpeedParticlesController, true>::Find();
}

void SpeedParticlesController::OnStart() {
    // A system that is already assigned wins over one found on the object.
    if (!particle) {
        particle = GetComponent<Engine::ParticleSystem>();
    }
    SetRate(0);
    SetEnabled(false);
}

void SpeedParticlesController::SetRate(float perSecond) {
    if (particle) {
        particle->rateOverTime = perSecond;
    }
}

void SpeedParticlesController::ShowParticle() {
    SetEnabled(true);
}

void SpeedParticlesController::HideParticle() {
    // The particle system is a separate component that keeps the last rate it was given, so the
    // rate has to be zeroed as well as this component disabled.
    SetRate(0);
    SetEnabled(false);
}

void SpeedParticlesController::FadeOutParticle() {
    StartRoutine(FadeOut(), "FadeOut");
}

void SpeedParticlesController::OnFrame() {
    if (!bodyRigid) {
        return;
    }
    const Engine::Vec3 velocity = bodyRigid->Velocity();
    // A velocity of almost zero has no direction to look along, so a body at rest leaves the lines
    // at their last heading.
    if (!kFixedHeadingVariants.HasCurrent() && velocity.Length() > 1e-5f) {
        transform().SetRotation(Engine::Quat::LookRotation(velocity));
    }
    // At 30 m/s a factor of 1 gives 30 particles a second, and a factor of 0.5 gives 15.
    SetRate(velocity.Length() * emissionFactor);
}

Engine::Routine SpeedParticlesController::FadeOut() {
    while (true) {
        co_await Engine::NextFrame{};
        // The factor falls by 1 per second whatever the frame rate, so a fade from 1 takes about
        // one second and one from 2 about two.
        emissionFactor -= Engine::Time::Delta();
        if (emissionFactor <= 0) {
            SetRate(0);
            SetEnabled(false);
            co_return;
        }
    }
}
