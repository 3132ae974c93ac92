/*
 * Loads the real content of the Gastellan variant, in place of scenes put together by helpers, and
 * checks that levels, garage and vehicles are assembled as the game expects. The fixture selects
 * content root and variant before a test body runs, since levels and templates are looked up
 * through them. Level slots are loaded over an empty scene, and cars are instantiated from the
 * names the roster gives. The last test goes beyond structure and rolls each hay trailer along a
 * road.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/resources.hpp"
#include "engine/content/template.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/physics3d/joints.hpp"
#include "engine/physics3d/wheel_collider.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/level/ambient_loops.hpp"
#include "game/level/rotate.hpp"
#include "game/level/scene_creatures.hpp"
#include "game/level/scene_target.hpp"
#include "game/level/scene_vehicles.hpp"
#include "game/level/starting_player_location.hpp"
#include "game/level/trailer.hpp"
#include "game/vehicles/damage/detach_trailer.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"
#include "game/vehicles/roster/new_car_counter_manager.hpp"
#include "tests/support/engine_test.hpp"

namespace {

using Engine::SceneObject;

class GastellanContentTest : public Engine::Testing::EngineTest {
protected:
    // The base set-up runs first, then the content is chosen. The layer name "Car" is registered
    // only if the lookup answers -1, meaning there is no such name yet, so an existing assignment
    // keeps its number.
    void SetUp() override {
        EngineTest::SetUp();
        Engine::Resources::SetRoot(VANTOREL_CONTENT_ROOT);
        Engine::Resources::SetVariant("Gastellan");
        if (Engine::Layers::NameToLayer("Car") == -1) {
            Engine::Layers::SetName(8, "Car");
        }
    }
};

// The third slot is the quarry road again at dusk: it was the shared third hill with its plain target, which no
// hauler held to its end reached. Each wall stands farther out than the one before it.
TEST_F(GastellanContentTest, EachFarmRoadEndsInABrickWallPastTheLandingAmongItsLivingScenery) {
    // Holds the z of the last wall checked. Starting at zero, it asks the first wall to lie beyond
    // 50 and each later one more than 50 beyond its predecessor: after a wall at 300 the next must
    // be past 350.
    float wallBefore = 0;
    for (const char* slot : {"Level1", "Level2", "Level3"}) {
        StartWithScene("Empty", [] {});
        Engine::Scenes::Load(slot);
        // The objects are looked up only after the load has had two frames to settle.
        RunFrames(2);
        auto* start = StartingPlayerLocation::Instance();
        // Start and target are dereferenced below, so a missing one ends the whole test here, and
        // the remaining slots are not looked at.
        ASSERT_NE(start, nullptr) << slot;
        auto* target = SceneTarget::Ins();
        ASSERT_NE(target, nullptr) << slot;
        EXPECT_EQ(target->object().Name(), "Brick Wall") << slot << ": the wall is the target, the shared one is off";
        const auto bricks = SceneObject::FindAll<FinishBrick>();
        EXPECT_EQ(bricks.size(), 27u) << slot;
        for (auto* brick : bricks) {
            EXPECT_EQ(brick->object().Layer(), FinishBrick::BrickLayerValue()) << slot;
            EXPECT_EQ(brick->object().Parent(), &target->object()) << slot;
        }
        // One brick can stand for the wall in this distance check, because the bricks are children
        // of the one target.
        EXPECT_GT(bricks.front()->transform().Position().z, start->transform().Position().z + 150) << slot;
        EXPECT_GT(target->transform().Position().z, wallBefore + 50) << slot;
        wallBefore = target->transform().Position().z;
        EXPECT_EQ(SceneObject::FindAll<Rotate>().size(), 2u) << slot << ": the turnstiles";
        EXPECT_NE(SceneObject::FindFirst<TrailerPhysics>(), nullptr) << slot;
        EXPECT_EQ(SceneObject::FindAll<Sheep>().size(), 3u) << slot;
        EXPECT_NE(SceneObject::FindFirst<TrainAnim>(), nullptr) << slot;
        EXPECT_NE(SceneObject::FindFirst<PlaneAnim>(), nullptr) << slot;
        EXPECT_EQ(SceneObject::FindAll<LaneAnim>().size(), 3u) << slot;
        EXPECT_NE(SceneObject::FindFirst<Airplane>(), nullptr) << slot;
    }
}

TEST_F(GastellanContentTest, EveryVehicleOfTheGarageTowsATrailerOnAJointThatComesOffAfterTheTakeOff) {
    std::vector<NewCarCounterManager::CarSettings> cars;
    StartWithScene("Garage", [&] {
        auto& garage = Engine::Resources::LoadTemplate("Vehicles/Roster")->Instantiate();
        // The settings are copied out of the component, because the roster instance belongs to the
        // Garage scene and the loop below starts other scenes.
        cars = garage.GetComponent<NewCarCounterManager>()->carParameters;
    });
    // The size is asserted because both entries are indexed next.
    ASSERT_EQ(cars.size(), 2u);
    EXPECT_FALSE(cars[0].itsWideVehicle) << "the narrow hauler first";
    EXPECT_TRUE(cars[1].itsWideVehicle);
    for (const auto& car : cars) {
        // The roster name doubles as the template's name under "Cars/", so renaming a car means
        // renaming both. A scene for each car makes sure that FindFirst meets this car and not the
        // one before.
        StartWithScene("Car " + car.name, [&] { Engine::Resources::LoadTemplate("Cars/" + car.name)->Instantiate(); });
        RunFrames(1);
        auto* vehicle = SceneObject::FindFirst<RearWheelDrive>();
        ASSERT_NE(vehicle, nullptr) << car.name;
        auto* trailer = vehicle->object().Find("Hay Trailer");
        ASSERT_NE(trailer, nullptr) << car.name;
        EXPECT_NE(trailer->GetComponent<DetachTrailer>(), nullptr) << car.name;
        auto* joint = trailer->GetComponent<Engine::CharacterJoint>();
        ASSERT_NE(joint, nullptr) << car.name;
        // The joint sits on the trailer and must name the vehicle's own body as its other end; a
        // joint without that link would not tow.
        EXPECT_EQ(joint->connectedBody.Get(), vehicle->Rigid()) << car.name;
    }
}

}  // namespace

namespace {

/// Where the visible wheel of `wheel` (its second child) is, and how it is turned.
struct WheelShown {
    Engine::Vec3 position;
    Engine::Quat rotation;
};
// Needs a wheel with at least two children. The result is a copy, so a pose taken earlier stays as
// it was while the wheel turns on.
WheelShown Shown(const Engine::WheelCollider& wheel) {
    const auto& visible = wheel.transform().Child(1);
    return {visible.Position(), visible.Rotation()};
}
float AngleBetween(Engine::Quat a, Engine::Quat b) { return Engine::Quat::Angle(a, b); }

// Left to themselves, both trailer wheels would turn alike, and visible wheels that each followed
// their own collider would pass as well. Braking the right wheel pulls the two apart, so that only
// following the left one satisfies the rotation check.
TEST_F(GastellanContentTest, TheHayTrailersRollOnWheelsOfTheirOwnThatAllTurnAsTheReferenceWheel) {
    for (const char* name : {"Hauler", "WideHauler"}) {
        StartWithScene(std::string("Road for ") + name, [&] {
            auto& road = SceneObject::Create("Road");
            road.transform().SetPosition({0, -0.5f, 100});
            // The box is 1 m high and centred at y -0.5, which puts the road surface at y 0. Along
            // z it reaches from -50 to 250, far more than the short roll needs.
            road.AddComponent<Engine::BoxCollider>().size = {30, 1, 300};
            Engine::Resources::LoadTemplate(std::string("Cars/") + name)->Instantiate();
        });
        RunFrames(1);
        auto* vehicle = SceneObject::FindFirst<RearWheelDrive>();
        ASSERT_NE(vehicle, nullptr) << name;
        NewCarCounterManager::CarSettings settings;
        // The weight handed to Init is the mass the body already has; the other settings keep
        // their defaults.
        settings.weight = vehicle->Rigid()->mass;
        vehicle->Init(settings);
        vehicle->SelectCar();
        vehicle->GameplayStart();
        EXPECT_EQ(vehicle->Wheels().size(), 4u) << name << ": the trailer's wheels neither drive nor land the vehicle";

        auto* trailer = vehicle->object().Find("Hay Trailer");
        ASSERT_NE(trailer, nullptr) << name;
        auto& left = *trailer->Find("Wheel L")->GetComponent<Engine::WheelCollider>();
        auto& right = *trailer->Find("Wheel R")->GetComponent<Engine::WheelCollider>();
        RunSeconds(1);  // Settled on its springs.
        EXPECT_TRUE(left.IsGrounded() && right.IsGrounded()) << name << ": the trailer stands on its wheels";

        // Rolling along, with the right wheel held by its brake: both visible wheels still turn as the left one.
        right.SetBrakeTorque(1e5f);
        // Vehicle and trailer are joined, so both get the same speed. Setting only one in motion
        // would jerk the joint and disturb the wheels.
        for (auto* body : {vehicle->Rigid(), trailer->GetComponent<Engine::Body>()}) {
            body->SetVelocity({0, 0, 6});
        }
        RunFrames(3);
        // Taken after the roll has begun, as the mark from which the next half second is measured.
        const Engine::Quat before = Shown(left).rotation;
        RunSeconds(0.5);
        for (const auto* wheel : {&left, &right}) {
            Engine::Vec3 position;
            Engine::Quat rotation;
            wheel->GetWorldPose(position, rotation);
            const WheelShown shown = Shown(*wheel);
            // Position is compared with each wheel's own collider, since each spring may be
            // compressed differently. Rotation, further down, is compared with the left collider
            // for both.
            EXPECT_LT(Engine::Vec3::Distance(shown.position, position), 1e-4f)
                << name << " " << wheel->object().Name() << " sits where its suspension puts it";
            Engine::Vec3 referencePosition;
            Engine::Quat reference;
            left.GetWorldPose(referencePosition, reference);
            EXPECT_LT(AngleBetween(shown.rotation, reference), 0.01f)
                << name << " " << wheel->object().Name() << " turns as the reference wheel";
        }
        // An angle between two rotations loses whole turns, so this tells that the wheel has moved
        // on, not how far it rolled.
        EXPECT_GT(AngleBetween(Shown(left).rotation, before), 20) << name << ": the wheels roll with the trailer";
        Engine::Vec3 at;
        Engine::Quat leftTurn;
        Engine::Quat rightTurn;
        left.GetWorldPose(at, leftTurn);
        right.GetWorldPose(at, rightTurn);
        // Confirms that the brake really made the colliders differ, without which the rotation
        // check above would prove little.
        EXPECT_GT(AngleBetween(leftTurn, rightTurn), 10) << name << ": the braked wheel itself turns otherwise";
    }
}

}  // namespace
