/*
 * Runs the mixer between Mix and StopMixer: while isMixing is set, each frame moves the backlight
 * towards the slot under the indicator and turns the gear. Both calls do nothing when the mixer is
 * already in the state they ask for, so the tweens aren't started or reversed twice. The sweep
 * itself belongs to the indicator, which is only read here.
 */
#include "game/economy/rewards/blender.hpp"

#include <algorithm>

#include "engine/core/type.hpp"
#include "engine/render/particle_system.hpp"
#include "game/economy/rewards/multiplier_indicator.hpp"
#include "game/economy/sounds.hpp"
#include "game/screens/animated_object.hpp"

ENGINE_TYPE(Blender, Engine::Component,
            FIELDS(particles, anim, indicatorScript, multiplierBacklight, backlightPositions2, rotateGearTran,
                   rotateSpeed, shreederAnims, animatedDoors));

namespace {
constexpr float kBacklightStep = 50;   ///< Canvas units per frame.
constexpr float kGearStopsAt = 0.94f;  ///< Sweep position after which the gear rests.
}  // namespace

void Blender::OnCreate() {
    // Worked out once, so a backlight or position list filled in later stays unused.
    isBacklightAvailable = indicatorScript && multiplierBacklight && !backlightPositions2.empty();
    SetEmission(false);
}

void Blender::SetEmission(bool on) {
    for (const auto& system : particles) {
        if (system) {
            system->emissionEnabled = on;
        }
    }
}

void Blender::Mix() {
    if (isMixing) {
        return;
    }
    isMixing = true;
    for (const auto& system : particles) {
        if (system) {
            system->emissionEnabled = true;
            system->Play();
        }
    }
    for (const auto* list : {&shreederAnims, &animatedDoors}) {
        for (const auto& tween : *list) {
            if (tween) {
                tween->Enable();
            }
        }
    }
}

void Blender::StopMixer() {
    if (!isMixing) {
        return;
    }
    isMixing = false;
    if (anim) {
        anim->DisableLoop();
        anim->EnableRewers();
    }
    SetEmission(false);
    for (const auto& tween : shreederAnims) {
        if (tween) {
            tween->Disable();
        }
    }
    for (const auto& door : animatedDoors) {
        if (door) {
            door->EnableRewers();
        }
    }
    EconomySounds::StopTossingCoins();
}

Engine::Vec3 Blender::GetPosition(int index) const {
    if (backlightPositions2.empty()) {
        return {};
    }
    // With five positions, index 7 gives the last one and -1 the first.
    return backlightPositions2[std::clamp(index, 0, static_cast<int>(backlightPositions2.size()) - 1)];
}

void Blender::OnFrame() {
    if (!isMixing || !indicatorScript) {
        return;
    }
    if (isBacklightAvailable && multiplierBacklight) {
        const auto target = GetPosition(indicatorScript->powerMultiplierIndex);
        // The step is per frame, not per second: a target 120 units away is reached in three
        // frames, of 50, 50 and 20.
        multiplierBacklight->SetLocalPosition(
            Engine::Vec3::MoveTowards(multiplierBacklight->LocalPosition(), target, kBacklightStep));
    }
    // From 0.94 on the gear holds its angle while the backlight goes on following.
    if (rotateGearTran && indicatorScript->positionFactor < kGearStopsAt) {
        const auto turn = Engine::Quat::Euler(rotateSpeed * indicatorScript->TotalAnimationSpeed());
        rotateGearTran->SetLocalRotation(turn * rotateGearTran->LocalRotation());
    }
}
