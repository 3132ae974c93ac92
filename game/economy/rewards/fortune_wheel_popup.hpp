#pragma once
// TODO(unbuilt): the fortune wheel popup; only what its callers need so far.

#include "engine/core/event.hpp"
#include "engine/scene/component.hpp"

/// The wheel a player spins for a prize.
class FortuneWheelPopup : public Engine::Component {
public:
    /// The wheel is up: set when it shows, cleared when it hides or is created.
    static inline bool IsShowed = false;
    static inline Engine::Event<> ShowEvent;  ///< The wheel shows.
    static inline Engine::Event<> HideEvent;  ///< The wheel hides.
    /// A free spin is due after this run.
    bool canShowPopup = false;
    bool canUseTimer = false;  ///< The free spin unlocks after a timer.
    int timeToUnlock = 0;
    static bool IsInstanceExists() { return Instance() != nullptr; }
    /// Seconds until the next free spin.
    int TimeToUnlock() const { return timeToUnlock; }

    static FortuneWheelPopup* Instance() { return Engine::SceneObject::FindFirst<FortuneWheelPopup>(); }
    bool CanShowPopup() const { return canShowPopup; }
    void VideoSucces() {}
    void VideoFail() {}
};
