/*
 * Works out which store platform the app reports and looks things up in the server's answer for
 * the waterfall sources. The functions keep no state: GetPlatformID works the platform out anew on
 * each call, and the click targets, as well as the vendor package when no installer is known,
 * build on its result. The two lookups return pointers into the container they are given, so it
 * must stay alive and unchanged while the pointer is used.
 */
#include "framework/crosspromo/waterfall/crosspromo_waterfall_source_utils.hpp"

#include <algorithm>
#include <stdexcept>

#include "engine/core/format.hpp"
#include "engine/device/device.hpp"
#include "framework/core/core.hpp"
#include "framework/crosspromo/waterfall/crosspromo_waterfall_source_config_node.hpp"
#include "framework/foundation/file_utility.hpp"

namespace Vantorel::CrossPromo::WaterfallSource {
namespace {

/// This build runs inside no authoring editor, and the phone it runs on is an Android one.
constexpr bool kInEditor = false;
constexpr bool kOnAppleDevice = false;

// The lambda takes unsigned char because std::tolower is undefined for negative values other than
// EOF, which a plain char can hold for bytes outside ASCII.
std::string Lower(std::string text) {
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

std::string CrossPromoWaterfallSourceUtils::GetPlatformID() {
    using Store = CrossPromoWaterfallSourceConfigNode::EmulatedStore;
    if (kInEditor || Utility::AppEnvironment::IsDevelopmentBuild) {
        const auto config = Core::Config();
        const auto node = config ? config->GetConfigNode<CrossPromoWaterfallSourceConfigNode>(
                                       CrossPromoWaterfallSourceConfigNode::ConfigKey)
                                 : nullptr;
        // Emulation needs both the node and its switch; with either missing, a development build
        // falls through to the detection below.
        if (node && node->emulateTargetStore) {
            switch (node->emulatedTargetStore) {
                case Store::GooglePlay:
                    return "android";
                case Store::AmazonApps:
                    return "amazon";
                case Store::SamsungGalaxy:
                    return "samsung";
            }
            // The switch has no default, so only a value outside the three named stores gets here,
            // and the message gives it as a number.
            throw std::invalid_argument(
                Engine::Format("Could not match store {0}.", static_cast<int32_t>(node->emulatedTargetStore)));
        }
    }
    if (kOnAppleDevice) {
        return "ios";
    }
    // Only the Amazon installer is told apart. An app installed by the Samsung store, or with no
    // known installer, reports "android".
    if (Engine::Device::InstallerPackageName() == AmazonVendor) {
        return "amazon";
    }
    return "android";
}

std::vector<std::string> CrossPromoWaterfallSourceUtils::GetSupportedClickTargets() {
    std::vector<std::string> targets = {kOnAppleDevice ? "ios" : "android"};
    const std::string platform = GetPlatformID();
    // Keeps "android" from being listed twice: the android platform gives android, web, and the
    // amazon one gives android, amazon, web.
    if (std::ranges::find(targets, platform) == targets.end()) {
        targets.push_back(platform);
    }
    targets.emplace_back("web");
    return targets;
}

const CrossPromoQueue* CrossPromoWaterfallSourceUtils::GetQueueForAdUnit(const CrossPromoWaterfallResponse& response,
                                                                         AdUnit adUnit) {
    const std::string name = GetAdUnitTypeString(adUnit);
    for (const auto& queue : response.queues) {
        if (queue.adUnit == name) {
            return &queue;
        }
    }
    return nullptr;
}

std::string CrossPromoWaterfallSourceUtils::GetAdUnitTypeString(AdUnit adUnit) {
    switch (adUnit) {
        case AdUnit::EmbeddedSquare:
            return "embedded";
        case AdUnit::Banner:
            return "banner";
        case AdUnit::Interstitial:
            return "interstitial";
        case AdUnit::Rewarded:
            return "rewarded";
        case AdUnit::InteractiveIcon:
            return "interactiveIcons";
        // More games has no name here and ends as "unknown"; its own source writes the unit name
        // into the query itself.
        case AdUnit::MoreGames:
            break;
    }
    return "unknown";
}

std::shared_ptr<Asset> CrossPromoWaterfallSourceUtils::CreateFromQueueModel(const QueueAsset& queueAsset) {
    auto info = std::make_shared<AssetInfo>();
    info->adUnitFormat = queueAsset.adUnitFormat;
    info->assetId = queueAsset.assetId;
    info->originalName = queueAsset.originalName;
    info->size = queueAsset.size;
    return std::make_shared<Asset>(queueAsset.url, std::move(info));
}

const QueueAsset* CrossPromoWaterfallSourceUtils::GetFromAssets(const std::vector<QueueAsset>& assets,
                                                               const std::string& adUnitFormat) {
    const std::string wanted = Lower(adUnitFormat);
    for (const auto& asset : assets) {
        if (Lower(asset.adUnitFormat) == wanted) {
            return &asset;
        }
    }
    return nullptr;
}

std::string CrossPromoWaterfallSourceUtils::GetVendorBundleId() {
    // The real installer wins over emulation: a development build that emulates Amazon but was
    // installed by Google Play gives the Google Play package here, while GetPlatformID answers
    // "amazon".
    if (const std::string installer = Engine::Device::InstallerPackageName(); !installer.empty()) {
        return installer;
    }
    const std::string platform = GetPlatformID();
    if (platform == "amazon") {
        return AmazonVendor;
    }
    if (platform == "samsung") {
        return SamsungVendor;
    }
    if (platform == "ios") {
        return AppleVendor;
    }
    return GooglePlayVendor;
}

}  // namespace Vantorel::CrossPromo::WaterfallSource
