/*
 * Checks the components that work beside the follow camera: scene settings that write into it, a
 * far plane for a level, a zone that blocks its drag and a simpler driver that takes over its rig.
 * They act on the camera's public fields and on static ones such as BlockRotateInput, so the tests
 * read the results there. The fixture builds the rig first and then calls the test's own builder,
 * which lets the extra components start together with the camera.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/camera.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/event_trigger.hpp"
#include "game/characters/animation_beginning_game.hpp"
#include "game/flow/game_manager.hpp"
#include "game/presentation/camera_move.hpp"
#include "game/presentation/camera_move_simple.hpp"
#include "game/presentation/cameras/camera_companions.hpp"
#include "game/screens/board_manager.hpp"
#include "tests/game/presentation/presentation_test.hpp"

namespace {

using Engine::SceneObject;
using State = CameraMove::State;

/// "Main" with the follow camera's rig and whatever `build` adds.
class CameraCompanionsTest : public PresentationTesting::PresentationTest {
protected:
    // The builder runs after rig and follow are set, so it can add components to the rig itself;
    // an empty one is skipped. Locals that it fills may be used once Start has returned.
    void Start(std::function<void()> build = {}) {
        StartWithScene("Main", [this, build] {
            SceneObject::Create("Boards").AddComponent<BoardManager>();
            SceneObject::Create("GameManager").AddComponent<GameManager>();
            rig = &SceneObject::Create("Camera Rig");
            follow = &rig->AddComponent<CameraMove>();
            auto& lens = SceneObject::Create("Main Camera", rig);
            lens.transform().SetLocalPosition({0, 9, 0});
            lens.transform().SetLocalEulerAngles({90, 0, 0});
            lens.AddComponent<Engine::Camera>();
            if (build) {
                build();
            }
        });
        RunFrames(2);
    }

    SceneObject* rig = nullptr;
    CameraMove* follow = nullptr;
};

TEST_F(CameraCompanionsTest, SceneSettingsWriteTheTurnRateAlwaysAndTheRestWhenSwitched) {
    CameraParameters* parameters = nullptr;
    Start([&] {
        parameters = &SceneObject::Create("Settings").AddComponent<CameraParameters>();
        parameters->changeCameraDeltaVector1 = true;
        parameters->deltaVector1 = {0, 20, 0};
        // Given without its switch, so it must not reach the camera, while deltaVector1 with its
        // switch must.
        parameters->deltaVector2 = {0, 99, 0};
        parameters->changeFarClipPlane = true;
    });
    // The test supplies neither a turn rate nor a far distance: 1000 and 1500 come from the
    // settings component, and the turn rate has no switch to ask for it.
    EXPECT_FLOAT_EQ(CameraMove::AutoRotationSpeed, 1000);
    EXPECT_EQ(follow->deltaVector1, (Engine::Vec3{0, 20, 0}));
    EXPECT_NE(follow->deltaVector2, (Engine::Vec3{0, 99, 0}));
    EXPECT_FLOAT_EQ(follow->Cam()->farClip, 1500);
}

TEST_F(CameraCompanionsTest, AfterTheIntroTheLerpRampsAndTheJumpOffsetsComeLater) {
    CameraParameters* parameters = nullptr;
    Start([&] {
        parameters = &SceneObject::Create("Settings").AddComponent<CameraParameters>();
        parameters->changeCameraLerpOnJump = true;
        // With a straight curve from 0 to 1 the speed equals the share of the ramp that has
        // passed. The ramp lasts 2 s, so after 1 s it is about 1 / 2 = 0.5, and at 2.02 s it has
        // reached 1.
        parameters->cameraLerpCurve = Engine::Curve::Linear(0, 0, 1, 1);
        parameters->changeCameraDeltaVector2OnJump = true;
        parameters->deltaVector2OnJump = {0, 30, -4};
    });
    AnimationBeginningGame::OnAnimationEnded.Raise();
    // Read before any frame has run: the event itself sets the starting speed and switches the
    // camera to the lerp method.
    EXPECT_FLOAT_EQ(follow->CameraLerpSpeed, 0.1f);
    EXPECT_TRUE(follow->useLerpUpdatePosMethod);
    RunSeconds(1);
    EXPECT_GT(follow->CameraLerpSpeed, 0.4f);
    EXPECT_LT(follow->CameraLerpSpeed, 0.6f);
    EXPECT_EQ(follow->deltaVector2, (Engine::Vec3{0, 30, -4})) << "0.7 s after the intro";
    RunSeconds(1.02);
    EXPECT_FLOAT_EQ(follow->CameraLerpSpeed, 1);

    // The event is static and outlives the scene, so a handler left behind would be called for a
    // destroyed object.
    Engine::DestroyNow(parameters->object());
    EXPECT_EQ(AnimationBeginningGame::OnAnimationEnded.Count(), 0u);
}

TEST_F(CameraCompanionsTest, TheLevelsFarPlaneSkipsOrthographicCameras) {
    // Built without the fixture's rig, so the map's camera is the only one and front() is sure to
    // return it. Were it not skipped, its far plane would read 4000.
    StartWithScene("Main", [] {
        auto& view = SceneObject::Create("Map");
        auto& camera = view.AddComponent<Engine::Camera>();
        camera.orthographic = true;
        camera.farClip = 300;
        SceneObject::Create("Level").AddComponent<CameraFarPerLevel>().customCameraFar = 4000;
    });
    RunFrames(1);
    EXPECT_FLOAT_EQ(Engine::Camera::AllCameras().front()->farClip, 300);
}

TEST_F(CameraCompanionsTest, AFingerOnAnIgnoreZoneBlocksTheDragUntilLifted) {
    CameraRotateInputIgnore* zone = nullptr;
    Engine::EventTrigger* trigger = nullptr;
    Start([&] {
        auto& button = SceneObject::Create("Slider");
        trigger = &button.AddComponent<Engine::EventTrigger>();
        zone = &button.AddComponent<CameraRotateInputIgnore>();
    });
    std::vector<std::string> reactions;
    // These handlers stand for the reactions of the widget that shares the object with the zone.
    // They record the order, which shows whether a press reached the trigger or only the zone.
    trigger->pointerDown.Handlers().Add([&] { reactions.push_back("down"); });
    trigger->pointerUp.Handlers().Add([&] { reactions.push_back("up"); });
    Engine::PointerEventData press;
    zone->OnPointerDown(press);
    EXPECT_TRUE(CameraMove::BlockRotateInput);
    // The block must last as long as the finger stays down and not run out by itself.
    RunSeconds(1);
    EXPECT_TRUE(CameraMove::BlockRotateInput);
    zone->OnPointerUp(press);
    EXPECT_FALSE(CameraMove::BlockRotateInput);
    EXPECT_TRUE(reactions.empty()) << "the zone's own events are not the trigger's";
    zone->ForcePointerDown();
    EXPECT_TRUE(CameraMove::BlockRotateInput);
    zone->ForcePointerUp();
    EXPECT_FALSE(CameraMove::BlockRotateInput);
    EXPECT_EQ(reactions, (std::vector<std::string>{"down", "up"})) << "a replay runs the widget's authored reactions";
}

TEST_F(CameraCompanionsTest, TheSimpleDriverKeepsTheOffsetOfStatesWithoutOneAndResetsTheChild) {
    CameraMoveSimple* simple = nullptr;
    Start([&] {
        // The driver shares the rig with the follow camera and has to switch that one off, or both
        // would move the same transform.
        simple = &rig->AddComponent<CameraMoveSimple>();
        simple->downhillParameters.cameraDelta = {0, 5, -8};
        simple->downhillParameters.positionLerpSpeed = 7;
    });
    RunSeconds(1);
    ASSERT_TRUE(simple->Running());
    EXPECT_FALSE(follow->Enabled()) << "the follow camera's own motion stays off";
    simple->UpdateState(State::downhill, false);
    // Moved by hand so that the reset can be seen: the next change of state must put the child
    // back to zero within the call, as no frame runs in between.
    rig->transform().Child(0).SetLocalPosition({1, 2, 3});
    // No offset was set for this state, so the one from downhill and its lerp speed of 7 stay in
    // force.
    simple->UpdateState(State::beforeJump, false);
    EXPECT_EQ(simple->currentCameraDelta, (Engine::Vec3{0, 5, -8}));
    EXPECT_FLOAT_EQ(simple->positionLerpSpeed, 7);
    EXPECT_EQ(rig->transform().Child(0).LocalPosition(), (Engine::Vec3{}));
    const Engine::Vec3 resting = rig->transform().Position();
    RunSeconds(0.5);
    EXPECT_EQ(rig->transform().Position(), resting) << "with no vehicle loaded it waits";
}

}  // namespace
