#include "framework/core/core_initializer.hpp"

#include <fmt/core.h>

#include <algorithm>
#include <stdexcept>

#include "engine/core/console.hpp"
#include "engine/core/errors.hpp"
#include "framework/core/config_tools.hpp"
#include "framework/core/exceptions.hpp"
#include "framework/foundation/extension_methods.hpp"
#include "framework/foundation/log.hpp"
#include "framework/foundation/reflection_utility.hpp"

namespace Vantorel::Initialization {
namespace {

using Engine::TypeInfo;
using Utility::ReflectionUtility;

std::string NameOf(const TypeInfo* type) {
    return type ? type->FullName() : "null";
}

std::vector<const TypeInfo*> Resolve(const std::vector<std::string>& names) {
    std::vector<const TypeInfo*> types;
    for (const auto& name : names) {
        types.push_back(ReflectionUtility::GetType(name));
    }
    return types;
}

bool IsMatchingDependency(const CoreServiceInitializer& service, const TypeInfo* type) {
    if (!type) {
        return false;
    }
    if (type == service.ServiceType() || type == service.ServiceIdentifyingType()) {
        return true;
    }
    const TypeInfo* identifying = service.ServiceIdentifyingType();
    if (identifying && (identifying->IsA(*type) || type->IsA(*identifying))) {
        return type->FindAttribute<ObsoleteAttribute>(false) != nullptr;
    }
    return false;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------

CoreServiceInitializer::~CoreServiceInitializer() {
    ClearServiceInstance();
}

std::string CoreServiceInitializer::IdentifyingName() const {
    const TypeInfo* identifying = ServiceIdentifyingType();
    return identifying ? std::string(identifying->ShortName()) : std::string("null");
}

ICoreServiceBase* CoreServiceInitializer::Service() const {
    return dynamic_cast<ICoreServiceBase*>(instance_.get());
}

bool CoreServiceInitializer::FailCoreInitializationOnServiceInitializationFail() const {
    const TypeInfo* identifying = ServiceIdentifyingType();
    if (!identifying) {
        return false;
    }
    const auto* attribute = identifying->FindAttribute<ServiceInitializationConfigurationAttribute>(false);
    if (!attribute && ServiceType()) {
        attribute = ServiceType()->FindAttribute<ServiceInitializationConfigurationAttribute>(false);
    }
    return attribute && attribute->FailCoreInitializationOnServiceInitializationFail;
}

std::string CoreServiceInitializer::ToString() const {
    const std::string kind = dynamic_cast<const TypeCoreServiceInitializer*>(this)
                                 ? "TypeCoreServiceInitializer"
                                 : "TypeConfigurableCoreServiceInitializer";
    return NameOf(ServiceType()) + " - " + kind;
}

void CoreServiceInitializer::ReadDependencyLists() {
    const TypeInfo* type = ServiceType();
    if (!type) {
        return;
    }
    if (const auto* required = type->FindAttribute<RequiredServicesAttribute>(false)) {
        hasRequired_ = true;
        required_ = Resolve(required->RequiredServicesTypeNames);
    } else if (const auto* older = type->FindAttribute<RequiredModulesAttribute>(false)) {
        hasRequired_ = true;
        required_ = Resolve(older->RequiredModulesTypeNames);
    }
    if (const auto* after = type->FindAttribute<InitializeAfterServicesAttribute>(false)) {
        hasAfter_ = true;
        after_ = Resolve(after->ServicesTypeNames);
    } else if (const auto* older = type->FindAttribute<InitializeAfterModulesAttribute>(false)) {
        hasAfter_ = true;
        after_ = Resolve(older->ModulesTypeNames);
    }
}

void CoreServiceInitializer::CreateServiceInstance() {
    if (instance_) {
        return;
    }
    instance_ = ReflectionUtility::CreateInstance(ServiceType());
    if (!instance_) {
        return;
    }
    const TypeInfo* identifying = ServiceIdentifyingType();
    if (identifying && !instance_->Type().IsA(*identifying)) {
        Exceptions::Throw(
            std::runtime_error(fmt::format("'{}' is not an implementation of '{}'. Invalid 'Services Facade Config'.",
                                           instance_->Type().FullName(), NameOf(identifying))));
        return;
    }
    if ((asyncService_ = dynamic_cast<IAsyncCoreService*>(instance_.get()))) {
        subscriptions_.push_back(asyncService_->InitializationSucceeded().Add(
            static_cast<const Engine::Tracked&>(*this), Engine::Event<>::Callback([this] { Finish(true); })));
        subscriptions_.push_back(asyncService_->InitializationFailed().Add(
            static_cast<const Engine::Tracked&>(*this), Engine::Event<>::Callback([this] { Finish(false); })));
        subscriptions_.push_back(asyncService_->Deinitialized().Add(
            static_cast<const Engine::Tracked&>(*this), Engine::Event<>::Callback([this] {
                serviceInitialized_ = false;
                if (auto done = std::exchange(deinitializeCallback_, nullptr)) {
                    done();
                }
            })));
    }
    if (corePropertyInfo) {
        corePropertyInfo->set(instance_.get());
    }
}

void CoreServiceInitializer::ClearServiceInstance() {
    if (corePropertyInfo) {
        corePropertyInfo->set(nullptr);
    }
    if (asyncService_) {
        asyncService_->InitializationSucceeded().RemoveAllOf(*this);
        asyncService_->InitializationFailed().RemoveAllOf(*this);
        asyncService_->Deinitialized().RemoveAllOf(*this);
    }
    asyncService_ = nullptr;
    subscriptions_.clear();
    instance_.reset();
}

void CoreServiceInitializer::Finish(bool started) {
    serviceInitialized_ = started;
    if (auto done = std::exchange(initializeCallback_, nullptr)) {
        done(started);
    }
}

void CoreServiceInitializer::InitializeService(std::function<void(bool)> done) {
    if (serviceInitialized_) {
        done(true);
        return;
    }
    ICoreServiceBase* service = Service();
    if (!service) {
        done(false);
        return;
    }
    try {
        if (asyncService_) {
            initializeCallback_ = std::move(done);
            Log::InfoFormat("Will initialize service asynchronously: {0}", IdentifyingName());
            service->Initialize();
            return;
        }
        Log::InfoFormat("Will initialize service synchronously: {0}", IdentifyingName());
        service->Initialize();
        serviceInitialized_ = service->IsInitialized();
    } catch (...) {
        // A service that throws while starting has failed to start; the start-up goes on under its policy.
        Engine::ReportUncaught("the start of service " + NameOf(ServiceType()), std::current_exception());
        serviceInitialized_ = false;
        if (asyncService_) {
            done = std::exchange(initializeCallback_, nullptr);
        }
    }
    if (done) {
        done(serviceInitialized_);
    }
}

void CoreServiceInitializer::DeinitializeService(std::function<void()> done) {
    ICoreServiceBase* service = Service();
    if (!service) {
        done();
        return;
    }
    try {
        if (asyncService_) {
            deinitializeCallback_ = std::move(done);
            service->Deinitialize();
            return;
        }
        service->Deinitialize();
        serviceInitialized_ = false;
    } catch (...) {
        Engine::ReportUncaught("the stop of service " + NameOf(ServiceType()), std::current_exception());
        serviceInitialized_ = false;
        if (asyncService_) {
            done = std::exchange(deinitializeCallback_, nullptr);
        }
    }
    if (done) {
        done();
    }
}

TypeConfigurableCoreServiceInitializer::TypeConfigurableCoreServiceInitializer(const TypeInfo* identifyingType,
                                                                               std::shared_ptr<Config::Config> config)
    : identifyingType_(identifyingType), config_(std::move(config)) {
    if (!identifyingType_) {
        throw std::invalid_argument("Value cannot be null. (Parameter 'serviceIdentifyingType')");
    }
}

void TypeConfigurableCoreServiceInitializer::Initialize() {
    const auto* key = identifyingType_->FindAttribute<ServiceTypeKeyAttribute>(false);
    if (!key) {
        Log::ErrorFormat("Cannot Initialize Service of type {0}. No 'ServiceTypeKeyAttribute' found on it.",
                         identifyingType_->FullName());
        return;
    }
    const auto configured = config_ ? config_->GetProperty(key->TypeKey) : nullptr;
    if (configured && !configured->Value().empty()) {
        serviceType_ = ReflectionUtility::GetType(configured->Value());
        if (!serviceType_) {
            Log::ErrorFormat(
                "The reflected type {0} was not found in Assembly. This might have happened because of namespace "
                "change. Please verify your 'Services Facade Config'",
                configured->Value());
            return;
        }
    } else if (!key->DefaultType.empty()) {
        serviceType_ = ReflectionUtility::GetType(key->DefaultType);
    }
    if (serviceType_) {
        ReadDependencyLists();
    }
}

TypeCoreServiceInitializer::TypeCoreServiceInitializer(const TypeInfo& serviceType)
    : serviceType_(&serviceType), identifyingType_(&serviceType) {
    for (const TypeInfo* level = &serviceType; level; level = level->Base()) {
        for (const TypeInfo* contract : level->Interfaces()) {
            if (contract->FindAttribute<ServiceIdentifyingTypeAttribute>(false)) {
                identifyingType_ = contract;
                ReadDependencyLists();
                return;
            }
        }
    }
    ReadDependencyLists();
}

// ---------------------------------------------------------------------------------------------------------------

CoreInitializer::CoreInitializer(std::string coreName, std::vector<CoreProperty> properties,
                                 std::function<void(std::shared_ptr<Config::Config>)> setConfig,
                                 std::function<void(IRemoteConfigHandler*)> setHandler)
    : coreName_(std::move(coreName)),
      properties_(std::move(properties)),
      setConfig_(std::move(setConfig)),
      setHandler_(std::move(setHandler)) {}

CoreInitializer::~CoreInitializer() = default;

void CoreInitializer::InitializeLocalConfig() {
    if (config_) {
        return;
    }
    config_ = Config::ConfigTools::LoadConfig();
    setConfig_(config_);
}

std::shared_ptr<Config::ServicesFacadeConfigNode> CoreInitializer::ServicesFacadeConfigNode() {
    if (!servicesFacadeConfigNode_ && config_) {
        servicesFacadeConfigNode_ =
            config_->GetConfigNode<Config::ServicesFacadeConfigNode>(Config::ServicesFacadeConfigNode::Key);
    }
    return servicesFacadeConfigNode_;
}

void CoreInitializer::Initialize(std::function<void(bool)> callback) {
    if (initialized_) {
        Log::Warning("Core is already initialized. Cannot initialize it again until it's deinitialized.");
        return;
    }
    if (initializing_) {
        Log::Warning(
            "Core is in process of initialization. Cannot Initialize it again until current initialization process "
            "fails or until it's deinitialized.");
        return;
    }
    initializing_ = true;
    initializationCallback_ = std::move(callback);
    InitializeLocalConfig();

    const auto facade = ServicesFacadeConfigNode();
    if (facade && !facade->remoteConfigHandlerTypeName.empty()) {
        // The name may come from a remote patch: only a handler type is ever made.
        const Engine::TypeInfo* type =
            ReflectionUtility::GetTypeIncludingFormerNames(facade->remoteConfigHandlerTypeName);
        std::unique_ptr<Engine::Object> object;
        if (type && type->IsA(Engine::TypeOf<IRemoteConfigHandler>())) {
            object = ReflectionUtility::CreateInstance(type);
        } else if (type) {  // A name that names no type just gives no handler.
            Engine::Console::Error("'{}' is no remote configuration handler; starting without one",
                                   facade->remoteConfigHandlerTypeName);
        }
        if (auto* handler = dynamic_cast<IRemoteConfigHandler*>(object.get())) {
            handlerObject_ = std::move(object);
            remoteConfigHandler_ = handler;
            setHandler_(handler);
            if (handler->IsAwaitable() && facade->waitForRemoteConfig) {
                handler->Initialize([this, life = Life()] {
                    if (life->alive) {
                        InitializeServices();
                    }
                });
                return;
            }
            handler->Initialize(nullptr);
        }
    }
    InitializeServices();
}

std::vector<CoreServiceInitializer*> CoreInitializer::Dependencies(CoreServiceInitializer* service) {
    std::vector<CoreServiceInitializer*> dependencies;
    const auto addMatching = [&](const std::vector<const TypeInfo*>& types) {
        for (const auto& candidate : initializers_) {
            for (const TypeInfo* type : types) {
                if (IsMatchingDependency(*candidate, type)) {
                    dependencies.push_back(candidate.get());
                }
            }
        }
    };
    const auto* requiredList = service->RequiredServices();
    const auto& required = requiredList ? *requiredList : coreServicesIdentifyingTypes_;
    if (const auto* after = service->InitializeAfterServices()) {
        addMatching(*after);
        if (!requiredList) {
            return dependencies;
        }
    }
    addMatching(required);
    if (!requiredList) {
        return dependencies;
    }
    std::vector<const TypeInfo*> missing;
    std::vector<std::pair<const TypeInfo*, std::vector<CoreServiceInitializer*>>> redundant;
    for (const TypeInfo* type : required) {
        std::vector<CoreServiceInitializer*> matches;
        for (auto* dependency : dependencies) {
            if (IsMatchingDependency(*dependency, type)) {
                matches.push_back(dependency);
            }
        }
        if (matches.empty()) {
            missing.push_back(type);
        } else if (matches.size() > 1) {
            redundant.emplace_back(type, matches);
        }
        if (matches.size() != 1) {
            break;
        }
    }
    if (!missing.empty() || !redundant.empty()) {
        canInitialize_ = false;
        std::string report = "Cannot Initialize Core. Services required by '" + NameOf(service->ServiceType()) +
                             "' are not set up correctly.";
        if (!missing.empty()) {
            report += "\nMissing required services: ";
            for (size_t i = 0; i < missing.size(); ++i) {
                // A name that names no type is an empty entry.
                report += (i ? ", '" : "'") + (missing[i] ? missing[i]->FullName() : std::string()) + "'";
            }
            report += ".";
        }
        if (!redundant.empty()) {
            report += "\nRedundant implementations found of required service types:";
            for (const auto& [type, matches] : redundant) {
                report += "\n'" + NameOf(type) + "': ";
                for (auto* match : matches) {
                    report += "'" + NameOf(match->ServiceType()) + "', ";
                }
            }
        }
        report +=
            "\nCheck Service Facade Config Node, install missing services or remove redundant implementations of "
            "services.";
        Log::Error(report);
    }
    return dependencies;
}

void CoreInitializer::InitializeServices() {
    Exceptions::Initialize(config_ ? config_->GetPropertyTree(Config::DiagnosticsConfig::Key) : nullptr);

    const auto candidates = ReflectionUtility::GetInheritingTypes(Engine::TypeOf<ICoreService>(), true, true);
    std::vector<std::unique_ptr<CoreServiceInitializer>> configured;
    std::vector<const TypeInfo*> configuredInterfaces;
    for (const TypeInfo* candidate : candidates) {
        if (candidate->FindAttribute<ServiceTypeKeyAttribute>(false)) {
            auto initializer = std::make_unique<TypeConfigurableCoreServiceInitializer>(candidate, config_);
            initializer->Initialize();
            configuredInterfaces.push_back(candidate);
            configured.push_back(std::move(initializer));
        }
    }
    ForgetServiceTypes();
    initializers_.clear();
    for (const TypeInfo* candidate : candidates) {
        if (candidate->IsInterface() || candidate->IsAbstract()) {
            continue;
        }
        const bool implementsConfigured = std::ranges::any_of(
            configuredInterfaces, [&](const TypeInfo* contract) { return candidate->IsA(*contract); });
        if (!implementsConfigured) {
            initializers_.push_back(std::make_unique<TypeCoreServiceInitializer>(*candidate));
        }
    }
    coreServicesIdentifyingTypes_.clear();
    for (auto& initializer : configured) {
        coreServicesIdentifyingTypes_.push_back(initializer->ServiceIdentifyingType());
        if (initializer->CanCreateInstance()) {
            initializers_.push_back(std::move(initializer));
        }
    }
    for (auto& initializer : initializers_) {
        for (const auto& property : properties_) {
            if (property.type == initializer->ServiceIdentifyingType()) {
                initializer->corePropertyInfo = &property;
                break;
            }
        }
    }

    canInitialize_ = true;
    std::vector<CoreServiceInitializer*> order;
    for (auto& initializer : initializers_) {
        order.push_back(initializer.get());
    }
    try {
        order = ExtensionMethods::TopologicalSort(
            order, [this](CoreServiceInitializer* service) { return Dependencies(service); }, true,
            [](CoreServiceInitializer* const& service) { return service->ToString(); });
    } catch (const CyclicDependencyException& error) {
        initializing_ = false;
        initializationCallback_ = nullptr;
        throw std::runtime_error(std::string("Core initialization failed. Cyclic dependency between services found. "
                                             "Details can be found in inner exception:\n'") +
                                 error.what() + "'");
    }
    std::vector<std::unique_ptr<CoreServiceInitializer>> sorted;
    for (auto* service : order) {
        const auto owned = std::ranges::find_if(initializers_, [&](const auto& p) { return p.get() == service; });
        sorted.push_back(std::move(*owned));
    }
    initializers_ = std::move(sorted);
    ForgetServiceTypes();

    if (!canInitialize_) {
        initializing_ = false;
        if (auto callback = std::exchange(initializationCallback_, nullptr)) {
            callback(false);
        }
        return;
    }
    for (auto& initializer : initializers_) {
        initializer->CreateServiceInstance();
    }
    currentlyInitializedServiceIndex_ = 0;
    InitializeNext();
}

void CoreInitializer::InitializeNext() {
    if (currentlyInitializedServiceIndex_ >= initializers_.size()) {
        OnInitializationFinished(true);
        return;
    }
    auto& initializer = *initializers_[currentlyInitializedServiceIndex_];
    initializer.InitializeService([this, life = Life()](bool started) {
        if (!life->alive || !initializing_) {
            return;
        }
        auto& current = *initializers_[currentlyInitializedServiceIndex_];
        Log::InfoFormat("Initialize service of type '{0}'", NameOf(current.ServiceType()));
        bool proceed = started || !current.FailCoreInitializationOnServiceInitializationFail();
        if (!proceed) {
            const auto facade = ServicesFacadeConfigNode();
            proceed =
                facade && std::ranges::find(facade->ignoredInitializationFailureTypes, NameOf(current.ServiceType())) !=
                              facade->ignoredInitializationFailureTypes.end();
        }
        if (!proceed) {
            Log::ErrorFormat("Core initialization failed. Service that failed to initialize is '{0}'",
                             NameOf(current.ServiceType()));
            OnInitializationFinished(false);
            return;
        }
        ++currentlyInitializedServiceIndex_;
        InitializeNext();
    });
}

void CoreInitializer::OnInitializationFinished(bool result) {
    Log::InfoFormat("'{0}' initialization finished with {1}.", coreName_, result ? "success" : "failure");
    initializing_ = false;
    initialized_ = result;
    currentlyInitializedServiceIndex_ = 0;
    if (auto callback = std::exchange(initializationCallback_, nullptr)) {
        callback(result);
    }
}

void CoreInitializer::Deinitialize(bool clearServiceInstances, std::function<void()> callback) {
    if (!initialized_) {
        Log::Warning("Cannot start deinitialization process until Core is initialized.");
        if (callback) {
            callback();
        }
        return;
    }
    if (deinitializing_) {
        Log::Warning(
            "Core is being deinitialized. Cannot start another deinitialization process until current one is "
            "finished.");
        if (callback) {
            callback();
        }
        return;
    }
    deinitializing_ = true;
    clearServiceInstances_ = clearServiceInstances;
    deinitializationCallback_ = std::move(callback);
    Log::InfoFormat("Deinitializing Core class of type '{0}'", coreName_);
    DeinitializeFrom(initializers_.size());
}

void CoreInitializer::DeinitializeFrom(size_t count) {
    if (count == 0) {
        if (!remoteConfigHandler_) {
            FinishDeinitialization();
            return;
        }
        remoteConfigHandler_->Deinitialize([this, life = Life()] {
            if (!life->alive) {
                return;
            }
            setHandler_(nullptr);
            remoteConfigHandler_ = nullptr;
            handlerObject_.reset();
            FinishDeinitialization();
        });
        return;
    }
    auto& initializer = *initializers_[count - 1];
    Log::InfoFormat("Deinitialize service of type '{0}'", NameOf(initializer.ServiceType()));
    initializer.DeinitializeService([this, life = Life(), count] {
        if (life->alive) {
            DeinitializeFrom(count - 1);
        }
    });
}

void CoreInitializer::FinishDeinitialization() {
    if (clearServiceInstances_) {
        for (auto& initializer : initializers_) {
            initializer->ClearServiceInstance();
        }
    }
    if (config_) {
        config_->ClearWeakReferences();
    }
    config_.reset();
    servicesFacadeConfigNode_.reset();
    if (clearServiceInstances_) {
        initializers_.clear();
        ForgetServiceTypes();
    }
    initialized_ = false;
    deinitializing_ = false;
    if (auto callback = std::exchange(deinitializationCallback_, nullptr)) {
        callback();
    }
}

Engine::Object* CoreInitializer::GetService(const TypeInfo& type) const {
    // The entry is read under the lock too: another thread may forget the entries while this one walks it.
    const std::lock_guard lock(byTypeMutex_);
    auto [found, added] = byType_.try_emplace(&type);
    if (added) {
        for (const auto& initializer : initializers_) {
            if (initializer->ServiceType() && initializer->ServiceType()->IsA(type)) {
                found->second.push_back(initializer.get());
            }
        }
    }
    for (const CoreServiceInitializer* initializer : found->second) {
        if (Engine::Object* instance = initializer->ServiceInstance()) {
            return instance;
        }
    }
    return nullptr;
}

void CoreInitializer::ForgetServiceTypes() {
    const std::lock_guard lock(byTypeMutex_);
    byType_.clear();
}

}  // namespace Vantorel::Initialization
