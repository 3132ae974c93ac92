#pragma once
// TODO(unbuilt): the intro of a run, where the rider gets ready; only what the camera settings and the rider read
// so far.

#include <string>

#include "engine/core/event.hpp"
#include "engine/scene/component.hpp"

/// One step of an animation sequence: a wait, a clip, a wait.
struct AnimationSeq {
    float delayBefore = 0;  ///< Game seconds before the clip.
    std::string animationName;
    float delayAfter = 0;  ///< Game seconds after the clip.
};

/// Plays the rider's intro before the first jump.
class AnimationBeginningGame : public Engine::Component {
public:
    static inline Engine::Event<> OnAnimationEnded;  ///< The intro is over.

    /// The tap that starts the intro; the rider calls it at its launch.
    void StartAnimation() {}
    /// The intro's motion runs; the rider launches once it ends.
    bool IsDuring() const { return false; }
    /// This start of the intro may play a slow motion.
    static bool SlowMotionEnabled() { return true; }
};
