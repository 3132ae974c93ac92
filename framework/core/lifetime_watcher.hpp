#pragma once
// Tells others when an object is enabled, disabled or destroyed.

#include "engine/core/event.hpp"
#include "engine/scene/component.hpp"

namespace Vantorel {

class LifetimeWatcher : public Engine::Component {
public:
    Engine::Event<> Destroyed;
    Engine::Event<> Enabled;
    Engine::Event<> Disabled;

protected:
    void OnEnable() override { Enabled.Raise(); }
    void OnDisable() override { Disabled.Raise(); }
    void OnDestroy() override { Destroyed.Raise(); }
};

}  // namespace Vantorel
