/*
 * Hooks the first button of the object's document, tried at creation and again at start, and turns
 * its tap into one event followed by the end of the overlay.
 */
#include "framework/crosspromo/full_screen_hide_more_games_mock.hpp"

#include "engine/document/controls.hpp"
#include "engine/document/ui_document.hpp"
#include "engine/scene/scene_object.hpp"

namespace Vantorel::CrossPromo {

void FullScreenHideMoreGamesMock::OnCreate() {
    object().KeepAcrossLoads();
    HookButton();
}

void FullScreenHideMoreGamesMock::OnStart() {
    // The document builds its tree when it is enabled, which may come after this component was created.
    HookButton();
}

// Document, root and button may each be missing, which answers false and leaves a later call free
// to try again. `hooked_` is set only after subscribing, so the second call from `OnStart` cannot
// add the handler twice.
bool FullScreenHideMoreGamesMock::HookButton() {
    if (hooked_) {
        return true;
    }
    auto* document = object().GetComponent<Engine::UIDocument>();
    auto* root = document ? document->RootVisualElement() : nullptr;
    auto* button = root ? root->Q<Engine::Elements::Button>() : nullptr;
    if (!button) {
        return false;
    }
    button->clicked.Add(*this, &FullScreenHideMoreGamesMock::ClickHandler);
    hooked_ = true;
    return true;
}

void FullScreenHideMoreGamesMock::ClickHandler() {
    Clicked.Raise();
    Engine::Destroy(object());
}

}  // namespace Vantorel::CrossPromo

ENGINE_TYPE(Vantorel::CrossPromo::FullScreenHideMoreGamesMock, Engine::Component);
