// A whole run of a real car on a real track: drive, downhill, take-off, boost, landing, hit, braking, rest.

#include <gtest/gtest.h>

#include "engine/physics3d/body.hpp"
#include "engine/physics3d/wheel_collider.hpp"
#include "game/characters/ragdoll_controller.hpp"
#include "game/flow/level_versions/level_upgrades.hpp"
#include "game/level/finish_target.hpp"
#include "game/level/trigger_reset.hpp"
#include "game/presentation/camera_move.hpp"
#include "game/presentation/flag_marker.hpp"
#include "tests/game/vehicles/vehicle_test.hpp"

namespace VehicleTests {
namespace {

// Tallies filled by the handlers that RunTest adds in SetUp. Tests compare them with exact
// numbers, so an event raised twice fails just as one that is missing.
struct EventCounts {
    int parametersSet = 0;
    int jumped = 0;
    int triggerJump = 0;
    int firstHit = 0;
    int started = 0;
    int ended = 0;
    // Counts changes to on: the handler adds 1 for true and 0 for false, so a boost that goes on
    // and off again leaves 1.
    int boostOn = 0;
};

// Fixture for a complete run: SetUp lays the track, then the managers, then one car, and hooks the
// counters up last. A test then calls StartRun, steers with Hold and lets time pass with RunFrames
// or RunUntil, 60 frames making a second.
class RunTest : public VehicleTest {
protected:
    void SetUp() override {
        VehicleTest::SetUp();
        BuildTrack();
        BuildManagers(DefaultUpgrades());
        BuildCar();
        using Events = RearWheelDrive::AdditionalEvents;
        // These events belong to the types, not to one car, so a car that a test builds later adds
        // to the same counts. The handlers capture the fixture and are valid as long as it lives.
        Events::OnParametersSetEvent.Add([this] { ++counts.parametersSet; });
        Events::OnCarJumpEvent.Add([this] { ++counts.jumped; });
        Events::OnFirstCollisionEvent.Add([this] { ++counts.firstHit; });
        Events::OnStartGameEvent.Add([this] { ++counts.started; });
        Events::OnDoEndGameEvent.Add([this] { ++counts.ended; });
        JumpTrigger::OnJumpEvent.Add([this] { ++counts.triggerJump; });
        // Unlike the events above, this one is reached through the car, so BuildCar has to come
        // first.
        car->OnBoostStateChanged.Handlers().Add([this](bool on) { counts.boostOn += on ? 1 : 0; });
    }

    EventCounts counts;
};

TEST_F(RunTest, AnUnselectedCarIgnoresTheRunAndStandsStill) {
    NewCarCounterManager::CarSettings settings;
    // Init without SelectCar leaves the car known but unselected. The start is then broadcast by
    // hand instead of through StartRun, so the car is told of a run it must not join.
    car->Init(settings);
    GameManager::inGameplay = true;
    manager->OnGameplayStart.Raise();
    Hold(true);
    RunFrames(60);
    EXPECT_FALSE(car->Enabled());
    EXPECT_EQ(counts.started, 0);
    // The bound is 0.5 rather than 0, which leaves room for a simulated body settling on its
    // wheels.
    EXPECT_LT(car->rigid->Velocity().Length(), 0.5f);
}

TEST_F(RunTest, HoldingDrivesDownTheTrackAndReleasingBrakes) {
    StartRun(*car);
    EXPECT_EQ(counts.started, 1);
    Hold(true);
    RunFrames(150);
    // Read while the input is still held; the last check of the test compares the braked car with
    // it.
    const float speed = car->rigid->Velocity().z;
    EXPECT_GT(speed, 3.0f) << "held input drives along +z";
    EXPECT_GT(car->enginePitchMin, 0.01f) << "the pitch floor rises while held";
    EXPECT_FALSE(car->brakin);
    EXPECT_EQ(counts.parametersSet, 1) << "the downhill marker applied the upgrades";
    EXPECT_FLOAT_EQ(car->maxTorque, 2500);
    // The boost time is still full here, because it burns in flight and the car has not taken off
    // yet.
    EXPECT_FLOAT_EQ(car->currentFlyingBoostTime, 1.5f);
    EXPECT_FALSE(car->wheels[0]->object().GetComponent<Engine::WheelCollider>() == nullptr);
    Hold(false);
    RunFrames(1);
    EXPECT_TRUE(car->brakin) << "released while rolling forward: brakes on";
    EXPECT_EQ(car->myStopMat->MainColor(), (Engine::Color{1, 0, 0, 1})) << "the brake light glows";
    // The light must be coloured on a copy: a change to the shared default material would turn
    // everything else that uses it red.
    EXPECT_NE(Engine::Material::Default().MainColor(), (Engine::Color{1, 0, 0, 1})) << "on the car's own copy";
    EXPECT_FLOAT_EQ(car->enginePitchMin, 0.01f);
    EXPECT_FLOAT_EQ(car->wheels[0]->BrakeTorque(), car->maxAngle * 10);
    RunFrames(240);
    EXPECT_LT(car->rigid->Velocity().z, speed);
}

TEST_F(RunTest, HoldingDrivesOffACarThatRollsBackOnTheDownhill) {
    // Past the downhill marker, short of the ramp, a held car that rolls back a little: the held drive must take it
    // forward again, not lock every wheel because it rolls the wrong way.
    StartRun(*car);
    // The car is placed here rather than driven, so the test sets allowBoost itself. The 30 frames
    // without input let it settle before the backward speed is given, so that speed is still there
    // on the first held frame.
    car->rigid->SetPosition({0, 0.7f, 20});
    car->allowBoost = true;
    RunFrames(30);
    car->rigid->SetVelocity({0, 0, -0.5f});
    Hold(true);
    RunFrames(1);
    // The light and the brake torque are separate decisions. On a release while rolling forward,
    // brakin comes with a torque of maxAngle * 10; here brakin is true and the torque must stay 0,
    // or the motor would work against locked wheels.
    EXPECT_TRUE(car->brakin) << "rolling back on the downhill: the brake lights glow";
    EXPECT_FLOAT_EQ(car->wheels[0]->BrakeTorque(), 0) << "but the held drive does not brake";
    RunFrames(180);
    EXPECT_GT(car->rigid->Velocity().z, 3.0f) << "the held drive takes the car on towards the ramp";
}

TEST_F(RunTest, AHeldRunTakesOffBoostsLandsHitsTheCrateOnceAndComesToRest) {
    StartRun(*car);
    Hold(true);
    // Each ASSERT_TRUE around RunUntil ends the test when its phase is not reached in time, since
    // the checks after it have no meaning without that phase.
    ASSERT_TRUE(RunUntil([&] { return car->afterJump; }, 20)) << "the car reaches the ramp edge";
    // The take-off raises two events, one from the car and one from the ramp's trigger, and each
    // must come once.
    EXPECT_EQ(counts.jumped, 1);
    EXPECT_EQ(counts.triggerJump, 1);
    EXPECT_TRUE(car->flying);
    EXPECT_EQ(counts.boostOn, 1) << "a held input at take-off starts the flying boost";
    EXPECT_GT(car->startHopPos.z, 50.0f);

    RunFrames(30);
    // Half a second of flight with the input held; the time left must have dropped below the 1.5
    // the upgrades gave.
    EXPECT_LT(car->currentFlyingBoostTime, 1.5f) << "the boost burns its time";
    Hold(false);
    RunFrames(1);
    EXPECT_FALSE(car->addFlyingBoost) << "releasing stops the boost";

    ASSERT_TRUE(RunUntil([&] { return car->braking; }, 20)) << "the car lands and brakes";
    EXPECT_EQ(counts.firstHit, 1);
    ASSERT_TRUE(RunUntil([&] { return RearWheelDrive::carStopped; }, 40))
        << "the car comes to rest; speed " << car->rigid->Velocity().Length() << " at z " << car->rigid->Position().z
        << ", forced brakes " << car->forceBraking << ", brake " << car->wheels[2]->BrakeTorque() << ", grounded "
        << car->IsGrounded();
    // 0.5 is the speed that counts as at rest, and 0.1 on top is leeway for the moment between the
    // stop being noticed and this check.
    EXPECT_LE(car->rigid->Velocity().Length(), 0.5f + 0.1f);
    // The end follows the stop within two frames: carStopped comes first, then isEnded and the end
    // event.
    RunFrames(2);
    EXPECT_TRUE(car->isEnded);
    EXPECT_EQ(counts.ended, 1);
    EXPECT_EQ(counts.firstHit, 1) << "the first hit is counted once";
    EXPECT_GT(car->currentDistance, 0);
    // The whole number shown is the rounded float distance. In the default mode nearbyint takes
    // halves to the even neighbour, so 12.5 gives 12 and 13.5 gives 14; a cast alone would cut
    // 12.9 down to 12.
    EXPECT_EQ(car->currentDistance, static_cast<int>(std::nearbyint(car->currentDistanceFloat)));
    // The tag on the crate is the record that its hit was paid, so the test reads it instead of a
    // score.
    EXPECT_TRUE(crate->CompareTag(RearWheelDrive::hitPointAddedTag))
        << "the crate paid its hit; hop " << car->startHopPos.z << " to " << car->endHopPos.z << ", rest at "
        << car->rigid->Position().z << ", crate at " << crate->transform().Position().z;
    EXPECT_GT(skidmarks->NumMarks(), 0) << "the tyres left marks";
    // inGameplay outlasts isEnded, because a routine closes the run over several frames. The
    // result of RunUntil is dropped, as the next line checks the same condition.
    RunUntil([&] { return !GameManager::inGameplay; }, 5);
    EXPECT_FALSE(GameManager::inGameplay) << "the end routine ends the run";
}

TEST_F(RunTest, AThrottleHeldInTheAirSpinsTheWheelsNoFasterThanTheTopSpeed) {
    StartRun(*car);
    Hold(true);
    // Both conditions are needed: afterJump may be set at the ramp edge while a wheel still
    // touches the ground, and a touching wheel would not spin freely.
    ASSERT_TRUE(RunUntil([&] { return car->afterJump && !car->IsGrounded(); }, 20));
    const float radius = car->wheels[3]->radius;
    // Kilometres per hour to revolutions per minute: / 3.6 gives metres per second, / radius gives
    // radians per second, * 60 / 2 pi gives rpm. A limit of 108 with a radius of 0.5 is 30 m/s, 60
    // rad/s and about 573 rpm.
    const float topRpm = DefaultUpgrades().speedLimit / 3.6f / radius * 60 / (2 * Engine::kPi);
    // A wheel may leave the ramp already turning faster than the top speed allows, so the bound
    // below is the larger of the two values.
    const float leftWith = std::abs(car->wheels[3]->Rpm());
    float fastest = 0;
    // Stops after a second or at the landing, whichever comes first, because ground contact would
    // set the wheel speed again.
    for (int frame = 0; frame < 60 && !car->IsGrounded(); ++frame) {
        RunFrames(1);
        // The torque must stay at its full value, so the limit on the spin cannot come from
        // switching the motor off.
        EXPECT_FLOAT_EQ(car->wheels[3]->MotorTorque(), car->maxTorque) << "held: the motor still drives";
        fastest = std::max(fastest, std::abs(car->wheels[3]->Rpm()));
    }
    // The factor 1.001 absorbs float rounding when a wheel runs right at the limit.
    EXPECT_LE(fastest, std::max(topRpm, leftWith) * 1.001f)
        << "rpm; " << topRpm << " at the top speed, " << leftWith << " at take-off";
}

TEST_F(RunTest, ASecondJumpAndSecondTriggerContactDoNothing) {
    StartRun(*car);
    Hold(true);
    ASSERT_TRUE(RunUntil([&] { return car->afterJump; }, 20));
    // A copy, not a reference, so the last check compares with the place of the first take-off
    // even if the car writes the field again.
    const auto hop = car->startHopPos;
    // The repeat comes from both sides, straight at the car and through both calls of the trigger,
    // so neither may rely on the other to drop it.
    car->Jump();
    jump->TriggerNow();
    jump->TriggerAfter();
    EXPECT_EQ(counts.jumped, 1);
    EXPECT_EQ(counts.triggerJump, 1);
    EXPECT_EQ(car->startHopPos.z, hop.z);
}

TEST_F(RunTest, ASkipInTheAirEndsTheAttemptOnceWhereTheCarIs) {
    int resets = 0;
    car->OnResetTriggeredEvent.Handlers().Add([&] { ++resets; });
    StartRun(*car);
    Hold(true);
    ASSERT_TRUE(RunUntil([&] { return car->afterJump; }, 20));
    RunFrames(10);
    // After the take-off the skip is allowed; on the ramp the same call gives false in this game
    // unless the level permits it.
    ASSERT_TRUE(car->CanUseSoftReset());
    car->TrySoftResetGameplay();
    EXPECT_TRUE(car->hasReseted);
    EXPECT_FALSE(car->CanUseSoftReset());
    EXPECT_FALSE(car->allowInputBoost);
    EXPECT_FALSE(car->addFlyingBoost);
    EXPECT_TRUE(car->rigid->Kinematic()) << "in this game the skipped car vanishes";
    // Called directly although CanUseSoftReset already says no, so the reset has to stay single
    // even for a caller that does not ask first.
    car->SoftResetGameplay(true);
    EXPECT_EQ(resets, 1);
    EXPECT_FALSE(car->SceneWin()) << "after a reset the target does not count the win";
    RunUntil([&] { return !GameManager::inGameplay; }, 5);
    EXPECT_FALSE(GameManager::inGameplay);
}

TEST_F(RunTest, TheSkipsFinishCameraFollowsTheGameAndTheWreck) {
    struct Case {
        MultiProjectTypeEnum game;
        bool destroy;
        bool aimsAtTheCar;
        bool keepsFollowing;
    };
    auto& camera = SceneObject::Create("Camera").AddComponent<CameraMove>();
    // One game appears with both values of destroy, because the wreck reverses the result there: a
    // destroyed car keeps the camera following without a new aim, an intact one is aimed at and
    // the following stops.
    for (const Case c : {Case{MultiProjectTypeEnum::Marvesh, true, true, false},
                         Case{MultiProjectTypeEnum::Cadriel, true, false, true},
                         Case{MultiProjectTypeEnum::Cadriel, false, true, false},
                         Case{MultiProjectTypeEnum::Sorvane, false, false, false}}) {
        UseVariant(c.game);
        // The car stands at z 100 so that its position differs from the zero vector, which below
        // means that no aim was set.
        auto& vehicle = BuildCar({0, 0.7f, 100});
        StartRun(vehicle);
        vehicle.Jump();
        // One camera serves all four cases, so both fields are put back before the skip; otherwise
        // the result of the case before could pass for this one.
        camera.updatePos = true;
        camera.finishTargetCameraPos = {};
        vehicle.SoftResetGameplay(c.destroy);
        const auto game = static_cast<int>(c.game);
        EXPECT_EQ(camera.cameraState, CameraMove::State::finish) << game;
        EXPECT_EQ(camera.finishTargetCameraPos, c.aimsAtTheCar ? vehicle.transform().Position() : Vec3{})
            << game << " " << c.destroy;
        EXPECT_EQ(camera.updatePos, c.keepsFollowing) << game << " " << c.destroy;
        Engine::DestroyNow(vehicle.object());
    }
}

TEST_F(RunTest, ASkipBeforeTheTakeOffOfALaunchPadGameFirstLaunchesThroughTheRampEdge) {
    // The variant is chosen before the car is built, so the car is set up under the rules of that
    // game.
    UseVariant(MultiProjectTypeEnum::Seftavi);
    auto& vehicle = BuildCar();
    RunFrames(1);
    StartRun(vehicle);
    ASSERT_FALSE(vehicle.afterJump);
    ASSERT_TRUE(vehicle.CanUseSoftReset()) << "this game may skip before the take-off";
    vehicle.TrySoftResetGameplay();
    EXPECT_TRUE(vehicle.afterJump);
    EXPECT_EQ(counts.triggerJump, 1) << "through the level's ramp edge";
    EXPECT_TRUE(vehicle.hasReseted) << "and then the attempt ends in the air";
    // The launch and the reset both happen inside the one call: afterJump stays set, while the
    // flight it began is already over.
    EXPECT_FALSE(vehicle.flying);
}

TEST_F(RunTest, TheFinishFlagIsPlantedOnlyOnGroundThatMayCarryIt) {
    struct Case {
        const char* how;
        bool resettingGround;
        bool finishHitWhileCoasting;
        bool planted;
    };
    auto& flag = SceneObject::Create("Flag").AddComponent<FlagMarker>();
    for (const Case c : {Case{"at rest on the ground", false, false, true},
                         Case{"at rest beside ground that resets", true, false, false},
                         Case{"ended by a finish hit while coasting", false, true, false}}) {
        SceneObject* pool = nullptr;
        if (c.resettingGround) {
            // The pool is centred at x 3.5 and 4 wide, so its near edge is at x 1.5, beside the
            // car at x 0 and not under its middle. Resetting ground that close must already keep
            // the flag away.
            pool = &Block("Pool", {3.5f, 0.5f, 150}, {4, 1, 4});
            pool->AddComponent<TriggerReset>();
        }
        auto& vehicle = BuildCar({0, 0.7f, 150});
        StartRun(vehicle);
        // No ramp is driven here, so the take-off is marked as done by hand.
        vehicle.afterJump = true;
        if (c.finishHitWhileCoasting) {
            // At 15 m/s, 0.7 seconds of braking does not bring the car to rest, so the run can end
            // here through IsDone while the car still rolls.
            vehicle.rigid->SetVelocity({0, 0, 15});
            vehicle.EnableBraking();
            RunSeconds(0.7);
            ASSERT_FALSE(vehicle.isEnded) << "still coasting";
            FinishTarget::IsDone = true;
        } else {
            vehicle.DoEndGame(true);
        }
        RunFrames(2);
        // IsDone is shared by all targets and would end the next case at once if it stayed set.
        FinishTarget::IsDone = false;
        EXPECT_TRUE(vehicle.isEnded) << c.how;
        EXPECT_TRUE(vehicle.waitForEndGameplay) << c.how << ": the end routine runs all the same";
        // Being planted shows as the flag having a parent, so it is detached again below and the
        // next case starts unplanted.
        EXPECT_EQ(flag.transform().Parent() != nullptr, c.planted) << c.how;
        flag.transform().SetParent(nullptr);
        Engine::DestroyNow(vehicle.object());
        if (pool) {
            Engine::DestroyNow(*pool);
        }
    }
}

TEST_F(RunTest, ALevelMayLetTheSkipShowTheResultBeforeTheTakeOff) {
    StartRun(*car);
    EXPECT_FALSE(car->CanUseSoftReset()) << "on the ramp the skip resets";
    auto& upgrades = Engine::SceneObject::Create("LevelUpgrades").AddComponent<LevelUpgrades>();
    upgrades.maxUpgradeLvl = 10;
    upgrades.showResultAfterSkip = true;
    // Makes sure the car will see this component; without it the last check would fail for a
    // reason that has nothing to do with the skip. The answer changes without a new StartRun, so
    // the setting is read at the moment of the question.
    ASSERT_EQ(LevelUpgrades::Ins(), &upgrades);
    EXPECT_TRUE(car->CanUseSoftReset());
}

TEST_F(RunTest, AWreckedCarTurnsBlackAndTheRunStillEnds) {
    car->blackOnDestroy = true;
    StartRun(*car);
    car->Jump();
    car->SoftResetGameplay(true);
    auto* light = car->stopMatRend.Get();
    ASSERT_NE(light, nullptr);
    const auto materials = light->Materials();
    // Guards the materials[0] below, which on an empty list would read out of bounds.
    ASSERT_FALSE(materials.empty());
    EXPECT_EQ(materials[0]->MainColor(), car->blackDestroyColor);
    EXPECT_TRUE(materials[0]->IsKeywordEnabled("LIGHTING_LAMBERT"));
    RunUntil([&] { return !GameManager::inGameplay; }, 5);
    EXPECT_FALSE(GameManager::inGameplay) << "the skip ends the run";
}

TEST_F(RunTest, TheFlyingBoostPushesARiderWhoHasLeftTheSeatAndNotTheEmptyCar) {
    auto& thrown = SceneObject::Create("Rider");
    // Rider and car are 200 apart and 40 high, so in half a second of falling they touch neither
    // each other nor the track, and the boost alone changes their speed along z.
    thrown.transform().SetPosition({-100, 40, 100});
    auto& riderBody = thrown.AddComponent<Engine::Body>();
    riderBody.mass = 80;
    auto& rider = thrown.AddComponent<RagdollController>();
    rider.rigid = riderBody;
    car->ragdollController = rider;
    StartRun(*car);
    RunFrames(1);
    car->rigid->SetPosition({100, 40, 100});
    car->rigid->SetVelocity({});
    rider.ragdollEnabled = true;  // Thrown off and flying in its animated pose, not yet a loose ragdoll.
    rider.animatedRagdollEnabled = true;
    // Puts the car in mid-flight without a ramp. It comes after StartRun and a frame, so the
    // values taken at the start of a run cannot overwrite it.
    car->afterJump = car->flying = true;
    car->targetFlyBoost = 60;
    // One second of boost outlasts the 30 frames, so it pushes for the full half second measured
    // below.
    car->targetFlyingBoostTime = car->currentFlyingBoostTime = 1;
    car->addFlyingBoost = true;
    RunFrames(30);
    // 0.7 * 60 * 0.5 gives 21 m/s. The rider's mass of 80 does not enter, so the boost acts as an
    // acceleration; as a plain force it would give about 0.26 m/s.
    EXPECT_NEAR(riderBody.Velocity().z, 0.7f * 60 * 0.5f, 2) << "0.7 of the boost, for half a second";
    EXPECT_NEAR(car->rigid->Velocity().z, 0, 1) << "the empty car gets none of it";
}

// Uses the base fixture without the track, so the block of water is the ground under the car.
class WaterTest : public VehicleTest {};

TEST_F(WaterTest, ASkipAboveWaterSinksTheCarOnlyWhenTheSurfaceIsNear) {
    struct Case {
        float height;
        bool sinks;
    };
    // The water's top is at y 0 (centre -0.5, height 1), so the heights are distances to the
    // surface: 2 is near enough to sink, 4 is not.
    for (const Case c : {Case{2, true}, Case{4, false}}) {
        auto& water = Block("Water", {0, -0.5f, 0}, {20, 1, 20});
        water.SetLayer(4);
        BuildManagers(DefaultUpgrades());
        auto& vehicle = BuildCar({0, c.height, 0});
        StartRun(vehicle);
        vehicle.rigid->SetVelocity({0, 0, 20});
        vehicle.Jump();
        vehicle.SoftResetGameplay(false);
        EXPECT_EQ(vehicle.IsOnWaterHit(), c.sinks) << c.height;
        if (c.sinks) {
            // 20 m/s before the skip, 5 after it. The check follows the call with no frame
            // between, so the reset itself cuts the speed.
            EXPECT_NEAR(vehicle.rigid->Velocity().z, 5, 0.01f) << "a quarter of its speed";
            EXPECT_FLOAT_EQ(vehicle.rigid->Drag(), 2);
        }
        // Each case builds its own car, water and managers, so all of them go before the next
        // round makes new ones.
        Engine::DestroyNow(vehicle.object());
        Engine::DestroyNow(water);
        Engine::DestroyNow(manager->object());
        Engine::DestroyNow(upgrades->object());
    }
}

}  // namespace
}  // namespace VehicleTests
