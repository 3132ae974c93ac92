#pragma once
// A recorded motion: curves over the transforms and registered fields of an object and its children, with
// events at set times. A clip is an asset and may be sampled onto any object at any time.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/curve.hpp"
#include "engine/core/object.hpp"

namespace Engine {

class SceneObject;

/// What a clip does past its end.
enum class WrapMode {
    Default,   ///< The clip's own mode (for a clip: Once).
    Once,      ///< Plays to the end and stops there.
    Loop,      ///< Starts again from the beginning.
    PingPong,  ///< Runs back and forth.
    HoldLast,  ///< Holds the last pose and keeps playing.
};

/// One animated value. `path` names the object below the sampled one ("Body/Door", empty for itself);
/// `component` is "Transform" or a registered component type; `property` is a transform channel
/// ("localPosition.x", "localEulerAngles.y", "localScale.z") or a field path ("intensity", "offset.x").
struct ClipCurve {
    std::string path;
    std::string component = "Transform";
    std::string property;
    Curve curve;
};

/// A call made when playback passes `time`: a registered method of the player's object's components, with
/// one argument when `argument` is set.
struct ClipEvent {
    float time = 0;
    std::string function;
    std::string argument;  ///< Passed as text when not empty...
    float number = 0;      ///< ...else this number, when `useNumber`.
    bool useNumber = false;
};

class Transform;
class TypeInfo;

/// Where one curve of a clip writes on one object: a transform channel or the address of a field.
struct ClipBinding {
    enum class Channel : uint8_t { Position, Euler, Scale, Field };
    const Curve* curve = nullptr;
    std::shared_ptr<LifeToken> life;  ///< Of the component written to.
    Transform* transform = nullptr;
    void* address = nullptr;
    const TypeInfo* type = nullptr;
    Channel channel = Channel::Field;
    uint8_t axis = 0;

    bool Live() const { return life && life->alive; }
    /// The value as it stands, for blending.
    float Read() const;
};

/// Writes values of bindings, putting the channels of one transform together so that each is set once.
/// `weights`, when given, is each value's share against the pose the object has now (1: the value alone).
void WriteBindings(const ClipBinding* const* bindings, const float* values, size_t count,
                   const float* weights = nullptr);

class AnimationClip : public Object {
public:
    float length = 0;  ///< Seconds; 0 takes the last key of any curve.
    WrapMode wrapMode = WrapMode::Once;
    std::vector<ClipCurve> curves;
    std::vector<ClipEvent> events;

    AnimationClip();
    AnimationClip(const AnimationClip& other);
    ~AnimationClip() override;

    /// Seconds.
    float Length() const;
    void AddCurve(std::string path, std::string component, std::string property, Curve curve);
    void AddEvent(ClipEvent event);

    /// Writes the clip's pose at `time` (seconds) onto `root` and its children. A time outside the clip is taken
    /// by the clip's wrap mode: a looping route goes round again. Bindings are found once per object and kept, so
    /// sampling many times a frame is cheap. Unknown paths are skipped.
    void SampleAnimation(SceneObject& root, float time) const;

    /// Clip time for a running time under `mode`: wrapped, bounced or clamped to [0, length].
    static float WrapTime(float time, float length, WrapMode mode);

    /// The bindings of this clip's curves on `root`, found on first use and kept while `root` lives.
    const std::vector<ClipBinding>& BindingsFor(SceneObject& root) const;

private:
    struct Cache;
    mutable std::unique_ptr<Cache> cache_;
};

}  // namespace Engine
