/*
 * Checks anchors found by key, the giant's level that steers the camera around the intro, the
 * handler that acts on the chosen tool, and calls delayed on a component. Scenes are built in the
 * StartWithScene callback and run for a few frames before anything is checked. Where the tests
 * drive the intro or a tool choice, they raise static events, which outlive any one scene, so
 * several tests look at what happens once the listener has gone. The camera's zoom factor is
 * static too and is the shared state by which the pull-back steps are judged.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/animation/animation_clip.hpp"
#include "engine/animation/animation_player.hpp"
#include "engine/scene/transform.hpp"
#include "game/characters/animation_beginning_game.hpp"
#include "game/characters/ragdoll_skeleton.hpp"
#include "game/level/anchors.hpp"
#include "game/level/selected_tool_handler.hpp"
#include "game/level/utility.hpp"
#include "game/presentation/camera_move.hpp"
#include "game/screens/pre_gameplay_board.hpp"
#include "tests/game/level/level_test.hpp"

namespace {

using Engine::SceneObject;
using LevelTesting::LevelTest;

using AnchorsTest = LevelTest;

// The active decoy's key differs only in case, so a lookup that ignored case or skipped inactive
// objects could return "Other" or nothing instead of the hidden pelvis.
TEST_F(AnchorsTest, AnAnchorIsFoundByItsExactKeyAlsoWhenItsObjectIsInactive) {
    StartWithScene("Main", [] {
        auto& hidden = SceneObject::Create("Hidden Pelvis");
        hidden.AddComponent<GOTarget>().key = "AnimBeginPelvis";
        hidden.SetActive(false);
        SceneObject::Create("Other").AddComponent<GOTarget>().key = "animbeginpelvis";
    });
    RunFrames(1);
    Engine::Transform* found = GOTarget::FindTarget("AnimBeginPelvis");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->object().Name(), "Hidden Pelvis");
    EXPECT_EQ(GOTarget::FindTarget("Nobody"), nullptr);
}

TEST_F(AnchorsTest, AFollowerFindsItsAnchorInTheVehicleLoadedLaterAndKeepsToIt) {
    WriteRoster();
    // Written after WriteRoster so that this text is what the file holds when the vehicle loads.
    // Gravity is off, so the car does not fall and its seat stays at the height of 1.5 that the
    // follower must reach.
    std::ofstream(root / "Cars" / "Test.yaml")
        << "name: Car\nlayer: Car\ncomponents:\n  - Body: {mass: 1000, useGravity: false}\n"
           "  - BoxCollider: {size: [2, 1, 4]}\n  - RearWheelDrive: {ignoreConstantForce: true}\n"
           "children:\n  - name: Seat\n    position: [0, 1.5, 0]\n    components:\n      - GOTarget: {key: Seat}\n";
    SceneObject* follower = nullptr;
    StartWithScene("Main", [&] {
        AddRoster();
        follower = &SceneObject::Create("Halo");
        auto& follow = follower->AddComponent<GOFollow>();
        follow.findByKey = true;
        follow.key = "Seat";
    });
    RunFrames(5);
    ASSERT_NE(LoadedVehicle(), nullptr);
    // One more frame after the vehicle is known to be loaded gives the follower time to find the
    // seat and move to it.
    RunFrames(1);
    EXPECT_NEAR(follower->transform().Position().y, 1.5f, 1e-4f);
}

TEST_F(AnchorsTest, TheGiantsLevelHoldsTheCameraUntilTheIntroStartsAndForgetsItOnceGone) {
    SceneObject* level = nullptr;
    CameraMove* camera = nullptr;
    StartWithScene("Main", [&] {
        camera = &SceneObject::Create("Camera").AddComponent<CameraMove>();
        level = &SceneObject::Create("Giant Level");
        auto& kingKong = level->AddComponent<KingKongLevel>();
        kingKong.kingKong = Engine::Ref<SceneObject>(SceneObject::Create("Giant"));
        kingKong.cameraTarget = Engine::Ref<SceneObject>(SceneObject::Create("Tower"));
    });
    RunFrames(2);
    ASSERT_TRUE(camera->target);
    EXPECT_EQ(camera->target->object().Name(), "Tower");
    AnimationBeginningGame::OnAnimationStarting.Raise();
    // Two frames pass after the target is changed, because a level still holding the camera would
    // set it back to the tower in one of its updates.
    camera->target = Engine::Ref<Engine::Transform>(SceneObject::Create("Rider").transform());
    RunFrames(2);
    EXPECT_EQ(camera->target->object().Name(), "Rider") << "the intro has started: the tower no longer holds it";
    // With the level destroyed, both intro events are raised again: a subscription left behind
    // would call into a dead component or move the camera off the rider.
    Engine::DestroyNow(*level);
    AnimationBeginningGame::OnAnimationStarting.Raise();
    AnimationBeginningGame::OnAnimationEnded.Raise();
    RunFrames(1);
    EXPECT_EQ(camera->target->object().Name(), "Rider");
}

TEST_F(AnchorsTest, TheIntrosEndSquaresTheHappyEndingFigureAndAVehicleWithoutOneIsLeftAlone) {
    WriteRoster();
    StartWithScene("Main", [&] {
        AddRoster();
        SceneObject::Create("Camera").AddComponent<CameraMove>();
        SceneObject::Create("Giant Level").AddComponent<KingKongLevel>();
    });
    RunFrames(5);
    ASSERT_NE(LoadedVehicle(), nullptr);
    AnimationBeginningGame::OnAnimationStarting.Raise();
    AnimationBeginningGame::OnAnimationEnded.Raise();  // No figure on this vehicle: nothing to square.
    auto& figure = SceneObject::Create("Happy", &LoadedVehicle()->object());
    figure.transform().SetRotation(Engine::Quat::Euler({0, 40, 0}));
    LoadedVehicle()->happyEndingObject = Engine::Ref<SceneObject>(figure);
    // The end is raised a second time without another start, so the level must still be listening
    // after the first. The figure's turn of 40 degrees has to come back to none.
    AnimationBeginningGame::OnAnimationEnded.Raise();
    EXPECT_NEAR(Engine::Quat::Angle(figure.transform().Rotation(), Engine::Quat::Identity()), 0, 1e-3f);
}

class ToolHandlerTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        // Both values are static and would otherwise carry over from one test to the next.
        CameraMove::ZoomOut = 1;
        RagdollSkeleton::WasSlowMotion = false;
    }
    // A step applies to the tool whose number equals its index. The start factor holds for the
    // whole duration and the end factor follows when it is over, with no easing between: a step of
    // 2 s from 2.5 to 1 still reads 2.5 after 0.5 s.
    static LevelToolConfiguration Step(int index, float duration, float start, float end, bool noSlowMotion = false) {
        LevelToolConfiguration step;
        step.index = index;
        step.duration = duration;
        step.startZoomOut = start;
        step.endZoomOut = end;
        step.disableRagdollSkeletonSlowMotion = noSlowMotion;
        return step;
    }
    /// A handler whose tool 1 shows a ramp, hides a wall and plays the ramp's clip "Rise" after 0.5 s.
    SelectedToolHandler& Handler() {
        auto& holder = SceneObject::Create("Tools");
        // Kept inactive while its lists are filled, so that the handler does not start work on a
        // half-built setup; activating it comes last.
        holder.SetActive(false);
        auto& handler = holder.AddComponent<SelectedToolHandler>();
        auto& ramp = SceneObject::Create("Ramp");
        clip_ = std::make_unique<Engine::AnimationClip>();
        clip_->length = 1;
        auto& animation = ramp.AddComponent<Engine::AnimationPlayer>();
        animation.playAutomatically = false;
        animation.AddClip(*clip_, "Rise");
        handler.tools1Container.emplace_back(ramp);
        handler.objects1Disable.emplace_back(SceneObject::Create("Wall"));
        AnimationUnit rise;
        rise.preDelay = 0.5f;
        rise.animName = "Rise";
        rise.animationComponent = Engine::Ref<Engine::AnimationPlayer>(animation);
        handler.tool1Animations.push_back(rise);
        holder.SetActive(true);
        return handler;
    }

private:
    // Owned by the fixture so that the clip outlives Handler() and is still there when the delayed
    // animation plays. A second Handler() call in the same test would free the first clip.
    std::unique_ptr<Engine::AnimationClip> clip_;
};

TEST_F(ToolHandlerTest, TheChosenToolShowsItsObjectsHidesWhatItReplacesAndPlaysItsClipLater) {
    StartWithScene("Main", [&] { Handler(); });
    RunFrames(1);
    SceneObject* ramp = nullptr;
    // The flag includes inactive objects, which is needed because the ramp is already hidden here.
    for (auto* player : SceneObject::FindAll<Engine::AnimationPlayer>(true)) {
        ramp = &player->object();
    }
    ASSERT_NE(ramp, nullptr);
    EXPECT_FALSE(ramp->ActiveSelf()) << "hidden until chosen";
    PreGameplayBoard::OnButtonDownEvent.Raise(0);
    EXPECT_FALSE(ramp->ActiveSelf());
    // Neither 0 nor 7 is a tool of this handler: such numbers must show nothing and must not keep
    // the later choice of 1 from working.
    PreGameplayBoard::OnButtonDownEvent.Raise(7);
    PreGameplayBoard::OnButtonDownEvent.Raise(1);
    EXPECT_TRUE(ramp->ActiveSelf());
    EXPECT_EQ(SceneObject::FindNamed("Wall"), nullptr);
    auto& rise = *ramp->GetComponent<Engine::AnimationPlayer>();
    // The clip waits 0.5 s, so it is still silent at 0.3 s and playing at 0.6 s.
    RunSeconds(0.3);
    EXPECT_FALSE(rise.IsPlaying("Rise"));
    RunSeconds(0.3);
    EXPECT_TRUE(rise.IsPlaying("Rise"));
    EXPECT_FLOAT_EQ(CameraMove::ZoomOut, 1) << "no pull-back steps: the camera is never touched";
}

TEST_F(ToolHandlerTest, PullBackStepsOfOneToolRunOneAfterTheOther) {
    SelectedToolHandler* handler = nullptr;
    StartWithScene("Main", [&] {
        handler = &Handler();
        // The step for index 0 stands between the two for tool 2 and must be skipped: at 1.1 s the
        // factor is 2, from the third entry, and not 3.
        handler->configs = {Step(2, 1, 1.5f, 1.2f, true), Step(0, 1, 3, 3), Step(2, 1, 2, 1)};
    });
    RunFrames(1);
    PreGameplayBoard::OnButtonDownEvent.Raise(2);
    EXPECT_FLOAT_EQ(CameraMove::ZoomOut, 1.5f);
    EXPECT_TRUE(RagdollSkeleton::WasSlowMotion) << "this run's injuries bring no slow motion";
    RunSeconds(1.1);
    EXPECT_FLOAT_EQ(CameraMove::ZoomOut, 2);
    RunSeconds(1);
    EXPECT_FLOAT_EQ(CameraMove::ZoomOut, 1);
}

TEST_F(ToolHandlerTest, AReloadInMidPullBackPutsTheCameraFactorBack) {
    // The factor outlives the scene; a pull-back cut short must not leave the next run's camera far away.
    SelectedToolHandler* handler = nullptr;
    StartWithScene("Main", [&] {
        handler = &Handler();
        handler->configs = {Step(1, 2, 2.5f, 1)};
    });
    RunFrames(1);
    PreGameplayBoard::OnButtonDownEvent.Raise(1);
    RunSeconds(0.5);
    EXPECT_FLOAT_EQ(CameraMove::ZoomOut, 2.5f);
    // The new scene has no handler and the old step had 1.5 s left to run, so the factor of 1 can
    // only come from the reload, not from the step finishing.
    StartWithScene("Main");
    RunFrames(2);
    EXPECT_FLOAT_EQ(CameraMove::ZoomOut, 1);
}

TEST_F(ToolHandlerTest, ADelayedCallDiesWithItsOwner) {
    SceneObject* owner = nullptr;
    StartWithScene("Main", [&] { owner = &SceneObject::Create("Owner"); });
    RunFrames(1);
    int calls = 0;
    auto& component = owner->AddComponent<GOTarget>();
    Utility::Invoke(component, [&] { ++calls; }, 0.2f);
    // Adding 10 tells the two calls apart: if this one ran after its owner was destroyed, the
    // count would be 11. The last wait reaches 1.5 s, well past its delay of 1 s.
    Utility::Invoke(component, [&] { calls += 10; }, 1);
    RunSeconds(0.5);
    EXPECT_EQ(calls, 1);
    Engine::DestroyNow(*owner);
    RunSeconds(1);
    EXPECT_EQ(calls, 1);
}

}  // namespace
