/*
 * Plays sound effects through one audio source per clip, indexed by ClipType. Instance finds the
 * scene's manager and has Initialise build the sources; the calls that play, stop or change a
 * sound check IsClipAvailable before they dereference SourceOf. As a clip has a single source,
 * playing it again restarts it or leaves it running, and never layers it. The sound and music
 * switches are process-wide, while sources, remembered volumes and the ignore list belong to the
 * instance.
 */
#include "game/presentation/sfx_manager.hpp"

#include <algorithm>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/random.hpp"
#include "engine/core/type.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/economy/rewards/fortune_wheel_popup.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/multi_project_type_config.hpp"
#include "game/flow/player_prefs_value.hpp"

using Engine::AudioSource;
using ClipType = SfxManager::ClipType;

ENGINE_ENUM(SfxManager::ClipType, flag, boostStart, boostLoop, buttonDown, crashCoins, resultPageTick, resultPageShow,
            pointsShow, pointsHide, skidmarksLoop, engineStart, engineLoop, upgrade, buttonSlide, carHit1, carHit2,
            carHit3, carHitHorn, flyLoop, resultPageTick2, szlabanCrack, waterSplash, buttonInactive,
            engineElectricLoop, ragdollHit1, ragdollHit2, ragdollHit3, ragdollHit4, ragdollHit5, ragdollHit6,
            ragdollHit7, enginePlaneLoop, pickupCoin, skateboardLoop, boostStartSorvane, flyLoopSorvane, rain,
            thunderShort, thunderLong, engineLoopMedium, pickupCoinShort, bikeEngineLoop, ragdollHitUgh, pizzaSay,
            hitmetal, gear1, gear2, gear3, gear4, gear5, gear6, glassBreak1, glassBreak2, glassBreak3, woodBreak1,
            woodBreak2, spikesHit, shredderLoop, shredderHit1, shredderHit2, shredderHit3, truckSirens, blender,
            resultPageMultiplierAnimStop, ticket1, ticket2, coin, brokenBone1, brokenBone2, bounceCartoon, fanfare,
            slap, hitbyCar, planeFalcon, planeCessna, planeHelicopter, eggTimer, universalHit1, universalHit2,
            universalHit3, wallBricks1, wallBricks2, wallCement, bush1, bush2, burnout);
ENGINE_TYPE(SfxManager, Engine::Component,
            FIELDS(clips, sfxOnObject, sfxOffObject, musicOnObject, musicOffObject, ignoringClips),
            METHODS(SwitchSoundEnabled, SwitchMusicEnabled, PlayButtonDownSound));

namespace {

/// The variants whose sounds change pitch and volume outside runs too (menus that drive a vehicle).
inline constexpr MultiProject::VariantSet kPitchOutsideRunVariants{MultiProject::MultiProjectTypeEnum::Dravello,
                                                                   MultiProject::MultiProjectTypeEnum::Lunaveth};

// The two switches: process-wide, surviving scene reloads. 1 is on, anything else off.
PlayerPrefsValue& SfxState() {
    static PlayerPrefsValue state("sfxEnabled", 1);
    return state;
}
PlayerPrefsValue& MusicState() {
    static PlayerPrefsValue state("musicEnabled", 1);
    return state;
}

Engine::Ref<SfxManager>& CachedInstance() {
    static Engine::Ref<SfxManager> instance;
    return instance;
}

void SetActive(const std::vector<Engine::Ref<Engine::SceneObject>>& objects, bool active) {
    for (const auto& object : objects) {
        if (object) {
            object->SetActive(active);
        }
    }
}

// Writes only on a change. Switching on also sets the listener volume back to 1; the listener is
// common to sound and music, so switching one of them off leaves it alone.
void WriteSwitch(PlayerPrefsValue& state, bool enabled) {
    const int value = enabled ? 1 : 0;
    if (state.ValueInt() == value) {
        return;
    }
    state.SetInt(value);
    if (enabled) {
        Engine::AudioListener::SetVolume(1);
    }
}

}  // namespace

SfxManager* SfxManager::Instance() {
    auto& cached = CachedInstance();
    // The Ref goes empty when its manager is destroyed, so the next call searches again and builds
    // the sources of the new one. While the scene has no manager, each call searches and returns
    // null.
    if (!cached) {
        cached = Engine::SceneObject::FindFirst<SfxManager>();
        if (cached) {
            cached->Initialise();
        }
    }
    return cached.Get();
}

void SfxManager::Initialise() {
    audioSources_.clear();
    clipVolumes_.clear();
    audioSources_.reserve(clips.size());
    clipVolumes_.reserve(clips.size());
    for (const std::string& name : clips) {
        auto& source = object().AddComponent<AudioSource>();
        source.playOnAwake = false;
        // An empty name still gets a source, only without a clip, so that list positions and
        // ClipType stay in step.
        if (!name.empty()) {
            source.clip = Engine::AudioClip::Named(name);
        }
        audioSources_.emplace_back(source);
        clipVolumes_.push_back(source.volume);
    }
    RefreshSfxPictures();
    RefreshMusicPictures();
}

AudioSource* SfxManager::SourceOf(ClipType clip) const {
    const auto index = static_cast<size_t>(clip);
    if (static_cast<int32_t>(clip) < 0 || index >= audioSources_.size()) {
        return nullptr;
    }
    return audioSources_[index].Get();
}

// Asks for a source at the index, a clip in it and no entry in `ignoringClips`. The sound switch
// is not part of the answer, so callers that depend on it test SfxEnabled themselves.
bool SfxManager::IsClipAvailable(ClipType clip) const {
    const AudioSource* source = SourceOf(clip);
    return source != nullptr && source->clip &&
           std::find(ignoringClips.begin(), ignoringClips.end(), clip) == ignoringClips.end();
}

void SfxManager::PlaySound(ClipType clip) {
    if (!IsClipAvailable(clip) || !SfxEnabled()) {
        return;
    }
    AudioSource& source = *SourceOf(clip);
    // The source keeps the settings of its last play, perhaps a loop at another pitch, so all of
    // them are set anew.
    source.loop = false;
    source.volume = 1;
    source.pitch = 1;
    source.SetTime(0);
    source.Play();
}

void SfxManager::PlaySound(ClipType clip, float volume, float pitch, float delay, float startTime, bool loop) {
    if (!IsClipAvailable(clip) || !SfxEnabled()) {
        return;
    }
    AudioSource& source = *SourceOf(clip);
    if (loop && source.IsPlaying()) {
        return;  // A loop that runs goes on as it is.
    }
    source.loop = loop;
    source.volume = volume;
    source.pitch = pitch;
    source.SetTime(startTime);
    if (delay > 0.001f) {
        source.PlayDelayed(delay);
    } else {
        source.Play();
    }
}

// Lets a sound that still plays finish, where PlaySound without a loop would start it over.
void SfxManager::PlaySoundIfCan(ClipType clip, float volume, float pitch, float delay, float startTime, bool loop) {
    if (IsClipAvailable(clip) && !SourceOf(clip)->IsPlaying()) {
        PlaySound(clip, volume, pitch, delay, startTime, loop);
    }
}

void SfxManager::PlaySoundLoop(ClipType clip) {
    PlaySoundLoop(clip, 1, 1);
}

// Pitch comes before volume here, the reverse of PlaySound.
void SfxManager::PlaySoundLoop(ClipType clip, float pitch, float volume) {
    if (!IsClipAvailable(clip) || !SfxEnabled()) {
        return;
    }
    AudioSource& source = *SourceOf(clip);
    if (source.IsPlaying()) {
        return;
    }
    source.loop = true;
    source.volume = volume;
    source.pitch = pitch;
    source.Play();
}

void SfxManager::PlayButtonDownSound() {
    PlaySound(ClipType::buttonDown);
}

void SfxManager::StopSound(ClipType clip) {
    if (IsClipAvailable(clip) && SfxEnabled() && SourceOf(clip)->IsPlaying()) {
        SourceOf(clip)->Stop();
    }
}

void SfxManager::PauseSound(ClipType clip) {
    if (IsClipAvailable(clip) && SfxEnabled() && SourceOf(clip)->IsPlaying()) {
        SourceOf(clip)->Pause();
    }
}

bool SfxManager::IsPlaying(ClipType clip) const {
    return IsClipAvailable(clip) && SourceOf(clip)->IsPlaying();
}

float SfxManager::GetSoundPitch(ClipType clip) const {
    return IsClipAvailable(clip) ? SourceOf(clip)->pitch : 1.0f;
}

// Lets pitch and volume change during a run, while the fortune wheel shows, in the variants listed
// above, or when the caller forces it.
bool SfxManager::Gate(bool forceInGameplay) const {
    return forceInGameplay || FortuneWheelPopup::IsShowed || kPitchOutsideRunVariants.HasCurrent() ||
           GameManager::inGameplay;
}

void SfxManager::SetSoundPitch(ClipType clip, float pitchVal, bool forceInGameplay) {
    if (IsClipAvailable(clip) && SfxEnabled() && SourceOf(clip)->IsPlaying() && Gate(forceInGameplay)) {
        SourceOf(clip)->pitch = pitchVal;
    }
}

void SfxManager::SetSoundVolume(ClipType clip, float volumeVal, bool forceInGameplay) {
    if (!IsClipAvailable(clip) || !SourceOf(clip)->IsPlaying() || !Gate(forceInGameplay)) {
        return;
    }
    // Remembered even while sound is off, so that SwitchSoundEnabled can bring it back: a loop set
    // to 0.3 in silence returns at 0.3. The index is valid because a source was found and both
    // lists are filled together.
    clipVolumes_[static_cast<size_t>(clip)] = volumeVal;
    if (SfxEnabled()) {
        SourceOf(clip)->volume = volumeVal;
    }
}

void SfxManager::IgnoreClipType(ClipType clip, bool stopSound) {
    // Stopping comes before the entry is added, because StopSound passes over an ignored clip and
    // the sound would run on.
    if (stopSound) {
        StopSound(clip);
    }
    if (std::find(ignoringClips.begin(), ignoringClips.end(), clip) == ignoringClips.end()) {
        ignoringClips.push_back(clip);
    }
}

void SfxManager::UnignoreClipType(ClipType clip, bool playSound, float volume, float pitch, float delay,
                                  float startTime, bool loop) {
    // Erased first, or PlaySound would still find the clip ignored and play nothing.
    std::erase(ignoringClips, clip);
    if (playSound) {
        PlaySound(clip, volume, pitch, delay, startTime, loop);
    }
}

void SfxManager::PlayRagdollHit(float volume) {
    // Range leaves out its upper end, so the offset is 0 to 6 and picks ragdollHit1 to
    // ragdollHit7. This needs the seven values to stay consecutive in ClipType.
    const auto clip = static_cast<ClipType>(static_cast<int32_t>(ClipType::ragdollHit1) + Engine::Random::Range(0, 7));
    PlaySound(clip, volume, Engine::Random::Range(0.95f, 1.05f), 0, 0, false);
}

// The flag stays set when a toss runs out by itself, so another one starts only after
// StopTossingCoinsAudio has cleared it.
void SfxManager::PlayTossingCoins(float duration) {
    if (holdsCoinsToss_) {
        return;
    }
    holdsCoinsToss_ = true;
    coinsTossCoro_ = StartRoutine(TossCoins(duration));
}

void SfxManager::StopTossingCoinsAudio() {
    coinsTossCoro_.Stop();
    coinsTossCoro_ = {};
    holdsCoinsToss_ = false;
}

Engine::Routine SfxManager::TossCoins(float duration) {
    co_await Engine::NextFrame{};
    if (!IsClipAvailable(ClipType::coin)) {
        co_return;
    }
    float remaining = duration;
    // Adds up the pauses drawn instead of reading a clock: duration 1 with pauses of 0.25 gives 4
    // coins. The test comes last, so even duration 0 plays one coin, at a volume between 0.2 and
    // 0.5.
    do {
        const float pause = Engine::Random::Range(0.2f, 0.3f);
        co_await Engine::RealSeconds{pause};
        remaining -= pause;
        PlaySound(ClipType::coin, 0.5f * Engine::Random::Range(0.4f, 1.0f), 1, 0, 0, false);
    } while (remaining > 0);
}

void SfxManager::ForgetSwitchesForTesting() {
    SfxState() = PlayerPrefsValue("sfxEnabled", 1);
    MusicState() = PlayerPrefsValue("musicEnabled", 1);
}

bool SfxManager::SfxEnabled() {
    return SfxState().ValueInt() == 1;
}

void SfxManager::SetSfxEnabled(bool enabled) {
    WriteSwitch(SfxState(), enabled);
}

bool SfxManager::MusicEnabled() {
    return MusicState().ValueInt() == 1;
}

void SfxManager::SetMusicEnabled(bool enabled) {
    WriteSwitch(MusicState(), enabled);
}

void SfxManager::RefreshSfxPictures() {
    const bool on = SfxEnabled();
    // Writing back what was just read matters for a stored value other than 0 and 1: SfxEnabled
    // takes only 1 as on, so a 5 reads as off and is stored as 0.
    SetSfxEnabled(on);
    SetActive(sfxOnObject, on);
    SetActive(sfxOffObject, !on);
}

void SfxManager::RefreshMusicPictures() {
    const bool on = MusicEnabled();
    SetMusicEnabled(on);
    SetActive(musicOnObject, on);
    SetActive(musicOffObject, !on);
}

// The switch is flipped first, as the pictures, the volumes and the click all depend on it.
// Switching on gives each source its remembered volume before the click sets its own to 1, and the
// event comes last, so its handlers find everything settled.
void SfxManager::SwitchSoundEnabled() {
    SetSfxEnabled(!SfxEnabled());
    RefreshSfxPictures();
    if (SfxEnabled()) {
        for (size_t i = 0; i < audioSources_.size(); ++i) {
            if (audioSources_[i]) {
                audioSources_[i]->volume = clipVolumes_[i];
            }
        }
        PlaySound(ClipType::buttonDown);
    } else {
        for (const auto& source : audioSources_) {
            if (source) {
                source->volume = 0;  // What plays goes on, silently.
            }
        }
    }
    SwitchAudioStateEvent.Raise();
}

// Changes no source's volume; the event carries the news, raised after the switch is stored so
// that a handler reading MusicEnabled gets the new value. The click obeys the sound switch, not
// this one.
void SfxManager::SwitchMusicEnabled() {
    SetMusicEnabled(!MusicEnabled());
    RefreshMusicPictures();
    PlaySound(ClipType::buttonDown);
    SwitchAudioStateEvent.Raise();
}
