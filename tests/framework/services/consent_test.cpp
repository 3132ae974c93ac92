// The consent service and the advertising id on the running framework: one platform call for callers that ask
// together, bitmasks refused where one kind is wanted, and consent management through the legal view.

#include <gtest/gtest.h>

#include "framework/services/consent/consent_service.hpp"
#include "framework/services/consent/consent_views.hpp"
#include "tests/framework/services/ad_road_fixture.hpp"

namespace AdRoad {

using Vantorel::Consent::ConsentStatus;
using Vantorel::Consent::ConsentType;

TEST_F(AdRoadTest, CallersAskingTogetherShareOneAdvertisingIdFetch) {
    Start();
    auto* service = Core::GetService<Vantorel::Consent::IAdvertisingIdService>();
    ASSERT_NE(service, nullptr);
    // The counter is static and the start already asks for the advertising id, so only the
    // difference from here is meaningful. Tracking is limited after the start, which means a
    // Denied below can only come from a new fetch and not from the answer obtained at startup.
    const int before = StandIns::AdvertisingIdStandIn::fetches;
    StandIns::AdvertisingIdStandIn::limitAdTracking = true;
    // Both requests are made before a frame runs. A frame between them could let the first one
    // finish, and the test would no longer show two callers sharing a pending fetch.
    auto first = service->GetAdvertisingIdInfoAsync();
    auto second = service->GetAdvertisingIdInfoAsync();
    RunFrames(3);
    ASSERT_TRUE(first.IsDone() && second.IsDone());
    EXPECT_EQ(StandIns::AdvertisingIdStandIn::fetches - before, 1);
    EXPECT_EQ(first.Result().ConsentStatus, ConsentStatus::Denied);
    EXPECT_EQ(second.Result().Id, first.Result().Id);
    EXPECT_EQ(service->GetCachedConsentStatus(), ConsentStatus::Denied);
}

TEST_F(AdRoadTest, OneKindIsAskedForOneKindAnswered) {
    Start();
    auto* consent = Core::GetService<Vantorel::Consent::IConsentService>();
    // A mask is not expanded into the kinds it covers: All gives an empty list, not the legal and
    // advertising answers joined together.
    EXPECT_TRUE(consent->GetConsents(ConsentType::All).empty());
    EXPECT_TRUE(consent->GetConsents(ConsentType::None).empty());
    EXPECT_EQ(consent->GetConsents(ConsentType::AdvertisingIdentifier).size(), 1u);
    EXPECT_EQ(consent->GetConsents(ConsentType::Legal).size(), StandIns::ConsentDialog::ServiceIds().size());
    EXPECT_EQ(consent->GetConsentStatus("no such service"), ConsentStatus::Unknown);
    // None needs its own answer: a plain mask test such as (asked & type) == type would hold for
    // zero and report a question that was never put.
    EXPECT_FALSE(consent->DidAskForConsent(ConsentType::None));
}

TEST_F(AdRoadTest, ConsentManagementReplacesTheLegalAnswers) {
    Start();
    auto* consent = Core::GetService<Vantorel::Consent::IConsentService>();
    // The start must have granted this id first, otherwise the Denied at the end would not prove a
    // change.
    ASSERT_EQ(consent->GetConsentStatus("ocv9HNX_g"), ConsentStatus::Granted);
    std::vector<std::string> changed;
    // Subscribed after the start, so the startup answers are not recorded. Declining changes the
    // legal answers together, yet a single "Legal" notice is expected, not one per service id.
    consent->ConsentChanged().Add([&](ConsentType type) { changed.push_back(Vantorel::Consent::ToString(type)); });
    // The dialog reads its choice when it is opened again, so setting it here affects the
    // management view and leaves the answer from the start as it was.
    StandIns::ConsentDialog::choice = StandIns::ConsentDialog::Choice::Decline;
    auto result = consent->OpenConsentManagementAsync();
    RunFrames(3);
    ASSERT_TRUE(result.IsDone());
    EXPECT_TRUE(result.Result().IsSuccess());
    EXPECT_EQ(consent->GetConsentStatus("ocv9HNX_g"), ConsentStatus::Denied);
    EXPECT_EQ(changed, (std::vector<std::string>{"Legal"}));
    EXPECT_EQ(StandIns::Recorders::analyticsConsent, false);  // The change reached analytics at once.
}

TEST(ConsentAnswer, ReadsThePlatformsTextAndRefusesWhatIsNoAnswer) {
    const auto consents = Vantorel::Consent::ParseUsercentricsAnswer(
        R"({"shouldCollectConsent":true,"consents":[{"templateId":"a","status":true},{"templateId":"b","status":false}]})");
    ASSERT_EQ(consents.size(), 2u);
    EXPECT_EQ(consents[0].Status, ConsentStatus::Granted);
    EXPECT_EQ(consents[1].Status, ConsentStatus::Denied);
    // An answer without a consents list is valid and simply holds nothing, while text cut off in
    // the middle of an object throws. The caller can thus tell "no consents" from an unreadable
    // answer.
    EXPECT_TRUE(Vantorel::Consent::ParseUsercentricsAnswer(R"({"shouldCollectConsent":false})").empty());
    EXPECT_ANY_THROW(Vantorel::Consent::ParseUsercentricsAnswer(R"({"consents": [ {"templateId": )"));
}

}  // namespace AdRoad
