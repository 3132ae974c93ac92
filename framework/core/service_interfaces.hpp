#pragma once
// The service contracts that the framework's facade hands out. Where this system installs no implementation,
// only what its own code calls is declared, and the facade's property stays empty.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/event.hpp"
#include "engine/core/format.hpp"
#include "engine/core/routine.hpp"
#include "framework/core/core_service.hpp"
#include "framework/core/smart_property.hpp"

namespace Engine {
class EventSystem;
class Font;
}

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
/// Older names of the contract.
class IFrameHostModule : public virtual IFrameHostService {};
class FrameHost : public virtual IFrameHostService {};
/// Busy mode for long operations: the first `Enter` shows the activity window, nested ones only count, and
/// the matching last `Exit` hides it. Callbacks hear whether it worked.
class IActivityService : public virtual IAsyncCoreService {
public:
    virtual bool IsEntered() const = 0;
    virtual void Enter(bool withTransition = true, std::function<void(bool)> callback = nullptr) = 0;
    virtual void Exit(bool withTransition = true, std::function<void(bool)> callback = nullptr) = 0;
    /// The callback-only forms, with a transition.
    template <class Callback>
        requires std::is_invocable_v<Callback, bool>
    void Enter(Callback&& callback) {
        Enter(true, std::function<void(bool)>(std::forward<Callback>(callback)));
    }
    template <class Callback>
        requires std::is_invocable_v<Callback, bool>
    void Exit(Callback&& callback) {
        Exit(true, std::function<void(bool)>(std::forward<Callback>(callback)));
    }
};
/// The former name of the contract.
class IActivityModule : public virtual IActivityService {};
/// The one UI event system.
class IInputService : public virtual ICoreService {
public:
    /// The application-wide UI event system the service made; null when the configuration left it to the scene.
    virtual Engine::EventSystem* UiInputDispatcher() const = 0;
};
/// The former name of the contract.
class IInputModule : public virtual IInputService {};
/// The date and time the game should believe.
class IDateTimeProviderService : public virtual ICoreService {};

namespace Assets {
class IAssetRequest;
class IAssetFileDownloadRequest;
class TextureRequest;
class BundleRequest;
struct TextureLoadArgs;

/// Remote resources: downloaded, cached and loaded. r names a configured resource, v one of its variants; the
/// forms without v take the default choice. Loads return their request at once; the end comes through it.
class IAssetsService : public virtual ICoreService {
public:
    using Progress = std::function<void(float)>;
    using DownloadCallback = std::function<void(IAssetFileDownloadRequest&)>;
    using TextureCallback = std::function<void(TextureRequest&)>;
    using BundleCallback = std::function<void(BundleRequest&)>;

    virtual void AddDefaultVariant(std::string variant) = 0;
    virtual std::vector<std::string>& GetDefaultVariants() = 0;
    virtual bool IsDownloadingResource(std::string_view r) = 0;
    virtual bool IsDownloadingResource(std::string_view r, std::string_view v) = 0;
    virtual std::shared_ptr<IAssetRequest> GetCurrentDownloadRequest(std::string_view r) = 0;
    virtual std::shared_ptr<IAssetRequest> GetCurrentDownloadRequest(std::string_view r, std::string_view v) = 0;
    virtual void CancelDownload(std::string_view r) = 0;
    virtual void CancelDownload(std::string_view r, std::string_view v) = 0;
    virtual bool IsResourceUpToDate(std::string_view r) = 0;
    virtual bool IsResourceUpToDate(std::string_view r, std::string_view v) = 0;
    virtual void DeleteCachedResource(std::string_view r) = 0;
    virtual void DeleteCachedResource(std::string_view r, std::string_view v) = 0;
    virtual void DownloadResource(std::string_view r, Progress progress = {}, DownloadCallback succeeded = {},
                                  DownloadCallback failed = {}) = 0;
    virtual void DownloadResource(std::string_view r, std::string_view v, Progress progress = {},
                                  DownloadCallback succeeded = {}, DownloadCallback failed = {}) = 0;
    virtual void DownloadTemporaryResource(const std::string& url, uint32_t resourceVersion, Progress progress,
                                           DownloadCallback succeeded, DownloadCallback failed) = 0;
    virtual bool IsTemporaryResourceUpToDate(const std::string& url, uint32_t resourceVersion) = 0;
    virtual void DeleteTemporaryResource(const std::string& url) = 0;
    /// Whether the file is there or not.
    virtual std::string GetCachedResourcePath(std::string_view r) = 0;
    virtual std::string GetCachedResourcePath(std::string_view r, std::string_view v) = 0;
    /// None when the URL's metadata cannot be read.
    virtual std::optional<std::string> GetCachedTemporaryResourcePath(const std::string& url) = 0;
    virtual std::shared_ptr<TextureRequest> LoadTexture(std::string_view r, TextureCallback ended = {},
                                                        TextureCallback progressUpdated = {}) = 0;
    virtual std::shared_ptr<TextureRequest> LoadTexture(std::string_view r, std::string_view v,
                                                        TextureCallback ended = {},
                                                        TextureCallback progressUpdated = {}) = 0;
    virtual std::shared_ptr<TextureRequest> LoadTemporaryTexture(const std::string& url, uint32_t resourceVersion,
                                                                 const TextureLoadArgs& args,
                                                                 TextureCallback ended = {},
                                                                 TextureCallback progressUpdated = {}) = 0;
    virtual std::shared_ptr<TextureRequest> LoadTemporaryTexture(const std::string& url, uint32_t resourceVersion,
                                                                 TextureCallback ended = {},
                                                                 TextureCallback progressUpdated = {}) = 0;
    virtual bool IsBundleUpToDate(std::string_view r) = 0;
    virtual bool IsBundleUpToDate(std::string_view r, std::string_view v) = 0;
    virtual std::shared_ptr<BundleRequest> LoadBundle(std::string_view r, BundleCallback ended = {},
                                                      BundleCallback progressUpdated = {}) = 0;
    virtual std::shared_ptr<BundleRequest> LoadBundle(std::string_view r, std::string_view v, BundleCallback ended = {},
                                                      BundleCallback progressUpdated = {}) = 0;
    virtual std::shared_ptr<BundleRequest> LoadTemporaryBundle(const std::string& url, uint32_t resourceVersion,
                                                               BundleCallback ended = {},
                                                               BundleCallback progressUpdated = {}) = 0;
    virtual void DeleteCachedBundle(std::string_view r) = 0;
    virtual void DeleteCachedBundle(std::string_view r, std::string_view v) = 0;
    virtual void DownloadBundle(std::string_view r, Progress progress = {}, DownloadCallback succeeded = {},
                                DownloadCallback failed = {}) = 0;
    virtual void DownloadBundle(std::string_view r, std::string_view v, Progress progress = {},
                                DownloadCallback succeeded = {}, DownloadCallback failed = {}) = 0;
};
/// The former name of the contract.
class AssetsModule : public virtual IAssetsService {};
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
    /// The older form, by identifier; the service never calls it, and observers treat it as a change.
    virtual void OnLanguageChanged(std::string_view languageName) = 0;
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
    /// The same; the direction comes from the characters, not from the language.
    virtual std::string ApplyBiDi(std::string_view text, const ILanguage* language) = 0;
    virtual void SetActiveLanguage(std::string_view languageName) = 0;
    virtual void SetActiveLanguage(const ILanguage* language) = 0;
    virtual std::vector<std::string> GetAllLanguageNames() const = 0;
    virtual const std::vector<const ILanguage*>& GetAllLanguages() const = 0;
    virtual std::vector<std::string> GetAllStrings(const ILanguage* language) = 0;
    virtual std::vector<std::string> GetAllStrings() = 0;
    /// Older names of the two `GetAllStrings`, the first taking a language identifier.
    virtual std::vector<std::string> GetAllLocales(std::string_view languageName) = 0;
    virtual std::vector<std::string> GetAllLocales() = 0;
    /// `FontSupportsLanguage` with the language of that identifier.
    virtual bool ValidateFont(const Engine::Font* font, std::string_view languageName) = 0;
    /// Whether the font has a glyph for every character of the language's translations (placeholders aside).
    virtual bool FontSupportsLanguage(const Engine::Font* font, const ILanguage* language) = 0;
    /// The font when it can draw the active language, else the game's default face.
    virtual Engine::Font* ValidateFontForCurrentLanguage(Engine::Font* font) = 0;
    virtual void RegisterILanguageChangeObserver(ILanguageChangeObserver& observer) = 0;
    virtual void UnregisterILanguageChangeObserver(ILanguageChangeObserver& observer) = 0;
    /// (the new language)
    virtual Engine::Event<const ILanguage*>& LanguageChanged() = 0;
};

}  // namespace Localization

namespace Logging {
/// The logger's filters from the configuration.
class ILoggerConfiguratorService : public virtual ICoreService {};
/// The former name of the contract.
class ILoggerConfiguratorModule : public virtual ILoggerConfiguratorService {};
}  // namespace Logging

namespace Data {
// The persistent data service. None is installed; the contract holds what the framework's own code calls.
class IDataService : public virtual IAsyncCoreService {
public:
    /// The container values go to when no other is named.
    virtual std::string DefaultLocalContainerKey() const = 0;
    /// The stored observable value `key` of the container (the default one when empty), made with
    /// `defaultValue` when it is new. Setting it stores it.
    template <class T>
    std::shared_ptr<SmartProperty<T>> GetProperty(std::string_view key, std::string_view containerKey = {},
                                                  T defaultValue = T{}) {
        if constexpr (std::is_same_v<T, bool>) {
            return GetBoolProperty(key, containerKey, defaultValue);
        } else {
            static_assert(std::is_same_v<T, std::string>, "the data service stores texts and flags");
            return GetStringProperty(key, containerKey, std::move(defaultValue));
        }
    }

protected:
    virtual std::shared_ptr<SmartProperty<std::string>> GetStringProperty(std::string_view key,
                                                                          std::string_view containerKey,
                                                                          std::string defaultValue) = 0;
    virtual std::shared_ptr<SmartProperty<bool>> GetBoolProperty(std::string_view key, std::string_view containerKey,
                                                                 bool defaultValue) = 0;
};
/// The former name of the contract.
class IDataModule : public virtual IDataService {};
}  // namespace Data
namespace States {
// A state of the state machine, which no installation provides; only what the activity service asks of it.
class IState {
public:
    virtual ~IState() = default;
    /// The identifier the state machine knows the state by.
    virtual const std::string& StateKey() const = 0;
    /// Raised when the state stops being active, whoever made it stop.
    virtual Engine::Event<>& Exited() = 0;
};

/// Heard when the active state changes: (previous active state, current active state); either may be null.
using StateSwitchAction = std::function<void(IState* previous, IState* current)>;

class IStateService : public virtual IAsyncCoreService {
public:
    virtual void StartUp() = 0;
    virtual void ShutDown(std::function<void()> finished) = 0;
    virtual void ProcessBackRequest() = 0;

    /// The state machine has finished starting up.
    virtual bool IsStartedUp() const = 0;
    virtual bool IsShuttingDown() const = 0;
    /// A switch between states is running.
    virtual bool IsInTransition() const = 0;
    /// Raised with the `StateSwitchAction` arguments once a switch has ended.
    virtual Engine::Event<IState*, IState*>& ActiveStateChanged() = 0;
    virtual Engine::Event<>& StartUpSucceeded() = 0;
    virtual Engine::Event<>& StartUpFailed() = 0;
    /// Switches to the state with that identifier; the change is announced by `ActiveStateChanged`.
    virtual void EnterState(std::string_view stateKey, bool withTransition) = 0;
    /// Leaves `state` for the one that was active before it; `exited` runs when it has left.
    virtual void ExitState(IState& state, bool withTransition, std::function<void()> exited) = 0;
};
/// The former name of the contract.
class IStateModule : public virtual IStateService {};
}  // namespace States
namespace UI {
// The UI service's windows, which no installation provides; only what the window waits ask of them.
class IWindow {
public:
    virtual ~IWindow() = default;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual bool IsVisible() const = 0;
    virtual bool IsShowing() const = 0;
    virtual bool IsRegisteredInShowQueue() const = 0;
    virtual bool IsHidden() const = 0;
    virtual bool IsHiding() const = 0;
    virtual bool IsRegisteredInHideQueue() const = 0;
    /// Shows the window; `shown` runs once it is visible, `canceled` when something hid it first.
    virtual void Show(bool withTransition, std::function<void()> shown, std::function<void()> canceled) = 0;
    /// `hidden` runs once the window is hidden.
    virtual void Hide(bool withTransition, std::function<void()> hidden) = 0;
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
    /// Null when no window has this key.
    virtual IWindow* GetWindow(std::string_view key) = 0;
    /// The window shown while the application is busy; null when the UI has none.
    virtual IWindow* GetActivityWindow() = 0;
};
/// The former name of the contract.
class IUIModule : public virtual IUIService {};
}  // namespace UI
namespace Audio {
class IAudioService : public virtual ICoreService {};
class IAudioModule : public virtual IAudioService {};
}  // namespace Audio
namespace Store {
class IStoreService : public virtual ICoreService {};
class IStoreModule : public virtual IStoreService {};
}  // namespace Store
namespace Advertisements {
class IAdvertsService : public virtual ICoreService {};
class IAdvertsModule : public virtual IAdvertsService {};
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
class IPluginsModule : public virtual IPluginsService {};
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
