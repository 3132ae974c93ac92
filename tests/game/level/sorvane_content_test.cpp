// Sorvane's shipped game: the scene "Main" with its first level, the bay, and the flyer on its launch pad.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/content/resources.hpp"
#include "engine/content/template.hpp"
#include "engine/core/store.hpp"
#include "engine/input/input.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/scene/loop.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/characters/ragdoll_controller.hpp"
#include "game/economy/wallet/car_parameter_manager.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/level_select_controller.hpp"
#include "game/flow/multi_project_type_config.hpp"
#include "game/level/scene_target.hpp"
#include "game/level/trigger_reset.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"
#include "game/vehicles/roster/new_car_counter_manager.hpp"
#include "tests/support/engine_test.hpp"

namespace {

/// Where one flight of the shipped flyer ended.
struct Flight {
    float landingZ = 0;     ///< Where the rider first became a ragdoll, m along the level.
    float padMoved = 0;     ///< How far the launch pad moved during the run, m.
    bool tumbled = false;   ///< The rider ended as a physics ragdoll.
    bool runEnded = false;  ///< The vehicle came to its end of the run.
};

class SorvaneContentTest : public Engine::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Engine::Resources::SetRoot(VANTOREL_CONTENT_ROOT);
        Engine::Resources::SetVariant("Sorvane");
        MultiProject::MultiProjectTypeConfig::ForgetInstance();
        // Past the first-run tutorials, whose hand stops the flight while nobody holds the screen.
        Engine::Store::SetInt("attemptsEndCounter", 3);
        Engine::Frame::Start("Main");
        RunSeconds(3);  // The first screen waits for the start logo to go.
    }

    /// One run from the pad: a press after the start, let go at once or held for `holdSeconds` of game time.
    Flight Fly(double holdSeconds) {
        GameManager::Instance()->StartGameplay();
        RunFrames(20);
        auto* pad = Engine::SceneObject::FindFirst<RearWheelDrive>();
        auto* rider = RagdollController::Ins();
        EXPECT_NE(pad, nullptr);
        EXPECT_NE(rider, nullptr);
        if (!pad || !rider) {
            return {};
        }
        const Engine::Vec3 padStart = pad->Rigid()->Position();
        Engine::Input::PressAt({0.5f, 0.4f});
        Flight flight;
        for (int frame = 0; frame < 60 * 40 && !RearWheelDrive::carStopped; ++frame) {
            if (frame == static_cast<int>(holdSeconds * 60)) {
                Engine::Input::Release();
            }
            RunFrames(1);
            if (rider->physicRagdollEnabled && !flight.tumbled) {
                flight.tumbled = true;
                flight.landingZ = rider->position().z;
            }
        }
        Engine::Input::Release();
        flight.padMoved = Engine::Vec3::Distance(pad->Rigid()->Position(), padStart);
        flight.runEnded = RearWheelDrive::carStopped;
        return flight;
    }

    /// One run of level `index` with `level` engine and boost levels bought, flown as a player who never lets up
    /// would: a tap leaves the pad, then eight seconds held and a second and a half let go, over and over, until
    /// the run is decided. True when the flyer dived into the target.
    bool WinsWith(int index, int level) {
        Engine::Store::SetInt("lu1", 1);
        Engine::Store::SetInt("lu2", 1);
        if (index > 0) {
            LevelSelectController::Instance()->ButtonLevel(index);
            RunSeconds(3);
        }
        auto* upgrades = CarParameterManager::Instance();
        if (!upgrades) {
            ADD_FAILURE() << "no upgrades";
            return false;
        }
        upgrades->ChangeEngineVal(level);
        upgrades->ChangeTiresVal(level);
        GameManager::Instance()->StartGameplay();
        RunFrames(20);
        Engine::Input::PressAt({0.5f, 0.4f});
        RunFrames(1);
        Engine::Input::Release();
        RunFrames(30);
        bool won = false;
        for (int frame = 0; frame < 60 * 60 && !RearWheelDrive::carStopped && !TriggerReset::isReseted; ++frame) {
            if (frame % 570 == 0) {
                Engine::Input::PressAt({0.5f, 0.4f});
            } else if (frame % 570 == 480) {
                Engine::Input::Release();
            }
            RunFrames(1);
            won = won || (SceneTarget::Ins() && SceneTarget::Ins()->hitted);
        }
        Engine::Input::Release();
        return won;
    }
};

TEST_F(SorvaneContentTest, AHeldFlightGlidesFromThePadOutOverTheSeaWhereALetGoOneFallsByTheLighthouse) {
    const Flight letGo = Fly(0.1);
    TearDown();
    SetUp();
    const Flight held = Fly(30);
    for (const Flight& flight : {letGo, held}) {
        EXPECT_TRUE(flight.tumbled) << "the rider ends as a body on the ground";
        EXPECT_TRUE(flight.runEnded) << "and the run ends once it lies still";
        EXPECT_LT(flight.padMoved, 0.01f) << "the pad hangs where it is";
    }
    EXPECT_LT(letGo.landingZ, 25) << "a flyer that lets go at once comes down on the home island";
    EXPECT_GT(held.landingZ, 35) << "a held flight glides out over the sea to the islands";
    EXPECT_LT(held.landingZ, 190) << "but, before any upgrade, not yet to the target";
}

TEST_F(SorvaneContentTest, AFullyUpgradedFlightHeldForEverEndsAtTheEdgeOfTheLevelInEveryDirection) {
    // Dragged sideways the flyer rolls into a turn: straight on it leaves over the far island, turned it leaves
    // by a side or curls back. Whichever way, the level's edge must end the attempt: a flight that glides on
    // beyond it never comes down anywhere and leaves the run without an end.
    for (const float drag : {0.0f, 0.2f, -0.2f}) {
        auto* upgrades = CarParameterManager::Instance();
        ASSERT_NE(upgrades, nullptr);
        upgrades->ChangeEngineVal(CarParameterManager::MaxUpgradesLevels);
        upgrades->ChangeTiresVal(CarParameterManager::MaxUpgradesLevels);
        GameManager::Instance()->StartGameplay();
        RunFrames(20);
        auto* rider = RagdollController::Ins();
        ASSERT_NE(rider, nullptr);
        Engine::Input::PressAt({0.5f, 0.4f});
        float farthest = 0;
        for (int frame = 0; frame < 60 * 240 && !TriggerReset::isReseted; ++frame) {
            if (frame == 60 * 3) {
                Engine::Input::MoveTo({0.5f + drag, 0.4f});
            }
            RunFrames(1);
            farthest = std::max(farthest, Engine::Vec3::Distance(rider->position(), {0, 40, 0}));
        }
        Engine::Input::Release();
        EXPECT_TRUE(TriggerReset::isReseted) << "drag " << drag << ": the edge ended the attempt";
        RunSeconds(10);
        EXPECT_FALSE(GameManager::inGameplay) << "drag " << drag << ": and with it the run";
        EXPECT_GT(farthest, 450) << "drag " << drag << ": after a flight that went out to the edge";
        TearDown();
        SetUp();
    }
}

TEST_F(SorvaneContentTest, EachLevelAsksForMoreUpgradesThanTheOneBeforeItAndTheStrongestFlyerStillWinsIt) {
    // From a few boost levels on, a held flight climbs and never comes down by itself, so a target low on its
    // path falls to whatever comes along and one under a high flight is never hit. Each level's target sits where
    // a flyer only reaches it with more climb than the level before asked for, tall enough that a flyer with
    // every upgrade still dives into it.
    struct Case {
        int level;
        int upgrades;
        bool wins;
    };
    for (const Case c : {Case{0, 0, false}, Case{0, 8, true}, Case{1, 8, false}, Case{1, 10, false},
                         Case{1, 14, true}, Case{1, 30, true}, Case{2, 12, false}, Case{2, 14, false},
                         Case{2, 18, true}, Case{2, 30, true}}) {
        EXPECT_EQ(WinsWith(c.level, c.upgrades), c.wins) << "level " << c.level + 1 << " with " << c.upgrades
                                                         << " engine and boost levels";
        TearDown();
        SetUp();
    }
}

TEST_F(SorvaneContentTest, EveryFlyerOfTheGarageIsMadeWithItsRiderOnItsPad) {
    auto* garage = Engine::SceneObject::FindFirst<NewCarCounterManager>();
    ASSERT_NE(garage, nullptr);
    ASSERT_GE(garage->carParameters.size(), 2u);
    for (const auto& entry : garage->carParameters) {
        auto& flyer = Engine::Resources::LoadTemplate("Cars/" + entry.name)->Instantiate();
        flyer.transform().SetPosition({0, 500, 0});
        auto* pad = flyer.GetComponent<RearWheelDrive>();
        ASSERT_NE(pad, nullptr) << entry.name;
        ASSERT_NE(pad->ragdollController.Get(), nullptr) << entry.name;
        EXPECT_EQ(pad->ragdollController->object().Parent(), &flyer) << entry.name;
        Engine::Destroy(flyer);
        RunFrames(1);
    }
}

TEST_F(SorvaneContentTest, ALevelChosenAfterAFlightSeatsTheRiderOnTheNewLevelsPad) {
    // The rider leaves the pad in flight; a level chosen afterwards used to unload him with the old level.
    Engine::Store::SetInt("lu1", 1);
    ASSERT_TRUE(Fly(0.1).runEnded);
    LevelSelectController::Instance()->ButtonLevel(1);
    RunSeconds(3);
    EXPECT_EQ(LevelSelectController::CurrentSelectedLevelIndex(), 1);
    auto* rider = RagdollController::Ins();
    ASSERT_NE(rider, nullptr) << "the rider is still there";
    auto* pad = rider->FindInParents<RearWheelDrive>();
    ASSERT_NE(pad, nullptr) << "on his pad";
    EXPECT_FALSE(rider->physicRagdollEnabled);
    EXPECT_NE(pad->object().scene().Name(), "Level1") << "which stands in the new level";
    const Flight next = Fly(0.1);
    EXPECT_TRUE(next.tumbled) << "and the next flight leaves it";
    EXPECT_TRUE(next.runEnded);
}

}  // namespace
