// The billboards of a level over the real framework, the shipped promoted-app table and the billboard service's
// stand-in: what a board shows as its ad loads, fails or never comes, which taps reach it on the menus and during
// a run, and how the promoted games are dealt out to boards without an ad.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/content/resources.hpp"
#include "engine/content/template.hpp"
#include "engine/core/console.hpp"
#include "engine/device/device.hpp"
#include "engine/input/input.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/text_mesh.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/sdk/billboard_ads.hpp"
#include "framework/localization/localized_mesh_label.hpp"
#include "game/bindings/display_app_cross_promo.hpp"
#include "game/bindings/gadsme_binding.hpp"
#include "game/bindings/gadsme_cross_promo_object.hpp"
#include "game/bindings/gadsme_scene_object.hpp"
#include "game/flow/multi_project_type_config.hpp"
#include "standins/billboards/billboard_ads_stand_in.hpp"
#include "tests/game/bindings/binding_road_test.hpp"

namespace BindingTesting {
namespace {

using App = DisplayAppEnumType;
using Engine::SceneObject;
using StandIns::BillboardAdsStandIn;

/// Marvesh with a camera looking down +z at billboards 12 m ahead, side by side.
class BillboardTest : public BindingRoadTest {
protected:
    // Starts a level with boardCount billboards under the given remote values and returns once the
    // ad service is up. remoteJson must be a JSON object in braces with no space before the first
    // one, as its first character is cut off to join it to the store version: {"GADSME_ENABLED":
    // "false"} becomes {"_GAME_VERSION_ON_STORE": "1.0.0", "GADSME_ENABLED": "false"}. Exactly
    // "{}" is treated apart, since joining it would leave a comma before the closing brace.
    void StartLevel(const std::string& remoteJson, StandIns::Answer answer, int boardCount = 1) {
        // The project's own content takes the place of the fixture's root, as the billboard
        // templates and the table of promoted games are loaded from it.
        Engine::Resources::SetRoot(std::filesystem::path(VANTOREL_SOURCE_DIR) / "content");
        Engine::Resources::SetVariant("Marvesh");
        // Dropped once the variant is set, so that an instance made earlier for another variant is
        // not used again.
        MultiProject::MultiProjectTypeConfig::ForgetInstance();
        // Not the build under review, where billboards are off; then the case's own values.
        std::ofstream(data / StandIns::RemoteConfigStandIn::DataFile)
            << R"({"_GAME_VERSION_ON_STORE": "1.0.0")" << (remoteJson == "{}" ? "}" : ", " + remoteJson.substr(1));
        // Set before Start, because the boards may ask for their ads as soon as the scene runs.
        BillboardAdsStandIn::answer = answer;
        BillboardAdsStandIn::noFillEvery = 0;
        Start([this, boardCount] {
            auto& eye = SceneObject::Create("Camera");
            eye.SetTag("MainCamera");
            eye.transform().SetPosition({0, 5, -12});
            camera = &eye.AddComponent<Engine::Camera>();
            binding =
                Engine::Resources::LoadTemplate("Billboards/BillboardAds")->Instantiate().GetComponent<GadsmeBinding>();
            for (int i = 0; i < boardCount; ++i) {
                auto& board = Engine::Resources::LoadTemplate("Billboards/Billboard")->Instantiate();
                // Boards stand 8 apart and centred on x = 0: one board is at 0, two are at -4 and
                // 4, three at -8, 0 and 8. The arithmetic is in floats, so nothing is lost in the
                // halving.
                board.transform().SetPosition({static_cast<float>(i) * 8.0f - 8.0f * (boardCount - 1) / 2, 5, 12});
                boards.push_back(board.GetComponent<GadsmeSceneObject>());
            }
        });
        // Stops at the first frame on which the binding is ready and gives up after 600 frames, so
        // a start-up that hangs ends in a failure and not in an endless loop.
        for (int frame = 0; frame < 10 * 60 && !binding->IsInitialized; ++frame) {
            RunFrames(1);
        }
        ASSERT_TRUE(binding->IsInitialized) << "the ad binding never became ready";
        RunSeconds(0.5);
    }

    /// The scene and its data folder made again, with the table loaded afresh.
    void NextCase() {
        // The scene goes first, so the promoted-app state is reset with no board left to use it,
        // and SetUp then makes a fresh fixture for the next StartLevel.
        TearDown();
        DisplayAppCrossPromoConfig::ResetForTesting();
        DisplayAppCrossPromo::ResetForTesting();
        SetUp();
        // The pointers belong to the scene just torn down, and StartLevel only appends, so
        // boards.front() would otherwise still be the old board.
        boards.clear();
    }

    static Engine::BillboardPlacement& Placement(GadsmeSceneObject& board) { return *board.placement; }
    static SceneObject& Face(GadsmeSceneObject& board) { return *board.crossPromoObject->crossPromoContent; }

    /// A press and release on the world point, as a finger would.
    void TapAt(Engine::Vec3 world) {
        // Input takes fractions of the screen, so the projected point is divided by the screen's
        // size: x = 480 on a screen 1920 wide gives 0.25.
        const Engine::Vec3 screen = camera->WorldToScreenPoint(world);
        const Engine::Vec2 fraction{screen.x / Engine::Device::ScreenWidth(),
                                    screen.y / Engine::Device::ScreenHeight()};
        Engine::Input::PressAt(fraction);
        // Frames run between press and release so that the game sees the two as separate steps,
        // and again afterwards so that the tap has taken effect when the caller checks it.
        RunFrames(2);
        Engine::Input::Release();
        RunFrames(2);
    }
    void TapAd(GadsmeSceneObject& board) { TapAt(Placement(board).transform().Position()); }

    static size_t Clicks() {
        const auto events = BillboardAdsStandIn::Log().Events();
        return static_cast<size_t>(std::ranges::count(events, std::string("click")));
    }

    Engine::Camera* camera = nullptr;
    // Hides the base fixture's member of the same name: in these tests binding means the billboard
    // binding.
    GadsmeBinding* binding = nullptr;
    // In the order they were built, which is from left to right.
    std::vector<GadsmeSceneObject*> boards;
};

TEST_F(BillboardTest, ABoardShowsItsAdOrAPromotedGameAsTheAdLoadsFailsOrNeverComes) {
    struct Case {
        const char* name;
        StandIns::Answer answer;
        // Three states each: 1 for yes, 0 for no and -1 for not heard yet. A refused ad is
        // therefore 0 and -1, as its visibility is never reported, while a silent service leaves
        // both at -1.
        int enabled, visible;
        bool adDrawn, faceShown;
    };
    for (const Case c : {
             Case{"loaded and seen", StandIns::Answer::Normal, 1, 1, true, false},
             Case{"no ad for it", StandIns::Answer::Fail, 0, -1, false, true},
             Case{"no answer yet", StandIns::Answer::Silent, -1, -1, false, true},
         }) {
        SCOPED_TRACE(c.name);
        StartLevel(R"({"GADSME_USE_ALL_CROSSPROMO": "true"})", c.answer);
        auto& board = *boards.front();
        EXPECT_TRUE(board.content->ActiveSelf());
        EXPECT_EQ(board.isPlacementEnabled, c.enabled);
        EXPECT_EQ(board.isPlacementVisible, c.visible);
        auto* surface = dynamic_cast<Engine::SpriteRenderer*>(Placement(board).Surface());
        // The surface must be switched off as well as empty when there is no ad, so that it is not
        // drawn together with the promoted game.
        EXPECT_EQ(surface->Enabled(), c.adDrawn);
        EXPECT_EQ(surface->GetSprite() != nullptr, c.adDrawn);
        EXPECT_EQ(Face(board).ActiveSelf(), c.faceShown);
        // Whatever the ad does, the board holds a promoted game of the table, ready to show.
        const auto app = board.crossPromoObject->DisplayApp();
        ASSERT_NE(app, App::NONE);
        const auto* info = DisplayAppCrossPromoConfig::GetAppSettingsInfo(app);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(board.crossPromoObject->title->object().GetComponent<Engine::TextMesh>()->text, info->AppName);
        // Run after the last case too, which leaves a freshly set up fixture for the closing
        // TearDown to take down.
        NextCase();
    }
}

TEST_F(BillboardTest, AnAdCountsOnePaidImpressionOnceSeen) {
    std::vector<std::string> placements;
    // Subscribed before the level starts, so that an impression paid during start-up is counted as
    // well.
    Engine::BillboardAds::Impression().Add([&](double revenue, std::string placement, std::string currency) {
        EXPECT_GT(revenue, 0);
        EXPECT_EQ(currency, "USD");
        placements.push_back(placement);
    });
    StartLevel("{}", StandIns::Answer::Normal, 2);
    // More time in view must add nothing: two boards give two impressions, however long they are
    // seen.
    RunSeconds(2);
    EXPECT_EQ(placements.size(), 2u);
    EXPECT_TRUE(Engine::BillboardAds::IsInitialized());
    EXPECT_FALSE(Engine::BillboardAds::VerboseLogging());
}

TEST_F(BillboardTest, AFailedAdWithNoGameToOfferLeavesNoBlankBoard) {
    // The table offers nothing here: an order that names only this game itself.
    StartLevel(R"({"GADSME_CROSSPROMO_ORDER": "MVH_Marvesh", "GADSME_USE_ALL_CROSSPROMO": "false"})",
               StandIns::Answer::Fail);
    auto& board = *boards.front();
    EXPECT_EQ(board.isPlacementEnabled, 0);
    // The board would be allowed to show a promoted game, so the empty face comes from there being
    // none to offer. Its collider is off as well, so a tap finds nothing there.
    EXPECT_TRUE(board.CanEnableCrossPromo());
    EXPECT_EQ(board.crossPromoObject->DisplayApp(), App::NONE);
    EXPECT_FALSE(Face(board).ActiveSelf());
    EXPECT_FALSE(board.crossPromoObject->crossPromoCollider->Enabled());
}

TEST_F(BillboardTest, WithTheServiceOffRemotelyTheBoardIsGone) {
    StartLevel(R"({"GADSME_ENABLED": "false"})", StandIns::Answer::Normal);
    EXPECT_FALSE(binding->IsGadsmeEnabled());
    EXPECT_EQ(binding->interactionsState, 0);
    EXPECT_FALSE(boards.front()->content->ActiveSelf());
    EXPECT_TRUE(BillboardAdsStandIn::Log().Events().size() <= 1u);  // Started, never asked for an ad.
}

TEST_F(BillboardTest, WithOnlyPromotedGamesTheAdPlacementIsPutAway) {
    StartLevel(R"({"GADSME_USE_ONLY_CP": "TRUE"})", StandIns::Answer::Normal);
    auto& board = *boards.front();
    EXPECT_FALSE(Placement(board).object().ActiveSelf());
    // A placement that is put away holds 0 in both fields, not the -1 of an ad still waited for.
    EXPECT_EQ(board.isPlacementEnabled, 0);
    EXPECT_EQ(board.isPlacementVisible, 0);
    EXPECT_TRUE(Face(board).ActiveSelf());
    EXPECT_NE(board.crossPromoObject->DisplayApp(), App::NONE);
}

TEST_F(BillboardTest, TapsReachTheAdOnTheMenusButNotDuringARun) {
    StartLevel("{}", StandIns::Answer::Normal);
    auto& board = *boards.front();
    TapAd(board);
    EXPECT_EQ(Clicks(), 1u);
    // The link is counted as well as the click, so one tap must open the ad's page exactly once.
    EXPECT_EQ(std::ranges::count(Engine::Device::OpenedLinks(), BillboardAdsStandIn::ClickLink(Placement(board))), 1);

    binding->SetInteractions(false, true);  // As the game manager does when a run starts.
    EXPECT_EQ(binding->interactionsState, 0);
    TapAd(board);
    // Still the one click from before the run: the second tap added none.
    EXPECT_EQ(Clicks(), 1u);
}

TEST_F(BillboardTest, ARemoteSwitchLetsTapsReachTheAdDuringARun) {
    StartLevel(R"({"GADSME_FORCE_CLICABLE_ON_GAMEPLAY": "true"})", StandIns::Answer::Normal);
    binding->SetInteractions(false, true);
    // The same call that gave 0 without the remote switch gives 1 with it.
    EXPECT_EQ(binding->interactionsState, 1);
    TapAd(*boards.front());
    EXPECT_EQ(Clicks(), 1u);
}

TEST_F(BillboardTest, ATapOnAPromotedGameOpensItsPageUnlessItBeganInFrontOfTheBoard) {
    StartLevel(R"({"GADSME_USE_ALL_CROSSPROMO": "true"})", StandIns::Answer::Fail);
    auto& board = *boards.front();
    ASSERT_TRUE(Face(board).ActiveSelf());
    // Something standing between the camera and the board takes the press first.
    auto& post = SceneObject::Create("Post");
    // On the straight line from the camera at z = -12 to the tapped point at z = 12, with the same
    // x and y, so the press meets the post first.
    post.transform().SetPosition({0, 5, 4});
    post.AddComponent<Engine::BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});
    RunFrames(2);
    // Links are compared with this count, so anything opened earlier does not matter.
    const size_t before = Engine::Device::OpenedLinks().size();
    TapAt({0, 5, 12});
    EXPECT_EQ(Engine::Device::OpenedLinks().size(), before);
    EXPECT_FALSE(binding->touchBlockedState);  // The block ends with the press.

    Engine::DestroyNow(post);
    RunFrames(2);
    TapAt({-1.5f, 5.5f, 12});
    const auto links = Engine::Device::OpenedLinks();
    ASSERT_EQ(links.size(), before + 1);
    const auto* info = DisplayAppCrossPromoConfig::GetAppSettingsInfo(board.crossPromoObject->DisplayApp());
    ASSERT_NE(info, nullptr);
    // The slash before and the question mark after make the id match as a whole, so a longer id
    // that merely contains it does not pass.
    EXPECT_NE(links.back().find("/" + info->AppID_GP + "?"), std::string::npos) << links.back();
    EXPECT_NE(links.back().find("c=gadsme_billboard"), std::string::npos) << links.back();
}

TEST_F(BillboardTest, TheRemoteOrderDealsEachGameOnceBeforeAnyComesAgain) {
    std::vector<std::string> errors;
    // Listens from before the start, when the order is read, and keeps only errors about that
    // order, so other messages cannot change the count.
    Engine::Console::MessageLogged().Add([&](const std::string& text, const std::string&, Engine::LogType type) {
        if (type == Engine::LogType::Error && text.find("[GadsmeBinding] Cross Promo order") != std::string::npos) {
            errors.push_back(text);
        }
    });
    StartLevel(R"({"GADSME_CROSSPROMO_ORDER": "CVT_Corvanth;cdr_cadriel;NoSuchGame", )"
               R"("GADSME_USE_ALL_CROSSPROMO": "false"})",
               StandIns::Answer::Fail, 3);
    // Names are matched without regard to case, and the unknown one is dropped with a single error
    // while the two valid ones stay in their order.
    EXPECT_EQ(GadsmeBinding::remoteCrossPromoOrder, (std::vector<App>{App::CVT_Corvanth, App::CDR_Cadriel}));
    EXPECT_EQ(binding->crossPromoOrder, GadsmeBinding::remoteCrossPromoOrder);
    EXPECT_EQ(errors.size(), 1u);
    // Sets, because which of the first two boards gets which game is left open. What counts is
    // that they differ.
    const std::set<App> firstTwo{boards[0]->crossPromoObject->DisplayApp(), boards[1]->crossPromoObject->DisplayApp()};
    EXPECT_EQ(firstTwo, (std::set<App>{App::CVT_Corvanth, App::CDR_Cadriel}));
    EXPECT_TRUE(firstTwo.contains(boards[2]->crossPromoObject->DisplayApp()));
    // The first two boards emptied the round of two games. It was filled again for the third,
    // which took one and left 1.
    EXPECT_EQ(GadsmeBinding::crossPromoPool.size(), 1u);  // The third board began the next round.
}

}  // namespace
}  // namespace BindingTesting
