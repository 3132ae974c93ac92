/*
 * Checks when a point-of-view camera takes over from the follow camera, how it chases a target,
 * and how it stops or hands back. The setup returns once the chase has begun, but with no target,
 * so tests that need movement assign the rider afterwards. The finish is signalled through the
 * follow rig's state and the reset through a static flag on GameManager. What happens at the
 * finish depends on the switch passed to the setup.
 */
#include <gtest/gtest.h>

#include "engine/render/camera.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/flow/game_manager.hpp"
#include "game/presentation/camera_move.hpp"
#include "game/presentation/cameras/camera_pov.hpp"
#include "game/screens/board_manager.hpp"
#include "game/vehicles/roster/new_car_counter_manager.hpp"
#include "tests/game/presentation/presentation_test.hpp"

namespace {

using Engine::SceneObject;

/// "Main" with the follow camera's rig, the roster (no vehicle loaded) and the point-of-view camera.
class CameraPovTest : public PresentationTesting::PresentationTest {
protected:
    void Start(bool stayAtFinish = false) {
        StartWithScene("Main", [this, stayAtFinish] {
            SceneObject::Create("Boards").AddComponent<BoardManager>();
            SceneObject::Create("GameManager").AddComponent<GameManager>();
            SceneObject::Create("Roster").AddComponent<NewCarCounterManager>();
            auto& rig = SceneObject::Create("Camera Rig");
            follow = &rig.AddComponent<CameraMove>();
            auto& lens = SceneObject::Create("Main Camera", &rig);
            lens.transform().SetLocalEulerAngles({90, 0, 0});
            // The rig is given its lens by hand, as the tests ask follow->Cam() which of the two
            // cameras is on.
            follow->cam = &lens.AddComponent<Engine::Camera>();
            auto& pov = SceneObject::Create("POV");
            camera = &pov.AddComponent<CameraPOV>();
            camera->myCam = &SceneObject::Create("Lens", &pov).AddComponent<Engine::Camera>();
            camera->delta = {0, 2, -5};
            camera->dontSwitchToNormalCamAtGameplayEnd = stayAtFinish;
            rider = &SceneObject::Create("Rider");
            rider->transform().SetPosition({0, 1, 20});
        });
        // The chase may take some frames to begin. The cap of 120 makes a camera that doesn't
        // start fail the assertion below and not loop forever.
        for (int i = 0; i < 120 && !camera->Chasing(); ++i) {
            RunFrames(1);
        }
        ASSERT_TRUE(camera->Chasing());
    }

    CameraMove* follow = nullptr;
    CameraPOV* camera = nullptr;
    SceneObject* rider = nullptr;
};

TEST_F(CameraPovTest, BeforeTheVehicleHasLoadedItWaitsWhereItIs) {
    Start();
    EXPECT_FALSE(follow->Cam()->Enabled()) << "the follow camera gives way";
    const Engine::Vec3 before = camera->transform().Position();
    RunSeconds(1);
    EXPECT_EQ(camera->transform().Position(), before);
    EXPECT_FALSE(camera->target);
}

TEST_F(CameraPovTest, AtTheFinishItHandsBackInTheSameFrame) {
    Start();
    camera->target = &rider->transform();
    RunSeconds(0.5);
    // The rider at z = 20 with an offset of -5 draws the camera from z = 0 toward 15; passing 1 is
    // enough to show that it was chasing before the finish.
    EXPECT_GT(camera->transform().Position().z, 1);
    follow->SetState(CameraMove::State::finish);
    RunFrames(1);
    EXPECT_TRUE(follow->Cam()->Enabled());
    EXPECT_FALSE(camera->object().ActiveSelf());
}

TEST_F(CameraPovTest, StayingAtTheFinishDriftsOutMoreAndMoreSlowly) {
    Start(true);
    camera->target = &rider->transform();
    camera->afterFinishDelta = {0, 50, -50};
    follow->SetState(CameraMove::State::finish);
    RunSeconds(10);
    EXPECT_TRUE(camera->object().ActiveSelf());
    // The drift speed must have fallen below 0.66 after ten seconds without dropping under zero,
    // which would turn the drift back.
    EXPECT_GE(camera->finishDeltaChangeSpeed, 0);
    EXPECT_LT(camera->finishDeltaChangeSpeed, 0.66f);
    EXPECT_LT(camera->delta.y, 50) << "the drift stops short of a far offset";
    EXPECT_GT(camera->myCam->fieldOfView, 60);
}

TEST_F(CameraPovTest, AResetTriggerStopsTheChaseWithinThreeEighthsOfASecond) {
    Start();
    camera->target = &rider->transform();
    GameManager::triggerResetInvoked = true;
    // Three eighths of a second is 0.375, so at 0.4 s the speed must be exactly zero.
    RunSeconds(0.4);
    EXPECT_FLOAT_EQ(camera->speed, 0);
    const Engine::Vec3 stopped = camera->transform().Position();
    // The rider jumps 60 further on, so a camera still chasing even slightly would leave the
    // stopped position.
    rider->transform().SetPosition({0, 1, 80});
    RunSeconds(0.5);
    EXPECT_EQ(camera->transform().Position(), stopped);
}

}  // namespace
