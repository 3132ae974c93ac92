/*
 * Turns ad impressions, ad outcomes and install attribution into analytics events, and supplies a
 * module version table and a device region code. The attribution provider stores the network an
 * install came from; the revenue tracker later reads that stored source to decide which floor
 * events may go out. Revenue accumulates in a persisted lifetime total, and the floors already
 * passed are worked out again from it at start, so Initialize has to run before the first
 * impression is tracked. Remote values switch several of the events on and can arrive at a later
 * time than the first impressions. Services are looked up on use and checked for null, because the
 * framework may not be running.
 */
#include "framework/services/tavisk/tavisk_trackers.hpp"

#include <fmt/core.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <thread>

#include "engine/core/store.hpp"
#include "engine/device/device.hpp"
#include "engine/net/http.hpp"
#include "engine/sdk/bridge.hpp"
#include "framework/core/core.hpp"
#include "framework/foundation/log.hpp"
#include "framework/services/analytics/firebase_analytics.hpp"
#include "framework/services/attribution/attribution_contracts.hpp"
#include "framework/services/facebook/facebook_service.hpp"
#include "framework/services/tavisk/tavisk.hpp"

namespace Vantorel::TaviskSdk {

namespace {
// The cast to unsigned char matters: toupper is undefined for negative char values, which bytes
// above 127 can be.
std::string Upper(std::string text) {
    for (auto& c : text) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}
std::string Trim(std::string text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
        text.erase(0, 1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.pop_back();
    }
    return text;
}
// Reads a number independently of the device's locale. Commas are dropped as group separators, so
// "1,234.5" gives 1234.5. Text that is empty, out of range or followed by other characters gives
// nullopt, and callers choose their own default.
std::optional<double> ParseInvariant(const std::string& raw) {
    std::string text;
    for (char c : Trim(raw)) {
        if (c != ',') {
            text.push_back(c);
        }
    }
    // from_chars accepts neither a leading plus nor leading blanks, hence this step and the Trim
    // above.
    if (!text.empty() && text.front() == '+') {
        text.erase(0, 1);
    }
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check rejects partly numeric text: "0.5x" parses as 0.5 but stops before the x.
    // Words such as "inf" and "nan" do pass, so a caller that needs a finite value has to test for
    // it.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}
/// "0.1" -> "0_1", "1" -> "1", as the invariant culture writes the floor.
std::string FloorName(double floor) {
    std::string text = fmt::format("{}", floor);
    for (auto& c : text) {
        if (c == '.') {
            c = '_';
        }
    }
    return text;
}
// Splits a comma-separated remote value into a set, dropping blanks and duplicates: "a, b,,a"
// gives a and b. A missing key gives an empty set, which IsWhitelisted reads as no restriction
// when it is the whitelist.
std::set<std::string> SplitSources(const Firebase::RemoteValues& values, const char* key) {
    std::set<std::string> sources;
    const auto found = values.find(key);
    if (found == values.end()) {
        return sources;
    }
    size_t start = 0;
    const std::string& text = found->second;
    // Equality is allowed so that text ending in a comma gets one last, empty piece; find then
    // returns npos and the loop ends.
    while (start <= text.size()) {
        const size_t comma = text.find(',', start);
        auto piece = Trim(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (!piece.empty()) {
            sources.insert(piece);
        }
        if (comma == std::string::npos) {
            break;
        }
        start = comma + 1;
    }
    return sources;
}
}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// Revenue

void AdImpressionTracker::Initialize() {
    // A framework that is already running gets its fetch here; the subscription below covers the
    // starts that follow.
    if (Core::IsInitialized()) {
        FetchRemoteValues();
    }
    Core::InitializationSucceeded().Add(*this, &AdImpressionTracker::FetchRemoteValues);
    lifetimeRevenue_ = ParseInvariant(Engine::Store::GetString(LifetimeRevenueKey, "0")).value_or(0.0);
    if (!std::isfinite(lifetimeRevenue_)) {
        lifetimeRevenue_ = 0;  // Every floor compared with it would be false for the rest of the installation.
    }
    // Worked out from the loaded total without sending anything, so a threshold passed in an
    // earlier run is not reported again.
    dynamicAdRevenueReached_ = lifetimeRevenue_ >= dynamicAdRevenueThreshold_;
    // Gives the index of the last floor the total has reached, and 0 also when it has reached
    // none. With floors 0, 0.1 and 1, for example, a total of 0.5 gives 1. The scan stops at the
    // first floor above the total, so the lists must be in ascending order. TrackImpression starts
    // one past this index, which makes entry 0 a starting point that it does not report.
    const auto highest = [this](const std::vector<double>& floors) {
        int index = 0;
        for (size_t i = 0; i < floors.size() && floors[i] <= lifetimeRevenue_; ++i) {
            index = static_cast<int>(i);
        }
        return index;
    };
    actualFbFloor_ = highest(fbImpressionFloors);
    actualFloor_ = highest(revenueFloors);
    actualAppsFlyerFloor_ = highest(revenueAppsFlyerFloors);
}

// Asks for the remote values; without the service the settings stay as they are. The answer may
// come after this component is gone, so the callback holds the life token and touches the
// component only while that token says alive.
void AdImpressionTracker::FetchRemoteValues() {
    if (auto* remote = Core::GetService<Firebase::IFirebaseRemoteConfigService>()) {
        auto life = Life();
        remote->FetchRemoteConfig(
            [this, life](const Firebase::RemoteValues& values) {
                if (life->alive) {
                    OnRemoteValues(values);
                }
            },
            nullptr);
    }
}

// Replaces the stored values and all four source lists, so a list missing from the new values
// becomes empty. The two dynamic flags work differently: once on, they stay on for this object
// even if later values lack them.
void AdImpressionTracker::OnRemoteValues(const Firebase::RemoteValues& values) {
    firebaseConfig_ = values;
    facebookWhitelist_ = SplitSources(values, "FB_REVENUE_WHITELIST");
    facebookBlacklist_ = SplitSources(values, "FB_REVENUE_BLACKLIST");
    appsFlyerWhitelist_ = SplitSources(values, "AF_REVENUE_WHITELIST");
    appsFlyerBlacklist_ = SplitSources(values, "AF_REVENUE_BLACKLIST");
    dynamicAdRevenueFacebook_ = dynamicAdRevenueFacebook_ || RemoteIsTrue("AD_REVENUE_DYNAMIC_FB");
    dynamicAdRevenueMmp_ = dynamicAdRevenueMmp_ || RemoteIsTrue("AD_REVENUE_DYNAMIC_MMP");
    if (!dynamicAdRevenueFacebook_ && !dynamicAdRevenueMmp_) {
        return;
    }
    // A missing threshold leaves the current one in place, while an unreadable one becomes 0.05.
    // The reached mark is then recomputed against the new threshold. With a total of 0.04 it stays
    // false, and an impression of 0.02 then brings the total to 0.06 and sends the dynamic events;
    // a total already at 0.05 or more is marked reached silently.
    if (const auto found = values.find("AD_REVENUE_DYNAMIC_THRESHOLD"); found != values.end()) {
        dynamicAdRevenueThreshold_ = ParseInvariant(found->second).value_or(0.05);
        dynamicAdRevenueReached_ = lifetimeRevenue_ >= dynamicAdRevenueThreshold_;
    }
}

// Ignores case but accepts no other spelling, so "True" counts and "1" does not. Before the first
// remote values arrive every flag reads as false.
bool AdImpressionTracker::RemoteIsTrue(const char* key) const {
    if (!firebaseConfig_) {
        return false;
    }
    const auto found = firebaseConfig_->find(key);
    return found != firebaseConfig_->end() && Upper(found->second) == "TRUE";
}

// The blacklist wins over the whitelist, and an empty whitelist admits every source that is not
// blacklisted. The source is read from the store on each call, so a value written by
// OnConversionDataSuccess takes effect at the next check; until one is stored it is "unknown".
bool AdImpressionTracker::IsWhitelisted(const std::set<std::string>& whitelist, const std::set<std::string>& blacklist,
                                        const char* label) const {
    const std::string source = Engine::Store::GetString(AdSourceKey, "unknown");
    const bool allowed = !blacklist.contains(source) && (whitelist.empty() || whitelist.contains(source));
    Log::InfoFormat("AdImpressionTracker :: {0} :: source=>{1} :: isWhitelisted=>{2}", label, source, allowed);
    return allowed;
}

void AdImpressionTracker::TrackImpression(double revenue) {
    // The revenue comes from the ad networks: an amount that is none would spoil the stored lifetime revenue.
    if (!std::isfinite(revenue) || revenue < 0) {
        Log::Warning(
            fmt::format("AdImpressionTracker :: TrackImpression :: revenue {} is no amount, ignored", revenue));
        return;
    }
    auto* facebook = Core::GetService<Facebook::IFacebookService>();
    // Facebook can be installed yet not initialized. The impression event and the purchase below
    // wait for readiness, while the floor and dynamic events need only the service itself.
    const bool facebookReady = facebook && facebook->IsSdkInitialized();
    if (RemoteIsTrue("FB_TRACKING_AD_IMPRESSION") && facebookReady) {
        Log::Info(fmt::format(
            "AdImpressionTracker :: SentAdImpressionEventToFacebook :: AdImpression with revenue = {}", revenue));
        // The amount is labelled as US dollars without any conversion, so callers must pass
        // revenue in that currency.
        const Facebook::EventParameters parameters{{"fb_currency", "USD"}};
        facebook->LogEvent("AdImpression", static_cast<float>(revenue), &parameters);
    }
    // Everything below compares floors with the total that includes this impression.
    lifetimeRevenue_ += revenue;
    auto* analytics = Core::GetService<Firebase::IFirebaseService>();
    // One large impression can pass several floors, and each gets its own event. The index moves
    // on even when analytics is absent, so a floor passed then is not tried again by this object.
    // The cast to int keeps the comparison with the signed index free of unsigned conversion.
    for (int i = actualFloor_ + 1; i < static_cast<int>(revenueFloors.size()) && lifetimeRevenue_ > revenueFloors[i];
         ++i) {
        actualFloor_ = i;
        if (analytics) {
            analytics->LogEventOnce("ad_revenue_over_" + FloorName(revenueFloors[i]));
        }
    }
    auto* attribution = Core::GetService<Attribution::IAttributionService>();
    for (int i = actualAppsFlyerFloor_ + 1;
         i < static_cast<int>(revenueAppsFlyerFloors.size()) && lifetimeRevenue_ > revenueAppsFlyerFloors[i]; ++i) {
        actualAppsFlyerFloor_ = i;
        // The floor index has already advanced at this point. A floor passed while the remote flag
        // is off or the source is not admitted is therefore skipped for good, not queued until the
        // flag turns on.
        if (attribution && RemoteIsTrue("AF_TRACKING_IMPRESSION") &&
            IsWhitelisted(appsFlyerWhitelist_, appsFlyerBlacklist_, "IsAfWhitelisted")) {
            attribution->SendEvent("ad_revenue_over_" + FloorName(revenueAppsFlyerFloors[i]));
        }
    }
    // Saved on every impression, so the total survives a sudden end of the process. The default
    // format writes the shortest text that reads back as the same double, and ParseInvariant
    // restores it at the next start.
    Engine::Store::SetString(LifetimeRevenueKey, fmt::format("{}", lifetimeRevenue_));

    // Sends the dynamic events on the one impression that carries the total to the threshold. The
    // mark is set first and blocks repeats; only OnRemoteValues can clear it, by bringing a
    // threshold above the total.
    if (!dynamicAdRevenueReached_ && (dynamicAdRevenueFacebook_ || dynamicAdRevenueMmp_) &&
        lifetimeRevenue_ >= dynamicAdRevenueThreshold_) {
        dynamicAdRevenueReached_ = true;
        if (dynamicAdRevenueFacebook_ && facebook) {
            facebook->LogEvent("ad_revenue_dynamic_fb");
        }
        if (dynamicAdRevenueMmp_ && attribution) {
            attribution->SendEvent("ad_revenue_dynamic_mmp");
        }
    }

    // A total equal to the floor counts here, whereas the two floor loops above need it to be
    // exceeded.
    for (int i = actualFbFloor_ + 1;
         i < static_cast<int>(fbImpressionFloors.size()) && lifetimeRevenue_ >= fbImpressionFloors[i]; ++i) {
        actualFbFloor_ = i;
        // Two decimals are forced so that the event name has a fixed shape: a floor of 0.1 becomes
        // "0.10" and then "ad_revenue_0_10_usd".
        const std::string text = fmt::format("{:.2f}", fbImpressionFloors[i]);
        const auto dot = text.find('.');
        if (IsWhitelisted(facebookWhitelist_, facebookBlacklist_, "IsFbWhitelisted") && facebook) {
            facebook->LogEvent("ad_revenue_" + text.substr(0, dot) + "_" + text.substr(dot + 1) + "_usd");
        }
        // The purchase is a fixed 0.1 USD per floor passed, whatever the floor's amount, and it
        // does not depend on the source lists. Floors from index MaxFbEventFloor upwards send
        // none. facebookReady also implies that the pointer is not null.
        if (actualFbFloor_ < MaxFbEventFloor && RemoteIsTrue("FB_TRACKING_IMPRESSION") && facebookReady) {
            facebook->LogPurchase(0.1f, "USD");
            Log::Info("AdImpressionTracker :: SentImpressionToFacebook :: Log :: Purchase 0.1$");
        }
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Ad analytics

const char* ToString(AdType type) {
    switch (type) {
        case AdType::interstitial:
            return "interstitial";
        case AdType::rewarded:
            return "rewarded";
        case AdType::banner:
            return "banner";
    }
    // Reached only by a value outside the enumerators; callers then log an empty type.
    return "";
}

// Banners are left out of these events altogether. A rewarded ad produces two: the general "ad"
// and, in addition, "ad_video".
void AnalyticsTracker::TrackDisplay(AdType type, const std::string& placement) {
    if (type == AdType::banner) {
        return;
    }
    if (auto* analytics = Core::GetService<Firebase::IFirebaseService>()) {
        analytics->LogEvent("ad", {{"ad_type", std::string(ToString(type))}, {"ad_location", placement}});
        if (type == AdType::rewarded) {
            analytics->LogEvent("ad_video", {{"ad_location", placement}});
        }
    }
}

void AnalyticsTracker::TrackFill(AdType type) {
    if (type == AdType::banner) {
        return;
    }
    if (auto* analytics = Core::GetService<Firebase::IFirebaseService>()) {
        analytics->LogEvent("ad_fill", {{"ad_type", std::string(ToString(type))}});
    }
}

void AnalyticsTracker::TrackAdFail(AdType type, const std::string& placement) {
    // The returned task is not awaited, so the caller does not wait for the connectivity probe.
    if (type != AdType::banner) {
        TrackAdFailDeferred(type, placement);
    }
}

namespace {
/// A plain GET on a thread of its own; true when the page answered with a success. A redirect is no answer.
Engine::Task<bool> Probe(std::string url) {
    // Without a configured address the device's own view of its connection decides, and no request
    // is made.
    if (url.empty()) {
        co_return Engine::Device::IsReachable();
    }
    Engine::TaskCompletionSource<bool> done;
    // The request blocks, hence the separate thread. It is detached and can outlive this
    // function's locals, so the address and the completion source are captured by copy; a
    // reference would dangle.
    std::thread([url, done] {
        const auto response = Engine::Net::Http::Perform({.url = url, .decompress = false, .maxRedirects = 0});
        done.TrySetResult(response.Ok());
    }).detach();
    co_return co_await done.GetTask();
}
}  // namespace

// Reports a failed ad only if the device turns out to be online, so that failures caused by a lost
// connection do not count as "ad_fail". The placement is taken by value because the coroutine
// continues after its caller has returned, when a referenced string might be gone.
Engine::Task<void> AnalyticsTracker::TrackAdFailDeferred(AdType type, std::string placement) {
    co_await Engine::Delay(0);
    auto config = Core::Config();
    // A missing configuration or node leads to an empty address, which makes Probe ask the device.
    auto node = config ? config->GetConfigNode<TaviskConfigNode>(TaviskConfigNode::Key) : nullptr;
    const bool online = co_await Probe(node ? node->connectivityProbeUrl : std::string());
    if (!online) {
        Log::Warning("No internet connection");
        co_return;
    }
    // Looked up after the waits, so no service pointer is held across a suspension in which the
    // framework could shut down.
    if (auto* analytics = Core::GetService<Firebase::IFirebaseService>()) {
        analytics->LogEvent("ad_fail", {{"ad_type", std::string(ToString(type))}, {"ad_location", placement}});
    }
}

// Measures the screen diagonal in inches and calls 7 or more a tablet. At 320 dpi, 2560 by 1600
// pixels are 8 by 5 inches, a diagonal of about 9.4, so a tablet; at 400 dpi, 2400 by 1080 pixels
// give about 6.6, so not.
bool AnalyticsTracker::IsTablet() {
    const float dpi = Engine::Device::Dpi();
    // An unknown density would mean dividing by zero. Such a device counts as no tablet, so
    // TrackNoTablet does log its event for it.
    if (dpi <= 0) {
        return false;
    }
    const float height = static_cast<float>(Engine::Device::ScreenHeight()) / dpi;
    const float width = static_cast<float>(Engine::Device::ScreenWidth()) / dpi;
    return std::sqrt(height * height + width * width) >= 7.0f;
}

void AnalyticsTracker::TrackNoTablet() {
    if (IsTablet()) {
        return;
    }
    if (auto* analytics = Core::GetService<Firebase::IFirebaseService>()) {
        analytics->LogEventOnce("no_tablet");
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Attribution provider

void AppsFlyerProvider::Initialize() {
    if (Core::IsInitialized()) {
        // Subscribes first and then looks at the status, so a result that arrived before this
        // component existed is still handled. It is passed through the same handlers as a live
        // one.
        SubscribeToAttribution();
        if (auto* attribution = Core::GetService<Attribution::IAttributionService>()) {
            if (attribution->ConversionDataStatus() == Attribution::ConversionStatus::Received &&
                attribution->GetConversionData()) {
                OnConversionDataSuccess(*attribution->GetConversionData());
            } else if (attribution->ConversionDataStatus() == Attribution::ConversionStatus::Failed) {
                // The handler ignores its text, so an empty one is enough.
                OnConversionDataFail("");
            }
        }
    }
    Core::InitializationSucceeded().Add(*this, &AppsFlyerProvider::SubscribeToAttribution);
    // The handlers have to come off while the attribution service can still be looked up.
    Core::WillDeinitialize().Add(*this, &AppsFlyerProvider::UnsubscribeFromAttribution);
}

void AppsFlyerProvider::SubscribeToAttribution() {
    if (auto* attribution = Core::GetService<Attribution::IAttributionService>()) {
        // Removing before adding keeps a single registration when this runs twice against the same
        // service; otherwise each result would be handled twice.
        attribution->ConversionDataReceived().Remove(*this, &AppsFlyerProvider::OnConversionDataSuccess);
        attribution->ConversionDataFailed().Remove(*this, &AppsFlyerProvider::OnConversionDataFail);
        attribution->ConversionDataReceived().Add(*this, &AppsFlyerProvider::OnConversionDataSuccess);
        attribution->ConversionDataFailed().Add(*this, &AppsFlyerProvider::OnConversionDataFail);
    }
}

void AppsFlyerProvider::UnsubscribeFromAttribution() {
    if (auto* attribution = Core::GetService<Attribution::IAttributionService>()) {
        attribution->ConversionDataReceived().Remove(*this, &AppsFlyerProvider::OnConversionDataSuccess);
        attribution->ConversionDataFailed().Remove(*this, &AppsFlyerProvider::OnConversionDataFail);
    }
}

void AppsFlyerProvider::OnDestroy() {
    // The attribution service may live longer than this component, and its events must not call
    // into a destroyed object. After a framework shutdown the handlers are already gone and this
    // removes nothing.
    UnsubscribeFromAttribution();
}

void AppsFlyerProvider::OnConversionDataSuccess(const std::map<std::string, std::string>& data) {
    // Whatever goes wrong reading the data or telling analytics, the data still counts as known.
    try {
        auto* analytics = Core::GetService<Firebase::IFirebaseService>();
        // Without "af_status" neither the user property nor the stored source changes, so a source
        // from an earlier run stays in force.
        if (const auto status = data.find("af_status"); status != data.end()) {
            const auto source = data.find("media_source");
            // Only a "Non-organic" status that comes with a media source yields a network name;
            // every other combination is recorded as "organic".
            const std::string network =
                status->second == "Non-organic" && source != data.end() ? source->second : std::string("organic");
            if (analytics) {
                analytics->SetUserPropertyString("ad_network", network);
            }
            // This is the value IsWhitelisted compares with the source lists. It is stored even
            // when analytics is absent.
            Engine::Store::SetString(AdImpressionTracker::AdSourceKey, network);
        }
        if (const auto campaign = data.find("campaign"); campaign != data.end() && analytics) {
            analytics->SetUserPropertyString("campaign", campaign->second);
        }
    } catch (const std::exception& error) {
        Log::Warning(std::string("AppsFlyerProvider :: onConversionDataSuccess :: ") + error.what());
    }
    // Data and flag are set before the event is raised, so listeners that read them back see the
    // new state.
    conversionData_ = data;
    hasConversionData_ = true;
    receivedConversionData_.Raise();
}

// A failure also counts as an answer: the flag turns true and the event is raised, but the data is
// empty, so listeners must check for it. The stored ad source is left alone, so revenue checks go
// on using the earlier one or "unknown".
void AppsFlyerProvider::OnConversionDataFail(const std::string&) {
    if (auto* analytics = Core::GetService<Firebase::IFirebaseService>()) {
        analytics->SetUserPropertyString("ad_network", "unknown");
    }
    conversionData_.reset();
    hasConversionData_ = true;
    receivedConversionData_.Raise();
}

// ---------------------------------------------------------------------------------------------------------------
// Module table

const std::vector<std::pair<std::string, std::string>>& QSCoreModules::Modules() {
    // Built once on first use and kept until the process ends, which is why Find can hand out
    // pointers into it.
    static const std::vector<std::pair<std::string, std::string>> modules = [] {
        std::vector<std::pair<std::string, std::string>> rows;
        for (const char* name : {"advertisements",
                                 "advertisements_interface",
                                 "advertising_id",
                                 "apple_build_tools",
                                 "application_metadata",
                                 "application_metadata_interface",
                                 "velmora_ids_importer",
                                 "build_defines",
                                 "consent",
                                 "consent_interface",
                                 "core_android_build_tools",
                                 "core_android_main_activity",
                                 "core_assets",
                                 "core_json_serializer",
                                 "core_localization",
                                 "core_logger_configurator",
                                 "core_main",
                                 "core_modules_facade",
                                 "core_frame_host",
                                 "core_native_utilities",
                                 "core_engine",
                                 "data_interface",
                                 "mendrator_cross_promotion",
                                 "mendrator_label",
                                 "mendrator_localized_text_mesh",
                                 "facebook_interface",
                                 "facebook_sdk",
                                 "firebase_cloud_messaging",
                                 "firebase_crashlytics",
                                 "firebase_inapp_messaging",
                                 "firebase_interface",
                                 "firebase_remote_config",
                                 "firebase_sdk",
                                 "idfa_consent_native",
                                 "logger",
                                 "plugins_interface",
                                 "skadnetwork_support",
                                 "stores_variants",
                                 "usercentrics",
                                 "cross_promo_waterfall_source",
                                 "attribution_interface",
                                 "appsflyer_sdk",
                                 "native_permissions",
                                 "testergui_interface",
                                 "user_journey_interface",
                                 "tavisk_selector",
                                 "cross_promotion_advertisements_provider",
                                 "levelplay_user_journey",
                                 "ironsource",
                                 "testergui"}) {
            const std::string row(name);
            rows.emplace_back(row, row == "ironsource"      ? "1.0.5.0/beta"
                                   : row == "appsflyer_sdk" ? "1.0.6.2/beta"
                                                            : "1.0.0.0/beta");
        }
        rows.emplace_back("Bundle Version", "0.2.2");
        rows.emplace_back("Product Name", "Vantorel");
        rows.emplace_back("Application Identifier", "com.vantorel.game");
        return rows;
    }();
    return modules;
}

// Compares names exactly, including case, and returns null for a name that has no row.
const std::string* QSCoreModules::Find(const std::string& name) {
    for (const auto& [row, value] : Modules()) {
        if (row == name) {
            return &value;
        }
    }
    return nullptr;
}

void TaviskService::SendAdditionalData() {
    Log::Info("TaviskService :: SendAdditionalData");
    try {
        const auto beforeSlash = [](const std::string* value) {
            return value ? value->substr(0, value->find('/')) : std::string();
        };
        const auto* ironSource = QSCoreModules::Find("ironsource");
        Attribution::EventParameters data;
        data["tavisk"] = std::string(TaviskVersion) + " " + (ironSource ? "IS" : "AL");
        data["ads"] = ironSource ? beforeSlash(ironSource) : beforeSlash(QSCoreModules::Find("applovin_max"));
        data["af"] = beforeSlash(QSCoreModules::Find("appsflyer_sdk"));
        Log::Info("TaviskService :: SendAdditionalData :: tavisk :: " + data["tavisk"]);
        auto* attribution = Core::GetService<Attribution::IAttributionService>();
        if (!attribution) {
            // Thrown so that a missing service ends in the same log entries as any other failure;
            // the catch below keeps it from reaching the caller.
            throw std::runtime_error("No attribution service is installed");
        }
        attribution->SetAdditionalData(data);
    } catch (const std::exception& error) {
        Log::Error("TaviskService :: SendAdditionalData Problem with ");
        Log::ErrorFormat("Error while sending AppsFlyer Additional Metadata.\n{0}\n{1}", error.what(), "");
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Device utilities

std::string DeviceRegionMechanism::GetDeviceLocalization() {
    // The platform plugin reports a three-letter country code, which is reduced to two letters
    // here.
    Engine::BridgeClass plugin(PluginClass);
    return ConvertISO3ToISO2(plugin.CallStatic<std::string>("getISOCountry"));
}

std::string DeviceRegionMechanism::ConvertISO3ToISO2(const std::string& code) {
    static const std::map<std::string, std::string> table{
        {"AFG", "AF"}, {"ALB", "AL"}, {"ARE", "AE"}, {"ARG", "AR"}, {"ARM", "AM"}, {"AUS", "AU"}, {"AUT", "AT"},
        {"AZE", "AZ"}, {"BEL", "BE"}, {"BGD", "BD"}, {"BGR", "BG"}, {"BHR", "BH"}, {"BIH", "BA"}, {"BLR", "BY"},
        {"BLZ", "BZ"}, {"BOL", "BO"}, {"BRA", "BR"}, {"BRN", "BN"}, {"CAN", "CA"}, {"CHE", "CH"}, {"CHL", "CL"},
        {"CHN", "CN"}, {"COL", "CO"}, {"CRI", "CR"}, {"CZE", "CZ"}, {"DEU", "DE"}, {"DNK", "DK"}, {"DOM", "DO"},
        {"DZA", "DZ"}, {"ECU", "EC"}, {"EGY", "EG"}, {"ESP", "ES"}, {"EST", "EE"}, {"ETH", "ET"}, {"FIN", "FI"},
        {"FRA", "FR"}, {"FRO", "FO"}, {"GBR", "GB"}, {"GEO", "GE"}, {"GRC", "GR"}, {"GRL", "GL"}, {"GTM", "GT"},
        {"HKG", "HK"}, {"HND", "HN"}, {"HRV", "HR"}, {"HUN", "HU"}, {"IDN", "ID"}, {"IND", "IN"}, {"IRL", "IE"},
        {"IRN", "IR"}, {"IRQ", "IQ"}, {"ISL", "IS"}, {"ISR", "IL"}, {"ITA", "IT"}, {"JAM", "JM"}, {"JOR", "JO"},
        {"JPN", "JP"}, {"KAZ", "KZ"}, {"KEN", "KE"}, {"KGZ", "KG"}, {"KHM", "KH"}, {"KOR", "KR"}, {"KWT", "KW"},
        {"LAO", "LA"}, {"LBN", "LB"}, {"LBY", "LY"}, {"LIE", "LI"}, {"LKA", "LK"}, {"LTU", "LT"}, {"LUX", "LU"},
        {"LVA", "LV"}, {"MAC", "MO"}, {"MAR", "MA"}, {"MCO", "MC"}, {"MDV", "MV"}, {"MEX", "MX"}, {"MKD", "MK"},
        {"MLT", "MT"}, {"MNE", "ME"}, {"MNG", "MN"}, {"MYS", "MY"}, {"NGA", "NG"}, {"NIC", "NI"}, {"NLD", "NL"},
        {"NOR", "NO"}, {"NPL", "NP"}, {"NZL", "NZ"}, {"OMN", "OM"}, {"PAK", "PK"}, {"PAN", "PA"}, {"PER", "PE"},
        {"PHL", "PH"}, {"POL", "PL"}, {"PRI", "PR"}, {"PRT", "PT"}, {"PRY", "PY"}, {"QAT", "QA"}, {"ROU", "RO"},
        {"RUS", "RU"}, {"RWA", "RW"}, {"SAU", "SA"}, {"SCG", "CS"}, {"SEN", "SN"}, {"SGP", "SG"}, {"SLV", "SV"},
        {"SRB", "RS"}, {"SVK", "SK"}, {"SVN", "SI"}, {"SWE", "SE"}, {"SYR", "SY"}, {"TAJ", "TJ"}, {"THA", "TH"},
        {"TKM", "TM"}, {"TTO", "TT"}, {"TUN", "TN"}, {"TUR", "TR"}, {"TWN", "TW"}, {"UKR", "UA"}, {"URY", "UY"},
        {"USA", "US"}, {"UZB", "UZ"}, {"VEN", "VE"}, {"VNM", "VN"}, {"YEM", "YE"}, {"ZAF", "ZA"}, {"ZWE", "ZW"}};
    // Case does not matter, so "deu" gives "DE". A code without a row gives "US", and so do an
    // empty string and a code that already has two letters.
    const auto found = table.find(Upper(code));
    return found == table.end() ? "US" : found->second;
}

}  // namespace Vantorel::TaviskSdk

// These registrations stand outside the namespaces, so each type is written with its full name.
ENGINE_TYPE(Vantorel::TaviskSdk::AdImpressionTracker, Engine::Component);
ENGINE_TYPE(Vantorel::TaviskSdk::AnalyticsTracker, Engine::Component);
ENGINE_TYPE(Vantorel::TaviskSdk::AppsFlyerProvider, Engine::Component);
ENGINE_TYPE(Vantorel::TaviskSdk::DeviceRegionMechanism, Engine::Component);
// The attribute names the attribution service, the one SendAdditionalData looks up and cannot do
// its work without.
ENGINE_TYPE(Vantorel::TaviskSdk::TaviskService, Vantorel::CoreService,
            ATTRIBUTES(Vantorel::RequiredServicesAttribute({"Vantorel.Attribution.IAttributionService"})));
