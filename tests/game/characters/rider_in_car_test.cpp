// The shipped rider in a real car on a real track: it rides to the ramp, flies off at the landing and tumbles on.
#include <filesystem>
#include <fstream>

#include "engine/content/template.hpp"
#include "engine/physics3d/joints.hpp"
#include "game/characters/ragdoll_controller.hpp"
#include "tests/game/vehicles/vehicle_test.hpp"

namespace VehicleTests {
namespace {

class RiderInCarTest : public VehicleTest {
protected:
    void SetUp() override {
        VehicleTest::SetUp();
        // The shared content has to be in place before the rider's template is loaded further
        // down, and the car has to exist before the rider can be made its child.
        SeeShippedCharacters();
        BuildTrack();
        BuildManagers(DefaultUpgrades());
        auto& vehicle = BuildCar();
        auto& seat = Engine::Resources::LoadTemplate("Characters/Rider")->Instantiate(&vehicle.object());
        seat.transform().SetLocalPosition({0, 0.95f, -0.4f});
        rider = seat.GetComponent<RagdollController>();
        // Only the vehicle's link to its rider is set by hand; the link back is left for the rider
        // to find, which the test checks.
        vehicle.ragdollController = rider;
    }

    void TearDown() override {
        std::error_code ignored;
        // Passing an error code keeps a failed removal from throwing, so the base fixture is still
        // torn down.
        std::filesystem::remove_all(root_, ignored);
        VehicleTest::TearDown();
    }

    /// The shipped characters beside the test's game.
    void SeeShippedCharacters() {
        GameTesting::UseGameOverSharedContent(root_, MultiProject::MultiProjectTypeEnum::Marvesh,
                                              std::filesystem::path(VANTOREL_CONTENT_ROOT) / "common");
    }

    RagdollController* rider = nullptr;

private:
    // The process number in the name keeps test processes running side by side out of each other's
    // directory.
    std::filesystem::path root_ = std::filesystem::temp_directory_path() / ("rider_in_car_" + std::to_string(getpid()));
};

TEST_F(RiderInCarTest, RiderSitsThroughTheRunUpThenFliesOffAndTumblesOnTheGround) {
    StartRun(*car);
    Hold(true);
    ASSERT_TRUE(RunUntil([&] { return car->afterJump; }, 20)) << "the car reaches the ramp edge";
    EXPECT_FALSE(rider->ragdollEnabled) << "seated up to the take-off";
    EXPECT_EQ(rider->object().Parent(), &car->object());
    EXPECT_EQ(rider->rearWheelDrive.Get(), car) << "the rider found the vehicle it sits in";
    Hold(false);
    ASSERT_TRUE(RunUntil([&] { return rider->physicRagdollEnabled; }, 20)) << "thrown off, then a ragdoll";
    // Both extremes start beyond any real measurement, so the first body measured replaces them.
    float lowest = 1e9f;
    float widest = 0;
    for (int frame = 0; frame < 300; ++frame) {
        RunFrames(1);
        for (auto& body : rider->ragdollChildsRigids) {
            const Engine::Bounds bounds = body->WorldBounds();
            lowest = std::min(lowest, bounds.center.y - bounds.extents.y);
            if (auto* joint = body->GetComponent<Engine::CharacterJoint>()) {
                // The anchor is worked out once from this body and once from the body it is joined
                // to. In an intact joint the two points coincide, so their distance tells how far
                // the limb has been pulled off. Bodies without a joint are passed over.
                const Vec3 end = body->Position() + body->Rotation() * joint->anchor;
                widest = std::max(widest, Vec3::Distance(end, joint->ConnectedWorldAnchor()));
            }
        }
    }
    EXPECT_GT(lowest, -0.3f) << "a moment's dent where it lands at speed, never through the ground";
    // Measured afresh after the 300 frames, because the lowest point above includes the moment of
    // impact; lying still, the body is held to 0.1 instead of 0.3.
    float resting = 1e9f;
    for (auto& body : rider->ragdollChildsRigids) {
        const Engine::Bounds bounds = body->WorldBounds();
        resting = std::min(resting, bounds.center.y - bounds.extents.y);
    }
    EXPECT_GT(resting, -0.1f) << "and it lies on the ground, not in it";
    EXPECT_LT(widest, 0.08f) << "limbs stay on";
    EXPECT_GT(rider->ragdollMainRigid->Position().z, 60) << "past the ramp edge";
    EXPECT_TRUE(car->braking) << "the vehicle brakes once its rider is thrown";
}

}  // namespace
}  // namespace VehicleTests
