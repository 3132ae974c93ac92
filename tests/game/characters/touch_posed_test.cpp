/*
 * Holds a simulated touch on two ragdoll set-ups, a jointed arm that bends and a pelvis with a leg
 * that takes a star pose. Each scene is built in the StartWithScene callback and given a frame to
 * start; then the touch is pressed, held and released, and the physics state is read.
 * GameManager::inGameplay is the shared switch: the arm bends only while it is set, the star pose
 * works without it.
 */
#include <gtest/gtest.h>

#include "engine/input/input.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/physics3d/joints.hpp"
#include "engine/scene/transform.hpp"
#include "game/characters/touch_posed_ragdolls.hpp"
#include "game/flow/game_manager.hpp"
#include "tests/game/characters/characters_test.hpp"

namespace {

using Engine::Quat;
using Engine::SceneObject;
using Engine::Vec3;

class TouchPosedTest : public CharacterTesting::CharactersTest {
protected:
    /// An arm hanging from a fixed shoulder, bent to 90 degrees about x by a touch.
    static RagdollInputController& Arm() {
        auto& arm = SceneObject::Create("Arm");
        // Inactive while it is put together, so the controller first wakes with its joint, body
        // and target angle in place.
        arm.SetActive(false);
        arm.AddComponent<Engine::BoxCollider>();
        auto& body = arm.AddComponent<Engine::Body>();
        body.useGravity = false;
        // Interpolation here and projection below start at the values a bend switches off, so the
        // test can see both go and come back.
        body.SetInterpolation(Engine::Interpolation::Interpolate);
        arm.AddComponent<Engine::CharacterJoint>().projection = true;
        auto& bend = arm.AddComponent<RagdollInputController>();
        bend.inputTargetRotation = {90, 0, 0};
        arm.SetActive(true);
        return bend;
    }

    // The angle has no sign: it tells how far the arm is from no rotation, not about which axis it
    // turned.
    static float BendDegrees(const RagdollInputController& bend) {
        return Quat::Angle(bend.transform().LocalRotation(), Quat::Identity());
    }
};

TEST_F(TouchPosedTest, ATouchBendsThePartForAtMostItsTimeAndOnlyDuringARun) {
    RagdollInputController* arm = nullptr;
    StartWithScene("Main", [&] { arm = &Arm(); });
    RunFrames(1);
    auto& joint = *arm->GetComponent<Engine::CharacterJoint>();
    auto& body = *arm->GetComponent<Engine::Body>();

    // The same 0.3 s press is made twice and only this flag differs, so the run alone explains the
    // difference in bend.
    GameManager::inGameplay = false;
    Engine::Input::PressAt({0.5f, 0.5f});
    RunSeconds(0.3);
    Engine::Input::Release();
    RunFrames(2);
    EXPECT_LT(BendDegrees(*arm), 1.0f) << "no run: no bending";

    GameManager::inGameplay = true;
    Engine::Input::PressAt({0.5f, 0.5f});
    RunSeconds(0.3);
    EXPECT_GT(BendDegrees(*arm), 30.0f);
    EXPECT_FALSE(joint.projection);
    EXPECT_EQ(body.interpolation, Engine::Interpolation::None);
    // The finger has now been down for 0.3 + 0.8 = 1.1 s.
    RunSeconds(0.8);
    EXPECT_TRUE(joint.projection) << "bent long enough: released with the finger still down";
    EXPECT_EQ(body.interpolation, Engine::Interpolation::Interpolate);
    Engine::Input::Release();
    RunFrames(2);
}

TEST_F(TouchPosedTest, TheStarPoseHoldsAHeavyPelvisWhileTheTouchLastsAlsoOutsideARun) {
    RagdollRotationHandler* handler = nullptr;
    Engine::Body* pelvis = nullptr;
    Engine::Body* leg = nullptr;
    StartWithScene("Main", [&] {
        auto& character = SceneObject::Create("Diver");
        character.SetActive(false);
        pelvis = &Crate("Pelvis", {0, 10, 0}, &character);
        pelvis->mass = 30;
        pelvis->useGravity = false;
        leg = &Crate("Leg", {0, 9, 0}, &character);
        leg->useGravity = false;
        leg->object().AddComponent<Engine::CharacterJoint>().projection = true;
        auto& star = SceneObject::Create("Star Collider", &character);
        handler = &character.AddComponent<RagdollRotationHandler>();
        handler->pelvis = Engine::Ref<Engine::Body>(*pelvis);
        handler->starCollider = Engine::Ref<SceneObject>(star);
        RagdollPart part;
        part.tran = Engine::Ref<Engine::Transform>(leg->transform());
        part.rigid = Engine::Ref<Engine::Body>(*leg);
        part.transStar.localPosition = {1, 9, 0};
        part.transStar.localRotation = Quat::Euler({0, 0, 90});
        RagdollPart pelvisPart;
        pelvisPart.tran = Engine::Ref<Engine::Transform>(pelvis->transform());
        pelvisPart.rigid = Engine::Ref<Engine::Body>(*pelvis);
        // Far from the pelvis's own {0, 10, 0}: if the handler posed this listed part too, x would
        // move towards 5 and the check for 0 would fail.
        pelvisPart.transStar.localPosition = {5, 5, 5};
        handler->ragdollParts = {part, pelvisPart};
        character.SetActive(true);
    });
    RunFrames(1);
    GameManager::inGameplay = false;
    EXPECT_FALSE(handler->starCollider->ActiveSelf());
    Engine::Input::PressAt({0.5f, 0.5f});
    RunSeconds(0.5);
    // The mass of 30 set above gives way to 50 during the touch and to 15 after it, not back to
    // 30.
    EXPECT_FLOAT_EQ(pelvis->Mass(), 50);
    EXPECT_TRUE(handler->starCollider->ActiveSelf());
    EXPECT_FALSE(leg->object().ActiveSelf()) << "a posed part's body is hidden";
    EXPECT_NEAR(leg->transform().LocalPosition().x, 1, 0.05f);
    EXPECT_NEAR(pelvis->transform().Position().x, 0, 1e-4f) << "the pelvis is never posed";
    Engine::Input::Release();
    RunFrames(2);
    EXPECT_FLOAT_EQ(pelvis->Mass(), 15);
    EXPECT_FALSE(handler->starCollider->ActiveSelf());
    EXPECT_TRUE(leg->object().ActiveSelf());
    EXPECT_TRUE(leg->GetComponent<Engine::CharacterJoint>()->projection);
}

}  // namespace
