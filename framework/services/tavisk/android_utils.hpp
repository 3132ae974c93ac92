#pragma once
// Small device helpers of the facade that the host may use: a system property, the store front, phone-side maps
// and bundles from a text-keyed map, string splitting, and the store-review calls, which do nothing here.

#include <map>
#include <string>
#include <vector>

#include "engine/sdk/bridge.hpp"
#include "framework/services/analytics/firebase_analytics.hpp"

namespace Vantorel::TaviskSdk {

class AndroidUtils {
public:
    enum class Storefront : int32_t { GooglePlayStore = 0 };

    static std::string GetProp(const std::string& name);
    static Storefront GetCurrentStorefront() { return Storefront::GooglePlayStore; }
    /// A phone-side "java.util.HashMap" with every entry.
    static Engine::BridgeObject CreateJavaMapFromDictionary(const Firebase::AnalyticsParameters& values);
    /// A phone-side "android.os.Bundle" with every entry of a supported type.
    static Engine::BridgeObject CreateAndroidBundleFromDictionary(const Firebase::AnalyticsParameters& values) {
        return Firebase::AndroidFirebase::CreateAndroidBundleFromDictionary(values);
    }
};

class StringExtensions {
public:
    /// Split at the character; empty pieces dropped.
    static std::vector<std::string> SplitWithoutEmpty(const std::string& text, char separator);
    /// Split at the text; empty pieces kept.
    static std::vector<std::string> Split(const std::string& text, const std::string& separator);
    /// Split at the character into at most `count` pieces; the last keeps the rest.
    static std::vector<std::string> Split(const std::string& text, char separator, int count);
};

/// Store reviews and store pages: nothing to do on this platform.
class IOSReviewController {
public:
    static void RequestReview() {}
};
class StoreNativeView {
public:
    static void ShowAppInStore(const std::string&) {}
};

}  // namespace Vantorel::TaviskSdk
