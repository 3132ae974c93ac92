/*
 * Raises an event for its subscribers whenever a non-trigger collider enters the trigger.
 */
#include "game/level/trigger_listener.hpp"

#include "engine/physics3d/collider.hpp"

ENGINE_TYPE(TriggerListener, Engine::Component);

void TriggerListener::OnTriggerEnter(Engine::Collider& other) {
    if (!other.IsTrigger()) {
        EnterHandle.Raise();
    }
}
