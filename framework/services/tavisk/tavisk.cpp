/*
 * Runs the static facade through which the host reaches the framework: one scene object, started
 * on first use, creates its trackers and ties consent, remote configuration, ads, attribution and
 * Facebook to static calls and events. OnCoreInitialization() makes the connections when the
 * framework starts; OnCoreDeinitialization() drops the ad subscriptions and the cached service
 * pointers, so the next start looks them up again. Calls that show an ad first check whether ads
 * are off, then go to a controller, whose answers come back as events and tracking. The destroyed
 * flag, the cached pointers and the remote values are static and shared by all these calls.
 */
#include "framework/services/tavisk/tavisk.hpp"

#include <plist/plist.h>

#include <cctype>

#include "engine/content/resources.hpp"
#include "engine/core/store.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/sdk/billboard_ads.hpp"
#include "engine/sdk/bridge.hpp"
#include "framework/ads/event_subscription.hpp"
#include "framework/core/core.hpp"
#include "framework/crosspromo/providers/more_games_ad_controller.hpp"
#include "framework/foundation/log.hpp"
#include "framework/services/analytics/firebase_analytics.hpp"
#include "framework/services/attribution/attribution_contracts.hpp"
#include "framework/services/consent/consent_contracts.hpp"
#include "framework/services/facebook/facebook_service.hpp"
#include "framework/services/plugins/firebase_messaging.hpp"
#include "framework/services/tavisk/fps_counter.hpp"
#include "framework/services/tavisk/tavisk_trackers.hpp"

namespace Vantorel {

using namespace Advertisements;

namespace {
std::string Upper(std::string text) {
    for (auto& c : text) {
        // toupper() is undefined for negative values, which a plain char can hold for bytes above
        // 127; hence the cast first.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

/// The root dictionary of a property list, every value as text; nothing when the root is no dictionary.
std::optional<std::map<std::string, std::string>> ReadPropertyList(const std::string& bytes) {
    plist_t root = nullptr;
    plist_from_memory(bytes.data(), static_cast<uint32_t>(bytes.size()), &root);
    // A failed parse leaves root null, with nothing to free. A list or a single value at the root
    // does parse, so it must be freed before giving up.
    if (!root || plist_get_node_type(root) != PLIST_DICT) {
        if (root) {
            plist_free(root);
        }
        return std::nullopt;
    }
    std::map<std::string, std::string> values;
    plist_dict_iter iterator = nullptr;
    plist_dict_new_iter(root, &iterator);
    for (;;) {
        char* key = nullptr;
        plist_t value = nullptr;
        plist_dict_next_item(root, iterator, &key, &value);
        // The library marks the end of the dictionary by leaving the key null.
        if (!key) {
            break;
        }
        std::string text;
        switch (plist_get_node_type(value)) {
            case PLIST_STRING: {
                char* s = nullptr;
                plist_get_string_val(value, &s);
                text = s ? s : "";
                free(s);
                break;
            }
            case PLIST_BOOLEAN: {
                uint8_t b = 0;
                plist_get_bool_val(value, &b);
                // Booleans become "True" or "False" with a capital, so code that compares a
                // parameter with fixed text has to mind the case.
                text = b ? "True" : "False";
                break;
            }
            case PLIST_UINT: {
                uint64_t i = 0;
                plist_get_uint_val(value, &i);
                text = std::to_string(i);
                break;
            }
            case PLIST_REAL: {
                double d = 0;
                plist_get_real_val(value, &d);
                // std::to_string writes six decimals: 0.5 in the list is read back as "0.500000".
                text = std::to_string(d);
                break;
            }
            default:
                // Lists, nested dictionaries, dates and raw data keep an empty text. The key is
                // still stored, but GetLocalParameter() then answers the same as for a missing
                // key.
                break;
        }
        values[key] = text;
        // The key is a copy that the caller must free on each round; the value still belongs to
        // the tree and goes with plist_free(root).
        free(key);
    }
    free(iterator);
    plist_free(root);
    return values;
}

void RaiseIfAny(Engine::Event<>& event) {
    if (!event.Empty()) {
        event.Raise();
    }
}
}  // namespace

// Each event is a local static made on first use, so the host can subscribe before the facade
// exists and whatever the order in which globals are built. The listeners also outlast the facade
// object.
#define VANTOREL_STATIC_EVENT(Name)   \
    Engine::Event<>& Tavisk::Name() { \
        static Engine::Event<> event; \
        return event;                 \
    }
VANTOREL_STATIC_EVENT(VideoDisplayEvent)
VANTOREL_STATIC_EVENT(VideoClickEvent)
VANTOREL_STATIC_EVENT(VideoSuccessEvent)
VANTOREL_STATIC_EVENT(VideoCancelEvent)
VANTOREL_STATIC_EVENT(VideoFailEvent)
VANTOREL_STATIC_EVENT(InterstitialDisplayEvent)
VANTOREL_STATIC_EVENT(InterstitialClickEvent)
VANTOREL_STATIC_EVENT(InterstitialCloseEvent)
VANTOREL_STATIC_EVENT(InterstitialFailEvent)
VANTOREL_STATIC_EVENT(BannerDisplayEvent)
VANTOREL_STATIC_EVENT(InitializationStartEvent)
VANTOREL_STATIC_EVENT(BackFromBackgroundEvent)
VANTOREL_STATIC_EVENT(FbInitComplete)
#undef VANTOREL_STATIC_EVENT

Engine::Event<const std::map<std::string, std::string>&>& Tavisk::ReceivedConversionData() {
    static Engine::Event<const std::map<std::string, std::string>&> event;
    return event;
}

// Puts the static state back to that of a fresh process so that StartTavisk() can run again. The
// scene object, the stored keys and the listeners of the static events are left as they are.
void Tavisk::ResetForTesting() {
    wasDestroyed_ = false;
    instance_ = nullptr;
    firebaseRemoteConfig_.reset();
    initializationComplete_ = false;
    adService_ = nullptr;
    interstitialController_ = nullptr;
    rewardedController_ = nullptr;
    bannerController_ = nullptr;
    moreGamesController_ = nullptr;
}

// ---------------------------------------------------------------------------------------------------------------
// Start-up and parameters

void Tavisk::StartTavisk() {
    // Does nothing once a facade exists or has been destroyed, so repeated calls cannot make a
    // second one.
    if (wasDestroyed_ || instance_) {
        return;
    }
    auto& object = Engine::SceneObject::Create("TAVISK");
    object.KeepAcrossLoads();
    auto& facade = object.AddComponent<Tavisk>();
    // Set before Start(), which can raise events to the host when the framework is already
    // running. A listener that calls back into Instance() would otherwise start another facade.
    instance_ = &facade;
    facade.Start();
}

// Starts the facade on demand and returns null once it has been destroyed, so callers must check
// the result.
Tavisk* Tavisk::Instance() {
    if (wasDestroyed_) {
        return nullptr;
    }
    if (!instance_) {
        StartTavisk();
    }
    return instance_.Get();
}

// Also true when the facade is gone, so the ad calls need just this one check. Asking may start
// the facade, since it goes through Instance().
bool Tavisk::Off() {
    auto* facade = Instance();
    return !facade || facade->noAds_;
}

void Tavisk::Start() {
    LoadLocalConfiguration();
    // A missing key reads as 1, which marks the first launch; the 0 written here makes every later
    // launch read as not the first.
    if (Engine::Store::GetInt(FirstSessionKey, 1) == 1) {
        isFirstSession_ = true;
        Engine::Store::SetInt(FirstSessionKey, 0);
    }
    // Brings back a permanent choice made by DisableAds(true) in an earlier run; a choice that was
    // not permanent lives only in noAds_.
    if (Engine::Store::GetInt(NoAdsKey, 0) == 1) {
        noAds_ = true;
    }
    auto& self = object();
    auto& region = Engine::SceneObject::Create("DeviceRegionMechanism", &self);
    deviceRegionMechanism_ = &region.AddComponent<TaviskSdk::DeviceRegionMechanism>();
    auto& analytics = Engine::SceneObject::Create("AnalyticsTracker", &self);
    analyticsTracker_ = &analytics.AddComponent<TaviskSdk::AnalyticsTracker>();
    auto& tracker = Engine::SceneObject::Create("AdImpressionTracker", &self);
    impressionTracker_ = &tracker.AddComponent<TaviskSdk::AdImpressionTracker>();
    impressionTracker_->Initialize();
    Engine::BillboardAds::Impression().Add(*this, [](double netRevenue, std::string placementId, std::string currency) {
        OnGadsmeImpression(netRevenue, placementId, currency);
    });
    // Must follow the creation of the trackers above, which OnCoreInitialization() uses. A
    // framework that is already up is handled here at once; the subscription below serves later
    // starts, including one after a stop.
    if (Core::IsInitialized()) {
        OnCoreInitialization();
    }
    Core::InitializationSucceeded().Add(*this, &Tavisk::OnCoreInitialization);
    Core::WillDeinitialize().Add(*this, &Tavisk::OnCoreDeinitialization);
}

void Tavisk::LoadLocalConfiguration() {
    const auto bytes = Engine::Resources::LoadText(LocalConfigurationResource);
    // Without the resource configuration_ stays unset, and with a root that is no dictionary it is
    // set to nothing; either way every local parameter reads as empty text.
    if (bytes) {
        configuration_ = ReadPropertyList(*bytes);
    }
}

std::string Tavisk::GetLocalParameter(const std::string& key) {
    auto* facade = wasDestroyed_ ? nullptr : Instance();
    if (!facade || !facade->configuration_) {
        return "";
    }
    const auto found = facade->configuration_->find(key);
    return found == facade->configuration_->end() ? "" : found->second;
}

// Reads the static copy of the last values received, so it needs no facade. Before the first
// successful fetch or live update each key gives empty text.
std::string Tavisk::GetRemoteParameter(const std::string& key) {
    if (!firebaseRemoteConfig_) {
        return "";
    }
    const auto found = firebaseRemoteConfig_->find(key);
    return found == firebaseRemoteConfig_->end() ? "" : found->second;
}

// The remote value wins, but an empty one counts as absent: with "" remote and "5" local the
// answer is "5". A remote set therefore cannot blank out a local parameter.
std::string Tavisk::GetParameter(const std::string& key) {
    auto remote = GetRemoteParameter(key);
    return remote.empty() ? GetLocalParameter(key) : remote;
}

std::string Tavisk::GetAppId() {
    // Checked first because GetLocalParameter() would start the facade; this getter answers with
    // empty text until something else has started it.
    if (!instance_) {
        return "";
    }
    return GetLocalParameter("appId");
}

// The id is kept as well as sent, since the attribution service may not be there yet.
// CheckAndInitProviders() sends the kept id again at framework start and after each consent
// change.
void Tavisk::SetCustomUserId(const std::string& id) {
    if (auto* facade = Instance()) {
        facade->customUserId_ = id;
    }
    if (auto* attribution = Core::GetService<Attribution::IAttributionService>()) {
        attribution->SetCustomUserId(id);
    }
}

// Sets the flag that Off() reads, for this run or, when permanent, for later ones too through the
// stored key. A banner already on screen stays until HideBanner() is called.
void Tavisk::DisableAds(bool permanent) {
    if (auto* facade = Instance()) {
        facade->noAds_ = true;
    }
    if (permanent) {
        Engine::Store::SetInt(NoAdsKey, 1);
    }
}

Engine::Task<void> Tavisk::ShowConsent() {
    // Without a consent service the task completes at once and nothing is asked.
    auto* consent = Core::GetService<Consent::IConsentService>();
    if (!consent) {
        co_return;
    }
    co_await consent->AskForConsentAsync(Consent::ConsentType::All);
}

void Tavisk::SetReviewMode(bool reviewMode) {
    auto* facade = Instance();
    // Asks at most once per facade, and a call with false does not use up that one time. The
    // parameter is compared in capitals, so a boolean false in the local list, read as "False",
    // becomes "FALSE" and blocks the question. A missing parameter lets it through.
    if (!facade || !reviewMode || facade->reviewPopupShowed_ ||
        Upper(GetParameter("TAVISK_SHOW_IDFA_POPUP")) == "FALSE") {
        return;
    }
    // Set before the question starts, so a second call while the first answer is pending does not
    // ask again.
    facade->reviewPopupShowed_ = true;
    facade->AskReviewQuestion();
}

Engine::Task<void> Tavisk::AskReviewQuestion() {
    // SetReviewMode() drops the returned task, so nobody would see an exception thrown while
    // waiting; it is caught and logged here instead.
    try {
        auto* advertisingId = Core::GetService<Consent::IAdvertisingIdService>();
        auto* consent = Core::GetService<Consent::IConsentService>();
        // A user whose cached answer is a refusal is not asked again. Both services must be
        // present.
        if (advertisingId && consent && advertisingId->GetCachedConsentStatus() != Consent::ConsentStatus::Denied) {
            co_await consent->AskForConsentAsync(Consent::ConsentType::AdvertisingIdentifier);
        }
    } catch (const std::exception&) {
        Log::Error("Error while showing popup");
    }
}

bool Tavisk::HasConversionData() {
    auto* facade = Instance();
    return facade && facade->appsFlyer_ && facade->appsFlyer_->HasConversionData();
}

// Gives a pointer to the provider's own data, not a copy, and null when there is none. Instance()
// cannot be null after HasConversionData() has said yes.
const std::map<std::string, std::string>* Tavisk::ConversionData() {
    return HasConversionData() ? Instance()->appsFlyer_->ConversionData() : nullptr;
}

std::string Tavisk::GetDeviceRegion() {
    auto* facade = Instance();
    // "US" stands in only when there is no facade or no region component to ask.
    return facade && facade->deviceRegionMechanism_ ? facade->deviceRegionMechanism_->GetDeviceLocalization() : "US";
}

void Tavisk::ShowFPSCounter(float x, float y) {
    auto* facade = wasDestroyed_ ? nullptr : instance_.Get();
    // Unlike most calls this one does not start the facade. While a counter exists a new call is
    // ignored, so moving it takes HideFPSCounter() first.
    if (!facade || facade->fpsCounterGo_) {
        return;
    }
    auto& object = Engine::SceneObject::Create("fpsCounter");
    // Both numbers are fractions of the screen measured from the top left. With x 0.8 and y 0.9
    // the box, 0.2 wide and 0.1 high, fills the bottom right corner.
    object.AddComponent<TaviskSdk::FPSCounter>().SetPosition(x, y);
    facade->fpsCounterGo_ = &object;
}

void Tavisk::HideFPSCounter() {
    auto* facade = wasDestroyed_ ? nullptr : instance_.Get();
    if (!facade) {
        return;
    }
    if (auto* object = facade->fpsCounterGo_.Get()) {
        Engine::Destroy(*object);
    }
    // Cleared at once, so that a ShowFPSCounter() right after this builds a new counter instead of
    // finding the one being destroyed.
    facade->fpsCounterGo_ = nullptr;
}

void Tavisk::ShowWifiSettings() {
    Engine::BridgeObject intent("android.content.Intent", std::string("android.settings.WIFI_SETTINGS"));
    Engine::BridgeClass("com.vantorel.engine.Player").CallStatic("startActivity", intent);
}

bool Tavisk::IsRewardedShowed() {
    throw std::logic_error("If you get this exception, please contact Tech");
}

// ---------------------------------------------------------------------------------------------------------------
// Framework start and stop

void Tavisk::OnCoreInitialization() {
    Log::Info("TAVISK :: OnCoreInitialization");
    // Runs on every framework start, so what it subscribes to the consent and ad services is taken
    // back in OnCoreDeinitialization(). This handler's identity is not kept, as RemoveAllOf(*this)
    // removes it there.
    if (auto* consent = Core::GetService<Consent::IConsentService>()) {
        Subscribe(consent->ConsentChanged(), *this,
                  [this](Consent::ConsentType type) { OnConsentChanged(static_cast<int>(type)); });
    }
    GetFirebaseRemoteConfig();
    if (auto* crash = Core::GetService<Firebase::IFirebaseCrashlyticsService>()) {
        // Attaches the facade's version and that of each listed module to crash reports.
        crash->SetCustomKey("TAVISK Version", std::string(TaviskSdk::TaviskVersion));
        for (const auto& [name, version] : TaviskSdk::QSCoreModules::Modules()) {
            crash->SetCustomKey(name, version);
        }
    }
    CheckAndInitProviders();
    SetAdEvents();
    if (auto* ads = AdService()) {
        // A lambda cannot be named again for removal the way a method can, so the handle is kept
        // for OnCoreDeinitialization().
        impressionSubscription_ =
            Subscribe(ads->AdImpression(), *this, [this](std::shared_ptr<const IAdImpressionInfo> impression) {
                BindAdImpressionTracker(std::move(impression));
            });
    }
    if (auto* facebook = Core::GetService<Facebook::IFacebookService>()) {
        // The kit may have finished before this point, in which case its event has already gone
        // by; the handler is then called directly instead of waiting.
        if (facebook->IsSdkInitialized()) {
            OnFbInitComplete();
        } else {
            facebook->SdkInitialized().Add(*this, &Tavisk::OnFbInitComplete);
        }
    }
}

void Tavisk::OnFbInitComplete() {
    if (auto* facebook = Core::GetService<Facebook::IFacebookService>()) {
        // Unsubscribes first, so one subscription leads to one call. When reached directly from
        // OnCoreInitialization() there was no subscription to take back.
        facebook->SdkInitialized().Remove(*this, &Tavisk::OnFbInitComplete);
    }
    RaiseIfAny(FbInitComplete());
}

void Tavisk::GetFirebaseRemoteConfig() {
    auto* remote = Core::GetService<Firebase::IFirebaseRemoteConfigService>();
    if (!remote) {
        return;
    }
    // This method is also the handler of the event it waits for. Removing itself first keeps one
    // subscription at most, however often it runs; the branch below adds it again if the backend
    // is still not ready.
    remote->FirebaseRemoteConfigInitializedSuccessful().Remove(*this, &Tavisk::GetFirebaseRemoteConfig);
    if (!remote->IsRemoteConfigInitialized()) {
        remote->FirebaseRemoteConfigInitializedSuccessful().Add(*this, &Tavisk::GetFirebaseRemoteConfig);
        return;
    }
    // The answer can come after the facade is gone, so the callback holds the shared life record
    // and checks it before storing. A failed fetch is only logged and leaves the earlier values in
    // force.
    auto life = Life();
    remote->FetchRemoteConfig(
        [life](const Firebase::RemoteValues& values) {
            if (life->alive) {
                firebaseRemoteConfig_ = values;
            }
        },
        [] { Log::Info("TAVISK :: OnRemoteConfigFailed"); });
    // The method can run again after a framework restart or after the backend's event; the flag
    // keeps it from adding a second update handler.
    if (!remoteUpdatesSubscribed_) {
        remoteUpdatesSubscribed_ = true;
        remote->RemoteConfigUpdated().Add(*this, &Tavisk::OnRemoteConfigUpdated);
    }
}

void Tavisk::OnRemoteConfigUpdated(const Firebase::RemoteValues& values, const std::vector<std::string>&) {
    Log::Info("TAVISK :: Firebase Remote Config Updated");
    // Replaces the whole set, so a key missing from the update is missing from now on and its
    // local parameter applies again. The list of changed keys is not needed for this.
    firebaseRemoteConfig_ = values;
}

void Tavisk::OnConsentChanged(int type) {
    Log::InfoFormat("TAVISK :: OnConsentChanged type=>{0}", Consent::ToString(static_cast<Consent::ConsentType>(type)));
    CheckAndInitProviders();
}

// Called at framework start and again on each consent change, so every step here has to stand
// being repeated.
void Tavisk::CheckAndInitProviders() {
    Log::Info("TAVISK :: CheckAndInitProviders :: InitAppsFlyer");
    // One provider serves the whole run; a consent change lets it look again rather than adding another.
    if (!appsFlyer_) {
        auto& child = Engine::SceneObject::Create("AppsFlyerProvider", &object());
        appsFlyer_ = &child.AddComponent<TaviskSdk::AppsFlyerProvider>();
        // Subscribed before Initialize(), so that data delivered during that call is not missed.
        appsFlyer_->ReceivedConversionData().Add(*this, &Tavisk::OnReceivedConversionData);
        appsFlyer_->Initialize();
    }
    // Covers an id set before the attribution service existed, when SetCustomUserId() could only
    // keep it.
    if (customUserId_) {
        if (auto* attribution = Core::GetService<Attribution::IAttributionService>()) {
            attribution->SetCustomUserId(*customUserId_);
        }
    }
    // The start event is raised once. The flag is static and a framework stop does not clear it,
    // so a restart stays silent; it is set before raising, so a listener that leads back here does
    // not raise it twice.
    if (appsFlyer_ && !initializationComplete_) {
        initializationComplete_ = true;
        RaiseIfAny(InitializationStartEvent());
    }
    if (analyticsTracker_) {
        analyticsTracker_->TrackNoTablet();
    }
}

void Tavisk::OnReceivedConversionData() {
    // The provider's signal carries no data, so it is read here and passed on to the static event.
    // Without data the host is told nothing.
    if (const auto* data = appsFlyer_ ? appsFlyer_->ConversionData() : nullptr) {
        if (!ReceivedConversionData().Empty()) {
            ReceivedConversionData().Raise(*data);
        }
    }
}

void Tavisk::OnCoreDeinitialization() {
    // Subscriptions are taken back first, while the cached pointers still lead to the services.
    // The pointers are then cleared because they belong to the framework that is stopping; kept,
    // they would be used again after a restart.
    if (adService_) {
        adService_->AdImpression().Remove(impressionSubscription_);
    }
    if (auto* consent = Core::GetService<Consent::IConsentService>()) {
        consent->ConsentChanged().RemoveAllOf(*this);
    }
    UnbindEvents();
    adService_ = nullptr;
    interstitialController_ = nullptr;
    rewardedController_ = nullptr;
    bannerController_ = nullptr;
    moreGamesController_ = nullptr;
}

void Tavisk::OnPause(bool paused) {
    // Raised only on the change from paused to running: true followed by false raises it, a
    // repeated false does not. The old state is compared before it is overwritten below.
    if (isPaused_ && !paused) {
        RaiseIfAny(BackFromBackgroundEvent());
    }
    isPaused_ = paused;
}

void Tavisk::OnDestroy() {
    // From here Instance() returns null instead of starting a new facade, so late calls during
    // shutdown do not bring it back. ResetForTesting() clears the flag.
    wasDestroyed_ = true;
    instance_ = nullptr;
}

// ---------------------------------------------------------------------------------------------------------------
// Revenue

void Tavisk::BindAdImpressionTracker(std::shared_ptr<const IAdImpressionInfo> impression) {
    // The comparison is exact: only the text "TRUE" holds back the impression tracker. Analytics
    // and attribution below get the impression in either case.
    if (GetParameter("TAVISK_DISABLE_SENDING_IMPRESSION_DATA_IS") != "TRUE" && impressionTracker_) {
        impressionTracker_->TrackImpression(impression->Revenue());
    }
    // Any mediation name other than "LevelPlay" is counted as AppLovin MAX. The two reports name
    // the choice differently: LevelPlay goes to analytics as "ironSource" and to attribution as
    // its own enum value.
    const bool levelPlay = impression->Mediation() == "LevelPlay";
    if (auto* analytics = Core::GetService<Firebase::IFirebaseService>()) {
        analytics->LogEvent("ad_impression", {{"ad_platform", std::string(levelPlay ? "ironSource" : "appLovinMAX")},
                                              {"ad_source", impression->AdNetwork()},
                                              {"ad_format", impression->AdFormat()},
                                              {"ad_unit_name", impression->Placement()},
                                              {"currency", std::string("USD")},
                                              {"value", impression->Revenue()}});
    }
    if (auto* attribution = Core::GetService<Attribution::IAttributionService>()) {
        attribution->LogAdRevenue(
            impression->AdNetwork(),
            levelPlay ? Attribution::AdRevenueMediation::LevelPlay : Attribution::AdRevenueMediation::AppLovinMax,
            impression->Revenue(), "USD", {{"ad_unit", impression->AdFormat()}});
    }
}

void Tavisk::OnGadsmeImpression(double netRevenue, const std::string& placementId, const std::string& currency) {
    auto* facade = wasDestroyed_ ? nullptr : instance_.Get();
    // Impressions without positive revenue are dropped before any report: 0 stops here, 0.002 goes
    // on. A missing facade is not started for the sake of a report.
    if (netRevenue <= 0 || !facade) {
        return;
    }
    if (facade->impressionTracker_) {
        facade->impressionTracker_->TrackImpression(netRevenue);
    }
    if (auto* analytics = Core::GetService<Firebase::IFirebaseService>()) {
        analytics->LogEvent("ad_impression", {{"ad_platform", std::string("gadsme")},
                                              {"ad_source", std::string("gadsme")},
                                              {"ad_format", std::string("gadsme")},
                                              {"ad_unit_name", placementId},
                                              {"currency", currency},
                                              {"value", netRevenue}});
    }
    if (auto* attribution = Core::GetService<Attribution::IAttributionService>()) {
        // The impression does not say which mediation is in use, so it is told from the modules:
        // LevelPlay when "ironsource" is listed, AppLovin MAX otherwise. The currency is passed on
        // as received, while mediated ads are reported in USD.
        attribution->LogAdRevenue("gadsme",
                                  TaviskSdk::QSCoreModules::Find("ironsource")
                                      ? Attribution::AdRevenueMediation::LevelPlay
                                      : Attribution::AdRevenueMediation::AppLovinMax,
                                  netRevenue, currency, {{"ad_unit", "gadsme"}});
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Ads

IAdvertisementsService* Tavisk::AdService() {
    // This and the controller getters below look up once and keep the pointer until
    // OnCoreDeinitialization() clears it. A null result is not remembered, so a call made before
    // the service exists does no lasting harm; the next one looks again.
    if (!adService_) {
        adService_ = Core::GetService<IAdvertisementsService>();
    }
    return adService_;
}
IInterstitialController* Tavisk::InterstitialController() {
    if (!interstitialController_) {
        interstitialController_ = AdvertisementsServiceExtensions::GetInterstitialController(AdService());
    }
    return interstitialController_;
}
IRewardedController* Tavisk::RewardedController() {
    if (!rewardedController_) {
        rewardedController_ = AdvertisementsServiceExtensions::GetRewardedController(AdService());
    }
    return rewardedController_;
}
IBannerController* Tavisk::BannerController() {
    if (!bannerController_) {
        bannerController_ = AdvertisementsServiceExtensions::GetBannerController(AdService());
    }
    return bannerController_;
}

CrossPromo::AdvertisementsProvider::ICrossPromoMoreGamesController* Tavisk::MoreGamesController() {
    if (!moreGamesController_) {
        moreGamesController_ =
            CrossPromo::AdvertisementsProvider::MoreGamesAdvertisementServiceExtensions::GetCrossPromoMoreGamesController(
                AdService());
    }
    return moreGamesController_;
}

// With ads off, or without a controller, the call ends silently: no video event is raised, so a
// host must not wait for one.
void Tavisk::ShowRewarded(const std::string& placement) {
    if (Off()) {
        return;
    }
    if (auto* controller = RewardedController()) {
        controller->Show(placement);
    }
}

void Tavisk::ShowInterstitial(const std::string& placement) {
    if (Off()) {
        return;
    }
    if (auto* controller = InterstitialController()) {
        controller->Show(placement);
    }
}

bool Tavisk::IsRewardedReady(const std::string& placement, bool) {
    // With ads off no video would be shown, so none may read as ready.
    if (Off()) {
        return false;
    }
    auto* controller = RewardedController();
    if (!controller) {
        return false;
    }
    // Asking also prepares the placement, so this is more than a query. The answer is the state
    // right after that request, and a host that gets false can ask again later. The second
    // parameter is ignored.
    controller->Prepare(placement);
    return controller->IsReady();
}

bool Tavisk::IsInterstitialReady(const std::string& placement) {
    if (Off()) {
        return false;
    }
    auto* controller = InterstitialController();
    if (!controller) {
        return false;
    }
    // Prepares the asked placement before reading the state, as for rewarded videos.
    controller->Prepare(placement);
    return controller->IsReady();
}

void Tavisk::StartCachingInterstitial() {
    if (Off()) {
        return;
    }
    if (auto* controller = InterstitialController()) {
        controller->Prepare(CachingPlacement);
    }
}

void Tavisk::ShowBanner() {
    if (Off()) {
        return;
    }
    if (auto* controller = BannerController()) {
        controller->Show(BannerPlacement);
    }
}

void Tavisk::HideBanner() {
    // A banner shown before ads were switched off must still go away.
    if (wasDestroyed_) {
        return;
    }
    if (auto* controller = BannerController()) {
        controller->Hide();
    }
}

void Tavisk::ShowMoreGames() {
    if (Off()) {
        return;
    }
    if (auto* controller = MoreGamesController()) {
        controller->Show(MoreGamesPlacement);
    }
}

void Tavisk::TrackNoRewardedVideo(const std::string& placement) {
    auto* facade = wasDestroyed_ ? nullptr : Instance();
    if (facade && facade->analyticsTracker_) {
        facade->analyticsTracker_->TrackAdFailDeferred(TaviskSdk::AdType::rewarded, placement);
    }
}

// Runs once per framework start, and UnbindEvents() must take back each subscription made here.
// Rewarded videos have no failure subscription of their own: a failed one arrives through
// Finished.
void Tavisk::SetAdEvents() {
    if (auto* c = InterstitialController()) {
        c->Finished().Add(*this, &Tavisk::OnInterstitialFinished);
        c->Showing().Add(*this, &Tavisk::OnInterstitialShowing);
        c->Clicked().Add(*this, &Tavisk::OnInterstitialClicked);
        c->ShowFailed().Add(*this, &Tavisk::OnInterstitialShowFailed);
    }
    if (auto* c = RewardedController()) {
        c->Ready().Add(*this, &Tavisk::OnRewardedReady);
        c->Clicked().Add(*this, &Tavisk::OnRewardedClicked);
        c->Finished().Add(*this, &Tavisk::OnRewardedFinished);
        c->Showing().Add(*this, &Tavisk::OnRewardedShowing);
    }
    if (auto* c = BannerController()) {
        c->Showing().Add(*this, &Tavisk::OnBannerShowing);
        c->ShowFailed().Add(*this, &Tavisk::OnBannerShowFailed);
    }
}

void Tavisk::UnbindEvents() {
    // The cached pointer is read directly, so this must run before OnCoreDeinitialization() clears
    // it; a controller that was never looked up has nothing to take back.
    if (auto* c = interstitialController_) {
        c->Finished().Remove(*this, &Tavisk::OnInterstitialFinished);
        c->Showing().Remove(*this, &Tavisk::OnInterstitialShowing);
        c->Clicked().Remove(*this, &Tavisk::OnInterstitialClicked);
        c->ShowFailed().Remove(*this, &Tavisk::OnInterstitialShowFailed);
    }
    if (auto* c = RewardedController()) {
        c->Ready().Remove(*this, &Tavisk::OnRewardedReady);
        c->Clicked().Remove(*this, &Tavisk::OnRewardedClicked);
        c->Finished().Remove(*this, &Tavisk::OnRewardedFinished);
        c->Showing().Remove(*this, &Tavisk::OnRewardedShowing);
    }
    if (auto* c = bannerController_) {
        c->Showing().Remove(*this, &Tavisk::OnBannerShowing);
        c->ShowFailed().Remove(*this, &Tavisk::OnBannerShowFailed);
    }
}

void Tavisk::OnInterstitialShowing() {
    RaiseIfAny(InterstitialDisplayEvent());
}
void Tavisk::OnInterstitialClicked() {
    RaiseIfAny(InterstitialClickEvent());
}
void Tavisk::OnInterstitialShowFailed() {
    RaiseIfAny(InterstitialFailEvent());
}
void Tavisk::OnInterstitialFinished(const IInterstitialAdResult& result) {
    if (result.WasSuccess()) {
        RaiseIfAny(InterstitialCloseEvent());
        if (analyticsTracker_) {
            analyticsTracker_->TrackDisplay(TaviskSdk::AdType::interstitial, result.Placement());
        }
    } else {
        // The host hears of a failure through OnInterstitialShowFailed(); here it is only logged
        // and tracked, so the two handlers do not both raise the fail event.
        Log::Info("Not invoking events on finish as the ad failed");
        if (analyticsTracker_) {
            analyticsTracker_->TrackAdFail(TaviskSdk::AdType::interstitial, result.Placement());
        }
    }
}
void Tavisk::OnRewardedReady() {
    if (analyticsTracker_) {
        // A video becoming ready is only counted as a fill; no public event is raised for it.
        analyticsTracker_->TrackFill(TaviskSdk::AdType::rewarded);
    }
}
void Tavisk::OnRewardedShowing() {
    RaiseIfAny(VideoDisplayEvent());
}
void Tavisk::OnRewardedClicked() {
    RaiseIfAny(VideoClickEvent());
}
void Tavisk::OnRewardedFinished(const IRewardedAdResult& result) {
    if (result.WasSuccess()) {
        if (!result.WasRewarded()) {
            RaiseIfAny(VideoCancelEvent());
        }
        RaiseIfAny(VideoSuccessEvent());
        if (analyticsTracker_) {
            analyticsTracker_->TrackDisplay(TaviskSdk::AdType::rewarded, result.Placement());
        }
    } else {
        // The one place where a failed rewarded video is both told to the host and tracked.
        RaiseIfAny(VideoFailEvent());
        if (analyticsTracker_) {
            analyticsTracker_->TrackAdFail(TaviskSdk::AdType::rewarded, result.Placement());
        }
    }
}
void Tavisk::OnBannerShowing() {
    RaiseIfAny(BannerDisplayEvent());
    if (analyticsTracker_) {
        // The banner's event brings no result to read a placement from, so the fixed placement
        // that ShowBanner() uses is tracked.
        analyticsTracker_->TrackDisplay(TaviskSdk::AdType::banner, BannerPlacement);
    }
}
void Tavisk::OnBannerShowFailed() {
    RaiseIfAny(BannerDisplayEvent());
    if (analyticsTracker_) {
        analyticsTracker_->TrackAdFail(TaviskSdk::AdType::banner, BannerPlacement);
    }
}

}  // namespace Vantorel

// Placed outside the namespace, so the types are written with their full names. The configuration
// node lists one field and the facade none.
ENGINE_TYPE(Vantorel::TaviskConfigNode, Vantorel::Config::ConfigNode, FIELDS(connectivityProbeUrl));
ENGINE_TYPE(Vantorel::Tavisk, Engine::Component);
