#include "framework/crosspromo/waterfall/crosspromo_waterfall_source_config_node.hpp"

#include "engine/core/type.hpp"
#include "framework/foundation/log.hpp"

namespace Vantorel::CrossPromo::WaterfallSource {

std::string CrossPromoWaterfallSourceConfigNode::ServiceUrl() const {
    if (useProductionServer) {
        return ProductionServerUrl;
    }
    if (!customServerUrl.empty()) {
        return customServerUrl;
    }
    Log::Warning("Custom server url is empty. Will use production server url instead.");
    return ProductionServerUrl;
}

std::vector<std::string> CrossPromoWaterfallSourceConfigNode::GetSupportedAdUnits() const {
    std::vector<std::string> units;
    const std::pair<bool, const char*> asked[] = {{queryForBanners, "banner"},
                                                  {queryForEmbeddedSquare, "embedded"},
                                                  {queryForRewarded, "rewarded"},
                                                  {queryForInterstitials, "interstitial"},
                                                  {queryForInteractiveIcons, "interactiveIcons"}};
    for (const auto& [on, unit] : asked) {
        if (on) {
            units.emplace_back(unit);
        }
    }
    return units;
}

}  // namespace Vantorel::CrossPromo::WaterfallSource

ENGINE_ENUM(Vantorel::CrossPromo::WaterfallSource::CrossPromoWaterfallSourceConfigNode::EmulatedStore, GooglePlay,
            AmazonApps, SamsungGalaxy);
ENGINE_TYPE(Vantorel::CrossPromo::WaterfallSource::CrossPromoWaterfallSourceConfigNode, Vantorel::Config::ConfigNode,
            FIELDS(useProductionServer, customServerUrl, queryForBanners, queryForEmbeddedSquare, queryForInterstitials,
                   queryForRewarded, queryForMoreGames, queryForInteractiveIcons, useDifferentAppIdInEditor,
                   applicationIdentifier, editorIdfa, bannerHtmlContainer, emulateTargetStore, emulatedTargetStore));
