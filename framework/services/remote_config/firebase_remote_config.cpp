#include "framework/services/remote_config/firebase_remote_config.hpp"

#include "framework/core/config_tools.hpp"
#include "framework/core/core.hpp"
#include "framework/foundation/log.hpp"
#include "framework/foundation/reflection_utility.hpp"
#include "framework/services/analytics/firebase_analytics.hpp"

namespace Vantorel::Firebase {

namespace {
const char* StatusName(FetchStatus status) {
    switch (status) {
        case FetchStatus::Ready:
            return "Ready";
        case FetchStatus::Running:
            return "Running";
        case FetchStatus::Success:
            return "Success";
        case FetchStatus::Fail:
            return "Fail";
    }
    return "";
}
std::string Text(const Engine::Variant& value) {
    const auto* text = std::get_if<std::string>(&value);
    return text ? *text : std::string();
}
}  // namespace

FirebaseAsyncFetchOperation::FirebaseAsyncFetchOperation(std::function<void()> fetchDelegate)
    : fetchDelegate_(std::move(fetchDelegate)) {
    Log::Info("Created new FirebaseFetchController");
}

void FirebaseAsyncFetchOperation::Start() {
    if (status_ != FetchStatus::Ready) {
        return;
    }
    status_ = FetchStatus::Running;
    Log::InfoFormat("Fetching status change: {0}", StatusName(status_));
    fetchDelegate_();
}

void FirebaseAsyncFetchOperation::SignalSuccess(const RemoteValues& values) {
    Log::InfoFormat("{0} {1}.", "FirebaseAsyncFetchOperation", "SignalSuccess");
    status_ = FetchStatus::Success;
    Log::InfoFormat("Fetching status change: {0}", StatusName(status_));
    fetchToken_.TrySetResult(values);
    auto callbacks = std::move(succeeded);
    succeeded.clear();
    failed.clear();
    for (auto& callback : callbacks) {
        if (callback) {
            callback(values);
        }
    }
}

void FirebaseAsyncFetchOperation::Abandon() {
    succeeded.clear();
    failed.clear();
    status_ = FetchStatus::Fail;
    fetchToken_.TrySetResult(std::nullopt);
}

void FirebaseAsyncFetchOperation::SignalFail() {
    Log::InfoFormat("{0} {1}.", "FirebaseAsyncFetchOperation", "SignalFail");
    status_ = FetchStatus::Fail;
    Log::InfoFormat("Fetching status change: {0}", StatusName(status_));
    fetchToken_.TrySetResult(std::nullopt);
    auto callbacks = std::move(failed);
    failed.clear();
    succeeded.clear();
    for (auto& callback : callbacks) {
        if (callback) {
            callback();
        }
    }
}

AndroidFetchData AndroidFetchData::Parse(const Engine::BridgeObject& data) {
    AndroidFetchData parsed;
    parsed.Fetched = data.Get<bool>("fetched");
    auto changed = data.Call<Engine::BridgeObject>("getChangedEntries");
    const auto size = changed ? changed.Call<int64_t>("size") : 0;
    for (int64_t i = 0; i < size; ++i) {
        auto entry = changed.Call<Engine::BridgeObject>("get", i);
        auto key = entry.Get<std::string>("key");
        parsed.ChangedEntries.emplace_back(key, entry.Get<std::string>("value"));
        parsed.ChangedKeys.push_back(std::move(key));
    }
    auto removed = data.Call<Engine::BridgeObject>("getRemovedEntries");
    if (removed) {
        const auto count = removed.Call<int64_t>("size");
        for (int64_t i = 0; i < count; ++i) {
            parsed.RemovedKeys.push_back(removed.Call<std::string>("get", i));
        }
    }
    return parsed;
}

void AndroidFirebaseRemoteConfig::Initialize() {
    if (initialized_) {
        return;
    }
    proxy_ = std::make_shared<Engine::BridgeProxy>(
        ListenerInterface,
        [life = Life(), this](const std::string& method, std::span<const Engine::Variant> arguments) {
            if (!life->alive) {
                return;
            }
            if (method == "InitializeSucceeded") {
                OnInitializeSucceeded();
            } else if (method == "FetchFailed") {
                OnFetchFailed(arguments.empty() ? std::string() : Text(arguments[0]));
            } else if (method == "FetchSucceeded" || method == "UpdateValues") {
                const bool isFetch = method == "FetchSucceeded";
                AndroidFetchData data;
                try {
                    data = AndroidFetchData::Parse(
                        Engine::BridgeObject(arguments.empty() ? nullptr : Engine::Bridge::Share(arguments[0])));
                } catch (const std::exception& error) {
                    Log::WarningFormat(isFetch ? "Firebase Remote Config failed to fetch. Error: {0}"
                                               : "Firebase Remote Config failed to update. Error: {0}",
                                       error.what());
                    if (isFetch) {
                        OnFetchFailed(error.what());
                        return;
                    }
                }
                if (isFetch) {
                    OnFetchSucceeded(data);
                } else {
                    OnValuesUpdated(data);
                }
            }
        });
    Engine::BridgeClass plugin(FirebaseRemoteConfigJavaClass);
    remoteConfigJava_ = plugin.CallStatic<Engine::BridgeObject>("getInstance");
    remoteConfigJava_.Call("setHostProxyListener", proxy_);
    remoteConfigJava_.Call("initialize", MinimumFetchInterval);
}

void AndroidFirebaseRemoteConfig::Deinitialize() {
    remoteConfigInitialized_ = false;
    initialized_ = false;
    remoteConfigJava_.Dispose();
}

void AndroidFirebaseRemoteConfig::OnInitializeSucceeded() {
    Log::InfoFormat("{0} {1}.", ClassName(), "OnInitializeSucceeded");
    remoteConfigInitialized_ = true;
    initialized_ = true;
    initializedSuccessful_.Raise();
}

AndroidFirebaseRemoteConfig::~AndroidFirebaseRemoteConfig() {
    // A fetch still waiting for the plug-in would otherwise keep its waiters, and itself, for ever.
    if (operation_ && operation_->IsRunning()) {
        operation_->Abandon();
    }
}

FirebaseAsyncFetchOperation& AndroidFirebaseRemoteConfig::PrepareOperation() {
    if (!operation_ || operation_->IsCompleted()) {
        operation_ = std::make_shared<FirebaseAsyncFetchOperation>([this, life = Life()] {
            if (life->alive) {
                NativeFetchCall();
            }
        });
    }
    return *operation_;
}

void AndroidFirebaseRemoteConfig::FetchRemoteConfig(std::function<void(const RemoteValues&)> succeeded,
                                                    std::function<void()> failed) {
    Log::InfoFormat("{0} {1}.", ClassName(), "FetchRemoteConfig");
    auto& operation = PrepareOperation();
    operation.succeeded.push_back(std::move(succeeded));
    operation.failed.push_back(std::move(failed));
    if (!operation.IsRunning()) {
        FetchRemoteConfigAsync();
    }
}

void AndroidFirebaseRemoteConfig::FetchRemoteConfig() {
    Log::InfoFormat("{0} {1}.", ClassName(), "FetchRemoteConfig");
    FetchRemoteConfig(
        [this](const RemoteValues&) {
            Log::InfoFormat("{0} {1}.", ClassName(), "OnFirebaseRemoteConfigFetchSuccessful");
            loadingSucceeded_.Raise(remoteConfig_);
        },
        [this] {
            Log::InfoFormat("{0} {1}.", ClassName(), "OnFirebaseRemoteConfigFetchFailed");
            loadingFailed_.Raise();
        });
}

Engine::Task<std::optional<RemoteValues>> AndroidFirebaseRemoteConfig::FetchRemoteConfigAsync() {
    auto operation = (PrepareOperation(), operation_);
    if (!operation->IsRunning()) {
        Log::InfoFormat("{0} {1}.", ClassName(), "FetchRemoteConfigAsync");
        try {
            operation->Start();
        } catch (const std::exception& error) {
            // The plug-in could not be asked: the fetch ends as a failure instead of running for ever.
            Log::ErrorFormat("{0} {1}: {2}", ClassName(), "FetchRemoteConfigAsync", error.what());
            operation->SignalFail();
        }
    }
    co_return co_await operation->Task();
}

void AndroidFirebaseRemoteConfig::NativeFetchCall() {
    if (!remoteConfigJava_) {
        Initialize();  // Asked before its service started: the plug-in is set up first.
    }
    if (!remoteConfigJava_) {
        throw Engine::BridgeError("The remote configuration plug-in was not initialised");
    }
    remoteConfigJava_.Call("fetch");
}

bool AndroidFirebaseRemoteConfig::ParseDataFromResult(const AndroidFetchData& data) {
    Log::InfoFormat("{0} {1}.", ClassName(), "ParseDataFromResult");
    if (!data.Fetched && !remoteConfig_.empty()) {
        return true;
    }
    RemoteValues values;
    for (const auto& [key, value] : data.ChangedEntries) {
        values[key] = value;
    }
    if (values.empty()) {
        return false;  // The values in force stay.
    }
    remoteConfig_ = std::move(values);
    return true;
}

void AndroidFirebaseRemoteConfig::OnFetchSucceeded(const AndroidFetchData& data) {
    Log::InfoFormat("{0} {1}.", ClassName(), "OnFetchSucceeded");
    if (!operation_) {
        return;
    }
    auto operation = operation_;
    if (ParseDataFromResult(data)) {
        operation->SignalSuccess(remoteConfig_);
    } else {
        operation->SignalFail();
    }
}

void AndroidFirebaseRemoteConfig::OnFetchFailed(const std::string& error) {
    Log::ErrorFormat("{0} {1}.", ClassName(), "OnFetchFailed");
    if (!error.empty()) {
        Log::Error(error);
    }
    if (operation_) {
        auto operation = operation_;
        operation->SignalFail();
    }
}

void AndroidFirebaseRemoteConfig::OnValuesUpdated(const AndroidFetchData& data) {
    for (const auto& [key, value] : data.ChangedEntries) {
        remoteConfig_[key] = value;
    }
    for (const auto& key : data.RemovedKeys) {
        remoteConfig_.erase(key);
    }
    Log::InfoFormat("{0} {1}.", ClassName(), "OnFirebaseRemoteConfigUpdate");
    updated_.Raise(remoteConfig_, data.ChangedKeys);
}

IFirebaseRemoteConfig& FirebaseRemoteConfigWrapper::FirebaseRemoteConfig() {
    static std::unique_ptr<Engine::Object> instance;
    if (!instance) {
        const auto types = Utility::ReflectionUtility::GetInheritingTypes(Engine::TypeOf<IFirebaseRemoteConfig>());
        if (types.empty()) {
            throw std::runtime_error("No Firebase Remote Config implementation found.");
        }
        instance = Utility::ReflectionUtility::CreateInstance(types.front());
        Log::InfoFormat("Created: {0}", types.front()->FullName());
    }
    return dynamic_cast<IFirebaseRemoteConfig&>(*instance);
}

// ---------------------------------------------------------------------------------------------------------------

void FirebaseRemoteConfigHandler::Initialize(std::function<void()> downloaded) {
    coreConfigPatchingCompletedCallback_ = std::move(downloaded);
    auto config = Core::Config();
    auto node = config ? config->GetConfigNode<FirebaseRemoteConfigConfigNode>(FirebaseRemoteConfigConfigNode::Key)
                       : std::make_shared<FirebaseRemoteConfigConfigNode>();
    auto facade = config
                      ? config->GetConfigNode<Config::ServicesFacadeConfigNode>(Config::ServicesFacadeConfigNode::Key)
                      : nullptr;
    const bool wait = facade && facade->waitForRemoteConfig;
    coreDiffKey_ = node->coreDiffKey;
    constexpr const char* kEmptyKey =
        "Core remote config key is empty in Firebase Remote Config Config Node. Cannot download remote diff.";
    if (coreDiffKey_.empty()) {
        if (wait) {
            throw std::runtime_error(kEmptyKey);
        }
        Log::Warning(kEmptyKey);
        Finish();
        return;
    }
    auto& backend = FirebaseRemoteConfigWrapper::FirebaseRemoteConfig();
    if (wait) {
        Log::Info("Waiting for config.");
        FirebaseWrapper::Firebase().Initialize();
        if (backend.IsRemoteConfigInitialized()) {
            GetRemoteConfig();  // Already up: nothing more will announce it.
            return;
        }
        backend.FirebaseRemoteConfigInitializedSuccessful().Add(*this, &FirebaseRemoteConfigHandler::GetRemoteConfig);
        backend.Initialize();
        return;
    }
    if (Core::IsInitialized()) {
        GetRemoteConfig();
    } else {
        Core::InitializationSucceeded().Add(*this, &FirebaseRemoteConfigHandler::GetRemoteConfig);
    }
}

void FirebaseRemoteConfigHandler::GetRemoteConfig() {
    Core::InitializationSucceeded().Remove(*this, &FirebaseRemoteConfigHandler::GetRemoteConfig);
    auto& backend = FirebaseRemoteConfigWrapper::FirebaseRemoteConfig();
    backend.FirebaseRemoteConfigInitializedSuccessful().Remove(*this, &FirebaseRemoteConfigHandler::GetRemoteConfig);
    Log::Info("Fetching remote config.");
    auto life = Life();
    backend.FetchRemoteConfig(
        [this, life](const RemoteValues& values) {
            if (life->alive) {
                OnRemoteConfigLoadingSucceeded(values);
            }
        },
        [this, life] {
            if (life->alive) {
                OnRemoteConfigLoadingFailed();
            }
        });
}

void FirebaseRemoteConfigHandler::OnRemoteConfigLoadingSucceeded(const RemoteValues& values) {
    const auto found = values.find(coreDiffKey_);
    if (found != values.end()) {
        ApplyPatchFromRemoteConfig(found->second);
        Log::Info("Core Config patched with remote diff from Firebase Remote Config.");
    } else {
        Log::Warning("Cannot apply remote diff from Firebase Remote Config. No Core Config diff with key: " +
                     coreDiffKey_);
    }
    Finish();
}

void FirebaseRemoteConfigHandler::OnRemoteConfigLoadingFailed() {
    Log::Error("Downloading Firebase Remote Config failed.");
    Finish();
}

void FirebaseRemoteConfigHandler::Finish() {
    auto callback = std::move(coreConfigPatchingCompletedCallback_);
    coreConfigPatchingCompletedCallback_ = nullptr;
    if (callback) {
        callback();
    }
}

void FirebaseRemoteConfigHandler::ApplyPatchFromRemoteConfig(const std::string& patch) {
    if (patch.empty()) {
        return;
    }
    if (auto config = Core::Config()) {
        Config::ConfigTools::ApplyPatch(patch, true, *config);
    }
}

void FirebaseRemoteConfigHandler::Deinitialize(std::function<void()> finished) {
    Core::InitializationSucceeded().Remove(*this, &FirebaseRemoteConfigHandler::GetRemoteConfig);
    try {
        FirebaseRemoteConfigWrapper::FirebaseRemoteConfig().FirebaseRemoteConfigInitializedSuccessful().Remove(
            *this, &FirebaseRemoteConfigHandler::GetRemoteConfig);
    } catch (const std::exception&) {
    }
    if (finished) {
        finished();
    }
}

}  // namespace Vantorel::Firebase

ENGINE_ENUM(Vantorel::Firebase::RemoteConfigEditorMode, Disabled, UseAndroidConfiguration, UseWebglConfiguration,
            UseIosConfiguration);
ENGINE_TYPE(Vantorel::Firebase::FirebaseRemoteConfigConfigNode, Vantorel::Config::ConfigNode,
            FIELDS(remoteConfigEditorMode, appId, apiKey, projectId, coreDiffKey));
ENGINE_TYPE(Vantorel::Firebase::IFirebaseRemoteConfig, Engine::NoBase, INTERFACE());
ENGINE_TYPE(Vantorel::Firebase::IFirebaseRemoteConfigService, Engine::NoBase, INTERFACE(),
            INTERFACES(Vantorel::ICoreService),
            ATTRIBUTES(Vantorel::ServiceIdentifyingTypeAttribute(),
                       Vantorel::ServiceInitializationConfigurationAttribute(true)));
ENGINE_TYPE(Vantorel::Firebase::AndroidFirebaseRemoteConfig, Engine::Object,
            INTERFACES(Vantorel::Firebase::IFirebaseRemoteConfig));
ENGINE_TYPE(Vantorel::Firebase::FirebaseRemoteConfigService, Vantorel::CoreService,
            INTERFACES(Vantorel::Firebase::IFirebaseRemoteConfigService),
            ATTRIBUTES(Vantorel::RequiredServicesAttribute({})));
ENGINE_TYPE(Vantorel::Firebase::FirebaseRemoteConfigHandler, Engine::Object,
            INTERFACES(Vantorel::Initialization::IRemoteConfigHandler));
