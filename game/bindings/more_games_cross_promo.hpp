#pragma once
// TODO(unbuilt): the more-games button of the delivery result page; only what that page calls so far.

#include "engine/scene/component.hpp"

/// The button that opens the maker's other games.
class MoreGamesCrossPromo : public Engine::Component {
public:
    void Show() {}
};
