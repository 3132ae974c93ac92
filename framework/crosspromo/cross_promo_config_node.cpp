/*
 * Describes the cross-promotion settings to the engine's type registry, so that the service can
 * have its config section read into a CrossPromoConfigNode. The names must be kept in step with
 * the header by hand.
 */
#include "framework/crosspromo/cross_promo_config_node.hpp"

ENGINE_ENUM(Vantorel::CrossPromo::EmbeddedSquareBehaviourOnClick, DoNothing, ShowNextVideo, Hide);
ENGINE_ENUM(Vantorel::CrossPromo::EditorEventBehaviour, SendSuccessEvents, SendFailedEvents, DoNotSendEvents);
ENGINE_TYPE(Vantorel::CrossPromo::AdUnitConfiguration, Engine::NoBase,
            FIELDS(defaultPlacementIdentifier, adsDownloadedInAdvance));
// The banner settings add no members to their base, so there is no field list; the same holds for
// the next four types.
ENGINE_TYPE(Vantorel::CrossPromo::BannerAdUnitConfiguration, Vantorel::CrossPromo::AdUnitConfiguration);
ENGINE_TYPE(Vantorel::CrossPromo::InterstitialConfiguration, Vantorel::CrossPromo::AdUnitConfiguration);
ENGINE_TYPE(Vantorel::CrossPromo::RewardedConfiguration, Vantorel::CrossPromo::AdUnitConfiguration);
ENGINE_TYPE(Vantorel::CrossPromo::MoreGamesConfiguration, Vantorel::CrossPromo::AdUnitConfiguration);
ENGINE_TYPE(Vantorel::CrossPromo::InteractiveIconsConfiguration, Vantorel::CrossPromo::AdUnitConfiguration);
// Lists only what this struct adds; the download count belongs to the base and merely starts at 2
// here.
ENGINE_TYPE(Vantorel::CrossPromo::EmbeddedSquareAdUnitConfiguration, Vantorel::CrossPromo::AdUnitConfiguration,
            FIELDS(behaviourOnClick, nextVideoDelay));
// The two static constants of the class are left out, as they are not settings.
ENGINE_TYPE(Vantorel::CrossPromo::CrossPromoConfigNode, Vantorel::Config::ConfigNode,
            FIELDS(waterfallsSource, prepareQueuesOnInit, embeddedSquareConfiguration, bannerConfiguration,
                   interstitialConfiguration, rewardedConfiguration, moreGamesConfiguration,
                   interactiveIconsConfiguration, iosSchemaTranslationUrl, maximumConcurrentDownloads,
                   editorEventBehaviour));
