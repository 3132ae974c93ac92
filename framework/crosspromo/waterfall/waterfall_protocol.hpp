#pragma once
// The two queries the game posts to the cross-promotion server and the queue answer, field by field as they travel:
// every query field is written in this order, compactly, a field without a value as null.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "framework/crosspromo/waterfall/server_records.hpp"

namespace Vantorel::CrossPromo::WaterfallSource {

struct CrossPromoScreenResolution {
    int32_t width = 0;   ///< Pixels.
    int32_t height = 0;  ///< Pixels.
};

/// The queue query and the more-games query alike.
struct CrossPromoWaterfallQuery {
    std::optional<std::string> productId;
    std::optional<std::string> idfa;
    std::optional<std::string> idfv;
    std::optional<std::string> gaid;
    std::optional<std::string> userCountry;
    std::optional<std::string> userRegion;
    CrossPromoScreenResolution resolution;
    std::optional<std::string> osType;
    std::optional<std::string> osVersion;
    int32_t deviceMemory = 0;
    std::optional<std::string> userAgent;
    std::vector<std::string> supportedClickTargets;
    std::vector<std::string> adUnits;
    std::optional<std::string> deviceModel;
};

/// One creative of a promoted game.
struct QueueAsset {
    std::string url;
    std::string adUnitFormat;
    std::string assetId;       ///< Sent back with the tracking calls.
    std::string originalName;  ///< Sent back with the tracking calls.
    std::string size;          ///< Kept, not read.
};

/// One promoted game of a queue.
struct QueueItem {
    std::string productName;
    std::string productId;
    std::vector<QueueAsset> assets;
    CrossPromoClickTarget clickTargets;
    std::optional<CrossPromoAnalytics> analytics;
    std::string clickTarget;  ///< Sent by older servers; read and not used.
};

/// The promoted games of one unit, best first.
struct CrossPromoQueue {
    std::string adUnit;
    std::vector<std::optional<QueueItem>> queue;  ///< A null item is the server's fault, skipped with a warning.
};

struct CrossPromoWaterfallResponse {
    std::string productId;
    std::vector<CrossPromoQueue> queues;
};

// The signature request of another platform, its answer and an event report: part of the client, never sent here.

struct SignRequest {
    std::string promotedAppId;
    std::string sourceAppId;
    std::string adUnit;
    std::string apiVersion = "2.1";
    uint16_t fidelityType = 0;
};

struct SignResponse {
    std::string promotedApp;
    std::string sourceApp;
    std::string nonce;
    std::string signature;
    uint16_t campaignId = 0;
    int64_t timestamp = 0;
    std::string adNetworkSourceIdentifier;
};

struct PayloadBase {
    std::string trackingIdfa;
    std::string trackingIdfv;
    std::string appId;
};

struct EventPayload : PayloadBase {
    std::string eventType;
    std::string placementName;
    std::string promotedAppName;
    std::string promotedAppId;
    std::string promotedAppType;
    std::string url;
    std::string asset;
};

}  // namespace Vantorel::CrossPromo::WaterfallSource
