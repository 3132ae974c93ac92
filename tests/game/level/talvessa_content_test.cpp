// Talvessa's shipped game: the scene "Main" with its quarry and its rooftops, and the stuntman on his spring plate.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "engine/content/resources.hpp"
#include "engine/core/store.hpp"
#include "engine/input/input.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/render/screen.hpp"
#include "engine/scene/loop.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/bindings/double_earnings_manager.hpp"
#include "game/characters/ragdoll_controller.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/level_select_controller.hpp"
#include "game/flow/level_versions/level_upgrades.hpp"
#include "game/flow/multi_project_type_config.hpp"
#include "game/level/trigger_reset.hpp"
#include "game/screens/gui_rect_anim.hpp"
#include "game/screens/power_indicator.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"
#include "tests/game/level/thrown_rider_test.hpp"
#include "tests/support/engine_test.hpp"

namespace {

constexpr float kQuarryFloor = -22;  ///< Height of the quarry floor, m.
constexpr int kRooftops = 1;         ///< The level of the crane over the old town.

class TalvessaContentTest : public ThrownRiderTest {
protected:
    void SetUp() override { StartAt(0); }

    /// A fresh start of the game on the level with `prefsID`.
    void StartAt(int prefsID) { ThrownRiderTest::StartAt("Talvessa", prefsID); }
};

TEST_F(TalvessaContentTest, APunchWithoutUpgradesFallsShortOnTheQuarryFloorAndTheStrongestReachesTheTarget) {
    const Throw weakest = Launch(false);
    TearDown();
    SetUp();
    const Throw strongest = Launch(true);
    for (const Throw& thrown : {weakest, strongest}) {
        EXPECT_TRUE(thrown.tumbled) << "the stuntman leaves the plate as a body";
        EXPECT_LT(thrown.releaseZ, 1.5f) << "and turns into it on the plate, where the glove hits him";
        EXPECT_TRUE(thrown.runEnded) << "the run ends once he lies still";
    }
    EXPECT_FALSE(weakest.won) << "a first throw never reaches the target";
    EXPECT_GT(weakest.restZ, 15) << "but it clears the foot of the pillar";
    EXPECT_GT(weakest.restY, kQuarryFloor - 0.5f) << "and he lies on the floor, not under it";
    EXPECT_TRUE(strongest.won) << "the top of the upgrades carries him into the target";
}

TEST_F(TalvessaContentTest, TheLaunchMeterAndTheDoubleEarningsOfferBothShowOnTheMenu) {
    auto* meter = Engine::SceneObject::FindFirst<PowerIndicator>(true);
    auto* earnings = DoubleEarningsManager::Instance();
    ASSERT_NE(meter, nullptr);
    ASSERT_NE(earnings, nullptr);
    auto* meterSlide = meter->GetComponent<GuiRectAnim>();
    ASSERT_NE(meterSlide, nullptr);
    meterSlide->ShowImmediately();
    earnings->buttonRectAnim->ShowImmediately();
    earnings->doubleEarningsCommonIndicator->ShowImmediately();
    RunFrames(2);
    const auto box = [](const Engine::SceneObject& object) {
        return object.GetComponent<Engine::RectTransform>()->ScreenRect();
    };
    const Engine::Rect meterBox = box(meter->object());
    const Engine::Rect screen{0, 0, static_cast<float>(Engine::Screen::Width()),
                              static_cast<float>(Engine::Screen::Height())};
    EXPECT_TRUE(screen.Overlaps(meterBox));
    EXPECT_FALSE(meterBox.Overlaps(box(earnings->buttonRectAnim->object()))) << "the offer leaves the meter in sight";
    EXPECT_FALSE(meterBox.Overlaps(box(earnings->doubleEarningsCommonIndicator->object())))
        << "and so does the running multiplier's badge";
    for (const char* shown : {"Upgrades", "Play", "TopBar", "Title/Name", "Title/Ribbon"}) {
        const auto* object = meter->object().Parent()->Find(shown);
        ASSERT_NE(object, nullptr) << shown;
        EXPECT_FALSE(meterBox.Overlaps(box(*object))) << shown;
    }
    // The store's buttons come on the menu after the first run; the meter must leave them in sight and in reach.
    const auto* storeButtons = Engine::SceneObject::FindNamed("StoreButtons");
    ASSERT_NE(storeButtons, nullptr);
    for (const char* button : {"Store", "Wheel", "Box"}) {
        const auto* object = storeButtons->Find(button);
        ASSERT_NE(object, nullptr) << button;
        EXPECT_FALSE(meterBox.Overlaps(box(*object))) << button;
    }
}

TEST_F(TalvessaContentTest, TheLaunchMetersPercentageNamesTheColourTheMarkerStandsIn) {
    // While the marker swings the meter shows the power in steps of ten; a still of the menu must read the same as
    // the bar: green where it says 100 %, yellow at 90 %, red at 80 %.
    auto* meter = Engine::SceneObject::FindFirst<PowerIndicator>(true);
    ASSERT_NE(meter, nullptr);
    meter->GetComponent<GuiRectAnim>()->ShowImmediately();
    const auto* power = meter->object().Find("Power");
    ASSERT_NE(power, nullptr);
    const auto colourAt = [&](float x) -> std::string {
        for (const char* segment : {"Red L", "Yellow L", "Green", "Yellow R", "Red R"}) {
            const auto* rect =
                meter->object().Find(std::string("Bar/") + segment)->GetComponent<Engine::RectTransform>();
            const float middle = rect->anchoredPosition.x, half = rect->sizeDelta.x * 0.5f;
            if (x >= middle - half && x <= middle + half) {
                return std::string(segment).substr(0, std::string(segment).find(' '));
            }
        }
        return "none";
    };
    const std::map<std::string, std::string> readout{{"Green", "100%"}, {"Yellow", "90%"}, {"Red", "80%"}};
    std::map<std::string, int> seen;
    for (int step = 0; step <= 60; ++step) {
        for (int frame = 0; frame < 2; ++frame) {  // The percentage is written in the frame after the marker.
            meter->t = step / 60.0f;               // One end of the bar to the other.
            RunFrames(1);
        }
        const std::string colour = colourAt(meter->indicator->LocalPosition().x);
        ASSERT_TRUE(readout.count(colour)) << "the marker at x " << meter->indicator->LocalPosition().x;
        EXPECT_EQ(power->GetComponent<Engine::Text>()->text, readout.at(colour))
            << "the marker at x " << meter->indicator->LocalPosition().x << " in " << colour;
        ++seen[colour];
    }
    EXPECT_EQ(seen.size(), 3u) << "the swing crosses every colour";
}

TEST_F(TalvessaContentTest, TheLaunchMetersMarkerStaysBelowItsTitleAndPercentageAlongTheWholeBar) {
    auto* meter = Engine::SceneObject::FindFirst<PowerIndicator>(true);
    ASSERT_NE(meter, nullptr);
    meter->GetComponent<GuiRectAnim>()->ShowImmediately();
    meter->gameplayStarted = true;  // The marker stays where it is put.
    const auto box = [&](const char* path) {
        const auto* object = meter->object().Find(path);
        EXPECT_NE(object, nullptr) << path;
        return object ? object->GetComponent<Engine::RectTransform>()->ScreenRect() : Engine::Rect{};
    };
    for (const Engine::Vec3& end : {meter->minPos, meter->maxPos, (meter->minPos + meter->maxPos) * 0.5f}) {
        meter->indicator->SetLocalPosition(end);
        RunFrames(1);
        for (const char* marker : {"Bar/Marker", "Bar/Marker/Tip"}) {
            for (const char* text : {"Title", "Power"}) {
                EXPECT_FALSE(box(marker).Overlaps(box(text))) << marker << " over " << text << " at x " << end.x;
            }
        }
    }
}

TEST_F(TalvessaContentTest, TheRooftopsTakeAFewUpgradedThrowsAndTheStrongestReachesTheTarget) {
    Throw thrown[3];
    const float upgrades[] = {0, 6};  // None, and about those that took the quarry.
    for (int i = 0; i < 3; ++i) {
        TearDown();
        StartAt(kRooftops);
        ASSERT_NE(LevelUpgrades::Ins(), nullptr);
        EXPECT_EQ(LevelUpgrades::Ins()->object().scene().Name(), "Level2");
        thrown[i] = i < 2 ? Launch(false, upgrades[i]) : Launch(true);
        EXPECT_TRUE(thrown[i].tumbled) << i;
        EXPECT_TRUE(thrown[i].runEnded) << i;
    }
    EXPECT_FALSE(thrown[0].won) << "a first throw never reaches the billboard";
    EXPECT_FALSE(thrown[1].won) << "nor one with the upgrades that took the quarry";
    EXPECT_TRUE(thrown[2].won) << "the top of the upgrades carries him into the target";
}

TEST_F(TalvessaContentTest, ALevelChosenAfterARunKeepsTheStuntmanAndHeIsThrownAgainFromTheNewLevel) {
    // The level select switches the level inside "Main"; the stuntman, thrown off his plate by the run before, was
    // left in the old level and went with it.
    Engine::Store::SetInt("lu1", 1);
    const Throw before = Launch(false);
    ASSERT_TRUE(before.runEnded);
    LevelSelectController::Instance()->ButtonLevel(kRooftops);
    RunSeconds(3);
    ASSERT_NE(LevelUpgrades::Ins(), nullptr);
    EXPECT_EQ(LevelUpgrades::Ins()->object().scene().Name(), "Level2");
    auto* rider = RagdollController::Ins();
    ASSERT_NE(rider, nullptr) << "the stuntman is still there";
    EXPECT_FALSE(rider->physicRagdollEnabled) << "and stands on his plate again";
    const Throw after = Launch(false);
    EXPECT_TRUE(after.tumbled) << "the next throw leaves the new level's plate";
    EXPECT_TRUE(after.runEnded);
}

TEST_F(TalvessaContentTest, AStuntmanThrownOutOfEitherLevelInAnyDirectionEndsTheRunAtItsEdge) {
    // The levels had only a fall reset under the quarry and the town; a body thrown far over a wall or past the far
    // end came down beyond it and fell for ever, and the run never ended.
    struct Case {
        int level;
        Engine::Vec3 toss;  ///< m/s; the level runs along +z.
        const char* way;
    };
    const Case cases[] = {
        {0, {0, 30, 160}, "far past the quarry's end"},
        {0, {70, 60, 10}, "over the quarry's right wall"},
        {0, {-70, 60, 10}, "over its left wall"},
        {0, {0, 60, -70}, "back over the pillar"},
        {1, {0, 30, 170}, "far past the last roof"},
        {1, {-90, 40, 20}, "off the side of the town"},
        {1, {0, 400, 0}, "up into the sky"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        TearDown();
        StartAt(c.level);
        const Throw thrown = Launch(false, 0, c.toss);
        EXPECT_TRUE(thrown.tumbled);
        EXPECT_TRUE(TriggerReset::isReseted) << "the level's edge took him";
        RunSeconds(10);
        EXPECT_FALSE(GameManager::inGameplay) << "and ended the run";
        EXPECT_FALSE(thrown.won);
        // Behind the result page he stays where he left the world, every part of him.
        auto* rider = RagdollController::Ins();
        ASSERT_NE(rider, nullptr);
        std::vector<Engine::Vec3> stopped;
        for (const auto& body : rider->ragdollChildsRigids) {
            stopped.push_back(body->Position());
        }
        RunSeconds(3);
        for (size_t i = 0; i < stopped.size(); ++i) {
            EXPECT_LT(Engine::Vec3::Distance(rider->ragdollChildsRigids[i]->Position(), stopped[i]), 0.01f)
                << rider->ragdollChildsRigids[i]->object().Name();
        }
    }
}

}  // namespace
