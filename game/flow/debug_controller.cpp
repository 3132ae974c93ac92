/*
 * Holds the switches and the panel state in static memory and announces them through two events.
 * The setters compare first and raise only on a difference, while the initial pass raises for
 * everything, so that components already subscribed take on the current values. Scene components
 * subscribe when created, unsubscribe when destroyed and react to the one switch they are set to.
 */
#include "game/flow/debug_controller.hpp"

#include "engine/core/type.hpp"
#include "engine/scene/scene_object.hpp"

ENGINE_ENUM(DebugValueType, MARKETING_BUILD, HUD_ENABLED, TELEPORT_ENABLED, LENGTH);
ENGINE_TYPE(Orvant::Debug::DebugValueChecker, Engine::Component,
            FIELDS(debugValue, objects, EnableEvent, DisableEvent));

namespace {
bool IsSwitch(DebugValueType type) {
    // Guards the array index: LENGTH, anything above it and negative numbers cast to the enum are
    // not switches.
    return static_cast<int32_t>(type) >= 0 && type < DebugValueType::LENGTH;
}
}  // namespace

bool DebugController::GetDebugValue(DebugValueType type) {
    return IsSwitch(type) && debugValues_[static_cast<size_t>(type)];
}

void DebugController::SetDebugValue(DebugValueType type, bool value) {
    if (!IsSwitch(type) || debugValues_[static_cast<size_t>(type)] == value) {
        return;
    }
    // Stored before the event, so a handler that asks for the switch gets the new value.
    debugValues_[static_cast<size_t>(type)] = value;
    DebugValueChangedEvent.Raise(type, value);
}

void DebugController::ChangeDebugState(bool enabled) {
    if (enabled == isDebugEnabled_) {
        return;
    }
    isDebugEnabled_ = enabled;
    DebugStateChangedEvent.Raise(enabled);
}

void DebugController::Init() {
    isDebugEnabled_ = false;
    DebugStateChangedEvent.Raise(false);
    // The switches are announced, not reset: one turned on earlier is raised as true again.
    for (int32_t i = 0; i < static_cast<int32_t>(DebugValueType::LENGTH); ++i) {
        const auto type = static_cast<DebugValueType>(i);
        DebugValueChangedEvent.Raise(type, GetDebugValue(type));
    }
}

void DebugController::ResetForTesting() {
    debugValues_ = kStartValues;
    isDebugEnabled_ = false;
    // Handlers are dropped as well, so a component that outlives the reset hears nothing until it
    // subscribes again.
    DebugValueChangedEvent.Clear();
    DebugStateChangedEvent.Clear();
}

namespace Orvant::Debug {

void DebugValueChecker::OnCreate() {
    DebugController::DebugValueChangedEvent.Add(*this, &DebugValueChecker::OnDebugValueChanged);
}

void DebugValueChecker::OnDestroy() {
    DebugController::DebugValueChangedEvent.Remove(*this, &DebugValueChecker::OnDebugValueChanged);
}

void DebugValueChecker::OnDebugValueChanged(DebugValueType type, bool value) {
    // Every switch raises the same event, so the others are filtered out here. Announcements from
    // Init also pass through, so the same scene event can be invoked twice in a row without a
    // flip.
    if (type != debugValue) {
        return;
    }
    for (const auto& target : objects) {
        if (target) {
            target->SetActive(value);
        }
    }
    if (value) {
        EnableEvent.Invoke();
    } else {
        DisableEvent.Invoke();
    }
}

}  // namespace Orvant::Debug
