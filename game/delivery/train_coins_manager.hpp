#pragma once
// TODO(unbuilt): the delivery games' wallet; only what the economy's reward screens call so far.

#include "game/flow/scene_singleton.hpp"

namespace Engine {
class Transform;
}

/// The coins of the delivery games, kept apart from the ramp games' wallet.
class TrainCoinsManager : public SceneSingleton<TrainCoinsManager> {
public:
    /// Pays `value` coins, flying them to `target` when one is given.
    void AddCoins(int /*value*/, bool /*showAnim*/, Engine::Transform* /*target*/) {}
};
