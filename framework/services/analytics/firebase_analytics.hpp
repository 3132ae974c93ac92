/*
 * Splits analytics into a service that the rest of the framework looks up and a backend that talks
 * to the platform. FirebaseService holds no state and passes each call to the single backend from
 * FirebaseWrapper, so ids and flags live in AndroidFirebase and survive the service object. The
 * service's start and stop hooks drive the backend's Initialize and Deinitialize.
 */
#pragma once
// Analytics: named events with parameters, user properties, the user id and consent, sent through the analytics
// plug-in; the app-instance id it reports is kept. Consent of the analytics service and of personalised
// advertising comes from the consent service.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/sdk/bridge.hpp"
#include "framework/core/core_service.hpp"
#include "framework/services/consent/consent_contracts.hpp"

namespace Vantorel::Firebase {

/// One parameter value; what the plug-in cannot take (other types) is simply not listed here.
using AnalyticsValue = std::variant<std::monostate, int32_t, int64_t, float, double, std::string, bool>;
using AnalyticsParameters = std::vector<std::pair<std::string, AnalyticsValue>>;

// What other services see. It leaves out the backend's lifecycle and the session timeout, so code
// holding only this interface cannot start or stop the backend.
class IFirebaseService : public virtual ICoreService {
public:
    virtual void LogEvent(const std::string& name) = 0;
    virtual void LogEvent(const std::string& name, const AnalyticsParameters& parameters) = 0;
    /// At most once per installation.
    virtual void LogEventOnce(const std::string& name) = 0;
    virtual void SetConsent(bool granted) = 0;
    virtual void SetUserId(const std::string& id) = 0;
    virtual void SetUserPropertyString(const std::string& name, const std::string& value) = 0;
    virtual const std::string& AppInstanceId() const = 0;
    // Meant for the plug-in's callback, which reaches the backend through this interface.
    virtual void SetAppInstanceId(std::string id) = 0;
};

// The platform side. A new platform implements this and registers itself as an Engine::Object,
// because FirebaseWrapper creates the backend by reflection and stores it as one.
class IFirebase {
public:
    virtual ~IFirebase() = default;
    virtual void LogEvent(const std::string& name) = 0;
    virtual void LogEvent(const std::string& name, const AnalyticsParameters& parameters) = 0;
    virtual void LogEventOnce(const std::string& name) = 0;
    virtual void SetConsent(bool granted) = 0;
    virtual void SetUserId(const std::string& id) = 0;
    virtual void SetUserPropertyString(const std::string& name, const std::string& value) = 0;
    virtual void SetSessionTimeoutDuration(int64_t seconds) = 0;
    virtual const std::string& AppInstanceId() const = 0;
    virtual void SetAppInstanceId(std::string id) = 0;
    virtual bool IsInitialized() const = 0;
    virtual void Initialize() = 0;
    virtual void Deinitialize() = 0;
};

class AndroidFirebase : public Engine::Object, public IFirebase {
public:
    // The two ids are looked up separately in the consent service: this one decides SetConsent,
    // the next one the "allow_personalized_ads" property.
    static constexpr const char* UsercentricsID = "42vRvlulK96R-F";
    static constexpr const char* GoogleAnalyticsUsercentricsID = "GqhZxB-iiydzEk";
    // This name and the listener's must match the Java side exactly. They are resolved at run
    // time, so a mismatch still compiles.
    static constexpr const char* FirebaseAnalyticsJavaClass = "com.velmora.sdk.firebase.core.Analytics";
    static constexpr const char* ListenerInterface = "com.velmora.sdk.firebase.core.HostProxyListener";

    void LogEvent(const std::string& name) override;
    void LogEvent(const std::string& name, const AnalyticsParameters& parameters) override;
    void LogEventOnce(const std::string& name) override;
    void SetConsent(bool granted) override;
    void SetUserId(const std::string& id) override;
    void SetUserPropertyString(const std::string& name, const std::string& value) override;
    void SetSessionTimeoutDuration(int64_t seconds) override;
    // Empty until the plug-in has reported an id, so callers test for that. The reference points
    // at the member and shows a later id too.
    const std::string& AppInstanceId() const override { return appInstanceId_; }
    void SetAppInstanceId(std::string id) override { appInstanceId_ = std::move(id); }
    bool IsInitialized() const override { return initialized_; }
    void Initialize() override;
    void Deinitialize() override;

    /// A bundle of the values the plug-in can take, in order.
    static Engine::BridgeObject CreateAndroidBundleFromDictionary(const AnalyticsParameters& parameters);

private:
    void SetUpConsent();
    void ApplyAnalyticsConsent();
    void CheckGoogleAnalyticsConsent();
    void OnConsentChanged(Consent::ConsentType type);
    void WarnWithoutConsent();
    Consent::IConsentService* ConsentService();

    // Makes a repeated Initialize do nothing until Deinitialize clears it.
    bool initialized_ = false;
    // True while OnConsentChanged is attached. It guards both adding and removing the handler.
    bool consentSubscribed_ = false;
    std::string appInstanceId_;
    // Used only for the listener and the id request. Events, consent and properties go through
    // static calls and do not need it.
    Engine::BridgeObject instance_;
    std::shared_ptr<Engine::BridgeProxy> proxy_;
};

class FirebaseWrapper {
public:
    /// The one backend of the process, made on first use; throws when none is registered.
    static IFirebase& Firebase();
};

// A thin forwarder: a new instance after a framework restart finds the same backend, with the
// app-instance id it already had.
class FirebaseService : public CoreService, public virtual IFirebaseService {
public:
    void LogEvent(const std::string& name) override { Backend().LogEvent(name); }
    void LogEvent(const std::string& name, const AnalyticsParameters& parameters) override {
        Backend().LogEvent(name, parameters);
    }
    void LogEventOnce(const std::string& name) override { Backend().LogEventOnce(name); }
    void SetConsent(bool granted) override { Backend().SetConsent(granted); }
    void SetUserId(const std::string& id) override { Backend().SetUserId(id); }
    void SetUserPropertyString(const std::string& name, const std::string& value) override {
        Backend().SetUserPropertyString(name, value);
    }
    // Not part of IFirebaseService, so it can be reached only through the concrete type.
    void SetSessionTimeoutDuration(int64_t seconds) { Backend().SetSessionTimeoutDuration(seconds); }
    const std::string& AppInstanceId() const override { return Backend().AppInstanceId(); }
    void SetAppInstanceId(std::string id) override { Backend().SetAppInstanceId(std::move(id)); }

protected:
    // Normally the first use of the backend, so a missing implementation shows up here as an
    // exception.
    void OnInitialize() override { Backend().Initialize(); }
    void OnDeinitialize() override { Backend().Deinitialize(); }

private:
    // Goes through the wrapper each time instead of keeping a pointer, so the backend is created
    // only when first needed.
    static IFirebase& Backend() { return FirebaseWrapper::Firebase(); }
};

}  // namespace Vantorel::Firebase
