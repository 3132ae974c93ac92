#pragma once
// The mediation SDK as the adapter sees it: its agent's calls through the bridge, and its events, which reach the
// main thread through one listener proxy and are raised here. What the SDK loads and when it answers is its own.

#include <optional>
#include <string>

#include "engine/core/event.hpp"
#include "engine/core/type.hpp"

namespace Vantorel::Advertisements::LevelPlay {

/// The SDK's description of an ad: its revenue per impression when it knows one.
struct AdInfo {
    std::optional<double> revenue;
    std::string text;
};
struct AdError {
    int code = 0;
    std::string description;
};
struct RewardPlacement {
    std::string rewardName;
    int rewardAmount = 0;
};
struct ImpressionData {
    std::string placement;
    std::optional<double> revenue;
    std::string adNetwork;
    std::string adUnit;
    std::string instanceName;
};

class LevelPlaySdk {
public:
    static constexpr const char* AgentClass = "com.vantorel.levelplay.LevelPlayAgent";
    static constexpr const char* ListenerInterface = "com.vantorel.levelplay.LevelPlayListener";

    // The agent.
    static void validateIntegration();
    static void launchTestSuite();
    static void setManualLoadRewardedVideo(bool manual);
    static void setAdaptersDebug(bool enabled);
    static void setMetaData(const std::string& key, const std::string& value);
    static void setSegment(const std::string& segmentName);
    static void shouldTrackNetworkState(bool track);
    static void setConsent(bool granted);
    static void setUserId(const std::string& id);
    static void init(const std::string& appKey);
    static void loadInterstitial();
    static bool isInterstitialReady();
    static void showInterstitial(const std::string& placement);
    static bool isInterstitialPlacementCapped(const std::string& placement);
    static void loadRewardedVideo();
    static bool isRewardedVideoAvailable();
    static void showRewardedVideo(const std::string& placement);
    static bool isRewardedVideoPlacementCapped(const std::string& placement);
    /// Standard banner at the bottom of the screen.
    static void loadBanner(const std::string& placement);
    static void displayBanner();
    static void hideBanner();
    static void destroyBanner();

    // Its events, on the main thread.
    static Engine::Event<>& SdkInitializationCompleted();
    static Engine::Event<const ImpressionData&>& ImpressionDataReady();
    struct Interstitial {
        Engine::Event<const AdInfo&> adReady, adShowSucceeded, adClicked, adOpened, adClosed;
        Engine::Event<const AdError&> adLoadFailed;
        Engine::Event<const AdError*, const AdInfo*> adShowFailed;
    };
    struct Rewarded {
        Engine::Event<const AdInfo&> adOpened, adClosed, adAvailable;
        Engine::Event<const RewardPlacement&, const AdInfo*> adRewarded, adClicked;
        Engine::Event<const AdError*, const AdInfo*> adShowFailed;
    };
    struct Banner {
        Engine::Event<const AdInfo&> adLoaded, adClicked, adScreenPresented;
        Engine::Event<const AdError&> adLoadFailed;
        Engine::Event<> adScreenDismissed, adLeftApplication;
    };
    static Interstitial& InterstitialEvents();
    static Rewarded& RewardedEvents();
    static Banner& BannerEvents();
};

}  // namespace Vantorel::Advertisements::LevelPlay
