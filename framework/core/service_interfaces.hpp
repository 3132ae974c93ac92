#pragma once
// The service contracts that the framework's facade hands out. Where this system installs no implementation,
// only what its own code calls is declared, and the facade's property stays empty.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.hpp"
#include "engine/core/format.hpp"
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
/// Busy mode for long operations: the first `Enter` shows the activity window, nested ones only count, and
/// the matching last `Exit` hides it. Callbacks hear whether it worked.
class IActivityService : public virtual IAsyncCoreService {
public:
    virtual bool IsEntered() const = 0;
    virtual void Enter(bool withTransition = true, std::function<void(bool)> callback = nullptr) = 0;
    virtual void Exit(bool withTransition = true, std::function<void(bool)> callback = nullptr) = 0;
};
/// The one UI event system.
class IInputService : public virtual ICoreService {};
/// The date and time the game should believe.
class IDateTimeProviderService : public virtual ICoreService {};

namespace Assets {
/// Remote resources: downloaded, cached and loaded.
class IAssetsService : public virtual IAsyncCoreService {};
}  // namespace Assets

namespace Localization {

/// A configured language. Identifiers compare ignoring letter case.
class ILanguage {
public:
    virtual ~ILanguage() = default;
    virtual const std::string& Name() const = 0;
    /// The language's name in itself, for menus.
    virtual const std::string& TranslatedName() const = 0;
    virtual bool RightToLeft() const = 0;
    /// The culture its texts are cased and numbers written by.
    virtual const Engine::Culture& CultureInfo() const = 0;
};

/// Told when the player's language changes.
class ILanguageChangeObserver {
public:
    virtual ~ILanguageChangeObserver() = default;
    virtual void OnRegisteredToLanguageChanges() {}
    virtual void OnUnregisteredFromLanguageChanges() {}
    virtual void OnLanguageChanged(const ILanguage& language) = 0;
};

/// Translations and the player's language.
class ILocalizationService : public virtual IAsyncCoreService {
public:
    /// Null until a language was set.
    virtual const ILanguage* ActiveLanguage() const = 0;
    /// The offered language with that identifier, ignoring case; null (and a message) when there is none.
    virtual const ILanguage* GetLanguage(std::string_view name) = 0;
    /// The translation in the active language, or the key itself.
    virtual std::string GetString(std::string_view key) = 0;
    virtual std::string GetString(std::string_view key, std::string_view languageName) = 0;
    virtual std::string GetString(std::string_view key, const ILanguage* language) = 0;
    /// The translation as a composite format ("{0} coins") filled with `values`; the key when it is missing.
    virtual std::string GetStringFormat(std::string_view key, const std::vector<std::string>& values) = 0;
    virtual bool TryGetString(std::string_view key, std::string& value) = 0;
    virtual bool TryGetString(std::string_view key, std::string_view languageName, std::string& value) = 0;
    virtual bool TryGetString(std::string_view key, const ILanguage* language, std::string& value) = 0;
    virtual bool TryGetStringFormat(std::string_view key, std::string& value,
                                    const std::vector<std::string>& values) = 0;
    /// Right-to-left text in the order it is drawn in, shaped.
    virtual std::string ApplyBiDi(std::string_view text) = 0;
    virtual void SetActiveLanguage(std::string_view languageName) = 0;
    virtual void SetActiveLanguage(const ILanguage* language) = 0;
    virtual std::vector<std::string> GetAllLanguageNames() const = 0;
    virtual const std::vector<const ILanguage*>& GetAllLanguages() const = 0;
    virtual std::vector<std::string> GetAllStrings(const ILanguage* language) = 0;
    virtual std::vector<std::string> GetAllStrings() = 0;
    virtual void RegisterILanguageChangeObserver(ILanguageChangeObserver& observer) = 0;
    virtual void UnregisterILanguageChangeObserver(ILanguageChangeObserver& observer) = 0;
    /// (the new language)
    virtual Engine::Event<const ILanguage*>& LanguageChanged() = 0;
};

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
