#pragma once
// What every framework service is: a class with a start and a stop, found by the start-up through the type
// registry and ordered by the services it declares it needs. Contracts derive virtually from the service roots,
// so that a service class takes its start and stop from its base class whatever contracts it implements.
//
//     class LocalizationService : public Vantorel::CoreService, public ILocalizationService { ... };
//     ENGINE_TYPE(LocalizationService, Vantorel::CoreService, INTERFACES(ILocalizationService),
//                 ATTRIBUTES(Vantorel::RequiredServicesAttribute({})));

#include <functional>
#include <string>
#include <vector>

#include "engine/core/event.hpp"
#include "engine/core/object.hpp"
#include "engine/core/type.hpp"

namespace Vantorel {

// ---------------------------------------------------------------------------------------------------------------
// Attributes.

/// On a service interface: the configuration path that names its implementation, and the type used without one.
struct ServiceTypeKeyAttribute : Engine::Attribute {
    std::string TypeKey;
    std::string DefaultType;
    ServiceTypeKeyAttribute(std::string typeKey, std::string defaultType)
        : TypeKey(std::move(typeKey)), DefaultType(std::move(defaultType)) {}
};

/// On a service class: the services that must be installed once each and start first. An empty list needs none;
/// a class without the attribute needs every configured service.
struct RequiredServicesAttribute : Engine::Attribute {
    std::vector<std::string> RequiredServicesTypeNames;
    explicit RequiredServicesAttribute(std::vector<std::string> names = {})
        : RequiredServicesTypeNames(std::move(names)) {}
};

/// On a service class: services that start first when they are installed.
struct InitializeAfterServicesAttribute : Engine::Attribute {
    std::vector<std::string> ServicesTypeNames;
    explicit InitializeAfterServicesAttribute(std::vector<std::string> names = {})
        : ServicesTypeNames(std::move(names)) {}
};

/// Older names of the two dependency attributes.
struct RequiredModulesAttribute : Engine::Attribute {
    std::vector<std::string> RequiredModulesTypeNames;
    explicit RequiredModulesAttribute(std::vector<std::string> names = {})
        : RequiredModulesTypeNames(std::move(names)) {}
};
struct InitializeAfterModulesAttribute : Engine::Attribute {
    std::vector<std::string> ModulesTypeNames;
    explicit InitializeAfterModulesAttribute(std::vector<std::string> names = {})
        : ModulesTypeNames(std::move(names)) {}
};

/// Whether a failed start of the service fails the framework's start.
struct ServiceInitializationConfigurationAttribute : Engine::Attribute {
    bool FailCoreInitializationOnServiceInitializationFail = false;
    explicit ServiceInitializationConfigurationAttribute(bool fail = false)
        : FailCoreInitializationOnServiceInitializationFail(fail) {}
};

/// On a service interface whose implementations are found without configuration.
struct ServiceIdentifyingTypeAttribute : Engine::Attribute {};

/// An older name kept for stored data and old code; it matters to dependency matching.
struct ObsoleteAttribute : Engine::Attribute {};

// ---------------------------------------------------------------------------------------------------------------
// Contracts.

class ICoreServiceBase {
public:
    virtual ~ICoreServiceBase() = default;
    virtual bool IsInitialized() const = 0;
    virtual void Initialize() = 0;
    virtual void Deinitialize() = 0;
};

/// The root of service discovery.
class ICoreService : public virtual ICoreServiceBase {};

/// A service that starts and stops over time; the start-up waits for its events.
class IAsyncCoreService : public virtual ICoreService {
public:
    virtual Engine::Event<>& WillInitialize() = 0;
    virtual Engine::Event<>& InitializationSucceeded() = 0;
    virtual Engine::Event<>& InitializationFailed() = 0;
    virtual Engine::Event<>& WillDeinitialize() = 0;
    virtual Engine::Event<>& Deinitialized() = 0;
};

/// A service that starts at once: its `OnInitialize` returning means it runs.
class CoreService : public Engine::Object, public virtual ICoreService {
public:
    bool IsInitialized() const override { return initialized_; }
    void Initialize() final;
    void Deinitialize() final;

protected:
    virtual void OnInitialize() = 0;
    virtual void OnDeinitialize() = 0;

private:
    bool initialized_ = false;
};

/// A service that reports the end of its start and stop through its callbacks.
class AsyncCoreService : public Engine::Object, public virtual IAsyncCoreService {
public:
    bool IsInitialized() const override { return initialized_; }
    void Initialize() final;
    void Deinitialize() final;

    Engine::Event<>& WillInitialize() override { return willInitialize_; }
    Engine::Event<>& InitializationSucceeded() override { return initializationSucceeded_; }
    Engine::Event<>& InitializationFailed() override { return initializationFailed_; }
    Engine::Event<>& WillDeinitialize() override { return willDeinitialize_; }
    Engine::Event<>& Deinitialized() override { return deinitialized_; }

protected:
    virtual void OnInitialize(std::function<void(bool)> finished) = 0;
    virtual void OnDeinitialize(std::function<void()> finished) = 0;
    void OnInitializationFinished(bool result);
    void OnDeinitialized();

private:
    bool initialized_ = false;
    Engine::Event<> willInitialize_, initializationSucceeded_, initializationFailed_, willDeinitialize_, deinitialized_;
};

// ---------------------------------------------------------------------------------------------------------------
// The older names of the service roots, kept so that stored configuration and dependency lists that use them still
// match (they are registered as obsolete).

class ICoreModuleBase : public virtual ICoreServiceBase {};
class ICoreModule : public virtual ICoreService {};
class IAsyncCoreModule : public virtual IAsyncCoreService {};
class CoreModule : public CoreService {};
class AsyncCoreModule : public AsyncCoreService {};

}  // namespace Vantorel
