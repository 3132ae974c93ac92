#pragma once
// Footsteps (or hoof beats, or any beat of contact) of an animated rider, timed to moments of its looping clips:
// the designer lists, per clip, the seconds into the clip at which a step sounds. Zones in the level swap in the
// sounds of another ground while the vehicle is inside them.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "game/flow/scene_singleton.hpp"

namespace Engine {
class AnimationPlayer;
class AudioClip;
class AudioSource;
}  // namespace Engine

namespace FootSoundClip {

enum class FootTypeEnum : int32_t {
    NONE = 0,
    CONCRETE = 1,
    GRASS = 2,
    MUD = 3,
    WATER = 4,
    SAND = 5,
    WOOD = 6,
    METAL = 7,
    SNOW = 8,
};

/// A set of step sounds of one kind, with its volume and pitch range.
class FootClip {
public:
    float volume = 1;
    Engine::Vec2 minMaxPitch{0.85f, 1.15f};
    bool loop = false;
    std::vector<Engine::Ref<Engine::AudioClip>> clips;
    Engine::Ref<Engine::AudioSource> usedSource;  ///< The source it last played on.

    bool Loop() const { return loop; }
    bool IsPlaying() const;
    /// Plays a random clip of the set on `source`; false when it cannot (no source or clip, silent, effects off).
    bool TryPlay(Engine::AudioSource* source);
};

/// The step sounds of one ground.
class CustomFootClip {
public:
    FootTypeEnum footTypeSound = FootTypeEnum::NONE;
    std::vector<FootClip> clips{FootClip{}};

    FootTypeEnum FootTypeSound() const { return footTypeSound; }
    const std::vector<FootClip>& Clips() const { return clips; }
    bool IsAnyLooping() const;
};

/// The step moments of one animation clip, and where the current pass through the clip has got to.
class FootAnimEvent {
public:
    std::string clipName = "RideLoop";
    std::vector<float> eventTimes;  ///< Seconds into the clip, ascending, no duplicates.
    std::vector<uint8_t> eventFired;
    int eventIndex = 0;
    float currentAnimTime = -1;  ///< -1 before the first reading.

    /// Game time of the most recent step of any event.
    static inline float lastPlayedSoundTime = -1;

    void AddEventTime(float time);
    void ClearEventTimes();
    /// Sizes the pass state; true when the event has moments.
    bool Init();
    void ResetFiredStatus();
    /// True when a step sounds this frame.
    bool Update(Engine::AnimationPlayer& animation);
};

/// Sits on the animated rider beside its animation player and sounds its steps.
class FootSoundController : public SceneSingleton<FootSoundController> {
public:
    std::vector<FootAnimEvent> animEvents;
    Engine::Ref<Engine::AnimationPlayer> anim;
    int sourceCount = 3;
    std::vector<Engine::Ref<Engine::AudioSource>> sources;
    std::vector<FootClip> defaultFootClips{FootClip{}};
    std::vector<int> defaultFootClipsLoop;        ///< Indices into `defaultFootClips` of the looping ones.
    std::vector<CustomFootClip> customFootClips;  ///< The grounds' own sounds, by type.
    FootTypeEnum usedCustomFootType = FootTypeEnum::NONE;
    std::vector<FootClip> usedCustomFootClips;
    std::vector<int> usedCustomFootClipsLoop;  ///< Indices into `usedCustomFootClips`.
    int updateCalls = 0;                       ///< Steps fired this frame.

    void PlayFootSound();
    void PlayFootSoundLoop();
    void SetCustomClips(const CustomFootClip& set);
    void ClearCustomClip();
    void EDITOR_AddEventTime(const std::string& clipName, float time);
    void EDITOR_ClearEventTimes(const std::string& clipName);

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    Engine::AudioSource* FreeSource() const;
    static bool AnyLoopPlaying(const std::vector<FootClip>& clips);
    bool TryStep(std::vector<FootClip>& clips);
    static std::vector<int> Loops(const std::vector<FootClip>& clips);

    bool anyActiveEvent_ = false;
};

/// A ground in the level: while the vehicle is inside, the rider's steps sound of it.
class FootSoundCustomTrigger : public Engine::Component {
public:
    CustomFootClip footClips;
    int state = -1;  ///< -1 at start, 1 inside, 0 outside.

    /// How many zones the vehicle is inside.
    static inline int triggerCount = 0;

protected:
    void OnStart() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

private:
    static bool Counts(const Engine::Collider& other);
};

}  // namespace FootSoundClip
