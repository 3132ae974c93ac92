#pragma once
// A real vehicle in a real world for the vehicle's tests: a track along +z with the downhill marker, a ramp whose
// edge carries the jump marker, a prop to smash and flat ground to brake on; a 1.5 t box car on four wheels; the
// run's manager and the upgrades; the build's game chosen per test.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

#include "engine/content/resources.hpp"
#include "engine/core/type.hpp"
#include "engine/input/input.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/physics3d/physics.hpp"
#include "engine/physics3d/wheel_collider.hpp"
#include "engine/render/material.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/economy/wallet/car_parameter_manager.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/multi_project_type_config.hpp"
#include "game/vehicles/jump_triggers.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"
#include "game/vehicles/skidmarks.hpp"
#include "tests/game/game_content.hpp"
#include "tests/support/engine_test.hpp"

namespace VehicleTests {

using Engine::SceneObject;
using Engine::Vec3;
using MultiProject::MultiProjectTypeEnum;

class VehicleTest : public Engine::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        UseVariant(MultiProjectTypeEnum::Marvesh);
        StartWithScene("Vehicle");
        Engine::Layers::SetName(4, "Water");
        Engine::Layers::SetName(9, "Car");
        Engine::Layers::SetName(10, "Ragdoll0");
        Engine::Layers::SetName(11, "Ragdoll1");
        RunFrames(1);
    }

    void TearDown() override {
        for (const auto& root : variantRoots_) {
            std::error_code ignored;
            std::filesystem::remove_all(root, ignored);
        }
        EngineTest::TearDown();
    }

    /// Makes the build one of the games, through the same settings asset a real build reads.
    void UseVariant(MultiProjectTypeEnum type) {
        const auto root =
            std::filesystem::temp_directory_path() /
            ("vehicle_variant_" + std::to_string(static_cast<int>(type)) + "_" + std::to_string(getpid()));
        variantRoots_.push_back(root);
        GameTesting::UseBareGame(root, type);
    }

    /// A static box; `size` in metres, its centre at `centre`, pitched by `pitch` degrees.
    static SceneObject& Block(const std::string& name, Vec3 centre, Vec3 size, float pitch = 0) {
        auto& object = SceneObject::Create(name);
        object.transform().SetPose(centre, Engine::Quat::Euler(pitch, 0, 0));
        object.AddComponent<Engine::BoxCollider>().size = size;
        return object;
    }

    /// A trigger slab across the track at `z`.
    template <class Marker>
    static Marker& Gate(const std::string& name, Vec3 centre, Vec3 size = {12, 4, 1}) {
        auto& object = Block(name, centre, size);
        object.GetComponent<Engine::BoxCollider>()->trigger = true;
        return object.AddComponent<Marker>();
    }

    /// The track: flat from z = -20, the downhill marker at z = 3.5, a ramp from z = 40 rising 5.4 m to its edge at
    /// about z = 60 (with the jump marker), then flat ground far on; the prop stands on it at `propZ`, where a held
    /// run is back on the ground.
    void BuildTrack(float propZ = 240) {
        Block("Ground", {0, -0.5f, 240}, {30, 1, 520});
        Block("Ramp", {0, 2.2f, 50}, {12, 1, 21}, -15);
        downhill = &Gate<SetParametersTrigger>("Downhill", {0, 1.5f, 3.5f});
        jump = &Gate<JumpTrigger>("RampEdge", {0, 7, 60.5f}, {12, 6, 1});
        auto& prop = Block("Crate", {0, 1, propZ}, {12, 2, 1});
        auto& body = prop.AddComponent<Engine::Body>();
        body.mass = 60;
        crate = &prop;
        auto& marks = SceneObject::Create("Skidmarks");
        skidmarks = &marks.AddComponent<Skidmarks>();
    }

    /// The run's manager and the upgrades at level 0, with `parameters` as the car's upgrades.
    void BuildManagers(const CarParameterManager::CarParameters& parameters) {
        manager = &SceneObject::Create("GameManager").AddComponent<GameManager>();
        auto& holder = SceneObject::Create("Upgrades");
        holder.SetActive(false);
        upgrades = &holder.AddComponent<CarParameterManager>();
        upgrades->minParameters = upgrades->maxParameters = upgrades->max200Parameters = parameters;
        holder.SetActive(true);
        CarParameterManager::Instance();
        upgrades->currentParameters = parameters;
    }

    static CarParameterManager::CarParameters DefaultUpgrades() {
        CarParameterManager::CarParameters p;
        p.frictionSlip = 0.4f;
        p.frictionValue = 1.2f;
        p.torque = 2500;
        p.accelerationBoost = 6;
        p.flyingBoost = 12;
        p.flyingBoostTime = 1.5f;
        p.jumpBoost = 0.5f;
        p.startTimeScale = 1;
        p.speedLimit = 200;
        p.coinsMultiplier = 1;
        return p;
    }

    /// A 1.5 t box car on four wheels; each wheel node holds its smoke (child 0) and its visible wheel (child 1).
    RearWheelDrive& BuildCar(Vec3 position = {0, 0.7f, 0}) {
        auto& root = SceneObject::Create("Car");
        root.SetLayer(9);
        root.transform().SetPosition(position);
        auto& chassis = root.AddComponent<Engine::BoxCollider>();
        chassis.size = {1.8f, 0.6f, 4.2f};
        chassis.center = {0, 0.2f, 0};
        auto& body = root.AddComponent<Engine::Body>();
        body.mass = 1500;
        body.detection = Engine::CollisionDetection::Continuous;
        auto& brakeLight = SceneObject::Create("BrakeLight", &root);
        auto& lightRenderer = brakeLight.AddComponent<Engine::MeshRenderer>();
        lightRenderer.material = Engine::Ref<Engine::Material>(Engine::Material::Default());
        int index = 0;
        for (const Vec3 at : {Vec3{-0.8f, 0, 1.3f}, Vec3{0.8f, 0, 1.3f}, Vec3{-0.8f, 0, -1.3f}, Vec3{0.8f, 0, -1.3f}}) {
            auto& node = SceneObject::Create("Wheel" + std::to_string(index++), &root);
            node.SetLayer(9);
            node.transform().SetLocalPosition(at);
            auto& wheel = node.AddComponent<Engine::WheelCollider>();
            wheel.radius = 0.35f;
            wheel.forceAppPointDistance = 0.3f;
            SceneObject::Create("Smoke", &node).AddComponent<Engine::ParticleSystem>();
            SceneObject::Create("Tyre", &node);
        }
        auto& vehicle = root.AddComponent<RearWheelDrive>();
        vehicle.stopMatRend = Engine::Ref<Engine::Renderer>(lightRenderer);
        vehicle.endDelay = 0;
        vehicle.maxAngle = 150;  // Brakes of 1,500 N·m.
        car = &vehicle;
        return vehicle;
    }

    /// Set-up as the roster does it, then the run starts.
    void StartRun(RearWheelDrive& vehicle) {
        NewCarCounterManager::CarSettings settings;
        settings.name = "TestCar";
        settings.weight = 1500;
        vehicle.Init(settings);
        vehicle.SelectCar();
        GameManager::inGameplay = true;
        manager->OnGameplayStart.Raise();
    }

    /// Holds or releases the pointer at the centre of the screen, as a finger would.
    static void Hold(bool held) {
        if (held) {
            Engine::Input::PressAt({0.5f, 0.5f});
        } else {
            Engine::Input::Release();
        }
    }

    /// Runs frames until `done` holds or `seconds` of game time have passed; whether it held.
    template <class Predicate>
    bool RunUntil(Predicate done, double seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            if (done()) {
                return true;
            }
            RunFrames(1);
        }
        return done();
    }

    GameManager* manager = nullptr;
    CarParameterManager* upgrades = nullptr;
    RearWheelDrive* car = nullptr;
    SetParametersTrigger* downhill = nullptr;
    JumpTrigger* jump = nullptr;
    SceneObject* crate = nullptr;
    Skidmarks* skidmarks = nullptr;

private:
    std::vector<std::filesystem::path> variantRoots_;
};

}  // namespace VehicleTests
