#pragma once
// Sends the player to a promoted app's store page and learns whether they really went there: a visit counts when
// the player stays away for at least 3 s of real time and comes back online. The rosters and the stores pay what
// their button promised on `AppDisplayedEvent`:
//
//     DisplayAppController::AppDisplayedEvent.Add(*this, &NewCarCounterManager::UnlockCarByCrossPromo);
//     DisplayAppController::DisplayAppPage(car.crossPromoType, "character_unlock");
//
// It also runs the game's own promoted interstitial and rewarded video, which the ad binding puts up when the ads
// have none, and reports their display, taps and close. All state is static and lasts for the process.

#include <array>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/event.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"
#include "game/bindings/display_app_cross_promo.hpp"

/// Opens promoted apps' pages and runs the game's own promoted interstitials and videos.
class DisplayAppController {
public:
    static constexpr const char* CROSSPORMO_REMOTE_DISABLED = "_GAME_CROSSPROMO_DISABLED";
    static constexpr const char* CROSSPORMO_NOFILL_REMOTE_DISABLED = "_GAME_CROSSPROMO_NOFILL_DISABLED";
    static constexpr const char* CROSSPROMO_REMOTE_AVAILABLE_FORMAT = "_GAME_CROSSPROMO_AVAILABLE_{0}";
    static constexpr const char* CROSSPORMO_REMOTE_ORDER = "_GAME_CROSSPROMO_ORDER";
    static constexpr const char* CROSSPROMO_REMOTE_URL_FORMAT = "_GAME_CROSSPROMO_URL_{0}";
    static constexpr const char* CROSSPROMO_INT_REMOTE_URL_FORMAT = "_GAME_CROSSPROMO_INT_URL_{0}";
    static constexpr const char* CROSSPROMO_RV_REMOTE_URL_FORMAT = "_GAME_CROSSPROMO_RV_URL_{0}";
    static constexpr const char* DISPLAY_APP_CLICK_EVENT = "DISPLAY_APP_CLICKED";
    static constexpr const char* CROSSPROMO_EVENT_NAME = "CROSSPROMO_APP_CLICKED";
    static constexpr const char* DISPLAY_APP_NAME = "APP_NAME";
    static constexpr const char* DISPLAY_APP_GAMES_PLAYED = "GAMES_PLAYED";
    static constexpr const char* DISPLAY_APP_PAGE_URL = "DISPLAY_APP_PAGE_URL";
    /// The store's page of an app when "DISPLAY_APP_PAGE_URL" is empty; "%@" stands for the package id.
    static constexpr const char* kDefaultPageTemplate = "https://play.google.com/store/apps/details?id=%@";
    static constexpr float waitingInBackgroundToAccept = 3.0f;  ///< Real seconds away for a visit to count.

    using Parameters = std::map<std::string, std::string>;

    /// The promoted-app offers of the more-games screen and the coins store: off unless the remote values say
    /// "_GAME_CROSSPROMO_DISABLED" is false.
    static bool IsCrossPromoEnabled();
    /// The own promoted interstitial and video: on unless "_GAME_CROSSPROMO_NOFILL_DISABLED" is true.
    static bool IsCrossPromoNoFillEnabled();

    /// A remote value, when the remote values are initialised, loaded and hold the key; `defaultValue` otherwise.
    static std::string GetParameter(std::string_view keyName, std::string_view defaultValue);
    /// The same read as "true" or "false" in any letter case, blanks around allowed; the default otherwise.
    static bool GetParameter(std::string_view keyName, bool defaultValue);
    static std::string GetParameter(std::string_view keyName, std::string_view defaultValue,
                                    std::string_view editorDefault);
    static bool GetParameter(std::string_view keyName, bool defaultValue, bool editorDefault);

    /// The store package id of the apps 0 to 5 for an opening without a link; "" for the others.
    static std::string GetAppID(DisplayAppEnumType displayApp);
    /// An analytics event, when the build has the analytics service.
    static void SendEvent(const std::string& name, const Parameters& parameters);

    /// Opens the app's page through a link, else for the first six apps by package id, and starts a visit.
    /// Nothing for NONE or while another visit is in progress.
    static void DisplayAppPage(DisplayAppEnumType displayApp, std::string_view campaignName);
    /// Opens the app's page through its attribution link and starts a visit; false when nothing was opened.
    static bool DisplayAppPage(std::string_view displayApp, std::string_view campaignName);

    /// Puts up the own promoted interstitial; false when the panel had nothing to show.
    static bool TryShowInterstitial();
    /// Puts up the own promoted rewarded video; false when the panel had nothing to show.
    static bool TryShowRewardVideo();
    /// Opens a promoted app from the panel; no visit starts, so nothing is unlocked by it.
    static bool DisplayAppPageForInterstitial(const DisplayAppCrossPromoInfo* displayApp,
                                              std::string_view campaignName);
    static bool DisplayAppPageForRewardVideo(const DisplayAppCrossPromoInfo* displayApp,
                                             std::string_view campaignName);

    /// Whether `url` may be opened for a promoted app: http, https or a store's own scheme, nothing else.
    static bool IsOpenableAddress(std::string_view url);

    static inline Engine::Event<DisplayAppEnumType> AppDisplayedEvent;      ///< A visit counted.
    static inline Engine::Event<std::string> AppDisplayedIDEvent;           ///< The same, by app type id.
    static inline Engine::Event<DisplayAppEnumType> AppFailDisplayedEvent;  ///< A visit did not count.
    static inline Engine::Event<std::string> AppFailDisplayedIDEvent;
    static inline Engine::Event<> InterstitialDisplayEvent;
    static inline Engine::Event<> InterstitialClickEvent;
    static inline Engine::Event<> InterstitialCloseEvent;
    static inline Engine::Event<> VideoDisplayEvent;
    static inline Engine::Event<> VideoClickEvent;
    /// The own promoted video was closed; it always counts as watched.
    static inline Engine::Event<> VideoCloseEvent;

    /// The app type id of the visit in progress; "" when none.
    static const std::string& CurrentOpeningCrossPromoID() { return currentOpeningCrossPromoID; }
    /// Forgets every visit and show, as a fresh process would; for tests.
    static void ResetForTesting();

private:
    static void ApplicationPaused(bool pause);
    static void StartVisit(std::string id);
    static bool OpenAddress(const std::string& url);
    /// The remote replacement under `key` when it is an address that may be opened; `builtAddress` otherwise.
    static std::string RemoteAddress(const std::string& key, const std::string& builtAddress);
    /// Opens the page of a promoted app that the game's own interstitial or video shows: the remote replacement
    /// under `remoteUrlFormat` or the attribution link; remembers the app in `shownID`. False without a link.
    static bool OpenPageForOwnAd(const DisplayAppCrossPromoInfo* displayApp, std::string_view campaignName,
                                 const char* remoteUrlFormat, std::string& shownID);
    static void InterstitialClickAction(const DisplayAppCrossPromoInfo* entry);
    static void InterstitialCloseAction(const DisplayAppCrossPromoInfo* entry);
    static void VideoClickAction(const DisplayAppCrossPromoInfo* entry);
    static void VideoCloseAction(const DisplayAppCrossPromoInfo* entry);
    static std::string GamesPlayed();

    static inline std::string currentOpeningCrossPromoID;
    static inline double openingAcceptTime = 0;  ///< Real seconds since start-up.
    static const std::array<const char*, 6> android_displayAppID;
    static inline std::string currentAppID;
    static inline std::string currentInterstitialID;
    static inline bool canSendInterstitialClickEvent = false;
    static inline std::string currentVideoID;
    static inline bool canSendVideoClickEvent = false;
    static inline Engine::SubscriptionId pausedSubscription_ = 0;
};

/// Tells the controller when the app goes to the background and comes back. One hidden object for the process,
/// "[DisplayAppPauseHelper]", made before the first scene loads.
class DisplayAppPauseHelper : public Engine::Component {
public:
    using ApplicationPausedDelegate = Engine::Event<bool>;

    static inline Engine::Ref<DisplayAppPauseHelper> pauseHelper;
    static bool IsApplicationPaused() { return isApplicationPaused_; }
    /// (paused), raised once for each change, whether it came as a pause or as a loss of focus.
    static inline ApplicationPausedDelegate ApplicationPausedEvent;

    /// Makes the hidden object unless it exists.
    static void EnsureCreated();
    /// A pause or focus report; only a change is passed on.
    static void Report(bool paused);
    static void ResetForTesting();

protected:
    void OnPause(bool paused) override;
    void OnFocus(bool hasFocus) override;
    void OnDestroy() override;

private:
    static inline bool isApplicationPaused_ = false;
};
