/*
 * Applies a scene's flame colour and burning sound to the selected car. The stock burnout clip is
 * muted on creation if either sound flag is set; the car itself is restyled in SelectedCar, which
 * runs on each selection event and once from OnStart if a car is already loaded.
 */
#include "game/vehicles/cosmetics/burning_particles_color_changer.hpp"

#include <algorithm>

#include "game/presentation/particle_effects.hpp"
#include "game/presentation/sfx_play_handler.hpp"
#include "game/screens/animated_object.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"

ENGINE_TYPE(BurningParticlesColorChanger, Engine::Component,
            FIELDS(disableBurningSound, useNewBurningSound, newBurningClip, newStartColor));

void BurningParticlesColorChanger::OnCreate() {
    // With both flags set the new clip still plays, since disableBurningSound only mutes the
    // burnout type.
    if (!useNewBurningSound && !disableBurningSound) {
        return;
    }
    if (auto* sound = SfxManager::Instance()) {
        sound->IgnoreClipType(SfxManager::ClipType::burnout, true);
    }
}

void BurningParticlesColorChanger::OnStart() {
    NewCarCounterManager::SelectedCarEvent.Add(*this, &BurningParticlesColorChanger::SelectedCar);
    auto* roster = NewCarCounterManager::Instance();
    // A car loaded before this subscription sent its event too early to be heard, so it is handled
    // here.
    if (roster && roster->IsCarLoaded()) {
        SelectedCar(roster->SelectedCarSettings());
    }
}

void BurningParticlesColorChanger::OnDestroy() {
    NewCarCounterManager::SelectedCarEvent.Remove(*this, &BurningParticlesColorChanger::SelectedCar);
}

void BurningParticlesColorChanger::SelectedCar(const NewCarCounterManager::CarSettings& /*carSettings*/) {
    auto* roster = NewCarCounterManager::Instance();
    auto* car = roster ? roster->CarScript() : nullptr;
    // The car comes from the roster, not from the event's argument, and without one the old
    // reference is cleared.
    rwd = car ? Engine::Ref<RearWheelDrive>(*car) : Engine::Ref<RearWheelDrive>();
    if (!car) {
        return;
    }
    if (useNewBurningSound) {
        ReplaceBurningSound(*car);
    }
    for (const auto& flames : car->burningPartciles) {
        if (auto* live = flames.Get()) {
            live->SetColor(newStartColor);
        }
    }
}

void BurningParticlesColorChanger::ReplaceBurningSound(RearWheelDrive& car) {
    for (const auto& anim : car.burningAnims) {
        auto* live = anim.Get();
        auto* player = live ? live->GetComponent<SfxPlayHandler>() : nullptr;
        if (!player) {
            continue;
        }
        const auto& clips = player->Clips();
        // Only the first player that lists burnout is changed. Its list then holds just
        // newBurningClip, so unless that is burnout itself, a repeated selection passes it over.
        if (std::find(clips.begin(), clips.end(), SfxManager::ClipType::burnout) == clips.end()) {
            continue;
        }
        player->StopSfx(-1, 1, 1);
        player->SetClips({newBurningClip});
        player->InvokePlaySfx();
        return;
    }
}
