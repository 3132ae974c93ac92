#pragma once
// TODO(unbuilt): authored reactions to pointer events on a widget; only what the camera's input-ignore zones
// replay so far.

#include "engine/scene/component.hpp"
#include "engine/ui/event_system.hpp"

namespace Engine {

/// Runs the reactions written in the scene for the pointer events on its object.
class EventTrigger : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    void OnPointerDown(PointerEventData& /*data*/) override {}
    void OnPointerUp(PointerEventData& /*data*/) override {}
};

}  // namespace Engine
