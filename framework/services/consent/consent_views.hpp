/*
 * Declares two views that each serve one consent kind, and the service behind the second one.
 * ConsentService creates the views by type name and compares SupportedConsentTypes with the
 * configured kinds before showing them. The views end in a ConsentViewResult, while the
 * advertising id service keeps the last status for readers that cannot wait.
 */
#pragma once
// The two consent screens: the consent-management platform's (legal consent per outside service, drawn by its
// plug-in), and the advertising identifier's, which asks the device's limit-ad-tracking choice. Also the
// advertising-id service that reads that choice.

#include <memory>
#include <optional>
#include <string>

#include "engine/core/object.hpp"
#include "engine/sdk/bridge.hpp"
#include "framework/core/config.hpp"
#include "framework/services/consent/consent_contracts.hpp"

namespace Vantorel::Consent {

// The numbers are passed to the plug-in as integers, so renumbering them changes which layout it
// is asked for.
enum class UsercentricsPopupLayout : int32_t {
    Default = 0,
    Sheet = 1,
    BottomPopup = 2,
    CenterPopup = 3,
    Fullscreen = 4
};
enum class UsercentricsLoggerLevel : int32_t { None = 0, Error = 1, Warning = 2, Debug = 3 };

class UsercentricsConfigNode : public Config::ConfigNode {
public:
    static constexpr const char* Key = "usercentrics";
    std::string settingsId;
    std::string ruleSetId;
    UsercentricsPopupLayout popupLayout = UsercentricsPopupLayout::Default;
    // Passed along for both layers, while popupLayout and forcePopupDisplay are used for the first
    // layer only.
    bool shouldPauseGame = true;
    UsercentricsLoggerLevel loggerLevel = UsercentricsLoggerLevel::None;
    bool forcePopupDisplay = false;
};

/// Reads the platform's answer text: one Granted or Denied per service id; throws on text that is no answer.
std::vector<Consent> ParseUsercentricsAnswer(const std::string& json, bool* shouldCollectConsent = nullptr);

// Handles one question at a time; a call made while another is open returns an empty success.
class UsercentricsConsentView : public Engine::Object, public IConsentView {
public:
    // Java names looked up at run time, so they must match the plug-in's class and listener
    // interface exactly.
    static constexpr const char* PluginClass = "com.vantorel.privacy.usercentrics.CoreUsercentrics";
    static constexpr const char* ListenerInterface = "com.vantorel.privacy.usercentrics.hostproxy.HostProxyListener";

    ConsentType SupportedConsentTypes() const override { return ConsentType::Legal; }
    Engine::Task<ConsentViewResult> Show() override;
    Engine::Task<ConsentViewResult> ShowLegalConsentManagement() override;

private:
    Engine::Task<ConsentViewResult> ShowLayer(bool secondLayer);
    // Holds a value only while a layer is open, which is how ShowLayer detects a busy view.
    std::optional<Engine::TaskCompletionSource<ConsentViewResult>> taskCompletionSource_;
};

class AdvertisingIdConfigNode : public Config::ConfigNode {
public:
    static constexpr const char* Key = "advertising_id";
    bool maskAdvertisingIdConsentValueWhenNotRequired = true;
    ConsentStatus editorAdvertisingIdConsentStatus = ConsentStatus::Granted;
    std::string editorAdvertisingId;
};

// Fetches the device's choice on demand and joins overlapping requests into one.
class AdvertisingIdService : public CoreService, public virtual IAdvertisingIdService {
public:
    static constexpr const char* PluginClass = "com.vantorel.gaid.GoogleAdvertisingId";
    static constexpr const char* ListenerInterface = "com.vantorel.gaid.hostproxy.HostProxyListener";

    Engine::Event<ConsentStatus>& ConsentStatusChanged() override { return consentStatusChanged_; }
    Engine::Task<AdvertisingIdInfo> GetAdvertisingIdInfoAsync() override;
    // Does not ask the platform: the result stays Unknown until a first answer has arrived.
    ConsentStatus GetCachedConsentStatus() override {
        return cachedAdvertisingIdInfo_ ? cachedAdvertisingIdInfo_->ConsentStatus : ConsentStatus::Unknown;
    }
    // Public because the bridge listener calls it on the service it looks up through Core.
    void OnAdvertisingIdInfoReceived(const AdvertisingIdInfo& info);

protected:
    void OnInitialize() override {}
    void OnDeinitialize() override {}
    /// Asks the platform; its answer ends in OnAdvertisingIdInfoReceived.
    virtual void FetchAdvertisingIdInfo();

private:
    Engine::Event<ConsentStatus> consentStatusChanged_;
    // True from the start of a fetch until its answer or failure; new callers join the pending
    // task meanwhile.
    bool awaitingNativeResponse_ = false;
    // Stays set after completion and is replaced by the next fetch, so it does not show by itself
    // that a request is open.
    std::optional<Engine::TaskCompletionSource<AdvertisingIdInfo>> taskCompletionSource_;
    // Replaced only when the status differs from the cached one.
    std::optional<AdvertisingIdInfo> cachedAdvertisingIdInfo_;
};

// Stateless; each Show goes to the advertising id service, which must be installed or the task
// fails.
class AdvertisingIdentifierConsentView : public Engine::Object, public IConsentView {
public:
    ConsentType SupportedConsentTypes() const override { return ConsentType::AdvertisingIdentifier; }
    bool SupportsConsentManagement() const { return false; }
    Engine::Task<ConsentViewResult> Show() override;
    Engine::Task<ConsentViewResult> ShowLegalConsentManagement() override;
};

}  // namespace Vantorel::Consent
