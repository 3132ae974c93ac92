/*
 * Passes the pointer's down and up on to the reactions authored in the scene, without the
 * pointer's data.
 */
#include "engine/ui/event_trigger.hpp"

#include "engine/core/type.hpp"

namespace Engine {

ENGINE_TYPE(EventTrigger, Component, FIELDS(pointerDown, pointerUp));

void EventTrigger::OnPointerDown(PointerEventData& /*data*/) {
    pointerDown.Invoke();
}

void EventTrigger::OnPointerUp(PointerEventData& /*data*/) {
    pointerUp.Invoke();
}

}  // namespace Engine
