// Drag steering on a vehicle the garage made: a level's own range, and the start of a run.

#include <gtest/gtest.h>

#include "engine/content/resources.hpp"
#include "engine/input/input.hpp"
#include "engine/physics3d/constant_force.hpp"
#include "engine/render/screen.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/flow/game_manager.hpp"
#include "game/screens/board_manager.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"
#include "game/vehicles/steering/rigid_move_custom_per_level.hpp"
#include "game/vehicles/steering/rigid_move_on_input.hpp"
#include "tests/game/vehicles/roster/roster_test.hpp"

namespace {

using Engine::SceneObject;

/// "Main" with its screens, the run's manager and a garage whose vehicles steer by drag.
class SteeringRunTest : public RosterTesting::RosterTest {
protected:
    void TearDown() override {
        // Lets go of the press that a test may still hold before the base class takes the scene
        // down.
        Engine::Input::Release();
        RosterTest::TearDown();
    }

    // Sets the screen width, writes the vehicle files and the garage, and then starts the scene,
    // so the files are there when the garage reads them. The level is built last inside the scene,
    // after the boards and the manager.
    void StartWithLevel(std::function<void()> level) {
        Engine::Screen::SetSize(1080, 1920);
        for (const char* name : {"A", "B", "C", "D", "S"}) {
            // The vehicles bring a downward force of 500, so a level that replaces it can be told
            // apart from one that does nothing.
            Write(std::string("Cars/") + name + ".yaml",
                  std::string("name: Car") + name +
                      "\ncomponents:\n  - Body: {kinematic: true}\n  - ConstantForce: {force: [0, -500, 0]}\n"
                      "  - RearWheelDrive: {}\n  - RigidMoveOnInput: {}\n");
        }
        WriteGarage();
        Start([this, level] {
            SceneObject::Create("Boards").AddComponent<BoardManager>();
            manager = &SceneObject::Create("GameManager").AddComponent<GameManager>();
            level();
        });
        car = Garage().CarScript();
        ASSERT_NE(car, nullptr);
        steering = car->GetComponent<RigidMoveOnInput>();
        ASSERT_NE(steering, nullptr);
    }

    GameManager* manager = nullptr;
    RearWheelDrive* car = nullptr;
    RigidMoveOnInput* steering = nullptr;
};

TEST_F(SteeringRunTest, ALevelsOwnRangeAndDownForceReachTheVehicleWhenItArrives) {
    StartWithLevel([] {
        auto& level = SceneObject::Create("Level");
        // The range component wakes up with its fields already set, because the level is switched
        // on after they are written.
        level.SetActive(false);
        auto& range = level.AddComponent<RigidMoveCustomPerLevel>();
        range.moveRangeMinMax = 7;
        range.useCustomConstantForce = true;
        level.SetActive(true);
    });
    EXPECT_EQ(steering->moveRangeMinMax, 7);
    // The test turns on the custom force without giving a value, so 11000 comes from the component
    // itself and must replace the 500 of the vehicle file.
    EXPECT_EQ(car->ConstForce()->force, (Engine::Vec3{0, -11000, 0}));
    EXPECT_TRUE(RigidMoveOnInput::CanMove);
}

TEST_F(SteeringRunTest, APressHeldWhenTheRunStartsCountsFromWhereThePointerIs) {
    StartWithLevel([] {});
    EXPECT_FALSE(steering->Enabled()) << "idle before the run";
    int starts = 0;
    RigidMoveOnInput::OnStartSteeringEvent.Add([&starts] { ++starts; });
    // The press comes a frame before the start, while the steering is still off and cannot note
    // it. Taking up the pointer therefore has to happen when the run begins.
    Engine::Input::PressAt({0.3f, 0.5f});
    RunFrames(1);
    manager->StartGameplay();
    ASSERT_TRUE(GameManager::inGameplay);
    EXPECT_TRUE(steering->Enabled());
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(steering->wasInputDown);
    // 0.3 of the 1080 pixels is 324.
    EXPECT_NEAR(steering->startMousePosX, 324, 0.5f);
    Engine::Input::MoveTo({0.5f, 0.5f});
    RunFrames(1);
    // From 0.3 to 0.5 is a fifth of the screen, which is the full range of 5. Counted from the
    // middle, the same move would give 0.
    EXPECT_NEAR(steering->moveTarget, 5, 0.01f) << "the drag counts from the held press";
}

}  // namespace
