/*
 * Holds the state that the proxy templates in the header share, the parent object and the registry
 * of receivers, both made when first asked for.
 */
#include "framework/foundation/native_proxy_utility.hpp"

#include "engine/scene/transform.hpp"

namespace Vantorel::Native {
namespace {

Engine::Ref<Engine::SceneObject> parent;

}  // namespace

Engine::SceneObject& NativeProxyUtility::NativeProxyParent() {
    // Also true after the parent was destroyed, so the next request makes a new one.
    if (!parent.Get()) {
        auto& created = Engine::SceneObject::Create(NativeProxyParentName);
        created.KeepAcrossLoads();
        created.transform().SetPosition({});
        created.transform().SetLocalRotation(Engine::Quat::Identity());
        parent = &created;
    }
    return *parent.Get();
}

std::map<std::type_index, std::map<std::string, Engine::Ref<Engine::Component>>>& NativeProxyUtility::Proxies() {
    static std::map<std::type_index, std::map<std::string, Engine::Ref<Engine::Component>>> proxies;
    return proxies;
}

}  // namespace Vantorel::Native
