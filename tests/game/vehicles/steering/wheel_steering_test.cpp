// Steering the wheels after the take-off: the turning geometry and where the vehicle heads.

#include <gtest/gtest.h>

#include "engine/physics3d/body.hpp"
#include "engine/physics3d/wheel_collider.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/level/race_path.hpp"
#include "game/level/scene_target.hpp"
#include "game/vehicles/jump_triggers.hpp"
#include "game/vehicles/steering/car_wheels_steering.hpp"
#include "tests/game/flow/flow_test.hpp"

namespace {

using Engine::SceneObject;
using Engine::Vec3;

/// A four-wheel vehicle with a 1.6 m track and a 2.5 m wheelbase, steering its front wheels.
class WheelSteeringTest : public FlowTesting::FlowTest {
protected:
    // Must run before PlaceGoal or any access to the wheels, because it sets `steering`. `yaw` is
    // in degrees about the vertical axis, so 180 makes the car face -z.
    void Build(Vec3 position = {}, float yaw = 0) {
        StartWithScene("Track", [&] {
            auto& root = SceneObject::Create("Car");
            root.SetActive(false);
            root.transform().SetPose(position, Engine::Quat::Euler(0, yaw, 0));
            // Kinematic, so forces cannot move the car from the given pose and the expected angles
            // can be worked out from it.
            root.AddComponent<Engine::Body>().kinematic = true;
            steering = &root.AddComponent<CarWheelsSteering>();
            // The order is front left, front right, rear left, rear right. Left() and Right() read
            // entries 0 and 1, and the steered wheels are taken from the same two.
            for (const Vec3 at :
                 {Vec3{-0.8f, 0, 1.25f}, Vec3{0.8f, 0, 1.25f}, Vec3{-0.8f, 0, -1.25f}, Vec3{0.8f, 0, -1.25f}}) {
                auto& node = SceneObject::Create("Wheel", &root);
                node.transform().SetLocalPosition(at);
                steering->wheels.emplace_back(node.AddComponent<Engine::WheelCollider>());
            }
            steering->steerWheels = {steering->wheels[0], steering->wheels[1]};
            root.SetActive(true);
        });
        RunFrames(1);
    }

    float Left() const { return steering->wheels[0]->steerAngle; }
    float Right() const { return steering->wheels[1]->steerAngle; }

    /// A goal at `at`, which the steering takes as the level's.
    void PlaceGoal(Vec3 at) {
        auto& goal = SceneObject::Create("Goal");
        goal.transform().SetPosition(at);
        steering->finishTarget = goal.AddComponent<SceneTarget>();
    }

    CarWheelsSteering* steering = nullptr;
};

TEST_F(WheelSteeringTest, TheInnerWheelTurnsMoreThanTheOuterOne) {
    Build();
    struct Case {
        float steer, left, right;
    };
    // The expected angles follow from the size of the car. At 20 degrees the turning radius is 2.5
    // / tan 20 = 6.87 m, so the inner wheel gets atan(2.5 / 6.07) = 22.4 and the outer one
    // atan(2.5 / 7.67) = 18.1.
    for (const Case c : {Case{20, 22.4f, 18.1f}, Case{-20, -22.4f, -18.1f}, Case{0, 0, 0}}) {
        steering->ApplySteer(c.steer);
        EXPECT_NEAR(Left(), c.left, 0.05f) << c.steer;
        EXPECT_NEAR(Right(), c.right, 0.05f) << c.steer;
        EXPECT_EQ(steering->wheels[2]->steerAngle, 0) << "the rear wheels do not steer";
    }
}

TEST_F(WheelSteeringTest, FacingBackwardsItSteersAtFullLockTowardsItsTarget) {
    Build({}, 180);
    EXPECT_EQ(steering->SteerAngle({0, 0, 50}), 40);
    // Facing -z, the car has +x on its left, hence the negative lock. A target exactly behind, as
    // in the line above, gets the positive one.
    EXPECT_EQ(steering->SteerAngle({5, 0, 50}), -40);
}

TEST_F(WheelSteeringTest, AfterTheTakeOffItHeadsForANearGoalElseForTheCentreLine) {
    Build({3, 0, 0});
    PlaceGoal({13, 0, 60});
    steering->EnableSteering = true;
    RunFrames(2);
    EXPECT_EQ(Left(), 0) << "not before the take-off";

    // Raising the event by hand stands in for driving over a jump marker, so the scene needs
    // neither ramp nor trigger.
    JumpTrigger::OnJumpEvent.Raise();
    RunFrames(1);
    EXPECT_LT(Left(), 0) << "the goal is 60.8 m away: back to the middle, on its left";

    steering->finishTarget->transform().SetPosition({13, 0, 46.8f});
    RunFrames(1);
    EXPECT_GT(Left(), 0) << "49.9 m away: towards the goal, on its right";
}

TEST_F(WheelSteeringTest, AFarGoalTakesTheCentreLineEvenWhereARacePathIsLaid) {
    SetGame("Krosswen");
    Build({3, 0, 0});
    PlaceGoal({13, 0, 60});
    auto& path = SceneObject::Create("Road").AddComponent<RacePath>();
    RacePath::Ins = &path;  // Its first point lies right beside the car, at the origin.
    steering->EnableSteering = true;
    JumpTrigger::OnJumpEvent.Raise();
    RunFrames(1);
    // The pointer is static, so it is cleared before the scene and its path go away.
    RacePath::Ins = nullptr;
    EXPECT_LT(Left(), 0);
    // From x = 3 to the middle 50 m ahead is atan(3 / 50), about 3.4 degrees. Heading for the
    // path's point at the origin would mean a right-angle turn.
    EXPECT_GT(Left(), -5) << "a gentle turn back to the middle 50 m ahead, not full lock towards the road";
}

}  // namespace
