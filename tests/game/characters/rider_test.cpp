// The shipped rider sits, rides, is thrown and tumbles like a body.
#include "tests/game/characters/rider_test.hpp"

#include "engine/animation/animation_player.hpp"
#include "engine/physics3d/physics.hpp"
#include "engine/render/camera.hpp"
#include "game/characters/dont_go_through_things.hpp"
#include "game/characters/ragdoll_sound_controller.hpp"
#include "game/level/affect_on_kinematic_rigids.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"

namespace RiderTests {
namespace {

// Both lists are paired by index, and the release test below compares positions the same way. The
// sizes are therefore asserted first: a shorter animationChilds would be read past its end inside
// the loop.
TEST_F(RiderTest, SeatedRiderAndItsRagdollHaveTheSameBonesInTheSameOrder) {
    BuildWorld();
    ASSERT_NE(controller, nullptr);
    ASSERT_FALSE(controller->ragdollChilds.empty());
    ASSERT_EQ(controller->ragdollChilds.size(), controller->animationChilds.size());
    for (size_t i = 0; i < controller->ragdollChilds.size(); ++i) {
        EXPECT_EQ(controller->ragdollChilds[i]->object().Name(), controller->animationChilds[i]->object().Name());
    }
    EXPECT_EQ(controller->ragdollChildsRigids.size(), 11u) << "one body a bone";
    for (auto& body : controller->ragdollChildsRigids) {
        EXPECT_TRUE(body->Kinematic());
    }
    EXPECT_FALSE(controller->ragdollObject->ActiveSelf()) << "hidden while seated";
    EXPECT_TRUE(controller->collider->IsTrigger());
    auto& root = controller->ragdollMainRigid->object();
    EXPECT_NE(root.GetComponent<AffectOnKinematicRigids>(), nullptr);
    EXPECT_NE(root.GetComponent<RagdollSoundController>(), nullptr);
    ASSERT_NE(controller->dontGoThroughThings.Get(), nullptr);
    // Each layer is one bit of the mask, so a zero result means the ragdoll's layer is left out of
    // the cast.
    EXPECT_EQ(controller->dontGoThroughThings->layerMask & (1u << RearWheelDrive::Ragdoll0LayerValue()), 0u)
        << "the cast never stops at the rider's own limbs";
    EXPECT_EQ(RagdollController::Ins(), controller);
}

TEST_F(RiderTest, DrivingPlaysStartThenTheRideLoop) {
    BuildWorld();
    controller->StartDriving();
    EXPECT_TRUE(controller->anim->IsPlaying("Start"));
    RunSeconds(2);
    EXPECT_TRUE(controller->anim->IsPlaying("RideLoop"));
    EXPECT_FALSE(controller->anim->IsPlaying("Start"));
}

// The ride loop fades in over its own length when an authored fade is shorter, else over 0.66 s; queued, it fades
// in once "Start" is over, from the pose "Start" left.
TEST_F(RiderTest, RideLoopFadesInOverTheAuthoredTimeOrItsLength) {
    struct Case {
        // Zero and negative values both mean that no fade was authored and give 0.66 s. A positive
        // value is raised to the clip's length if shorter: with a 1 s loop, 0.3 becomes 1 and 2.5
        // stays 2.5.
        float crossFade;
        bool queued;
        float fadeSeconds;
    };
    for (const Case c : {Case{-1, true, 0.66f}, Case{0.3f, true, 1}, Case{2.5f, true, 2.5f}, Case{0, false, 0.66f},
                         Case{0.3f, false, 1}}) {
        // Each case gets a new scene, and controller then points at a new rider, so no weight or
        // queued clip carries over. The two fade settings have to be in place before StartDriving,
        // which starts the blend.
        BuildWorld();
        controller->rideLoopCrossFadeDur = c.crossFade;
        controller->rideLoopQueue = c.queued;
        controller->StartDriving();
        auto& loop = *controller->anim->State("RideLoop");
        ASSERT_FLOAT_EQ(loop.Length(), 1) << "the shipped loop";
        int frames = 0;
        // A queued loop begins on a frame that depends on the length of "Start", so the test steps
        // until it plays. The cap of 120 frames, two seconds, keeps a loop that never starts from
        // hanging the run.
        while (!controller->anim->IsPlaying("RideLoop") && frames < 120) {
            RunFrames(1);
            ++frames;
        }
        ASSERT_TRUE(controller->anim->IsPlaying("RideLoop")) << c.crossFade;
        EXPECT_EQ(controller->anim->IsPlaying("Start"), !c.queued) << "queued, it waits for the end of \"Start\"";
        // The weight may already be above zero on the frame where the loop is first seen playing,
        // so the slope from here is measured and not the weight itself. Twelve frames are 0.2 s: a
        // 0.66 s fade gains about 0.3, a slope of about 1.52 per second. Even the shortest fade is
        // still under way then, which the check for a weight below 1 confirms.
        const float before = loop.weight;
        RunFrames(12);
        EXPECT_NEAR((loop.weight - before) / (12 / 60.0f), 1 / c.fadeSeconds, 0.01f)
            << c.crossFade << (c.queued ? " queued" : " at once");
        EXPECT_LT(loop.weight, 1) << c.crossFade;
    }
}

TEST_F(RiderTest, IdleCycleStartsAfterAFewStillFrames) {
    BuildWorld();
    controller->anim->Stop();
    controller->kiwaDoGraczaInterval = 4;
    // BuildWorld has already run a frame, so the counter is put back to zero after the interval is
    // set. Three still frames then stay below the interval of 4, and the fourth starts the clip.
    controller->idleAnimCounter = 0;
    RunFrames(3);
    EXPECT_FALSE(controller->anim->IsPlaying());
    RunFrames(1);
    EXPECT_TRUE(controller->anim->IsPlaying("KiwaDoGracza"));
}

TEST_F(RiderTest, PhysicsReleaseTakesThePoseAndTheSpeedWithoutAPop) {
    BuildWorld(12);
    controller->StartDriving();
    RunSeconds(0.7);
    // The seated pose is copied before the release, because the release hides the animated figure
    // and hands over to the ragdoll. Comparing with this copy shows a pop of a single bone, which
    // the main body's travel alone would not reveal.
    std::vector<Vec3> posed;
    for (auto& node : controller->animationChilds) {
        posed.push_back(node->Position());
    }
    // Read before the release too, so the bones are held against the speed the vehicle had while
    // it still carried the rider.
    const Vec3 sledVelocity = sledBody->Velocity();
    controller->EnableRagdoll(true);
    EXPECT_TRUE(controller->ragdollEnabled);
    EXPECT_TRUE(controller->physicRagdollEnabled);
    ASSERT_EQ(posed.size(), controller->ragdollChilds.size());
    for (size_t i = 0; i < posed.size(); ++i) {
        EXPECT_LT(Vec3::Distance(controller->ragdollChilds[i]->Position(), posed[i]), 1e-3f)
            << controller->ragdollChilds[i]->object().Name();
    }
    for (auto& body : controller->ragdollChildsRigids) {
        EXPECT_FALSE(body->Kinematic());
        EXPECT_LT(Vec3::Distance(body->Velocity(), sledVelocity), 0.1f) << "the speed the seated rider had";
    }
    EXPECT_FALSE(controller->anim->object().ActiveSelf());
    // The controller's own body stays kinematic in a physics release, since the bone bodies now
    // carry the motion. In the animated release further down it is this body that turns dynamic
    // and flies.
    EXPECT_TRUE(controller->rigid->Kinematic());
    EXPECT_EQ(controller->ragdollObject->Parent(), nullptr);

    const Vec3 before = controller->ragdollMainRigid->Position();
    RunFrames(1);
    const float travelled = Vec3::Distance(controller->ragdollMainRigid->Position(), before);
    // The limit is 0.53 m. A physics step lasts 0.02 s, so 0.04 s allows for two steps at 12 m/s,
    // and 5 cm are left for the solver.
    EXPECT_LT(travelled, 12 * 0.04f + 0.05f) << "one frame at 12 m/s, no jump";
    EXPECT_LT(WidestJoint(), 0.06f);
}

TEST_F(RiderTest, ThrownRiderTumblesOnTheGroundWithItsLimbsOnAndNeverFallsThrough) {
    BuildWorld(16);
    GameManager::inGameplay = true;
    controller->StartDriving();
    RunSeconds(0.3);
    sledBody->SetVelocity({0, 0, 0});  // The sled hits a wall; the rider flies on.
    controller->EnableRagdoll(true);
    // All bones get one common velocity, so the joints start without being pulled apart and any
    // gap seen later comes from the tumble. It replaces whatever speed the release handed over
    // from the sled.
    for (auto& body : controller->ragdollChildsRigids) {
        body->SetVelocity({0, 4, 16});
    }
    float widest = 0;
    float lowest = 1e9f;
    // Four seconds are sampled frame by frame, because a joint that stretches or a limb that dips
    // for a moment would have recovered by the end. The ground's top face lies at y = 0, so the
    // lowest point can be read as a depth directly.
    for (int frame = 0; frame < 240; ++frame) {
        RunFrames(1);
        widest = std::max(widest, WidestJoint());
        lowest = std::min(lowest, LowestPoint());
    }
    EXPECT_LT(widest, 0.08f) << "limbs stay on";
    EXPECT_GT(lowest, -0.15f) << "never through the ground (the bounds carry the collision margin)";
    EXPECT_GT(controller->ragdollMainRigid->Position().z, 5) << "it flew on";
    RunSeconds(4);
    EXPECT_LT(controller->ragdollMainRigid->Velocity().Length(), 0.5f) << "and came to rest";
    EXPECT_FALSE(controller->dontGoThroughThings->Enabled()) << "switched off half a second after the release";
}

// The animated release goes in stages: the rider leaves its parent and flies as a single dynamic
// body, and its collider turns solid later. The checks at 0.3 s and 0.55 s follow that order.
TEST_F(RiderTest, AnimatedReleaseFliesTheRiderOffAsOneBodyThenTurnsSolid) {
    BuildWorld(10);
    controller->StartDriving();
    RunFrames(2);
    controller->EnableRagdoll(false);
    // Asking for the physics kind here would show up in physicRagdollEnabled if a second call were
    // still acted on.
    controller->EnableRagdoll(true);  // Released already: nothing more.
    EXPECT_FALSE(controller->physicRagdollEnabled);
    RunSeconds(0.3);
    EXPECT_TRUE(controller->animatedRagdollEnabled);
    EXPECT_EQ(controller->object().Parent(), nullptr);
    EXPECT_FALSE(controller->rigid->Kinematic());
    EXPECT_GT(controller->rigid->Velocity().y, 0.5f) << "lifted off the vehicle";
    RunSeconds(0.25);
    EXPECT_FALSE(controller->collider->IsTrigger());
    // The object and its body must move together, otherwise the figure drawn would drift away from
    // the collider that hits things.
    EXPECT_LT(Vec3::Distance(controller->position(), controller->rigid->Position()), 1e-4f);
}

TEST_F(RiderTest, FirstHitOfTheFreeRiderTurnsItIntoTheRagdoll) {
    BuildWorld(10);
    GameManager::inGameplay = true;
    controller->StartDriving();
    int hits = 0;
    RagdollController::OnRagdollFirstHitEvent.Add(controller->object(), [&hits] { ++hits; });
    controller->EnableRagdoll(false);
    // With the sled halted, the released rider keeps its own way and comes down by itself within
    // the three seconds.
    sledBody->SetVelocity({0, 0, 0});
    RunSeconds(3);
    EXPECT_TRUE(RagdollController::firstHitDone);
    // The count is checked for at least one, because the event may be raised again by later
    // contacts. The flag firstHitDone and the switch to the physics ragdoll are what mark the
    // first one.
    EXPECT_GT(hits, 0);
    EXPECT_TRUE(controller->physicRagdollEnabled);
    EXPECT_GT(LowestPoint(), -0.15f);
}

// An animated flight needs a player to pose the figure. Without one, a request for it (false)
// falls back to the physics ragdoll instead of leaving the rider in between.
TEST_F(RiderTest, WithoutAnimationAnyReleaseIsThePhysicsOne) {
    BuildWorld(5);
    controller->anim = nullptr;
    controller->EnableRagdoll(false);
    EXPECT_TRUE(controller->physicRagdollEnabled);
}

// The base SetUp picks its own game first, and UseVariant then wipes that folder and writes this
// one. The call must therefore follow RiderTest::SetUp and come before BuildWorld loads the rider.
class ThrownRiderTest : public RiderTest {
protected:
    void SetUp() override {
        RiderTest::SetUp();
        UseVariant(MultiProjectTypeEnum::Talvessa);
    }
};

TEST_F(ThrownRiderTest, TakeOffLaunchesTheRagdollAndKicksEveryBone) {
    BuildWorld(0);
    GameManager::inGameplay = true;
    int jumps = 0;
    RagdollController::OnStartJumpEvent.Add(controller->object(), [&jumps] { ++jumps; });
    controller->HandleJump();
    EXPECT_TRUE(controller->ragdollEnabled);
    EXPECT_TRUE(controller->physicRagdollEnabled) << "no intro and no tap animation: thrown at once";
    EXPECT_EQ(jumps, 1) << "raised once, after the kick";
    EXPECT_FALSE(controller->GetComponent<Engine::BoxCollider>()->Enabled());
    EXPECT_EQ(controller->startingVelocity, Vec3{}) << "a level without upgrade settings launches at no extra speed";
    EXPECT_EQ(controller->delayInputAfterStart, 0.0f);
    RunSeconds(3);
    EXPECT_LT(WidestJoint(), 0.08f);
    EXPECT_GT(LowestPoint(), -0.15f);
}

// The same jump is run twice, without and with a custom torque. A torque of zero is enough for the
// second run, so it is the setting of the torque that counts and not its size.
TEST_F(ThrownRiderTest, CustomForceGoesToTheChestAndTheHeadOnlyWithACustomTorque) {
    BuildWorld(0);
    controller->SetCustomAddForce({0, 0, 0}, {0, 0, 0});
    controller->SetCustomAddForce({0, 6, 0}, {0, 6, 0});
    controller->HandleJump();
    RunFrames(1);
    // Kept as a number, since the next BuildWorld replaces the rider. The take-off kicks the chest
    // even without a custom force, so the second run is judged by its gain over this value.
    const float withoutTorque = controller->ragdollChest->Velocity().y;
    EXPECT_LT(withoutTorque, 6) << "a custom force without a custom torque does nothing";

    UseVariant(MultiProjectTypeEnum::Talvessa);
    BuildWorld(0);
    controller->SetCustomAddForce({0, 6, 0}, {0, 6, 0});
    controller->SetCustomAddTorque({0, 0, 0}, {0, 0, 0});
    controller->HandleJump();
    RunFrames(1);
    EXPECT_GT(controller->ragdollChest->Velocity().y, withoutTorque + 1.5f);
    EXPECT_GT(controller->ragdollHead->Velocity().y, withoutTorque + 1.5f);
}

TEST_F(RiderTest, ClipSpeedsKeepTheirValueWhileTimeStandsStill) {
    BuildWorld();
    // The ads stop time entirely; a speed divided by zero would run the clip at an infinite pace.
    Engine::Time::SetScale(0);
    // Clip speeds are divided by the time scale so that the clip keeps its real pace in slow
    // motion: 1.5 at a scale of 0.5 gives 3.0. At a scale of 0 the authored 1.5 is used undivided.
    controller->speedUpAndDownAnim = 1.5f;
    controller->SetParametersAnim();
    EXPECT_EQ(controller->anim->State("UpAndDown")->speed, 1.5f);
    Engine::Time::SetScale(0.5f);
    controller->SetParametersAnim();
    EXPECT_EQ(controller->anim->State("UpAndDown")->speed, 3.0f);
    Engine::Time::SetScale(0);
    controller->StartDriving();
    EXPECT_TRUE(std::isfinite(controller->anim->State("Start")->speed));
    // The time scale is shared by the whole engine, so it goes back to 1 for whatever runs next.
    // The test uses EXPECT throughout, so a failed check does not skip this line.
    Engine::Time::SetScale(1);
}

class FirstPersonRiderTest : public RiderTest {
protected:
    void SetUp() override {
        RiderTest::SetUp();
        UseVariant(MultiProjectTypeEnum::SorvaneFPV);
    }
};

TEST_F(FirstPersonRiderTest, FlightBoxSizesAreReadSoThatTheBoxNeverShrinksToNothing) {
    BuildWorld();
    auto* box = controller->GetComponent<Engine::BoxCollider>();
    EXPECT_EQ(controller->colliderSizeFlying, box->size);
    EXPECT_FLOAT_EQ(controller->colliderSizeFalling.x, 0.7f * box->size.x);
}

TEST_F(FirstPersonRiderTest, ReleaseDuringTheCameraDelayNeverShowsTheCamera) {
    BuildWorld();
    auto& eyes = SceneObject::Create("Eyes", &controller->object());
    auto& camera = eyes.AddComponent<Engine::Camera>();
    controller->cameraFPV = &camera;
    // The release comes at 0.1 s, inside this delay, and the check at 0.6 s, well after it would
    // have run out. A delay still pending after the release would have shown the camera by then.
    controller->cameraDelayFPV = 0.25f;
    controller->cameraTransitionTimeFPV = 0;
    controller->canUseCameraFPV = true;
    controller->cameraTransFPV = &eyes.transform();
    // The object starts hidden, so ActiveSelf tells whether the first-person camera has taken
    // over.
    eyes.SetActive(false);
    controller->EnableCameraFPV();
    EXPECT_TRUE(controller->isAnimatingCameraFPV);
    RunSeconds(0.1);
    controller->EnableRagdoll(true);
    RunSeconds(0.5);
    EXPECT_FALSE(eyes.ActiveSelf()) << "the glide was stopped with the release";

    auto& again = SceneObject::Create("Eyes2", &controller->object());
    auto& second = again.AddComponent<Engine::Camera>();
    second.fieldOfView = 50;
    controller->cameraFPV = &second;
    controller->cameraTransFPV = &again.transform();
    controller->cameraDelayFPV = 0;
    controller->EnableCameraFPV();
    EXPECT_TRUE(again.ActiveSelf()) << "without a delay it takes over in the same frame";
    EXPECT_EQ(again.transform().LocalPosition(), Vec3{});
    EXPECT_EQ(second.fieldOfView, 50);
    EXPECT_FALSE(controller->isAnimatingCameraFPV);
}

class DontGoThroughThingsTest : public RiderTest {
protected:
    /// A 0.2 m box flying at 400 m/s (8 m a step) at a 5 cm slab 5 m ahead; where it is after three steps.
    float FlyAtWall(bool trigger) {
        Engine::Body* shot = nullptr;
        StartWithScene("Wall", [trigger, &shot] {
            auto& wall = SceneObject::Create("Wall");
            wall.transform().SetPosition({0, 0, 5});
            auto& slab = wall.AddComponent<Engine::BoxCollider>();
            slab.size = {4, 4, 0.05f};
            slab.trigger = trigger;
            auto& ball = SceneObject::Create("Ball");
            ball.AddComponent<Engine::BoxCollider>().size = {0.2f, 0.2f, 0.2f};
            auto& body = ball.AddComponent<Engine::Body>();
            body.useGravity = false;
            ball.AddComponent<DontGoThroughThings>();
            shot = &body;
        });
        RunFrames(1);
        shot->SetVelocity({0, 0, 400});
        // Four frames at 60 per second are 0.067 s, which holds three physics steps of 0.02 s.
        // Unhindered, the box would cover 24 m.
        RunFrames(4);
        return shot->Position().z;
    }
};

TEST_F(DontGoThroughThingsTest, FastBodyStopsAtAThinWallSetBackByItsHalfSize) {
    // The slab's near face is at 4.975 m and half the box is 0.1 m, so its centre should rest near
    // 4.875 m.
    EXPECT_NEAR(FlyAtWall(false), 5 - 0.025f - 0.1f, 0.15f);
}

TEST_F(DontGoThroughThingsTest, TriggersNeverStopTheBody) {
    EXPECT_GT(FlyAtWall(true), 10);
}

}  // namespace
}  // namespace RiderTests
