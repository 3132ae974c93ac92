#pragma once
// Hidden scene objects that platform code sends messages to by name: one receiver component of each type and
// name, all under one parent object that outlives scene loads. Main thread only.

#include <functional>
#include <map>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/core/type.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"

namespace Vantorel::Native {

class NativeProxyUtility {
public:
    static constexpr const char* NativeProxyParentName = "NativeProxyParent";

    /// The parent of every receiver, made on first use at the origin.
    static Engine::SceneObject& NativeProxyParent();

    /// The live receiver of type T with this name, else a new object of that name with T and then `additional`
    /// components; `initializer` sees T and all the object's components before the object is switched on.
    template <class T>
    static T& GetOrAddNativeProxy(const std::string& objectName,
                                  std::function<void(T&, const std::vector<Engine::Component*>&)> initializer = {},
                                  const std::vector<const Engine::TypeInfo*>& additional = {}) {
        if (T* existing = GetNativeProxy<T>(objectName)) {
            return *existing;
        }
        auto& object = Engine::SceneObject::Create(objectName, &NativeProxyParent());
        object.SetActive(false);
        T& receiver = object.AddComponent<T>();
        for (const Engine::TypeInfo* type : additional) {
            object.AddComponent(*type);
        }
        object.transform().SetLocalPosition({});
        Proxies()[std::type_index(typeid(T))][objectName] = Engine::Ref<Engine::Component>(&receiver);
        if (initializer) {
            std::vector<Engine::Component*> components;
            for (size_t i = 0; i < object.ComponentCount(); ++i) {
                components.push_back(&object.ComponentAt(i));
            }
            initializer(receiver, components);
        }
        object.SetActive(true);
        return receiver;
    }

    /// Null when none of that type and name is registered and alive.
    template <class T>
    static T* GetNativeProxy(const std::string& objectName) {
        const auto byType = Proxies().find(std::type_index(typeid(T)));
        if (byType == Proxies().end()) {
            return nullptr;
        }
        const auto found = byType->second.find(objectName);
        return found == byType->second.end() ? nullptr : static_cast<T*>(found->second.Get());
    }

    /// Unregisters the receiver and destroys its object; false when none was registered.
    template <class T>
    static bool RemoveNativeProxy(const std::string& objectName) {
        auto& byName = Proxies()[std::type_index(typeid(T))];
        const auto found = byName.find(objectName);
        if (found == byName.end()) {
            return false;
        }
        if (auto* receiver = found->second.Get()) {
            Engine::Destroy(receiver->object());
        }
        byName.erase(found);
        return true;
    }

private:
    static std::map<std::type_index, std::map<std::string, Engine::Ref<Engine::Component>>>& Proxies();
};

}  // namespace Vantorel::Native
