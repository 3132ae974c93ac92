/*
 * Holds three independent helpers that drive groups of particle systems. ParticlesEnabler gathers
 * the systems of its object once, switches them together behind a flag, and can hide the object at
 * once or later. ParticlesManager plays the listed ramp effects and copies an impact object into
 * the scene, limited by real time. ParticlesOnInput ties emission to the primary mouse button.
 */
#include "game/presentation/particle_effects.hpp"

#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/input/input.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/flow/scene_lookup.hpp"

using Engine::ParticleSystem;

ENGINE_TYPE(ParticlesEnabler, Engine::Component, FIELDS(disableObjectAtAwake, startParticlesAtStart),
            METHODS(EnableParticles, DisableObject));
ENGINE_TYPE(ParticlesManager, Engine::Component,
            FIELDS(rampParticles, hitGroundParticle, hitWaterParticle, hitLavaParticle), METHODS(PlayRampParticles));
ENGINE_TYPE(ParticlesOnInput, Engine::Component);

namespace {

// Replaces the list with what is found. The Refs read as null once a system is destroyed, which is
// why the loops below test each one.
void CollectSystems(const Engine::SceneObject& root, std::vector<Engine::Ref<ParticleSystem>>& out) {
    std::vector<ParticleSystem*> found;
    root.FindAllInChildren(found, true);
    out.assign(found.begin(), found.end());
}

}  // namespace

// Runs from OnCreate or from an earlier call that needs the list, whichever comes first. The
// search is done once, so systems added later are not picked up.
void ParticlesEnabler::Collect() {
    if (!inited_) {
        inited_ = true;
        CollectSystems(object(), particles_);
    }
}

void ParticlesEnabler::OnCreate() {
    Collect();
    if (disableObjectAtAwake) {
        object().SetActive(false);
    }
}

void ParticlesEnabler::OnStart() {
    if (startParticlesAtStart) {
        EnableParticles();
    }
}

void ParticlesEnabler::EnableParticles() {
    Collect();
    if (isEnabled_) {
        return;
    }
    isEnabled_ = true;
    // Comes before Play, as OnCreate or an earlier disable may have hidden the object.
    object().SetActive(true);
    for (const auto& system : particles_) {
        if (system) {
            // The list already holds the systems further down, so each is played by itself.
            system->Play(false);
        }
    }
}

void ParticlesEnabler::DisableParticles() {
    DisableParticles(false, 0);
}

void ParticlesEnabler::DisableParticles(bool disbaleObject, float disableDelay) {
    Collect();
    if (!isEnabled_) {
        return;
    }
    isEnabled_ = false;
    for (const auto& system : particles_) {
        if (system) {
            system->Stop(false);
        }
    }
    Hide(disbaleObject, disableDelay);
}

void ParticlesEnabler::DisableAndClearParticles() {
    DisableAndClearParticles(false, 0);
}

// Unlike DisableParticles, this also works when the group is already off: particles still fading
// after an earlier stop are cleared, and the request to hide is carried out. The old flag is kept
// because the loop needs it after the reset.
void ParticlesEnabler::DisableAndClearParticles(bool disbaleObject, float disableDelay) {
    Collect();
    const bool wasEnabled = isEnabled_;
    isEnabled_ = false;
    for (const auto& system : particles_) {
        if (!system) {
            continue;
        }
        if (wasEnabled) {
            system->Stop(false, Engine::StopBehavior::StopEmittingAndClear);
        }
        system->Clear(false);
    }
    Hide(disbaleObject, disableDelay);
}

void ParticlesEnabler::Hide(bool disbaleObject, float disableDelay) {
    if (!disbaleObject) {
        return;
    }
    // A delay under a millisecond counts as none and hides the object within this call.
    if (disableDelay < 0.001f) {
        DisableObject();
    } else {
        CallLater(DisableObjectInvoke, disableDelay, [this] { DisableObject(); });
    }
}

void ParticlesEnabler::SetColor(Engine::Color color) {
    Collect();
    for (const auto& system : particles_) {
        if (system) {
            system->startColor = color;
        }
    }
}

void ParticlesEnabler::DisableObject() {
    object().SetActive(false);
}

ParticlesManager* ParticlesManager::Instance() {
    return SceneLookup<ParticlesManager>::Find();
}

void ParticlesManager::PlayRampParticles() {
    for (const auto& system : rampParticles) {
        if (system) {
            system->Play();
        }
    }
}

void ParticlesManager::ShowHitGroundParticles(Engine::Vec3 position, Engine::Quat rotation, float /*scale*/,
                                              float interval) {
    const double now = Engine::Time::RealTime();
    // With `interval` 0.5 an impact at 10.0 blocks such calls up to and including 10.5. An
    // interval of 0 skips the time test but still stores its own time.
    if (!hitGroundParticle || (interval != 0 && now <= groundParticleTime_)) {
        return;
    }
    Engine::SceneObject& impact = Engine::SceneObject::Copy(*hitGroundParticle);
    impact.transform().SetPose(position, rotation);
    groundParticleTime_ = now + interval;
}

void ParticlesOnInput::OnStart() {
    CollectSystems(object(), particles_);
    SetEmission(false);
}

void ParticlesOnInput::OnFrame() {
    // Release is tested first, so a press and release within one frame leaves emission off.
    if (Engine::Input::GetMouseButtonUp(0)) {
        SetEmission(false);
    } else if (Engine::Input::GetMouseButtonDown(0)) {
        SetEmission(true);
    }
}

void ParticlesOnInput::SetEmission(bool on) {
    for (const auto& system : particles_) {
        if (system) {
            system->emissionEnabled = on;
        }
    }
}
