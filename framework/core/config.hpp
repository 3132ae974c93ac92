#pragma once
// The root of the configuration: the tree read from the packaged configuration with every patch applied, and
// the typed sections made from its top-level entries. A section is made once and kept while someone holds it;
// a patch updates it in place.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/event.hpp"
#include "engine/core/object.hpp"
#include "engine/core/type.hpp"
#include "framework/core/json_serializer.hpp"
#include "framework/core/property_tree.hpp"

namespace Vantorel::Config {

/// An object that a patch may update in place decides whether it wants to be.
class IExternalUpdateController {
public:
    virtual ~IExternalUpdateController() = default;
    virtual bool WantsExternalUpdates() const = 0;
};

/// Told after a patch updated it in place.
class IExternalUpdateNotifier {
public:
    virtual ~IExternalUpdateNotifier() = default;
    virtual void NotifyUpdatedExternally() = 0;
};

/// The object made from a configuration's root tree is told when that tree changes.
class IPropertyTreeUpdateWatcher {
public:
    virtual ~IPropertyTreeUpdateWatcher() = default;
    virtual void OwnerPropertyTreeUpdated() = 0;
};

/// The older form of `IPropertyTreeUpdateWatcher`, still honoured.
class IContainerUpdateWatcher {
public:
    virtual ~IContainerUpdateWatcher() = default;
    virtual void OwnerContainerUpdated() = 0;
};

/// A node that can bring data stored by an older version up to date; authoring tools call it, the game does not.
class IVersionedConfigNode {
public:
    virtual ~IVersionedConfigNode() = default;
    /// True when the node changed.
    virtual bool UpgradeVersion() = 0;
};

/// Marks a member that authoring tools keep out of the written configuration.
struct DontSerializeToConfig : Engine::Attribute {};

/// The spreadsheet a section's content is authored in (authoring data only).
struct GoogleSheetsCache {
    std::string url;
    std::vector<std::string> sheetsNames;
    std::vector<std::string> sheetsGuids;
    std::string preferredSheet;

    /// The id of the sheet named `preferredSheet`; empty when there is none.
    std::string PreferredSheetGuid() const;
};

/// A typed section of the configuration that is a settings object of the engine.
class ConfigNode : public Engine::Object, public IExternalUpdateController, public IExternalUpdateNotifier {
public:
    bool useThisConfig = true;
    bool isUpToDateWithConfig = true;
    GoogleSheetsCache googleSheetsCache;

    /// Raised after a patch changed the section in place.
    Engine::Event<> UpdatedExternally;
    bool WantsExternalUpdates() const override { return true; }
    /// Runs the hook, then raises `UpdatedExternally`.
    void NotifyUpdatedExternally() override;

    virtual bool SupportsCache() const { return true; }
    virtual bool SupportsGoogleSheets() const { return false; }
    /// Runs before the node is written.
    virtual void OnWillSerialize() {}
    /// Runs after the node was read.
    virtual void OnDeserialization(const Engine::Object* /*sender*/) {}
    virtual bool IsValid() const { return true; }
    /// Repairs what it can; true when it changed something.
    virtual bool Validate() { return false; }
    virtual void OnOwnerContainerUpdated() {}
    /// Kept for older listeners; it is never raised.
    Engine::Event<> ContainerUpdated;

protected:
    virtual void OnContentExternallyUpdated() {}
};

/// A typed section that is a plain object. Its key is its type's module-qualified name.
class JsonConfigNode : public Engine::Object, public IExternalUpdateController, public IExternalUpdateNotifier {
public:
    Engine::Event<> UpdatedExternally;
    bool WantsExternalUpdates() const override { return true; }
    void NotifyUpdatedExternally() override;

    /// "Namespace.Type, Module".
    static std::string GetTypeName(const Engine::TypeInfo& type);
    static std::string GetConfigKey(const Engine::TypeInfo& type) { return GetTypeName(type); }
    /// The key for a stored type name, with its version, culture and key parts removed.
    static std::string GetConfigKey(std::string_view typeName);

protected:
    virtual void OnContentExternallyUpdated() {}
};

/// A section that keeps free-form data beside its fields, stored as JSON text.
class SerializedConfigNode : public ConfigNode, public IGenericDataProvider {
public:
    std::string serializedGenericData;

    std::shared_ptr<PropertyTree> GenericData() override;
    /// The sub-tree at a '/'-separated path; null when a part of it is missing.
    std::shared_ptr<PropertyTree> GetGenericData(std::string_view path) override;
    /// The same, making the missing parts.
    std::shared_ptr<PropertyTree> GetOrCreateGenericData(std::string_view path) override;
    void MarkDirty() override;
    /// Writes the tree back into `serializedGenericData` when it changed.
    void UpdateIfDirty() override;
    void OnWillSerialize() override { UpdateIfDirty(); }

private:
    std::shared_ptr<PropertyTree> genericData_;
    bool isDirty_ = false;
};

/// Authoring-side additions merged into a node of `ExtendedType`.
class ConfigNodeExtension : public Engine::Object {
public:
    virtual const Engine::TypeInfo& ExtendedType() const = 0;
    virtual void MergeTo(ConfigNode& node) = 0;
};

class Config : public PropertyTree {
public:
    Config() = default;
    /// Holds the same entries as `tree`.
    explicit Config(const PropertyTree& tree) { ShareContents(tree); }

    /// The section under `key` as a `type`: the one already made while someone holds it, else made from the tree
    /// (or with its defaults when the key is missing).
    std::shared_ptr<Engine::Object> GetDeserializedPropertyTree(const Engine::TypeInfo& type, std::string_view key);
    /// The same, as a T; throws std::bad_cast when the section is of another type.
    template <class T>
    std::shared_ptr<T> GetDeserializedPropertyTree(std::string_view key) {
        auto object = GetDeserializedPropertyTree(Engine::TypeOf<T>(), key);
        auto typed = std::dynamic_pointer_cast<T>(object);
        if (object && !typed) {
            throw std::bad_cast();
        }
        return typed;
    }
    template <class T>
    std::shared_ptr<T> GetConfigNode(std::string_view key) {
        return std::dynamic_pointer_cast<T>(GetDeserializedPropertyTree(Engine::TypeOf<T>(), key));
    }
    /// A plain section under its own key; any other type logs that its key is unknown and gives null.
    template <class T>
    std::shared_ptr<T> GetConfigNode() {
        const auto key = GetConfigNodeKey(Engine::TypeOf<T>());
        return key.empty() ? nullptr : GetConfigNode<T>(key);
    }
    /// The key of a plain section; empty, after logging, for any other type.
    static std::string GetConfigNodeKey(const Engine::TypeInfo& type);

    /// Updates `object` (of `type`) in place from `patch`: fields by name, list elements by index, existing
    /// dictionary entries by key. Missing fields and bad sequences are logged and skipped.
    static void UpdateContents(void* object, const Engine::TypeInfo& type, const PropertyTree& patch);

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
    static constexpr const char* DefaultFileName = "Services Facade Config Node";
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
    static constexpr const char* DefaultFileName = "Diagnostics Config Node";
    static constexpr const char* Key = "diagnostics";
    bool throwExceptions = true;
};

}  // namespace Vantorel::Config
