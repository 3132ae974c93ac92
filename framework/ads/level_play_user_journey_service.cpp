/*
 * Configures and initializes the ad-quality SDK through the bridge under one user id, and passes
 * later id changes on to it. Until StartUserJourney has run, a new id is only stored; afterwards
 * it is also sent to the running instance.
 */
#include "framework/ads/level_play_user_journey_service.hpp"

#include "engine/sdk/bridge.hpp"
#include "framework/core/core.hpp"
#include "framework/services/attribution/attribution_contracts.hpp"

namespace Vantorel::Advertisements {

void LevelPlayUserJourneyService::StartUserJourney(const std::string& appKey) {
    // An id set earlier through ChangeUserId wins over the device id. Without an attribution
    // service the id stays empty and is passed on as such.
    if (userId_.empty()) {
        if (auto* attribution = Core::GetService<Attribution::IAttributionService>()) {
            userId_ = attribution->UniqueDeviceId();
        }
    }
    levelPlayStarted_ = true;
    Engine::BridgeClass quality(AdQualityClass);
    auto instance = quality.CallStatic<Engine::BridgeObject>("getInstance");
    Engine::BridgeObject builder(ConfigBuilderClass);
    // The id must be set before build, since initialize receives only the finished configuration.
    builder.Call("setUserId", userId_);
    auto config = builder.Call<Engine::BridgeObject>("build");
    instance.Call("initialize", Engine::BridgeObject(), appKey, config);
}

void LevelPlayUserJourneyService::ChangeUserId(const std::string& userId) {
    userId_ = userId;
    // Before the start, storing is enough, because StartUserJourney reads userId_ when it builds
    // the configuration.
    if (levelPlayStarted_) {
        Engine::BridgeClass quality(AdQualityClass);
        quality.CallStatic<Engine::BridgeObject>("getInstance").Call("changeUserId", userId);
    }
}

}  // namespace Vantorel::Advertisements

ENGINE_TYPE(Vantorel::Advertisements::IUserJourneyService, Engine::NoBase, INTERFACE(),
            INTERFACES(Vantorel::ICoreService), ATTRIBUTES(Vantorel::ServiceIdentifyingTypeAttribute()));
ENGINE_TYPE(Vantorel::Advertisements::LevelPlayUserJourneyService, Vantorel::CoreService,
            INTERFACES(Vantorel::Advertisements::IUserJourneyService),
            ATTRIBUTES(Vantorel::RequiredServicesAttribute({}),
                       Vantorel::InitializeAfterServicesAttribute({"Vantorel.Attribution.IAttributionService"})));
