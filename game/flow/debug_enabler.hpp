#pragma once
// The hidden debug panel: shown only when the remote switch "_GAME_DEBUG" is on, so that testers on a live build
// can flip the debug switches and top up their coins.

#include <array>
#include <vector>

#include "engine/core/event.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class SceneObject;
class Toggle;
}  // namespace Engine

class DebugEnabler : public Engine::Component {
public:
    Engine::Ref<Engine::SceneObject> debugPanel;
    /// One a switch, in the order of the switches.
    std::vector<Engine::Ref<Engine::Toggle>> debugToggles;

    /// 10000 coins, saved and counted up on screen.
    void AddCoins();
    /// A negative amount is ignored.
    void AddCoins(int amount);

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    void Refresh();

    std::array<Engine::SubscriptionId, 3> toggleSubscriptions_{};
};
