/*
 * Checks how a ball camera zooms, holds still and catches up, by stepping a small scene through
 * time and reading the camera's public values. The shared setup leaves the camera without a
 * target, so a test that wants it to follow must assign the ball first. The landing comes from the
 * follow rig's state, while an event is asked of the ball camera itself. The distance factor and
 * follow speed are static, so they are read through the class and not the instance.
 */
#include <gtest/gtest.h>

#include "engine/render/camera.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/flow/game_manager.hpp"
#include "game/presentation/camera_move.hpp"
#include "game/presentation/cameras/camera_controller.hpp"
#include "game/screens/board_manager.hpp"
#include "tests/game/presentation/presentation_test.hpp"

namespace {

using Engine::SceneObject;

/// The ball camera beside the follow camera's rig, whose state it reads, and an older camera it replaces.
class BallCameraTest : public PresentationTesting::PresentationTest {
protected:
    void Start() {
        StartWithScene("Main", [this] {
            SceneObject::Create("Boards").AddComponent<BoardManager>();
            SceneObject::Create("GameManager").AddComponent<GameManager>();
            auto& rig = SceneObject::Create("Camera Rig");
            follow = &rig.AddComponent<CameraMove>();
            SceneObject::Create("Main Camera", &rig).AddComponent<Engine::Camera>();
            old = &SceneObject::Create("Old Camera");
            auto& view = SceneObject::Create("Ball Camera");
            camera = &view.AddComponent<CameraController>();
            camera->oldCamera = old;
            camera->usePos = true;
            camera->useRot = true;
            ball = &SceneObject::Create("Ball");
            ball->transform().SetPosition({0, 1, 10});
        });
        RunFrames(1);
    }

    CameraMove* follow = nullptr;
    CameraController* camera = nullptr;
    SceneObject* old = nullptr;
    SceneObject* ball = nullptr;
};

TEST_F(BallCameraTest, WithoutATargetNothingMovesAndTheOldCameraIsHidden) {
    // Being static, the factor can be set before any camera exists; the 1 expected after Start
    // shows that coming up resets it.
    CameraController::cameraTriggerDistanceCameraFactor = 3;
    Start();
    EXPECT_FALSE(old->ActiveSelf());
    EXPECT_FLOAT_EQ(CameraController::cameraTriggerDistanceCameraFactor, 1);
    RunSeconds(1);
    EXPECT_EQ(camera->transform().Position(), (Engine::Vec3{}));
}

TEST_F(BallCameraTest, TheLandingZoomGoesInForTwoAndAHalfSecondsThenBackOut) {
    Start();
    camera->target = &ball->transform();
    follow->SetState(CameraMove::State::landing);
    RunFrames(1);
    EXPECT_NEAR(camera->distanceCameraFactorTarget, 0.45f, 0.01f);
    RunSeconds(1);
    EXPECT_NEAR(camera->distanceCameraFactorTarget, 0.3f, 0.01f);
    EXPECT_NEAR(camera->positionOffsetTarget.x, 1, 0.05f);
    // This is about 3 s after landing, past the two and a half seconds of zoom, so the factor has
    // left 0.3 but may still be on its way back to 0.45.
    RunSeconds(2);
    EXPECT_GT(camera->distanceCameraFactorTarget, 0.3f);
    RunSeconds(1);
    EXPECT_NEAR(camera->distanceCameraFactorTarget, 0.45f, 0.01f);
    EXPECT_LT(camera->positionOffsetTarget.x, 0.5f);
    EXPECT_GT((camera->transform().Position() - ball->transform().Position()).Length(), 0.5f);
}

TEST_F(BallCameraTest, AnEventHoldsThePointThenCatchesUpSlowly) {
    Start();
    camera->target = &ball->transform();
    RunSeconds(1);
    camera->ShowEventMode(1, 2);
    EXPECT_FLOAT_EQ(CameraController::cameraTriggerDistanceCameraFactor, 2);
    // Taken before the ball jumps 30 ahead, so equality half a second later means the point
    // ignored the jump.
    const Engine::Vec3 held = camera->currTargetPosition;
    ball->transform().SetPosition({0, 1, 40});
    RunSeconds(0.5);
    EXPECT_EQ(camera->currTargetPosition, held);
    // 0.5 + 0.55 is 1.05 s, just past the one-second event, which catches the follow speed near
    // the bottom of its climb back to 1.
    RunSeconds(0.55);
    EXPECT_NEAR(CameraController::cameraFollowSpeed, 0.1f, 0.03f);
    EXPECT_FLOAT_EQ(CameraController::cameraTriggerDistanceCameraFactor, 1);
    RunSeconds(2.8);
    EXPECT_FLOAT_EQ(CameraController::cameraFollowSpeed, 1);
}

}  // namespace
