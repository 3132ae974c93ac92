#pragma once
// What the cross-promotion server says of a promoted game beyond its creatives: where a click on it leads, the
// addresses to call when it is shown or tapped, and the more-games page with its games. Read from the server's
// JSON by field name.

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Vantorel::CrossPromo {

/// The game's page in the Apple store; only `productPageId` is read here.
struct CrossPromoAppStoreClickTarget {
    std::string url;
    bool useDefaultPage = false;
    std::string appleId;
    std::string productPageId;
};

/// The game's web page.
struct CrossPromoWebTarget {
    std::string url;
};

/// The game in an Android store: its package name, which the store link is built from, and the campaign source
/// the link reports.
struct CrossPromoAndroidTarget {
    std::string url;
    bool useDefaultPage = false;
    std::string bundleId;
    std::string utmSource;
};

/// Where a click on a promoted game may lead; a target the server left out is absent.
struct CrossPromoClickTarget {
    std::optional<CrossPromoAppStoreClickTarget> appStore;
    std::optional<CrossPromoWebTarget> web;
    std::optional<CrossPromoAndroidTarget> googlePlay;
    std::optional<CrossPromoAndroidTarget> amazonStore;
    std::optional<CrossPromoAndroidTarget> samsungStore;
};

struct CrossPromoAnalyticsItem {
    std::string uri;
    std::string method;  ///< Read and not used: every call is a GET.
};

/// The addresses to call on a click and on an impression. A list the server left out (or sent as null) is absent,
/// which a queue item may not be.
struct CrossPromoAnalytics {
    std::optional<std::vector<CrossPromoAnalyticsItem>> onClick;
    std::optional<std::vector<CrossPromoAnalyticsItem>> onImpression;
};

/// The server's more-games answer: the page to show and, by each listed game's bundle id, where a click on it leads
/// and what to call.
struct MoreGamesResponse {
    std::string htmlUrl;
    std::map<std::string, CrossPromoClickTarget> clickTargets;
    std::map<std::string, CrossPromoAnalytics> analytics;
};

}  // namespace Vantorel::CrossPromo
