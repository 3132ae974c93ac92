#pragma once
// Plays clips on an object by name: a door that swings, a coin that spins, a rider's cheer. It keeps game time
// with or without a screen, so game logic can wait for a clip to end.

#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animation_clip.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"

namespace Engine {

/// One clip of a player, with its own time, speed and weight.
class AnimationState {
public:
    const std::string& Name() const { return name_; }
    AnimationClip& Clip() const { return *clip_; }

    float Time() const { return time_; }  ///< Seconds into the clip.
    void SetTime(float seconds);
    float NormalizedTime() const;  ///< Time / length: 1 is the end of the first pass.
    void SetNormalizedTime(float value);
    float Length() const { return clip_ ? clip_->Length() : 0; }
    float speed = 1;   ///< Time scale of this clip: 0 holds it, negative plays it backwards.
    float weight = 1;  ///< Share in the blend, 0 to 1.
    WrapMode wrapMode = WrapMode::Default;
    bool enabled = false;  ///< Playing.

private:
    friend class AnimationPlayer;
    std::string name_;
    Ref<AnimationClip> clip_;
    float time_ = 0;
    float fadeTarget_ = 1;
    float fadeSpeed_ = 0;  ///< Weight per second toward the target; 0 when not fading.
    bool stopAfterFade_ = false;
};

enum class QueueMode {
    AfterOthers,  ///< Starts once every other state has stopped.
    Now,          ///< Starts at once.
};

class AnimationPlayer : public Component {
public:
    Ref<AnimationClip> clip;  ///< The default clip.
    std::vector<Ref<AnimationClip>> clips;
    bool playAutomatically = true;  ///< Plays the default clip when enabled.

    AnimationPlayer();
    AnimationPlayer(const AnimationPlayer& other);
    ~AnimationPlayer() override;

    /// Adds a clip under `name` (the clip's own name when empty), replacing a state of that name.
    void AddClip(AnimationClip& clip, std::string name = {});
    void RemoveClip(std::string_view name);
    /// The state of that name; null when there is none.
    AnimationState* State(std::string_view name);

    /// Plays the default clip; false when there is none.
    bool Play();
    /// Plays `name` alone, from where it is (from the start once stopped). False, doing nothing, for a missing clip.
    bool Play(std::string_view name);
    /// Fades `name` in and every other state out over `seconds`.
    bool CrossFade(std::string_view name, float seconds = 0.3f);
    /// Fades `name` toward `targetWeight` over `seconds`, over whatever else plays: a flinch over a punch.
    bool Blend(std::string_view name, float targetWeight = 1, float seconds = 0.3f);
    /// Plays `name` after the others end.
    bool PlayQueued(std::string_view name, QueueMode mode = QueueMode::AfterOthers);
    /// Fades `name` in over `seconds` once the others end, from the pose they left: a ride loop after a start.
    bool CrossFadeQueued(std::string_view name, float seconds = 0.3f, QueueMode mode = QueueMode::AfterOthers);
    void Stop();
    void Stop(std::string_view name);
    /// Back to the start (or the end for a negative speed).
    void Rewind();
    void Rewind(std::string_view name);
    bool IsPlaying() const;
    bool IsPlaying(std::string_view name) const;
    /// Writes the current pose of the playing states now.
    void Sample();

    /// Advances every player by the frame's game time; driven by the loop in its animation phase.
    static void AdvanceAll(float dt);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Advance(float dt);
    void Apply();
    void FireEvents(AnimationState& state, float from, float to);
    void Start(AnimationState& state);

    std::vector<std::unique_ptr<AnimationState>> states_;
    struct Queued {
        std::string name;
        float fade = 0;  ///< Seconds; 0 starts it at full weight.
    };
    std::vector<Queued> queue_;
    bool registered_ = false;
};

}  // namespace Engine
