#include <gtest/gtest.h>

#include <algorithm>

#include "engine/physics3d/body.hpp"
#include "engine/render/particle_system.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"

#include "engine/content/resources.hpp"
#include "engine/content/template.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/level/drag_zones.hpp"
#include "game/level/kinematic_rigid.hpp"
#include "game/level/particle_triggers.hpp"
#include "game/level/scene_target.hpp"
#include "game/level/starting_player_location.hpp"
#include "game/level/trigger_reset.hpp"
#include "tests/support/engine_test.hpp"

namespace {

using Engine::SceneObject;

class ShippedLevelsTest : public Engine::Testing::EngineTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Engine::Resources::SetRoot(VANTOREL_CONTENT_ROOT);
        Engine::Resources::SetVariant("Marvesh");
    }
};

TEST_P(ShippedLevelsTest, RunsFromTheStartOverTheRampToTheTargetWithTheSeaAround) {
    StartWithScene("Main", [] { Engine::Resources::LoadTemplate(GetParam())->Instantiate(); });
    RunFrames(2);
    auto* start = StartingPlayerLocation::Instance();
    auto* edge = SceneObject::FindFirst<ShowParticleTrigger>();
    auto* target = SceneTarget::Ins();
    ASSERT_TRUE(start && edge && target);
    const float startZ = start->transform().Position().z;
    const float edgeZ = edge->transform().Position().z;
    EXPECT_LT(startZ, edgeZ) << "a level runs along +z";
    EXPECT_LT(edgeZ + 60, target->EndPos().z) << "the target lies a real flight beyond the ramp";
    EXPECT_GT(start->transform().Position().y, edge->transform().Position().y + 8) << "the start is high above the ramp";
    EXPECT_NE(SceneObject::FindFirst<AddDragTrigger>(), nullptr);
    EXPECT_GE(SceneObject::FindAll<KinematicRigid>().size(), 20u) << "props to smash";
    EXPECT_GE(SceneObject::FindAll<TriggerReset>().size(), 4u) << "the sea on every side";
    for (auto* prop : SceneObject::FindAll<KinematicRigid>()) {
        EXPECT_TRUE(prop->Enabled()) << prop->object().Path() << " has a body and a collider";
    }
}

TEST_P(ShippedLevelsTest, ABallRollingDownTheHillFliesOffTheRamp) {
    StartWithScene("Main", [] { Engine::Resources::LoadTemplate(GetParam())->Instantiate(); });
    RunFrames(2);
    const Engine::Vec3 start = StartingPlayerLocation::Instance()->transform().Position();
    // The ramp-edge volume ends at the lip.
    auto* marker = SceneObject::FindFirst<ShowParticleTrigger>();
    const auto* volume = marker->GetComponent<Engine::BoxCollider>();
    const Engine::Vec3 edge =
        marker->transform().Position() + Engine::Vec3{0, 0.5f - volume->size.y / 2, volume->size.z / 2};
    auto& ball = SceneObject::Create("Ball");
    ball.transform().SetPosition(start + Engine::Vec3{0, 0.5f, 0});
    ball.AddComponent<Engine::SphereCollider>();
    auto& body = ball.AddComponent<Engine::Body>();
    body.mass = 800;
    body.maxAngularSpeed = 1000;
    RunFrames(1);
    body.SetVelocity({0, 0, 8});
    float highestPastEdge = -1000;
    float landedAt = 0;
    bool flying = false;
    for (int frame = 0; frame < 60 * 20; ++frame) {
        RunFrames(1);
        const Engine::Vec3 at = body.Position();
        if (at.z > edge.z) {
            highestPastEdge = std::max(highestPastEdge, at.y);
            flying = flying || at.y > 2;
            if (flying && at.y < 1) {
                landedAt = at.z;
                break;
            }
        }
    }
    EXPECT_GT(highestPastEdge, edge.y + 0.5f) << "it leaves the lip climbing";
    EXPECT_GT(landedAt, edge.z + 10) << "and lands beyond it, without an engine of its own";
}

TEST_P(ShippedLevelsTest, ACarFallingIntoTheSeaSplashesAndEndsTheAttempt) {
    if (Engine::Layers::NameToLayer("Car") == -1) {
        Engine::Layers::SetName(8, "Car");
    }
    StartWithScene("Main", [] { Engine::Resources::LoadTemplate(GetParam())->Instantiate(); });
    RunFrames(2);
    auto& car = SceneObject::Create("Car");
    car.SetLayer(Engine::Layers::NameToLayer("Car"));
    car.AddComponent<Engine::BoxCollider>().size = {2, 1, 4};
    car.AddComponent<Engine::Body>();
    // Set up as the roster sets up the vehicle it loads (which puts it on the level's start) and released as a run
    // does; then it is thrown off the side.
    auto& vehicle = car.AddComponent<RearWheelDrive>();
    vehicle.Init({});
    vehicle.SelectCar();
    vehicle.GameplayStart();
    car.transform().SetPosition({-60, 6, 100});
    // Pressed down by its own down force it reaches the water quickly; the splash is looked at just after.
    for (int frame = 0; frame < 120 && !TriggerReset::isReseted; ++frame) {
        RunFrames(1);
    }
    EXPECT_TRUE(TriggerReset::isReseted);
    RunFrames(2);
    int splashes = 0;
    for (auto* system : SceneObject::FindAll<Engine::ParticleSystem>()) {
        splashes += system->object().Name() == "Splash" && system->IsPlaying() ? 1 : 0;
    }
    EXPECT_EQ(splashes, 1);
    RunSeconds(2);
    EXPECT_GT(car.transform().Position().y, -5) << "it comes to rest on the sea floor";
}

TEST_P(ShippedLevelsTest, ACarThrownFarOutOfTheLevelEndsTheAttemptAtItsEdge) {
    // A fully boosted jump can carry a car past the far end of the sea, and a crash can throw it to a side: beyond
    // the level there is nothing to land on, and without an edge it falls for ever with the run never ending. The
    // car here is one with no rider, which a reset zone ends the attempt of.
    if (Engine::Layers::NameToLayer("Car") == -1) {
        Engine::Layers::SetName(8, "Car");
    }
    for (const Engine::Vec3 throwAt : {Engine::Vec3{0, 30, 120}, Engine::Vec3{150, 20, 20}, Engine::Vec3{-150, 20, 20},
                                       Engine::Vec3{0, 60, -120}}) {
        StartWithScene("Main", [] { Engine::Resources::LoadTemplate(GetParam())->Instantiate(); });
        RunFrames(2);
        auto& car = SceneObject::Create("Car");
        car.SetLayer(Engine::Layers::NameToLayer("Car"));
        car.AddComponent<Engine::BoxCollider>().size = {2, 1, 4};
        auto& body = car.AddComponent<Engine::Body>();
        auto& vehicle = car.AddComponent<RearWheelDrive>();
        vehicle.Init({});
        vehicle.SelectCar();
        vehicle.GameplayStart();
        car.transform().SetPosition({0, 40, 250});
        RunFrames(1);
        body.SetVelocity(throwAt);
        for (int frame = 0; frame < 60 * 60 && !TriggerReset::isReseted; ++frame) {
            RunFrames(1);
        }
        // A throw that a canyon wall stops leaves the car on the level, where its run ends as it comes to rest.
        const Engine::Vec3 at = car.transform().Position();
        EXPECT_TRUE(TriggerReset::isReseted || at.y > -10)
            << "thrown at " << throwAt.x << ", " << throwAt.y << ", " << throwAt.z << " m/s, it fell to " << at.x << ", "
            << at.y << ", " << at.z << " with no end to the attempt";
        if (TriggerReset::isReseted) {
            // Ended by the sea or by the edge, it comes to rest: on the sea floor, or where it left the world.
            RunSeconds(5);
            const Engine::Vec3 stopped = car.transform().Position();
            RunSeconds(2);
            EXPECT_LT(Engine::Vec3::Distance(car.transform().Position(), stopped), 0.01f)
                << "thrown at " << throwAt.x << ", " << throwAt.y << ", " << throwAt.z << " m/s, it went on from "
                << stopped.x << ", " << stopped.y << ", " << stopped.z;
        }
        TearDown();
        SetUp();
    }
}

TEST_P(ShippedLevelsTest, ALooseThingThrownOutOfTheLevelStopsAtItsEdgeWithoutEndingAnything) {
    StartWithScene("Main", [] { Engine::Resources::LoadTemplate(GetParam())->Instantiate(); });
    RunFrames(2);
    auto& crate = SceneObject::Create("Crate");
    crate.AddComponent<Engine::BoxCollider>().size = {1, 1, 1};
    auto& body = crate.AddComponent<Engine::Body>();
    crate.transform().SetPosition({0, 40, 250});
    RunFrames(1);
    body.SetVelocity({0, 20, 150});
    float lowest = 1e9f;
    for (int frame = 0; frame < 60 * 20; ++frame) {
        RunFrames(1);
        lowest = std::min(lowest, crate.transform().Position().y);
    }
    EXPECT_GT(lowest, -100) << "it stopped where it left the world";
    EXPECT_LT(body.Velocity().Length(), 0.01f);
    EXPECT_FALSE(TriggerReset::isReseted) << "a crate is not the player";
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevelsTest, ::testing::Values("Levels/Level1", "Levels/Level2", "Levels/Level3",
                                                                            "Levels/Corvanth"));

}  // namespace
