#pragma once
// The remote-configuration backend: the plug-in's callbacks turned into one shared fetch, events and an awaitable
// task, the framework service that forwards to it, and the start-up handler that fetches before the services
// start and applies the configuration patch carried by "CORE_CONFIG_DIFF". Everything runs on the main thread:
// the plug-in's answers are handed over before they touch any state.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/sdk/bridge.hpp"
#include "framework/core/config.hpp"
#include "framework/core/service_interfaces.hpp"
#include "framework/services/remote_config/remote_config_contracts.hpp"

namespace Vantorel::Firebase {

enum class FetchStatus : int32_t { Ready = 0, Running = 1, Success = 2, Fail = 3 };
enum class RemoteConfigEditorMode : int32_t {
    Disabled = 0,
    UseAndroidConfiguration = 1,
    UseWebglConfiguration = 2,
    UseIosConfiguration = 3
};

class FirebaseRemoteConfigConfigNode : public Config::ConfigNode {
public:
    static constexpr const char* Key = "core_firebaseRemoteConfig";
    RemoteConfigEditorMode remoteConfigEditorMode = RemoteConfigEditorMode::Disabled;
    std::string appId;
    std::string apiKey;
    std::string projectId;
    std::string coreDiffKey = "CORE_CONFIG_DIFF";
};

/// One fetch that every caller asking meanwhile shares.
class FirebaseAsyncFetchOperation {
public:
    explicit FirebaseAsyncFetchOperation(std::function<void()> fetchDelegate);
    FetchStatus Status() const { return status_; }
    bool IsRunning() const { return status_ == FetchStatus::Running; }
    bool IsCompleted() const { return status_ == FetchStatus::Success || status_ == FetchStatus::Fail; }
    Engine::Task<std::optional<RemoteValues>> Task() const { return fetchToken_.GetTask(); }
    void Start();
    void SignalSuccess(const RemoteValues& values);
    void SignalFail();
    /// Ends a fetch whose answer can no longer come (its plug-in is gone): its waiters get nothing, and no
    /// callback runs.
    void Abandon();

    std::vector<std::function<void(const RemoteValues&)>> succeeded;
    std::vector<std::function<void()>> failed;

private:
    FetchStatus status_ = FetchStatus::Ready;
    Engine::TaskCompletionSource<std::optional<RemoteValues>> fetchToken_;
    std::function<void()> fetchDelegate_;
};

/// The parsed answer of a fetch or a live update.
struct AndroidFetchData {
    bool Fetched = false;
    std::vector<std::pair<std::string, std::string>> ChangedEntries;
    std::vector<std::string> RemovedKeys;
    std::vector<std::string> ChangedKeys;

    static AndroidFetchData Parse(const Engine::BridgeObject& data);
};

class AndroidFirebaseRemoteConfig : public Engine::Object, public virtual IFirebaseRemoteConfig {
public:
    ~AndroidFirebaseRemoteConfig() override;
    static constexpr const char* FirebaseRemoteConfigJavaClass =
        "com.vantorel.firebase.remoteconfig.FirebaseRemoteConfigWrapper";
    static constexpr const char* ListenerInterface = "com.vantorel.firebase.remoteconfig.hostproxy.JavaNativeProxy";
    static constexpr int64_t MinimumFetchInterval = 3600;  ///< Seconds.

    Engine::Event<>& FirebaseRemoteConfigInitializedSuccessful() override { return initializedSuccessful_; }
    Engine::Event<const RemoteValues&>& RemoteConfigLoadingSucceeded() override { return loadingSucceeded_; }
    Engine::Event<>& RemoteConfigLoadingFailed() override { return loadingFailed_; }
    Engine::Event<const RemoteValues&, const std::vector<std::string>&>& RemoteConfigUpdated() override {
        return updated_;
    }
    bool IsRemoteConfigInitialized() const override { return remoteConfigInitialized_; }
    bool IsRemoteConfigLoaded() const override { return !remoteConfig_.empty(); }
    bool IsInitialized() const override { return initialized_; }
    bool IsFetching() const override { return operation_ && !operation_->IsCompleted(); }
    const RemoteValues& RemoteConfig() const override { return remoteConfig_; }
    void FetchRemoteConfig() override;
    void FetchRemoteConfig(std::function<void(const RemoteValues&)> succeeded, std::function<void()> failed) override;
    Engine::Task<std::optional<RemoteValues>> FetchRemoteConfigAsync() override;
    void Initialize() override;
    void Deinitialize() override;

    // The plug-in's reports, on the main thread.
    void OnInitializeSucceeded();
    void OnFetchSucceeded(const AndroidFetchData& data);
    void OnFetchFailed(const std::string& error);
    void OnValuesUpdated(const AndroidFetchData& data);

private:
    FirebaseAsyncFetchOperation& PrepareOperation();
    /// New values replace the ones in force only when there are some.
    bool ParseDataFromResult(const AndroidFetchData& data);
    void NativeFetchCall();
    std::string ClassName() const { return "AndroidFirebaseRemoteConfig"; }

    Engine::Event<> initializedSuccessful_;
    Engine::Event<const RemoteValues&> loadingSucceeded_;
    Engine::Event<> loadingFailed_;
    Engine::Event<const RemoteValues&, const std::vector<std::string>&> updated_;
    bool remoteConfigInitialized_ = false;
    bool initialized_ = false;
    RemoteValues remoteConfig_;
    std::shared_ptr<FirebaseAsyncFetchOperation> operation_;
    Engine::BridgeObject remoteConfigJava_;
    std::shared_ptr<Engine::BridgeProxy> proxy_;
};

class FirebaseRemoteConfigWrapper {
public:
    /// The one backend of the process, made on first use; throws when none is registered.
    static IFirebaseRemoteConfig& FirebaseRemoteConfig();
};

class FirebaseRemoteConfigService : public CoreService, public virtual IFirebaseRemoteConfigService {
public:
    Engine::Event<>& FirebaseRemoteConfigInitializedSuccessful() override {
        return Backend().FirebaseRemoteConfigInitializedSuccessful();
    }
    Engine::Event<const RemoteValues&>& RemoteConfigLoadingSucceeded() override {
        return Backend().RemoteConfigLoadingSucceeded();
    }
    Engine::Event<>& RemoteConfigLoadingFailed() override { return Backend().RemoteConfigLoadingFailed(); }
    Engine::Event<const RemoteValues&, const std::vector<std::string>&>& RemoteConfigUpdated() override {
        return Backend().RemoteConfigUpdated();
    }
    bool IsRemoteConfigInitialized() const override { return Backend().IsRemoteConfigInitialized(); }
    bool IsRemoteConfigLoaded() const override { return Backend().IsRemoteConfigLoaded(); }
    bool IsFetching() const override { return Backend().IsFetching(); }
    const RemoteValues& RemoteConfig() const override { return Backend().RemoteConfig(); }
    void FetchRemoteConfig() override { Backend().FetchRemoteConfig(); }
    void FetchRemoteConfig(std::function<void(const RemoteValues&)> succeeded, std::function<void()> failed) override {
        Backend().FetchRemoteConfig(std::move(succeeded), std::move(failed));
    }
    Engine::Task<std::optional<RemoteValues>> FetchRemoteConfigAsync() override {
        return Backend().FetchRemoteConfigAsync();
    }

protected:
    void OnInitialize() override { Backend().Initialize(); }
    void OnDeinitialize() override { Backend().Deinitialize(); }

private:
    static IFirebaseRemoteConfig& Backend() { return FirebaseRemoteConfigWrapper::FirebaseRemoteConfig(); }
};

/// Made by the framework's start-up before any service: fetches and applies the configuration patch.
class FirebaseRemoteConfigHandler : public Engine::Object, public Initialization::IRemoteConfigHandler {
public:
    bool IsAwaitable() const override { return true; }
    void Initialize(std::function<void()> downloaded) override;
    void Deinitialize(std::function<void()> finished) override;
    static void ApplyPatchFromRemoteConfig(const std::string& patch);

private:
    void GetRemoteConfig();
    void OnRemoteConfigLoadingSucceeded(const RemoteValues& values);
    void OnRemoteConfigLoadingFailed();
    void Finish();

    std::string coreDiffKey_;
    std::function<void()> coreConfigPatchingCompletedCallback_;
};

}  // namespace Vantorel::Firebase
