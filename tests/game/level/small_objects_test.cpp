/*
 * Checks small level mechanisms one at a time: walls and crates set loose by a trigger, delayed
 * and one-shot events, switches that hide objects, and hostages set free at the start of a run.
 * Each test builds its objects in a scene builder, then drives the car, lets time pass or moves an
 * object, and finds the results by name. Distances, speeds and running times are matched to each
 * other, so changing one usually means working out the others again.
 */
#include <gtest/gtest.h>

#include "engine/render/camera.hpp"
#include "engine/render/material.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/transform.hpp"
#include "game/level/affect_on_kinematic_rigids.hpp"
#include "game/level/event_triggers.hpp"
#include "game/level/force_triggers.hpp"
#include "game/level/shatter_obstacles.hpp"
#include "game/level/velocity_steering.hpp"
#include "game/level/villain_targets.hpp"
#include "game/level/visibility_switches.hpp"
#include "tests/game/level/level_test.hpp"

namespace {

using Engine::SceneObject;
using Engine::Vec3;
using LevelTesting::CarBody;
using LevelTesting::LevelTest;

using SmallObjectsTest = LevelTest;

TEST_F(SmallObjectsTest, AWallIsReleasedByAMarkedBodyOnlyAndItsBricksFlyOnWithTheVehicle) {
    StartWithScene("Main", [] {
        RearWheelDrive& vehicle = Vehicle({0, 0, 0});
        vehicle.object().AddComponent<AffectOnKinematicRigids>();
        auto& wall = Zone<WallController>("Wall", {0, 0, 8}, {6, 3, 4});  // Entered before the bricks are touched.
        wall.addVehicleVelocity = true;
        // The bricks stand at x = -2, 0 and 2, across the car's path. The trigger is 4 m deep
        // around z = 8 and so begins at z = 6, and the car covers 8.4 m in 0.7 s.
        for (int i = 0; i < 3; ++i) {
            Crate("Brick " + std::to_string(i), {static_cast<float>(i) * 2 - 2, 0, 8}, &wall.object()).kinematic = true;
        }
        // Set 20 m to the side, so the first drive leaves it alone.
        auto& plain = Zone<WallController>("Plain Wall", {20, 0, 8}, {6, 3, 4});
        Crate("Plain Brick", {20, 0, 8}, &plain.object()).kinematic = true;
    });
    Launch({0, 0, 12});
    RunSeconds(0.7);
    for (int i = 0; i < 3; ++i) {
        Engine::Body& brick = *SceneObject::FindNamed("Brick " + std::to_string(i))->GetComponent<Engine::Body>();
        EXPECT_FALSE(brick.Kinematic());
        EXPECT_GT(brick.Velocity().z, 3) << "thrown on with a share of the vehicle's speed";
    }
    SceneObject::FindNamed("Car")->GetComponent<AffectOnKinematicRigids>()->SetEnabled(false);
    auto* marker = SceneObject::FindNamed("Car")->GetComponent<AffectOnKinematicRigids>();
    Engine::Destroy(*marker);
    // Destroy is given a frame to take effect before the car drives again.
    RunFrames(1);
    // The same approach as the first drive, 20 m to the side and at the same speed, so the missing
    // marker is what keeps the brick in place.
    CarBody().SetPosition({20, 0, 0});
    CarBody().SetVelocity({0, 0, 12});
    RunSeconds(0.7);
    EXPECT_TRUE(SceneObject::FindNamed("Plain Brick")->GetComponent<Engine::Body>()->Kinematic())
        << "a vehicle without the marker drives into the wall's trigger without releasing it";
}

TEST_F(SmallObjectsTest, ThrownCratesNeverGoBackOrDownAndTheSurfacePushesOnceHoweverOftenTouched) {
    StartWithScene("Main", [] {
        Vehicle({0, 0, 0});
        auto& toss = Zone<TriggerActivateParticleAndAddForce>("Toss", {0, 0, 6}, {6, 3, 1});
        for (int i = 0; i < 8; ++i) {
            // The crates stand well off the car's path and have no gravity, so any speed they show
            // comes from the zone's push and not from a collision or a fall.
            Engine::Body& crate = Crate("Crate " + std::to_string(i), {10.0f + static_cast<float>(i) * 2, 0, 30});
            crate.kinematic = true;
            crate.useGravity = false;
            toss.rigidsToAddForce.emplace_back(&crate);
        }
    });
    Launch({0, 0, 12});
    RunSeconds(0.6);
    for (int i = 0; i < 8; ++i) {
        const Vec3 v = SceneObject::FindNamed("Crate " + std::to_string(i))->GetComponent<Engine::Body>()->Velocity();
        EXPECT_GE(v.z, 0) << i;
        EXPECT_GE(v.y, 0) << i;
        // One push gives at most 50 / 6, about 8.33 m/s, to either side; repeated pushes could add
        // up to more.
        EXPECT_LE(std::abs(v.x), 50.0f / 6 + 1e-3f) << i;
    }
}

TEST_F(SmallObjectsTest, TheDelayedEventKeepsRealTimeInSlowMotion) {
    StartWithScene("Main", [] {
        Vehicle({0, 0, 0});
        Zone<TriggerEvent>("Bell", {0, 0, 4}, {6, 3, 1});
    });
    int now = 0;
    int later = 0;
    auto& bell = *SceneObject::FindNamed("Bell")->GetComponent<TriggerEvent>();
    // The handlers are added after the scene has started but before the car is launched, so the
    // entry cannot be missed. They hold references to the local counters.
    bell.EnterEvent.Handlers().Add([&now] { ++now; });
    bell.EnterEventWithDelay.Handlers().Add([&later] { ++later; });
    Launch({0, 0, 30});
    // At a tenth of normal speed the car does 3 m per real second, so it gets to the bell within
    // the 0.8 s but the delay is not over yet.
    Engine::Time::SetScale(0.1f);
    RunSeconds(0.8);
    EXPECT_EQ(now, 1);
    EXPECT_EQ(later, 0);
    RunSeconds(1);
    // Had the delay run on game time, one second would take ten real ones here and `later` would
    // still be 0.
    EXPECT_EQ(later, 1) << "a second of real time after the entry";
    // The scale is global and not part of the scene, so it is put back to keep slow motion out of
    // other tests.
    Engine::Time::SetScale(1);
}

TEST_F(SmallObjectsTest, TheAnimationZoneRaisesItsEventOnceUntilReArmed) {
    StartWithScene("Main", [] {
        Vehicle({0, 0, 0});
        Zone<AnimTrigger>("Gate", {0, 0, 6}, {6, 3, 1});
    });
    int raised = 0;
    auto& gate = *SceneObject::FindNamed("Gate")->GetComponent<AnimTrigger>();
    gate.onTriggerEvent.Handlers().Add([&raised] { ++raised; });
    Launch({0, 0, 20});
    RunSeconds(0.6);
    // Only the position is reset; the car drives on through the gate with the speed it has. The
    // three passes give counts of 1, 1 and 2, the last one after re-arming.
    CarBody().SetPosition({0, 0, 0});
    RunSeconds(0.6);
    EXPECT_EQ(raised, 1);
    gate.ResetInvokeEventFlag();
    CarBody().SetPosition({0, 0, 0});
    RunSeconds(0.6);
    EXPECT_EQ(raised, 2);
}

TEST_F(SmallObjectsTest, TimedAndPositionalSwitchesHideTheirObjects) {
    StartWithScene("Main", [] {
        Vehicle({0, 0, 0});
        auto& behind = SceneObject::Create("Behind");
        // Despite its name the object starts 5 m ahead of the car and is passed later: half a
        // second at 20 m/s is 10 m.
        behind.transform().SetPosition({0, 0, 5});
        behind.AddComponent<DisableObjectBehindPlayer>().checkInUpdate = true;
        auto& ahead = SceneObject::Create("Ahead");
        ahead.transform().SetPosition({0, 0, 50});
        auto& front = ahead.AddComponent<DisableObjectBehindPlayer>();
        front.checkInUpdate = true;
        front.disableObjectFrontOfPlayer = true;
        // Its second runs from the start of the scene: after two frames and 0.5 s it is still
        // there, and 0.6 s later the time is over.
        SceneObject::Create("Flash").AddComponent<DisableAfterTime>().disableTime = 1;
    });
    RunFrames(2);
    EXPECT_TRUE(SceneObject::FindNamed("Behind") != nullptr);
    EXPECT_TRUE(SceneObject::FindNamed("Ahead") == nullptr) << "an object ahead of the player at start goes at once";
    CarBody().SetVelocity({0, 0, 20});
    RunSeconds(0.5);
    EXPECT_TRUE(SceneObject::FindNamed("Behind") == nullptr) << "passed";
    EXPECT_TRUE(SceneObject::FindNamed("Flash") != nullptr);
    RunSeconds(0.6);
    EXPECT_TRUE(SceneObject::FindNamed("Flash") == nullptr) << "a second after it was switched on";
}

TEST_F(SmallObjectsTest, ARailMeshOutOfViewHidesItsWagonAndItself) {
    for (const bool own : {true, false}) {
        // The flag goes into the scene name too, giving "Rails 1" and "Rails 0", so the two rounds
        // use separate scenes.
        StartWithScene("Rails " + std::to_string(own), [own] {
            SceneObject::Create("Camera").AddComponent<Engine::Camera>();
            auto& wagon = SceneObject::Create("Wagon");
            auto& rail = SceneObject::Create("Rail");
            rail.transform().SetPosition({0, 0, 10});
            rail.AddComponent<Engine::MeshRenderer>().shape.box = Vec3::One();
            auto& watcher = rail.AddComponent<DisableObjectOnInvisible>();
            watcher.disableYourOwnObject = own;
            watcher.objectsToDisable = {Engine::Ref<SceneObject>(&wagon)};
        });
        // The rail has to be seen first, so that moving it behind the camera is a change from
        // visible to invisible.
        RunFrames(2);
        ASSERT_TRUE(SceneObject::FindNamed("Wagon") != nullptr) << "seen, so kept";
        SceneObject::FindNamed("Rail")->transform().SetPosition({0, 0, -10});  // Behind the camera.
        RunFrames(2);
        EXPECT_TRUE(SceneObject::FindNamed("Wagon") == nullptr);
        // The wagon goes in both rounds; the rail goes with it only when `disableYourOwnObject` is
        // set.
        EXPECT_EQ(SceneObject::FindNamed("Rail") != nullptr, !own);
    }
}

TEST_F(SmallObjectsTest, AHostageWithNothingToDoOnlyLeavesItsHolderWhenTheRunStarts) {
    StartWithScene("Main", [] {
        auto& cage = SceneObject::Create("Cage");
        cage.transform().SetPosition({3, 0, 0});
        auto& hostage = SceneObject::Create("Hostage", &cage);
        // 1 m inside a cage at x = 3 is x = 4 in the world. Leaving the cage has to keep that
        // world position; keeping the local one would put the hostage at x = 1.
        hostage.transform().SetLocalPosition({1, 0, 0});
        auto& release = hostage.AddComponent<HostageObject>();
        release.rotate = false;
        release.translate = false;
        auto& walker = SceneObject::Create("Walker").AddComponent<HostageObject>();
        walker.unparent = false;
        walker.targetDeltaPosition = {0, 0, 4};
        // A speed of 2 completes the move in 1 / 2 = 0.5 s, so the full second below leaves time
        // to spare.
        walker.lerpSpeed = 2;
    });
    // The flag is static and may be left over from elsewhere, so it is cleared first. The frames
    // after it show that nothing happens before the run starts.
    GameManager::inGameplay = false;
    RunFrames(3);
    EXPECT_NE(SceneObject::FindNamed("Hostage")->Parent(), nullptr);
    GameManager::inGameplay = true;
    RunSeconds(1);
    auto* hostage = SceneObject::FindNamed("Hostage");
    EXPECT_EQ(hostage->Parent(), nullptr);
    EXPECT_NEAR(hostage->transform().Position().x, 4, 1e-4f) << "where it was";
    EXPECT_NEAR(SceneObject::FindNamed("Walker")->transform().Position().z, 4, 1e-4f) << "half a second to its pose";
    // Cleared again because the flag outlives this scene and would make a later test begin in the
    // middle of a run.
    GameManager::inGameplay = false;
}

}  // namespace
