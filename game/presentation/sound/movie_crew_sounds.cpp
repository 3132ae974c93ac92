/*
 * Plays a random crew line shortly after the level appears and another when the run stops, both
 * through one source added at start. The opening line is chosen at once but spoken after a delay
 * by a routine, and the closing line replaces the clip when the game manager reports the stop. The
 * sound setting is read at the moment of playing.
 */
#include "game/presentation/sound/movie_crew_sounds.hpp"

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/random.hpp"
#include "engine/core/type.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/level_select_controller.hpp"
#include "game/presentation/sfx_manager.hpp"

ENGINE_TYPE(MovieCrewSounds, Engine::Component, FIELDS(levelStart, levelFail, levelWin, useStartSound));

namespace {

Engine::AudioClip* RandomClip(const std::vector<Engine::Ref<Engine::AudioClip>>& clips) {
    return clips.empty() ? nullptr
                         : clips[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(clips.size())))].Get();
}

}  // namespace

void MovieCrewSounds::OnStart() {
    auto& source = object().AddComponent<Engine::AudioSource>();
    source.playOnAwake = false;
    if (!levelStart.empty()) {
        source.clip = RandomClip(levelStart);
    }
    audioSource = &source;
    if (GameManager* manager = GameManager::Instance()) {
        manager->OnGameplayStop.Add(*this, &MovieCrewSounds::GameplayStop);
    }
    StartRoutine(StartLine(), "StartLine");
}

void MovieCrewSounds::OnDestroy() {
    // The manager may already be gone when the scene is torn down, so it is looked up again rather
    // than assumed.
    if (GameManager* manager = GameManager::Instance()) {
        manager->OnGameplayStop.Remove(*this, &MovieCrewSounds::GameplayStop);
    }
}

Engine::Routine MovieCrewSounds::StartLine() {
    // The pause counts real seconds, so it doesn't stretch or shrink with the speed of game time.
    co_await Engine::RealSeconds{Engine::Random::Range(1.0f, 2.0f)};
    const LevelSelectController* levels = LevelSelectController::Instance();
    const int index = LevelSelectController::CurrentSelectedLevelIndex();
    // The flags count only when the list covers all levels: with 10 levels and 8 flags the crew
    // stays silent even at index 3. The index checks come before the lookup and keep it in range.
    const bool speaks =
        levels && static_cast<int>(useStartSound.size()) >= static_cast<int>(levels->LevelParameters().size()) &&
        index >= 0 && index < static_cast<int>(useStartSound.size()) && useStartSound[static_cast<size_t>(index)];
    if (SfxManager::AudioEnabled() && speaks && audioSource) {
        audioSource->Play();
    }
}

void MovieCrewSounds::GameplayStop() {
    if (!audioSource) {
        return;
    }
    const auto& lines = GameManager::win ? levelWin : levelFail;
    if (!lines.empty()) {
        audioSource->clip = RandomClip(lines);
    }
    if (SfxManager::AudioEnabled()) {
        audioSource->Play();
    }
}
