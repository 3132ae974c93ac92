#pragma once
// A running loop with a real physics world, the game's managers the level objects talk to, and a player vehicle
// made of a body and a box.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/content/resources.hpp"
#include "engine/content/template.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/flow/game_manager.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"
#include "game/vehicles/roster/new_car_counter_manager.hpp"
#include "tests/game/presentation/presentation_test.hpp"

namespace LevelTesting {

inline void ExpectNear(Engine::Vec3 actual, Engine::Vec3 expected, float tolerance, const std::string& what = {}) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

/// The names of the vehicles in the running game's garage, in its order, from an instance of its roster made in the
/// scene being built.
inline std::vector<std::string> GarageCarNames() {
    std::vector<std::string> cars;
    auto& garage = Engine::Resources::LoadTemplate("Vehicles/Roster")->Instantiate();
    for (const auto& entry : garage.GetComponent<NewCarCounterManager>()->carParameters) {
        cars.push_back(entry.name);
    }
    return cars;
}

/// The body of the player vehicle that `LevelTest` makes.
inline Engine::Body& CarBody() {
    return *Engine::SceneObject::FindNamed("Car")->GetComponent<Engine::Body>();
}

class LevelTest : public PresentationTesting::PresentationTest {
protected:
    void SetUp() override {
        PresentationTest::SetUp();
        if (Engine::Layers::NameToLayer("Car") == -1) {
            Engine::Layers::SetName(8, "Car");
        }
        // No run is under way as a test starts, whatever the one before left: the roster loads no vehicle while
        // one is.
        GameManager::inGameplay = false;
        GameManager::win = false;
        GameManager::wasInGameplay = true;
    }

    /// The scene's roster and a vehicle of `mass` kg at `position`, rolling at `velocity`: set up as the roster sets
    /// up the vehicle it loads, and released from the start line as a run does.
    static RearWheelDrive& Vehicle(Engine::Vec3 position, Engine::Vec3 velocity = {}, float mass = 1000) {
        Engine::SceneObject::Create("Roster").AddComponent<NewCarCounterManager>();
        auto& car = Engine::SceneObject::Create("Car");
        car.SetLayer(Engine::Layers::NameToLayer("Car"));
        car.transform().SetPosition(position);
        auto& body = car.AddComponent<Engine::Body>();
        body.mass = mass;
        body.useGravity = false;
        car.AddComponent<Engine::BoxCollider>().size = {2, 1, 4};
        auto& vehicle = car.AddComponent<RearWheelDrive>();
        // It floats over no ground, so it is pressed down neither by gravity nor by its own down force.
        vehicle.ignoreConstantForce = true;
        NewCarCounterManager::CarSettings settings;
        settings.weight = mass;
        vehicle.Init(settings);
        vehicle.SelectCar();
        vehicle.GameplayStart();
        body.SetVelocity(velocity);
        return vehicle;
    }

    /// Sets the vehicle of `Vehicle` rolling once its body is in the world, a frame after the scene started.
    void Launch(Engine::Vec3 velocity) {
        RunFrames(1);
        Engine::SceneObject::FindNamed("Car")->GetComponent<Engine::Body>()->SetVelocity(velocity);
    }

    /// The roster's loaded vehicle (`WriteRoster`, `AddRoster`), released from the start line at `position`,
    /// rolling at `velocity`.
    RearWheelDrive& StartRosterVehicle(Engine::Vec3 position, Engine::Vec3 velocity) {
        RunFrames(5);
        RearWheelDrive& vehicle = *LoadedVehicle();
        vehicle.GameplayStart();
        vehicle.rigid->SetPosition(position);
        vehicle.rigid->SetVelocity(velocity);
        return vehicle;
    }

    /// A roster whose one vehicle (a body and a box, as `Vehicle` makes) is loaded from a template, as "Main"
    /// loads it before the scene's first run; `AddRoster` puts it in the scene being built.
    void WriteRoster() {
        GameManager::wasInGameplay = false;
        std::filesystem::create_directories(root / "Cars");
        std::ofstream(root / "Cars" / "Test.yaml")
            << "name: Car\nlayer: Car\ncomponents:\n  - Body: {mass: 1000, useGravity: false}\n"
               "  - BoxCollider: {size: [2, 1, 4]}\n  - RearWheelDrive: {ignoreConstantForce: true}\n";
        std::ofstream(root / "Garage.yaml")
            << "name: Roster\ncomponents:\n  - NewCarCounterManager: {carParameters: [{name: Test}]}\n";
    }
    static void AddRoster() { Engine::Resources::LoadTemplate("Garage")->Instantiate(); }
    /// The vehicle the roster has loaded, or null.
    static RearWheelDrive* LoadedVehicle() {
        auto* roster = NewCarCounterManager::Instance();
        return roster ? roster->CarScript() : nullptr;
    }

    /// A box trigger zone at `position`.
    template <class T>
    static T& Zone(const std::string& name, Engine::Vec3 position, Engine::Vec3 size) {
        auto& zone = Engine::SceneObject::Create(name);
        zone.transform().SetPosition(position);
        auto& box = zone.AddComponent<Engine::BoxCollider>();
        box.size = size;
        box.trigger = true;
        return zone.AddComponent<T>();
    }

    /// A loose box of `mass` kg.
    static Engine::Body& Crate(const std::string& name, Engine::Vec3 position, Engine::SceneObject* parent = nullptr) {
        auto& crate = Engine::SceneObject::Create(name, parent);
        crate.transform().SetPosition(position);
        crate.AddComponent<Engine::BoxCollider>();
        auto& body = crate.AddComponent<Engine::Body>();
        body.mass = 10;
        return body;
    }
};

}  // namespace LevelTesting
