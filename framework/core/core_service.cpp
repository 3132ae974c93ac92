#include "framework/core/core_service.hpp"

#include "framework/foundation/log.hpp"

namespace Vantorel {
namespace {

std::string TypeNameOf(const Engine::Object& object) {
    try {
        return object.Type().FullName();
    } catch (const std::exception&) {
        return typeid(object).name();
    }
}

}  // namespace

void CoreService::Initialize() {
    if (initialized_) {
        Log::WarningFormat("Cannot initialize service of type '{0}'. It's already initialized.", TypeNameOf(*this));
        return;
    }
    OnInitialize();  // A throw leaves the service stopped.
    initialized_ = true;
}

void CoreService::Deinitialize() {
    if (!initialized_) {
        Log::WarningFormat("Cannot deinitialize service of type '{0}'. It is not initialized.", TypeNameOf(*this));
        return;
    }
    OnDeinitialize();
    initialized_ = false;
}

void AsyncCoreService::Initialize() {
    if (initialized_) {
        Log::WarningFormat("Cannot initialize service of type '{0}'. It's already initialized.", TypeNameOf(*this));
        return;
    }
    willInitialize_.Raise();
    OnInitialize([life = Life(), this](bool result) {
        if (life->alive) {
            OnInitializationFinished(result);
        }
    });
}

void AsyncCoreService::Deinitialize() {
    if (!initialized_) {
        Log::WarningFormat("Cannot deinitialize service of type '{0}'. It is not initialized.", TypeNameOf(*this));
        initialized_ = false;
        deinitialized_.Raise();  // Releases whoever waits for the stop.
        return;
    }
    willDeinitialize_.Raise();
    OnDeinitialize([life = Life(), this] {
        if (life->alive) {
            OnDeinitialized();
        }
    });
}

void AsyncCoreService::OnInitializationFinished(bool result) {
    initialized_ = result;
    result ? initializationSucceeded_.Raise() : initializationFailed_.Raise();
}

void AsyncCoreService::OnDeinitialized() {
    initialized_ = false;
    deinitialized_.Raise();
}

}  // namespace Vantorel

ENGINE_TYPE(Vantorel::ICoreServiceBase, Engine::NoBase, INTERFACE());
ENGINE_TYPE(Vantorel::ICoreService, Engine::NoBase, INTERFACE(), INTERFACES(Vantorel::ICoreServiceBase));
ENGINE_TYPE(Vantorel::IAsyncCoreService, Engine::NoBase, INTERFACE(), INTERFACES(Vantorel::ICoreService));
ENGINE_TYPE(Vantorel::CoreService, Engine::Object, INTERFACES(Vantorel::ICoreService));
ENGINE_TYPE(Vantorel::AsyncCoreService, Engine::Object, INTERFACES(Vantorel::IAsyncCoreService));
ENGINE_TYPE(Vantorel::ICoreModuleBase, Engine::NoBase, INTERFACE(), INTERFACES(Vantorel::ICoreServiceBase),
            ATTRIBUTES(Vantorel::ObsoleteAttribute()));
ENGINE_TYPE(Vantorel::ICoreModule, Engine::NoBase, INTERFACE(), INTERFACES(Vantorel::ICoreService),
            ATTRIBUTES(Vantorel::ObsoleteAttribute()));
ENGINE_TYPE(Vantorel::IAsyncCoreModule, Engine::NoBase, INTERFACE(), INTERFACES(Vantorel::IAsyncCoreService),
            ATTRIBUTES(Vantorel::ObsoleteAttribute()));
ENGINE_TYPE(Vantorel::CoreModule, Vantorel::CoreService, ATTRIBUTES(Vantorel::ObsoleteAttribute()));
ENGINE_TYPE(Vantorel::AsyncCoreModule, Vantorel::AsyncCoreService, ATTRIBUTES(Vantorel::ObsoleteAttribute()));
