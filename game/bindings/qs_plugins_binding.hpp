#pragma once
// The game's side of advertising. One component on the scene "Main" starts the service framework and the SDK
// facade, fetches the remote values and decides whether this build is the one under store review; between runs
// it paces interstitials, and every screen that offers a reward for a video asks it for one:
//
//     if (QSPluginsBinding::IsVideoAvailable(QSPluginsBinding::BonusType::result_page)) {
//         QSPluginsBinding::Instance()->ShowVideo(QSPluginsBinding::BonusType::result_page);
//     }
//
// The outcome comes back later through the purpose's owner (the result page's `AddVideoReward`, the upgrades'
// `AddVideoEngineReward` ...). The component is made again with every load of "Main"; what must last from run to
// run (pacing, counters, the review state) lives in its statics.

#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/event.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class SceneObject;
}

/// Brings ads to the player between runs and pays for the videos they choose to watch.
class QSPluginsBinding : public Engine::Component {
public:
    /// What a rewarded video is for. The name of a value is the ad placement and the analytics parameter.
    enum class BonusType : int32_t {
        none = -1,
        result_page = 0,
        upgrade_engine = 1,
        upgrade_boost = 2,
        upgrade_bonus = 3,
        offline_earnings = 4,
        try_car = 5,
        live_ops_result = 6,
        live_ops_unlocked = 7,
        try_level = 8,
        mystery_box = 9,
        unlock_level = 10,
        unlock_car = 11,
        chunk_picker = 12,
        tablet_chunk = 13,
        fortune_Wheel = 14,
        coins_store = 15,
        specialHit = 16,
        more_income = 17,
        more_games = 18,
        gems_store = 19,
        game_revive = 20,
    };
    /// The value's name, "none" for none.
    static std::string BonusName(BonusType bonus);

    using InitializationDelegate = Engine::Event<>;

    // Authored on the scene object; these are the defaults where the scene sets nothing.
    BonusType bonusType = BonusType::none;  ///< The pending video's purpose; none while no video is pending.
    Engine::Ref<Engine::SceneObject> blockInputForInterstitial;  ///< Covers the screen while the interstitial comes.
    bool disableAllAds = false;                     ///< No interstitial, no interstitial request and no banner.
    int END_AD_FREE_GAMES = 1;                      ///< Interstitial-free runs of the first session.
    int END_AD_INTERVAL = 1;                        ///< Runs between interstitials.
    float END_AD_TIME_INTERVAL = 65.0f;             ///< Real seconds between interstitials, at least.
    float END_AD_START_TIME_INTERVAL = 0.0f;        ///< Real seconds without interstitials after the first start.
    bool END_AD_DEPENDENCY = true;                  ///< The remote interval rule is compared in upper case.
    bool END_AD_BLOCK_BANNER = true;                ///< No banner before the first interstitial of the process.
    bool interstitialIntervalDependencyAND = true;  ///< Runs and time must both be due; false: either.
    bool wasShowedInterstitial = false;             ///< An interstitial of this binding is up or coming.
    int RV_FREE_REWARD_INTERVAL = 0;  ///< Result-page videos after which a result reward is free; 0: never.
    bool firstRVForFree = false;      ///< The result reward of the very first run is free.
    bool m_RV_REQUIRE_EXTERNAL_FILL_BEFORE_ALLOWING_CP_FILL = false;  ///< Cross-promotion fills videos only later.
    bool showVideoCorIsRunning = false;                               ///< A video request is waiting for an ad.
    int backFromWaitingScreen = 0;  ///< The board (a `BoardManager::Board`) to return to from the waiting one.
    /// Real seconds that a requested interstitial or video has to appear; after them it counts as failed, so
    /// that a show that never starts cannot leave the game silent and frozen.
    float showStartTimeout = 8.0f;

    // Process-wide state: survives reloads of "Main".
    static inline bool IsInitialized = false;  ///< The framework is up and the facade started; never cleared.
    /// Remote values were fetched successfully in this process; set at the first successful fetch outcome.
    static inline bool IsReady = false;
    /// Raised after every fetch outcome, success or failure, once the pacing and review state are read.
    static inline InitializationDelegate InitializationEvent;
    static inline InitializationDelegate BannerDisplayEvent;  ///< The facade reported the banner displayed.
    static inline InitializationDelegate BannerHideEvent;     ///< The binding hid the banner.
    static inline bool isInReview = true;                     ///< This build is the one under store review.
    static inline bool versionWasReaded = false;      ///< The build was found released; the check is not repeated.
    static inline bool isInitedInterstitial = false;  ///< The manual interstitial caching step has run.
    static constexpr std::string_view manualInterstitialCachingKey = "manual_interstitial_caching";
    static inline bool showInterstitialAd = false;            ///< One interstitial may show at the next occasion.
    static inline bool itsFreeOfInterstitials = true;         ///< Still inside the interstitial-free runs.
    static inline bool isInterstitialsInited = false;         ///< The start-time interval was applied.
    static inline int interstitialIntervalShowCounter = 0;    ///< Occasions since the last reset.
    static inline float interstitialIntervalShowTime = 0.0f;  ///< Real time before which no interstitial shows.
    static inline bool interstitialShownAtLeastOnce = false;  ///< An interstitial was closed in this process.
    static inline bool isInterstitialWaitingScreen = false;   ///< The waiting board stands before an interstitial.
    static inline int RewardVideoShowCounter = 0;             ///< Videos watched in this process; tickets not counted.
    static inline int resultScreenRewardVideoCounter = 0;     ///< Result-page videos since the page last reset it.
    static inline bool wasWatchedVideoOnResultPage = false;   ///< The last watched video paid a result page.
    static inline bool allowRvCpFill = false;                 ///< Cross-promotion may fill rewarded videos.

    /// Purposes reported available whatever the facade says, and the purpose of the last `ShowVideo`; kept for
    /// the tests of screens that offer videos without starting the framework.
    static inline std::set<BonusType> availableVideos;
    static inline BonusType lastShownVideo = BonusType::none;

    /// The scene's binding, searched again while none is cached; logs an error when there is none.
    static QSPluginsBinding* Instance();
    static bool IsInReview() { return isInReview; }
    /// The app's package identifier.
    static std::string ApplicationIdentifier();

    // Start-up services for screens.
    /// After a run or a reset: asks the facade once per process to cache an interstitial when so configured.
    static void ManualInitInterstitials();
    /// Opens the consent settings when the framework has a consent service.
    void ShowRODO();
    /// Registers for push notifications when the framework has cloud messaging.
    void RegisterPush();
    /// Opens the store's review page of this app.
    void DisplayAppReviewPage();
    void ShowWaitingScreen();
    void HideWaitingScreen();
    void SetLocalNotification(float /*secondsFromNow*/, const std::string& /*message*/, bool /*clearPrevious*/) {}
    void ClearLocalNotification() {}
    bool CanShowNativeReviewRequestOnIOS() const { return false; }

    // Interstitials.
    /// The pacing gate after a run; true when an interstitial was started.
    /// On the scene's binding; false without one.
    static bool TryShowInterstitialAd(bool force);
    /// An interstitial now, without pacing, when ads may show at all; true when one was started.
    bool ShowInterstitialAd(bool showWaitingScreen);
    bool CanShowInterstitial() const;
    void ResetInterstitial(bool counter, bool time);
    void ForceInterstitialOnNextShow(bool resetAlsoTime);
    bool IsInterstitialReady() const;
    void ReadInterstitialValues();

    // Banner.
    /// Asks the facade for the banner unless banners are held back now; true when it asked.
    bool ShowBanner();
    /// Takes the banner away and tells the screens (`BannerHideEvent`); nothing before start-up.
    void HideBanner();

    // Rewarded videos.
    /// Asks for a video for `bonus`; the owner of the purpose hears the outcome.
    void ShowVideo(BonusType bonus);
    static bool IsVideoAvailable(BonusType bonus);
    static bool IsAnyVideoAdAvaileable(const std::string& placement);
    /// The result page's reward needs no video now.
    /// Reads the scene's binding; false without one.
    static bool ItsFreeRV();
    static void ResetResultScreenVideoCounter() { resultScreenRewardVideoCounter = 0; }
    /// The common success path of a facade video, the own promoted video or a ticket.
    void VideoWatchedWithSuccess(bool itsFromTicket, bool itsFromDisplayAppController);

    /// Forgets the process-wide state, as a fresh process would; for tests.
    static void ResetForTesting();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    Engine::Routine Start();
    Engine::Routine InitializeAfterReload();
    void StartTavisk();
    void InitializeRemoteConfigService();
    void RemoteConfigFetchedSuccess();
    void RemoteConfigFetchedFail();
    void InitializationEventHandler();
    void ReadVersionValues();
    void HandleGameplayStart();
    void HandleGameplayStop() {}
    void BannerDisplay();
    void SubscribeAdEvents();
    void UnsubscribeAll();

    bool TryShowPacedInterstitial(bool force);
    void PrepareBeforeInterstitial(bool showWaitingScreen);
    void ShowInterstitialWaitingScreen();
    void HideInterstitialWaitingScreen();
    Engine::Routine InterstitialWaitingScreen();
    void InterstitialShowSuccessful();
    void InterstitialClick();
    void InterstitialClose();
    void DisplayAppControllerInterstitialClose();
    void InternalInterstitialClose(bool withEvent);
    void InterstitialShowFail();

    Engine::Routine CacheVideoAdAndShow(BonusType bonus);
    Engine::Routine CheckingAlllowCpOnRV();
    void VideoDisplayed();
    void VideoWatchedWithSuccess() { VideoWatchedWithSuccess(false, false); }
    void DisplayAppControllerVideoWatchedWithSuccess() { VideoWatchedWithSuccess(false, true); }
    void VideoWatchingFailed();
    void VideoWatchingCanceled();
    void VideoEndedWithoutReward(bool canceled);
    void RouteVideoSuccess(BonusType bonus, bool itsFromTicket);
    void RouteVideoFailure(BonusType bonus);
    void ExtendDoubleEarnings(bool itsFromTicket);
    void RestoreGameAfterVideo();

    Engine::Routine WatchInterstitialStart();
    Engine::Routine WatchVideoStart();

    bool interstitialDisplayed_ = false;  ///< The requested interstitial has appeared.
    bool videoDisplayed_ = false;         ///< The requested video has appeared.
    Engine::RoutineHandle interstitialWaitingRoutine_;
    Engine::RoutineHandle allowCpRoutine_;
    static inline Engine::Ref<QSPluginsBinding> instance_;
};
