#pragma once
// Starts the mediation's ad-quality companion together with the mediation and keeps the user id under which it
// follows the player's journey across ads (the attribution device id unless one was given).

#include <string>

#include "framework/core/core_service.hpp"

namespace Vantorel::Advertisements {

class IUserJourneyService : public virtual ICoreService {
public:
    virtual const std::string& UserId() const = 0;
    virtual void ChangeUserId(const std::string& userId) = 0;
};

class LevelPlayUserJourneyService : public CoreService, public virtual IUserJourneyService {
public:
    static constexpr const char* AdQualityClass = "com.ironsource.adqualitysdk.sdk.IronSourceAdQuality";
    static constexpr const char* ConfigBuilderClass = "com.ironsource.adqualitysdk.sdk.ISAdQualityConfig$Builder";

    const std::string& UserId() const override { return userId_; }
    void ChangeUserId(const std::string& userId) override;
    /// Run once by the mediation start, just before the SDK's own start.
    virtual void StartUserJourney(const std::string& appKey);
    bool Started() const { return levelPlayStarted_; }

protected:
    void OnInitialize() override {}
    void OnDeinitialize() override {}

private:
    std::string userId_;
    bool levelPlayStarted_ = false;
};

}  // namespace Vantorel::Advertisements
