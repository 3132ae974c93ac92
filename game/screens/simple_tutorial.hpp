#pragma once
// TODO(unbuilt): the simple tutorial of the screens; only what the revive reads so far.

#include "engine/scene/component.hpp"

/// A tutorial hint on the screens.
class SimpleTutorial : public Engine::Component {
public:
    static inline bool IsTutorialOnScene = false;  ///< The scene has the simple tutorial.
};
