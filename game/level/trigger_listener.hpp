#pragma once
// Lets a component hear the trigger entries of a collider on another object.

#include "engine/core/event.hpp"
#include "engine/scene/component.hpp"

/// Passes on every entry, into its object's trigger, of a collider that is not a trigger itself.
class TriggerListener : public Engine::Component {
public:
    Engine::Event<> EnterHandle;

protected:
    void OnTriggerEnter(Engine::Collider& other) override;
};
