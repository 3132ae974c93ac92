// Which of the phone's services may fail without failing the framework's start: the analytics, crash reports,
// in-app and push messages, remote values and attribution are needed for the game to run as it ships, so a
// failure of any of them to start fails the start; the others are only noted and the start goes on.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/type.hpp"
#include "framework/ads/level_play_user_journey_service.hpp"
#include "framework/core/application_metadata_service.hpp"
#include "framework/core/core_initializer.hpp"
#include "framework/services/analytics/firebase_analytics.hpp"
#include "framework/services/consent/consent_service.hpp"
#include "framework/services/facebook/facebook_service.hpp"
#include "framework/services/plugins/firebase_messaging.hpp"
#include "framework/services/remote_config/firebase_remote_config.hpp"
#include "tests/framework/services/ad_road_fixture.hpp"

namespace AdRoad {

struct PolicyCase {
    const Engine::TypeInfo& contract;
    bool failsTheStart;
};

TEST_F(AdRoadTest, OnlyTheServicesThatTheGameNeedsFailTheStartWhenTheirOwnStartFails) {
    using namespace Vantorel;
    Start();
    const PolicyCase cases[] = {
        {Engine::TypeOf<Firebase::IFirebaseService>(), true},
        {Engine::TypeOf<Firebase::IFirebaseCrashlyticsService>(), true},
        {Engine::TypeOf<Firebase::IFirebaseInAppMessagingService>(), true},
        {Engine::TypeOf<Firebase::IFirebaseMessagingService>(), true},
        {Engine::TypeOf<Firebase::IFirebaseRemoteConfigService>(), true},
        {Engine::TypeOf<Attribution::IAttributionService>(), true},
        {Engine::TypeOf<Consent::IAdvertisingIdService>(), false},
        {Engine::TypeOf<Facebook::IFacebookService>(), false},
        {Engine::TypeOf<Consent::IConsentService>(), false},
        {Engine::TypeOf<Advertisements::IUserJourneyService>(), false},
        {Engine::TypeOf<Metadata::IApplicationMetadataService>(), false},
    };
    for (const auto& [contract, failsTheStart] : cases) {
        const auto* service = Core::GetService(contract);
        ASSERT_NE(service, nullptr) << contract.FullName() << " is installed";
        // The policy as the start-up reads it for the class it found.
        const Initialization::TypeCoreServiceInitializer initializer(service->Type());
        EXPECT_EQ(initializer.ServiceIdentifyingType(), &contract) << service->Type().FullName();
        EXPECT_EQ(initializer.FailCoreInitializationOnServiceInitializationFail(), failsTheStart)
            << contract.FullName();
    }
}

}  // namespace AdRoad
