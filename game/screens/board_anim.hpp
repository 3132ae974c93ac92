#pragma once
// TODO(unbuilt): one screen's panels; only what the economy calls so far.

#include "engine/core/event.hpp"
#include "engine/scene/component.hpp"

class BoardAnim : public Engine::Component {
public:
    /// Fired once every rewarded-video type the board lists has become available.
    Engine::Event<> AllVideoOnBoardAreCached;
};
