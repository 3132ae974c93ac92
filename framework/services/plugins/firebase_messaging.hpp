#pragma once
// Push messages, crash reports, in-app messages and runtime permissions: thin wrappers of the maker's plug-ins.
// Crash collection and in-app data collection follow the analytics service's legal consent.

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "engine/scene/component.hpp"
#include "engine/sdk/bridge.hpp"
#include "framework/core/config.hpp"
#include "framework/core/core_service.hpp"
#include "framework/services/consent/consent_contracts.hpp"

namespace Vantorel::Firebase {

using MessageData = std::map<std::string, std::string>;

/// The push plug-in's own settings; nothing in the game reads them while it runs.
class FirebaseCloudMessagingConfigNode : public Config::ConfigNode {
public:
    static constexpr const char* Key = "firebase";
    bool pushManual = false;
    bool developmentForApsEnvironment = false;
    bool requestPermissionOnStart = true;

    /// Takes "push_manual" from the two platforms' parameter files; they must agree when both give one.
    bool ImportPushManual(const std::string& androidValue, const std::string& iosValue);
};

class IFirebaseMessagingService : public virtual ICoreService {
public:
    /// The data of a message; null when it could not be read.
    virtual Engine::Event<const MessageData*>& MessageReceived() = 0;
    virtual Engine::Event<const std::string&>& TokenReceived() = 0;
    virtual const MessageData& LastMessageData() const = 0;
    /// Empty until received.
    virtual const std::string& PushToken() const = 0;
    virtual void ClearMessages() = 0;
    virtual void FetchMessages() = 0;
    virtual void ManualRegisterNotification() = 0;
};

class AndroidFirebaseMessagingService : public CoreService, public virtual IFirebaseMessagingService {
public:
    static constexpr const char* JavaClass = "com.velmora.plugins.firebase.messaging.VLFirebaseMessagingService";
    static constexpr const char* DataPrefix = "velmora.";

    Engine::Event<const MessageData*>& MessageReceived() override { return messageReceived_; }
    Engine::Event<const std::string&>& TokenReceived() override { return tokenReceived_; }
    Engine::Event<>& InitializationSucceeded() { return initializationSucceeded_; }
    Engine::Event<>& InitializationFailed() { return initializationFailed_; }
    const MessageData& LastMessageData() const override { return lastMessageData_; }
    const std::string& PushToken() const override { return pushToken_; }
    void ClearMessages() override;
    void FetchMessages() override { ProcessIntentExtras(); }
    void ManualRegisterNotification() override;

    void HandleMessage(const std::string& json);
    void HandleToken(const std::string& token);
    void HandleTokenFailure(const std::string& error);

protected:
    void OnInitialize() override;
    void OnDeinitialize() override;

private:
    void ProcessIntentExtras();

    std::string receiverName_;
    MessageData lastMessageData_;
    std::string pushToken_;
    std::set<std::string> processedNotifications_;
    bool started_ = false;
    Engine::Event<const MessageData*> messageReceived_;
    Engine::Event<const std::string&> tokenReceived_;
    Engine::Event<> initializationSucceeded_, initializationFailed_;
};

/// The object the push plug-in sends its messages to, by name.
class AndroidFirebaseMessagingComponent : public Engine::Component {
public:
    void OnMessageReceived(std::string json);
    void OnTokenFetchSucceeded(std::string token);
    void OnTokenFetchFailed(std::string error);
    Engine::Ref<Engine::Object> service;
};

class IFirebaseCrashlyticsService : public virtual ICoreService {
public:
    virtual void SetCustomKey(const std::string& key, const std::string& value) = 0;
    virtual void SetCustomKey(const std::string& key, int32_t value) = 0;
    virtual void SetCustomKey(const std::string& key, float value) = 0;
    virtual void SetCustomKey(const std::string& key, bool value) = 0;
    virtual void LogMessage(const std::string& message) = 0;
    virtual void SetUserId(const std::string& identifier) = 0;
    virtual void LogException(const std::exception& error) = 0;
    virtual void SetCrashlyticsCollectionEnabled(bool enabled) = 0;
};

class AndroidFirebaseCrashlyticsService : public CoreService, public virtual IFirebaseCrashlyticsService {
public:
    static constexpr const char* UsercentricsID = "42vRvlulK96R-F";
    static constexpr const char* FirebaseCrashlyticsJavaClass = "com.velmora.sdk.firebase.FCrashlytics";

    void SetCustomKey(const std::string& key, const std::string& value) override;
    void SetCustomKey(const std::string& key, int32_t value) override;
    void SetCustomKey(const std::string& key, float value) override;
    void SetCustomKey(const std::string& key, bool value) override;
    void LogMessage(const std::string& message) override;
    void SetUserId(const std::string& identifier) override;
    void LogException(const std::exception& error) override;
    void SetCrashlyticsCollectionEnabled(bool enabled) override;

protected:
    void OnInitialize() override;
    void OnDeinitialize() override {}

private:
    void OnConsentChanged(Consent::ConsentType type);
    void Apply(Consent::ConsentStatus status);
};

class IFirebaseInAppMessagingService : public virtual ICoreService {
public:
    /// (data or null, error text or empty)
    virtual Engine::Event<const MessageData*, const std::string&>& MessageReceived() = 0;
    virtual Engine::Event<const MessageData*, const std::string&>& MessageAfterClickReceived() = 0;
    virtual void TriggerEvent(const std::string& eventName) = 0;
    virtual void SuppressMessages(bool suppress) = 0;
    virtual void CollectDataAutomatically(bool collect) = 0;
};

class AndroidFirebaseInAppMessagingService : public CoreService, public virtual IFirebaseInAppMessagingService {
public:
    static constexpr const char* UsercentricsID = "42vRvlulK96R-F";
    static constexpr const char* JavaClassName = "com.velmora.sdk.firebaseinappmessaging.NativeFirebaseInAppMessaging";

    Engine::Event<const MessageData*, const std::string&>& MessageReceived() override { return messageReceived_; }
    Engine::Event<const MessageData*, const std::string&>& MessageAfterClickReceived() override {
        return messageAfterClickReceived_;
    }
    void TriggerEvent(const std::string& eventName) override;
    void SuppressMessages(bool suppress) override;
    void CollectDataAutomatically(bool collect) override;
    const MessageData& LastMessageData() const { return lastMessageData_; }
    void HandleMessage(const std::string& json, bool afterClick);

protected:
    void OnInitialize() override;
    void OnDeinitialize() override;

private:
    void OnConsentChanged(Consent::ConsentType type);
    void Apply(Consent::ConsentStatus status);

    std::string receiverName_ = "FirebaseInAppMessaging";
    MessageData lastMessageData_;
    Engine::Event<const MessageData*, const std::string&> messageReceived_, messageAfterClickReceived_;
};

class AndroidFirebaseInAppMessagingComponent : public Engine::Component {
public:
    void OnMessageReceived(std::string json);
    Engine::Ref<Engine::Object> service;
};

enum class PermissionStatus : int32_t { Granted = 0, Denied = 1, DeniedAndDontAskAgain = 2 };

struct NativePermission {
    std::string Name;
    PermissionStatus Status = PermissionStatus::Denied;
};

class INativePermissionsService : public virtual ICoreService {
public:
    virtual Engine::Event<const NativePermission&>& PermissionRequestCompleted() = 0;
};

/// Asks once at start-up for every runtime permission the package declares.
class AndroidNativePermissionsService : public CoreService, public virtual INativePermissionsService {
public:
    static constexpr const char* RequesterClass = "com.velmora.nativepermissions.PermissionRequester";
    static constexpr const char* ProxyInterface = "com.velmora.nativepermissions.PermissionProxy";
    /// The device's permission dialog.
    static constexpr const char* PermissionDialogClass = "com.vantorel.device.Permission";
    static constexpr const char* CallbacksInterface = "com.vantorel.device.PermissionCallbacks";

    Engine::Event<const NativePermission&>& PermissionRequestCompleted() override { return completed_; }

protected:
    void OnInitialize() override;
    void OnDeinitialize() override {}

private:
    std::shared_ptr<Engine::BridgeProxy> nativeProxy_;
    std::shared_ptr<Engine::BridgeProxy> callbacks_;
    Engine::Event<const NativePermission&> completed_;
};

/// Parses a message's JSON into text values; throws on text that is no object.
MessageData ParseMessageObject(const std::string& json, const char* member);

}  // namespace Vantorel::Firebase
