#include "framework/core/config.hpp"

#include "framework/core/json.hpp"
#include "framework/foundation/log.hpp"
#include "framework/foundation/reflection_utility.hpp"

namespace Vantorel::Config {

void ConfigNode::NotifyUpdatedExternally() {
    OnContentExternallyUpdated();
    UpdatedExternally.Raise();
}

std::shared_ptr<Engine::Object> Config::GetDeserializedPropertyTree(const Engine::TypeInfo& type,
                                                                    std::string_view key) {
    const auto tree = GetPropertyTree(key);
    if (!tree) {
        if (const auto found = defaultObjectsReferences_.find(key); found != defaultObjectsReferences_.end()) {
            if (auto live = found->second.lock(); live && live->IsAlive() && live->Type().IsA(type)) {
                return live;
            }
        }
        if (Log::IsCreated()) {
            Log::InfoFormat("Could not find property tree data under {0}. Defaulting values!", key);
        }
        std::shared_ptr<Engine::Object> made = Utility::ReflectionUtility::CreateInstance(&type);
        defaultObjectsReferences_[std::string(key)] = made;
        return made;
    }
    if (const auto found = deserializedObjectsReferences_.find(tree.get());
        found != deserializedObjectsReferences_.end()) {
        if (auto live = found->second.lock(); live && live->IsAlive()) {
            if (live->Type().IsA(type)) {
                return live;
            }
            Log::ErrorFormat(
                "Requested property tree as type '{0}' is incompatible with instance cache (type '{1}'). This error "
                "might be caused because an incorrect type or property tree key was selected for getting a "
                "deserialized property tree from Config.",
                type.FullName(), live->Type().FullName());
        }
    }
    std::shared_ptr<Engine::Object> made = Json::DeserializeFromPropertyTree(type, tree.get());
    deserializedObjectsReferences_[tree.get()] = made;
    return made;
}

void Config::Update(const PropertyTree& patch) {
    PropertyTree::Update(patch);
    for (const auto& [key, subPatch] : patch.PropertyTrees()) {
        const auto tree = GetPropertyTree(key);
        if (!tree) {
            continue;
        }
        const auto found = deserializedObjectsReferences_.find(tree.get());
        if (found == deserializedObjectsReferences_.end()) {
            continue;
        }
        const auto live = found->second.lock();
        if (!live || !live->IsAlive()) {
            continue;
        }
        auto* node = dynamic_cast<ConfigNode*>(live.get());
        if (node && !node->WantsExternalUpdates()) {
            continue;
        }
        if (subPatch->Properties().Find(JsonSerializer::EncodedTypeKey)) {
            continue;  // A section that changes its type is not updated in place.
        }
        DeserializationArgs args;
        JsonDeserializer::ReadInto(dynamic_cast<void*>(live.get()), live->Type(), *subPatch, args);
        if (node) {
            node->NotifyUpdatedExternally();
        }
    }
}

void Config::ClearWeakReferences() {
    deserializedObjectsReferences_.clear();
}

}  // namespace Vantorel::Config

ENGINE_TYPE(Vantorel::Config::ConfigNode, Engine::Object, FIELDS(useThisConfig, isUpToDateWithConfig));
ENGINE_TYPE(Vantorel::Config::ServicesConfig, Engine::NoBase,
            FIELDS(assetsServiceType, advertsServiceType, audioServiceType, dataServiceType, localizationServiceType,
                   loggerConfiguratorServiceType, pluginsServiceType, stateServiceType, storeServiceType,
                   dateTimeServiceType));
ENGINE_TYPE(Vantorel::Config::ServicesFacadeConfigNode, Vantorel::Config::ConfigNode,
            FIELDS(initializeCoreAutomatically, remoteConfigHandlerTypeName, waitForRemoteConfig, servicesConfig,
                   ignoredInitializationFailureTypes));
ENGINE_TYPE(Vantorel::Config::DiagnosticsConfig, Vantorel::Config::ConfigNode, FIELDS(throwExceptions));
