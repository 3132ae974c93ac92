#pragma once
// Sources of sound in the scene: a clip with volume, pitch, loop, a delayed start, a start offset, mute and
// pause; 3D sources fade linearly from their minimum to their maximum distance from the listener. The listener
// carries the master volume. All of it runs in real time, whatever the game's time scale.

#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"

namespace Engine {

class AudioClip;

enum class RolloffMode { Logarithmic, Linear };

class AudioSource : public Component {
public:
    Ref<AudioClip> clip;
    float volume = 1;  ///< 0..1.
    float pitch = 1;   ///< Speed and pitch together; 2 plays an octave up in half the time.
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;
    float spatialBlend = 0;   ///< 0 plays flat, 1 from where the object is.
    float minDistance = 1;    ///< Metres: full volume within it.
    float maxDistance = 500;  ///< Metres: silent (linear) or no quieter (logarithmic) beyond it.
    RolloffMode rolloffMode = RolloffMode::Linear;

    ~AudioSource() override;

    void Play();
    /// Starts after `seconds` of real time.
    void PlayDelayed(float seconds);
    /// Plays `other` once over whatever plays now, at `volumeScale` of this source's volume.
    void PlayOneShot(AudioClip& other, float volumeScale = 1);
    void Stop();
    void Pause();
    void UnPause();
    /// Playing, or waiting out its delay; false when paused.
    bool IsPlaying() const;
    /// Seconds into the clip.
    float Time() const;
    void SetTime(float seconds);

    /// Pushes the fields and the pose to the device. The audio system calls it every frame.
    void Sync(double realSeconds);
    /// Holds the sound while the listener is paused, and lets it go on after (a source paused by itself stays).
    void HoldForListener(bool hold);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    uint32_t Source();
    /// It has a source on the device that is open now.
    bool Live() const;
    void Start();

    uint32_t source_ = 0;
    uint64_t sourceDevice_ = 0;  ///< The device `source_` was made on.
    std::vector<uint32_t> oneShots_;
    float delay_ = -1;  ///< Real seconds left before a delayed play; negative when none waits.
    float startTime_ = 0;
    bool paused_ = false;
};

/// Where the player hears from, and the master volume.
class AudioListener : public Component {
public:
    /// 0..1, for everything.
    static float Volume();
    static void SetVolume(float volume);
    /// Pauses every source (the app went to the background).
    static void SetPause(bool paused);
    static bool Paused();
    static AudioListener* Current();

protected:
    void OnEnable() override;
    void OnDisable() override;
    /// The app went to the background (or came back): sound holds with it.
    void OnPause(bool paused) override { SetPause(paused); }
};

}  // namespace Engine
