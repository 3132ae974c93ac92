// The 2D car, its camera and track props, the slingshots and their targets, driven in a real 2D world.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/core/store.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/physics2d/physics2d.hpp"
#include "engine/render/material.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/multi_project_type_config.hpp"
#include "game/presentation/particle_buffer.hpp"
#include "game/presentation/particle_controller.hpp"
#include "game/vehicles/car2d/camera_move_2d.hpp"
#include "game/vehicles/car2d/car_slingshot_controller.hpp"
#include "game/vehicles/car2d/car_controller.hpp"
#include "game/vehicles/car2d/finish_flag_2d.hpp"
#include "game/vehicles/car2d/part_2d.hpp"
#include "game/vehicles/car2d/scene_car_2d.hpp"
#include "game/vehicles/car2d/slingshot_controller.hpp"
#include "game/vehicles/car2d/touch_controls_2d.hpp"
#include "game/vehicles/car2d/track_props_2d.hpp"
#include "game/vehicles/ramp_slingshot_controller.hpp"
#include "tests/game/game_content.hpp"
#include "tests/support/engine_test.hpp"

namespace {

using Engine::SceneObject;
using Engine::Vec2;
using MultiProject::MultiProjectTypeEnum;

// Drives the 2D car, camera and props through live scenes, stepping frames by hand and reading the
// components' public state after each step. A test picks its game with UseVariant first, builds
// its objects in the callback given to StartWithScene, then reaches them through a static
// Instance() or by name. Events, input and time scale are set directly, so a test needs no full
// game run. Some results live in statics such as FinishFlag2D::ReachedStars and outlast the object
// that set them. The two fade tests share one helper, which counts on being called on the first
// frame of the fade.
class Car2DTest : public Engine::Testing::EngineTest {
protected:
    void TearDown() override {
        EngineTest::TearDown();
        // The error_code overload keeps a folder that can't be removed from throwing out of the
        // teardown. The folder goes last, after the base class has finished its own teardown.
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

    // Call it before StartWithScene, as the tests here do. The process id in the folder name keeps
    // test processes running side by side out of each other's content. Tests within one process
    // get the same path, so TearDown clears it between them.
    void UseVariant(MultiProjectTypeEnum type) {
        root_ = std::filesystem::temp_directory_path() / ("car2d_" + std::to_string(getpid()));
        GameTesting::UseBareGame(root_, type);
    }

    /// A fading piece's first two frames: each blends on from the colour the last one left, so it fades faster as
    /// it goes.
    void ExpectEachFrameBlendsOnFromTheLast(const Engine::SpriteRenderer& sprite) {
        // With steps of 1/60 s the first frame leaves 1 - 1/60 = 0.9833 of the alpha, and the
        // second multiplies that by 1 - 2/60, giving 0.9506. A straight fade would stand at 0.9667
        // by then, far outside the tolerance. The caller must therefore arrive right after the
        // first faded frame, not one later.
        const float dt = 1.0f / 60;
        const float first = sprite.color.a;
        EXPECT_NEAR(first, 1 - dt, 1e-4f);
        RunFrames(1);
        EXPECT_NEAR(sprite.color.a, first * (1 - 2 * dt), 1e-4f) << "each frame blends on from the last";
    }

    /// A chassis on two wheels, at `position`, on the car's layer.
    static CarController& MakeCar(Vec2 position) {
        auto& car = SceneObject::Create("Car");
        // Inactive until both wheels and joints are in place, so that switching it on meets a
        // complete car.
        car.SetActive(false);
        car.SetLayer(Engine::Layers::NameToLayer("car2D"));
        car.transform().SetPosition(Engine::Vec3(position, 0));
        auto& chassis = car.AddComponent<Engine::Body2D>();
        chassis.mass = 100;
        car.AddComponent<Engine::BoxCollider2D>().size = {3, 1};
        auto& controller = car.AddComponent<CarController>();
        for (float x : {1.2f, -1.2f}) {
            auto& wheel = SceneObject::Create("Wheel");
            wheel.SetLayer(Engine::Layers::NameToLayer("car2D"));
            // The wheel's world position is the chassis position plus the same offset the joint
            // uses as its anchor, so the joint starts unstretched. For a car at {0, 50} the front
            // wheel sits at {1.2, 48.9}. Its top is then 0.6 below the chassis centre, just clear
            // of the box's underside at 0.5. The wheels are objects of their own, not children of
            // the car.
            wheel.transform().SetPosition(Engine::Vec3(position + Vec2{x, -1.1f}, 0));
            auto& body = wheel.AddComponent<Engine::Body2D>();
            body.mass = 10;
            wheel.AddComponent<Engine::CircleCollider2D>().radius = 0.5f;
            auto& joint = car.AddComponent<Engine::WheelJoint2D>();
            joint.connectedBody = body;
            joint.anchor = {x, -1.1f};
            (x > 0 ? controller.frontwheel : controller.backwheel) = joint;
        }
        car.SetActive(true);
        return controller;
    }

    // Empty until UseVariant fills it in; TearDown deletes whatever it names.
    std::filesystem::path root_;
};

// The scene has no ground at all, so the car stays airborne however long the test runs, and the
// frozen clock is the one thing that can stop the payments.
TEST_F(Car2DTest, AirTimePaysOnlyWhileTheGameRuns) {
    UseVariant(MultiProjectTypeEnum::Dravello);
    StartWithScene("Main", [] { MakeCar({0, 500}); });
    RunFrames(1);
    auto& car = *CarController::Instance();
    car.SetEnabled(true);
    car.SetMyVelocity({20, 0});  // Off the ramp's edge: fast enough not to count as stopped.
    car.Jump();
    RunSeconds(3);
    ASSERT_GT(car.airTimeSeconds, 0) << "airborne, the stretch is counted";
    // Frozen (a video, a pause), the real clock runs on but nothing is paid.
    Engine::Time::SetScale(0);
    RunFrames(30);  // The payment under way when time stopped is the last.
    // Read after the 30 settling frames, so the later comparison can be exact: one more payment
    // during the three frozen seconds would change it.
    const float frozen = car.airTimeSeconds;
    RunSeconds(3);
    EXPECT_EQ(car.airTimeSeconds, frozen);
    Engine::Time::SetScale(1);
    RunSeconds(1);
    EXPECT_GT(car.airTimeSeconds, frozen) << "and pays again once time runs";
}

TEST_F(Car2DTest, ACarSlidingOnItsRoofEarnsNoAirTime) {
    UseVariant(MultiProjectTypeEnum::Dravello);
    StartWithScene("Main", [] {
        auto& ground = SceneObject::Create("Ground");
        ground.SetLayer(Engine::Layers::NameToLayer("ground2D"));
        ground.AddComponent<Engine::EdgeCollider2D>().points = {{-50, 0}, {500, 0}};
        // Its wheels are gone: only the body touches the ground.
        auto& car = SceneObject::Create("Car");
        car.SetLayer(Engine::Layers::NameToLayer("car2D"));
        // Turned by 180 degrees, the box reaches 0.5 below its centre, so it starts 0.05 above the
        // ground line and drops onto its roof almost at once.
        car.transform().SetPose({0, 0.55f, 0}, Engine::Quat::Euler(0, 0, 180));
        car.AddComponent<Engine::Body2D>().mass = 100;
        car.AddComponent<Engine::BoxCollider2D>().size = {3, 1};
        car.AddComponent<CarController>();
    });
    RunFrames(30);  // It has come down on its roof.
    auto& car = *CarController::Instance();
    // Both flags are static, so they hold for the class and not just this car. They go up before
    // the car is enabled, since it then lies still on its roof.
    CarController::IgnoreGameOverUpsideDown = true;
    CarController::IgnoreGameOverVelocity = true;
    car.SetEnabled(true);
    car.Jump();
    RunSeconds(1);
    // Without this guard, zero air time could simply mean that the delay after the jump was still
    // running and nothing was being counted yet.
    ASSERT_TRUE(car.AfterJumpDelay());
    // At 12 units a second the car slides at most 24 units in the two seconds, far from the end of
    // the ground at 500.
    car.SetMyVelocity({12, 0});
    RunSeconds(2);
    EXPECT_TRUE(car.IsOnGround()) << "the roof's contact goes on";
    EXPECT_EQ(car.airTimeSeconds, 0) << "nothing paid for a scrape along the ground";
}

TEST_F(Car2DTest, ACarScrapingAlongTheGroundThrowsSparksStepAfterStep) {
    UseVariant(MultiProjectTypeEnum::Dravello);
    StartWithScene("Main", [] {
        auto& controller = SceneObject::Create("Particles").AddComponent<ParticleController>();
        auto& pool = SceneObject::Create("Sparks", &controller.object()).AddComponent<ParticleBuffer>();
        // The test counts sparks by subtracting two BufferIndex readings, which works only while
        // the index keeps climbing. The pool is therefore much larger than two half-second scrapes
        // are expected to use.
        pool.particlesBufforCount = 500;
        auto& effect = SceneObject::Create("Spark", &pool.object()).AddComponent<Engine::ParticleSystem>();
        // With no play on awake and no rate over time, the effect emits nothing by itself, so
        // sparks come only from code that asks for them.
        effect.playOnAwake = false;
        effect.rateOverTime = 0;
        pool.firstParticle = effect;
        controller.particleBuffers.emplace_back(pool);  // The first pool holds the sparkles.
        auto& ground = SceneObject::Create("Ground");
        ground.SetLayer(Engine::Layers::NameToLayer("ground2D"));
        ground.AddComponent<Engine::EdgeCollider2D>().points = {{-50, 0}, {1000, 0}};
        // The two cars stand 500 units apart on one ground line and slide only about 5 units each,
        // so they never meet. At y 0.5 the underside of each box lies right on the line.
        for (const float x : {0.0f, 500.0f}) {
            auto& car = SceneObject::Create(x == 0 ? "Car" : "Slingshot Car");
            car.SetLayer(Engine::Layers::NameToLayer("car2D"));
            car.transform().SetPosition({x, 0.5f, 0});
            car.AddComponent<Engine::Body2D>().mass = 100;
            car.AddComponent<Engine::BoxCollider2D>().size = {3, 1};
            if (x == 0) {
                car.AddComponent<CarController>();
            } else {
                car.AddComponent<CarSlingshotController>();
            }
        }
    });
    RunFrames(10);  // Both rest on the ground, neither yet in flight.
    auto& pool = *SceneObject::FindNamed("Sparks")->GetComponent<ParticleBuffer>();
    auto* car = SceneObject::FindNamed("Car")->GetComponent<CarController>();
    auto* slingshotCar = SceneObject::FindNamed("Slingshot Car")->GetComponent<CarSlingshotController>();
    RunSeconds(0.5);
    EXPECT_EQ(pool.BufferIndex(), 0) << "no sparks before the flight";
    // Pushes a body along the ground for half a second and returns how far the pool's index moved.
    // That is 30 frames, so the 20 asked for below can't be met by a spark or two at the first
    // touch.
    const auto scrape = [&](Engine::Body2D& body) {
        body.SetVelocity({10, 0});
        const int before = pool.BufferIndex();
        RunSeconds(0.5);
        return pool.BufferIndex() - before;
    };
    // The flight flags are set by hand instead of through Jump, which leaves the car lying on the
    // ground where it can scrape.
    car->afterJump = true;
    car->afterJumpDelay = true;
    EXPECT_GE(scrape(*car->carRigid), 20) << "the 2D car: sparks on each step of the scrape, not only as it began";
    // Takes the first car out of the flight state, as it may still be sliding and its sparks would
    // be counted with the slingshot car's.
    car->afterJumpDelay = false;
    slingshotCar->afterJump = true;
    EXPECT_GE(scrape(*slingshotCar->carRigid), 20) << "a slingshot car too";
}

TEST_F(Car2DTest, ALostPanelFadesFasterAsItGoesAndIsGone) {
    UseVariant(MultiProjectTypeEnum::Dravello);
    StartWithScene("Main", [] {
        auto& car = MakeCar({0, 50});
        // No gravity and a kinematic body hold the car still in the air, so the load on the
        // panel's joint comes from the panel alone.
        car.GetComponent<Engine::Body2D>()->gravityScale = 0;
        car.GetComponent<Engine::Body2D>()->kinematic = true;
        auto& panel = SceneObject::Create("Panel");
        // The panel stays inactive until its joint knows the car's body and its part has a break
        // force.
        panel.SetActive(false);
        panel.SetParent(&car.object());
        panel.transform().SetLocalPosition({0, 1, 0});
        panel.AddComponent<Engine::Body2D>().mass = 5;
        panel.AddComponent<Engine::BoxCollider2D>().size = {1, 0.2f};
        panel.AddComponent<Engine::SpriteRenderer>();
        panel.AddComponent<Engine::FixedJoint2D>().connectedBody = car.GetComponent<Engine::Body2D>();
        panel.AddComponent<Part2D>().brakeForce = 1;  // Its own weight breaks it.
        panel.SetActive(true);
    });
    RunFrames(2);
    auto& panel = *SceneObject::FindNamed("Panel");
    auto& part = *panel.GetComponent<Part2D>();
    RunSeconds(1);
    ASSERT_FALSE(part.AllJointsAreBreaked()) << "held fast until the boost is over";
    // Called directly to end the hold. The joint carried the same weight for the whole second
    // before this without giving way, so the break that follows is due to this call.
    part.HandleJumpDelay();
    auto* collider = panel.GetComponent<Engine::BoxCollider2D>();
    // Stepping one frame at a time stops the loop on the very frame the collider goes off, which
    // is where the fade check has to begin. The limit of 600 frames, ten seconds, keeps a panel
    // that never breaks from hanging the test.
    for (int i = 0; i < 600 && collider->Enabled(); ++i) {
        RunFrames(1);
    }
    ASSERT_FALSE(collider->Enabled()) << "a panel that came off stops colliding before it fades";
    ASSERT_TRUE(part.AllJointsAreBreaked());
    ExpectEachFrameBlendsOnFromTheLast(*panel.GetComponent<Engine::SpriteRenderer>());
    // The blend grows by 1/60 a frame and is whole at the 60th. Two frames are already spent, so
    // 1.1 s, or 66 frames, covers the rest.
    RunSeconds(1.1);
    EXPECT_FALSE(panel.ActiveSelf()) << "gone once the blend is complete";
}

TEST_F(Car2DTest, TheHeldHintShowsWhenThePlayerHoldsInsideItsZone) {
    UseVariant(MultiProjectTypeEnum::Dravello);
    SceneObject* hintObject = nullptr;
    StartWithScene("Main", [&hintObject] {
        auto& hint = SceneObject::Create("Hint");
        hintObject = &hint;
        auto& zone = SceneObject::Create("Zone");
        // The zone and the car both sit at the origin and the car has no gravity, so it is inside
        // from the start and never drifts out. What changes later is only the press.
        zone.AddComponent<Engine::BoxCollider2D>().size = {10, 10};
        zone.GetComponent<Engine::BoxCollider2D>()->trigger = true;
        auto& tutorial = zone.AddComponent<MiniTouchTutorial>();
        tutorial.onlyWhenInputHeld = true;
        tutorial.tutorialContent = hint;
        tutorial.tutorialTimeScale = -1;  // Time left alone, so that the run below stays simple.
        auto& car = SceneObject::Create("Car");
        car.SetLayer(Engine::Layers::NameToLayer("car2D"));
        car.AddComponent<Engine::Body2D>().gravityScale = 0;
        car.AddComponent<Engine::BoxCollider2D>();
    });
    RunSeconds(1);  // Coasting in with nothing held.
    auto& hint = *hintObject;  // Hidden, so not found by name.
    auto& tutorial = *SceneObject::FindNamed("Zone")->GetComponent<MiniTouchTutorial>();
    ASSERT_FALSE(hint.ActiveSelf());
    // The second without a press must neither show the hint nor use the tutorial up; otherwise the
    // check after the press would pass for the wrong reason.
    ASSERT_TRUE(tutorial.Enabled());
    Engine::Input::PressAt({0.5f, 0.5f});
    RunFrames(5);
    // The press that shows it may also be the one that dismisses it, on the same frame.
    EXPECT_TRUE(hint.ActiveSelf() || !tutorial.Enabled()) << "a hold inside the zone brings the hint";
    Engine::Input::Release();
    RunFrames(1);
}

TEST_F(Car2DTest, ABrokenPieceTakesItsChainAlongAndFadesFasterAsItGoes) {
    UseVariant(MultiProjectTypeEnum::Dravello);
    std::vector<PartDisabler*> pieces;
    StartWithScene("Main", [&pieces] {
        for (const char* name : {"Plank", "Post"}) {
            auto& piece = SceneObject::Create(name);
            piece.AddComponent<Engine::BoxCollider2D>();
            piece.AddComponent<Engine::SpriteRenderer>();
            auto& disabler = piece.AddComponent<PartDisabler>();
            disabler.disappearPart = true;
            disabler.disappearPartDelay = 0.5f;
            pieces.push_back(&disabler);
        }
        // The link runs one way, from plank to post. Triggering the plank therefore shows the
        // chain being followed, as nothing else touches the post.
        pieces[0]->relatedObjects = {pieces[1]};
    });
    RunFrames(2);
    auto& plank = pieces[0]->object();
    auto& post = pieces[1]->object();
    plank.GetComponent<PartDisabler>()->DoTrigger();
    // No frame runs between DoTrigger and these checks, so both layers must change inside the call
    // itself.
    const int ignoring = Engine::Layers::NameToLayer("ignoreCarCollisions");
    EXPECT_EQ(plank.Layer(), ignoring);
    EXPECT_EQ(post.Layer(), ignoring) << "the chain goes at once";
    auto* collider = post.GetComponent<Engine::BoxCollider2D>();
    // The 0.5 s delay is 30 frames, and 120 leaves ample room for it. The loop watches the post,
    // so the fade is measured on the piece reached through the chain.
    for (int i = 0; i < 120 && collider->Enabled(); ++i) {
        RunFrames(1);
    }
    ASSERT_FALSE(collider->Enabled());
    ExpectEachFrameBlendsOnFromTheLast(*post.GetComponent<Engine::SpriteRenderer>());
    RunSeconds(1.1);
    EXPECT_FALSE(post.ActiveSelf());
    EXPECT_FALSE(plank.ActiveSelf());
}

TEST_F(Car2DTest, ALiftInAFrozenFrameGivesTheCarNoSpeed) {
    UseVariant(MultiProjectTypeEnum::Dravello);
    StartWithScene("Main", [] {
        // Without gravity the car stays at the origin, inside the lift's 10 by 10 trigger, and any
        // upward speed comes from the platform.
        MakeCar({0, 0}).GetComponent<Engine::Body2D>()->gravityScale = 0;
        auto& lift = SceneObject::Create("Lift");
        auto& platform = SceneObject::Create("Platform");
        lift.AddComponent<Engine::BoxCollider2D>().trigger = true;
        lift.GetComponent<Engine::BoxCollider2D>()->size = {10, 10};
        lift.AddComponent<ElevatorScript>().targetTransPosY = &platform.transform();
    });
    RunFrames(5);
    auto& platform = SceneObject::FindNamed("Platform")->transform();
    auto* lift = SceneObject::FindNamed("Lift")->GetComponent<ElevatorScript>();
    ASSERT_TRUE(lift->IsOnTrigger());
    platform.SetPosition({0, 1, 0});
    RunFrames(1);
    EXPECT_GT(CarController::Velocity().y, 0) << "a rising platform lifts the car";
    Engine::Time::SetScale(0);
    // The platform moves while no game time passes. A speed taken as rise over frame time would be
    // 1/0, infinite, on the first frame and 0/0, not a number, on the second, which is why two
    // frames run.
    platform.SetPosition({0, 2, 0});
    RunFrames(2);
    EXPECT_TRUE(std::isfinite(CarController::Velocity().y));
    // The position is checked too, because a speed that isn't finite would spoil it as soon as it
    // was applied.
    EXPECT_TRUE(std::isfinite(CarController::Position().y));
}

TEST_F(Car2DTest, ACloseUpOutsideARunGivesTheSlingshotBack) {
    UseVariant(MultiProjectTypeEnum::Ombrix);
    StartWithScene("Main", [] {
        auto& rig = SceneObject::Create("Camera Rig");
        SceneObject::Create("Camera").SetParent(&rig);
        rig.AddComponent<CameraMove2D>();
        SceneObject::Create("Slingshot").AddComponent<SlingshotController>();
        SceneObject::Create("Wreck").transform().SetPosition({80, 0, 0});
    });
    RunFrames(2);
    auto& camera = *CameraMove2D::Instance();
    auto& slingshot = *SlingshotController::Instance();
    // Sets the state the close-up has to hand back. No gameplay start is raised in this test, so
    // the return can't depend on a run.
    camera.SetState(CameraMove2D::State::slingshot);
    camera.SetCloseUp(SceneObject::FindNamed("Wreck")->transform());
    EXPECT_EQ(camera.CurrentState(), CameraMove2D::State::cameraCloseUp);
    EXPECT_TRUE(slingshot.blockInput);
    // Two seconds have to cover the whole close-up. The slingshot's input is blocked for that time
    // and must be freed along with the view.
    RunSeconds(2);
    EXPECT_EQ(camera.CurrentState(), CameraMove2D::State::slingshot) << "no run has started, yet the view returns";
    EXPECT_FALSE(slingshot.blockInput);
}

TEST_F(Car2DTest, TheSlingshotGamesCameraWaitsForItsNextTarget) {
    UseVariant(MultiProjectTypeEnum::Ombrix);
    StartWithScene("Main", [] {
        auto& rig = SceneObject::Create("Camera Rig");
        SceneObject::Create("Camera").SetParent(&rig);
        rig.AddComponent<CameraMove2D>();
    });
    RunFrames(10);
    auto& camera = *CameraMove2D::Instance();
    EXPECT_TRUE(camera.Enabled()) << "frames without a target do not switch it off";
    auto& target = SceneObject::Create("Target");
    target.transform().SetPosition({30, 4, 0});
    camera.targetRigid = target.AddComponent<Engine::Body2D>();
    // The target hangs still at {30, 4}, so a change in the camera's x is the camera's own
    // movement towards it.
    target.GetComponent<Engine::Body2D>()->gravityScale = 0;
    camera.SetState(CameraMove2D::State::follow);
    const float before = camera.transform().Position().x;
    RunSeconds(3);
    EXPECT_GT(camera.transform().Position().x, before + 5) << "it follows the car it is given";
}

TEST_F(Car2DTest, AHitFasterThanTheDrawsTopFreesEveryPiece) {
    UseVariant(MultiProjectTypeEnum::Ombrix);
    StartWithScene("Main", [] {
        auto& target = SceneObject::Create("Target");
        target.AddComponent<Engine::BoxCollider2D>().trigger = true;
        target.AddComponent<SceneCar2D>().triggerVelocity = 5;
        // With eight pieces, a chance drawn for each that could still miss would probably leave at
        // least one behind. Each starts kinematic and parented to the target, and being freed
        // means losing both.
        for (int i = 0; i < 8; ++i) {
            auto& piece = SceneObject::Create("Piece " + std::to_string(i));
            piece.SetParent(&target);
            piece.AddComponent<Engine::Body2D>().kinematic = true;
        }
        auto& container = SceneObject::Create("Container");
        container.transform().SetPosition({-6, 0, 0});
        auto& body = container.AddComponent<Engine::Body2D>();
        body.gravityScale = 0;
        container.AddComponent<Engine::BoxCollider2D>();
        container.AddComponent<SceneContainer2D>();
    });
    RunFrames(1);
    auto* body = SceneObject::FindNamed("Container")->GetComponent<Engine::Body2D>();
    // At 75 units a second the container covers 1.25 units a frame, so from x -6 it is at the
    // target within about five of the ten frames. That is 15 times the trigger velocity of 5.
    body->SetVelocity({75, 0});
    RunFrames(10);
    auto* target = SceneObject::FindNamed("Target")->GetComponent<SceneCar2D>();
    ASSERT_TRUE(target->IsDestroyed());
    for (int i = 0; i < 8; ++i) {
        auto* piece = SceneObject::FindNamed("Piece " + std::to_string(i));
        // Freed pieces no longer hang under the target, so they are looked up by name in the
        // scene, and a missing one stops the test before it is used.
        ASSERT_NE(piece, nullptr);
        EXPECT_FALSE(piece->GetComponent<Engine::Body2D>()->kinematic) << "piece " << i;
        EXPECT_EQ(piece->Parent(), nullptr);
    }
}

TEST_F(Car2DTest, TheRampSlingshotPullsOnlyFromAPressOfItsOwn) {
    UseVariant(MultiProjectTypeEnum::Marvesh);
    StartWithScene("Main", [] { SceneObject::Create("Ramp Slingshot").AddComponent<RampSlingshotController>(); });
    RunFrames(1);
    auto& slingshot = *RampSlingshotController::Instance();
    // The tap that started the run is still down when the launcher wakes; its release is no pull.
    Engine::Input::PressAt({0.5f, 0.5f});
    RunFrames(1);
    // Enabled while the finger is still down, so the launcher sees a release whose press it never
    // owned.
    slingshot.slingshotEnabled = true;
    Engine::Input::Release();
    RunFrames(2);
    EXPECT_FALSE(slingshot.AutoStretch());
    EXPECT_FALSE(slingshot.IsPulling());
    // A press on the bottom edge has no room to pull in.
    Engine::Input::PressAt({0.5f, 0});
    // Screen height runs from 0 at the bottom, and a pull goes downwards, so a press at 0 has
    // nowhere to go.
    RunFrames(2);
    EXPECT_FALSE(slingshot.IsPulling());
    Engine::Input::Release();
    RunFrames(1);
    EXPECT_FALSE(slingshot.AutoStretch());
    // A real pull, let go at part of its range, finishes by itself.
    Engine::Input::PressAt({0.5f, 0.6f});
    RunFrames(2);
    // Down from 0.6 to 0.45 of the screen's height: enough to give some power but not all of it,
    // as the two bounds below confirm.
    Engine::Input::MoveTo({0.5f, 0.45f});
    RunFrames(5);
    EXPECT_GT(slingshot.PercentagePower(), 0);
    EXPECT_LT(slingshot.PercentagePower(), 100);
    Engine::Input::Release();
    RunFrames(1);
    EXPECT_TRUE(slingshot.AutoStretch());
}

TEST_F(Car2DTest, TheFlagScoresTheHighestHitAndTheStarsOnlyRise) {
    UseVariant(MultiProjectTypeEnum::Dravello);
    StartWithScene("Main", [] {
        MakeCar({0, 0}).GetComponent<Engine::Body2D>()->gravityScale = 0;
        auto& pole = SceneObject::Create("Pole");
        auto& flag = SceneObject::Create("Flag");
        flag.SetParent(&pole);
        auto& finish = pole.AddComponent<FinishFlag2D>();
        finish.flagParent = &flag.transform();
        for (int i = 1; i <= 3; ++i) {
            auto& mark = SceneObject::Create("Star " + std::to_string(i));
            mark.SetParent(&pole);
            // The marks stand at heights 2, 4 and 6 above the pole's foot, which is at the origin,
            // so car heights compare with them directly.
            mark.transform().SetLocalPosition({0, 2.0f * static_cast<float>(i), 0});
            (i == 1 ? finish.positionStar1 : i == 2 ? finish.positionStar2 : finish.positionStar3) = &mark.transform();
        }
    });
    RunFrames(1);
    struct Case {
        float carHeight;
        // The count expected after this hit and all those before it, not what the hit would earn
        // alone.
        int stars;
    };
    // The order matters, since each case builds on the last. A hit at 2.5 passes the mark at 2 and
    // gives one star, and the next at 1 keeps it. 4.5 gives two, 9 gives three, and a final hit at
    // 0 still leaves three.
    const Case cases[] = {{1, 0}, {2.5f, 1}, {1, 1}, {4.5f, 2}, {9, 3}, {0, 3}};
    for (const auto& c : cases) {
        CarController::SetPosition({0, c.carHeight, 0});
        // One frame lets the new position take hold before the hit is raised and measured.
        RunFrames(1);
        FinishFlagTrigger2D::OnFlagHittedEvent.Raise();
        EXPECT_EQ(FinishFlag2D::ReachedStars, c.stars) << "a hit at " << c.carHeight;
    }
    FinishFlagTrigger2D::OnFlagForceStarsEvent.Raise(2);
    EXPECT_EQ(FinishFlag2D::ReachedStars, 3) << "a forced lower count changes nothing";
}

}  // namespace
