#pragma once
// TODO(unbuilt): the result page; only what the economy calls so far.

#include <cstdlib>

#include "engine/scene/component.hpp"
#include "game/screens/gui_rect_anim.hpp"

class ResultScreenManager : public Engine::Component {
public:
    Engine::Ref<GuiRectAnim> videoButtonAnim;  ///< The rewarded-video button panel; `show` while offered.
    int totalReward = 0;                       ///< Coins the page pays for this run.

    static ResultScreenManager* Instance() { return Engine::SceneObject::FindFirst<ResultScreenManager>(); }
    /// Adds the absolute value to the run's reward.
    void AddTotalReward(int value) { totalReward += std::abs(value); }
};
