/*
 * Runs level obstacles through simulated frames and checks where they stand, or how far they have
 * turned, at chosen moments. Each test builds its pieces in the callback given to StartWithScene,
 * keeps a pointer to what it watches, then moves time on with RunSeconds or RunFrames and reads
 * the transform. The slider test also switches GameManager::inGameplay and the simulated finger,
 * and the order of those switches is what it checks.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/input.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/flow/game_manager.hpp"
#include "game/level/moving_obstacles.hpp"
#include "tests/game/level/level_test.hpp"

namespace {

using Engine::SceneObject;
using Engine::Vec3;
using LevelTesting::LevelTest;

using MovingObstaclesTest = LevelTest;

TEST_F(MovingObstaclesTest, AShuttleTravelsOutPausesAndComesBackOnTheGameClock) {
    ObstacleMove* shuttle = nullptr;
    StartWithScene("Main", [&] {
        auto& end = SceneObject::Create("End");
        end.transform().SetPosition({10, 0, 0});
        auto& gate = SceneObject::Create("Gate");
        shuttle = &gate.AddComponent<ObstacleMove>();
        shuttle->endPosTrans = end.transform();
        shuttle->animationTime = 2;
        shuttle->intervalTime = 1;
    });
    const auto& gate = shuttle->transform();
    // Times count from the start of the scene, not from the previous sample. The tolerance is wide
    // while the gate moves and tight while it rests, since a frame more or less shifts only a
    // moving gate.
    struct Sample {
        double atSeconds;
        float x;
        float tolerance;
    };
    // 2 s out, 1 s still at the end, 2 s back, 1 s still at the start.
    const Sample samples[] = {{1, 5, 0.4f},   {2.1, 10, 0.01f}, {2.9, 10, 0.01f}, {4.1, 5, 0.6f},
                              {5.1, 0, 0.01f}, {5.9, 0, 0.01f}, {7.1, 5, 0.6f}};
    double elapsed = 0;
    for (const auto& s : samples) {
        // RunSeconds takes a duration, so the absolute times become differences: between 2.1 and
        // 2.9 it runs 0.8 s. The cycle is 6 s long, so the sample at 7.1 s falls 1.1 s into the
        // second trip out.
        RunSeconds(s.atSeconds - elapsed);
        elapsed = s.atSeconds;
        EXPECT_NEAR(gate.Position().x, s.x, s.tolerance) << "at " << s.atSeconds << " s";
    }
}

TEST_F(MovingObstaclesTest, AOneShotShuttleMakesOneTripAndIsGone) {
    SceneObject* gate = nullptr;
    StartWithScene("Main", [&] {
        auto& end = SceneObject::Create("End");
        end.transform().SetPosition({0, 4, 0});
        gate = &SceneObject::Create("Gate");
        auto& shuttle = gate->AddComponent<ObstacleMove>();
        shuttle.endPosTrans = end.transform();
        shuttle.onShot = true;
    });
    RunSeconds(1.5);
    // The component goes at the end of the trip while the gate object stays there; the second wait
    // would show a trip back.
    EXPECT_EQ(gate->GetComponent<ObstacleMove>(), nullptr);
    EXPECT_NEAR(gate->transform().Position().y, 4, 1e-4);
    RunSeconds(1);
    EXPECT_NEAR(gate->transform().Position().y, 4, 1e-4);
}

TEST_F(MovingObstaclesTest, ASliderWaitsForTheRunAndTheFirstReleaseAndDiesAwayWhenStopped) {
    MoveObject* slider = nullptr;
    StartWithScene("Main", [&] {
        slider = &SceneObject::Create("Slider").AddComponent<MoveObject>();
        slider->moveVector = {0, 0, 1};
        slider->speed = 6;
        slider->moveOnlyInGameplay = true;
        slider->moveOnTouchUp = true;
    });
    // At first neither condition holds, then only the run is on. The exact zero below shows that
    // no step was taken in either stretch.
    GameManager::inGameplay = false;
    RunSeconds(0.5);
    GameManager::inGameplay = true;
    Engine::Input::PressAt({0.5f, 0.5f});
    RunSeconds(0.5);
    EXPECT_EQ(slider->transform().Position().z, 0);  // In the run, but the finger is still down.
    Engine::Input::Release();
    RunSeconds(1);
    // 6 m/s: the speed, not the longer move vector, caps each frame's step.
    EXPECT_NEAR(slider->transform().Position().z, 6, 0.25f);
    slider->Stop(4);
    RunFrames(1);
    // Stop(4) takes 4 off the vector's length per second: one frame of 1/60 s leaves about 0.933,
    // and zero comes after a quarter of a second, well within the next 2 s.
    EXPECT_NEAR(slider->moveVector.Length(), 1 - 4.0f / 60, 1e-3);
    RunSeconds(2);
    EXPECT_FALSE(slider->Enabled());
    EXPECT_EQ(slider->moveVector, Vec3{});
    const float stoppedAt = slider->transform().Position().z;
    RunSeconds(0.5);
    EXPECT_EQ(slider->transform().Position().z, stoppedAt);
}

TEST_F(MovingObstaclesTest, AShortMoveVectorCapsEachFramesStep) {
    MoveObject* slider = nullptr;
    StartWithScene("Main", [&] {
        slider = &SceneObject::Create("Slider").AddComponent<MoveObject>();
        slider->moveVector = {0, 0, 0.005f};
        slider->forceDontWaitingForGameplay = true;
    });
    RunFrames(60);  // The whole 5 mm each frame, less than the 1/60 m the speed allows.
    EXPECT_NEAR(slider->transform().Position().z, 60 * 0.005f, 1e-4);
}

TEST_F(MovingObstaclesTest, RockersAndSwingsKeepToTheirAngles) {
    ObstacleRotate* rocker = nullptr;
    Obstacle* swing = nullptr;
    StartWithScene("Main", [&] {
        rocker = &SceneObject::Create("Rocker").AddComponent<ObstacleRotate>();
        swing = &SceneObject::Create("Swing").AddComponent<Obstacle>();
        swing->moveType = Obstacle::MoveType::swing;
        swing->swingAngle = 30;
    });
    float rockMin = 0;
    float rockMax = 0;
    float swingMin = 0;
    float swingMax = 0;
    for (int frame = 0; frame < 60 * 12; ++frame) {
        RunFrames(1);
        // Angles are read as 0 to 360, so a tilt of -20 arrives as 340. Without 340 - 360 = -20
        // the minimum would never fall below zero.
        auto signedAngle = [](float degrees) { return degrees > 180 ? degrees - 360 : degrees; };
        const float rock = signedAngle(rocker->transform().LocalEulerAngles().x);
        const float tilt = signedAngle(swing->transform().EulerAngles().z);
        rockMin = std::min(rockMin, rock);
        rockMax = std::max(rockMax, rock);
        swingMin = std::min(swingMin, tilt);
        swingMax = std::max(swingMax, tilt);
        if (frame == 119) {
            EXPECT_NEAR(rock, 0, 0.5f);  // A whole rock to and fro every 2 s.
        }
    }
    EXPECT_NEAR(rockMin, -20, 0.1f);
    EXPECT_NEAR(rockMax, 20, 0.1f);
    // This end pose lies 15 degrees beyond the swing's own angle, -(30 + 15) = -45, so turning
    // back 15 degrees short of it gives the -30 expected below.
    EXPECT_EQ(swing->swing0, Engine::Quat::AngleAxis(-45, Vec3::Forward()));
    // It turns back within 15 degrees of each end.
    EXPECT_NEAR(swingMin, -30, 1.5f);
    EXPECT_NEAR(swingMax, 30, 1.5f);
}

}  // namespace
