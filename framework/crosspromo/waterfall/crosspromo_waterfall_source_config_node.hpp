#pragma once
// Where the cross-promotion server is and what the game asks it for: which units' queues, whether the more-games
// page, and the page that hosts banner and interactive-icon creatives.

#include <cstdint>
#include <string>
#include <vector>

#include "framework/core/config.hpp"

namespace Vantorel::CrossPromo::WaterfallSource {

class CrossPromoWaterfallSourceConfigNode : public Config::ConfigNode {
public:
    static constexpr const char* ConfigKey = "CrossPromoWaterfallSourceConfigNode";
    /// The maker's server, used whenever `useProductionServer` is set or no custom address is given.
    static constexpr const char* ProductionServerUrl = "https://crosspromo.velmora.com";
    static constexpr const char* DefaultBannerHtmlContainer = "https://crosspromo.velmora.com/creatives/banner_container.html";
    static constexpr const char* DefaultEditorIdfa = "11122233-0000-0000-0000-000000000000";

    /// The store a build may pretend to be installed from, in the editor and in debug builds.
    enum class EmulatedStore : int32_t { GooglePlay = 0, AmazonApps = 1, SamsungGalaxy = 2 };

    bool useProductionServer = true;
    std::string customServerUrl;
    bool queryForBanners = true;
    bool queryForEmbeddedSquare = true;
    bool queryForInterstitials = true;
    bool queryForRewarded = true;
    bool queryForMoreGames = false;
    bool queryForInteractiveIcons = true;
    // Part of the section's format; nothing at run time reads them.
    bool useDifferentAppIdInEditor = false;
    std::string applicationIdentifier;
    std::string editorIdfa = DefaultEditorIdfa;

    std::string bannerHtmlContainer = DefaultBannerHtmlContainer;
    bool emulateTargetStore = false;
    EmulatedStore emulatedTargetStore = EmulatedStore::GooglePlay;

    std::string Key() const { return ConfigKey; }

    /// The production server, or the custom one when asked for and given (a warning when it is asked for and empty).
    std::string ServiceUrl() const;
    std::string MoreGamesServiceUrl() const { return ServiceUrl(); }
    static constexpr const char* QueueApiRoute = "/api/runtime/queue";
    static constexpr const char* MoreGamesApiRoute = "/api/runtime/MoreGamesQueue";
    static constexpr const char* SkAdNSignatureApiRoute = "api/get-skad-signature";
    static constexpr const char* WhitelistsApiRoute = "api/Whitelists/{productId}";

    /// The units the queue query asks for, in the server's order: "banner", "embedded", "rewarded",
    /// "interstitial", "interactiveIcons", each when its switch is on.
    std::vector<std::string> GetSupportedAdUnits() const;
};

}  // namespace Vantorel::CrossPromo::WaterfallSource
