/*
 * Registers the records exchanged with the cross-promotion server with the engine's type system,
 * so that they can be read and written as JSON field by field. The records shared with the
 * more-games page come first, then the queue query and its answer, then the signing and event
 * records. The first two groups go by their C++ member names, so renaming a member there also
 * changes the name looked for in the JSON. The last group gives each field its JSON name through
 * an attribute.
 */
#include "framework/crosspromo/waterfall/waterfall_protocol.hpp"

#include "engine/core/type.hpp"
#include "framework/core/json_serializer.hpp"

using Vantorel::SerializeToJsonAsAttribute;

ENGINE_TYPE(Vantorel::CrossPromo::CrossPromoAppStoreClickTarget, Engine::NoBase,
            FIELDS(url, useDefaultPage, appleId, productPageId));
ENGINE_TYPE(Vantorel::CrossPromo::CrossPromoWebTarget, Engine::NoBase, FIELDS(url));
// One registration serves the `googlePlay`, `amazonStore` and `samsungStore` targets alike, so a
// field added or dropped here changes all three.
ENGINE_TYPE(Vantorel::CrossPromo::CrossPromoAndroidTarget, Engine::NoBase,
            FIELDS(url, useDefaultPage, bundleId, utmSource));
// Used both by the queue items and by the more-games answer, as is `CrossPromoAnalytics` below; a
// change to either record reaches both answers.
ENGINE_TYPE(Vantorel::CrossPromo::CrossPromoClickTarget, Engine::NoBase,
            FIELDS(appStore, web, googlePlay, amazonStore, samsungStore));
ENGINE_TYPE(Vantorel::CrossPromo::CrossPromoAnalyticsItem, Engine::NoBase, FIELDS(uri, method));
ENGINE_TYPE(Vantorel::CrossPromo::CrossPromoAnalytics, Engine::NoBase, FIELDS(onClick, onImpression));
ENGINE_TYPE(Vantorel::CrossPromo::MoreGamesResponse, Engine::NoBase, FIELDS(htmlUrl, clickTargets, analytics));

ENGINE_TYPE(Vantorel::CrossPromo::WaterfallSource::CrossPromoScreenResolution, Engine::NoBase, FIELDS(width, height));
// The list follows the member order of the struct, which is the order the header promises for the
// posted body. A new field has to be added in both places, at the same position.
ENGINE_TYPE(Vantorel::CrossPromo::WaterfallSource::CrossPromoWaterfallQuery, Engine::NoBase,
            FIELDS(productId, idfa, idfv, gaid, userCountry, userRegion, resolution, osType, osVersion, deviceMemory,
                   userAgent, supportedClickTargets, adUnits, deviceModel));
ENGINE_TYPE(Vantorel::CrossPromo::WaterfallSource::QueueAsset, Engine::NoBase,
            FIELDS(url, adUnitFormat, assetId, originalName, size));
// `clickTargets` and `clickTarget` are two separate fields, an object and a plain string, whose
// names differ by one letter.
ENGINE_TYPE(Vantorel::CrossPromo::WaterfallSource::QueueItem, Engine::NoBase,
            FIELDS(productName, productId, assets, clickTargets, analytics, clickTarget));
ENGINE_TYPE(Vantorel::CrossPromo::WaterfallSource::CrossPromoQueue, Engine::NoBase, FIELDS(adUnit, queue));
ENGINE_TYPE(Vantorel::CrossPromo::WaterfallSource::CrossPromoWaterfallResponse, Engine::NoBase,
            FIELDS(productId, queues));

// The attribute separates the C++ name from the one in the JSON: `promotedAppId` travels as
// "promoted_app_id". A member can be renamed freely here as long as its attribute text stays.
ENGINE_TYPE(Vantorel::CrossPromo::WaterfallSource::SignRequest, Engine::NoBase,
            FIELDS(promotedAppId, sourceAppId, adUnit, apiVersion, fidelityType),
            FIELD_ATTRIBUTES(promotedAppId, SerializeToJsonAsAttribute("promoted_app_id")),
            FIELD_ATTRIBUTES(sourceAppId, SerializeToJsonAsAttribute("source_app_id")),
            FIELD_ATTRIBUTES(adUnit, SerializeToJsonAsAttribute("ad_unit")),
            FIELD_ATTRIBUTES(apiVersion, SerializeToJsonAsAttribute("api_version")),
            FIELD_ATTRIBUTES(fidelityType, SerializeToJsonAsAttribute("fidelity_type")));
// `adNetworkSourceIdentifier` keeps its camel case in the JSON, unlike its neighbours with names
// of several words.
ENGINE_TYPE(Vantorel::CrossPromo::WaterfallSource::SignResponse, Engine::NoBase,
            FIELDS(promotedApp, sourceApp, nonce, signature, campaignId, timestamp, adNetworkSourceIdentifier),
            FIELD_ATTRIBUTES(promotedApp, SerializeToJsonAsAttribute("promoted_app")),
            FIELD_ATTRIBUTES(sourceApp, SerializeToJsonAsAttribute("source_app")),
            FIELD_ATTRIBUTES(nonce, SerializeToJsonAsAttribute("nonce")),
            FIELD_ATTRIBUTES(signature, SerializeToJsonAsAttribute("signature")),
            FIELD_ATTRIBUTES(campaignId, SerializeToJsonAsAttribute("campaign_id")),
            FIELD_ATTRIBUTES(timestamp, SerializeToJsonAsAttribute("timestamp")),
            FIELD_ATTRIBUTES(adNetworkSourceIdentifier, SerializeToJsonAsAttribute("adNetworkSourceIdentifier")));
ENGINE_TYPE(Vantorel::CrossPromo::WaterfallSource::PayloadBase, Engine::NoBase,
            FIELDS(trackingIdfa, trackingIdfv, appId),
            FIELD_ATTRIBUTES(trackingIdfa, SerializeToJsonAsAttribute("tracking_idfa")),
            FIELD_ATTRIBUTES(trackingIdfv, SerializeToJsonAsAttribute("tracking_idfv")),
            FIELD_ATTRIBUTES(appId, SerializeToJsonAsAttribute("app_id")));
// Names `PayloadBase` as its base, so the two tracking identifiers and the app id are registered
// once, above, and are not repeated in this list.
ENGINE_TYPE(Vantorel::CrossPromo::WaterfallSource::EventPayload, Vantorel::CrossPromo::WaterfallSource::PayloadBase,
            FIELDS(eventType, placementName, promotedAppName, promotedAppId, promotedAppType, url, asset),
            FIELD_ATTRIBUTES(eventType, SerializeToJsonAsAttribute("event_type")),
            FIELD_ATTRIBUTES(placementName, SerializeToJsonAsAttribute("placement_name")),
            FIELD_ATTRIBUTES(promotedAppName, SerializeToJsonAsAttribute("promoted_app_name")),
            FIELD_ATTRIBUTES(promotedAppId, SerializeToJsonAsAttribute("promoted_app_id")),
            FIELD_ATTRIBUTES(promotedAppType, SerializeToJsonAsAttribute("promoted_app_type")),
            FIELD_ATTRIBUTES(url, SerializeToJsonAsAttribute("url")),
            FIELD_ATTRIBUTES(asset, SerializeToJsonAsAttribute("asset")));
