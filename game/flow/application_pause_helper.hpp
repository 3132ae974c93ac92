#pragma once
// One paused flag for the whole game, fed by the system's pause and focus notices: leaving the app pauses it,
// coming back resumes it, and a pause followed by a focus loss is one change, not two.

#include "engine/core/event.hpp"
#include "engine/scene/component.hpp"

namespace Utils {

class ApplicationPauseHelper : public Engine::Component {
public:
    static inline bool IsApplicationPaused = false;
    /// (paused) on every change of the flag.
    static inline Engine::Event<bool> ApplicationPausedEvent;

    /// The step both notices lead to; exposed for the loop-less tests of those who listen.
    static void ChangePaused(bool paused);

protected:
    void OnPause(bool paused) override;
    void OnFocus(bool focused) override;
};

}  // namespace Utils
