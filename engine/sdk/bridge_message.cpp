#include <fmt/core.h>

#include <stdexcept>
#include <typeindex>

#include "engine/core/console.hpp"
#include "engine/core/errors.hpp"
#include "engine/core/scheduler.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/sdk/bridge.hpp"

namespace Engine {
namespace {

/// Calls `methodName` with `message` on every component of the object that registered such a method. Nothing
/// else is looked up by name: a message from outside reaches only what was meant to be reached.
void Deliver(const std::string& objectName, const std::string& methodName, const std::string& message) {
    SceneObject* receiver = SceneObject::FindNamed(objectName);
    if (!receiver) {
        Console::Error("A message for {}.{} was dropped: there is no active object of that name", objectName,
                       methodName);
        return;
    }
    // The components as they are now; a method may add or destroy some.
    std::vector<Ref<Component>> components;
    for (size_t i = 0; i < receiver->ComponentCount(); ++i) {
        components.emplace_back(receiver->ComponentAt(i));
    }
    const Variant argument(message);
    bool delivered = false;
    for (const auto& ref : components) {
        Component* component = ref.Get();
        const TypeInfo* type = component ? TypeRegistry::Find(std::type_index(typeid(*component))) : nullptr;
        const MethodInfo* method = type ? type->FindMethod(methodName) : nullptr;
        if (!method || method->ParameterCount() != 1) {
            continue;
        }
        void* self = type->Upcast(dynamic_cast<void*>(component), method->Owner());
        if (!self) {
            continue;
        }
        delivered = true;
        Guard(
            [&] {
                try {
                    method->Invoke(self, std::span(&argument, 1));
                } catch (const std::invalid_argument&) {
                    Console::Error("A message for {}.{} was refused: the method does not take a text", objectName,
                                   methodName);
                }
            },
            [&] { return fmt::format("the message {} to {}", methodName, component->Describe()); });
    }
    if (!delivered) {
        Console::Error("A message for {}.{} was refused: no component of it registers a method of that name",
                       objectName, methodName);
    }
}

}  // namespace

void Bridge::SendMessage(std::string objectName, std::string methodName, std::string message) {
    Scheduler::Post([objectName = std::move(objectName), methodName = std::move(methodName),
                     message = std::move(message)] { Deliver(objectName, methodName, message); });
}

}  // namespace Engine
