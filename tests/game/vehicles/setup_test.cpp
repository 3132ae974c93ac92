// The vehicle's set-up by the roster and the values it takes at the start of a run and at the take-off.

#include <gtest/gtest.h>

#include "engine/physics3d/body.hpp"
#include "tests/game/vehicles/vehicle_test.hpp"

namespace VehicleTests {
namespace {

// Lays the track and the managers but no car, so a test can change a car or the upgrades before
// the step that reads them.
class SetupTest : public VehicleTest {
protected:
    void SetUp() override {
        VehicleTest::SetUp();
        BuildTrack();
        BuildManagers(DefaultUpgrades());
    }
};

TEST_F(SetupTest, TheRosterEntryGivesMassAndTheExtraBoost) {
    struct Case {
        float custom;
        float factor;
        float mass;
        bool moreBoost;
    };
    // A custom weight of 1.5 replaces the 1200, while 1 and -1 leave it in force. The extra boost
    // needs a factor clearly above 1: 1.005 is still too small, 1.01 is enough.
    for (const Case c : {Case{1, 1.005f, 1200, false}, Case{1.5f, 1.01f, 1.5f, true}, Case{-1, 2, 1200, true}}) {
        auto& vehicle = BuildCar();
        NewCarCounterManager::CarSettings settings;
        settings.weight = 1200;
        settings.weightCustomForGame = c.custom;
        settings.addMoreBoostFactor = c.factor;
        vehicle.Init(settings);
        EXPECT_FLOAT_EQ(vehicle.rigid->Mass(), c.mass) << c.custom;
        EXPECT_EQ(vehicle.haveMoreBoost, c.moreBoost) << c.factor;
        EXPECT_FALSE(vehicle.Enabled()) << "unselected, the frame step is off";
        Engine::DestroyNow(vehicle.object());
    }
}

TEST_F(SetupTest, WheelsWithoutAVisibleWheelLeaveNoPosesSmokeOrMarks) {
    auto& vehicle = BuildCar();
    for (const auto& wheel : {0, 1, 2, 3}) {
        auto& node = vehicle.object().Child(static_cast<size_t>(wheel + 1));  // Child 0 is the brake light.
        // DestroyNow takes the visible wheel away at once, so StartRun already finds the car
        // without it.
        Engine::DestroyNow(node.Child(1));
    }
    StartRun(vehicle);
    EXPECT_FALSE(vehicle.useWheelTrans);
    EXPECT_TRUE(vehicle.hasDefaultParameters);
    Hold(true);
    RunFrames(120);
    // Two seconds of held driving must leave nothing, whereas a full run with visible wheels does
    // leave marks.
    EXPECT_EQ(skidmarks->NumMarks(), 0);
}

TEST_F(SetupTest, ATiltingCarGetsOnePivotHoweverOftenItIsSelected) {
    auto& vehicle = BuildCar();
    vehicle.useInputRotationFromFirstGame = true;
    const size_t children = vehicle.object().ChildCount();
    NewCarCounterManager::CarSettings settings;
    vehicle.Init(settings);
    vehicle.SelectCar();
    vehicle.SelectCar();
    // The pivot takes over all former children. A second pivot around the first would still leave
    // one child here, so the count below it is checked too: it would be 1 instead of the old
    // number.
    ASSERT_EQ(vehicle.object().ChildCount(), 1u);
    EXPECT_EQ(vehicle.object().Child(0).Name(), "InputRotation");
    EXPECT_EQ(vehicle.object().Child(0).ChildCount(), children);
}

TEST_F(SetupTest, TheTakeOffPushIsClampedAndTheSlingshotFiresAlongZ) {
    struct Case {
        float jumpBoost, push;
    };
    // The push is kept between 0 and 1.1: -0.3 becomes 0, 0.5 passes unchanged and 2 becomes 1.1.
    for (const Case c : {Case{-0.3f, 0}, Case{0.5f, 0.5f}, Case{2, 1.1f}}) {
        auto& vehicle = BuildCar();
        upgrades->currentParameters.jumpBoost = c.jumpBoost;
        StartRun(vehicle);
        vehicle.Jump();
        EXPECT_FLOAT_EQ(vehicle.boostVelocity, c.push) << c.jumpBoost;
        Engine::DestroyNow(vehicle.object());
    }
    auto& fired = BuildCar();
    NewCarCounterManager::CarSettings settings;
    fired.Init(settings);
    fired.SelectCar();
    // StartRun is not used here, so the run is marked as going by hand before the shot.
    GameManager::inGameplay = true;
    fired.SlingshotShoot(100);
    EXPECT_TRUE(fired.forceInput);
    EXPECT_TRUE(fired.Enabled());
    // No frame runs after the shot, so the call itself sets the speed.
    EXPECT_FLOAT_EQ(fired.rigid->Velocity().z, 15);
}

TEST_F(SetupTest, TheSlowestSpeedsCountAsAtRest) {
    auto& vehicle = BuildCar({0, 20, 0});
    // High up and without gravity, the car has exactly the speed the test gives it.
    vehicle.rigid->SetUseGravity(false);
    struct Case {
        float speed;
        bool reached, twice;
    };
    // The limit of 0.5 is inclusive and the second check doubles it to 1: 0.51 fails the first and
    // passes the second, 1.01 fails both.
    for (const Case c : {Case{0.5f, true, true}, Case{0.51f, false, true}, Case{1.01f, false, false}}) {
        vehicle.rigid->SetVelocity({0, 0, c.speed});
        EXPECT_EQ(RearWheelDrive::IsMinVelocityReached(), c.reached) << c.speed;
        EXPECT_EQ(RearWheelDrive::IsMinVelocityTwiceReached(), c.twice) << c.speed;
    }
}

}  // namespace
}  // namespace VehicleTests
