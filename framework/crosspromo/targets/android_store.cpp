/*
 * Turns a game's id, its store app's id and a campaign source into a store link and passes it to
 * the plug-in's store class over the bridge. Launching an installed game takes the same bridge but
 * needs no link. Nothing is kept between calls.
 */
#include "framework/crosspromo/targets/android_store.hpp"

#include <stdexcept>

#include "engine/net/http.hpp"
#include "engine/sdk/bridge.hpp"
#include "engine/sdk/web_views.hpp"
#include "framework/crosspromo/ad_data.hpp"
#include "framework/foundation/log.hpp"

namespace Vantorel::CrossPromo {

void AndroidStore::OpenStore(const std::string& bundleId, const std::string& vendorBundleId,
                             const std::string& utmSource) {
    Log::InfoFormat("[CP] Opening using store details {0}", bundleId);
    // The desktop build speaks to the plug-in's stand-in as the phone build speaks to the plug-in.
    const Engine::BridgeClass store(Engine::WebViews::kStoreClass);
    // The link is built as an argument, so an unknown store throws before Open is called.
    // ClickTarget catches that and reports the click as false.
    store.CallStatic("Open", vendorBundleId, GetStoreLink(bundleId, vendorBundleId, utmSource));
}

void AndroidStore::OpenStore(const DisplayedAdInfo& adInfo) {
    OpenStore(adInfo.bundleId, adInfo.vendorBundleId, adInfo.utmSource);
}

// Does not check that the game is installed; ClickTarget decides that from the ad's data
// beforehand.
void AndroidStore::OpenAppDirectly(const std::string& bundleId) {
    const Engine::BridgeClass store(Engine::WebViews::kStoreClass);
    store.CallStatic("OpenAppDirectly", bundleId);
}

std::string AndroidStore::GetStoreLink(const std::string& bundleId, const std::string& vendorBundleId,
                                       const std::string& utmSource) {
    // The server's texts go into a query: encoded, so that they cannot add parameters of their own.
    const std::string id = Engine::Net::Http::Escape(bundleId);
    // An empty source leaves the parameter out altogether. A source of "a&b" is escaped to "a%26b"
    // and stays one value.
    const std::string suffix = utmSource.empty() ? "" : "&utm_source=" + Engine::Net::Http::Escape(utmSource);
    if (vendorBundleId == "com.amazon.venezia") {
        return "https://www.amazon.com/gp/mas/dl/android?p=" + id + suffix;
    }
    if (vendorBundleId == "com.android.vending") {
        return "https://play.google.com/store/apps/details?id=" + id + suffix;
    }
    if (vendorBundleId == "com.sec.android.app.samsungapps") {
        return "samsungapps://ProductDetail/" + id + suffix;
    }
    // An empty vendor id ends here too, as there is no default store.
    throw std::invalid_argument("Store no supported! Vendor bundle id: " + vendorBundleId + ".");
}

}  // namespace Vantorel::CrossPromo
