#include <gtest/gtest.h>

#include "engine/physics3d/body.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/level/traffic_cars.hpp"
#include "tests/game/level/level_test.hpp"

namespace {

using Engine::SceneObject;
using Engine::Vec3;
using LevelTesting::LevelTest;

using TrafficCarsTest = LevelTest;

/// A box car on no ground, pushed along +z by 200 N·s a frame before any run.
TrafficCar& PushedCar(const std::string& name, Vec3 position) {
    auto& car = SceneObject::Create(name);
    car.transform().SetPosition(position);
    car.AddComponent<Engine::BoxCollider>().size = {2, 1, 4};
    auto& body = car.AddComponent<Engine::Body>();
    body.mass = 1000;
    body.useGravity = false;
    auto& traffic = car.AddComponent<TrafficCar>();
    traffic.startWithGameplay = false;
    traffic.worldAccelerationStartValue = traffic.worldAccelerationEndValue = {0, 0, 200};
    return traffic;
}

TEST_F(TrafficCarsTest, ATrafficCarDrivesUntilItHitsAMarkedObstacleAndLeavesOtherThingsAlone) {
    TrafficCar* car = nullptr;
    StartWithScene("Main", [&] {
        car = &PushedCar("Car", {0, 0, 0});
        Crate("Crate", {0, 0, 8}).useGravity = false;
        auto& wall = SceneObject::Create("Wall");
        wall.transform().SetPosition({0, 0, 30});
        wall.AddComponent<Engine::BoxCollider>().size = {4, 2, 1};
        wall.AddComponent<TrafficCollisionTrigger>();
    });
    auto* body = car->GetComponent<Engine::Body>();
    RunSeconds(0.5);
    EXPECT_GT(body->Velocity().z, 3);  // It drives before any run.
    // A plain crate is pushed aside and the car drives on; the marked wall ends its drive.
    RunSeconds(4);
    EXPECT_GT(car->transform().Position().z, 20);
    const float stoppedAt = car->transform().Position().z;
    RunSeconds(2);
    EXPECT_LT(car->transform().Position().z, stoppedAt + 1);
}

TEST_F(TrafficCarsTest, ASwervingCarTurnsAsideAsTheVehicleComesNear) {
    WriteRoster();
    DrivingCar* car = nullptr;
    StartWithScene("Main", [&] {
        AddRoster();
        auto& road = SceneObject::Create("Road");
        auto& object = SceneObject::Create("Waiting Car", &road);
        object.transform().SetLocalPosition({3, 0, 200});
        object.transform().SetLocalEulerAngles({0, 180, 0});
        car = &object.AddComponent<DrivingCar>();
        car->curvePos = Engine::Curve::Linear(0, 0, 1, 1);
        car->curveRot = Engine::Curve::Linear(0, 0, 1, 1);
        SceneObject::Create("Front Wheel", &object).transform().SetLocalPosition({0.8f, 0, 1.2f});
    });
    RunFrames(20);
    EXPECT_EQ(car->transform().LocalPosition().x, 3);  // The vehicle is more than 80 m away.
    LoadedVehicle()->rigid->transform().SetPosition({0, 0, 190});
    RunSeconds(1);
    const float x = car->transform().LocalPosition().x;
    const float yaw = car->transform().LocalEulerAngles().y;
    const bool left = std::abs(x + 3) < 0.01f && std::abs(yaw - 200) < 0.1f;
    const bool right = std::abs(x - 7.8f) < 0.01f && std::abs(yaw - 160) < 0.1f;
    EXPECT_TRUE(left || right) << x << " " << yaw;
    // Once its road has carried it far behind, it is back in its place, ready to swerve again.
    car->transform().Parent()->SetPosition({0, 0, -250});
    RunFrames(2);
    EXPECT_EQ(car->transform().LocalPosition().x, 3);
    EXPECT_NEAR(car->transform().LocalEulerAngles().y, 180, 0.1f);
}

}  // namespace
