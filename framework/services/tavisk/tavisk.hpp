#pragma once
// The in-house SDK facade: one object that survives scene loads and offers the game static calls for ads,
// parameters, consent and a few device utilities, and static events for every ad outcome. It wires itself to the
// framework's services whenever the framework starts, and reads a packaged local configuration.

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/event.hpp"
#include "engine/core/task.hpp"
#include "engine/scene/component.hpp"
#include "framework/ads/ad_contracts.hpp"
#include "framework/core/config.hpp"
#include "framework/services/remote_config/remote_config_contracts.hpp"

namespace Engine {
class SceneObject;
}

namespace Vantorel {

namespace CrossPromo::AdvertisementsProvider {
class ICrossPromoMoreGamesController;
}

namespace TaviskSdk {
class AppsFlyerProvider;
class AnalyticsTracker;
class AdImpressionTracker;
class DeviceRegionMechanism;
}  // namespace TaviskSdk

/// The facade's own settings: where the connectivity probe of failed-ad reports points.
class TaviskConfigNode : public Config::ConfigNode {
public:
    static constexpr const char* Key = "tavisk";
    /// Fetched with a plain GET before a failed ad is reported; empty asks the device whether it is online.
    std::string connectivityProbeUrl;
};

class Tavisk : public Engine::Component {
public:
    static constexpr const char* NoAdsKey = "TAVISK_NO_ADS";
    static constexpr const char* FirstSessionKey = "TAVISK_FIRST_SESSION";
    static constexpr const char* BannerPlacement = "default_banner";
    static constexpr const char* MoreGamesPlacement = "more_games_placement";
    static constexpr const char* CachingPlacement = "StartCachingInterstitial";
    static constexpr const char* LocalConfigurationResource = "Android/AndroidConfiguration.plist";

    // Start-up, parameters, lifecycle.
    static void StartTavisk();
    static Tavisk* Instance();
    static bool InitializationComplete() { return initializationComplete_; }
    static std::string GetLocalParameter(const std::string& key);
    static std::string GetRemoteParameter(const std::string& key);
    static std::string GetParameter(const std::string& key);
    /// The local configuration's "appId"; "" when it has none, and also before the facade has started.
    static std::string GetAppId();
    /// The facade's object exists and was not destroyed: its local configuration has been read.
    static bool IsStarted() { return !wasDestroyed_ && static_cast<bool>(instance_); }
    static void SetCustomUserId(const std::string& id);
    static void SetReviewMode(bool reviewMode);
    static Engine::Task<void> ShowConsent();
    static void DisableAds(bool permanent = true);
    static bool HasConversionData();
    static const std::map<std::string, std::string>* ConversionData();
    static std::string GetDeviceRegion();
    static void ShowFPSCounter(float x = 0.8f, float y = 0.9f);
    static void HideFPSCounter();
    static void ShowWifiSettings();
    [[noreturn]] static bool IsRewardedShowed();

    // Ads.
    static void ShowRewarded(const std::string& placement);
    static void ShowInterstitial(const std::string& placement);
    static bool IsRewardedReady(const std::string& placement, bool withCP = false);
    static bool IsInterstitialReady(const std::string& placement);
    static void StartCachingInterstitial();
    static void ShowBanner();
    static void HideBanner();
    static void ShowMoreGames();
    static void TrackNoRewardedVideo(const std::string& placement);
    /// One paid impression of the in-game billboards: net revenue, placement id, currency. The facade hears every
    /// impression of the billboard SDK from its start on.
    static void OnGadsmeImpression(double netRevenue, const std::string& placementId, const std::string& currency);
    static Advertisements::IAdvertisementsService* AdService();
    static Advertisements::IInterstitialController* InterstitialController();
    static Advertisements::IRewardedController* RewardedController();
    static Advertisements::IBannerController* BannerController();
    /// The ads service's controller of the more-games page, or null.
    static CrossPromo::AdvertisementsProvider::ICrossPromoMoreGamesController* MoreGamesController();

    // Events.
    static Engine::Event<>& VideoDisplayEvent();
    static Engine::Event<>& VideoClickEvent();
    static Engine::Event<>& VideoSuccessEvent();
    static Engine::Event<>& VideoCancelEvent();
    static Engine::Event<>& VideoFailEvent();
    static Engine::Event<>& InterstitialDisplayEvent();
    static Engine::Event<>& InterstitialClickEvent();
    static Engine::Event<>& InterstitialCloseEvent();
    static Engine::Event<>& InterstitialFailEvent();
    static Engine::Event<>& BannerDisplayEvent();
    static Engine::Event<>& InitializationStartEvent();
    static Engine::Event<>& BackFromBackgroundEvent();
    static Engine::Event<const std::map<std::string, std::string>&>& ReceivedConversionData();
    static Engine::Event<>& FbInitComplete();

    /// The latest remote values; null until the first arrive.
    static const Firebase::RemoteValues* FirebaseRemoteConfig() {
        return firebaseRemoteConfig_ ? &*firebaseRemoteConfig_ : nullptr;
    }
    bool IsFirstSession() const { return isFirstSession_; }
    bool NoAds() const { return noAds_; }
    TaviskSdk::AdImpressionTracker* ImpressionTracker() const { return impressionTracker_.Get(); }
    TaviskSdk::AnalyticsTracker* Analytics() const { return analyticsTracker_.Get(); }
    /// Forgets the process-wide statics, as a fresh process would; for tests.
    static void ResetForTesting();

protected:
    void OnPause(bool paused) override;
    void OnDestroy() override;

private:
    static bool Off();
    void Start();
    void LoadLocalConfiguration();
    void OnCoreInitialization();
    void OnCoreDeinitialization();
    void GetFirebaseRemoteConfig();
    void OnRemoteConfigUpdated(const Firebase::RemoteValues& values, const std::vector<std::string>& keys);
    void CheckAndInitProviders();
    void OnConsentChanged(int type);
    void OnReceivedConversionData();
    void OnFbInitComplete();
    void BindAdImpressionTracker(std::shared_ptr<const Advertisements::IAdImpressionInfo> impression);
    void SetAdEvents();
    void UnbindEvents();
    Engine::Task<void> AskReviewQuestion();

    void OnInterstitialFinished(const Advertisements::IInterstitialAdResult& result);
    void OnInterstitialShowing();
    void OnInterstitialClicked();
    void OnInterstitialShowFailed();
    void OnRewardedReady();
    void OnRewardedClicked();
    void OnRewardedFinished(const Advertisements::IRewardedAdResult& result);
    void OnRewardedShowing();
    void OnBannerShowing();
    void OnBannerShowFailed();

    bool isPaused_ = false;
    std::optional<std::map<std::string, std::string>> configuration_;
    Engine::Ref<TaviskSdk::AppsFlyerProvider> appsFlyer_;
    Engine::Ref<TaviskSdk::AnalyticsTracker> analyticsTracker_;
    Engine::Ref<TaviskSdk::AdImpressionTracker> impressionTracker_;
    Engine::Ref<TaviskSdk::DeviceRegionMechanism> deviceRegionMechanism_;
    bool isFirstSession_ = false;
    std::optional<std::string> customUserId_;
    Engine::Ref<Engine::SceneObject> fpsCounterGo_;
    bool reviewPopupShowed_ = false;
    bool noAds_ = false;
    bool remoteUpdatesSubscribed_ = false;
    Engine::SubscriptionId impressionSubscription_ = 0;

    static inline bool wasDestroyed_ = false;
    static inline Engine::Ref<Tavisk> instance_;
    static inline std::optional<Firebase::RemoteValues> firebaseRemoteConfig_;
    static inline bool initializationComplete_ = false;
    static inline Advertisements::IAdvertisementsService* adService_ = nullptr;
    static inline Advertisements::IInterstitialController* interstitialController_ = nullptr;
    static inline Advertisements::IRewardedController* rewardedController_ = nullptr;
    static inline Advertisements::IBannerController* bannerController_ = nullptr;
    static inline CrossPromo::AdvertisementsProvider::ICrossPromoMoreGamesController* moreGamesController_ = nullptr;
};

}  // namespace Vantorel
