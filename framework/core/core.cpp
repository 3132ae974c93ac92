/*
 * Starts and stops the service framework and keeps its state in statics behind the `Core` class.
 * `Touch` builds the `CoreInitializer` on first use and hands it setters, through which the
 * service slots and the configuration are filled. The service accessors touch first and then read,
 * so merely reading a service can start the framework. `Initialize`, `Deinitialize` and `ShutDown`
 * wrap the initializer's calls with events, flags and callbacks.
 */
#include "framework/core/core.hpp"

#include <vector>

#include "engine/scene/loop.hpp"
#include "engine/scene/scene_object.hpp"
#include "framework/core/config_tools.hpp"
#include "framework/core/core_initializer.hpp"

namespace {

using namespace Vantorel;

// Plain statics, not function-local ones: starting the framework reads Core again while Core is being made.
Initialization::CoreInitializer* initializer = nullptr;
bool touching = false;
bool shuttingDown = false;
bool deinitializing = false;
std::shared_ptr<Config::Config> config;

// The slots are plain pointers that own nothing; they are written through the setters made by
// `Slot`.
Data::IDataService* data = nullptr;
IFrameHostService* frameHost = nullptr;
IActivityService* activity = nullptr;
States::IStateService* states = nullptr;
IInputService* input = nullptr;
Assets::IAssetsService* assets = nullptr;
Advertisements::IAdvertsService* adverts = nullptr;
Audio::IAudioService* audio = nullptr;
Localization::ILocalizationService* localization = nullptr;
Plugins::IPluginsService* plugins = nullptr;
Store::IStoreService* store = nullptr;
UI::IUIService* ui = nullptr;
Logging::ILoggerConfiguratorService* loggerConfigurator = nullptr;
Initialization::IRemoteConfigHandler* remoteConfigHandler = nullptr;

std::vector<Engine::Ref<Engine::SceneObject>> frameworkObjects;

// Pairs a service interface's type with a setter for its slot. The setter keeps a reference to the
// slot, which must therefore be a static. Null, or an object that is not a T, sets the slot to
// null.
template <class T>
Initialization::CoreProperty Slot(T*& slot) {
    return {&Engine::TypeOf<T>(), [&slot](Engine::Object* object) { slot = dynamic_cast<T*>(object); }};
}

Engine::Event<> willInitialize, initializationSucceeded, initializationFailed, willDeinitialize, deinitialized;

/// Makes the start-up engine once, loads the configuration and starts when the configuration says so.
void Touch() {
    // `initializer` is still null while its constructor runs, so `touching` is what stops a read
    // of Core from there building a second one.
    if (initializer || touching) {
        return;
    }
    touching = true;
    initializer = new Initialization::CoreInitializer(
        "Core",
        {Slot(data), Slot(frameHost), Slot(activity), Slot(states), Slot(input), Slot(assets), Slot(adverts),
         Slot(audio), Slot(localization), Slot(plugins), Slot(store), Slot(ui), Slot(loggerConfigurator)},
        [](std::shared_ptr<Config::Config> loaded) { config = std::move(loaded); },
        [](Initialization::IRemoteConfigHandler* handler) { remoteConfigHandler = handler; });
    // Cleared only once `initializer` is set, which then guards alone: the steps below may read
    // Core again without coming back here.
    touching = false;
    initializer->InitializeLocalConfig();
    const auto facade = initializer->ServicesFacadeConfigNode();
    // A missing section counts as yes, like the field's own default.
    if (!facade || facade->initializeCoreAutomatically) {
        Core::Initialize();
    }
}

void DestroyFrameworkObjects() {
    for (auto& object : frameworkObjects) {
        if (object) {
            Engine::Destroy(*object);
        }
    }
    frameworkObjects.clear();
}

}  // namespace

Initialization::CoreInitializer& Core::Initializer() {
    Touch();
    return *initializer;
}

std::shared_ptr<Config::Config> Core::Config() {
    Touch();
    return config;
}

// The slot is read after `Touch`, so the first read already sees what the start-up has filled in
// by then.
#define VANTOREL_CORE_PROPERTY(Type, Name, slot) \
    Type* Core::Name() {                         \
        Touch();                                 \
        return slot;                             \
    }
VANTOREL_CORE_PROPERTY(Data::IDataService, Data, data)
VANTOREL_CORE_PROPERTY(IFrameHostService, FrameHost, frameHost)
VANTOREL_CORE_PROPERTY(IActivityService, Activity, activity)
VANTOREL_CORE_PROPERTY(States::IStateService, States, states)
VANTOREL_CORE_PROPERTY(IInputService, Input, input)
VANTOREL_CORE_PROPERTY(Assets::IAssetsService, Assets, assets)
VANTOREL_CORE_PROPERTY(Advertisements::IAdvertsService, Adverts, adverts)
VANTOREL_CORE_PROPERTY(Audio::IAudioService, Audio, audio)
VANTOREL_CORE_PROPERTY(Localization::ILocalizationService, Localization, localization)
VANTOREL_CORE_PROPERTY(Plugins::IPluginsService, Plugins, plugins)
VANTOREL_CORE_PROPERTY(Store::IStoreService, Store, store)
VANTOREL_CORE_PROPERTY(UI::IUIService, UI, ui)
VANTOREL_CORE_PROPERTY(Logging::ILoggerConfiguratorService, LoggerConfigurator, loggerConfigurator)
VANTOREL_CORE_PROPERTY(Initialization::IRemoteConfigHandler, RemoteConfigHandler, remoteConfigHandler)
#undef VANTOREL_CORE_PROPERTY

void Core::Initialize(std::function<void(bool)> callback) {
    auto& engine = Initializer();
    // A call during the start, or after it has succeeded, returns at once: no event is raised and
    // `callback` is not run.
    if (engine.IsInitialized() || engine.IsInitializing()) {
        return;
    }
    willInitialize.Raise();
    engine.InitializeLocalConfig();
    engine.Initialize([callback = std::move(callback)](bool result) {
        if (result) {
            // The state service starts before the success event, and the caller's callback comes
            // last, so listeners and caller both find the states started.
            if (states) {
                states->StartUp();
            }
            initializationSucceeded.Raise();
        } else {
            initializationFailed.Raise();
        }
        if (callback) {
            callback(result);
        }
    });
    // Sits outside the result callback, so a digest mismatch is reported whether or not the start
    // succeeds, provided the plugins service and its tracking are there.
    if (plugins && !Config::ConfigTools::IsConfigFileUnchanged()) {
        if (auto* tracking = plugins->Tracking()) {
            tracking->LogEvent("core_config_hash_mismatch");
        }
    }
}

void Core::Deinitialize(std::function<void()> callback) {
    auto& engine = Initializer();
    willDeinitialize.Raise();
    deinitializing = true;
    // Runs after the state service has shut down, or at once without one; framework objects go
    // before the services. It moves `callback` out of itself, hence `mutable`, and so must run
    // only once.
    auto finish = [callback = std::move(callback)]() mutable {
        DestroyFrameworkObjects();
        initializer->Deinitialize(true, [callback = std::move(callback)] {
            // Cleared before the event, so a listener that asks `IsDeinitializing` gets false.
            deinitializing = false;
            deinitialized.Raise();
            if (callback) {
                callback();
            }
        });
    };
    (void)engine;
    if (states) {
        states->ShutDown(std::move(finish));
    } else {
        finish();
    }
}

// Goes straight to the initializer: unlike `Deinitialize`, it neither asks the state service to
// shut down nor destroys the framework objects, and the caller chooses whether service instances
// are cleared.
void Core::ShutDown(bool clearServiceInstances, std::function<void()> callback) {
    auto& engine = Initializer();
    shuttingDown = true;
    willDeinitialize.Raise();
    deinitializing = true;
    engine.Deinitialize(clearServiceInstances, [callback = std::move(callback)] {
        deinitializing = false;
        shuttingDown = false;
        deinitialized.Raise();
        if (callback) {
            callback();
        }
    });
}

void Core::RequestBack() {
    Touch();
    if (ui) {
        // With no focused window the cast gives null, and the request falls through to the state
        // service.
        if (auto* handler = dynamic_cast<UI::IBackRequestHandler*>(ui->GetCurrentFocusedWindow())) {
            handler->ProcessBackRequest();
            return;
        }
    }
    if (states) {
        states->ProcessBackRequest();
        return;
    }
    if (ui) {
        ui->HideCurrentFocusedWindow();
    }
}

Engine::Object* Core::GetService(const Engine::TypeInfo& type) {
    return Initializer().GetService(type);
}

bool Core::IsInitialized() {
    return Initializer().IsInitialized();
}
bool Core::IsInitializing() {
    return Initializer().IsInitializing();
}
bool Core::IsDeinitializing() {
    Touch();
    return deinitializing;
}
bool Core::IsShuttingDown() {
    Touch();
    return shuttingDown;
}

// The event accessors do not touch Core, so a listener can be added before the first touch without
// starting anything.
Engine::Event<>& Core::WillInitialize() {
    return willInitialize;
}
Engine::Event<>& Core::InitializationSucceeded() {
    return initializationSucceeded;
}
Engine::Event<>& Core::InitializationFailed() {
    return initializationFailed;
}
Engine::Event<>& Core::WillDeinitialize() {
    return willDeinitialize;
}
Engine::Event<>& Core::Deinitialized() {
    return deinitialized;
}

void Core::AddFrameworkObject(Engine::SceneObject& object) {
    frameworkObjects.emplace_back(&object);
}

// The answer is dropped; the call matters for its `Touch`, which does nothing when Core was used
// earlier.
void Core::StartAfterFirstScene() {
    (void)IsInitialized();
}

bool Core::IsRunningForTesting() {
    return initializer && initializer->IsInitialized() && !deinitializing;
}

void Core::ResetForTesting() {
    DestroyFrameworkObjects();
    delete initializer;
    initializer = nullptr;
    config.reset();
    // `ConfigTools` holds its own reference, so resetting `config` alone would leave the old tree
    // cached.
    Config::ConfigTools::ResetConfigCache();
    shuttingDown = deinitializing = touching = false;
    // A stale pointer would still pass the null checks made on these slots, so each one is cleared
    // by hand. Listeners on the five events stay.
    data = nullptr;
    frameHost = nullptr;
    activity = nullptr;
    states = nullptr;
    input = nullptr;
    assets = nullptr;
    adverts = nullptr;
    audio = nullptr;
    localization = nullptr;
    plugins = nullptr;
    store = nullptr;
    ui = nullptr;
    loggerConfigurator = nullptr;
    remoteConfigHandler = nullptr;
}

ENGINE_ON_LOAD(Engine::LoadStage::AfterFirstScene) {
    Core::StartAfterFirstScene();
}
