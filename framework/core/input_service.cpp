/*
 * Creates the event object with its input module when the service starts, unless the configuration
 * turns it off, and destroys it when the service stops.
 */
#include "framework/core/input_service.hpp"

#include "engine/scene/scene_object.hpp"
#include "engine/ui/event_system.hpp"
#include "framework/core/core.hpp"

ENGINE_TYPE(Vantorel::Input::InputConfig, Vantorel::Config::ConfigNode, FIELDS(createUiInputDispatcher));
ENGINE_TYPE(Vantorel::Input::InputService, Vantorel::CoreService, INTERFACES(Vantorel::IInputService),
            ATTRIBUTES(Vantorel::RequiredServicesAttribute({}),
                       Vantorel::InitializeAfterServicesAttribute({"Vantorel.Logging.ILoggerConfiguratorService"})));

namespace Vantorel::Input {

void InputService::OnInitialize() {
    std::shared_ptr<InputConfig> node;
    if (auto config = Core::Config()) {
        node = config->GetConfigNode<InputConfig>(InputConfig::ConfigKey);
    }
    // A missing configuration or node counts as consent; a node holding false returns here and
    // leaves `dispatcher_` null.
    if (node && !node->createUiInputDispatcher) {
        return;
    }
    auto& object = Engine::SceneObject::Create("Event System");
    object.KeepAcrossLoads();
    dispatcher_ = &object.AddComponent<Engine::EventSystem>();
    object.AddComponent<Engine::StandaloneInputModule>();
}

void InputService::OnDeinitialize() {
    // After a start that created nothing, Get gives null here and there is no object to destroy.
    if (auto* dispatcher = dispatcher_.Get()) {
        Engine::Destroy(dispatcher->object());
    }
    dispatcher_ = nullptr;
}

}  // namespace Vantorel::Input
