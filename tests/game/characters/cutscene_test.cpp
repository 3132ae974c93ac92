/*
 * Plays a level's cutscene in a running loop and checks when it may start, how long it lasts and
 * what it changes in the scene. One helper builds a controller with its camera and animator,
 * another adds a ragdoll template with the spring and start point it is hung from. The tests
 * create these while the scene is being set up, run a few frames, call PlayCutscene and then
 * sample the scene at chosen moments of its 3.5 seconds. The playing flag, the win flag, the
 * remote switch and the current target are reached through statics, so each test sets or checks
 * the ones it relies on.
 */
#include <gtest/gtest.h>

#include "engine/animation/animation_player.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/physics3d/joints.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene/transform.hpp"
#include "game/characters/cutscenes_controller.hpp"
#include "game/flow/remote_value.hpp"
#include "tests/game/characters/characters_test.hpp"

namespace {

using Engine::SceneObject;

class CutsceneTest : public CharacterTesting::CharactersTest {
protected:
    /// A controller with its own camera and one animator kept off until the cutscene.
    static CutscenesController& Controller() {
        auto& holder = SceneObject::Create("Cutscene");
        // The holder stays inactive while the camera and the animator are wired and goes live in
        // one step at the end, so the controller does not come up with half of its references
        // unset.
        holder.SetActive(false);
        auto& controller = holder.AddComponent<CutscenesController>();
        auto& camera = SceneObject::Create("Cutscene Camera", &holder);
        controller.camera = Engine::Ref<Engine::Camera>(camera.AddComponent<Engine::Camera>());
        auto& crowd = SceneObject::Create("Crowd", &holder);
        auto& cheer = crowd.AddComponent<Engine::AnimationPlayer>();
        cheer.playAutomatically = false;
        controller.animationsToEnable.emplace_back(cheer);
        holder.SetActive(true);
        return controller;
    }

    /// A ragdoll template of two bodies marked for the cutscene, held by a spring from the gallows.
    static void HangingRagdoll(CutscenesController& controller) {
        auto& ragdoll = SceneObject::Create("Dummy");
        auto& pelvis = Crate("Pelvis", {0, 1, 30}, &ragdoll);
        // Both bodies are kinematic, so the template hangs still and does not fall before the
        // cutscene. The copy made later is expected to be released.
        pelvis.SetKinematic(true);
        auto& neck = Crate("Neck", {0, 2, 30}, &ragdoll);
        neck.SetKinematic(true);
        auto& target = ragdoll.AddComponent<CutscenesTarget>();
        // The marker points at the very object it sits on, so copying the ragdoll copies the
        // marker too. That is why two targets are found once the cutscene runs.
        target.ragdoll = Engine::Ref<SceneObject>(ragdoll);
        target.pelvis = Engine::Ref<Engine::Body>(pelvis);
        target.rigidAnchor = Engine::Ref<Engine::Body>(neck);
        auto& gallows = SceneObject::Create("Gallows");
        gallows.transform().SetPosition({0, 6, 0});
        // A kinematic body is not moved by forces, so the spring can pull on the ragdoll without
        // dragging the gallows down.
        gallows.AddComponent<Engine::Body>().SetKinematic(true);
        controller.springJoint = Engine::Ref<Engine::SpringJoint>(gallows.AddComponent<Engine::SpringJoint>());
        auto& start = SceneObject::Create("Start");
        // Two metres below the gallows at height 6 and 30 m from the template, so the copy has to
        // be moved to hang there.
        start.transform().SetPosition({0, 4, 0});
        controller.startRagdollPosition = Engine::Ref<Engine::Transform>(start.transform());
        controller.useRagdoll = true;
    }
};

TEST_F(CutsceneTest, ItIsAvailableWithAControllerAndTheRemoteSwitchAndAllowedAfterAWin) {
    StartWithScene("Main");
    EXPECT_FALSE(CutscenesController::IsAvailable()) << "no controller in the level";
    Controller();
    EXPECT_TRUE(CutscenesController::IsAvailable());
    // The controller is still in the level, so the switch by itself must be what turns the answer
    // to false. It arrives as text, not as a bool.
    Utils::RemoteValue::RemoteConfigFetchedSuccess({{"GAME_CUTSCENES_ENABLED", "false"}});
    EXPECT_FALSE(CutscenesController::IsAvailable());
    GameManager::win = false;
    EXPECT_FALSE(CutscenesController::IsAllowed());
    GameManager::win = true;
    EXPECT_TRUE(CutscenesController::IsAllowed());
}

TEST_F(CutsceneTest, ItPlaysForItsDelayAndDurationThroughItsOwnCamera) {
    CutscenesController* controller = nullptr;
    StartWithScene("Main", [&] { controller = &Controller(); });
    RunFrames(1);
    SceneObject& camera = controller->camera->object();
    auto& cheer = *controller->animationsToEnable[0];
    EXPECT_FALSE(camera.ActiveSelf());
    EXPECT_FALSE(cheer.Enabled());
    controller->PlayCutscene();
    // Read before any frame has run: the flag is up from the call itself, including the delay
    // before the camera comes on.
    EXPECT_TRUE(CutscenesController::IsPlaying);
    RunSeconds(0.6);
    EXPECT_TRUE(camera.ActiveSelf());
    EXPECT_TRUE(cheer.Enabled());
    // The waits add up to 0.6 + 2.8 = 3.4 s, just short of the end, and the next 0.2 s lead to 3.6
    // s, just past it. The two checks close in on 3.5 s from both sides.
    RunSeconds(2.8);
    EXPECT_TRUE(CutscenesController::IsPlaying) << "3.5 s in all with the defaults";
    RunSeconds(0.2);
    EXPECT_FALSE(CutscenesController::IsPlaying);
    EXPECT_FALSE(camera.ActiveSelf());
}

TEST_F(CutsceneTest, AVehicleWithoutAHappyEndingFigureStillLetsTheCutsceneEnd) {
    // The run waits for the cutscene: a step that has nothing to show must not leave it playing for ever.
    CutscenesController* controller = nullptr;
    WriteRoster();
    StartWithScene("Main", [&] {
        AddRoster();
        controller = &Controller();
        HangingRagdoll(*controller);
        controller->wavingAnimation = true;
        controller->anchor = Engine::Ref<Engine::Transform>(SceneObject::Create("Podium").transform());
    });
    // Frames for the roster to bring its vehicle into the scene; the cutscene is started once the
    // vehicle is known to be there.
    RunFrames(5);
    ASSERT_NE(LoadedVehicle(), nullptr);
    controller->PlayCutscene();
    RunSeconds(1);
    const auto targets = SceneObject::FindAll<CutscenesTarget>();
    ASSERT_EQ(targets.size(), 2u) << "the ragdoll was copied";
    CutscenesTarget& copy = *CutscenesTarget::Ins();
    EXPECT_NE(&copy, targets[0]) << "the copy's marker is the scene's target now";
    EXPECT_EQ(copy.object().Parent(), nullptr);
    EXPECT_FALSE(copy.pelvis->Kinematic());
    // The spring and the end of the line must hold the copy's anchor. Tied to the template's, they
    // would pull at a body that stays where it is, 30 m away.
    EXPECT_EQ(controller->springJoint->connectedBody.Get(), copy.rigidAnchor.Get());
    EXPECT_EQ(controller->endLine.Get(), &copy.rigidAnchor->transform());
    EXPECT_EQ(controller->anchor->object().ChildCount(), 0u) << "no figure to wave";
    // Four seconds in all, past the 3.5 s of the cutscene, so a waving step stuck without a figure
    // would still show as playing.
    RunSeconds(3);
    EXPECT_FALSE(CutscenesController::IsPlaying);
}

TEST_F(CutsceneTest, TheHappyEndingFigureWavesFromItsAnchorInPlaceOfTheVehiclesOwn) {
    CutscenesController* controller = nullptr;
    SceneObject* figure = nullptr;
    WriteRoster();
    StartWithScene("Main", [&] {
        AddRoster();
        controller = &Controller();
        controller->wavingAnimation = true;
        auto& podium = SceneObject::Create("Podium");
        podium.transform().SetPosition({5, 0, 0});
        controller->anchor = Engine::Ref<Engine::Transform>(podium.transform());
    });
    RunFrames(5);
    RearWheelDrive* car = LoadedVehicle();
    ASSERT_NE(car, nullptr);
    // Added once the vehicle has loaded, because the figure has to be a child of that vehicle and
    // be set as its happy ending object before the cutscene starts.
    figure = &SceneObject::Create("Happy", &car->object());
    figure->AddComponent<Engine::AnimationPlayer>().playAutomatically = false;
    car->happyEndingObject = Engine::Ref<SceneObject>(*figure);
    controller->PlayCutscene();
    RunSeconds(1);
    SceneObject& podium = controller->anchor->object();
    // Fatal because the next line takes the first child. The vehicle keeps its own figure,
    // switched off, while the copy under the podium is the one seen.
    ASSERT_EQ(podium.ChildCount(), 1u);
    SceneObject& copy = podium.Child(0);
    EXPECT_TRUE(copy.ActiveSelf());
    EXPECT_FALSE(figure->ActiveSelf());
    EXPECT_NEAR(copy.transform().Forward().z, -1, 1e-4f) << "it looks along world -z, at the camera";
    SceneObject* cameraAnchor = copy.Find("camera anchor");
    ASSERT_NE(cameraAnchor, nullptr);
    // Compared in world height: the anchor sits 2 m above the origin of the copy, wherever the
    // podium stands.
    EXPECT_NEAR(cameraAnchor->transform().Position().y, copy.transform().Position().y + 2, 1e-4f);
}

}  // namespace
