#pragma once
// The one entry point of the service framework: the configuration, a property per framework service, the
// lifecycle flags and events, and start and stop. A service that is not installed reads as null.
//
//     if (auto* localization = Core::Localization()) { ... }
//     Core::InitializationSucceeded().Add(*this, &Binding::OnFrameworkStarted);

#include <functional>
#include <memory>

#include "engine/core/event.hpp"
#include "engine/core/type.hpp"
#include "framework/core/config.hpp"
#include "framework/core/service_interfaces.hpp"

namespace Engine {
class SceneObject;
}

namespace Vantorel::Initialization {
class CoreInitializer;
}

class Core {
public:
    /// The configuration; loaded on the first touch of Core and kept through restarts.
    static std::shared_ptr<Vantorel::Config::Config> Config();

    static Vantorel::Data::IDataService* Data();
    static Vantorel::IFrameHostService* FrameHost();
    static Vantorel::IActivityService* Activity();
    static Vantorel::States::IStateService* States();
    static Vantorel::IInputService* Input();
    static Vantorel::Assets::IAssetsService* Assets();
    static Vantorel::Advertisements::IAdvertsService* Adverts();
    static Vantorel::Audio::IAudioService* Audio();
    static Vantorel::Localization::ILocalizationService* Localization();
    static Vantorel::Localization::ILocalizationService* Locale() { return Localization(); }
    static Vantorel::Plugins::IPluginsService* Plugins();
    static Vantorel::Store::IStoreService* Store();
    static Vantorel::UI::IUIService* UI();
    static Vantorel::Logging::ILoggerConfiguratorService* LoggerConfigurator();
    static Vantorel::Initialization::IRemoteConfigHandler* RemoteConfigHandler();

    static void Initialize(std::function<void(bool)> callback = nullptr);
    static void Deinitialize(std::function<void()> callback = nullptr);
    static void ShutDown(bool clearServiceInstances, std::function<void()> callback = nullptr);
    /// The device's back key: the focused window, else the state service, else the UI hides its window.
    static void RequestBack();

    /// The installed service whose implementation is a T, also while it is still starting; null when none is.
    template <class T>
    static T* GetService() {
        return dynamic_cast<T*>(GetService(Engine::TypeOf<T>()));
    }
    static Engine::Object* GetService(const Engine::TypeInfo& type);

    static bool IsInitialized();
    static bool IsInitializing();
    static bool IsDeinitializing();
    static bool IsShuttingDown();

    static Engine::Event<>& WillInitialize();
    static Engine::Event<>& InitializationSucceeded();
    static Engine::Event<>& InitializationFailed();
    static Engine::Event<>& WillDeinitialize();
    static Engine::Event<>& Deinitialized();

    /// Objects that belong to the framework rather than to a game scene; destroyed by `Deinitialize`.
    static void AddFrameworkObject(Engine::SceneObject& object);

    /// Run by the engine once the first scene has loaded: makes sure Core has been touched.
    static void StartAfterFirstScene();
    /// Forgets the start-up engine, the services and the configuration, as a fresh process would; for tests.
    static void ResetForTesting();
    /// Whether the framework has started and is not stopping, asked without touching it (a first touch may start it);
    /// for tests.
    static bool IsRunningForTesting();

private:
    static Vantorel::Initialization::CoreInitializer& Initializer();
};
