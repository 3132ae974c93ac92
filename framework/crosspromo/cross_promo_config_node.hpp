#pragma once
// The "CrossPromo" section: which source feeds the queues, whether they are asked for at start, one settings block
// per ad unit, and how many creatives download at once.

#include <cstdint>
#include <string>

#include "framework/core/config.hpp"

namespace Vantorel::CrossPromo {

/// What a tap on the embedded square does after opening the store.
enum class EmbeddedSquareBehaviourOnClick : int32_t { DoNothing = 0, ShowNextVideo = 1, Hide = 2 };
/// Kept for runs inside the authoring editor; nothing here reads it.
enum class EditorEventBehaviour : int32_t { SendSuccessEvents = 0, SendFailedEvents = 1, DoNotSendEvents = 2 };

/// The settings every unit has.
struct AdUnitConfiguration {
    std::string defaultPlacementIdentifier = "default";  ///< Used when no placement is named, and as the fallback.
    int32_t adsDownloadedInAdvance = 1;                  ///< Downloads a placement's queue starts when it is filled.
};

struct BannerAdUnitConfiguration : AdUnitConfiguration {};
struct InterstitialConfiguration : AdUnitConfiguration {};
struct RewardedConfiguration : AdUnitConfiguration {};
struct MoreGamesConfiguration : AdUnitConfiguration {};
struct InteractiveIconsConfiguration : AdUnitConfiguration {};

struct EmbeddedSquareAdUnitConfiguration : AdUnitConfiguration {
    EmbeddedSquareAdUnitConfiguration() { adsDownloadedInAdvance = 2; }

    EmbeddedSquareBehaviourOnClick behaviourOnClick = EmbeddedSquareBehaviourOnClick::ShowNextVideo;
    float nextVideoDelay = 0.5f;  ///< Seconds between a tap and the next video.
};

class CrossPromoConfigNode : public Config::ConfigNode {
public:
    static constexpr const char* Key = "CrossPromo";
    /// The creative page's own pause call; the full-screen units blank it out with a line feed.
    static constexpr const char* VideoPauseJsCallString = "document.getElementById('main_video').pause();";

    std::string waterfallsSource;  ///< Type name of the source to make.
    bool prepareQueuesOnInit = true;
    EmbeddedSquareAdUnitConfiguration embeddedSquareConfiguration;
    BannerAdUnitConfiguration bannerConfiguration;
    InterstitialConfiguration interstitialConfiguration;
    RewardedConfiguration rewardedConfiguration;
    MoreGamesConfiguration moreGamesConfiguration;
    InteractiveIconsConfiguration interactiveIconsConfiguration;
    std::string iosSchemaTranslationUrl = "https://crosspromo.velmora.com/ios-schemes.csv";  ///< Another platform's.
    int32_t maximumConcurrentDownloads = 3;
    EditorEventBehaviour editorEventBehaviour = EditorEventBehaviour::SendSuccessEvents;
};

}  // namespace Vantorel::CrossPromo
