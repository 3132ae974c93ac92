#pragma once
// Consent: the kinds, the answers, one answer per outside service, the outcome of a question, a consent screen,
// and the service that asks and remembers (for the running process) what the player answered.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/event.hpp"
#include "engine/core/task.hpp"
#include "framework/core/core_service.hpp"

namespace Vantorel::Consent {

enum class ConsentType : int32_t { None = 0, Legal = 1, AdvertisingIdentifier = 2, All = 3 };
enum class ConsentStatus : int32_t { Unknown = 0, Granted = 1, Denied = 2, Unavailable = 3 };

std::string ToString(ConsentType type);
std::string ToString(ConsentStatus status);
inline ConsentType operator|(ConsentType a, ConsentType b) {
    return static_cast<ConsentType>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
inline ConsentType operator&(ConsentType a, ConsentType b) {
    return static_cast<ConsentType>(static_cast<int32_t>(a) & static_cast<int32_t>(b));
}
inline bool HasAny(ConsentType a, ConsentType b) {
    return (a & b) != ConsentType::None;
}

struct Consent {
    ConsentType Type = ConsentType::None;
    std::optional<std::string> ServiceIdentifier;  ///< The platform's id of one service; none for the ad id.
    ConsentStatus Status = ConsentStatus::Unknown;

    Consent() = default;
    Consent(ConsentType type, std::string serviceIdentifier, ConsentStatus status)
        : Type(type), ServiceIdentifier(std::move(serviceIdentifier)), Status(status) {}
    Consent(ConsentType type, ConsentStatus status) : Type(type), Status(status) {}
};

struct ConsentViewResult {
    std::optional<std::string> Error;
    std::map<ConsentType, std::string> ConsentErrors;
    std::optional<std::vector<Consent>> Consents;

    static ConsentViewResult Success(std::vector<Consent> consents) {
        ConsentViewResult result;
        result.Consents = std::move(consents);
        return result;
    }
    static ConsentViewResult PartialFailure(std::vector<Consent> consents, std::string error,
                                            std::map<ConsentType, std::string> errors) {
        ConsentViewResult result;
        result.Consents = std::move(consents);
        result.Error = std::move(error);
        result.ConsentErrors = std::move(errors);
        return result;
    }
    static ConsentViewResult Failure(std::string error) {
        ConsentViewResult result;
        result.Error = std::move(error);
        return result;
    }
    bool IsSuccess() const { return !Error || Error->empty(); }
};

/// A consent screen. The service makes a fresh one for every question.
class IConsentView {
public:
    virtual ~IConsentView() = default;
    virtual ConsentType SupportedConsentTypes() const = 0;
    /// The first-time question.
    virtual Engine::Task<ConsentViewResult> Show() = 0;
    /// Where the player reviews and changes legal consent.
    virtual Engine::Task<ConsentViewResult> ShowLegalConsentManagement() = 0;
};

class IConsentService : public virtual ICoreService {
public:
    /// Once per kind after answers of that kind were applied.
    virtual Engine::Event<ConsentType>& ConsentChanged() = 0;
    /// Once per applied answer: (kind, service id or empty, status).
    virtual Engine::Event<ConsentType, const std::string&, ConsentStatus>& ConsentStatusChanged() = 0;
    virtual Engine::Event<const std::string&>& AskForConsentFailed() = 0;
    virtual std::vector<Consent> GetConsents(ConsentType type) = 0;
    /// The last legal answer for the service id; Unknown when there is none.
    virtual ConsentStatus GetConsentStatus(const std::string& serviceIdentifier) = 0;
    virtual bool DidAskForConsent(ConsentType types) = 0;
    virtual Engine::Task<ConsentViewResult> AskForConsentAsync(ConsentType types) = 0;
    virtual Engine::Task<ConsentViewResult> OpenConsentManagementAsync() = 0;
};

/// The advertising identifier and the player's limit-ad-tracking choice.
struct AdvertisingIdInfo {
    bool IsSupported = false;
    std::string Id;
    ConsentStatus ConsentStatus = ConsentStatus::Unknown;
    std::string ErrorMessage;  ///< Empty on success.
};

class IAdvertisingIdService : public virtual ICoreService {
public:
    /// Raised on the thread that delivered the answer.
    virtual Engine::Event<ConsentStatus>& ConsentStatusChanged() = 0;
    virtual Engine::Task<AdvertisingIdInfo> GetAdvertisingIdInfoAsync() = 0;
    virtual ConsentStatus GetCachedConsentStatus() = 0;
};

/// The status of the first advertising-identifier answer of `service`, Unknown without one. A missing answer or
/// service never throws.
ConsentStatus AdvertisingIdStatus(IConsentService* service);
/// The legal answer of one service id; Unknown without a consent service.
ConsentStatus LegalStatus(IConsentService* service, const std::string& serviceIdentifier);

}  // namespace Vantorel::Consent
