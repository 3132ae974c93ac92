// The five shipped vehicles, each made from its own template, on a real track: flat run-up, the downhill marker, a
// ramp with the jump marker at its edge, flat ground beyond. Held input must carry each one over the edge.

#include <gtest/gtest.h>

#include <string>

#include "engine/content/resources.hpp"
#include "engine/content/template.hpp"
#include "engine/input/input.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/physics3d/wheel_collider.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/economy/wallet/car_parameter_manager.hpp"
#include "game/flow/game_manager.hpp"
#include "game/vehicles/damage/car_damage_controller.hpp"
#include "game/vehicles/jump_triggers.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"
#include "game/vehicles/roster/new_car_counter_manager.hpp"
#include "tests/support/engine_test.hpp"

namespace {

using Engine::SceneObject;
using Engine::Vec3;

// The parameter is the vehicle's template name, so each vehicle gets its own run on a freshly
// built track.
class ShippedVehicleRampTest : public Engine::Testing::EngineTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Engine::Resources::SetRoot(VANTOREL_CONTENT_ROOT);
        Engine::Resources::SetVariant("Marvesh");
    }

    // The pitch is in degrees about the x axis; a negative value lifts the end at positive z.
    static SceneObject& Block(const std::string& name, Vec3 centre, Vec3 size, float pitch = 0) {
        auto& object = SceneObject::Create(name);
        object.transform().SetPose(centre, Engine::Quat::Euler(pitch, 0, 0));
        object.AddComponent<Engine::BoxCollider>().size = size;
        return object;
    }

    // A block turned into a trigger, so the car drives through it and the marker on the same
    // object can react.
    template <class Marker>
    static Marker& Gate(const std::string& name, Vec3 centre, Vec3 size) {
        auto& object = Block(name, centre, size);
        object.GetComponent<Engine::BoxCollider>()->trigger = true;
        return object.AddComponent<Marker>();
    }

    /// The track, the run's manager and the first upgrades, then the vehicle `name` on the start line.
    void Build(const std::string& name) {
        // The top surface is at y 0 and runs from z -20 to 500, leaving room behind the start line
        // and a long landing.
        Block("Ground", {0, -0.5f, 240}, {30, 1, 520});
        // With a length of 21 and a slope of 15 degrees, the top surface starts at about z 39.7
        // level with the ground, so there is no step to hit, and ends at about z 60 and y 5.4. The
        // jump marker spans z 60 to 61 and y 4 to 10, just past that edge.
        Block("Ramp", {0, 2.2f, 50}, {12, 1, 21}, -15);
        Gate<SetParametersTrigger>("Downhill", {0, 1.5f, 3.5f}, {12, 4, 1});
        Gate<JumpTrigger>("RampEdge", {0, 7, 60.5f}, {12, 6, 1});
        Engine::Resources::LoadTemplate("Effects/Skidmarks")->Instantiate();
        manager = &SceneObject::Create("GameManager").AddComponent<GameManager>();
        auto& holder = SceneObject::Create("Upgrades");
        // The holder stays inactive while the fields are filled in, so the manager comes up with
        // its parameters already set.
        holder.SetActive(false);
        upgrades = &holder.AddComponent<CarParameterManager>();
        auto& first = firstUpgrades;
        first.frictionSlip = 0.4f;
        first.frictionValue = 1.2f;
        first.torque = 2500;
        first.accelerationBoost = 6;
        first.flyingBoost = 12;
        first.flyingBoostTime = 1.5f;
        first.jumpBoost = 0.5f;
        first.startTimeScale = 1;
        first.speedLimit = 200;
        first.coinsMultiplier = 1;
        // With the lowest and highest sets equal, the choice between them cannot affect the run.
        upgrades->minParameters = upgrades->maxParameters = upgrades->max200Parameters = first;
        holder.SetActive(true);
        auto& made = Engine::Resources::LoadTemplate("Cars/" + name)->Instantiate();
        made.transform().SetPosition({0, 0.1f, -8});
        // This is null if the template has no RearWheelDrive on its root; the test asserts on it
        // before use.
        car = made.GetComponent<RearWheelDrive>();
    }

    GameManager* manager = nullptr;
    CarParameterManager* upgrades = nullptr;
    CarParameterManager::CarParameters firstUpgrades;
    RearWheelDrive* car = nullptr;
};

TEST_P(ShippedVehicleRampTest, HeldInputDrivesItDownTheRampAndOverTheEdge) {
    const std::string name = GetParam();
    StartWithScene("Ramp", [&] { Build(name); });
    ASSERT_NE(car, nullptr) << "the template carries the vehicle";
    EXPECT_NE(car->carDamageController.Get(), nullptr) << "its damage model is wired";
    RunSeconds(1);
    // The current parameters are put in place before Init and SelectCar, so the vehicle is set up
    // with the first upgrades.
    upgrades->currentParameters = firstUpgrades;
    NewCarCounterManager::CarSettings settings;
    settings.name = name;
    // The weight comes from the template's own body, so the settings agree with the mass the
    // vehicle already has.
    settings.weight = car->rigid->Mass();
    car->Init(settings);
    car->SelectCar();
    EXPECT_EQ(car->wheels.size(), 4u);
    EXPECT_NE(car->myStopMat.Get(), nullptr) << "a tail light glows when it brakes";
    GameManager::inGameplay = true;
    manager->OnGameplayStart.Raise();
    // The press is held through the whole loop and released at the end.
    Engine::Input::PressAt({0.5f, 0.5f});
    bool tookOff = false;
    // The loop ends at the take-off or after 1500 frames, so a stuck vehicle fails with its
    // position and speed instead of hanging.
    for (int frame = 0; frame < 25 * 60 && !tookOff; ++frame) {
        RunFrames(1);
        tookOff = car->afterJump;
    }
    EXPECT_TRUE(tookOff) << "stuck at z " << car->rigid->Position().z << ", speed " << car->rigid->Velocity().Length();
    // z 55 is on the upper part of the ramp, so a jump flag raised earlier on the track does not
    // pass.
    EXPECT_GT(car->rigid->Position().z, 55.0f);
    EXPECT_GT(car->rigid->Velocity().z, 10.0f) << "it leaves the edge with speed";
    EXPECT_TRUE(car->transform().Up().y > 0.5f) << "upright at the take-off";
    Engine::Input::Release();
    // The flag is static and outlives this scene, so it is cleared for the next vehicle.
    GameManager::inGameplay = false;
}

INSTANTIATE_TEST_SUITE_P(Cars, ShippedVehicleRampTest, ::testing::Values("Sedan", "Pickup", "Van", "Buggy", "Monster"));

}  // namespace
