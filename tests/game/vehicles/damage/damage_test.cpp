/*
 * Checks how a car takes damage, first on a small car built from inline templates and then on the
 * shipped vehicles. The damage fixture writes the templates, instantiates the car in a scene and
 * subscribes to the damage and wheel events. Its tests then feed hit velocities or detach calls
 * straight into the controller. Results are read back from the shell's blend shape weights, the
 * zone colliders' scale, the wheel colliders' enabled flag and the recorded events. The shipped
 * tests load real content instead, and check that it is wired well enough for the same controller
 * calls to work.
 */
#include <gtest/gtest.h>

#include "engine/content/resources.hpp"
#include "engine/content/template.hpp"
#include "engine/core/random.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/physics3d/wheel_collider.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/transform.hpp"
#include "game/vehicles/car_part.hpp"
#include "game/vehicles/damage/car_damage_controller.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"
#include "game/vehicles/roster/new_car_counter_manager.hpp"
#include "tests/game/flow/flow_test.hpp"

namespace {

using Engine::SceneObject;
using Engine::Vec3;

/// A boxy test car with a front, a side and a rear zone, one detachable part and four wheels. Its damage
/// controller reads hit velocities one to one (`collisionForceFactor` 1), so a hit of (0, 0, 2) is damage 2 at the
/// front.
constexpr const char* kTestCar = R"(name: TestCar
layer: Car
components:
  - Body: {mass: 1000}
children:
  - name: Damage
    layer: Car
    components:
      - CarDamageController:
          useCarCollisions: true
          useBlendShapes: true
          collisionForceFactor: 1
          blendedMesh: [{ref: Shell}, {ref: Shell}, {ref: Shell}]
          blendedMeshID: [0, 1, 2]
          blendDirection: [[0, 0, 1], [1, 0, 0], [0, 0, -1]]
          blendForceMultiplier: [1, 1, 1]
          collidersTrans: [{ref: Damage/Front}, {ref: Damage/Side}, {ref: Damage/Rear}]
          colliderMinScale: [[1, 1, 0.5], [0.5, 1, 1], [1, 1, 0.5]]
          frontWheelColliders: [{ref: FL}, {ref: FR}]
          rearWheelColliders: [{ref: RL}, {ref: RR}]
          frontWheelDetachFactor: 1
          rearWheelDetachFactor: 1
          headlights: [{ref: Lamp}]
    children:
      - {name: Front, layer: Car, position: [0, 0.8, 1.4], components: [BoxCollider: {size: [2, 0.8, 1.2], material: {dynamicFriction: 0.5}}]}
      - {name: Side, layer: Car, position: [0, 0.8, 0], components: [BoxCollider: {size: [2, 0.8, 1.6], material: {dynamicFriction: 0.5}}]}
      - {name: Rear, layer: Car, position: [0, 0.8, -1.4], components: [BoxCollider: {size: [2, 0.8, 1.2], material: {dynamicFriction: 0.5}}]}
  - name: Shell
    layer: Car
    position: [0, 0.8, 0]
    components:
      - SkinnedMeshRenderer: {}
      - BodyDents: {shape: {box: [2, 0.8, 4]}, dents: [{name: Front, direction: [0, 0, 1]}, {name: Side, direction: [1, 0, 0]}, {name: Rear, direction: [0, 0, -1]}]}
  - {name: Lamp, position: [0, 0.8, 2]}
  - name: Bumper
    layer: Car
    position: [0, 0.5, 2.2]
    components:
      - BoxCollider: {size: [2, 0.3, 0.3]}
      - Body: {mass: 20, kinematic: true}
      - CarPart: {minCollisionCounter: 2}
  - {template: Wheel, name: FL, position: [-0.9, 0.6, 1.4]}
  - {template: Wheel, name: FR, position: [0.9, 0.6, 1.4]}
  - {template: Wheel, name: RL, position: [-0.9, 0.6, -1.4]}
  - {template: Wheel, name: RR, position: [0.9, 0.6, -1.4]}
)";

// The car template pulls this in four times under the names FL, FR, RL and RR. The visible wheel
// has its own body, but kinematic and with a trigger collider, so it rides along without colliding
// until it is detached. The tests recognise a lost wheel by its sphere collider, because nothing
// else in these templates has one.
constexpr const char* kTestWheel = R"(name: Wheel
layer: Car
components:
  - WheelCollider: {radius: 0.35, suspensionDistance: 0.2}
children:
  - name: Smoke
  - name: Visible
    layer: Car
    position: [0, -0.2, 0]
    components:
      - Body: {mass: 20, kinematic: true}
      - SphereCollider: {radius: 0.35, trigger: true}
)";

class VehicleDamageTest : public FlowTesting::FlowTest {
protected:
    // Both templates must be written before the scene starts, because the scene callback loads
    // TestCar, which in turn refers to Wheel.
    void SetUp() override {
        FlowTest::SetUp();
        Write("TestCar.yaml", kTestCar);
        Write("Wheel.yaml", kTestWheel);
        StartWithScene("Main", [this] {
            auto& ground = SceneObject::Create("Ground");
            ground.transform().SetPosition({0, -0.5, 0});
            ground.AddComponent<Engine::BoxCollider>().SetSize({200, 1, 200});
            car = &Engine::Resources::LoadTemplate("TestCar")->Instantiate();
        });
        // The look-ups below go through `car`, which is set inside the scene callback, so they
        // have to come after the scene has started.
        RunFrames(2);
        damage = car->FindInChildren<CarDamageController>(true);
        shell = car->Find("Shell")->GetComponent<Engine::SkinnedMeshRenderer>();
        // This event is static and would report any car's damage; with one car in the scene the
        // records are its own. The wheel event below belongs to this one controller.
        CarDamageController::DamageChangedEvent.Add(
            listener, [this](Engine::SkinnedMeshRenderer*, int id, float value) { damages.emplace_back(id, value); });
        damage->WheelDetachEvent.Add(listener, [this](const std::string& name) { detached.push_back(name); });
    }

    /// One hit, then enough game time for the next to count.
    void Hit(Vec3 velocity) {
        // The wait of 0.4 s outlasts the controller's hit interval. A wait of 0.2 s would not, as
        // the test of two close hits shows, and the next hit would be dropped.
        damage->AddCollisionVector(velocity);
        RunSeconds(0.4);
    }
    // Damage 1 is a blend weight of 100, so damage 0.5 reads as weight 50 and the cap of 3 as
    // weight 300.
    float Damage(int zone) const { return shell->GetBlendShapeWeight(zone) / 100; }
    // A detached wheel keeps its node and its WheelCollider, which is merely disabled, so counting
    // enabled colliders gives the wheels left on an axle: 0, 1 or 2.
    int AttachedWheels(const char* a, const char* b) const {
        return static_cast<int>(car->Find(a)->GetComponent<Engine::WheelCollider>()->Enabled()) +
               static_cast<int>(car->Find(b)->GetComponent<Engine::WheelCollider>()->Enabled());
    }

    SceneObject* car = nullptr;
    CarDamageController* damage = nullptr;
    Engine::SkinnedMeshRenderer* shell = nullptr;
    Engine::Tracked listener;
    // Zone index and new total damage, in the order the events came, so the last entry is the
    // latest state.
    std::vector<std::pair<int, float>> damages;
    std::vector<std::string> detached;
};

TEST_F(VehicleDamageTest, BeforeDamageIsOnTheBodyWearsIceAndThePartsWait) {
    auto* front = car->Find("Damage/Front")->GetComponent<Engine::BoxCollider>();
    // The template asks for a friction of 0.5, so a reading of 0 shows that the controller has
    // replaced the material at start.
    EXPECT_EQ(front->Material().dynamicFriction, 0.0f);
    EXPECT_FALSE(damage->Enabled());
    auto* bumper = car->Find("Bumper")->GetComponent<CarPart>();
    EXPECT_FALSE(bumper->Enabled());
    // The template does not mark the bumper as a trigger; the part has made itself one while it
    // waits.
    EXPECT_TRUE(bumper->MyCollider()->IsTrigger());
    EXPECT_TRUE(bumper->Rigid()->Kinematic());
    damage->EnableCollislions();
    // Enabling brings back the friction written in the template, which shows that the original
    // material was kept while the slippery one was in place.
    EXPECT_EQ(front->Material().dynamicFriction, 0.5f);
    EXPECT_TRUE(bumper->Enabled());
    damage->DisableCollislions();
    EXPECT_EQ(front->Material().dynamicFriction, Engine::PhysicsMaterial{}.dynamicFriction) << "the default, not ice";
    // This pair of calls switches the zone colliders between trigger and solid, apart from the
    // friction that the previous pair changes.
    damage->DisableColliders();
    EXPECT_TRUE(front->IsTrigger());
    damage->EnableColliders();
    EXPECT_FALSE(front->IsTrigger());
}

TEST_F(VehicleDamageTest, AHitDentsItsZoneShrinksItsCollidersAndDarkensTheHeadlights) {
    // The zone's damage is the hit's dot product with its blend direction: 0.5 for the front (0,
    // 0, 1), 0 for the side and -0.5 for the rear, which is ignored.
    Hit({0, 0, 0.5f});
    EXPECT_FLOAT_EQ(Damage(0), 0.5f);
    EXPECT_EQ(Damage(1), 0.0f);
    EXPECT_EQ(Damage(2), 0.0f) << "a hit from the front does not dent the rear";
    // The collider shrinks from full scale towards its minimum as damage goes from 0 to 1. Half
    // damage with a minimum z of 0.5 gives 1 - 0.5 × 0.5 = 0.75.
    EXPECT_FLOAT_EQ(car->Find("Damage/Front")->transform().LocalScale().z, 0.75f);
    EXPECT_FALSE(car->Find("Lamp")->ActiveSelf());
    // One event for three zones: a zone that takes no damage reports nothing.
    ASSERT_EQ(damages.size(), 1u);
    EXPECT_EQ(damages[0], (std::pair<int, float>{0, 0.5f}));
    // The front gains 0.3 on top of 0.5. The side's dot is 0.05, too small to count.
    Hit({0.05f, 0, 0.3f});
    EXPECT_NEAR(Damage(0), 0.8f, 1e-4) << "damage adds up";
    EXPECT_EQ(Damage(1), 0.0f) << "a dot below 0.1 leaves the side alone";
    // The front total of 0.8 is still below the detach factor of 1, so both front wheels must stay
    // on.
    EXPECT_TRUE(detached.empty());
}

TEST_F(VehicleDamageTest, TwoHitsCloserThanTheIntervalDentOnce) {
    damage->AddCollisionVector({0, 0, 0.5f});
    RunSeconds(0.2);
    // This hit comes 0.2 s after the first and is dropped. It must not restart the interval
    // either: the third hit is 0.2 s after this one but 0.4 s after the first, and it counts.
    damage->AddCollisionVector({0, 0, 0.5f});
    EXPECT_FLOAT_EQ(Damage(0), 0.5f);
    RunSeconds(0.2);
    damage->AddCollisionVector({0, 0, 0.5f});
    EXPECT_NEAR(Damage(0), 1.0f, 1e-4);
}

TEST_F(VehicleDamageTest, DamageStopsAtThreeAndTheShrinkIsCompleteFromOne) {
    // The totals run 0.9, 1.8, 2.7 and then 3 instead of 3.6; the remaining hits push against the
    // cap.
    for (int hit = 0; hit < 8; ++hit) {
        Hit({0, 0, -0.9f});
    }
    EXPECT_FLOAT_EQ(Damage(2), 3.0f);
    // The scale stops at the template's minimum once damage reaches 1, so damage 3 shrinks the
    // collider no further.
    EXPECT_FLOAT_EQ(car->Find("Damage/Rear")->transform().LocalScale().z, 0.5f);
    EXPECT_FLOAT_EQ(damages.back().second, 3.0f);
}

TEST_F(VehicleDamageTest, AWreckedCornerLosesOneWheelAndAWreckedAxleLosesAll) {
    // Rear damage becomes 1.2, between the factor of 1 and 1.5 times that factor, so one rear
    // wheel goes. Which one is random, hence the count instead of a name.
    Hit({0, 0, -1.2f});
    EXPECT_EQ(AttachedWheels("RL", "RR"), 1) << "past the factor, one wheel at random";
    ASSERT_EQ(detached.size(), 1u);
    // Front damage 2 is above 1.5, so both front wheels go. The same hit points away from the rear
    // zone, so the total is 1 + 2 = 3 lost wheels.
    Hit({0, 0, 2});
    EXPECT_EQ(AttachedWheels("FL", "FR"), 0) << "past 1.5 times the factor, the whole axle";
    EXPECT_EQ(detached.size(), 3u);
    int loose = 0;
    for (auto* wheel : SceneObject::FindAll<Engine::SphereCollider>()) {
        // The search also finds the visible wheel that is still mounted; that one has a parent and
        // is skipped.
        if (wheel->object().Parent() == nullptr) {
            ++loose;
            // Coming off reverses what the wheel template set up: the Car layer is left, the body
            // becomes dynamic and the collider solid.
            EXPECT_EQ(wheel->object().Layer(), 0);
            EXPECT_FALSE(wheel->GetComponent<Engine::Body>()->Kinematic());
            EXPECT_FALSE(wheel->IsTrigger());
        }
    }
    EXPECT_EQ(loose, 3) << "each lost wheel rolls away on its own";
}

TEST_F(VehicleDamageTest, DetachWheelTellsWhetherAWheelCameOff) {
    EXPECT_EQ(damage->WheelsCount(), 4);
    // The first argument indexes the front wheels and then the rear ones, so 1 is FR and 3 is RR.
    // The second is the probability: -1 cannot succeed and 1 must.
    EXPECT_FALSE(damage->DetachWheel(1, -1, false)) << "never with a negative probability";
    EXPECT_TRUE(damage->DetachWheel(3, 1, false));
    EXPECT_EQ(detached, std::vector<std::string>{"RR"});
    EXPECT_FALSE(damage->DetachWheel(3, 1, false)) << "already off";
    EXPECT_FALSE(damage->DetachWheel(4, 1, false)) << "past the wheels";
    // The refused calls raised no event either, so the listener still holds just RR.
    EXPECT_EQ(detached.size(), 1u);
    damage->DetachAllFrontWheels();
    EXPECT_EQ(AttachedWheels("FL", "FR"), 0);
}

TEST_F(VehicleDamageTest, APartSurvivesItsCountedHitsAgainstTheWorldAndFallsWithTheCarsMotion) {
    // Parts are disabled until collisions are enabled, so without this call the wall would not
    // count.
    damage->EnableCollislions();
    auto* bumper = car->Find("Bumper")->GetComponent<CarPart>();
    auto& wall = SceneObject::Create("Wall");
    wall.AddComponent<Engine::BoxCollider>().SetSize({4, 2, 0.5f});
    // The limit of 10 ends the loop even if the part never falls.
    int hits = 0;
    // The part's counter is 2 to 5: it survives that many entries and falls at the next.
    while (bumper->Rigid()->Kinematic() && hits < 10) {
        // Putting the wall on the bumper and taking it away again makes one entry. Leaving it in
        // place would give no second entry to count.
        wall.transform().SetPosition({0, 0.5f, 2.2f});
        RunFrames(3);
        wall.transform().SetPosition({0, 0.5f, 8});
        RunFrames(3);
        ++hits;
    }
    // A counter of 2 falls at the third hit and a counter of 5 at the sixth.
    EXPECT_GE(hits, 3);
    EXPECT_LE(hits, 6);
    EXPECT_FALSE(bumper->MyCollider()->IsTrigger());
    EXPECT_EQ(bumper->object().Parent(), nullptr);
    EXPECT_EQ(bumper->EnableAndGetRigid(), nullptr) << "a free part frees nothing";
}

TEST_F(VehicleDamageTest, AllPartsBlowAwayAtTheShredder) {
    damage->EnableCollislions();
    auto* bumper = car->Find("Bumper")->GetComponent<CarPart>();
    // The blast centre at z 1 lies behind the bumper at z 2.2, so the push must go towards
    // positive z.
    damage->DetachAllParts({0, 0.5f, 1});
    RunFrames(5);
    EXPECT_FALSE(bumper->Rigid()->Kinematic());
    EXPECT_GT(bumper->Rigid()->Velocity().z, 1.0f) << "pushed away from the blast";
}

class ShippedVehiclesTest : public Engine::Testing::EngineTest {
protected:
    // The content root and variant must be set before a test starts its scene, because the
    // templates are loaded from there.
    void SetUp() override {
        EngineTest::SetUp();
        Engine::Resources::SetRoot(VANTOREL_CONTENT_ROOT);
        Engine::Resources::SetVariant("Marvesh");
    }
};

TEST_F(ShippedVehiclesTest, EveryVehicleStandsOnItsWheelsAndCanDentAndLoseParts) {
    std::vector<SceneObject*> cars;
    StartWithScene("Main", [&cars] {
        auto& ground = SceneObject::Create("Ground");
        ground.transform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<Engine::BoxCollider>().SetSize({100, 1, 100});
        // Lanes 6 apart from x -12 to 12 keep the five cars from touching and well inside the
        // ground, which reaches 50 to either side.
        float x = -12;
        for (const char* name : {"Sedan", "Pickup", "Van", "Buggy", "Monster"}) {
            auto& car = Engine::Resources::LoadTemplate(std::string("Cars/") + name)->Instantiate();
            car.transform().SetPosition({x, 0.2f, 0});
            // Before a take-off the shipped cars never slow down, which would keep the speed of settling onto
            // the springs; here they stand on flat ground with no run to take off from.
            car.FindInChildren<RearWheelDrive>(true)->forceDontSlowDownBeforeJump = false;
            cars.push_back(&car);
            x += 6;
        }
    });
    // Time for the cars to drop onto their springs and come to rest before height and speed are
    // measured.
    RunSeconds(2);
    for (auto* car : cars) {
        SCOPED_TRACE(car->Name());
        auto* damage = car->FindInChildren<CarDamageController>(true);
        ASSERT_NE(damage, nullptr);
        EXPECT_EQ(damage->WheelsCount(), 4);
        std::vector<Engine::WheelCollider*> wheels;
        car->FindAllInChildren(wheels);
        ASSERT_EQ(wheels.size(), 4u);
        for (auto* wheel : wheels) {
            EXPECT_TRUE(wheel->IsGrounded()) << wheel->object().Name();
            EXPECT_GE(wheel->object().ChildCount(), 2u) << "smoke and a visible wheel";
        }
        EXPECT_GT(car->transform().Position().y, -0.25f) << "the springs carry it";
        EXPECT_LT(car->GetComponent<Engine::Body>()->Velocity().Length(), 0.2f) << "at rest";
        auto* body = car->Find("Shell/Body")->GetComponent<Engine::SkinnedMeshRenderer>();
        ASSERT_NE(body->SharedMesh(), nullptr);
        EXPECT_EQ(body->SharedMesh()->BlendShapeCount(), 5);
        std::vector<CarPart*> parts;
        car->FindAllInChildren(parts, true);
        EXPECT_GE(parts.size(), 4u);
        damage->EnableCollislions();
        // The shipped cars have their own force factor, so the hit is made very large. The dent is
        // applied within the call, so no frame has to run before the weight is read.
        damage->AddCollisionVector({0, 0, 400});
        EXPECT_GT(body->GetBlendShapeWeight(0), 50.0f);
    }
}

TEST_F(ShippedVehiclesTest, TheGarageMakesItsFirstVehicleAndEveryEntryHasATemplate) {
    StartWithScene("Main", [] { Engine::Resources::LoadTemplate("Vehicles/Roster")->Instantiate(); });
    RunFrames(3);
    auto* garage = NewCarCounterManager::Instance();
    ASSERT_NE(garage, nullptr);
    ASSERT_EQ(garage->CarParameters().size(), 5u);
    for (const auto& entry : garage->CarParameters()) {
        // The roster refers to vehicles by name and the template path is built from that name, so
        // a renamed template would fail here.
        EXPECT_TRUE(Engine::Resources::Exists("Cars/" + entry.name)) << entry.name;
    }
    EXPECT_TRUE(garage->IsCarLoaded());
    EXPECT_NE(SceneObject::FindNamed("Sedan"), nullptr);
    EXPECT_TRUE(garage->AnyCarIsWaitingForUnlock()) << "the countdown runs for the pickup";
}

}  // namespace
