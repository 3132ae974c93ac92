#pragma once
// What the waterfall source asks of the platform and of a queue answer: the platform the server is told, the kinds
// of click target the app can open, a unit's queue and its name on the wire, and an asset from the server's form.

#include <memory>
#include <string>
#include <vector>

#include "framework/crosspromo/cross_promo_contracts.hpp"
#include "framework/crosspromo/waterfall/waterfall_protocol.hpp"

namespace Vantorel::CrossPromo::WaterfallSource {

class CrossPromoWaterfallSourceUtils {
public:
    static constexpr const char* GooglePlayVendor = "com.android.vending";
    static constexpr const char* AmazonVendor = "com.amazon.venezia";
    static constexpr const char* SamsungVendor = "com.sec.android.app.samsungapps";
    static constexpr const char* AppleVendor = "com.apple.appstore";

    /// "android", "amazon" (installed by the Amazon store), "ios", or in the editor and debug builds the store the
    /// configuration emulates ("samsung" only so).
    static std::string GetPlatformID();
    /// "android", then the platform when it differs, then "web".
    static std::vector<std::string> GetSupportedClickTargets();
    /// The first queue of the unit's name, compared exactly; null when there is none.
    static const CrossPromoQueue* GetQueueForAdUnit(const CrossPromoWaterfallResponse& response, AdUnit adUnit);
    /// "embedded", "banner", "interstitial", "rewarded", "interactiveIcons"; "unknown" for the rest.
    static std::string GetAdUnitTypeString(AdUnit adUnit);
    static std::shared_ptr<Asset> CreateFromQueueModel(const QueueAsset& queueAsset);
    /// The first asset of the format, ignoring case; null when there is none.
    static const QueueAsset* GetFromAssets(const std::vector<QueueAsset>& assets, const std::string& adUnitFormat);
    /// The package of the store that installed the app, else the platform's usual store.
    static std::string GetVendorBundleId();
};

}  // namespace Vantorel::CrossPromo::WaterfallSource
