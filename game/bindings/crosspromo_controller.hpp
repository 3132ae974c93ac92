#pragma once
// TODO(unbuilt): the cross-promotion square of the menus; only what the pre-run board and the delivery result page
// call so far.

#include "engine/scene/component.hpp"

/// Shows a promoted game on a square of the menu.
class CrosspromoController : public Engine::Component {
public:
    /// Stops waiting for a square and hides the shown one and its panel.
    /// Shows a promoted game when one is ready.
    void Show() {}
    void Hide() {}
};
