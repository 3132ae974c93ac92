#pragma once
// Reactions written in a scene file for the pointer going down on a widget and coming up again.

#include "engine/core/authored_event.hpp"
#include "engine/scene/component.hpp"
#include "engine/ui/event_system.hpp"

namespace Engine {

/// Runs the reactions written in the scene for the pointer events on its object; a replayed event runs them too.
class EventTrigger : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    AuthoredEvent<> pointerDown;
    AuthoredEvent<> pointerUp;

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
};

}  // namespace Engine
