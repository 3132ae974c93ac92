// The ads banner under the screens that carry it: the binding's gate, the screens from remote values, and the
// road over the real framework and the stand-ins' banner strip, with the strip of our own behind it.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/content/template.hpp"
#include "engine/core/store.hpp"
#include "engine/scene/scene.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "framework/services/tavisk/tavisk.hpp"
#include "game/bindings/banner_controller.hpp"
#include "game/bindings/double_earnings_manager.hpp"
#include "game/flow/debug_controller.hpp"
#include "game/flow/remote_value.hpp"
#include "game/screens/board_manager.hpp"
#include "game/screens/gui_image_anim.hpp"
#include "standins/ads/stand_in_screens.hpp"
#include "tests/game/bindings/binding_road_test.hpp"

namespace {

using BindingTesting::Bonus;
using Board = BoardManager::Board;
using Engine::SceneObject;
using StandIns::BannerStripScreen;

/// The binding with its framework taken as started, and a banner controller whose scene lists the level menu.
class BannerGateTest : public Engine::Testing::EngineTest {
protected:
    // Builds the binding and the controller by hand with no framework in the scene, then sets the
    // static start-up flag itself. The gate and the reading of remote values can so be tested
    // without a real start-up.
    void SetUp() override {
        EngineTest::SetUp();
        StartWithScene("Main", [this] {
            binding = &SceneObject::Create("Binding").AddComponent<QSPluginsBinding>();
            banner = &SceneObject::Create("Banner").AddComponent<BannerController>();
            banner->boardsWithBanner = {Board::levelSelect};
        });
        QSPluginsBinding::IsInitialized = true;
        RunFrames(2);
    }

    QSPluginsBinding* binding = nullptr;
    BannerController* banner = nullptr;
};

TEST_F(BannerGateTest, TheBindingAsksForABannerOnlyWhenNothingHoldsItBack) {
    // The seven inputs of the gate in the order the table fills them, then the answer expected. As
    // the values are given by position, a new field has to be added to every row in the same
    // place.
    struct Case {
        const char* name;
        bool block, interstitialClosed, inReview, disableAllAds, initialized, marketing, hud;
        bool asks;
    };
    for (const Case c : {
             // The first four rows vary the hold and what lifts it: a closed interstitial or the
             // review state. The last four have no hold and a closed interstitial, so each is
             // refused for the single condition it names.
             Case{"held for the first interstitial", true, false, false, false, true, false, true, false},
             Case{"after the first interstitial", true, true, false, false, true, false, true, true},
             Case{"in review nothing to wait for", true, false, true, false, true, false, true, true},
             Case{"without the hold", false, false, false, false, true, false, true, true},
             Case{"ads off", false, true, false, true, true, false, true, false},
             Case{"before start-up", false, true, false, false, false, false, true, false},
             Case{"marketing capture", false, true, false, false, true, true, true, false},
             Case{"interface off", false, true, false, false, true, false, false, false},
         }) {
        // Each case writes all seven inputs, because they live in statics and shared objects and
        // would otherwise carry over from the row before.
        binding->END_AD_BLOCK_BANNER = c.block;
        QSPluginsBinding::interstitialShownAtLeastOnce = c.interstitialClosed;
        QSPluginsBinding::isInReview = c.inReview;
        binding->disableAllAds = c.disableAllAds;
        QSPluginsBinding::IsInitialized = c.initialized;
        DebugController::SetDebugValue(DebugValueType::MARKETING_BUILD, c.marketing);
        DebugController::SetDebugValue(DebugValueType::HUD_ENABLED, c.hud);
        EXPECT_EQ(binding->ShowBanner(), c.asks) << c.name;
    }
}

TEST_F(BannerGateTest, RemoteValuesNameTheScreensAndAMalformedListKeepsTheScenes) {
    struct Case {
        const char* boards;
        const char* background;
        std::vector<Board> expected;
        bool showBackground;
    };
    for (const Case& c : {
             // The numbers are Board values: 0 is the play menu and 2 the result page. In the next
             // two rows one bad entry, or an empty one after the last separator, discards the
             // whole list, so even the valid 0 does not come through. The background switch is
             // read without regard to case.
             Case{"0;2", "true", {Board::playMenu, Board::resultPage}, true},
             Case{"0;x", "TRUE", {Board::levelSelect}, true},
             Case{"0;", "False", {Board::levelSelect}, false},
             Case{"", "", {Board::levelSelect}, false},
         }) {
        SCOPED_TRACE(c.boards);
        // A rejected list leaves the field as it was, so the scene's own value must be put back or
        // the first case's boards would still stand in the second.
        banner->boardsWithBanner = {Board::levelSelect};
        banner->showBannerBackground = false;
        std::map<std::string, std::string> remote;
        // An empty text in the table means the key is absent from the remote values, not present
        // with an empty value.
        if (*c.boards) {
            remote["_GAME_BANNER_BOARDS_CONFIG"] = c.boards;
        }
        if (*c.background) {
            remote["_GAME_SHOW_BANNER_BACKGROUND"] = c.background;
        }
        // The values are in place before the event is raised, so a listener that reads them at
        // that moment finds this case's own.
        Utils::RemoteValue::RemoteConfigFetchedSuccess(remote);
        QSPluginsBinding::IsReady = true;
        QSPluginsBinding::InitializationEvent.Raise();
        EXPECT_EQ(banner->boardsWithBanner, c.expected);
        EXPECT_EQ(banner->showBannerBackground, c.showBackground);
    }
}

/// The real framework with the stand-ins' banner, a board switcher and the banner strip's template on a canvas.
class BannerRoadTest : public BindingTesting::BindingRoadTest {
protected:
    // Brings up the whole road with a banner: remote values on disk, a run count, then a scene
    // with the board switcher and the strip under a canvas. A test adds its own objects through
    // more, which runs inside the scene's building. It ends on the play menu, one of the two
    // screens the remote list names.
    void StartWithBanner(std::function<void()> more = {}) {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before Start can read it.
        std::ofstream(data / StandIns::RemoteConfigStandIn::DataFile)
            << R"({"_GAME_VERSION_ON_STORE": "1.0.0", "_GAME_BANNER_BOARDS_CONFIG": "0;2", )"
            << R"("_GAME_SHOW_BANNER_BACKGROUND": "TRUE"})";
        // Past the first run, on which no banner is shown. A test that wants the first run sets
        // the value back to 1 afterwards.
        Engine::Store::SetInt("attemptsCounter", 2);
        Start([this, more] {
            boards = &SceneObject::Create("Boards").AddComponent<BoardManager>();
            auto& canvas = SceneObject::Create("Canvas");
            canvas.AddComponent<Engine::RectTransform>();
            canvas.AddComponent<Engine::Canvas>();
            canvas.AddComponent<Engine::CanvasScaler>();
            banner = Engine::Resources::LoadTemplate("UI/Bindings/BannerStrip")
                         ->Instantiate(&canvas)
                         .GetComponent<BannerController>();
            if (more) {
                more();
            }
        });
        // Only possible after Start, as the pointer is filled while the scene is built.
        boards->ShowBoard(Board::playMenu);
    }
    // Both the recorded state and the animation must agree, so a strip that is marked as shown but
    // was not told to appear does not count.
    bool StripShown() const { return banner->isBackgroundShowed == 1 && banner->BGImageAnim->show; }

    BoardManager* boards = nullptr;
    BannerController* banner = nullptr;
};

TEST_F(BannerRoadTest, TheBannerWaitsForTheFirstInterstitialThenFollowsTheScreensThatCarryIt) {
    StartWithBanner();
    RunSeconds(2);
    EXPECT_EQ(banner->boardsWithBanner, (std::vector<Board>{Board::playMenu, Board::resultPage}));
    EXPECT_FALSE(BannerStripScreen::IsShown()) << "held back until an interstitial has closed";
    EXPECT_EQ(banner->isBackgroundShowed, 0);

    ASSERT_TRUE(WaitForInterstitial());
    // No board is switched from here to the checks, so it has to be the closing of the ad that
    // brings the banner up.
    ASSERT_TRUE(binding->ShowInterstitialAd(false));
    RunSeconds(8);
    ASSERT_TRUE(QSPluginsBinding::interstitialShownAtLeastOnce);
    EXPECT_TRUE(BannerStripScreen::IsShown()) << "the close brings the banner to the menu at once";
    EXPECT_TRUE(StripShown());

    boards->ShowBoard(Board::gamePlay);
    RunFrames(2);
    EXPECT_FALSE(BannerStripScreen::IsShown()) << "no banner during a run";
    EXPECT_EQ(banner->isBackgroundShowed, 0);
    EXPECT_FALSE(banner->BGImageAnim->show);

    boards->ShowBoard(Board::resultPage);
    RunSeconds(1);
    EXPECT_TRUE(BannerStripScreen::IsShown());
    EXPECT_TRUE(StripShown());

    // A banner that turns up on a screen without room for it goes again a moment later.
    boards->ShowBoard(Board::gamePlay);
    RunFrames(2);
    // Asks the framework directly and so goes past the binding's gate, which would refuse on this
    // screen.
    Vantorel::Tavisk::ShowBanner();
    bool cameUp = false;
    // Looks after every frame and stops at the first sight of the strip, because it is taken away
    // again soon and a fixed wait could miss it. Without cameUp the check that it is gone would
    // also pass for a banner that never came.
    for (int frame = 0; frame < 60 && !cameUp; ++frame) {
        RunFrames(1);
        cameUp = BannerStripScreen::IsShown();
    }
    EXPECT_TRUE(cameUp);
    RunSeconds(0.5);
    EXPECT_FALSE(BannerStripScreen::IsShown());
    EXPECT_EQ(banner->isBackgroundShowed, 0);

    Engine::Device::SetReachability(Engine::Reachability::NotReachable);
    boards->ShowBoard(Board::playMenu);
    RunSeconds(1);
    EXPECT_FALSE(BannerStripScreen::IsShown()) << "offline";
    EXPECT_EQ(banner->isBackgroundShowed, 0);

    // A reload of the scene: the new controller listens once, and the old one is gone from the events.
    Engine::Scenes::Load("Main");
    RunFrames(3);
    // The events are static and outlast the scene. An old controller that stayed subscribed would
    // make the count 2.
    EXPECT_EQ(QSPluginsBinding::BannerDisplayEvent.Count(), 1u);
    EXPECT_EQ(QSPluginsBinding::BannerHideEvent.Count(), 1u);
}

TEST_F(BannerRoadTest, OnTheFirstRunThereIsNoBannerButInReviewItNeedsNoInterstitial) {
    StartWithBanner();
    // Both values are set after the start, since StartWithBanner writes 2 here and start-up
    // decides the review state itself.
    Engine::Store::SetInt("attemptsCounter", 1);
    QSPluginsBinding::isInReview = true;
    boards->ShowBoard(Board::playMenu);
    RunSeconds(2);
    EXPECT_FALSE(BannerStripScreen::IsShown()) << "the first run";
    Engine::Store::SetInt("attemptsCounter", 2);
    // Switching to another screen that carries the banner makes the binding decide again with the
    // new run count.
    boards->ShowBoard(Board::resultPage);
    RunSeconds(1);
    EXPECT_TRUE(BannerStripScreen::IsShown()) << "in review, before any interstitial";
}

TEST_F(BannerRoadTest, AMoreIncomeVideoStartsTheMultiplierAndAResultPageVideoLengthensIt) {
    DoubleEarningsManager* earnings = nullptr;
    // Captured by reference: the pointer is filled while the scene is being built, before
    // StartWithBanner returns.
    StartWithBanner([&] { earnings = &SceneObject::Create("Earnings").AddComponent<DoubleEarningsManager>(); });
    ASSERT_TRUE(WaitForVideo(Bonus::more_income));
    binding->ShowVideo(Bonus::more_income);
    RunSeconds(12);
    ASSERT_TRUE(earnings->DoubleEarningsIsOn());
    const int started = earnings->EnableTime();

    ASSERT_TRUE(WaitForVideo(Bonus::result_page));
    binding->ShowVideo(Bonus::result_page);
    RunSeconds(12);
    // The exact sum also means that the time spent on the second video takes nothing off
    // EnableTime.
    EXPECT_EQ(earnings->EnableTime(), started + 30);
    // Lengthening a running multiplier is not counted as enabling it again.
    EXPECT_EQ(Count("ENABLE_DOUBLE_EARNINGS"), 1);
}

}  // namespace
