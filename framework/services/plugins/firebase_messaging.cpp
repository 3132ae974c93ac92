/*
 * Bridges push messages, crash reports, in-app messages and Android permission requests to Java
 * plugins. The two messaging services create a named scene object whose component receives the
 * plugin's calls and passes them to the service, which parses the JSON and raises events. Crash
 * reporting and in-app messaging switch data collection on or off by legal consent, waiting for a
 * change when there is no decision yet. The permission service uses bridge proxies instead of a
 * scene object, one to receive requests and one to receive the user's answers.
 */
#include "framework/services/plugins/firebase_messaging.hpp"

#include "engine/content/resources.hpp"
#include "engine/scene/scene_object.hpp"
#include "framework/core/core.hpp"
#include "framework/core/json.hpp"
#include "framework/foundation/log.hpp"

namespace Vantorel::Firebase {

namespace {
// Returns an empty string for a variant of any other type, so a badly typed argument does not
// throw inside a bridge callback.
std::string Text(const Engine::Variant& value) {
    const auto* text = std::get_if<std::string>(&value);
    return text ? *text : std::string();
}

/// The receiver component on the object named `name`, made (and kept across loads) when there is none.
template <class C>
C& GetOrAddNativeProxy(const std::string& name) {
    // An existing object is reused and an existing component returned as it is, so initialising
    // twice does not leave two receivers under one name.
    if (auto* object = Engine::SceneObject::FindNamed(name)) {
        if (auto* component = object->GetComponent<C>()) {
            return *component;
        }
        return object->AddComponent<C>();
    }
    auto& object = Engine::SceneObject::Create(name);
    // Without this the object would go away with its scene, and calls addressed to it by name
    // would find no receiver.
    object.KeepAcrossLoads();
    return object.AddComponent<C>();
}

// Destroys the whole object, including any other components on it, and does nothing when no object
// has that name.
void RemoveNativeProxy(const std::string& name) {
    if (auto* object = Engine::SceneObject::FindNamed(name)) {
        Engine::Destroy(*object);
    }
}
}  // namespace

// Flattens one JSON object into key and text pairs. With member "data", {"data":{"a":"1"}} gives
// a=1; with a null member the top-level properties are taken. It throws when there is no tree or
// the named object is missing, and the HandleMessage methods turn that into a failure event.
MessageData ParseMessageObject(const std::string& json, const char* member) {
    const auto tree = Json::GetPropertyTreeFromJson(json);
    if (!tree) {
        throw InvalidJsonFormatException("No message");
    }
    const PropertyTree* data = tree.get();
    // Declared outside the if because data is a plain pointer into it; in a narrower scope the
    // tree could be released before the loop reads it.
    PropertyTree::TreePtr inner;
    if (member) {
        inner = tree->GetPropertyTree(member);
        if (!inner) {
            throw std::runtime_error(std::string("The message has no '") + member + "' object");
        }
        data = inner.get();
    }
    MessageData values;
    for (const auto& [key, property] : data->Properties()) {
        values[key] = property->Value();
    }
    return values;
}

// ---------------------------------------------------------------------------------------------------------------
// Push messages

namespace {
// Accepts "true" and "false" in any letter case and throws for everything else, so "1" or "yes" is
// an error and not a silent false.
bool ReadBool(const std::string& text) {
    std::string lower;
    for (char c : text) {
        // The cast to unsigned char is needed because std::tolower is undefined for negative
        // values, which a plain char can hold for non-ASCII text.
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (lower != "true" && lower != "false") {
        throw std::invalid_argument("'" + text + "' is not a boolean");
    }
    return lower == "true";
}
}  // namespace

// Merges the Android and iOS settings into the single pushManual flag. Both empty keeps the
// current value and succeeds; one empty takes the other, so "" and "true" give true. A conflict
// returns false and leaves the flag unchanged, while text that is not a boolean throws from
// ReadBool.
bool FirebaseCloudMessagingConfigNode::ImportPushManual(const std::string& androidValue, const std::string& iosValue) {
    if (androidValue.empty() && iosValue.empty()) {
        return true;
    }
    // The texts are compared as written, before parsing, so "True" and "true" count as different
    // values.
    if (!androidValue.empty() && !iosValue.empty() && androidValue != iosValue) {
        Log::ErrorFormat(
            "{0} error importing configuration from plist. Value of '{1}' in AndroidParameters '{2}' is not equal to "
            "value in iOS plist '{3}'. Make sure they are the same and import again.",
            "FirebaseCloudMessagingConfigNode", "push_manual", androidValue, iosValue);
        return false;
    }
    pushManual = ReadBool(androidValue.empty() ? iosValue : androidValue);
    return true;
}

void AndroidFirebaseMessagingService::OnInitialize() {
    Engine::BridgeClass plugin(JavaClass);
    // The plugin decides the name of the object it sends its calls to, so the name is read from it
    // and not repeated here. It is kept for OnDeinitialize.
    receiverName_ = plugin.GetStatic<std::string>("HOST_OBJECT");
    // The receiver must exist and know its service before fetchToken runs; a token that arrived
    // earlier would have nowhere to go.
    GetOrAddNativeProxy<AndroidFirebaseMessagingComponent>(receiverName_).service = this;
    plugin.CallStatic("fetchToken");
    ProcessIntentExtras();
    // Set last, so HandleToken and HandleTokenFailure can tell an answer that comes during
    // initialisation from one that comes later.
    started_ = true;
}

void AndroidFirebaseMessagingService::OnDeinitialize() {
    RemoveNativeProxy(receiverName_);
}

void AndroidFirebaseMessagingService::ClearMessages() {
    Log::InfoFormat("{0}::ClearNotifications", "AndroidFirebaseMessagingService");
    Engine::BridgeClass(JavaClass).CallStatic("clearNotifications");
}

void AndroidFirebaseMessagingService::ManualRegisterNotification() {
    Log::InfoFormat("{0}::ManualRegisterNotification", "AndroidFirebaseMessagingService");
    Engine::BridgeClass(JavaClass).CallStatic("manualRegisterNotification");
}

void AndroidFirebaseMessagingService::HandleMessage(const std::string& json) {
    try {
        // Parsing comes before the clear, so a malformed message leaves the data of the previous
        // one in place.
        const auto data = ParseMessageObject(json, "data");
        lastMessageData_.clear();
        for (const auto& [key, value] : data) {
            Log::InfoFormat("Notification data {0} = {1}", key, value);
            // Only keys that start with DataPrefix are kept; the rest are logged and dropped.
            if (key.starts_with(DataPrefix)) {
                lastMessageData_[key] = value;
            }
        }
        // Listeners get a pointer to the service's own map, which the next message overwrites, so
        // a listener that needs the data later must copy it. A null pointer, raised below, signals
        // a message that could not be read.
        messageReceived_.Raise(&lastMessageData_);
    } catch (const std::exception& error) {
        Log::ErrorFormat("{0} Error while loading json\n{1}\n{2}", "AndroidFirebaseMessagingService", error.what(), "");
        messageReceived_.Raise(nullptr);
    }
}

void AndroidFirebaseMessagingService::HandleToken(const std::string& token) {
    // Reports success only for a token that arrives while the service is still starting. A later
    // one, such as a refreshed token, just replaces pushToken_ and raises tokenReceived_.
    if (!IsInitialized() && !started_) {
        initializationSucceeded_.Raise();
    }
    // Stored before the event is raised, so a listener that reads the token from the service sees
    // the new one.
    pushToken_ = token;
    tokenReceived_.Raise(token);
}

void AndroidFirebaseMessagingService::HandleTokenFailure(const std::string&) {
    if (!IsInitialized() && !started_) {
        initializationFailed_.Raise();
    }
}

// Handles the case where the app was opened from a notification: the message then sits in the
// launch intent and does not come through HandleMessage. The extras are scanned for a message id
// and for keys with DataPrefix.
void AndroidFirebaseMessagingService::ProcessIntentExtras() {
    Log::InfoFormat("{0}::ProcessIntentExtras", "AndroidFirebaseMessagingService");
    // Cleared up front, so each early return below leaves no data from an older message.
    lastMessageData_.clear();
    Engine::BridgeObject extras;
    if (Engine::Bridge::HasClass(JavaClass)) {
        extras = Engine::BridgeClass(JavaClass).CallStatic<Engine::BridgeObject>("getIntentExtras");
    }
    if (!extras) {
        Log::Info("Intent extras null");
        return;
    }
    const auto size = extras.Call<int64_t>("size");
    Log::InfoFormat("Intent extras size: {0}", size);
    if (size == 0) {
        return;
    }
    // The id and the found flag are separate, so an id that is present but empty still counts as a
    // message.
    std::string messageId;
    bool found = false;
    MessageData data;
    for (int64_t i = 0; i < size; ++i) {
        const auto key = extras.Call<std::string>("keyAt", i);
        const auto value = extras.Call<std::string>("get", key);
        if (key == "google.message_id") {
            found = true;
            messageId = value;
        }
        if (key.starts_with(DataPrefix)) {
            data[key] = value;
        }
        Log::InfoFormat("Intent extras {0} = {1}", key, value);
    }
    // Extras without a message id come from an ordinary launch or another intent, so prefixed keys
    // collected from them are discarded.
    if (!found) {
        return;
    }
    Log::Info("Intent extras contain message, storing data");
    lastMessageData_ = data;
    // insert reports whether the id is new. The same intent can be read more than once, and then
    // the data is stored again but the event is not raised a second time.
    if (processedNotifications_.insert(messageId).second) {
        Log::Info("Intent extras contain new message, sending event");
        messageReceived_.Raise(&lastMessageData_);
    }
}

void AndroidFirebaseMessagingComponent::OnMessageReceived(std::string json) {
    Log::InfoFormat("{0} {1}.", "AndroidFirebaseMessagingComponent", "OnMessageReceived");
    Log::InfoFormat("Message JSON:\n{0}", json);
    // The cast gives null when the service is gone or of another type, and the message is then
    // dropped without an error.
    if (auto* target = dynamic_cast<AndroidFirebaseMessagingService*>(service.Get())) {
        target->HandleMessage(json);
    }
}
void AndroidFirebaseMessagingComponent::OnTokenFetchSucceeded(std::string token) {
    Log::InfoFormat("{0} {1}.", "AndroidFirebaseMessagingComponent", "OnTokenFetchSucceeded");
    if (auto* target = dynamic_cast<AndroidFirebaseMessagingService*>(service.Get())) {
        target->HandleToken(token);
    }
}
void AndroidFirebaseMessagingComponent::OnTokenFetchFailed(std::string error) {
    Log::InfoFormat("{0} {1} '{2}'.", "AndroidFirebaseMessagingComponent", "OnTokenFetchFailed", error);
    if (auto* target = dynamic_cast<AndroidFirebaseMessagingService*>(service.Get())) {
        target->HandleTokenFailure(error);
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Crash reports

void AndroidFirebaseCrashlyticsService::OnInitialize() {
    auto* consent = Core::GetService<Consent::IConsentService>();
    const auto status = Consent::LegalStatus(consent, UsercentricsID);
    // A clear yes or no is applied right away. With any other status the service waits for the
    // consent service to report a change.
    if (status == Consent::ConsentStatus::Granted || status == Consent::ConsentStatus::Denied) {
        Apply(status);
    } else if (consent) {
        consent->ConsentChanged().Add(*this, &AndroidFirebaseCrashlyticsService::OnConsentChanged);
    }
}
void AndroidFirebaseCrashlyticsService::OnConsentChanged(Consent::ConsentType type) {
    // The change may cover several consent types at once, so the legal one is tested as a flag and
    // not by equality.
    if (Consent::HasAny(type, Consent::ConsentType::Legal)) {
        Apply(Consent::LegalStatus(Core::GetService<Consent::IConsentService>(), UsercentricsID));
    }
}
// Leaves collection as it is when the status is neither Granted nor Denied, so an undecided answer
// does not override the SDK's current setting.
void AndroidFirebaseCrashlyticsService::Apply(Consent::ConsentStatus status) {
    if (status == Consent::ConsentStatus::Granted) {
        SetCrashlyticsCollectionEnabled(true);
    } else if (status == Consent::ConsentStatus::Denied) {
        SetCrashlyticsCollectionEnabled(false);
    }
}
void AndroidFirebaseCrashlyticsService::SetCustomKey(const std::string& key, const std::string& value) {
    Engine::BridgeClass(FirebaseCrashlyticsJavaClass).CallStatic("setCustomKey", key, value);
}
void AndroidFirebaseCrashlyticsService::SetCustomKey(const std::string& key, int32_t value) {
    // Widened to the integer type that the bridge carries; the float overload widens to double for
    // the same reason.
    Engine::BridgeClass(FirebaseCrashlyticsJavaClass).CallStatic("setCustomKey", key, static_cast<int64_t>(value));
}
void AndroidFirebaseCrashlyticsService::SetCustomKey(const std::string& key, float value) {
    Engine::BridgeClass(FirebaseCrashlyticsJavaClass).CallStatic("setCustomKey", key, static_cast<double>(value));
}
void AndroidFirebaseCrashlyticsService::SetCustomKey(const std::string& key, bool value) {
    Engine::BridgeClass(FirebaseCrashlyticsJavaClass).CallStatic("setCustomKey", key, value);
}
void AndroidFirebaseCrashlyticsService::LogMessage(const std::string& message) {
    Engine::BridgeClass(FirebaseCrashlyticsJavaClass).CallStatic("logMessage", message);
}
void AndroidFirebaseCrashlyticsService::SetUserId(const std::string& identifier) {
    Engine::BridgeClass(FirebaseCrashlyticsJavaClass).CallStatic("setUserId", identifier);
}
void AndroidFirebaseCrashlyticsService::LogException(const std::exception& error) {
    // Just the what() text crosses the bridge; the C++ type and stack of the exception are not
    // passed on.
    Engine::BridgeClass(FirebaseCrashlyticsJavaClass).CallStatic("logException", std::string(error.what()));
}
void AndroidFirebaseCrashlyticsService::SetCrashlyticsCollectionEnabled(bool enabled) {
    Engine::BridgeClass(FirebaseCrashlyticsJavaClass).CallStatic("setCrashlyticsCollectionEnabled", enabled);
}

// ---------------------------------------------------------------------------------------------------------------
// In-app messages

void AndroidFirebaseInAppMessagingService::OnInitialize() {
    Engine::BridgeClass plugin(JavaClassName);
    receiverName_ = plugin.GetStatic<std::string>("HOST_OBJECT");
    // As with push messages, the receiver is connected before the plugin is initialised, so an
    // early message finds its service.
    GetOrAddNativeProxy<AndroidFirebaseInAppMessagingComponent>(receiverName_).service = this;
    plugin.CallStatic("initialize");
    auto* consent = Core::GetService<Consent::IConsentService>();
    const auto status = Consent::LegalStatus(consent, UsercentricsID);
    // Collection is set after the plugin's initialize call, either now or, when the answer is
    // still open, from OnConsentChanged.
    if (status == Consent::ConsentStatus::Granted || status == Consent::ConsentStatus::Denied) {
        Apply(status);
    } else if (consent) {
        consent->ConsentChanged().Add(*this, &AndroidFirebaseInAppMessagingService::OnConsentChanged);
    }
}
void AndroidFirebaseInAppMessagingService::OnDeinitialize() {
    RemoveNativeProxy(receiverName_);
}
void AndroidFirebaseInAppMessagingService::OnConsentChanged(Consent::ConsentType type) {
    if (Consent::HasAny(type, Consent::ConsentType::Legal)) {
        Apply(Consent::LegalStatus(Core::GetService<Consent::IConsentService>(), UsercentricsID));
    }
}
// Same rule as for crash reports: only Granted and Denied change the setting.
void AndroidFirebaseInAppMessagingService::Apply(Consent::ConsentStatus status) {
    if (status == Consent::ConsentStatus::Granted) {
        CollectDataAutomatically(true);
    } else if (status == Consent::ConsentStatus::Denied) {
        CollectDataAutomatically(false);
    }
}
void AndroidFirebaseInAppMessagingService::TriggerEvent(const std::string& eventName) {
    Log::InfoFormat("{0} {1} '{2}'.", "AndroidFirebaseInAppMessagingService", "TriggerEvent", eventName);
    Engine::BridgeClass(JavaClassName).CallStatic("triggerEvent", eventName);
}
void AndroidFirebaseInAppMessagingService::SuppressMessages(bool suppress) {
    Log::InfoFormat("{0} {1} '{2}'.", "AndroidFirebaseInAppMessagingService", "SuppressMessages", suppress);
    Engine::BridgeClass(JavaClassName).CallStatic("setMessagesSuppressed", suppress);
}
void AndroidFirebaseInAppMessagingService::CollectDataAutomatically(bool collect) {
    Log::InfoFormat("{0} {1} '{2}'.", "AndroidFirebaseInAppMessagingService", "CollectDataAutomatically", collect);
    Engine::BridgeClass(JavaClassName).CallStatic("setAutomaticDataCollectionEnabled", collect);
}
void AndroidFirebaseInAppMessagingService::HandleMessage(const std::string& json, bool afterClick) {
    // Both kinds of message share the parsing and lastMessageData_; the flag just picks which
    // event is raised.
    auto& event = afterClick ? messageAfterClickReceived_ : messageReceived_;
    try {
        // The custom data is the top-level object itself, so no member is named, and unlike push
        // messages the keys are not filtered by prefix.
        const auto data = ParseMessageObject(json, nullptr);
        lastMessageData_.clear();
        for (const auto& [key, value] : data) {
            Log::InfoFormat("{0} Custom data {1} = {2}", "AndroidFirebaseInAppMessagingService", key, value);
            lastMessageData_[key] = value;
        }
        event.Raise(&lastMessageData_, "");
    } catch (const std::exception& error) {
        Log::WarningFormat("Error while parsing Firebase InApp Messaging custom data. {0}\n{1}\n{2}", "exception",
                           error.what(), "");
        // On failure listeners get a null pointer together with the error text, so they must check
        // the pointer before reading the data.
        event.Raise(nullptr, error.what());
    }
}
void AndroidFirebaseInAppMessagingComponent::OnMessageReceived(std::string json) {
    Log::InfoFormat("{0} {1}.", "AndroidFirebaseInAppMessagingComponent", "OnMessageReceived");
    Log::InfoFormat("Message JSON:\n{0}", json);
    if (auto* target = dynamic_cast<AndroidFirebaseInAppMessagingService*>(service.Get())) {
        target->HandleMessage(json, false);
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Permissions

void AndroidNativePermissionsService::OnInitialize() {
    // Both proxies below hold a raw this and can be called after the service has ended, so they
    // check this shared token first.
    auto life = Life();
    // Receives the user's answer to a permission dialog. It is created before nativeProxy_, whose
    // handler passes it to the dialog.
    callbacks_ = std::make_shared<Engine::BridgeProxy>(
        CallbacksInterface, [this, life](const std::string& method, std::span<const Engine::Variant> arguments) {
            if (!life->alive || arguments.empty()) {
                return;
            }
            // Starts as Denied, so the plain OnPermissionDenied call needs no branch of its own;
            // the other two known methods overwrite the status. An unknown method returns without
            // raising an event.
            NativePermission permission{Text(arguments[0]), PermissionStatus::Denied};
            if (method == "OnPermissionGranted") {
                permission.Status = PermissionStatus::Granted;
            } else if (method == "OnPermissionDeniedAndDontAskAgain") {
                permission.Status = PermissionStatus::DeniedAndDontAskAgain;
            } else if (method != "OnPermissionDenied") {
                return;
            }
            completed_.Raise(permission);
        });
    // Receives the permission names from the Java requester. Each RequestPermission call opens the
    // system request for one permission, and the answer comes back through callbacks_.
    nativeProxy_ = std::make_shared<Engine::BridgeProxy>(
        ProxyInterface, [this, life](const std::string& method, std::span<const Engine::Variant> arguments) {
            if (!life->alive || method != "RequestPermission" || arguments.empty()) {
                return;
            }
            Engine::BridgeClass(PermissionDialogClass)
                .CallStatic("requestUserPermission", Text(arguments[0]), callbacks_);
        });
    Engine::BridgeObject requester(RequesterClass);
    // Made last, because the requester may call nativeProxy_ as soon as it has it. The text is a
    // fixed prefix plus the resource variant, so a variant named "x" sends "com.vantorel.x".
    requester.Call("requestAllPermissions", "com.vantorel." + Engine::Resources::Variant(), nativeProxy_);
}

}  // namespace Vantorel::Firebase

// Lists the node's fields by name; a renamed or added setting has to be repeated here.
ENGINE_TYPE(Vantorel::Firebase::FirebaseCloudMessagingConfigNode, Vantorel::Config::ConfigNode,
            FIELDS(pushManual, developmentForApsEnvironment, requestPermissionOnStart));
ENGINE_TYPE(Vantorel::Firebase::IFirebaseMessagingService, Engine::NoBase, INTERFACE(),
            INTERFACES(Vantorel::ICoreService),
            ATTRIBUTES(Vantorel::ServiceIdentifyingTypeAttribute(),
                       Vantorel::ServiceInitializationConfigurationAttribute(true)));
ENGINE_TYPE(Vantorel::Firebase::AndroidFirebaseMessagingService, Vantorel::CoreService,
            INTERFACES(Vantorel::Firebase::IFirebaseMessagingService),
            ATTRIBUTES(Vantorel::RequiredServicesAttribute({})));
// These methods are registered by name, so the names must match the ones the Java plugin calls on
// the receiver object.
ENGINE_TYPE(Vantorel::Firebase::AndroidFirebaseMessagingComponent, Engine::Component,
            METHODS(OnMessageReceived, OnTokenFetchSucceeded, OnTokenFetchFailed));
ENGINE_TYPE(Vantorel::Firebase::IFirebaseCrashlyticsService, Engine::NoBase, INTERFACE(),
            INTERFACES(Vantorel::ICoreService),
            ATTRIBUTES(Vantorel::ServiceIdentifyingTypeAttribute(),
                       Vantorel::ServiceInitializationConfigurationAttribute(true)));
// Ordered after the consent service so that its status can be read in OnInitialize, but not
// dependent on it: a null consent service is handled there.
ENGINE_TYPE(Vantorel::Firebase::AndroidFirebaseCrashlyticsService, Vantorel::CoreService,
            INTERFACES(Vantorel::Firebase::IFirebaseCrashlyticsService),
            ATTRIBUTES(Vantorel::RequiredServicesAttribute({}),
                       Vantorel::InitializeAfterServicesAttribute({"Vantorel.Consent.IConsentService"})));
ENGINE_TYPE(Vantorel::Firebase::IFirebaseInAppMessagingService, Engine::NoBase, INTERFACE(),
            INTERFACES(Vantorel::ICoreService),
            ATTRIBUTES(Vantorel::ServiceIdentifyingTypeAttribute(),
                       Vantorel::ServiceInitializationConfigurationAttribute(true)));
// Follows the same order as crash reporting, because OnInitialize reads the legal status here too.
ENGINE_TYPE(Vantorel::Firebase::AndroidFirebaseInAppMessagingService, Vantorel::CoreService,
            INTERFACES(Vantorel::Firebase::IFirebaseInAppMessagingService),
            ATTRIBUTES(Vantorel::RequiredServicesAttribute({}),
                       Vantorel::InitializeAfterServicesAttribute({"Vantorel.Consent.IConsentService"})));
ENGINE_TYPE(Vantorel::Firebase::AndroidFirebaseInAppMessagingComponent, Engine::Component, METHODS(OnMessageReceived));
ENGINE_TYPE(Vantorel::Firebase::INativePermissionsService, Engine::NoBase, INTERFACE(),
            INTERFACES(Vantorel::ICoreService), ATTRIBUTES(Vantorel::ServiceIdentifyingTypeAttribute()));
// Has no ordering after the consent service, since the permission flow does not read any consent
// status.
ENGINE_TYPE(Vantorel::Firebase::AndroidNativePermissionsService, Vantorel::CoreService,
            INTERFACES(Vantorel::Firebase::INativePermissionsService),
            ATTRIBUTES(Vantorel::RequiredServicesAttribute({})));
