#include "framework/tester/pages/open_tester_gui_button_example.hpp"

#include "engine/scene/scene_object.hpp"
#include "engine/ui/selectable.hpp"
#include "framework/core/core.hpp"
#include "framework/tester/contracts.hpp"

namespace Vantorel::TesterGUI::Example {

void OpenTesterGuiButton::OnStart() {
    if (auto* button = object().GetComponent<Engine::Button>()) {
        button->onClick.Handlers().Add(*this, [this] { OnClick(); });
    }
    auto* service = Core::GetService<ITesterGUIService>();
    if (!service) {
        return;
    }
    if (service->IsVisible()) {
        object().SetActive(false);
    }
    // Held by this component only: it goes with the button, and a restart's new service is looked up again.
    service->OnVisibilityChanged().Add(*this, &OpenTesterGuiButton::OnVisibilityChanged);
}

void OpenTesterGuiButton::OnVisibilityChanged(bool visible) {
    object().SetActive(!visible);
}

void OpenTesterGuiButton::OnClick() {
    auto* service = Core::GetService<ITesterGUIService>();
    if (!service) {
        return;
    }
    if (openFpsCounter) {
        service->ShowFPSCounter();
    } else {
        service->Show();
    }
}

}  // namespace Vantorel::TesterGUI::Example

ENGINE_TYPE(Vantorel::TesterGUI::Example::OpenTesterGuiButton, Engine::Component, FIELDS(openFpsCounter));
