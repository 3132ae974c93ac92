/*
 * Merges two system notices into one static flag and raises an event when that flag flips.
 */
#include "game/flow/application_pause_helper.hpp"

#include "engine/core/type.hpp"

ENGINE_TYPE(Utils::ApplicationPauseHelper, Engine::Component);

namespace Utils {

void ApplicationPauseHelper::ChangePaused(bool paused) {
    if (paused == IsApplicationPaused) {
        return;
    }
    // The flag changes before the event, so a handler that reads it sees the new state.
    IsApplicationPaused = paused;
    ApplicationPausedEvent.Raise(paused);
}

void ApplicationPauseHelper::OnPause(bool paused) {
    ChangePaused(paused);
}

void ApplicationPauseHelper::OnFocus(bool focused) {
    ChangePaused(!focused);
}

}  // namespace Utils
