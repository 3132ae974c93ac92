/*
 * Locks a button behind a countdown each time the component is enabled, provided the delay is
 * above zero. Init works out the delay once the plugins are ready, either straight from OnCreate
 * or later through their initialization event, and canUse then lets OnEnable start the routine.
 */
#include "game/screens/get_button_delay.hpp"

#include "engine/core/type.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"
#include "game/bindings/qs_plugins_binding.hpp"
#include "game/flow/remote_value.hpp"

ENGINE_TYPE(GetButtonDelay, Engine::Component, FIELDS(EDITOR_BUTTON_DELAY, content, timer));

namespace {

/// Game seconds before the countdown starts to tick.
constexpr float kLeadIn = 0.25f;

}  // namespace

void GetButtonDelay::OnCreate() {
    if (!content) {
        return;
    }
    button = GetComponent<Engine::Button>();
    content->SetActive(false);
    if (QSPluginsBinding::IsReady) {
        Init();
    } else {
        // Until the event calls Init, canUse stays false and OnEnable starts no countdown. The
        // subscribed_ flag makes OnDestroy remove just a handler that was really added.
        QSPluginsBinding::InitializationEvent.Add(*this, &GetButtonDelay::Init);
        subscribed_ = true;
    }
}

void GetButtonDelay::OnDestroy() {
    if (subscribed_) {
        QSPluginsBinding::InitializationEvent.Remove(*this, &GetButtonDelay::Init);
    }
}

void GetButtonDelay::Init() {
    BUTTON_DELAY = QSPluginsBinding::isInReview
                       ? 0
                       : Utils::RemoteValue::GetParameter(BUTTON_DELAY_KEY, BUTTON_DELAY, EDITOR_BUTTON_DELAY);
    canUse = BUTTON_DELAY > 0;
}

void GetButtonDelay::OnEnable() {
    if (!content || !canUse) {
        return;
    }
    // A countdown left from an earlier enable is stopped first, or two would write to the same
    // text.
    StopRoutine(DelayCorName);
    StartRoutine(DelayCor(), std::string(DelayCorName));
}

void GetButtonDelay::SetInteractable(bool interactable) {
    if (button) {
        button->SetInteractable(interactable);
    }
}

Engine::Routine GetButtonDelay::DelayCor() {
    if (timer) {
        timer->SetText(std::to_string(BUTTON_DELAY));
    }
    SetInteractable(false);
    content->SetActive(true);
    co_await Engine::GameSeconds{kLeadIn};
    // With a delay of 3 the text shows 3 through the lead-in, then 3, 2 and 1 for a second each,
    // so the button opens after 3.25 game seconds.
    for (int i = BUTTON_DELAY; i >= 1; --i) {
        if (timer) {
            timer->SetText(std::to_string(i));
        }
        co_await Engine::GameSeconds{1};
    }
    SetInteractable(true);
    if (content) {
        content->SetActive(false);
    }
}
