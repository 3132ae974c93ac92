/*
 * Switches the input components of the UI event system on and off together and tells listeners
 * about it. Instance and OnCreate both lead to Init, which runs once to fill the shared cached
 * reference and the references to the sibling components. SetUiInput works through those
 * references and remembers the last state, and the app's return from a pause turns input on again.
 */
#include "game/screens/ui_input_controller.hpp"

#include "engine/core/type.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/event_system.hpp"
#include "game/flow/application_pause_helper.hpp"

ENGINE_TYPE(UiInputController, Engine::Component, FIELDS(checkPointerFlag, UiInputStateChanged), METHODS(SetUiInput));

namespace {
Engine::Ref<UiInputController>& CachedInstance() {
    static Engine::Ref<UiInputController> instance;
    return instance;
}
}  // namespace

UiInputController* UiInputController::Instance() {
    auto& cached = CachedInstance();
    if (!cached) {
        UiInputController* found = Engine::SceneObject::FindFirst<UiInputController>();
        if (found == nullptr) {
            if (Engine::EventSystem* events = Engine::EventSystem::Current()) {
                found = &events->object().AddComponent<UiInputController>();
            }
        }
        if (found) {
            // The found component may not have had its OnCreate yet, so Init is run from here too;
            // its guard makes the second run do nothing.
            found->Init();
        }
    }
    return cached.Get();
}

void UiInputController::Init() {
    if (isInited_) {
        return;
    }
    isInited_ = true;
    CachedInstance() = this;
    eventSystem_ = GetComponent<Engine::EventSystem>();
    inputSource_ = GetComponent<Engine::BaseInput>();
    standaloneModule_ = GetComponent<Engine::StandaloneInputModule>();
    touchModule_ = GetComponent<Engine::TouchInputModule>();
}

void UiInputController::OnCreate() {
    Init();
    Utils::ApplicationPauseHelper::ApplicationPausedEvent.Add(*this, &UiInputController::ApplicationPaused);
}

void UiInputController::OnDestroy() {
    Utils::ApplicationPauseHelper::ApplicationPausedEvent.Remove(*this, &UiInputController::ApplicationPaused);
}

void UiInputController::ApplicationPaused(bool paused) {
    // Going into a pause changes nothing. Coming back turns input on even if it had been switched
    // off before the pause.
    if (!paused && isInited_) {
        SetUiInput(true);
    }
}

void UiInputController::SetUiInput(bool state) {
    const int wanted = state ? 1 : 0;
    // The starting value -1 matches neither 0 nor 1, so the first call gets past this check
    // whichever state it asks for.
    if (wanted == eventState_) {
        return;
    }
    // Stored before the event goes out, so a listener that asks for the same state again returns
    // at once instead of recursing.
    eventState_ = wanted;
    if (inputSource_) {
        inputSource_->SetEnabled(state);
    }
    if (standaloneModule_) {
        standaloneModule_->SetEnabled(state);
    }
    if (touchModule_) {
        touchModule_->SetEnabled(state);
    }
    UiInputStateChanged.Invoke(state);
}

bool UiInputController::IsPointerOverUi() const {
    return eventSystem_ && Engine::EventSystem::IsPointerOverUi();
}

void UiInputController::OnFrame() {
    if (checkPointerFlag) {
        currentPointerFlag = IsPointerOverUi();
    }
}
