/*
 * Gives the train three effects tied to its motion: a rail loop pitched by speed, a locomotive
 * animation that runs at a matching rate, and one random horn with its particles after the jump.
 * OnStart builds the audio sources that the rest relies on. OnFrame then runs UpdateRailLoop until
 * the jump, which ends the loop for good and hands over to the Horn routine. The animation has its
 * own switch, so it keeps following the speed after the loop has ended.
 */
#include "game/presentation/sound/train_sfx.hpp"

#include <algorithm>

#include "engine/animation/animation_player.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/flow/game_manager.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"

ENGINE_TYPE(TrainSfx, Engine::Component,
            FIELDS(trainLoopAtRails, trainHorns, locoAnim, locoAnimMultiplier, hornParticle, useHornParticlePattern,
                   hornParticleAnimPattern, updatePlayingLoop));

namespace {

Engine::AudioSource& AddSource(Engine::SceneObject& object, Engine::AudioClip* clip, bool loop) {
    auto& source = object.AddComponent<Engine::AudioSource>();
    source.playOnAwake = false;
    source.clip = clip;
    source.loop = loop;
    return source;
}

}  // namespace

void TrainSfx::OnStart() {
    rwd = GetComponent<RearWheelDrive>();
    trainLoopAtRailsSource = &AddSource(object(), trainLoopAtRails.Get(), true);
    trainHornsSources.clear();
    // One source per entry, even for an empty clip, so that an index means the same horn here, in
    // trainHorns and in hornParticleAnimPattern.
    for (const auto& horn : trainHorns) {
        trainHornsSources.emplace_back(&AddSource(object(), horn.Get(), false));
    }
}

float TrainSfx::Speed() const {
    return rwd && rwd->rigid ? rwd->rigid->Velocity().Length() : 0.0f;
}

Engine::AnimationState* TrainSfx::LocoState() const {
    return locoAnim ? locoAnim->State("Anim") : nullptr;
}

void TrainSfx::OnFrame() {
    if (updatePlayingLoop) {
        UpdateRailLoop();
    }
    if (updateLocoAnim) {
        if (Engine::AnimationState* state = LocoState()) {
            state->speed = Speed() * locoAnimMultiplier;
        }
    }
}

void TrainSfx::UpdateRailLoop() {
    // Until gameplay begins nothing sounds. The frame that starts the loop returns early, so the
    // pitch follows the speed from the next frame on.
    if (!playingLoop) {
        if (GameManager::inGameplay) {
            playingLoop = true;
            trainLoopAtRailsSource->Play();
            if (locoAnim) {
                locoAnim->Play();
                updateLocoAnim = LocoState() != nullptr;
            }
        }
        return;
    }
    // Pitch rises in a straight line up to 10 m/s and then holds: 5 m/s gives 0.6, while 10 and 25
    // both give 1.2.
    trainLoopAtRailsSource->pitch = 1.2f * std::min(Speed() / 10.0f, 1.0f);
    if (rwd && rwd->afterJump) {
        // Clearing the switch keeps OnFrame from coming back here, so the horn is started once.
        updatePlayingLoop = false;
        trainLoopAtRailsSource->Stop();
        StartRoutine(Horn(Engine::Random::Range(0.5f, 2.0f)), "Horn");
    } else if (!trainLoopAtRailsSource->IsPlaying()) {
        trainLoopAtRailsSource->Play();
    }
}

Engine::Routine TrainSfx::Horn(float delay) {
    co_await Engine::RealSeconds{delay};
    // Keeps the original indexes, since the particle curve is looked up by horn. With clips only
    // at 0 and 2, the list is {0, 2}, and drawing its second entry plays horn 2 with curve 2.
    std::vector<int> present;
    for (size_t i = 0; i < trainHornsSources.size(); ++i) {
        if (trainHornsSources[i] && trainHornsSources[i]->clip) {
            present.push_back(static_cast<int>(i));
        }
    }
    if (present.empty()) {
        co_return;
    }
    const int horn = present[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(present.size())))];
    Engine::AudioSource& source = *trainHornsSources[static_cast<size_t>(horn)];
    source.Play();
    if (hornParticleAnimPattern.empty() || !hornParticle) {
        co_return;
    }
    const float length = source.clip->Length();
    if (useHornParticlePattern && horn < static_cast<int>(hornParticleAnimPattern.size())) {
        const double started = Engine::Time::RealTime();
        while (Engine::Time::RealTime() - started < length) {
            hornParticle->emissionEnabled = hornParticleAnimPattern[static_cast<size_t>(horn)].Evaluate(
                                                static_cast<float>(Engine::Time::RealTime() - started)) > 0.5f;
            co_await Engine::NextFrame{};
        }
    } else {
        // A horn without a curve of its own steams for the whole clip.
        hornParticle->emissionEnabled = true;
        co_await Engine::RealSeconds{length};
    }
    hornParticle->emissionEnabled = false;
}

void TrainSfx::OnCollisionEnter(const Engine::Collision& /*collision*/) {
    // Touches before the delayed jump flag is set leave the animation running.
    if (rwd && rwd->afterJumpWithDelay && locoAnim) {
        locoAnim->Stop();
    }
}
