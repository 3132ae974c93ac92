// The helpers that act on the vehicle's body, each in a small scene with a real body.

#include <gtest/gtest.h>

#include "engine/animation/animation_player.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/physics3d/constant_force.hpp"
#include "engine/physics3d/wheel_collider.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/presentation/hud/speedometer.hpp"
#include "game/vehicles/body/player_anim_follower.hpp"
#include "game/vehicles/body/rigid_constant_force.hpp"
#include "game/vehicles/body/rigid_force_position_after_jump.hpp"
#include "game/vehicles/body/scene_car.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"
#include "tests/game/flow/flow_test.hpp"

namespace {

using Engine::SceneObject;
using Engine::Vec3;

/// A vehicle body with its constant force, held where a test puts it: kinematic, so that only the helper moves it.
/// A frame of 1/60 s need not hold a physics step of 0.02 s, so a test lets two frames pass after a move.
class BodyHelpersTest : public FlowTesting::FlowTest {
protected:
    // Call it from the set-up lambda of StartWithScene. The root stays inactive until its parts
    // are on it, so the drive wakes with the body and the constant force already there.
    void BuildVehicle() {
        auto& root = SceneObject::Create("Car");
        root.SetActive(false);
        body = &root.AddComponent<Engine::Body>();
        body->kinematic = true;
        body->mass = 1000;
        force = &root.AddComponent<Engine::ConstantForce>();
        // The standing force that a helper's extra is added to; the flat road test expects -10000
        // plus the extra.
        force->force = {0, -10000, 0};
        car = &root.AddComponent<RearWheelDrive>();
        root.SetActive(true);
    }
    void PlaceAt(Vec3 position) {
        body->SetPosition(position);
    }
    /// Moves the body while `helper` looks away, so that it sees only the new place.
    void Teleport(Engine::Component& helper, Vec3 position) {
        // Disabled, the helper cannot react to the places in between during the frames that carry
        // the move out.
        helper.SetEnabled(false);
        PlaceAt(position);
        body->MovePosition(position);  // Replaces a move the helper left pending.
        // Two frames last about 0.033 s, longer than one physics step of 0.02 s, so the move has
        // taken effect before the helper looks again.
        RunFrames(2);
        helper.SetEnabled(true);
    }

    Engine::Body* body = nullptr;
    // Points at nothing once a test destroys the component, as the test without a constant force
    // does, so it must not be read there afterwards.
    Engine::ConstantForce* force = nullptr;
    RearWheelDrive* car = nullptr;
};

TEST_F(BodyHelpersTest, OverAFlatRoadTheExtraDownForceGrowsWithHeightUpToItsLimit) {
    RigidConstantForce* presser = nullptr;
    StartWithScene("Flight", [&] {
        BuildVehicle();
        presser = &SceneObject::Create("Presser").AddComponent<RigidConstantForce>();
    });
    RunFrames(1);
    presser->rwd = *car;
    presser->useConstantForce = true;
    PlaceAt({0, 10, 0});
    // The body has to be at height 10 before CarJump, which takes the present height as the
    // take-off.
    RunFrames(2);
    presser->CarJump();
    struct Case {
        float height;  ///< Above the take-off.
        float extra;
    };
    // The extra grows by 22000 for each metre above the take-off: 12.5 m gives -275000 and 25 m
    // gives -550000, where it stops, so 60 m gives the same. At or below the take-off it is 0.
    for (const Case c : {Case{-5, 0}, Case{0, 0}, Case{12.5f, -275000}, Case{25, -550000}, Case{60, -550000}}) {
        PlaceAt({0, 10 + c.height, 30});
        RunFrames(2);
        EXPECT_NEAR(force->force.y, -10000 + c.extra, 1) << c.height;
    }
}

TEST_F(BodyHelpersTest, AStretchLiftsABodyBelowItsProfileAndGivesUpWellAboveIt) {
    RigidForcePositionAfterJump* stretch = nullptr;
    StartWithScene("Stretch", [&] {
        BuildVehicle();
        auto& marker = SceneObject::Create("Stretch");
        marker.SetActive(false);
        stretch = &marker.AddComponent<RigidForcePositionAfterJump>();
        stretch->blockRotation = true;
        marker.SetActive(true);
    });
    RunFrames(1);
    stretch->rwd = *car;
    PlaceAt({0, 5, 0});
    RunFrames(2);
    // The profile starts from where the body is now, at height 5, so the heights used below are 2
    // m under it, then 1 m and 2 m over it.
    stretch->EnableForce();
    EXPECT_EQ(stretch->forceLength, 100);
    // Rotation about Y stays free, so the vehicle can still turn while it is kept from pitching
    // and rolling.
    EXPECT_EQ(body->Frozen(), Engine::Freeze::RotationX | Engine::Freeze::RotationZ);
    Teleport(*stretch, {0, 3, 0});
    RunFrames(10);
    // The body is kinematic, so gravity and forces do not move it and a rise from 3 can come only
    // from the stretch.
    EXPECT_GT(body->Position().y, 4.0f) << "lifted towards the profile";
    Teleport(*stretch, {0, 6, 0});
    RunFrames(5);
    EXPECT_NEAR(body->Position().y, 6, 0.01f) << "a little above the line it is left alone";
    EXPECT_TRUE(stretch->Enabled());
    // Two metres above the line exceeds the limit of 1.5 m, which the single metre before did not.
    Teleport(*stretch, {0, 7, 0});
    RunFrames(2);
    EXPECT_FALSE(stretch->Enabled()) << "more than 1.5 m above it, the stretch gives up";
    EXPECT_EQ(body->Frozen(), Engine::Freeze::None) << "its rotation is free again";
}

TEST_F(BodyHelpersTest, AHitInsideTheStretchEndsItAtOnce) {
    RigidForcePositionAfterJump* stretch = nullptr;
    StartWithScene("Stretch", [&] {
        BuildVehicle();
        stretch = &SceneObject::Create("Stretch").AddComponent<RigidForcePositionAfterJump>();
    });
    RunFrames(1);
    stretch->rwd = *car;
    PlaceAt({0, 5, 0});
    RunFrames(2);
    stretch->EnableForce();
    RearWheelDrive::AdditionalEvents::OnFirstCollisionEvent.Raise();
    // No frame has run since the event, so the handler must end the stretch inside the Raise call.
    EXPECT_FALSE(stretch->Enabled());
    // In the test above, a body at this height was lifted. Staying at 3 shows that the ended
    // stretch no longer acts.
    PlaceAt({0, 3, 0});
    RunFrames(5);
    EXPECT_NEAR(body->Position().y, 3, 0.01f);
}

TEST_F(BodyHelpersTest, WithoutAConstantForceTheForceModesDoNothing) {
    RigidConstantForce* presser = nullptr;
    RigidForcePositionAfterJump* stretch = nullptr;
    StartWithScene("Flight", [&] {
        BuildVehicle();
        Engine::Destroy(*force);
        presser = &SceneObject::Create("Presser").AddComponent<RigidConstantForce>();
        stretch = &SceneObject::Create("Stretch").AddComponent<RigidForcePositionAfterJump>();
    });
    RunFrames(2);
    // Makes sure the drive really has no force before the modes that want one are tried; the two
    // frames let the removal take effect.
    ASSERT_EQ(car->ConstForce(), nullptr);
    presser->rwd = *car;
    presser->useConstantForce = true;
    presser->CarJump();
    stretch->rwd = *car;
    stretch->useConstantForce = true;
    stretch->EnableForce();
    // What is asked for and what is possible are separate flags: useConstantForce stays set, while
    // this one tells that there is no force to use.
    EXPECT_FALSE(stretch->canUseConstantForce);
    Teleport(*stretch, {0, 30, 20});
    RunFrames(5);
    // Without a force to ease back, the stretch ends within this call and needs no frames.
    stretch->DisableForce(true);
    EXPECT_FALSE(stretch->Enabled()) << "nothing to ease back";
    EXPECT_NEAR(body->Position().y, 30, 0.01f) << "and nothing moved";
}

TEST_F(BodyHelpersTest, AFollowerWithoutItsMarkersRemovesItself) {
    SceneObject* holder = nullptr;
    StartWithScene("Follow", [&] {
        holder = &SceneObject::Create("Helicopter");
        holder->AddComponent<Engine::AnimationPlayer>();
        holder->AddComponent<PlayerAnimFollower>();
    });
    RunFrames(1);
    // Just the component goes. The holder stays, so its pointer can still be used for the query.
    EXPECT_EQ(holder->GetComponent<PlayerAnimFollower>(), nullptr);
}

TEST_F(BodyHelpersTest, ASceneCarBrakesWhenToldAndShowsItsSpeed) {
    SceneCar* sceneCar = nullptr;
    Speedometer* speedometer = nullptr;
    std::vector<Engine::WheelCollider*> wheels;
    StartWithScene("Parked", [&] {
        // Nothing links the speedometer to the car by hand, so the car has to find it by itself.
        speedometer = &SceneObject::Create("Speedometer").AddComponent<Speedometer>();
        auto& root = SceneObject::Create("Parked Car");
        auto& rigid = root.AddComponent<Engine::Body>();
        // There is no ground here, and without gravity the car keeps its level course and its
        // speed.
        rigid.useGravity = false;
        // The sign of z tells front from rear: wheels[0] lies ahead at 1.2 and wheels[1] behind at
        // -1.2.
        for (const float z : {1.2f, -1.2f}) {
            auto& node = SceneObject::Create("Wheel", &root);
            node.transform().SetLocalPosition({0, 0, z});
            wheels.push_back(&node.AddComponent<Engine::WheelCollider>());
        }
        sceneCar = &root.AddComponent<SceneCar>();
        sceneCar->maxAngle = 40;
    });
    RunFrames(1);
    // Starts from values other than zero, so that the zeros below prove the car resets the wheels
    // itself.
    wheels[0]->SetSteerAngle(20);
    wheels[1]->SetMotorTorque(100);
    sceneCar->brakin = true;
    // 10 m/s is 36 km/h, the figure the speedometer should show; the tolerance leaves room for
    // what one frame changes.
    sceneCar->GetComponent<Engine::Body>()->SetVelocity({0, 0, 10});
    RunFrames(1);
    EXPECT_EQ(wheels[0]->SteerAngle(), 0) << "the front wheels run straight";
    EXPECT_EQ(wheels[1]->MotorTorque(), 0) << "the rear wheels are not driven";
    EXPECT_EQ(wheels[0]->BrakeTorque(), 400);
    EXPECT_NEAR(speedometer->currentSpeed, 36, 0.5f) << "km/h";
    // Clearing the flag must also take the brake torque back to 0 in the next frame, or the car
    // would stay held.
    sceneCar->brakin = false;
    RunFrames(1);
    EXPECT_EQ(wheels[1]->BrakeTorque(), 0);
}

}  // namespace
