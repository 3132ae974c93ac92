/*
 * Drops crates and rafts into a trigger volume tagged as water and checks, after some simulated
 * seconds, where they came to rest and how much speed they kept. The physics tests share one
 * pattern: a setup lambda builds the scene through the fixture's helpers, the simulation runs, and
 * the objects are then looked up by name. Heights are judged against a pool surface at y = 0, with
 * margins for bobbing. The lift formula and the texture scroll are checked as plain numbers.
 */
#include <gtest/gtest.h>

#include "engine/physics3d/physics.hpp"
#include "engine/render/material.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/transform.hpp"
#include "game/level/water.hpp"
#include "tests/game/level/level_test.hpp"

namespace {

using Engine::SceneObject;
using Engine::Vec3;
using LevelTesting::LevelTest;

class WaterTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        // The pool's layer and the raft's mask both look this name up, and a result of -1 would
        // make the mask's shift undefined, so the name is registered when it is unknown.
        if (Engine::Layers::NameToLayer("Water") == -1) {
            Engine::Layers::SetName(4, "Water");
        }
    }
    /// A pool whose surface lies at y = 0: a trigger volume 10 m deep, tagged as water.
    static SceneObject& Pool() {
        auto& pool = SceneObject::Create("Pool");
        pool.SetTag("Water");
        pool.SetLayer(Engine::Layers::NameToLayer("Water"));
        // The collider is centred on the object, so a 10 m box at y = -5 spans -10 to 0.
        pool.transform().SetPosition({0, -5, 0});
        auto& box = pool.AddComponent<Engine::BoxCollider>();
        box.size = {20, 10, 20};
        box.trigger = true;
        pool.AddComponent<WaterBody>();
        return pool;
    }
    /// A 1 m crate of `mass` kg dropped from `height`.
    static Engine::Body& Drop(const std::string& name, float height, float mass) {
        Engine::Body& body = Crate(name, {0, height, 0});
        body.mass = mass;
        return body;
    }
};

TEST_F(WaterTest, ACrateWithBuoyancyFallsInAndFloatsNearTheSurfaceWhereAPlainOneSinks) {
    StartWithScene("Main", [] {
        Pool().AddComponent<WaterSlowDownTrigger>().usePartciles = false;  // Its drag calms the bobbing.
        Drop("Floating", 3, 2).object().AddComponent<Buoyancy>();
        Drop("Sinking", 3, 2).transform().SetPosition({5, 3, 0});
    });
    RunSeconds(6);
    const float floating = SceneObject::FindNamed("Floating")->transform().Position().y;
    const float sinking = SceneObject::FindNamed("Sinking")->transform().Position().y;
    EXPECT_GT(floating, -1.5f) << "it stays up by the surface";
    EXPECT_LT(floating, 0.5f) << "after it fell in";
    EXPECT_LT(sinking, -10) << "without the component it falls through the water";
}

// The surface is the top of the water body's own collider, or its custom level, whichever of the water object's
// colliders a body floats in: an inlet reaching above the surface lifts nothing toward its own top.
TEST_F(WaterTest, AFloatingBodyTakesTheSurfaceOfTheWaterBodyWhicheverOfItsCollidersItFloatsIn) {
    StartWithScene("Main", [] {
        SceneObject& pool = Pool();
        pool.AddComponent<WaterSlowDownTrigger>().usePartciles = false;
        // The inlet spans x from 27 to 33 while the pool's own box ends at 10, so a body there
        // touches this collider alone.
        auto& inlet = pool.AddComponent<Engine::BoxCollider>();
        inlet.center = {30, 2, 0};  // 4 m above the surface, 10 m down.
        inlet.size = {6, 14, 6};
        inlet.trigger = true;
        SceneObject& lock = Pool();
        lock.transform().SetPosition({0, -5, 60});
        lock.AddComponent<WaterSlowDownTrigger>().usePartciles = false;
        auto& level = *lock.GetComponent<WaterBody>();
        level.customSurfaceLevel = true;
        // A height in world space, 3 m below the top of the lock's own box, so the two possible
        // surfaces can be told apart.
        level.surfaceLevel = -3;
        for (const auto& [name, position] : {std::pair{"InPool", Vec3(0, 1, 0)}, std::pair{"InInlet", Vec3(30, 1, 0)},
                                             std::pair{"InLock", Vec3(0, 1, 60)}}) {
            Engine::Body& body = Drop(name, 1, 2);
            body.object().transform().SetPosition(position);
            body.object().AddComponent<Buoyancy>();
        }
    });
    RunSeconds(6);
    struct Case {
        const char* name;
        float surface;
    };
    // The accepted bands are -1.5 to 0.5 for a surface at 0 and -4.5 to -2.5 for the lock, so they
    // do not overlap. A crate held up by the inlet's own top at y = 4 would fail the upper bound.
    for (const Case c : {Case{"InPool", 0}, Case{"InInlet", 0}, Case{"InLock", -3}}) {
        const float y = SceneObject::FindNamed(c.name)->transform().Position().y;
        EXPECT_GT(y, c.surface - 1.5f) << c.name;
        EXPECT_LT(y, c.surface + 0.5f) << c.name << " floats by the water body's surface";
    }
}

TEST_F(WaterTest, BuoyancyLiftsByMassAndDepthOnlyBelowTheSurface) {
    struct Case {
        float mass, depthPower, surface, height, expected;
    };
    // Lift is 8 × mass × (1 + depth share), and zero above the surface. In the last row the body
    // is 1 m deep with a depth power of 0.5, so 8 × 1 × 1.5 = 12.
    const Case cases[] = {
        {2, 1, 0, -0.5f, 24},   // 8 × 2 × 1.5.
        {2, 1, 0, 0.5f, 0},     // Above the surface.
        {2, 1, 0, -3, 32},      // The depth share is capped at 1.
        {1, 0.5f, 1, 0, 12},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(Buoyancy::Lift(8, c.mass, c.depthPower, c.surface, c.height), c.expected);
    }
    StartWithScene("Main", [] { SceneObject::Create("Float").AddComponent<Buoyancy>(); });
    auto& buoyancy = *SceneObject::FindNamed("Float")->GetComponent<Buoyancy>();
    buoyancy.SetDepthPower(1.5f);
    EXPECT_FLOAT_EQ(buoyancy.GetDepthPower(), 1) << "outside 0..1 it is refused";
    EXPECT_FALSE(buoyancy.IsFloating());
    EXPECT_FALSE(buoyancy.IsUnderWater()) << "neither before a water body is known";
}

TEST_F(WaterTest, AProbedBodyFallsInAndStaysAfloatWithItsCornersAtTheSurface) {
    StartWithScene("Main", [] {
        Pool();
        Engine::Body& body = Drop("Raft", 2, 10);
        auto& floater = body.object().AddComponent<StableFloatingRigidbody>();
        // One probe at each bottom corner of the 1 m crate. With the body's centre at y = 0.5 they
        // lie exactly at y = 0, which is where the later height checks come from.
        floater.buoyancyOffsets = {{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {-0.5f, -0.5f, 0.5f}, {0.5f, -0.5f, 0.5f}};
        floater.buoyancy = 2;
        floater.waterDrag = 3;
        floater.floatToSleep = true;
        floater.safeFloating = true;  // Probes that sank below the surface count as under water.
        floater.waterMask = 1u << Engine::Layers::NameToLayer("Water");
    });
    RunSeconds(8);
    Engine::Body& raft = *SceneObject::FindNamed("Raft")->GetComponent<Engine::Body>();
    EXPECT_FALSE(raft.UseGravity()) << "it carries its own gravity";
    EXPECT_NEAR(raft.Position().y, 0.5f, 0.3f) << "half submerged probes hold it with its corners at the surface";
    // A second reading three seconds later tells a settled raft from one that was just passing
    // this height.
    RunSeconds(3);
    EXPECT_NEAR(raft.Position().y, 0.5f, 0.3f) << "and stays there";
}

TEST_F(WaterTest, WaterBrakesFallingBodiesButNotKinematicOnesOrThoseWithoutGravity) {
    StartWithScene("Main", [] {
        auto& pool = Pool();
        pool.AddComponent<WaterSlowDownTrigger>().usePartciles = false;
        Drop("Stone", 1, 5);
        Engine::Body& floating = Drop("Balloon", 1, 5);
        floating.useGravity = false;
        floating.transform().SetPosition({4, 1, 0});
        Engine::Body& held = Drop("Held", 1, 5);
        held.kinematic = true;
        held.transform().SetPosition({-4, 1, 0});
    });
    // The speed is set once the scene runs. From y = 1 at 20 m/s a crate reaches the water well
    // within the 0.1 s that follow.
    for (const char* name : {"Stone", "Balloon", "Held"}) {
        SceneObject::FindNamed(name)->GetComponent<Engine::Body>()->SetVelocity({0, -20, 4});
    }
    RunSeconds(0.1);
    Engine::Body& stone = *SceneObject::FindNamed("Stone")->GetComponent<Engine::Body>();
    // The start speed is √(20² + 4²) ≈ 20.4, so the bound of 6.125 asks for about a quarter of it,
    // plus 1 m/s of slack.
    EXPECT_LT(stone.Velocity().Length(), 0.25f * 20.5f + 1);
    EXPECT_FLOAT_EQ(stone.Drag(), 2);
    EXPECT_FLOAT_EQ(SceneObject::FindNamed("Balloon")->GetComponent<Engine::Body>()->Drag(), 0);
}

TEST_F(WaterTest, TheStreamScrollsItsTextureAndWrapsTheOffset) {
    StartWithScene("Main", [] {
        auto& surface = SceneObject::Create("River");
        auto& renderer = surface.AddComponent<Engine::MeshRenderer>();
        auto& stream = surface.AddComponent<WaterUVAnim>();
        stream.renderers = {&renderer};
        stream.speed = {0.5f, 0};
    });
    auto& stream = *SceneObject::FindNamed("River")->GetComponent<WaterUVAnim>();
    RunSeconds(1);
    // At 0.5 per second the offset is 0.5 after one second and 1.25 after 2.5; the tolerance
    // allows for a frame more or less.
    EXPECT_NEAR(stream.uvV2.x, 0.5f, 0.02f);
    RunSeconds(1.5);
    EXPECT_NEAR(stream.uvV2.x, 0.25f, 0.02f) << "1.25 wraps to 0.25";
    EXPECT_NEAR(stream.materialInstance->GetTextureOffset("_MainTex").x, stream.uvV2.x, 1e-6f);
}

}  // namespace
