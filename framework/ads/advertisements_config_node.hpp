#pragma once
// The ads configuration: one entry per ad unit (its kind, selector and whether it prepares by itself), the banner
// refresh pause and the time-out of an awaited prepare. Missing units are completed with defaults.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/type.hpp"
#include "framework/core/config.hpp"

namespace Vantorel::Advertisements::Configuration {

struct AdvertisementsAdUnitConfiguration {
    std::string adUnitName;
    std::string adUnitResultType;  ///< Short name of the kind, as "IRewardedAdResult".
    std::string selectorType = "Vantorel.Advertisements.FirstReadySelector`1";
    bool prepareOnStart = true;  ///< Prepare at start-up and again after every finished show.
};

class AdvertisementsConfigNode : public Config::ConfigNode {
public:
    static constexpr const char* Key = "AdvertisementsConfigNode";
    static constexpr const char* DefaultSelectorName = "Vantorel.Advertisements.FirstReadySelector`1";
    static constexpr const char* OverrideSelectorName = "Vantorel.Advertisements.Selectors.TaviskSelector`1";

    std::vector<AdvertisementsAdUnitConfiguration> adUnitConfigs;
    int32_t bannerRefreshTimeMs = 25000;    ///< Pause between two banner cycles.
    int32_t timeoutPrepareAfterMs = 10000;  ///< Longest awaited prepare.
    bool useDummyProvidersOnDevice = false;
    bool destroyBannersOnFocusLost = false;
    bool debugProviderStateChanges = false;

    /// The unit of the kind, or a default one (not added) when none names it.
    AdvertisementsAdUnitConfiguration GetConfigForAdUnit(const Engine::TypeInfo& kind);
    /// The selector named for the kind, without the arity mark; throws when no unit names the kind or it has none.
    std::string GetSelectorTypeForAdUnit(const Engine::TypeInfo& kind);
    /// Appends a default unit for every kind that none names.
    void InitializeTypes();

    /// The node of the current configuration, or a fresh one with the defaults.
    static std::shared_ptr<AdvertisementsConfigNode> Current();
    /// The kinds: every registered interface that extends IAdResult.
    static std::vector<const Engine::TypeInfo*> GetAdResultTypes();

private:
    bool useTypeOverrideOnCreation_ = false;
};

/// A selector name as stored ("...Selector`1") without the arity mark.
std::string WithoutArity(const std::string& name);

}  // namespace Vantorel::Advertisements::Configuration
