/*
 * Checks helpers that adapt a level or a vehicle part to the car being driven, in a bare scene or
 * with a small garage. Several components are added to an inactive object, given their fields and
 * then activated, so that they wake with their final values. Tests with a garage switch cars
 * through ChangeCar and let some frames pass before they look at the result. Some helpers keep
 * static state, such as the current level limit or the list of loads, so those tests also check
 * that destroying the object clears it.
 */
#include <gtest/gtest.h>

#include "engine/input/input.hpp"
#include "engine/physics2d/physics2d.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/scene/transform.hpp"
#include "game/vehicles/addons/per_vehicle_objects.hpp"
#include "game/vehicles/addons/raycast_wheel_pos.hpp"
#include "game/vehicles/speed_limit_per_level.hpp"
#include "game/vehicles/addons/start_boost_force.hpp"
#include "game/vehicles/addons/wheel_collisions.hpp"
#include "game/vehicles/damage/enable_all_colliders.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"
#include "tests/game/vehicles/roster/roster_test.hpp"

namespace {

using Engine::SceneObject;

class VehicleAddonsTest : public RosterTesting::RosterTest {};

TEST_F(VehicleAddonsTest, ALevelsSpeedLimitScalesThenFloorsOrCaps) {
    StartWithScene("Main");
    EXPECT_EQ(SpeedLimitPerLevel::TryOverrideSpeedLimit(80), 80) << "a level without its own limit";
    auto& level = SceneObject::Create("Limit");
    level.SetActive(false);
    auto& limit = level.AddComponent<SpeedLimitPerLevel>();
    limit.speedLimitMultiplier = 0.5f;
    limit.useMinSpeedLimit = true;
    limit.minSpeedLimit = 40;
    limit.clampedSpeedLimit = 60;
    level.SetActive(true);
    // The multiplier comes first, then the bounds: 60 becomes 30 and is raised to 40, 100 becomes
    // 50 and passes, 140 becomes 70 and is cut to 60.
    EXPECT_EQ(SpeedLimitPerLevel::TryOverrideSpeedLimit(60), 40);
    EXPECT_EQ(SpeedLimitPerLevel::TryOverrideSpeedLimit(100), 50);
    EXPECT_EQ(SpeedLimitPerLevel::TryOverrideSpeedLimit(140), 60);
    // The field holds the result of the latest call, here the capped one.
    EXPECT_EQ(limit.debug_currentSpeedLimit, 60);
    limit.minSpeedLimit = 0.001f;
    EXPECT_EQ(SpeedLimitPerLevel::TryOverrideSpeedLimit(60), 30) << "the floor counts only above 0.001";
    // With the level's component gone, the static call hands its argument back unscaled, and no
    // frame has to pass first.
    Engine::DestroyNow(level);
    EXPECT_EQ(SpeedLimitPerLevel::TryOverrideSpeedLimit(60), 60);
}

TEST_F(VehicleAddonsTest, PerVehicleActionsFollowTheSelectedVehicle) {
    WriteGarage();
    Start();
    auto& node = SceneObject::Create("Ramp Sign");
    auto& wide = SceneObject::Create("Wide");
    auto& narrow = SceneObject::Create("Narrow");
    auto& fallback = SceneObject::Create("Fallback");
    node.SetActive(false);
    node.transform().SetLocalPosition({1, 2, 3});
    auto& action = node.AddComponent<CustomCarAction>();
    // An entry holds a default flag, the vehicle names, the objects to show and those to hide. The
    // second entry for B would show Narrow again if it were applied after the first, which is how
    // the test notices a wrong second match.
    action.customObjectActions = {
        {false, {"B"}, {Engine::Ref<SceneObject>(wide)}, {Engine::Ref<SceneObject>(narrow)}},
        {false, {"B"}, {Engine::Ref<SceneObject>(narrow)}, {}},
        {true, {}, {Engine::Ref<SceneObject>(fallback)}, {}},
    };
    // For B the node gets this position, rotation and scale in place of its own.
    action.customActions = {{{"B"}, {0, 5, 0}, {0, 90, 0}, {2, 2, 2}}};
    fallback.SetActive(false);
    node.SetActive(true);
    EXPECT_TRUE(fallback.ActiveSelf()) << "no action names A: the first default one applies";
    EXPECT_EQ(node.transform().LocalPosition(), (Engine::Vec3{1, 2, 3}));
    ASSERT_TRUE(Garage().ChangeCar(1, false));
    RunFrames(3);
    EXPECT_TRUE(wide.ActiveSelf());
    EXPECT_FALSE(narrow.ActiveSelf()) << "only the first matching action applies";
    EXPECT_EQ(node.transform().LocalPosition(), (Engine::Vec3{0, 5, 0}));
    EXPECT_EQ(node.transform().LocalScale(), (Engine::Vec3{2, 2, 2}));
    ASSERT_TRUE(Garage().ChangeCar(0, false));
    RunFrames(3);
    // The node's own placement has to be remembered before B's values overwrite it, or going back
    // to A could not restore it.
    EXPECT_EQ(node.transform().LocalPosition(), (Engine::Vec3{1, 2, 3})) << "the defaults come back";
}

TEST_F(VehicleAddonsTest, ObjectsThatAWideVehicleWouldNotFitGoAwayForIt) {
    // Writes its own garage, as the test needs one vehicle marked wide. A has no such key and
    // counts as not wide.
    Write("Garage.yaml",
          "name: Garage\ncomponents:\n  - NewCarCounterManager:\n      carParameters:\n"
          "        - {name: A}\n        - {name: B, itsWideVehicle: true}\n");
    Start();
    auto& gate = SceneObject::Create("Gate");
    auto& wideGate = SceneObject::Create("Wide Gate");
    gate.SetActive(false);
    auto& rule = gate.AddComponent<DisableOnWideVehicles>();
    // The counterpart of the gate: hidden while the gate stands and shown when the gate goes.
    rule.toEnable = {Engine::Ref<SceneObject>(wideGate)};
    gate.SetActive(true);
    EXPECT_TRUE(gate.ActiveSelf());
    EXPECT_FALSE(wideGate.ActiveSelf());
    ASSERT_TRUE(Garage().ChangeCar(1, false));
    RunFrames(3);
    // The rule sits on the very object it switches off, so it has to do its work from there and
    // still reach the objects in toEnable.
    EXPECT_FALSE(gate.ActiveSelf());
    EXPECT_TRUE(wideGate.ActiveSelf());
}

TEST_F(VehicleAddonsTest, CargoRidesFrozenUntilTheVehicleTipsOverTheEdge) {
    StartWithScene("Main");
    auto& vehicle = SceneObject::Create("Vehicle");
    vehicle.SetActive(false);
    vehicle.AddComponent<RearWheelDrive>();
    auto& body = vehicle.AddComponent<Engine::Body>();
    // A kinematic body does not fall, so the pitch changes only when the test sets it.
    body.kinematic = true;
    auto& cargo = SceneObject::Create("Cargo", &vehicle);
    auto& crate = SceneObject::Create("Crate", &cargo);
    crate.AddComponent<Engine::BoxCollider>();
    auto& crateBody = crate.AddComponent<Engine::Body>();
    auto& load = cargo.AddComponent<EnableAllColliders>();
    load.invokeTimeToAddCustomKinematics = -1;
    vehicle.SetActive(true);
    RunFrames(2);
    EXPECT_TRUE(crateBody.Kinematic());
    EXPECT_FALSE(crate.GetComponent<Engine::BoxCollider>()->Enabled());
    // The list is static and shared by the loads in a scene. The end of the test checks that
    // destroying the load takes it out again.
    EXPECT_EQ(EnableAllColliders::colliders.size(), 1u);
    EXPECT_EQ(crate.Tag(), "hitPointAdded");
    // 300 degrees is the same as -60, a steep tilt. It is set before the event is raised, so the
    // release further down comes from the event and not from a new movement.
    vehicle.transform().SetEulerAngles({300, 0, 0});
    RunFrames(2);
    EXPECT_TRUE(crateBody.Kinematic()) << "pitch is watched only once the downhill set the parameters";
    RearWheelDrive::AdditionalEvents::OnParametersSetEvent.Raise();
    RunFrames(2);
    EXPECT_FALSE(crateBody.Kinematic());
    EXPECT_TRUE(crate.GetComponent<Engine::BoxCollider>()->Enabled());
    EXPECT_EQ(cargo.Parent(), nullptr) << "the load leaves the vehicle";
    Engine::DestroyNow(cargo);
    EXPECT_TRUE(EnableAllColliders::colliders.empty());
}

TEST_F(VehicleAddonsTest, OnlyTheFirstTapAfterTheRunStartsLaunches) {
    WriteGarage();
    Start([] { Engine::SceneObject::Create("Game").AddComponent<GameManager>(); });
    // The garage's next vehicle gets a drive before the garage wires it.
    ASSERT_TRUE(Garage().ChangeCar(1, false));
    RunFrames(1);
    auto* made = Engine::SceneObject::FindNamed("CarB");
    ASSERT_NE(made, nullptr);
    // The drive has to be added in this gap: after one frame the vehicle exists, and during the
    // next two the garage picks the drive up as its CarScript.
    made->AddComponent<RearWheelDrive>();
    RunFrames(2);
    ASSERT_NE(Garage().CarScript(), nullptr);
    auto& launcher = Engine::SceneObject::Create("Launcher").AddComponent<StartBoostForce>();
    EXPECT_EQ(StartBoostForce::Instance(), &launcher);
    // Press and release get a frame each, so that the launcher can see the press before it ends.
    const auto tap = [this] {
        Engine::Input::PressAt({0.5f, 0.5f});
        RunFrames(1);
        Engine::Input::Release();
        RunFrames(1);
    };
    tap();
    EXPECT_TRUE(launcher.Enabled()) << "a tap before the run starts does nothing";
    GameManager::Instance()->OnGameplayStart.Raise();
    tap();
    // The launcher disables itself when it fires, and that is what keeps later taps from launching
    // again.
    EXPECT_FALSE(launcher.Enabled()) << "launched, once";
}

TEST_F(VehicleAddonsTest, AGroundFollowerHoldsItsHeightOverWhateverGroundLiesBelow) {
    StartWithScene("Main");
    Engine::Layers::SetName(13, "Road");
    auto& road = SceneObject::Create("Road");
    road.SetLayer(13);
    // The box is 1 high and centred at 2.5, so its top is at 3. With a distance of 1 the shadow
    // should rest at 4, down from its start at 10.
    road.transform().SetPosition({0, 2.5f, 0});
    road.AddComponent<Engine::BoxCollider>().size = {20, 1, 20};
    auto& shadow = SceneObject::Create("Shadow");
    shadow.transform().SetPosition({0, 10, 0});
    shadow.AddComponent<RaycastWheelPos>().distance = 1;
    RunSeconds(1);
    EXPECT_NEAR(shadow.transform().Position().y, 4, 0.01f) << "a metre above the road's top, on any layer";
}

TEST_F(VehicleAddonsTest, AWheelOfThe2DCarCountsItsContacts) {
    StartWithScene("Main");
    auto& wheel = SceneObject::Create("Wheel").AddComponent<WheelCollisions>();
    Engine::Collision2D contact;
    // The contact callbacks are called directly through the base type, so no physics step takes
    // part and the order of starts and ends is exact.
    auto& reporter = static_cast<Engine::Component&>(wheel);
    Engine::ComponentAccess::CollisionExit2D(reporter, contact);
    // The count must stop at zero. If the stray end took it to -1, the two starts below would give
    // 1 instead of 2.
    EXPECT_EQ(wheel.TouchedCount(), 0) << "an end without a start";
    EXPECT_FALSE(wheel.IsTouching());
    Engine::ComponentAccess::CollisionEnter2D(reporter, contact);
    Engine::ComponentAccess::CollisionEnter2D(reporter, contact);
    EXPECT_EQ(wheel.TouchedCount(), 2);
    // One of two contacts ends, so the wheel still touches; the next end brings the count to 0.
    Engine::ComponentAccess::CollisionExit2D(reporter, contact);
    EXPECT_TRUE(wheel.IsTouching());
    Engine::ComponentAccess::CollisionExit2D(reporter, contact);
    EXPECT_FALSE(wheel.IsTouching());
    wheel.DisableCollisions();
    // After DisableCollisions a new contact is ignored.
    Engine::ComponentAccess::CollisionEnter2D(reporter, contact);
    EXPECT_FALSE(wheel.IsTouching());
    EXPECT_FALSE(wheel.IsActive());
}

}  // namespace
