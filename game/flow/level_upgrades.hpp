#pragma once
// TODO(unbuilt): a level's own upgrade settings; only what the vehicle and the ad binding read so far.

#include "engine/scene/component.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/flow/revive_controller.hpp"  // The revive offer sits beside the level's settings for its callers.

/// The level's upgrade settings object.
class LevelUpgrades : public Engine::Component {
public:
    bool ragdollHitEndDelay = false;   ///< The braking waits for the rider to settle.
    bool showResultAfterSkip = false;  ///< A skip before the take-off shows the result page.

    static LevelUpgrades* Ins() { return Engine::SceneObject::FindFirst<LevelUpgrades>(); }
};
