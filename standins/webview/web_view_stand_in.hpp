#pragma once
// The phone's cross-promotion web views on the desktop: the interstitial, rewarded and more-games views cover the
// screen, the banner view takes a strip at the bottom of the safe area. Each draws its page with the HTML view
// (`HtmlView`) into a picture on a canvas of its own, above the game's UI and the stand-ins' other screens, kept
// across scene loads while it is shown. Tapping a link or a clickable element on the page reports "click"; the
// view's close button (and any element of the page marked `data-close`) closes it and reports "hidden"; the
// more-games page also closes on the back key, which the game under it then does not see.
//
// Events go to the listener registered with the view's class. They are sent once the page is on screen, from the
// frame after the show, so a listener registered right after the show call still hears "shown".

#include <string>

namespace StandIns {

/// Which of the four views.
enum class WebViewKind { Interstitial, Rewarded, Banner, MoreGames };

class WebViewStandIn {
public:
    /// Names of the views' scene objects, for playthroughs and tests.
    static constexpr const char* InterstitialName = "CrossPromoInterstitialView";
    static constexpr const char* RewardedName = "CrossPromoRewardedView";
    static constexpr const char* BannerName = "CrossPromoBannerView";
    static constexpr const char* MoreGamesName = "CrossPromoMoreGamesView";
    /// The close button carries the name of the test-ad card's close: a playthrough closes the full-screen ad on
    /// screen by one name, whether the mediation or cross-promotion shows it.
    static constexpr const char* CloseName = "TestAdClose";
    static constexpr int FullscreenSortingOrder = 32005;  ///< Over the game and the test-ad card.
    static constexpr int BannerSortingOrder = 31995;
    static constexpr float BannerHeight = 150;  ///< Canvas units of the 1080×1920 reference screen.
    /// Real seconds a rewarded page without a video must stay up to earn its reward.
    static constexpr double RewardSeconds = 5;
    /// Pixels across of the page's layout; the page is drawn at the screen's width and scaled to fit.
    static constexpr int CssWidth = 360;

    /// Shows the page at `pagePath` with the substitutions of `contentsJson` applied. A page that cannot be read
    /// reports "shown" false.
    static void Show(WebViewKind kind, std::string adId, std::string pagePath, std::string contentsJson);
    /// Closes a full-screen view as its close button does (reporting "hidden").
    static void Close(WebViewKind kind);
    /// Banner only: takes the banner off screen without releasing it; no event.
    static void HideBanner();
    /// Banner only: releases the banner ("unloaded").
    static void UnloadBanner();

    static bool IsShown(WebViewKind kind);
    /// Closes every view without events and forgets the listeners, for tests.
    static void Reset();
};

}  // namespace StandIns
