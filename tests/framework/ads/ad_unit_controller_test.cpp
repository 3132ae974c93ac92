// The rewarded controller over two steered providers: a show that nobody can serve still ends, a readiness poll
// during a show leaves the show alone, a failed show reads as failed, and an end reported twice ends one show.

#include <gtest/gtest.h>

#include <algorithm>

#include "framework/ads/ad_unit_controller.hpp"
#include "tests/framework/ads/fake_providers.hpp"

namespace AdsTests {

using Vantorel::Advertisements::AdState;
using Vantorel::Advertisements::IRewardedAdResult;

class RewardedControllerTest : public SelectorTest {
protected:
    void Make(const std::string& section) {
        Configure(R"("rewardedVideoConfiguration":)" + section +
                  R"(},"AdvertisementsConfigNode":{"adUnitConfigs":[{"adUnitName":"Rewarded",)"
                  R"("adUnitResultType":"IRewardedAdResult","prepareOnStart":true,)"
                  R"("selectorType":"Vantorel.Advertisements.Selectors.TaviskSelector`1"}]})");
        controller.Initialize();
        for (const auto& provider : controller.Providers()) {
            if (auto* fake = dynamic_cast<FakeMediation*>(provider.get())) {
                mediation = fake;
            } else if (auto* fake = dynamic_cast<FakeCrossPromo*>(provider.get())) {
                crossPromo = fake;
            }
        }
        ASSERT_NE(mediation, nullptr);
        ASSERT_NE(crossPromo, nullptr);
        const std::pair<Engine::Event<>*, const char*> events[] = {{&controller.Ready(), "Ready"},
                                                                   {&controller.PrepareFailed(), "PrepareFailed"},
                                                                   {&controller.WillShow(), "WillShow"},
                                                                   {&controller.Showing(), "Showing"},
                                                                   {&controller.ShowFailed(), "ShowFailed"}};
        for (const auto& [event, name] : events) {
            std::string label = name;
            event->Add([this, label] { seen.push_back(label); });
        }
        controller.Finished().Add([this](const IRewardedAdResult& result) {
            seen.push_back(result.WasSuccess() ? (result.WasRewarded() ? "Rewarded" : "Unrewarded") : "Failed");
            description = result.ErrorDescription();
        });
    }

    Vantorel::Advertisements::RewardedController controller;
    FakeMediation* mediation = nullptr;
    FakeCrossPromo* crossPromo = nullptr;
    std::vector<std::string> seen;
    std::string description;
};

// The retry count makes the selection give up at once: no provider serves.
constexpr const char* kNobodyServes = R"({"retryCount":0,"crossPromoPossibleFirst":false})";

TEST_F(RewardedControllerTest, AShowThatNoProviderServesFailsInsteadOfHanging) {
    Make(kNobodyServes);
    mediation->fillSeconds = -1;
    RunFrames(3);
    seen.clear();
    controller.Show("double_coins");
    RunSeconds(1);
    // The show's own selection fails, the show ends as failed, and the next prepare after it fails as well.
    EXPECT_EQ(seen, (std::vector<std::string>{"PrepareFailed", "ShowFailed", "Failed", "PrepareFailed"}));
    EXPECT_NE(description.find("[ShowFailed]"), std::string::npos);
}

TEST_F(RewardedControllerTest, AReadinessPollDuringAShowKeepsTheReward) {
    Make("{}");
    mediation->ready = true;
    RunFrames(3);
    seen.clear();
    controller.Show("double_coins");
    RunFrames(2);
    mediation->SetState(AdState::WillShow);
    mediation->SetState(AdState::Showing);
    mediation->ready = false;  // The video on screen is no longer loaded, and no next one comes.
    mediation->fillSeconds = -1;
    // The facade polls readiness while the video plays; each poll is a prepare.
    for (int i = 0; i < 5; ++i) {
        controller.Prepare("double_coins");
        RunFrames(1);
    }
    mediation->result->SetWasSuccess(true);
    mediation->result->SetWasRewarded(true);
    mediation->SetState(AdState::Finished);
    EXPECT_EQ(seen, (std::vector<std::string>{"WillShow", "Showing", "Rewarded"}));
}

TEST_F(RewardedControllerTest, AFailedShowReadsAsFailedOnce) {
    Make("{}");
    mediation->ready = true;
    RunFrames(3);
    seen.clear();
    controller.Show("double_coins");
    RunFrames(2);
    mediation->result->SetErrorDescription("no video");
    mediation->SetState(AdState::ShowFailed);
    EXPECT_EQ(seen, (std::vector<std::string>{"ShowFailed", "Failed"}));
    EXPECT_EQ(description, "no video [ShowFailed]");
    EXPECT_FALSE(controller.IsReady());  // No current provider until the next selection.
}

TEST_F(RewardedControllerTest, AnEndThatTheProviderReportsAgainAfterTheShowEndsNothingMore) {
    Make(R"({"crossPromoAdInterval":0})");  // The mediation serves every show.
    mediation->ready = true;
    RunFrames(3);
    for (const AdState again : {AdState::Finished, AdState::ShowFailed}) {
        SCOPED_TRACE(Vantorel::Advertisements::ToString(again));
        seen.clear();
        mediation->result = std::make_shared<Vantorel::Advertisements::RewardedAdResult>("double_coins");
        controller.Show("double_coins");
        RunFrames(2);
        mediation->SetState(AdState::WillShow);
        mediation->SetState(AdState::Showing);
        mediation->result->SetWasSuccess(true);
        mediation->result->SetWasRewarded(true);
        mediation->SetState(AdState::Finished);
        RunFrames(3);
        ASSERT_TRUE(controller.IsReady()) << "the next ad is prepared";

        mediation->SetState(again);  // The SDK reports the end of the same show once more.
        EXPECT_EQ(std::ranges::count(seen, std::string("Rewarded")), 1);
        EXPECT_EQ(std::ranges::count(seen, std::string("Failed")), 0);
        EXPECT_EQ(std::ranges::count(seen, std::string("ShowFailed")), 0);
        EXPECT_TRUE(controller.IsReady()) << "the ad prepared since is kept";
    }
}

}  // namespace AdsTests
