// The mediation banner over the desktop mediation: a banner hidden while it loads stays hidden, and a failed load
// does not block the next show.

#include <gtest/gtest.h>

#include "framework/ads/level_play_providers.hpp"
#include "standins/ads/mediation_stand_in.hpp"
#include "tests/framework/ads/fake_providers.hpp"

namespace AdsTests {

using StandIns::MediationStandIn;
using Vantorel::Advertisements::AdState;

class LevelPlayBannerTest : public SelectorTest {
protected:
    void SetUp() override {
        SelectorTest::SetUp();
        Configure(R"("waitBeforeRetry":100)");
        banner.Prepare("default_banner");  // Starts the SDK.
        RunSeconds(1);
        ASSERT_TRUE(MediationStandIn::Get().initialized);
    }
    void Show() {
        // As the banner controller does: the base show, then the provider's own display step.
        banner.Show("default_banner");
    }
    Vantorel::Advertisements::LevelPlay::LevelPlayBannerProvider banner;
};

TEST_F(LevelPlayBannerTest, AQueuedShowRunsWhenTheBannerHasLoaded) {
    MediationStandIn::Log().Clear();  // The SDK's record is the process's: what came before this show is not counted.
    banner.Destroy();  // No banner is held: the show has to wait for a load.
    Show();
    EXPECT_TRUE(banner.ShowAfterLoad());
    Show();  // Queued already: no second load.
    RunSeconds(1);
    EXPECT_EQ(banner.State(), AdState::Showing);
    EXPECT_TRUE(MediationStandIn::Get().bannerDisplayed);
    const auto loads = MediationStandIn::Log().Events();
    EXPECT_EQ(std::count(loads.begin(), loads.end(), "loadBanner"), 1);  // The queued show's.
}

TEST_F(LevelPlayBannerTest, ABannerHiddenWhileItLoadsStaysHidden) {
    banner.Destroy();
    Show();
    banner.Hide();
    RunSeconds(1);
    EXPECT_FALSE(MediationStandIn::Get().bannerDisplayed);
    EXPECT_EQ(banner.State(), AdState::Ready);
    Show();  // Loaded and hidden: shown at once, without a new load.
    EXPECT_TRUE(MediationStandIn::Get().bannerDisplayed);
}

TEST_F(LevelPlayBannerTest, AFailedLoadDoesNotBlockTheNextShow) {
    banner.Destroy();
    MediationStandIn::Behaviour().load = StandIns::Answer::Fail;
    Show();
    RunSeconds(1);
    EXPECT_EQ(banner.State(), AdState::ShowFailed);
    EXPECT_FALSE(banner.ShowAfterLoad());

    MediationStandIn::Behaviour().load = StandIns::Answer::Normal;
    Show();
    RunSeconds(1);
    EXPECT_EQ(banner.State(), AdState::Showing);
    EXPECT_TRUE(MediationStandIn::Get().bannerDisplayed);
}

}  // namespace AdsTests
