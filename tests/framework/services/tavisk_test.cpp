// The facade's revenue milestones and small utilities, on the running framework.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/render/screen.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "framework/services/plugins/firebase_messaging.hpp"
#include "framework/services/tavisk/android_utils.hpp"
#include "framework/services/tavisk/fps_counter.hpp"
#include "tests/framework/services/ad_road_fixture.hpp"

namespace AdRoad {

using StandIns::Recorders;
using Vantorel::TaviskSdk::AdImpressionTracker;

// Keeps the recorder's order and its repeats, so a comparison with a list checks order and a size
// check catches a milestone told twice. The match is on the start of the name alone:
// "ad_revenue_over_1" would also catch a longer name that begins the same way.
std::vector<std::string> Matching(const std::vector<std::string>& events, const std::string& prefix) {
    std::vector<std::string> found;
    for (const auto& event : events) {
        if (event.starts_with(prefix)) {
            found.push_back(event);
        }
    }
    return found;
}

// The stored total has to be in place before Start, because the tracker takes its starting point
// from it. 0.25 plus 0.3 makes 0.55, so the floors 0.3, 0.4 and 0.5 are passed by a single call
// and must come out lowest first.
TEST_F(AdRoadTest, OneImpressionCrossesEveryFloorBelowTheNewLifetimeRevenueInOrder) {
    Engine::Store::SetString(AdImpressionTracker::LifetimeRevenueKey, "0.25");
    Start();
    auto* tracker = Vantorel::Tavisk::Instance()->ImpressionTracker();
    ASSERT_NE(tracker, nullptr);
    // The social events checked below can be recorded only once that service is up, so the test
    // stops here if it is not.
    ASSERT_TRUE(Recorders::socialInitialized);
    tracker->TrackImpression(0.3);
    EXPECT_EQ(Matching(Recorders::Analytics().Events(), "ad_revenue_over_"),
              (std::vector<std::string>{"ad_revenue_over_0_3", "ad_revenue_over_0_4", "ad_revenue_over_0_5"}));
    EXPECT_EQ(Matching(Recorders::Social().Events(), "ad_revenue_"),
              (std::vector<std::string>{"ad_revenue_0_30_usd", "ad_revenue_0_40_usd", "ad_revenue_0_50_usd"}));
    // The shipped remote values switch attribution milestones on: 0.3, 0.4 and 0.5 there too.
    EXPECT_EQ(Matching(Recorders::Attribution().Events(), "ad_revenue_over_"),
              (std::vector<std::string>{"ad_revenue_over_0_3", "ad_revenue_over_0_4", "ad_revenue_over_0_5"}));
    // The new total is written back as short decimal text, without the trailing digits of a binary
    // sum.
    EXPECT_EQ(Engine::Store::GetString(AdImpressionTracker::LifetimeRevenueKey), "0.55");

    // Reaching a floor exactly reports analytics only once it is passed; each milestone is reported once.
    tracker->TrackImpression(0.45);  // 1.0: the analytics floor 1 is reached, not passed.
    EXPECT_EQ(Matching(Recorders::Analytics().Events(), "ad_revenue_over_1").size(), 0u);
    // The social milestone is met by equality: at exactly 1.0 it is reported, while the analytics
    // floor of the same amount still waits.
    EXPECT_EQ(Matching(Recorders::Social().Events(), "ad_revenue_1_00_usd").size(), 1u);
    EXPECT_FALSE(Recorders::Social().Has("fb_mobile_purchase"));  // No purchase proxy without its remote switch.
}

// Each of the three receivers has its own position in its own list of floors, so one stored total
// of 1 gives three different positions.
TEST_F(AdRoadTest, ARestartStartsFromTheStoredLifetimeRevenue) {
    Engine::Store::SetString(AdImpressionTracker::LifetimeRevenueKey, "1");
    Start();
    auto* tracker = Vantorel::Tavisk::Instance()->ImpressionTracker();
    EXPECT_EQ(tracker->ActualFloor(), 6);  // 1 counts as reached after a restart.
    EXPECT_EQ(tracker->ActualAppsFlyerFloor(), 5);
    EXPECT_EQ(tracker->ActualFbFloor(), 10);
    // 1.01 lies above the floor of 1, but that floor was already taken as done when the total was
    // loaded, so no analytics event may follow.
    tracker->TrackImpression(0.01);
    EXPECT_TRUE(Matching(Recorders::Analytics().Events(), "ad_revenue_over_").empty());
}

// A NaN added to the total would stay there for good, as every later sum would be NaN and every
// comparison with a floor false. Infinity would pass all the floors at once, and a negative amount
// would take the total back.
TEST_F(AdRoadTest, ARevenueThatIsNoAmountLeavesTheLifetimeRevenueAndItsMilestonesAlone) {
    Engine::Store::SetString(AdImpressionTracker::LifetimeRevenueKey, "0.25");
    Start();
    auto* tracker = Vantorel::Tavisk::Instance()->ImpressionTracker();
    ASSERT_NE(tracker, nullptr);
    for (const double spoilt : {std::nan(""), std::numeric_limits<double>::infinity(), -0.2}) {
        SCOPED_TRACE(spoilt);
        tracker->TrackImpression(spoilt);
        EXPECT_EQ(Engine::Store::GetString(AdImpressionTracker::LifetimeRevenueKey), "0.25");
    }
    EXPECT_TRUE(Matching(Recorders::Analytics().Events(), "ad_revenue_over_").empty());
    // Shows that the total in memory was left alone too, not just the stored text. Had -0.2 been
    // counted, the sum would be 0.25 - 0.2 + 0.3 = 0.35, which reaches 0.3 but neither 0.4 nor
    // 0.5.
    tracker->TrackImpression(0.3);
    EXPECT_EQ(Matching(Recorders::Analytics().Events(), "ad_revenue_over_"),
              (std::vector<std::string>{"ad_revenue_over_0_3", "ad_revenue_over_0_4", "ad_revenue_over_0_5"}));
}

// Common number parsers accept the text "nan", so a successful parse is not enough to take the
// stored total. Counting from zero, 0.15 passes the floor 0.1, and the unusable text is then
// replaced by the new total.
TEST_F(AdRoadTest, AStoredLifetimeRevenueThatIsNoAmountStartsFromNothing) {
    Engine::Store::SetString(AdImpressionTracker::LifetimeRevenueKey, "nan");
    Start();
    auto* tracker = Vantorel::Tavisk::Instance()->ImpressionTracker();
    ASSERT_NE(tracker, nullptr);
    tracker->TrackImpression(0.15);
    EXPECT_EQ(Matching(Recorders::Analytics().Events(), "ad_revenue_over_"),
              (std::vector<std::string>{"ad_revenue_over_0_1"}));
    EXPECT_EQ(Engine::Store::GetString(AdImpressionTracker::LifetimeRevenueKey), "0.15");
}

TEST_F(AdRoadTest, ParametersComeFromRemoteValuesElseThePackagedOnes) {
    Start();
    EXPECT_EQ(Vantorel::Tavisk::GetAppId(), "com.vantorel.game");
    EXPECT_EQ(Vantorel::Tavisk::GetParameter("TAVISK_SHOW_IDFA_POPUP"), "TRUE");   // Local only.
    EXPECT_EQ(Vantorel::Tavisk::GetParameter("_GAME_VERSION_ON_STORE"), "1.0.0");  // Remote only.
    // A name that neither source knows gives an empty text and no error.
    EXPECT_EQ(Vantorel::Tavisk::GetParameter("absent"), "");
    EXPECT_TRUE(Vantorel::Tavisk::Instance()->IsFirstSession());
    // The default of 1 tells a written 0 from an absent key. The running session still answers
    // that it is the first, although the store already holds the mark for the next one.
    EXPECT_EQ(Engine::Store::GetInt(Vantorel::Tavisk::FirstSessionKey, 1), 0);
}

TEST(DeviceRegion, ThreeLetterCodesBecomeTwoLetterOnes) {
    using Vantorel::TaviskSdk::DeviceRegionMechanism;
    // The lookup ignores case and goes by a table, not by the first two letters: SCG gives CS, not
    // SC. An empty or unknown code falls back to US.
    const std::pair<const char*, const char*> cases[] = {{"usa", "US"}, {"Usa", "US"}, {"DEU", "DE"}, {"SCG", "CS"},
                                                         {"TAJ", "TJ"}, {"TJK", "US"}, {"", "US"},    {"XYZ", "US"}};
    for (const auto& [code, expected] : cases) {
        EXPECT_EQ(DeviceRegionMechanism::ConvertISO3ToISO2(code), expected) << code;
    }
}

TEST(StringExtensions, SplitsAsTheirCallersExpect) {
    using Vantorel::TaviskSdk::StringExtensions;
    // Empty pieces are dropped at the start, in the middle and at the end.
    EXPECT_EQ(StringExtensions::SplitWithoutEmpty(",a,,b,", ','), (std::vector<std::string>{"a", "b"}));
    // Split keeps the empty piece after a closing separator, so two separators give three pieces.
    // The optional last argument is the largest number of pieces: with 2, the rest stays whole as
    // "b,c,d".
    EXPECT_EQ(StringExtensions::Split("a::b::", "::"), (std::vector<std::string>{"a", "b", ""}));
    EXPECT_EQ(StringExtensions::Split("a,b,c,d", ',', 2), (std::vector<std::string>{"a", "b,c,d"}));
}

}  // namespace AdRoad

namespace AdRoad {

TEST_F(AdRoadTest, BillboardImpressionsCountOnlyWithRevenue) {
    Start();
    auto* tracker = Vantorel::Tavisk::Instance()->ImpressionTracker();
    // The total is read here and not taken to be zero, so the checks depend on the difference
    // alone.
    const double before = tracker->LifetimeRevenue();
    Vantorel::Tavisk::OnGadsmeImpression(0, "board", "USD");
    // Exact equality is right here because nothing may be added; the next check follows an
    // addition and so allows for rounding.
    EXPECT_EQ(tracker->LifetimeRevenue(), before);
    Vantorel::Tavisk::OnGadsmeImpression(0.02, "board", "USD");
    EXPECT_DOUBLE_EQ(tracker->LifetimeRevenue(), before + 0.02);
    EXPECT_TRUE(StandIns::Recorders::Attribution().Has("logAdRevenue"));
}

TEST_F(AdRoadTest, TheFrameRateCounterIsDrawnInItsBoxAndHoldsStillWhileTheGameIsPaused) {
    using Vantorel::TaviskSdk::FPSCounter;
    Start();
    Vantorel::Tavisk::ShowFPSCounter();
    RunSeconds(2);
    auto* counter = Engine::SceneObject::FindFirst<FPSCounter>(false);
    ASSERT_NE(counter, nullptr);
    ASSERT_NE(counter->Box(), nullptr);
    EXPECT_EQ(counter->fps, 60);
    EXPECT_EQ(counter->Label()->GetText(), "60");

    // The default place is the bottom right corner: its left edge at 0.8 of the width, its top 0.9 down.
    const auto width = static_cast<float>(Engine::Screen::Width());
    const auto height = static_cast<float>(Engine::Screen::Height());
    // Takes the left and bottom edges as fractions of the screen. The rectangle counts y from the
    // bottom while the counter's position counts from the top: a top at 0.9 and a height of 0.1
    // give 1 - 0.9 - 0.1 = 0. One pixel of tolerance covers rounding.
    const auto expectBox = [&](float left, float bottom) {
        const Engine::Rect box = counter->Box()->ScreenRect();
        EXPECT_NEAR(box.x, left * width, 1);
        EXPECT_NEAR(box.y, bottom * height, 1);
        EXPECT_NEAR(box.width, 0.2f * width, 1);
        EXPECT_NEAR(box.height, 0.1f * height, 1);
    };
    expectBox(0.8f, 0);

    // At time scale 0 the average follows frames of 1/30 s, but the number shown stays.
    const auto runAt30 = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            // This extra 1/60 s comes on top of the frame's own step, which makes each frame last
            // 1/30 s.
            clock->Advance(1.0 / 60);
            RunFrames(1);
        }
    };
    Engine::Time::SetScale(0);
    runAt30(60);
    EXPECT_NEAR(counter->averageFps, 30, 0.5);
    EXPECT_EQ(counter->Label()->GetText(), "60");
    Engine::Time::SetScale(1);
    // 15 frames of 1/30 s are half a second of game time, enough for the shown number to be
    // renewed now that time runs again.
    runAt30(15);
    EXPECT_EQ(counter->fps, 30);
    EXPECT_EQ(counter->Label()->GetText(), "30");

    counter->SetPosition(0, 0);
    RunFrames(1);
    // With the top at 0, the bottom edge stands at 1 - 0 - 0.1 = 0.9 of the height.
    expectBox(0, 0.9f);

    Vantorel::Tavisk::HideFPSCounter();
    RunFrames(1);
    EXPECT_EQ(Engine::SceneObject::FindFirst<FPSCounter>(false), nullptr);
}

// An empty text means that the platform gives no setting: the other one decides, and with both
// empty the value stays false. Two that contradict each other are refused with a false result, and
// pushManual keeps its false.
TEST(PushSettings, TheTwoPlatformsMustAgree) {
    struct Case {
        const char* android;
        const char* ios;
        bool imported;
        bool pushManual;
    };
    for (const auto& row : {Case{"", "", true, false}, Case{"true", "true", true, true}, Case{"", "TRUE", true, true},
                            Case{"true", "false", false, false}}) {
        // A new node for each row keeps a true from one row out of the next.
        Vantorel::Firebase::FirebaseCloudMessagingConfigNode node;
        EXPECT_EQ(node.ImportPushManual(row.android, row.ios), row.imported) << row.android << "/" << row.ios;
        EXPECT_EQ(node.pushManual, row.pushManual) << row.android << "/" << row.ios;
    }
    Vantorel::Firebase::FirebaseCloudMessagingConfigNode node;
    // A text that is no bool throws, unlike a contradiction, which is told by the return value.
    EXPECT_ANY_THROW(node.ImportPushManual("yes", ""));
}

}  // namespace AdRoad
