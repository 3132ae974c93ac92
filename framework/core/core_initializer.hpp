#pragma once
// The framework's start-up: finds the service implementations (named by the configuration, or found by their
// own interfaces), orders them by what each needs, creates them all, binds them to the facade and starts them
// one after another, waiting for those that start over time. Stops them in reverse order.

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/core/type.hpp"
#include "framework/core/config.hpp"
#include "framework/core/core_service.hpp"
#include "framework/core/service_interfaces.hpp"

namespace Vantorel::Initialization {

/// Where the facade keeps one service: the contract it is known by, and how to set it.
struct CoreProperty {
    const Engine::TypeInfo* type = nullptr;
    std::function<void(Engine::Object*)> set;
};

/// One service of one start: its implementation type, its instance and its place in the order.
class CoreServiceInitializer : public Engine::Tracked {
public:
    ~CoreServiceInitializer() override;

    virtual const Engine::TypeInfo* ServiceType() const = 0;
    virtual const Engine::TypeInfo* ServiceIdentifyingType() const = 0;
    virtual void Initialize() {}
    void CreateServiceInstance();
    void ClearServiceInstance();
    std::string ToString() const;

    bool CanCreateInstance() const { return ServiceType() != nullptr; }
    bool FailCoreInitializationOnServiceInitializationFail() const;
    Engine::Object* ServiceInstance() const { return instance_.get(); }
    ICoreServiceBase* Service() const;
    bool IsServiceInitialized() const { return serviceInitialized_; }

    /// Starts the service, or says at once that it runs; `done` hears whether it started.
    void InitializeService(std::function<void(bool)> done);
    void DeinitializeService(std::function<void()> done);

    /// Null when the class has no such attribute; an entry is null for a name that names no type.
    const std::vector<const Engine::TypeInfo*>* RequiredServices() const { return hasRequired_ ? &required_ : nullptr; }
    const std::vector<const Engine::TypeInfo*>* InitializeAfterServices() const {
        return hasAfter_ ? &after_ : nullptr;
    }
    const CoreProperty* corePropertyInfo = nullptr;

protected:
    void ReadDependencyLists();

private:
    void Finish(bool started);
    /// The identifying type's name without its namespace, as start-up messages show it.
    std::string IdentifyingName() const;

    std::unique_ptr<Engine::Object> instance_;
    IAsyncCoreService* asyncService_ = nullptr;
    bool serviceInitialized_ = false;
    bool hasRequired_ = false;
    bool hasAfter_ = false;
    std::vector<const Engine::TypeInfo*> required_;
    std::vector<const Engine::TypeInfo*> after_;
    std::function<void(bool)> initializeCallback_;
    std::function<void()> deinitializeCallback_;
    std::vector<Engine::SubscriptionId> subscriptions_;
};

/// A service whose implementation the configuration names.
class TypeConfigurableCoreServiceInitializer : public CoreServiceInitializer {
public:
    TypeConfigurableCoreServiceInitializer(const Engine::TypeInfo* identifyingType,
                                           std::shared_ptr<Config::Config> config);
    const Engine::TypeInfo* ServiceType() const override { return serviceType_; }
    const Engine::TypeInfo* ServiceIdentifyingType() const override { return identifyingType_; }
    void Initialize() override;

private:
    const Engine::TypeInfo* identifyingType_;
    const Engine::TypeInfo* serviceType_ = nullptr;
    std::shared_ptr<Config::Config> config_;
};

/// A service class found without configuration.
class TypeCoreServiceInitializer : public CoreServiceInitializer {
public:
    explicit TypeCoreServiceInitializer(const Engine::TypeInfo& serviceType);
    const Engine::TypeInfo* ServiceType() const override { return serviceType_; }
    const Engine::TypeInfo* ServiceIdentifyingType() const override { return identifyingType_; }

private:
    const Engine::TypeInfo* serviceType_;
    const Engine::TypeInfo* identifyingType_;
};

class CoreInitializer : public Engine::Tracked {
public:
    /// `coreName` names the facade in messages; `properties` are its service slots; `setConfig` receives the
    /// configuration and `setHandler` the remote-configuration handler.
    CoreInitializer(std::string coreName, std::vector<CoreProperty> properties,
                    std::function<void(std::shared_ptr<Config::Config>)> setConfig,
                    std::function<void(Initialization::IRemoteConfigHandler*)> setHandler);
    ~CoreInitializer() override;

    void InitializeLocalConfig();
    void Initialize(std::function<void(bool)> callback);
    void Deinitialize(std::function<void()> callback) { Deinitialize(true, std::move(callback)); }
    void Deinitialize(bool clearServiceInstances, std::function<void()> callback);

    /// The instance of the first service, in start-up order, whose implementation is a `type`.
    Engine::Object* GetService(const Engine::TypeInfo& type) const;

    bool IsInitialized() const { return initialized_; }
    bool IsInitializing() const { return initializing_; }
    bool IsDeinitializing() const { return deinitializing_; }
    const std::shared_ptr<Config::Config>& Config() const { return config_; }
    std::shared_ptr<Config::ServicesFacadeConfigNode> ServicesFacadeConfigNode();
    const std::vector<std::unique_ptr<CoreServiceInitializer>>& Initializers() const { return initializers_; }

private:
    void InitializeServices();
    std::vector<CoreServiceInitializer*> Dependencies(CoreServiceInitializer* service);
    void InitializeNext();
    void OnInitializationFinished(bool result);
    void DeinitializeFrom(size_t count);
    void FinishDeinitialization();

    std::string coreName_;
    std::vector<CoreProperty> properties_;
    std::function<void(std::shared_ptr<Config::Config>)> setConfig_;
    std::function<void(Initialization::IRemoteConfigHandler*)> setHandler_;

    std::unique_ptr<Engine::Object> handlerObject_;
    Initialization::IRemoteConfigHandler* remoteConfigHandler_ = nullptr;
    std::vector<std::unique_ptr<CoreServiceInitializer>> initializers_;
    /// The initializers whose service is of a type, in start-up order, by the type asked for: routines waiting for
    /// a service ask for it every frame. Forgotten whenever the list of initializers changes.
    mutable std::unordered_map<const Engine::TypeInfo*, std::vector<const CoreServiceInitializer*>> byType_;
    mutable std::mutex byTypeMutex_;
    void ForgetServiceTypes();
    std::function<void(bool)> initializationCallback_;
    std::function<void()> deinitializationCallback_;
    size_t currentlyInitializedServiceIndex_ = 0;
    bool clearServiceInstances_ = true;
    bool canInitialize_ = true;
    std::vector<const Engine::TypeInfo*> coreServicesIdentifyingTypes_;
    std::shared_ptr<Config::ServicesFacadeConfigNode> servicesFacadeConfigNode_;
    bool initialized_ = false;
    bool initializing_ = false;
    bool deinitializing_ = false;
    std::shared_ptr<Config::Config> config_;
};

}  // namespace Vantorel::Initialization
