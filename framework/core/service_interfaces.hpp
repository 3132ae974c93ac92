#pragma once
// The service contracts that the framework's facade hands out. Where this system installs no implementation,
// only what its own code calls is declared, and the facade's property stays empty.

#include <functional>
#include <string>

#include "engine/core/event.hpp"
#include "engine/core/routine.hpp"
#include "framework/core/core_service.hpp"

namespace Vantorel {

/// Per-frame and application callbacks, delayed calls and routines for services, which are no scene objects.
/// The events exist once the service has started.
class IFrameHostService : public virtual ICoreService {
public:
    using InvokeId = uint64_t;

    virtual Engine::Event<>& FrameUpdate() = 0;
    virtual Engine::Event<>& LateFrameUpdate() = 0;
    virtual Engine::Event<bool>& ApplicationPause() = 0;  ///< (paused)
    virtual Engine::Event<bool>& ApplicationFocus() = 0;  ///< (has focus)
    virtual Engine::Event<>& ApplicationQuit() = 0;
    virtual Engine::Event<>& Disable() = 0;
    /// Calls `callback` once `seconds` of real time have passed, on a frame; 0 or less: on the next frame.
    virtual InvokeId InvokeAfterRealtime(std::function<void()> callback, float seconds) = 0;
    /// The same in game time, which stands still at time scale 0 (except for a delay of 0 or less).
    virtual InvokeId InvokeAfter(std::function<void()> callback, float seconds) = 0;
    virtual void CancelInvokeAfter(InvokeId id) = 0;
    virtual Engine::RoutineHandle StartRoutine(Engine::Routine routine) = 0;
    /// `completion` runs when the routine has ended by itself, not when it is stopped.
    virtual Engine::RoutineHandle StartRoutine(Engine::Routine routine,
                                               std::function<void(const Engine::RoutineHandle&)> completion) = 0;
    virtual void StopRoutine(const Engine::RoutineHandle& routine) = 0;
};
/// Busy mode for long operations.
class IActivityService : public virtual ICoreService {};
/// The one UI event system.
class IInputService : public virtual ICoreService {};
/// The date and time the game should believe.
class IDateTimeProviderService : public virtual ICoreService {};

namespace Assets {
/// Remote resources: downloaded, cached and loaded.
class IAssetsService : public virtual IAsyncCoreService {};
}  // namespace Assets

namespace Localization {
/// Translations and the player's language.
class ILocalizationService : public virtual ICoreService {};
}  // namespace Localization

namespace Logging {
/// The logger's filters from the configuration.
class ILoggerConfiguratorService : public virtual ICoreService {};
}  // namespace Logging

namespace Data {
class IDataService : public virtual IAsyncCoreService {};
}  // namespace Data
namespace States {
class IStateService : public virtual IAsyncCoreService {
public:
    virtual void StartUp() = 0;
    virtual void ShutDown(std::function<void()> finished) = 0;
    virtual void ProcessBackRequest() = 0;
};
}  // namespace States
namespace UI {
class IWindow {
public:
    virtual ~IWindow() = default;
};
/// A window that handles the device's back key itself.
class IBackRequestHandler {
public:
    virtual ~IBackRequestHandler() = default;
    virtual void ProcessBackRequest() = 0;
};
class IUIService : public virtual IAsyncCoreService {
public:
    virtual IWindow* GetCurrentFocusedWindow() = 0;
    virtual void HideCurrentFocusedWindow() = 0;
};
}  // namespace UI
namespace Audio {
class IAudioService : public virtual ICoreService {};
}  // namespace Audio
namespace Store {
class IStoreService : public virtual ICoreService {};
}  // namespace Store
namespace Advertisements {
class IAdvertsService : public virtual ICoreService {};
}  // namespace Advertisements
namespace Plugins {
class ITracking {
public:
    virtual ~ITracking() = default;
    virtual void LogEvent(const std::string& name) = 0;
};
class IConfig {
public:
    virtual ~IConfig() = default;
    virtual std::string GetParameter(const std::string& key, const std::string& fallback) = 0;
    virtual Engine::Event<>& NewConfigDownloaded() = 0;
};
class IPluginsService : public virtual ICoreService {
public:
    virtual ITracking* Tracking() = 0;
    virtual IConfig* Config() = 0;
    virtual Engine::Event<>& Initialized() = 0;
};
}  // namespace Plugins

namespace Initialization {
/// Delivers a remote configuration patch, possibly before the services start.
class IRemoteConfigHandler {
public:
    virtual ~IRemoteConfigHandler() = default;
    virtual bool IsAwaitable() const = 0;
    /// An awaitable handler calls `downloaded` once, when the patch is in or none will come.
    virtual void Initialize(std::function<void()> downloaded) = 0;
    virtual void Deinitialize(std::function<void()> finished) = 0;
};
}  // namespace Initialization

}  // namespace Vantorel
