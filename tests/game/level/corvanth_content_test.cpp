#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/content/resources.hpp"
#include "engine/content/template.hpp"
#include "engine/input/input.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/economy/wallet/car_parameter_manager.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"
#include "game/vehicles/skidmarks.hpp"
#include "game/vehicles/roster/new_car_counter_manager.hpp"
#include "tests/game/level/level_test.hpp"
#include "tests/support/engine_test.hpp"

namespace {

using Engine::SceneObject;

/// Corvanth's shipped content: its garage, and each car of it high in an empty sky.
class CorvanthContentTest : public Engine::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Engine::Resources::SetRoot(VANTOREL_CONTENT_ROOT);
        Engine::Resources::SetVariant("Corvanth");
        if (Engine::Layers::NameToLayer("Car") == -1) {
            Engine::Layers::SetName(8, "Car");
        }
    }
};

TEST_F(CorvanthContentTest, EveryCarOfTheGarageLeansAfterTheTakeOffWhenDraggedAndNoFurther) {
    std::vector<std::string> cars;
    StartWithScene("Garage", [&] { cars = LevelTesting::GarageCarNames(); });
    ASSERT_GE(cars.size(), 2u);
    for (const std::string& name : cars) {
        StartWithScene("Drive " + name, [&] {
            auto& car = Engine::Resources::LoadTemplate("Cars/" + name)->Instantiate();
            car.transform().SetPosition({0, 500, 0});
        });
        RunFrames(1);
        auto& vehicle = *SceneObject::FindFirst<RearWheelDrive>();
        vehicle.Init({});
        vehicle.SelectCar();
        vehicle.GameplayStart();
        ASSERT_TRUE(vehicle.CanUseRotateOnInput()) << name;
        vehicle.afterJump = true;  // As the ramp's lip leaves it.
        Engine::Input::PressAt({0.5f, 0.5f});
        RunFrames(2);
        // The first step of a drag sets its direction; the lean follows how far it goes from there.
        Engine::Input::MoveTo({0.6f, 0.5f});
        RunFrames(1);
        Engine::Input::MoveTo({0.95f, 0.5f});
        RunSeconds(2);
        Engine::Vec3 lean = vehicle.inputRotationTrans->LocalEulerAngles();
        const float roll = lean.z > 180 ? lean.z - 360 : lean.z;
        EXPECT_GT(std::abs(roll), 10) << name << " leans with the drag";
        EXPECT_LE(std::abs(roll), vehicle.inputRotationMinMax + 0.5f) << name;
        Engine::Input::Release();
        RunFrames(1);
    }
}

TEST_F(CorvanthContentTest, TheRallyCarHeldDownTheCanyonRoadSpinsItsWheelsYetKeepsStraightAndTakesOff) {
    // An engine bought up past what the rear tyres can put down spins them on the steep downhill. The car must keep
    // to its line: spun round there, it once came to rest across the road with its nose on the rail, where holding
    // only pressed it on and nothing ended the attempt.
    struct Upgrade {
        float torque;  ///< N·m on each rear wheel.
        float frictionSlip;
        float frictionValue;
    };
    for (const Upgrade upgrade : {Upgrade{600, 0.4f, 1.2f}, Upgrade{1650, 0.46f, 1.45f}, Upgrade{3200, 0.55f, 1.8f}}) {
        StartWithScene("Main", [] {
            Engine::Resources::LoadTemplate("Levels/Corvanth")->Instantiate();
            Engine::Resources::LoadTemplate("Cars/Rally")->Instantiate();
            SceneObject::Create("Skidmarks").AddComponent<Skidmarks>();
        });
        RunFrames(2);
        auto& vehicle = *SceneObject::FindFirst<RearWheelDrive>();
        NewCarCounterManager::CarSettings settings;
        settings.name = "Rally";
        settings.weight = 1000;
        vehicle.Init(settings);
        vehicle.SelectCar();
        vehicle.GameplayStart();
        CarParameterManager::CarParameters parameters;
        parameters.torque = upgrade.torque;
        parameters.frictionSlip = upgrade.frictionSlip;
        parameters.frictionValue = upgrade.frictionValue;
        parameters.accelerationBoost = 2;
        vehicle.SetParameters(parameters);
        Engine::Input::PressAt({0.5f, 0.4f});
        float mostYaw = 0;
        float fastestSpin = 0;
        for (int frame = 0; frame < 60 * 30 && !vehicle.afterJump; ++frame) {
            RunFrames(1);
            mostYaw = std::max(mostYaw, std::abs(Engine::Math::DeltaAngle(vehicle.transform().EulerAngles().y, 0)));
            for (const auto& wheel : vehicle.wheels) {
                fastestSpin = std::max(fastestSpin, std::abs(wheel->Rpm()));
            }
        }
        Engine::Input::Release();
        EXPECT_TRUE(vehicle.afterJump) << upgrade.torque << " N·m: it takes off; it stopped at z "
                                       << vehicle.transform().Position().z;
        EXPECT_LT(mostYaw, 5) << upgrade.torque << " N·m: degrees off its line";
        if (upgrade.torque > 3000) {
            EXPECT_GT(fastestSpin, 3000) << "the top engine spins the tyres, rpm";
        }
        TearDown();
        SetUp();
    }
}

}  // namespace
