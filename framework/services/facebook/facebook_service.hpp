/*
 * Declares the service interface, its bridge-backed implementation, the configuration node and the
 * result types handed to callbacks. Callers use IFacebookService and wait for SdkInitialized, or
 * check IsSdkInitialized, before calls that need a running SDK. Each answer arrives as a type
 * derived from Result, which carries the raw text and parsed dictionary next to its own fields.
 * FacebookService keeps the start-up state and the queue of early events.
 */
#pragma once
// The social network: its SDK starts once the advertising-identifier question has an answer, gets the player's
// consent, and receives app events (queued until it is ready), purchases, login, graph calls, sharing and invites.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/sdk/bridge.hpp"
#include "framework/core/config.hpp"
#include "framework/services/consent/consent_contracts.hpp"

namespace Vantorel::Facebook {

// The numbers are sent over the bridge by GraphApiCall, so they are part of the contract with the
// Java side and must not be reordered.
enum class HttpMethod : int32_t { Get = 0, Post = 1, Delete = 2 };
using EventParameters = std::map<std::string, std::string>;

// Common part of the answers. ToString is not virtual: called through a Result reference it prints
// the base text, even for a derived object.
struct Result {
    std::string Error;
    // True only when the answer's "cancelled" property is exactly "true".
    bool Cancelled = false;
    // Top-level properties of the JSON answer, as text; stays without them when the answer cannot
    // be parsed.
    std::map<std::string, std::string> ResultDictionary;
    std::string RawResult;
    std::string ToString() const;
};
struct LoginResult : Result {
    // Taken from the SDK's session state when the answer arrives, not from the JSON.
    bool IsLoggedIn = false;
    std::string AuthenticationTokenString, UserId, AccessTokenString;
    double ExpirationTime = 0;  ///< Seconds since the Unix epoch.
    std::vector<std::string> Permissions;
    std::string ToString() const;
};
struct GraphApiResult : Result {
    std::vector<std::string> ResultList;
    bool HasTexture = false;
    std::string ToString() const;
};
struct ShareResult : Result {
    // Filled from the "postId" property; empty when the answer has none, for example after a
    // cancelled share.
    std::string PostId;
    std::string ToString() const;
};
struct InviteResult : Result {
    std::string RequestId;
    std::vector<std::string> Recipients;
    std::string ToString() const;
};

class FacebookConfigNode : public Config::ConfigNode {
public:
    // Name under which the service looks its node up in the configuration.
    static constexpr const char* Key = "facebook";
    std::string appId;
    std::string displayName;
    std::string clientToken;
    // When false, neither OnInitialize nor a consent change starts the SDK, and the game has to
    // call InitializeSdk itself.
    bool initializeAutomatically = true;
    bool cookie = true;
    bool status = true;
    bool xfbml = false;
    bool enableContentProvider = true;
};

class IFacebookService : public virtual ICoreService {
public:
    virtual Engine::Event<>& SdkInitialized() = 0;
    virtual Engine::Event<>& ViewWillShow() = 0;
    virtual Engine::Event<>& ViewClosed() = 0;
    virtual bool IsSdkInitialized() = 0;
    virtual bool IsLoggedIn() = 0;
    virtual void InitializeSdk() = 0;
    // The callback is skipped, with a warning in the log, when the SDK is not initialised. The
    // default argument is repeated in the implementing class because C++ picks it by static type;
    // keep both the same.
    virtual void FacebookLogin(const std::vector<std::string>& permissions,
                               std::function<void(const LoginResult&)> callback, bool readPermission = true) = 0;
    virtual void FacebookLogout() = 0;
    virtual void LogEvent(const std::string& name) = 0;
    // A null parameters pointer means no parameters, and nullopt means the event carries no value.
    virtual void LogEvent(const std::string& name, std::optional<float> valueToSum,
                          const EventParameters* parameters) = 0;
    virtual void LogPurchase(float amount, const std::string& currency,
                             const EventParameters* parameters = nullptr) = 0;
    virtual void LogLevelEvent(int level) = 0;
    virtual void LogCompletedTutorial(const std::string& contentId, bool success) = 0;
    virtual void LogSpentCreditsEvent(const std::string& contentId, const std::string& contentType, float total) = 0;
    virtual void GraphApiCall(const std::string& query, HttpMethod method, const EventParameters& formData,
                              std::function<void(const GraphApiResult&)> callback) = 0;
    virtual void ShareLink(const std::string& link, std::function<void(const ShareResult&)> callback) = 0;
    virtual void Invite(const std::string& message, std::function<void(const InviteResult&)> callback) = 0;
};

class FacebookService : public CoreService, public virtual IFacebookService {
public:
    // Identifies this SDK when its own legal consent status is read from the consent service.
    static constexpr const char* UsercentricsServiceId = "ocv9HNX_g";
    static constexpr const char* FacebookNotInitializedMessage =
        "Facebook is not Initialized, check if method is not invoked too fast and if configuration is correct.";
    // Java names resolved at run time, so a rename or move on the Java side has to be repeated
    // here.
    static constexpr const char* SdkClass = "com.vantorel.facebook.FacebookAgent";
    static constexpr const char* ListenerInterface = "com.vantorel.facebook.FacebookListener";

    // Owns copies of its data, so it can wait in the queue independently of the caller.
    struct FbEvent {
        std::string eventName;
        std::optional<EventParameters> parameters;
        std::optional<float> eventValue;
    };

    Engine::Event<>& SdkInitialized() override { return sdkInitialized_; }
    Engine::Event<>& ViewWillShow() override { return viewWillShow_; }
    Engine::Event<>& ViewClosed() override { return viewClosed_; }
    bool IsSdkInitialized() override;
    bool IsLoggedIn() override;
    void InitializeSdk() override;
    void FacebookLogin(const std::vector<std::string>& permissions, std::function<void(const LoginResult&)> callback,
                       bool readPermission = true) override;
    void FacebookLogout() override;
    void LogEvent(const std::string& name) override { LogEvent(name, std::nullopt, nullptr); }
    void LogEvent(const std::string& name, std::optional<float> valueToSum, const EventParameters* parameters) override;
    void LogPurchase(float amount, const std::string& currency, const EventParameters* parameters = nullptr) override;
    void LogLevelEvent(int level) override;
    void LogCompletedTutorial(const std::string& contentId, bool success) override;
    void LogSpentCreditsEvent(const std::string& contentId, const std::string& contentType, float total) override;
    void GraphApiCall(const std::string& query, HttpMethod method, const EventParameters& formData,
                      std::function<void(const GraphApiResult&)> callback) override;
    void ShareLink(const std::string& link, std::function<void(const ShareResult&)> callback) override;
    void Invite(const std::string& message, std::function<void(const InviteResult&)> callback) override;
    // Number of events waiting for the SDK; OnInitComplete brings it down to zero.
    size_t QueuedEvents() const { return eventsQueue_.size(); }

protected:
    void OnInitialize() override;
    void OnDeinitialize() override;

private:
    bool HasAdvertisingIdConsents();
    void OnInitComplete();
    void ForwardLegalConsent();
    void ForwardAdvertisingIdConsent();
    void OnConsentChanged(Consent::ConsentType type);
    void OnConsentFailed(const std::string& error);
    void SendOrQueue(const char* operation, FbEvent event);
    bool RequireInitialized(const char* operation);
    /// Calls the SDK with a result callback; `handle` gets the raw JSON answer.
    void Request(const char* method, std::vector<Engine::Variant> arguments,
                 std::function<void(const std::string&)> handle);

    // Set in OnInitialize, which must run before InitializeSdk because the latter dereferences it.
    std::shared_ptr<FacebookConfigNode> configNode_;
    // True from the Init call until OnInitComplete; blocks a second start meanwhile.
    bool initStarted_ = false;
    std::deque<FbEvent> eventsQueue_;
    // Held as a member so that the service keeps its start-up listener after InitializeSdk
    // returns.
    std::shared_ptr<Engine::BridgeProxy> listener_;
    Engine::Event<> sdkInitialized_, viewWillShow_, viewClosed_;
};

}  // namespace Vantorel::Facebook
