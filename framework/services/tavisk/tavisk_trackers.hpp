#pragma once
// The facade's helpers on its child objects: the revenue tracker (lifetime ad revenue and its milestone events),
// the ad analytics (displays, fills and failures, a failure only after a connectivity probe), the attribution
// provider (acquisition source from the conversion data), the module table and the device utilities.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/task.hpp"
#include "engine/scene/component.hpp"
#include "framework/core/core_service.hpp"
#include "framework/services/remote_config/remote_config_contracts.hpp"

namespace Vantorel::TaviskSdk {

class AdImpressionTracker : public Engine::Component {
public:
    static constexpr const char* LifetimeRevenueKey = "QS_LIFETIME_REVENUE";
    static constexpr const char* AdSourceKey = "TAVISK_ad_source";
    static constexpr int MaxFbEventFloor = 11;

    std::vector<double> revenueFloors{0, 0.1, 0.2, 0.3, 0.4, 0.5, 1, 2};
    std::vector<double> revenueAppsFlyerFloors{0, 0.3, 0.4, 0.5, 0.7, 1, 2};
    std::vector<double> fbImpressionFloors{0,   0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1,
                                           1.5, 2,   2.5, 3,   3.5, 4,   4.5, 5,   10,  20,  50};

    void Initialize();
    /// One impression's revenue, US dollars.
    void TrackImpression(double revenue);
    void OnRemoteValues(const Firebase::RemoteValues& values);

    double LifetimeRevenue() const { return lifetimeRevenue_; }
    int ActualFloor() const { return actualFloor_; }
    int ActualAppsFlyerFloor() const { return actualAppsFlyerFloor_; }
    int ActualFbFloor() const { return actualFbFloor_; }
    double DynamicThreshold() const { return dynamicAdRevenueThreshold_; }
    bool DynamicReached() const { return dynamicAdRevenueReached_; }

private:
    void FetchRemoteValues();
    bool RemoteIsTrue(const char* key) const;
    bool IsWhitelisted(const std::set<std::string>& whitelist, const std::set<std::string>& blacklist,
                       const char* label) const;

    int actualFloor_ = 0;
    int actualAppsFlyerFloor_ = 0;
    int actualFbFloor_ = 0;
    std::set<std::string> appsFlyerWhitelist_, appsFlyerBlacklist_, facebookWhitelist_, facebookBlacklist_;
    double lifetimeRevenue_ = 0;
    bool dynamicAdRevenueFacebook_ = false;
    bool dynamicAdRevenueMmp_ = false;
    double dynamicAdRevenueThreshold_ = 0.05;
    bool dynamicAdRevenueReached_ = false;
    std::optional<Firebase::RemoteValues> firebaseConfig_;
};

enum class AdType : int32_t { interstitial = 0, rewarded = 1, banner = 2 };
const char* ToString(AdType type);

class AnalyticsTracker : public Engine::Component {
public:
    void TrackDisplay(AdType type, const std::string& placement);
    void TrackFill(AdType type);
    void TrackAdFail(AdType type, const std::string& placement);
    /// Waits for the frame's end, probes the connection, then reports the failure when online.
    Engine::Task<void> TrackAdFailDeferred(AdType type, std::string placement);
    void TrackNoTablet();
    /// A diagonal of 7 inches or more.
    static bool IsTablet();
};

class AppsFlyerProvider : public Engine::Component {
public:
    void Initialize();
    bool HasConversionData() const { return hasConversionData_; }
    const std::map<std::string, std::string>* ConversionData() const {
        return conversionData_ ? &*conversionData_ : nullptr;
    }
    Engine::Event<>& ReceivedConversionData() { return receivedConversionData_; }

protected:
    void OnDestroy() override;

private:
    void SubscribeToAttribution();
    void UnsubscribeFromAttribution();
    void OnConversionDataSuccess(const std::map<std::string, std::string>& data);
    void OnConversionDataFail(const std::string& error);

    bool hasConversionData_ = false;
    std::optional<std::map<std::string, std::string>> conversionData_;
    Engine::Event<> receivedConversionData_;
};

/// The modules the build was assembled from, with their versions, in order.
class QSCoreModules {
public:
    static const std::vector<std::pair<std::string, std::string>>& Modules();
    static const std::string* Find(const std::string& name);
};
inline constexpr const char* TaviskVersion = "2.2.0";

/// At framework start, tells the attribution service which SDK versions the build carries.
class TaviskService : public CoreService {
public:
    void SendAdditionalData();

protected:
    void OnInitialize() override { SendAdditionalData(); }
    void OnDeinitialize() override {}
};

class DeviceRegionMechanism : public Engine::Component {
public:
    static constexpr const char* PluginClass = "com.vud.oskelandroidnative.Utils";
    std::string GetDeviceLocalization();
    static std::string ConvertISO3ToISO2(const std::string& code);
};

}  // namespace Vantorel::TaviskSdk
