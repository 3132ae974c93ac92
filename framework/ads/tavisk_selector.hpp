#pragma once
// The selector of the interstitial, rewarded and banner units: it mixes the maker's cross-promotion into the
// mediation stream at an interval, caps cross-promotion impressions, lets cross-promotion fill in when mediation
// has nothing, skips mediation below a revenue threshold, bounds every wait and retries a fixed number of times.

#include <memory>
#include <string>
#include <vector>

#include "framework/ads/state_event_base.hpp"
#include "framework/core/config.hpp"
#include "framework/services/remote_config/remote_config_contracts.hpp"

namespace Vantorel::Advertisements::Selectors {

struct TaviskSelectorAdUnitConfig {
    int32_t mediationTimeout = 1000;   ///< Milliseconds one provider may take to get ready in one attempt.
    int32_t retryCount = 3;            ///< Attempt cycles.
    int32_t crossPromoAdInterval = 2;  ///< Mediation impressions after which cross-promotion is preferred; 0: never.
    int32_t crossPromoMaxNumber = 0;   ///< Cross-promotion impressions per process; below 1: no limit.
    bool crossPromoPossibleFirst = true;
    double revenueThreshold = 0;  ///< Per thousand impressions; 0 or less: no test.
};

class TaviskSelectorConfigNode : public Config::ConfigNode {
public:
    static constexpr const char* Key = "TaviskSelectorConfigNode";
    bool importFirebaseConfig = true;
    std::optional<TaviskSelectorAdUnitConfig> interstitialConfiguration;
    std::optional<TaviskSelectorAdUnitConfig> rewardedVideoConfiguration;
    std::optional<TaviskSelectorAdUnitConfig> bannerConfiguration;
    int32_t waitBeforeRetry = 100;  ///< Milliseconds between two attempt cycles.

    static std::shared_ptr<TaviskSelectorConfigNode> Current();
};

/// Takes the selector's tuning from remote values when they arrive.
template <class T>
class TaviskFirebaseConfigurationImporter {
public:
    explicit TaviskFirebaseConfigurationImporter(std::shared_ptr<TaviskSelectorAdUnitConfig> section)
        : adUnitConfig(std::move(section)) {}
    void ImportConfig();
    void GetConfiguration(const Firebase::RemoteValues& values);

    std::shared_ptr<TaviskSelectorAdUnitConfig> adUnitConfig;
};

template <class T>
class TaviskSelector : public ISelector<T> {
public:
    TaviskSelector();

    Engine::Task<ProviderPtr<T>> SelectProvider(std::vector<ProviderPtr<T>> providers, std::string placement,
                                                bool immediate, Engine::CancellationToken token) override;
    void OnFinished(const T& result) override;
    std::string ClassName() const override { return "TaviskSelector"; }

    const TaviskSelectorAdUnitConfig& Section() const { return *adUnitConfig_; }
    TaviskSelectorAdUnitConfig& Section() { return *adUnitConfig_; }
    int32_t NonCrossPromoAdCounter() const { return nonCrossPromoAdCounter_; }
    int32_t CrossPromoAdCounter() const { return crossPromoAdCounter_; }

private:
    Engine::Task<bool> PrepareOrTimeout(ProviderPtr<T> provider, std::string placement,
                                        Engine::CancellationToken token);
    std::string Since() const;

    std::string logPreamble_ = "[TaviskSelector";
    int32_t nonCrossPromoAdCounter_ = 0;
    int32_t crossPromoAdCounter_ = 0;
    std::shared_ptr<TaviskSelectorAdUnitConfig> adUnitConfig_;
    bool firstNonCpFired_ = false;
    std::shared_ptr<TaviskSelectorConfigNode> configNode_;
    std::unique_ptr<TaviskFirebaseConfigurationImporter<T>> importer_;
};

}  // namespace Vantorel::Advertisements::Selectors
