// The ball mode: the choice of ball across reloads, the kick's spin and its guard against tunnelling, the streak at
// speed, the camera's distance and the drag of a ball at rest, and the burst at the run's end.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/animation_player.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/characters/dont_go_through_things.hpp"
#include "game/characters/ragdoll_controller.hpp"
#include "game/characters/ragdoll_sound_controller.hpp"
#include "game/flow/game_manager.hpp"
#include "game/modes/ball/ball_controller.hpp"
#include "game/modes/ball/ball_selection.hpp"
#include "game/presentation/cameras/camera_controller.hpp"
#include "game/screens/pre_gameplay_board.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"
#include "tests/support/engine_test.hpp"

namespace {

using Engine::SceneObject;
using Engine::Vec3;

/// Flat ground at y 0 and a set of three balls of half a metre, the first resting on it.
class BallTest : public Engine::Testing::EngineTest {
protected:
    // The ground box is centred at -0.5 and 1 m thick, so its top is y = 0. The two frames let the
    // components start and the set pick its ball before a test body runs.
    void SetUp() override {
        EngineTest::SetUp();
        StartWithScene("Main", [this] {
            auto& ground = SceneObject::Create("Ground");
            ground.transform().SetPosition({0, -0.5f, 0});
            ground.AddComponent<Engine::BoxCollider>().size = {200, 1, 200};
            selection = &MakeSelection();
        });
        RunFrames(2);
    }

    // Builds the set afresh, so a test can also use it to stand in for a scene reload. The balls
    // stand 3 m apart with their centres one radius above the ground. Each ID equals the ball's
    // index in the list, which the tests rely on when they raise a choice by number.
    BallSelection& MakeSelection() {
        auto& set = SceneObject::Create("Balls");
        auto& made = set.AddComponent<BallSelection>();
        for (int i = 0; i < 3; ++i) {
            auto& object = SceneObject::Create("Ball " + std::to_string(i), &set);
            object.transform().SetPosition({static_cast<float>(i) * 3, 0.5f, 0});
            object.AddComponent<Engine::SphereCollider>().radius = 0.5f;
            object.AddComponent<Engine::Body>().mass = 0.45f;
            auto& ball = object.AddComponent<BallController>();
            ball.ballID = i;
            made.balls.emplace_back(ball);
        }
        return made;
    }

    // Goes through the current set on each call. A reference taken before the set is destroyed and
    // rebuilt must not be used afterwards.
    BallController& Ball(int i) { return *selection->balls[static_cast<size_t>(i)]; }

    BallSelection* selection = nullptr;
};

TEST_F(BallTest, TheChosenBallStaysForTheLevelAndTheFirstComesBackInAnother) {
    EXPECT_TRUE(Ball(0).object().ActiveSelf());
    // The choice is broadcast as an index and kept in static values, so it outlives the set's
    // objects; the rebuilt set below has nothing else to learn it from.
    PreGameplayBoard::OnButtonDownEvent.Raise(2);
    EXPECT_EQ(BallSelection::currentIndex, 2);
    EXPECT_EQ(BallController::CurrentID, 2);
    EXPECT_FALSE(Ball(0).object().ActiveSelf());
    EXPECT_TRUE(Ball(2).object().ActiveSelf());
    EXPECT_TRUE(Ball(2).GetComponent<RagdollSoundController>()) << "its contacts pay hit points";

    // The scene reloads for the next run of the same level.
    Engine::Destroy(selection->object(), true);
    selection = &MakeSelection();
    RunFrames(1);
    EXPECT_TRUE(Ball(2).object().ActiveSelf());
    EXPECT_FALSE(Ball(0).object().ActiveSelf());

    // And for a run of another level.
    BallSelection::lastLevelIndex = 4;
    // The remembered level no longer matches the one being played, so the rebuilt set is expected
    // to drop choice 2 and start from ball 0.
    Engine::Destroy(selection->object(), true);
    selection = &MakeSelection();
    RunFrames(1);
    EXPECT_TRUE(Ball(0).object().ActiveSelf());
    EXPECT_FALSE(Ball(2).object().ActiveSelf());
}

TEST_F(BallTest, TheKickSpinsTheBallAndGuardsItAgainstThinWalls) {
    BallController& ball = Ball(0);
    ball.addStartAngularVelocity = true;
    ball.randAngularVelocity = false;
    // Equal minimum and maximum pin the spin to 4 whatever the kick does to choose between them.
    ball.minStartAngularVelocity = {0, 4, 0};
    ball.maxStartAngularVelocity = {0, 4, 0};
    ball.startMaxAngularMgn = 12;
    GameManager::inGameplay = true;
    ball.OnStartJump();
    RunFrames(1);
    EXPECT_TRUE(ball.isBallJumped);
    EXPECT_NEAR(ball.Rigid()->AngularVelocity().y, 4, 0.2f);
    EXPECT_FLOAT_EQ(ball.Rigid()->MaxAngularSpeed(), 12);
    auto* guard = ball.GetComponent<DontGoThroughThings>();
    ASSERT_NE(guard, nullptr);
    EXPECT_TRUE(guard->sendTriggerMessage);
    EXPECT_EQ(guard->layerMask, 1u << Engine::Layers::NameToLayer("Default"));
    ball.OnStartJump();
    std::vector<DontGoThroughThings*> guards;
    ball.object().FindAllInChildren(guards, true);
    EXPECT_EQ(guards.size(), 1u) << "a second kick reuses the guard";
}

TEST_F(BallTest, AFastBallLeavesItsStreakAndAnEndedRunBurstsIt) {
    BallController& ball = Ball(0);
    auto& streak = SceneObject::Create("Streak", &ball.object());
    streak.SetActive(false);
    ball.smuga = streak;
    ball.useShattered = true;
    for (int i = 0; i < 2; ++i) {
        auto& piece = SceneObject::Create("Piece", &ball.object());
        piece.AddComponent<Engine::BoxCollider>();
        auto& body = piece.AddComponent<Engine::Body>();
        // Pieces and streak start hidden; the checks then show that the ball itself turns them on.
        piece.SetActive(false);
        ball.shatteredVersion.emplace_back(body);
    }
    // High up and without gravity the ball keeps its set speed and stays clear of the ground for
    // the whole test.
    ball.Rigid()->SetUseGravity(false);
    ball.Rigid()->SetPosition({0, 20, 0});
    ball.Rigid()->SetVelocity({0, 0, 40});
    RunFrames(2);
    EXPECT_FALSE(streak.ActiveSelf()) << "no streak at 40 m/s";
    ball.Rigid()->SetVelocity({0, 0, 60});
    RunFrames(2);
    EXPECT_TRUE(streak.ActiveSelf());
    // Detached from the ball, so it does not turn with a spinning parent; its place has to be kept
    // up separately, which the next check covers.
    EXPECT_EQ(streak.Parent(), nullptr);
    EXPECT_NEAR(streak.transform().Position().z, ball.transform().Position().z + 1, 1.5f);

    RearWheelDrive::AdditionalEvents::OnDoEndGameEvent.Raise();
    // No frame runs between the event and these checks, so the whole burst has to happen while the
    // event is raised.
    EXPECT_TRUE(ball.Rigid()->Kinematic());
    EXPECT_FALSE(ball.GetComponent<Engine::SphereCollider>()->Enabled());
    for (auto& piece : ball.shatteredVersion) {
        EXPECT_TRUE(piece->object().ActiveSelf());
        EXPECT_EQ(piece->object().Parent(), nullptr);
    }
}

TEST_F(BallTest, ABallRestingOnTheGroundWidensTheCameraAndSlowsToAStop) {
    BallController& ball = Ball(0);
    GameManager::inGameplay = true;
    // The factor starts at 1 and grows by about 1 per second of rest, so one second brings it near
    // 2 and the cap of 2.5 is met after about 1.5 seconds.
    RunSeconds(1);
    // Frames after a grounded physics step add their time; the few frames without a step take theirs off.
    EXPECT_GT(ball.cameraDistanceFactor, 1.6f);
    EXPECT_LT(ball.cameraDistanceFactor, 2.01f);
    EXPECT_NEAR(ball.Rigid()->Drag(), 0, 0.02f) << "the drag waits two seconds of rest";
    RunSeconds(2);
    EXPECT_FLOAT_EQ(ball.cameraDistanceFactor, 2.5f) << "and stop at 2.5";
    // Three seconds of rest are one second past the wait, and the drag grows by about 0.5 per
    // second: 0.5 now. Three more seconds would give 2, but it stops at 1.3.
    EXPECT_NEAR(ball.Rigid()->Drag(), 0.5f, 0.05f);
    EXPECT_NEAR(ball.Rigid()->AngularDrag(), 0.55f, 0.05f);
    RunSeconds(3);
    EXPECT_FLOAT_EQ(ball.Rigid()->Drag(), 1.3f);
    EXPECT_FLOAT_EQ(ball.Rigid()->AngularDrag(), 1.3f);
    // The factor is also handed to the camera through a static value, which has to match the
    // ball's own.
    EXPECT_FLOAT_EQ(CameraController::landingDistanceCameraFactor, 2.5f);

    // In the air the distance falls back.
    ball.Rigid()->SetUseGravity(false);
    ball.Rigid()->SetPosition({0, 30, 0});
    RunSeconds(2);
    EXPECT_FLOAT_EQ(ball.cameraDistanceFactor, 1);
}

// The rider's launch is the kick: the chosen ball takes the launch's speed and the rider stays in sight, where a
// thrown rider would have hidden his model and thrown his own ragdoll.
TEST_F(BallTest, TheRidersLaunchKicksTheChosenBallAndHeStaysOnHisFeet) {
    auto& riderObject = SceneObject::Create("Rider");
    auto& model = SceneObject::Create("Model", &riderObject);
    auto& rider = riderObject.AddComponent<RagdollController>();
    rider.anim = model.AddComponent<Engine::AnimationPlayer>();
    auto& riderBody = riderObject.AddComponent<Engine::Body>();
    riderBody.SetKinematic(true);
    RunFrames(2);
    // The set was made in SetUp, before a rider existed, so it is initialized again now that he is
    // in the scene; the choice that follows then makes ball 1 the body he launches.
    selection->Initialize();
    PreGameplayBoard::OnButtonDownEvent.Raise(1);
    ASSERT_TRUE(rider.KicksABall());
    EXPECT_EQ(rider.ragdollMainRigid.Get(), Ball(1).Rigid());
    // Held still on purpose: the launch has to release the ball before a velocity can have an
    // effect.
    Ball(1).Rigid()->SetKinematic(true);

    riderBody.SetKinematic(false);
    riderBody.SetUseGravity(false);
    // This is the speed the launch hands over. It must be set before the call, which leaves the
    // rider's own body kinematic again.
    riderBody.SetVelocity({0, 6, 14});
    rider.EnablePhysicRagdoll();
    EXPECT_TRUE(rider.physicRagdollEnabled);
    EXPECT_FALSE(Ball(1).Rigid()->Kinematic());
    EXPECT_NEAR(Ball(1).Rigid()->Velocity().z, 14, 0.01f);
    EXPECT_TRUE(model.ActiveInHierarchy()) << "the rider is still seen";
    EXPECT_TRUE(selection->object().ActiveInHierarchy()) << "and so are the balls";
    EXPECT_TRUE(riderBody.Kinematic());
    EXPECT_NEAR(rider.velocity().z, 14, 0.5f) << "the run follows the ball";
}

}  // namespace
