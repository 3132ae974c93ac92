/*
 * Stores a provider's ad state and announces it to the listeners, with setters that differ in
 * logging, notification and error handling. The setters write state_ before anything is raised, so
 * a listener that reads State() already sees the new value.
 */
#include "framework/ads/state_event_base.hpp"

#include <fmt/core.h>

#include <stdexcept>

namespace Vantorel::Advertisements {

void StateEventBase::SetState(AdState state) {
    if (Configuration::AdvertisementsConfigNode::Current()->debugProviderStateChanges) {
        if (state == state_) {
            Log::InfoFormat("[Advertisements:{0}]: warning, state was already {1}", ClassName(), ToString(state));
        }
        Log::InfoFormat("[Advertisements:{0}]: {1} -> setting state {2} ", ClassName(), "SetState", ToString(state));
    }
    state_ = state;
    // A std::logic_error from a listener ends here as a log line and the new state is kept; other
    // exceptions go on to the caller.
    try {
        stateChanged_.Raise(state);
    } catch (const std::logic_error& error) {
        Log::ErrorFormat("[Advertisements:{0}]: exception captured {1}", ClassName(), error.what());
    }
}

void StateEventBase::WriteState(AdState state) {
    // Logged before the store, or both names would show the new state.
    Log::InfoFormat("[{0}] Changing state from {1} to-> <b>{2}</b>", ClassName(), ToString(state_), ToString(state));
    state_ = state;
    stateChanged_.Raise(state);
}

void StateEventBase::SetStateWithoutNotify(AdState state) {
    Log::InfoFormat("[Advertisements:{0}] : {1} : {2}: was {3} [silent state change]", ClassName(), "SetState",
                    ToString(state), ToString(state_));
    state_ = state;
}

std::string AdvertisementsExtensions::TimeSinceStartup() {
    return fmt::format("{:.3f}", Engine::Time::RealTime());
}

}  // namespace Vantorel::Advertisements

ENGINE_TYPE(Vantorel::Advertisements::StateEventBase, Engine::Object, INTERFACES(Vantorel::Advertisements::IAdState));
