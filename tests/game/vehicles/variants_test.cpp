// Behaviour that other games of the code base give the same vehicle: an instant launch, the down-force table, the
// climbing game's tiring motor.

#include <gtest/gtest.h>

#include "engine/physics3d/constant_force.hpp"
#include "tests/game/vehicles/vehicle_test.hpp"

namespace VehicleTests {
namespace {

// Runs the same car under different games and checks what changes: the take-off at the start, the
// constant force pressing it down and the fading of its torque. The game is selected before the
// managers and the car are made, and StartRun comes last, because it initialises the car and
// raises the start event.
class VariantsTest : public VehicleTest {
protected:
    void Build(MultiProjectTypeEnum game) {
        UseVariant(game);
        BuildTrack();
        BuildManagers(DefaultUpgrades());
        BuildCar();
    }
};

TEST_F(VariantsTest, ALaunchGameTakesOffAtTheStartWithoutDownForce) {
    Build(MultiProjectTypeEnum::Sorvane);
    car->object().AddComponent<Engine::ConstantForce>();
    car->constForce = *car->object().GetComponent<Engine::ConstantForce>();
    StartRun(*car);
    EXPECT_TRUE(car->afterJump);
    EXPECT_TRUE(car->flying);
    // The removal is checked a frame later, so it may be deferred until then.
    RunFrames(1);
    EXPECT_EQ(car->object().GetComponent<Engine::ConstantForce>(), nullptr) << "the authored down-force is removed";
}

TEST_F(VariantsTest, TheDownForceFollowsTheGameAndTheGravity) {
    struct Case {
        MultiProjectTypeEnum game;
        float gravity;
        Vec3 relative;
        Vec3 world;
    };
    // `relative` is along the car's own axes, `world` along the scene's. The two Marvesh rows
    // differ in gravity alone: 10,000 at -9.81 but 6,000 at -5.
    for (const Case c : {Case{MultiProjectTypeEnum::Marvesh, -9.81f, {0, -10000, 0}, {}},
                         Case{MultiProjectTypeEnum::Marvesh, -5, {0, -6000, 0}, {}},
                         Case{MultiProjectTypeEnum::Corvanth, -9.81f, {0, -5000, 0}, {}},
                         Case{MultiProjectTypeEnum::Krosswen, -9.81f, {0, -15000, 0}, {}},
                         Case{MultiProjectTypeEnum::Cadriel, -5, {}, {0, -12500, 0}}}) {
        UseVariant(c.game);
        Engine::Physics::SetGravity({0, c.gravity, 0});
        // One manager serves all the rows; it is null on the first pass only.
        if (!manager) {
            BuildManagers(DefaultUpgrades());
        }
        auto& vehicle = BuildCar();
        StartRun(vehicle);
        auto* force = vehicle.object().GetComponent<Engine::ConstantForce>();
        ASSERT_NE(force, nullptr);
        EXPECT_EQ(force->relativeForce, c.relative) << static_cast<int>(c.game) << " " << c.gravity;
        EXPECT_EQ(force->force, c.world) << static_cast<int>(c.game) << " " << c.gravity;
        EXPECT_TRUE(force->Enabled());
        // Each car is built at the same default position, so the old one has to be gone before the
        // next row starts.
        Engine::DestroyNow(vehicle.object());
    }
}

TEST_F(VariantsTest, TheClimbingMotorTiresWhileHeldAndAPressRestoresIt) {
    Block("Ground", {0, -0.5f, 0}, {30, 1, 400});
    BuildManagers(DefaultUpgrades());
    BuildCar();
    car->climbingGame = true;
    car->maxTorque = 1000;
    StartRun(*car);
    Hold(true);
    RunFrames(1);
    EXPECT_FLOAT_EQ(car->torque, 1000) << "a press gives the whole torque";
    RunSeconds(0.5);
    // Half a second costs 325, which leaves 675 and so stays above the half mark of 500
    // throughout.
    EXPECT_NEAR(car->torque, 1000 - 650 * 0.5f, 15) << "650 a second above half";
    // The torque falls from 675 to 500 in about 0.27 s, then loses 150 a second for the remaining
    // 1.73 s, ending near 240.
    RunSeconds(2);
    const float low = car->torque;
    EXPECT_LT(low, 500);
    RunSeconds(0.5);
    EXPECT_NEAR(car->torque, std::max(0.0f, low - 150 * 0.5f), 5) << "150 a second below half";
    // The hold has to end for a frame, since it is a new press that restores the torque, not a
    // continued hold.
    Hold(false);
    RunFrames(1);
    Hold(true);
    RunFrames(1);
    ASSERT_FLOAT_EQ(car->maxTorque, 1000);
    EXPECT_FLOAT_EQ(car->torque, 1000);
}

}  // namespace
}  // namespace VehicleTests
