#pragma once
// TODO(unbuilt): the rating request; only what the game manager calls so far.

#include "engine/scene/component.hpp"
#include "engine/scene/scene_object.hpp"

/// Asks the player for a rating every few runs.
class RateMeController : public Engine::Component {
public:
    /// The request is due after this run.
    bool canShowRateMe = false;
    static inline bool forceShowRateMe = false;  ///< Ask at the next chance.
    bool SHOW_ONLY_ON_WIN = false;               ///< Ask only when forced after a win.

    static RateMeController* Instance() { return Engine::SceneObject::FindFirst<RateMeController>(); }
    bool CanShowRateMe() const { return canShowRateMe; }
};
