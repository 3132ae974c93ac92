#pragma once
// The root of the configuration: the tree read from the packaged configuration with every patch applied, and
// the typed sections made from its top-level entries. A section is made once and kept while someone holds it;
// a patch updates it in place.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/event.hpp"
#include "engine/core/object.hpp"
#include "engine/core/type.hpp"
#include "framework/core/property_tree.hpp"

namespace Vantorel::Config {

/// A typed section of the configuration.
class ConfigNode : public Engine::Object {
public:
    bool useThisConfig = true;
    bool isUpToDateWithConfig = true;

    /// Raised after a patch changed the section in place.
    Engine::Event<> UpdatedExternally;
    virtual bool WantsExternalUpdates() const { return true; }
    /// Runs the hook, then raises `UpdatedExternally`.
    void NotifyUpdatedExternally();

protected:
    virtual void OnContentExternallyUpdated() {}
};

class Config : public PropertyTree {
public:
    Config() = default;
    /// Holds the same entries as `tree`.
    explicit Config(const PropertyTree& tree) { ShareContents(tree); }

    /// The section under `key` as a `type`: the one already made while someone holds it, else made from the tree
    /// (or with its defaults when the key is missing).
    std::shared_ptr<Engine::Object> GetDeserializedPropertyTree(const Engine::TypeInfo& type, std::string_view key);
    template <class T>
    std::shared_ptr<T> GetConfigNode(std::string_view key) {
        return std::dynamic_pointer_cast<T>(GetDeserializedPropertyTree(Engine::TypeOf<T>(), key));
    }

    /// Patches the tree, then the live sections that the patch touches.
    void Update(const PropertyTree& patch) override;
    /// Forgets the sections made so far.
    void ClearWeakReferences();

private:
    std::map<const PropertyTree*, std::weak_ptr<Engine::Object>> deserializedObjectsReferences_;
    std::map<std::string, std::weak_ptr<Engine::Object>, std::less<>> defaultObjectsReferences_;
};

/// The names of the framework's implementation types, under "servicesFacade/servicesConfig".
struct ServicesConfig {
    std::string assetsServiceType;
    std::string advertsServiceType;
    std::string audioServiceType;
    std::string dataServiceType;
    std::string localizationServiceType;
    std::string loggerConfiguratorServiceType;
    std::string pluginsServiceType;
    std::string stateServiceType;
    std::string storeServiceType;
    std::string dateTimeServiceType;
};

/// "servicesFacade": how the framework starts.
class ServicesFacadeConfigNode : public ConfigNode {
public:
    static constexpr const char* Key = "servicesFacade";
    static constexpr const char* CoreServicesConfigPath = "servicesFacade/servicesConfig";

    bool initializeCoreAutomatically = true;
    std::string remoteConfigHandlerTypeName = "Vantorel.PluginsRemoteConfigHandler";
    bool waitForRemoteConfig = false;
    ServicesConfig servicesConfig;
    /// Services whose failed start does not fail the framework's.
    std::vector<std::string> ignoredInitializationFailureTypes;
};

/// "diagnostics": whether framework errors are thrown.
class DiagnosticsConfig : public ConfigNode {
public:
    static constexpr const char* Key = "diagnostics";
    bool throwExceptions = true;
};

}  // namespace Vantorel::Config
