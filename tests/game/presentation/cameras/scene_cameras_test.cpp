/*
 * Checks several independent cameras that share a scene with the follow rig: the TV viewpoints, a
 * limited follow camera, an orbit camera and a slider that springs back. The setup always makes
 * the rig and a car at z = 30, which the rig targets, and each test adds its own camera through a
 * callback. Tests then move the car or a control, step time and read where the camera ended up.
 */
#include <gtest/gtest.h>

#include "engine/physics3d/collider.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/selectable.hpp"
#include "game/flow/game_manager.hpp"
#include "game/presentation/camera_move.hpp"
#include "game/presentation/cameras/look_at_helpers.hpp"
#include "game/presentation/cameras/scene_cameras.hpp"
#include "game/presentation/cameras/tv_cameras.hpp"
#include "game/screens/board_manager.hpp"
#include "tests/game/presentation/presentation_test.hpp"

namespace {

using Engine::SceneObject;
using Engine::Vec3;

/// "Main" with the follow camera's rig following a car, and whatever `build` adds.
class SceneCamerasTest : public PresentationTesting::PresentationTest {
protected:
    void Start(std::function<void()> build = {}) {
        StartWithScene("Main", [this, build] {
            SceneObject::Create("Boards").AddComponent<BoardManager>();
            SceneObject::Create("GameManager").AddComponent<GameManager>();
            auto& rig = SceneObject::Create("Camera Rig");
            follow = &rig.AddComponent<CameraMove>();
            follow->cam = &SceneObject::Create("Main Camera", &rig).AddComponent<Engine::Camera>();
            car = &SceneObject::Create("Car");
            car->transform().SetPosition({0, 1, 30});
            follow->target = &car->transform();
            // Runs last, when the car and the rig already exist, so a callback can use `car` as
            // the orbit test does.
            if (build) {
                build();
            }
        });
        RunFrames(1);
    }

    CameraMove* follow = nullptr;
    SceneObject* car = nullptr;
};

TEST_F(SceneCamerasTest, TheTvButtonCyclesItsViewpointsAndTheEditorStepReturnsToTheFollowCamera) {
    TVCamerasController* tv = nullptr;
    Start([&] {
        auto& cameraObject = SceneObject::Create("TV");
        cameraObject.AddComponent<Engine::Camera>();
        auto& controller = SceneObject::Create("TVs");
        tv = &controller.AddComponent<TVCamerasController>();
        tv->tvCamera = &cameraObject.AddComponent<TVCamera>();
        // These lists run in parallel: the same index in each describes one viewpoint.
        tv->cameraDeltaPos = {{0, 2, -5}, {3, 1, 0}, {0, 10, 0}};
        tv->lerp = {0, 1, 1};
        tv->lerpSpeed = {12, 12, 12};
        tv->cameraName = {"Rear", "Side", "Top"};
    });
    std::vector<int> steps;
    for (int i = 0; i < 3; ++i) {
        tv->SwitchCamera();
        steps.push_back(tv->currentCameraIndex);
    }
    // Starting from index 0, three presses give 1, 2 and then wrap to 0, without passing through
    // the follow camera.
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 0}));

    steps.clear();
    for (int i = 0; i < 4; ++i) {
        tv->SwitchCameraInEditor();
        steps.push_back(tv->currentCameraIndex);
        if (tv->currentCameraIndex >= 0) {
            EXPECT_FALSE(follow->Cam()->Enabled());
        }
    }
    // The editor step has one stop more than the button: after the last viewpoint comes -1, which
    // stands for the follow camera, and then 0 again.
    EXPECT_EQ(steps, (std::vector<int>{1, 2, -1, 0}));
    EXPECT_FALSE(follow->Cam()->Enabled());
    // From index 0, three steps go 1, 2, -1, which ends on the follow camera with the TV object
    // switched off.
    tv->SwitchCameraInEditor();
    tv->SwitchCameraInEditor();
    tv->SwitchCameraInEditor();
    EXPECT_EQ(tv->currentCameraIndex, -1);
    EXPECT_TRUE(follow->Cam()->Enabled());
    EXPECT_FALSE(tv->tvCamera->object().ActiveSelf());
}

TEST_F(SceneCamerasTest, AViewpointWithoutChaseRidesOnTheTarget) {
    TVCamera* camera = nullptr;
    Start([&] { camera = &SceneObject::Create("TV").AddComponent<TVCamera>(); });
    camera->SetCamera(false, {0, 2, -5}, 12);
    EXPECT_EQ(camera->transform().Parent(), &car->transform());
    EXPECT_FALSE(camera->Chasing());
    car->transform().SetPosition({0, 1, 60});
    RunFrames(2);
    // As a child of the car the camera moves rigidly with it, so 60 - 5 gives 55 almost exactly
    // after two frames.
    EXPECT_NEAR(camera->transform().Position().z, 55, 1e-3f);

    camera->SetCamera(true, {0, 2, -5}, 12);
    // The chase needs the camera detached, or it would be carried along with the car. It then
    // eases toward 90 - 5 = 85, hence the two seconds and the wider tolerance.
    EXPECT_EQ(camera->transform().Parent(), nullptr);
    car->transform().SetPosition({0, 1, 90});
    RunSeconds(2);
    EXPECT_NEAR(camera->transform().Position().z, 85, 0.1f) << "the chase reaches the point behind the target";
}

TEST_F(SceneCamerasTest, ALimitIsArmedOnlyOnceTheCameraIsWithinIt) {
    CameraFollow* side = nullptr;
    Start([&] {
        auto& object = SceneObject::Create("Side");
        object.transform().SetPosition({-5, 0, 0});
        side = &object.AddComponent<CameraFollow>();
        side->limitsMinMax_X = {0, 10};
    });
    side->SetTarget(&car->transform());
    car->transform().SetPosition({-5, 0, 0});
    // Only the x limit is asked for. The camera stands at -5, outside 0 to 10, so the limit waits;
    // arming it now would snap the camera to 0.
    side->UseLimits(true, false, false);
    EXPECT_FALSE(side->canUseLimits_X);
    float lowest = 1e9f;
    for (int step = 0; step < 40; ++step) {
        // The car goes from -5 to 14.5 in steps of 0.5, so it enters the range and then runs past
        // the upper limit.
        car->transform().SetPosition({-5 + step * 0.5f, 0, 0});
        RunFrames(3);
        if (side->canUseLimits_X) {
            // Only positions with the limit armed count. Were it not to arm, `lowest` would stay
            // at 1e9 and pass its check, so the flag is checked as well.
            lowest = std::min(lowest, side->transform().Position().x);
        }
    }
    EXPECT_TRUE(side->canUseLimits_X);
    EXPECT_GE(lowest, 0);
    EXPECT_FLOAT_EQ(side->transform().Position().x, 10) << "held at the upper limit";
}

TEST_F(SceneCamerasTest, AnOrbitPulledBehindAWallShortensItsDistance) {
    CameraOrbit* orbit = nullptr;
    Start([&] {
        auto& wall = SceneObject::Create("Wall");
        // The wall fills z = 26.75 to 27.25, between the orbit camera at 25 and the car at 30, so
        // the full distance of 5 is blocked.
        wall.transform().SetPosition({0, 1, 27});
        wall.AddComponent<Engine::BoxCollider>().size = {10, 10, 0.5f};
        auto& object = SceneObject::Create("Orbit");
        object.transform().SetPosition({0, 1, 25});
        orbit = &object.AddComponent<CameraOrbit>();
        orbit->target = &car->transform();
    });
    RunFrames(3);
    EXPECT_LT(orbit->distance, 5);
    EXPECT_GT(orbit->distance, 0);
}

TEST_F(SceneCamerasTest, ACameraSliderSpringsBackInAQuarterSecond) {
    Engine::Scrollbar* bar = nullptr;
    Start([&] {
        auto& object = SceneObject::Create("Slider");
        bar = &object.AddComponent<Engine::Scrollbar>();
        object.AddComponent<CameraScrollbar>();
    });
    bar->SetValue(1);
    RunSeconds(0.2);
    EXPECT_GT(bar->Value(), 0);
    // 0.2 + 0.07 is 0.27 s, just past the quarter second, when the value must be exactly zero and
    // not merely close.
    RunSeconds(0.07);
    EXPECT_FLOAT_EQ(bar->Value(), 0);
}

}  // namespace
