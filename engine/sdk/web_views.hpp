#pragma once
// The phone's cross-promotion views and its store opener, as the bridge knows them. Each view class shows a local
// HTML page (a creative, or the more-games page) over the game; the page's text has every key of a JSON object of
// substitutions replaced by its value before it is shown. What happens on the page comes back as events to the one
// listener registered with the class: (ad id, event id, data), through a `BridgeProxy` that implements
// `kListenerInterface`, so every event is handled on the main thread.
//
//     Engine::BridgeClass view(Engine::WebViews::kInterstitialClass);
//     view.CallStatic("SetAdEventListener", std::make_shared<Engine::BridgeProxy>(
//                         Engine::WebViews::kListenerInterface, handler));  // before the show, so "shown" is heard
//     view.CallStatic("ShowInterstitial", adId, localPagePath, contentsJson);
//
// Static methods, all with text arguments:
//   WebViewInterstitial  SetAdEventListener(listener), ShowInterstitial(adId, pagePath, contents)
//   WebViewRewarded      SetAdEventListener(listener), ShowRewarded(adId, pagePath, contents)
//   WebViewBanner        Initialize(), SetAdEventListener(listener), ShowBanner(adId, pagePath, contents),
//                        HideBanner(), UnloadBanner()
//   WebViewMoreGames     SetAdEventListener(listener), ShowMoreGames(adId, pagePath, contents)
//   Store                Open(vendorBundleId, storeLink), OpenAppDirectly(bundleId)
//
// Events:
//   "shown"       data "true" once the page is on screen, "false" when it could not be shown
//   "click"       a link or clickable element was tapped; data is its address (more-games: a JSON object
//                 {"type": "click", "platformId": bundle id})
//   "hidden"      the view was closed; rewarded: data "true" when the reward was earned, else "false"
//   "impression"  more-games only: {"type": "impression", "platformIds": [bundle ids]} of games that came into view
//   "override"    banner only: a new banner replaced this one before it was unloaded
//   "unloaded"    banner only: the banner was released

namespace Engine::WebViews {

inline constexpr const char* kInterstitialClass = "com.velmora.crosspromotion.WebViewInterstitial";
inline constexpr const char* kRewardedClass = "com.velmora.crosspromotion.WebViewRewarded";
inline constexpr const char* kBannerClass = "com.velmora.crosspromotion.WebViewBanner";
inline constexpr const char* kMoreGamesClass = "com.velmora.crosspromotion.WebViewMoreGames";
inline constexpr const char* kStoreClass = "com.velmora.crosspromotion.Store";

inline constexpr const char* kListenerInterface = "com.velmora.crosspromotion.WebViewAdEventListener";
/// The listener's one method: (ad id, event id, data).
inline constexpr const char* kListenerMethod = "OnAdEventReceived";

inline constexpr const char* kShown = "shown";
inline constexpr const char* kClick = "click";
inline constexpr const char* kHidden = "hidden";
inline constexpr const char* kImpression = "impression";
inline constexpr const char* kOverride = "override";
inline constexpr const char* kUnloaded = "unloaded";

}  // namespace Engine::WebViews
