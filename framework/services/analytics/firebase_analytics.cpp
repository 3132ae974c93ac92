/*
 * Implements the Firebase backend by calling static and instance methods of a Java class over the
 * bridge. FirebaseWrapper finds one registered backend by reflection and keeps it, and
 * FirebaseService forwards to it. Initialize registers a listener for the app-instance id and then
 * applies consent, at once or when the core reports that it has initialized. From then on, changes
 * of legal consent run the same two checks again. Deinitialize undoes the subscription and
 * releases the Java object, but the backend itself stays and can be initialized again.
 */
#include "framework/services/analytics/firebase_analytics.hpp"

#include "engine/core/store.hpp"
#include "framework/ads/event_subscription.hpp"
#include "framework/core/core.hpp"
#include "framework/foundation/log.hpp"
#include "framework/foundation/reflection_utility.hpp"

namespace Vantorel::Firebase {

using Consent::ConsentStatus;

void AndroidFirebase::Initialize() {
    if (initialized_) {
        return;
    }
    Engine::BridgeClass plugin(FirebaseAnalyticsJavaClass);
    instance_ = plugin.CallStatic<Engine::BridgeObject>("getInstance");
    // The callback looks the service up when it fires instead of capturing this object. The id
    // therefore travels through IFirebaseService::SetAppInstanceId and back to the backend's
    // appInstanceId_, and it is dropped if no service is registered at that moment or the argument
    // is not a string.
    proxy_ = std::make_shared<Engine::BridgeProxy>(
        ListenerInterface, [](const std::string& method, std::span<const Engine::Variant> arguments) {
            if (method != "AppInstanceIdReceived" || arguments.empty()) {
                return;
            }
            const auto* id = std::get_if<std::string>(&arguments[0]);
            if (auto* service = Core::GetService<IFirebaseService>(); service && id) {
                service->SetAppInstanceId(*id);
            }
        });
    instance_.Call("setHostProxyListener", proxy_);
    // Asked for only after the listener is set, so that the answer has somewhere to arrive.
    instance_.Call("getAppInstanceId");
    // Both checks need the consent service, so before the core is ready they wait for its success
    // event.
    if (Core::IsInitialized()) {
        SetUpConsent();
        CheckGoogleAnalyticsConsent();
    } else {
        Subscribe(Core::InitializationSucceeded(), *this, [this] {
            SetUpConsent();
            CheckGoogleAnalyticsConsent();
        });
    }
    initialized_ = true;
}

void AndroidFirebase::Deinitialize() {
    initialized_ = false;
    // The consent service goes with the framework: the one of a framework started again is subscribed to afresh.
    if (consentSubscribed_) {
        // The service can already be gone here. The flag is cleared either way, so the next
        // SetUpConsent subscribes again.
        if (auto* consent = ConsentService()) {
            consent->ConsentChanged().Remove(*this, &AndroidFirebase::OnConsentChanged);
        }
        consentSubscribed_ = false;
    }
    instance_.Dispose();
}

// Looked up on each use and never cached, because the backend outlives a framework restart. The
// result can be null, and callers that dereference it check first.
Consent::IConsentService* AndroidFirebase::ConsentService() {
    return Core::GetService<Consent::IConsentService>();
}

// Applies the current status first, since the event only tells of later changes.
// consentSubscribed_ keeps a second run from adding the handler twice.
void AndroidFirebase::SetUpConsent() {
    ApplyAnalyticsConsent();
    if (auto* consent = ConsentService(); consent && !consentSubscribed_) {
        consentSubscribed_ = true;
        consent->ConsentChanged().Add(*this, &AndroidFirebase::OnConsentChanged);
    }
}

// An unavailable status counts as a refusal here, while Unknown sends nothing and so leaves the
// plug-in's present setting as it is.
void AndroidFirebase::ApplyAnalyticsConsent() {
    switch (Consent::LegalStatus(ConsentService(), UsercentricsID)) {
        case ConsentStatus::Granted:
            SetConsent(true);
            break;
        case ConsentStatus::Denied:
        case ConsentStatus::Unavailable:
            SetConsent(false);
            break;
        case ConsentStatus::Unknown:
            break;
    }
}

// Unlike ApplyAnalyticsConsent, an unavailable status only logs a warning: the user property is
// sent solely for a clear yes or no.
void AndroidFirebase::CheckGoogleAnalyticsConsent() {
    switch (Consent::LegalStatus(ConsentService(), GoogleAnalyticsUsercentricsID)) {
        case ConsentStatus::Granted:
            SetUserPropertyString("allow_personalized_ads", "true");
            Log::Info("Google Analytics for Firebase consent status granted.");
            break;
        case ConsentStatus::Denied:
            SetUserPropertyString("allow_personalized_ads", "false");
            Log::Info("Google Analytics for Firebase consent status denied.");
            break;
        case ConsentStatus::Unavailable:
            Log::Warning("Google Analytics for Firebase consent status is unavailable.");
            break;
        case ConsentStatus::Unknown:
            break;
    }
}

void AndroidFirebase::OnConsentChanged(Consent::ConsentType type) {
    // The type is tested as a set of flags, so a change that covers several kinds of consent still
    // counts if Legal is among them.
    if (Consent::HasAny(type, Consent::ConsentType::Legal)) {
        ApplyAnalyticsConsent();
        CheckGoogleAnalyticsConsent();
    }
}

void AndroidFirebase::WarnWithoutConsent() {
    const auto status = Consent::LegalStatus(ConsentService(), UsercentricsID);
    if (status != ConsentStatus::Granted) {
        Log::WarningFormat("Firebase Consent Status is '{0}'. Won't log Firebase events.", Consent::ToString(status));
    }
}

void AndroidFirebase::LogEvent(const std::string& name) {
    WarnWithoutConsent();
    Engine::BridgeClass(FirebaseAnalyticsJavaClass).CallStatic("logEvent", name);
}

void AndroidFirebase::LogEvent(const std::string& name, const AnalyticsParameters& parameters) {
    WarnWithoutConsent();
    auto bundle = CreateAndroidBundleFromDictionary(parameters);
    Engine::BridgeClass(FirebaseAnalyticsJavaClass).CallStatic("logEvent", name, bundle);
}

// The mark is an integer in the store under a key built from the name: "level_1" gives
// "event_level_1_tracked". Changing this format would make events already sent count as new.
void AndroidFirebase::LogEventOnce(const std::string& name) {
    const std::string key = "event_" + name + "_tracked";
    if (Engine::Store::GetInt(key, 0) != 0) {
        return;
    }
    // Stored before sending, so a call that fails is not repeated: the event goes out at most
    // once, not at least once.
    Engine::Store::SetInt(key, 1);
    LogEvent(name);
}

void AndroidFirebase::SetConsent(bool granted) {
    Engine::BridgeClass(FirebaseAnalyticsJavaClass).CallStatic("setConsent", granted);
}
void AndroidFirebase::SetUserId(const std::string& id) {
    Engine::BridgeClass(FirebaseAnalyticsJavaClass).CallStatic("setUserId", id);
}
void AndroidFirebase::SetUserPropertyString(const std::string& name, const std::string& value) {
    Engine::BridgeClass(FirebaseAnalyticsJavaClass).CallStatic("setUserProperty", name, value);
}
void AndroidFirebase::SetSessionTimeoutDuration(int64_t seconds) {
    // The caller gives seconds and the plug-in gets a thousand times that, in milliseconds: 1800
    // becomes 1800000.
    Engine::BridgeClass(FirebaseAnalyticsJavaClass).CallStatic("setSessionTimeoutDuration", seconds * 1000);
}

Engine::BridgeObject AndroidFirebase::CreateAndroidBundleFromDictionary(const AnalyticsParameters& parameters) {
    Engine::BridgeObject bundle("android.os.Bundle");
    for (const auto& [key, value] : parameters) {
        std::visit(
            [&](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                // The chain has no final else, so a type added to AnalyticsValue without a branch
                // here would compile and be left out of the bundle silently.
                if constexpr (std::is_same_v<V, std::monostate>) {
                    bundle.Call("putString", key, Engine::Variant());
                } else if constexpr (std::is_same_v<V, int32_t>) {
                    // int32_t and float are widened for the bridge call, while the method name
                    // still carries the original type: an int32_t 5 under "level" becomes
                    // putInt("level", 5).
                    bundle.Call("putInt", key, static_cast<int64_t>(v));
                } else if constexpr (std::is_same_v<V, int64_t>) {
                    bundle.Call("putLong", key, v);
                } else if constexpr (std::is_same_v<V, float>) {
                    bundle.Call("putFloat", key, static_cast<double>(v));
                } else if constexpr (std::is_same_v<V, double>) {
                    bundle.Call("putDouble", key, v);
                } else if constexpr (std::is_same_v<V, std::string>) {
                    bundle.Call("putString", key, v);
                } else if constexpr (std::is_same_v<V, bool>) {
                    bundle.Call("putBoolean", key, v);
                }
            },
            value);
    }
    return bundle;
}

IFirebase& FirebaseWrapper::Firebase() {
    static std::unique_ptr<Engine::Object> instance;
    // A throw below leaves the pointer empty, so a later call searches again. With several
    // implementations the first one listed wins.
    if (!instance) {
        const auto types = Utility::ReflectionUtility::GetInheritingTypes(Engine::TypeOf<IFirebase>());
        if (types.empty()) {
            throw std::runtime_error("No Firebase implementation found.");
        }
        instance = Utility::ReflectionUtility::CreateInstance(types.front());
        Log::InfoFormat("Created: {0}", types.front()->FullName());
    }
    // The object is held as Engine::Object, so this cast reaches its other base. A type that does
    // not implement IFirebase would throw std::bad_cast.
    return dynamic_cast<IFirebase&>(*instance);
}

}  // namespace Vantorel::Firebase

ENGINE_TYPE(Vantorel::Firebase::IFirebase, Engine::NoBase, INTERFACE());
ENGINE_TYPE(Vantorel::Firebase::IFirebaseService, Engine::NoBase, INTERFACE(), INTERFACES(Vantorel::ICoreService),
            ATTRIBUTES(Vantorel::ServiceIdentifyingTypeAttribute(),
                       Vantorel::ServiceInitializationConfigurationAttribute(true)));
// Declares AndroidFirebase as an implementer of IFirebase, the type FirebaseWrapper::Firebase()
// searches for.
ENGINE_TYPE(Vantorel::Firebase::AndroidFirebase, Engine::Object, INTERFACES(Vantorel::Firebase::IFirebase));
// The consent service is ordered first but not required, which is why the backend copes with a
// null one. It is named by text, so the compiler will not notice a rename.
ENGINE_TYPE(Vantorel::Firebase::FirebaseService, Vantorel::CoreService,
            INTERFACES(Vantorel::Firebase::IFirebaseService),
            ATTRIBUTES(Vantorel::RequiredServicesAttribute({}),
                       Vantorel::InitializeAfterServicesAttribute({"Vantorel.Consent.IConsentService"})));
