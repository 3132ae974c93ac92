/*
 * Runs the follow camera against a box body that coasts without gravity, and checks the framing,
 * the values each state sets and the edge cases of shake, tilt and finish. Most tests build a
 * small rig by hand; the last one loads the real scene and takes the camera through a whole run.
 * The usual path is to set a velocity, switch the camera's state, let simulated time pass and
 * project the car into the viewport, where 0 to 1 spans the screen. Win, liveOps and the variant
 * are shared by the whole process, so they are set before the scene that depends on them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/content/resources.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene/loop.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/multi_project_type_config.hpp"
#include "game/modes/gameplay_anim_controller.hpp"
#include "game/presentation/camera_move.hpp"
#include "game/screens/board_manager.hpp"
#include "tests/game/presentation/presentation_test.hpp"

namespace {

using Engine::SceneObject;
using Engine::Vec3;
using State = CameraMove::State;

/// "Main" with the follow camera's rig and a stand-in vehicle: a box body that coasts along +z.
class CameraMoveTest : public PresentationTesting::PresentationTest {
protected:
    // The win flag is static, and while it is set the camera refuses states such as landing, so a
    // value left by an earlier test would upset the ones that follow.
    void SetUp() override {
        PresentationTest::SetUp();
        GameManager::win = false;
        GameManager::liveOps = false;
    }

    // Builds the scene and runs three frames so that the rig has started before a test touches it.
    // Without a body the camera still gets its target, and only targetRigid stays unset; the body
    // pointer is filled either way, so the car can still be moved and measured.
    void StartMain(bool withBody = true) {
        StartWithScene("Main", [this, withBody] {
            SceneObject::Create("Boards").AddComponent<BoardManager>();
            SceneObject::Create("GameManager").AddComponent<GameManager>();
            auto& rig = SceneObject::Create("Camera Rig");
            rig.transform().SetEulerAngles({-55, 5, 0});
            camera = &rig.AddComponent<CameraMove>();
            camera->deltaVector0 = {0, 9, 0};
            camera->deltaVector1 = {0, 13, 0};
            // A trigger reports overlaps without pushing anything, and the kinematic body keeps
            // physics from moving the rig, which the camera code places itself.
            auto& volume = rig.AddComponent<Engine::SphereCollider>();
            volume.radius = 1.2f;
            volume.SetTrigger(true);
            rig.AddComponent<Engine::Body>().kinematic = true;
            auto& lens = SceneObject::Create("Main Camera", &rig);
            // The lens sits 9 up the rig's own y axis and is turned by 90 degrees to look back
            // down it, so what the rig stands on is what the picture centres on.
            lens.transform().SetLocalPosition({0, 9, 0});
            lens.transform().SetLocalEulerAngles({90, 0, 0});
            lens.AddComponent<Engine::Camera>();

            auto& car = SceneObject::Create("Car");
            car.transform().SetPosition({0, 1, 0});
            car.AddComponent<Engine::BoxCollider>().size = {2, 1, 4};
            body = &car.AddComponent<Engine::Body>();
            // Without gravity a velocity set by a test keeps its direction, so the car needs no
            // road under it.
            body->useGravity = false;
            body->mass = 1200;
            camera->target = &car.transform();
            if (withBody) {
                camera->targetRigid = body;
            }
        });
        RunFrames(3);
    }

    /// Where the car shows in the camera's view: x and y across the screen, z ahead of the lens.
    Vec3 CarOnScreen() const { return camera->Cam()->WorldToViewportPoint(body->transform().Position()); }

    CameraMove* camera = nullptr;
    Engine::Body* body = nullptr;
};

TEST_F(CameraMoveTest, TheRigIsFoundAndStartsOnTheMenuView) {
    StartMain();
    ASSERT_NE(camera->Cam(), nullptr);
    EXPECT_EQ(camera->Cam()->object().Tag(), CameraMove::MainCameraTag);
    EXPECT_EQ(camera->cameraState, State::start);
    EXPECT_TRUE(camera->Enabled()) << "the game manager's start switched it on";
    // The two shake tables differ in length, and the test that ends a shake at index 6 depends on
    // it.
    EXPECT_EQ(camera->shakeRotationDelta.size(), 5u);
    EXPECT_EQ(camera->shakeRotationDeltaTrans.size(), 7u);
}

TEST_F(CameraMoveTest, TheCarStaysInFrameAllTheWayDownTheRoad) {
    StartMain();
    camera->SetState(State::downhill);
    body->SetVelocity({0, 0, 25});
    // Checked every second, not just at the end, so that a car which leaves the frame and comes
    // back is noticed. At 25 m/s it covers about 100 m in the four seconds.
    for (int second = 0; second < 4; ++second) {
        RunSeconds(1);
        const Vec3 onScreen = CarOnScreen();
        EXPECT_GT(onScreen.z, 0) << "in front of the lens after " << second + 1 << " s";
        EXPECT_GT(onScreen.x, 0.1f);
        EXPECT_LT(onScreen.x, 0.9f);
        EXPECT_GT(onScreen.y, 0.1f);
        EXPECT_LT(onScreen.y, 0.9f);
    }
    const float behind = body->transform().Position().z - camera->transform().Position().z;
    // At 25 m/s a gap of 3 m is a lag of about 0.12 s.
    EXPECT_LT(std::fabs(behind), 3.0f) << "the rig keeps up with the car";
    // The lens starts at 9 and deltaVector1 asks for 13, so a height above 9.5 shows that it has
    // left its resting offset.
    EXPECT_GT(camera->camTrans->LocalPosition().y, 9.5f) << "the camera backs off as the speed grows";
}

TEST_F(CameraMoveTest, TakeOffAndFlightKeepTheCarInView) {
    StartMain();
    // The climb goes on through the landing state as well, because nothing here brakes the car:
    // after 3 s it is about 18 m higher and 66 m further on. The margins are therefore wider than
    // on the road.
    body->SetVelocity({0, 6, 22});
    camera->SetState(State::jump);
    RunSeconds(1.5);
    camera->SetState(State::landing);
    RunSeconds(1.5);
    const Vec3 onScreen = CarOnScreen();
    EXPECT_GT(onScreen.z, 0);
    EXPECT_GT(onScreen.x, 0.05f);
    EXPECT_LT(onScreen.x, 0.95f);
    EXPECT_GT(onScreen.y, 0.05f);
    EXPECT_LT(onScreen.y, 0.95f);
}

TEST_F(CameraMoveTest, EachStateSetsItsSpeedsAndView) {
    // The four numbers of a row follow the order of the fields: Seftavi's landing turns at 4,
    // eases its field of view at 1 and its local position at 0.01, and aims for 45 degrees.
    const struct {
        const char* game;
        State state;
        float speed, fovRate, localRate, fov;
    } cases[] = {
        {"Marvesh", State::beforeJump, 2, 1, 1, 90},
        {"Sorvane", State::beforeJump, 2, 1, 1, 90},
        {"Quillon", State::beforeJump, 2, 1, 1, 90},
        {"Gastellan", State::downhill, 2, 2, 1, 60},
        {"Marvesh", State::downhill, 4, 0.75f, 1, 120},
        {"Marvesh", State::landing, 8, 1, 1, 60},
        {"Seftavi", State::landing, 4, 1, 0.01f, 45},
        {"Marvesh", State::closeToTarget, 4, 1, 1, 60},
        {"Marvesh", State::startLiveOps, 16, 2, 6, 90},
    };
    for (const auto& c : cases) {
        // The variant comes before StartMain, and the scene is built anew for each row, so no row
        // inherits speeds from the one before.
        SetVariant(c.game);
        StartMain();
        // Gives every row the same state to come from. In the downhill rows the second call
        // repeats the state, and the values must survive that.
        camera->SetState(State::downhill);
        camera->SetState(c.state);
        EXPECT_FLOAT_EQ(camera->speed, c.speed) << c.game << " " << static_cast<int>(c.state);
        EXPECT_FLOAT_EQ(camera->speedFieldOfViewChange, c.fovRate) << c.game << " " << static_cast<int>(c.state);
        EXPECT_FLOAT_EQ(camera->camLocalPosSpeed, c.localRate) << c.game << " " << static_cast<int>(c.state);
        EXPECT_FLOAT_EQ(camera->targetFieldOfView, c.fov) << c.game << " " << static_cast<int>(c.state);
    }
}

TEST_F(CameraMoveTest, TakeOffSpeedsTheTurnUpAndWidensTheView) {
    StartMain();
    camera->SetState(State::downhill);
    camera->SetState(State::jump);
    EXPECT_FLOAT_EQ(camera->targetFieldOfView, 100);
    EXPECT_FLOAT_EQ(camera->currentTargetRotationIncrementDelta, 20);
    // The view angle and the increment are set at once, but the turn rate eases. The float
    // comparison leaves almost no slack, so the easing has to arrive at 32 and not merely come
    // near it.
    RunSeconds(8);
    EXPECT_FLOAT_EQ(camera->speed, 32) << "eased to the flight's turn rate";
}

TEST_F(CameraMoveTest, AfterAWinOnlyTheFinishIsTakenAndTheFirstTakeOffIsKept) {
    StartMain();
    body->transform().SetPosition({0, 1, 10});
    camera->SetState(State::jump);
    body->transform().SetPosition({0, 1, 30});
    camera->SetState(State::jump);
    // The second jump, made at z = 30, must not overwrite the place of the first one at z = 10.
    EXPECT_FLOAT_EQ(camera->jumpPos.z, 10);

    GameManager::win = true;
    camera->SetState(State::landing);
    EXPECT_EQ(camera->cameraState, State::jump);
    camera->SetState(State::finish);
    EXPECT_EQ(camera->cameraState, State::finish);
    // The flag outlives the test, so it is put back here as well as in SetUp.
    GameManager::win = false;
}

TEST_F(CameraMoveTest, TheCustomLookPointIsRefusedOnceTheRunWindsDown) {
    StartMain();
    camera->SetState(State::landing);
    camera->SetCustomLookAtTarget(true, {1, 2, 3});
    EXPECT_FALSE(camera->useCustomLookAtTarget);
    // The refusal belongs to the state and is not remembered: back in downhill the same call is
    // accepted.
    camera->SetState(State::downhill);
    camera->SetCustomLookAtTarget(true, {1, 2, 3});
    EXPECT_TRUE(camera->useCustomLookAtTarget);
}

// After a revive the race stands where the route has turned; the start state turns the rig with the racer's
// heading, and the camera must stay on the racer through the menu until the race goes on.
TEST_F(CameraMoveTest, AfterARaceReviveTheMenuViewStaysOnTheRacer) {
    SetVariant("Seftavi");
    StartMain();
    auto& race = SceneObject::Create("Race");
    auto* racer = &race.AddComponent<GameplayAnimController>();
    racer->playerObject = &body->transform();
    body->transform().SetPosition({20, 1, 100});
    // The turned heading matters: with a car still facing +z, a rig that ignored the heading would
    // pass as well. The car gets no velocity, so any drift across the screen during the four
    // seconds comes from the camera.
    body->transform().SetEulerAngles({0, -35, 0});
    RunFrames(1);
    camera->SetPositionForGameplayAfterRevive();
    for (int second = 0; second < 4; ++second) {
        RunSeconds(1);
        const Vec3 onScreen = CarOnScreen();
        EXPECT_GT(onScreen.z, 0) << second;
        EXPECT_TRUE(onScreen.x > 0.2f && onScreen.x < 0.8f && onScreen.y > 0.1f && onScreen.y < 0.9f)
            << "after " << second + 1 << " s: " << onScreen.x << ", " << onScreen.y;
    }
}

TEST_F(CameraMoveTest, SomeGamesLookAtTheFinishFromHigher) {
    SetVariant("Torvik");
    StartMain();
    camera->SetFinishTargetCameraPos({1, 2, 3});
    // This variant adds 1.75 to the height: 2 + 1.75 = 3.75.
    EXPECT_FLOAT_EQ(camera->finishTargetCameraPos.y, 3.75f);
    // Switched without a new scene, so the call has to look at the variant each time it is made.
    SetVariant("Marvesh");
    camera->SetFinishTargetCameraPos({1, 2, 3});
    EXPECT_FLOAT_EQ(camera->finishTargetCameraPos.y, 2);
}

TEST_F(CameraMoveTest, WithoutABodyTheMenuViewHoldsStill) {
    StartMain(false);
    // Set by hand so that any easing during the ten frames would show as a change.
    camera->Cam()->fieldOfView = 40;
    const Vec3 before = camera->transform().Position();
    RunFrames(10);
    EXPECT_FLOAT_EQ(camera->Cam()->fieldOfView, 40) << "not even the field of view eases";
    EXPECT_FLOAT_EQ(camera->transform().Position().z, before.z);
}

TEST_F(CameraMoveTest, TheFieldOfViewSnapsOnceClose) {
    StartMain();
    camera->SetState(State::beforeJump);
    // 0.04 short of the 90 degrees that beforeJump aims for. Easing by a fraction of the gap would
    // still be short after one frame, so the exact match needs the final snap.
    camera->Cam()->fieldOfView = 89.96f;
    RunFrames(1);
    EXPECT_FLOAT_EQ(camera->Cam()->fieldOfView, 90);
}

TEST_F(CameraMoveTest, TheFinishOrbitSpeedsUpToItsCeiling) {
    StartMain();
    camera->SetState(State::finish);
    // Half a degree below the ceiling, which one second is enough to cover. The second value
    // starts above the ceiling and must be cut to 40 within a single frame, not eased back.
    camera->currentTargetRotationIncrementDelta = 39.5f;
    RunSeconds(1);
    EXPECT_FLOAT_EQ(camera->currentTargetRotationIncrementDelta, 40);
    camera->currentTargetRotationIncrementDelta = 55;
    RunFrames(1);
    EXPECT_FLOAT_EQ(camera->currentTargetRotationIncrementDelta, 40) << "dropped at once";
}

// The shake starts with lookAtTarget set and ends with it cleared, so the index reached in one
// table meets the other. Index 6 is the last of seven angles but lies beyond index 4, the last of
// five; the camera must then go to its resting angles without reading there.
TEST_F(CameraMoveTest, ShakeOffAfterTheRigsLongerTableRestsTheCameraLevel) {
    StartMain();
    camera->SetState(State::downhill);
    camera->lookAtTarget = true;
    camera->SetShake(true);
    camera->currentShakeDeltaIndex = 6;  // The rig's table has seven angles, the camera's five.
    camera->lookAtTarget = false;
    camera->SetShake(false);
    EXPECT_FALSE(camera->Shake());
    const Vec3 euler = camera->camTrans->LocalEulerAngles();
    EXPECT_NEAR(euler.x, 90, 0.01f);
    EXPECT_NEAR(std::fmod(euler.z + 360, 360), 0, 0.01f);
}

TEST_F(CameraMoveTest, SceneryInsideTheVolumeTiltsTheViewUpAndItLevelsAgain) {
    StartMain();
    camera->SetState(State::downhill);
    auto& wall = SceneObject::Create("Wall");
    // The car stands still, so the rig stays inside the wall for the whole second.
    wall.transform().SetPosition(camera->transform().Position());
    wall.AddComponent<Engine::BoxCollider>().size = {4, 4, 4};
    RunSeconds(1);
    EXPECT_EQ(camera->triggerCount, 1);
    EXPECT_GT(camera->triggerRotateAdd.x, 1) << "the tilt lifts the pitch toward level";
    // Moving the wall away ends the overlap, which takes the count back to 0; only then can the
    // added tilt die out. It fades over time, hence the 3 s and the small tolerance.
    wall.transform().SetPosition({200, 0, 0});
    RunSeconds(3);
    EXPECT_EQ(camera->triggerCount, 0);
    EXPECT_LT(std::fabs(camera->triggerRotateAdd.x), 0.05f);
}

}  // namespace

namespace {

using Engine::SceneObject;
using Engine::Vec3;
using State = CameraMove::State;

/// The shipped scene "Main" of Marvesh, with a stand-in vehicle put at the start of the first level.
class ShippedCameraTest : public Engine::Testing::EngineTest {
protected:
    // This fixture rests directly on the engine's, so it chooses the content root and the variant
    // itself. The config instance is forgotten last, so that one left by an earlier test is not
    // used for this scene.
    void SetUp() override {
        EngineTest::SetUp();
        Engine::Resources::SetRoot(VANTOREL_CONTENT_ROOT);
        Engine::Resources::SetVariant("Marvesh");
        MultiProject::MultiProjectTypeConfig::ForgetInstance();
    }
};

// Takes one camera through the states in the order of a run, since each stage starts from the
// position and angles the last one left. The moment passed to the check names the stage that
// failed.
TEST_F(ShippedCameraTest, TheShippedRigKeepsACarInFrameFromStartToRest) {
    Engine::Frame::Start("Main");
    RunFrames(5);
    CameraMove* camera = CameraMove::Instance();
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(camera->Cam(), nullptr);
    auto& car = SceneObject::Create("Car");
    car.transform().SetPosition({0, 1, 0});
    car.AddComponent<Engine::BoxCollider>().size = {2, 1, 4};
    auto& body = car.AddComponent<Engine::Body>();
    body.useGravity = false;
    // The scene is already running when the car appears, so the camera has to take up a target
    // given after its own start.
    camera->target = &car.transform();
    camera->targetRigid = &body;
    const auto expectInFrame = [&](const char* moment) {
        const Vec3 onScreen = camera->Cam()->WorldToViewportPoint(car.transform().Position());
        EXPECT_GT(onScreen.z, 0) << moment;
        EXPECT_TRUE(onScreen.x > 0.05f && onScreen.x < 0.95f && onScreen.y > 0.05f && onScreen.y < 0.95f)
            << moment << ": " << onScreen.x << ", " << onScreen.y;
    };
    RunSeconds(1);
    expectInFrame("on the menu");
    EXPECT_EQ(camera->triggerCount, 0) << "the volume is around the lens, not the car";
    auto& wall = SceneObject::Create("Wall");
    // Put at the lens, not at the rig's origin, because in this scene the trigger volume surrounds
    // the lens.
    wall.transform().SetPosition(camera->Cam()->transform().Position());
    wall.AddComponent<Engine::BoxCollider>().size = {3, 3, 3};
    RunFrames(3);
    EXPECT_EQ(camera->triggerCount, 1) << "scenery at the lens";
    wall.transform().SetPosition({300, 0, 0});
    RunFrames(3);
    EXPECT_EQ(camera->triggerCount, 0);
    camera->SetState(State::downhill);
    body.SetVelocity({0, 0, 20});
    RunSeconds(2);
    expectInFrame("down the ramp");
    camera->SetState(State::beforeJump);
    RunSeconds(0.5);
    camera->SetState(State::jump);
    body.SetVelocity({0, 7, 24});
    RunSeconds(1.5);
    expectInFrame("in flight");
    camera->SetState(State::landing);
    body.SetVelocity({0, 0, 6});
    RunSeconds(1.5);
    expectInFrame("braking");
    body.SetVelocity({});
    // The look point is handed over before the state changes, so the finish view has it from its
    // first frame.
    camera->SetFinishTargetCameraPos(car.transform().Position());
    camera->SetState(State::finish);
    RunSeconds(3);
    expectInFrame("at rest");
}

}  // namespace
