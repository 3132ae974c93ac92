// Rays, line casts, sphere sweeps, overlaps, bounds and closest points.

#include <algorithm>
#include <functional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/physics3d/physics.hpp"
#include "tests/engine/physics3d/physics_fixture.hpp"

namespace PhysicsTests {
namespace {

using Engine::Physics;
using Engine::RaycastHit;
using Engine::SphereCollider;

class QueryTest : public PhysicsTest {
protected:
    /// Three boxes along +z at 5, 10 and 15 m; the middle one is on layer 3, the last a trigger.
    void Row() {
        for (int i = 1; i <= 3; ++i) {
            auto& box = SceneObject::Create("Box" + std::to_string(i));
            box.transform().SetPosition({0, 0, 5.0f * float(i)});
            box.AddComponent<BoxCollider>().trigger = i == 3;
            if (i == 2) {
                box.SetLayer(3);
            }
        }
    }
};

TEST_F(QueryTest, RayFindsTheNearestAndHonoursMaskAndTriggers) {
    Row();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.object().Name(), "Box1");
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1, 1e-3f);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);

    // Without layer 0 the first box is skipped; without triggers the third one too.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, INFINITY, 1u << 3));
    EXPECT_EQ(hit.object().Name(), "Box2");
    EXPECT_FALSE(Physics::Raycast({0, 0, 11}, {0, 0, 1}, INFINITY, Engine::kAllLayers, false));
    EXPECT_TRUE(Physics::Raycast({0, 0, 11}, {0, 0, 1}));

    // Length, unlimited length and a zero direction.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 4.0f));
    EXPECT_TRUE(Physics::Raycast({0, 0, -50000}, {0, 0, 1}));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}));

    const auto all = Physics::RaycastAll({0, 0, 0}, {0, 0, 2});
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].object().Name(), "Box1");
    EXPECT_EQ(all[1].object().Name(), "Box2");
    EXPECT_EQ(all[2].object().Name(), "Box3");

    // Into a kept list: the same hits, and a later cast leaves only its own, as a gauge casting every frame would.
    std::vector<RaycastHit> kept;
    Physics::RaycastAll({0, 0, 0}, {0, 0, 2}, kept);
    ASSERT_EQ(kept.size(), all.size());
    for (size_t i = 0; i < kept.size(); ++i) {
        EXPECT_EQ(&kept[i].object(), &all[i].object());
        EXPECT_FLOAT_EQ(kept[i].distance, all[i].distance);
    }
    Physics::RaycastAll({0, 0, 11}, {0, 0, 1}, kept, INFINITY, Engine::kAllLayers, false);
    EXPECT_TRUE(kept.empty()) << "past the solid boxes, with the trigger left out";
    Physics::RaycastAll({0, 0, 7}, {0, 0, 1}, kept);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].object().Name(), "Box2");
    Physics::RaycastAll({0, 0, 0}, {0, 0, 0}, kept);
    EXPECT_TRUE(kept.empty()) << "a zero direction";

    ASSERT_TRUE(Physics::Linecast({0, 0, 20}, {0, 0, 9}, hit));
    EXPECT_EQ(hit.object().Name(), "Box3");
    EXPECT_FALSE(Physics::Linecast({0, 0, 6}, {0, 0, 9}, hit));
}

// A gauge's ray down to the ground looks past bodies, their triggers among them, and finds what the full list
// would give first among the colliders on no body.
TEST_F(QueryTest, RayWithoutBodiesFindsTheFirstColliderOnNoBody) {
    Ground();
    auto& car = BoxBody("Car", {0, 3, 0}, {2, 1, 4});
    car.GetComponent<Body>()->SetKinematic(true);
    auto& sensor = SceneObject::Create("CarSensor", &car);
    sensor.transform().SetLocalPosition({0, -1.5f, 0});
    sensor.AddComponent<BoxCollider>().trigger = true;
    auto& zone = SceneObject::Create("Zone");
    zone.transform().SetPosition({6, 1, 0});
    zone.AddComponent<BoxCollider>().trigger = true;
    auto& ramp = SceneObject::Create("Ramp");
    ramp.transform().SetPosition({0, 0.25f, 6});
    ramp.AddComponent<BoxCollider>().size = {2, 0.5f, 2};
    BoxBody("Crate", {6, 4, 6}).GetComponent<Body>()->SetKinematic(true);
    RunSteps(1);

    const struct {
        Vec3 origin;
        bool triggers;
        const char* expected;  ///< Null: nothing.
    } cases[] = {
        {{0, 10, 0}, true, "Ground"},   // Through the car and its sensor.
        {{6, 10, 0}, true, "Zone"},     // A standing trigger counts...
        {{6, 10, 0}, false, "Ground"},  // ...unless triggers are left out.
        {{0, 10, 6}, true, "Ramp"},
        {{6, 10, 6}, true, "Ground"},   // Past a body on its own.
        {{0, -5, 0}, true, nullptr},    // Under the ground, looking further down.
    };
    for (const auto& c : cases) {
        const auto all = Physics::RaycastAll(c.origin, {0, -1, 0}, INFINITY, Engine::kAllLayers, c.triggers);
        const auto first = std::find_if(all.begin(), all.end(),
                                        [](const RaycastHit& h) { return h.collider && !h.collider->AttachedBody(); });
        RaycastHit hit;
        const bool found = Physics::RaycastWithoutBodies(c.origin, {0, -1, 0}, hit, INFINITY, Engine::kAllLayers,
                                                         c.triggers);
        ASSERT_EQ(found, first != all.end()) << c.origin.x << " " << c.origin.z;
        if (!c.expected) {
            EXPECT_FALSE(found);
            continue;
        }
        ASSERT_TRUE(found);
        EXPECT_EQ(hit.object().Name(), c.expected) << c.origin.x << " " << c.origin.z;
        EXPECT_EQ(&hit.object(), &first->object());
        EXPECT_EQ(hit.distance, first->distance);
        EXPECT_EQ(hit.point, first->point);
    }
}

TEST_F(QueryTest, RayStopsAtTheNearestFaceOfAMeshAndLooksPastWhatItRefuses) {
    // Two walls of one mesh across the ray, at 30 and 32 m, with a trigger and a box on layer 3 before them.
    auto& walls = SceneObject::Create("Walls");
    walls.AddComponent<Engine::MeshCollider>().SetMesh(
        {{-1, -1, 32}, {1, -1, 32}, {1, 1, 32}, {-1, 1, 32}, {-1, -1, 30}, {1, -1, 30}, {1, 1, 30}, {-1, 1, 30}},
        {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7});
    auto& trigger = SceneObject::Create("Trigger");
    trigger.transform().SetPosition({0, 0, 26});
    trigger.AddComponent<BoxCollider>().trigger = true;
    auto& masked = SceneObject::Create("Masked");
    masked.transform().SetPosition({0, 0, 28});
    masked.AddComponent<BoxCollider>();
    masked.SetLayer(3);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 20}, {0, 0, 1}, hit, INFINITY, 1u, false));
    EXPECT_EQ(hit.object().Name(), "Walls");
    EXPECT_NEAR(hit.distance, 10, 1e-3f);
    ASSERT_TRUE(Physics::Raycast({0, 0, 40}, {0, 0, -1}, hit, INFINITY, 1u, false));
    EXPECT_NEAR(hit.distance, 8, 1e-3f);
    ASSERT_TRUE(Physics::Raycast({0, 0, 20}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.object().Name(), "Trigger");
}

TEST_F(QueryTest, SphereSweepsAndOverlaps) {
    Row();
    RaycastHit hit;
    // A ray beside the boxes misses; a fat sphere on the same line touches them.
    EXPECT_FALSE(Physics::Raycast({0.9f, 0, 0}, {0, 0, 1}));
    ASSERT_TRUE(Physics::SphereCast({0.9f, 0, 0}, 0.5f, {0, 0, 1}, hit));
    EXPECT_EQ(hit.object().Name(), "Box1");
    EXPECT_NEAR(hit.distance, 4.5f - std::sqrt(0.25f - 0.16f), 0.04f);  // Box edges are rounded by 4 cm.
    EXPECT_EQ(Physics::SphereCastAll({0.9f, 0, 0}, 0.5f, {0, 0, 1}).size(), 3u);
    EXPECT_EQ(Physics::SphereCastAll({0.9f, 0, 0}, 0.5f, {0, 0, 1}, 12.0f).size(), 2u);
    EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 0}, hit));

    const auto near = Physics::OverlapSphere({0, 0, 7.5f}, 2.1f);
    ASSERT_EQ(near.size(), 2u);
    EXPECT_EQ(near[0]->object().Name(), "Box1");
    EXPECT_EQ(near[1]->object().Name(), "Box2");
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 7.5f}, 1.0f).size(), 0u);
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 15}, 0.1f, Engine::kAllLayers, false).size(), 0u);
}

TEST_F(QueryTest, QueriesSeeWhatMovedThisFrameAndBoundsAndClosestPoints) {
    auto& box = SceneObject::Create("Box");
    auto& collider = box.AddComponent<BoxCollider>();
    collider.size = {2, 2, 2};
    box.transform().SetPosition({0, 0, 10});
    box.transform().SetLocalScale({1, 2, 1});
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    box.transform().SetPosition({30, 0, 10});
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1})) << "moved in the same frame";

    const auto bounds = collider.WorldBounds();
    EXPECT_NEAR(bounds.center.x, 30, 1e-3f);
    EXPECT_NEAR(bounds.extents.y, 2, 0.05f);
    EXPECT_NEAR(bounds.extents.x, 1, 0.05f);
    const Vec3 closest = collider.ClosestPoint({30, 10, 10});
    EXPECT_NEAR(closest.y, 2, 0.01f);
    EXPECT_NEAR(closest.x, 30, 0.01f);
    EXPECT_EQ(collider.ClosestPoint({30, 0, 10}), (Vec3{30, 0, 10})) << "inside";

    RaycastHit hit;
    EXPECT_TRUE(collider.Raycast({{30, 0, 0}, {0, 0, 1}}, hit, 100));
    EXPECT_NEAR(hit.distance, 9, 1e-3f);
}

TEST_F(QueryTest, BoundsAskedAgainBetweenStepsFollowWhatChangedSinceTheLastQuestion) {
    // A crate with a lid on a child, both part of one body; no step runs between the questions, so each answer
    // comes from what the question itself read of the scene.
    auto& crate = BoxBody("Crate", {0, 0, 0}, {2, 2, 2});
    crate.GetComponent<Body>()->kinematic = true;
    auto& lid = SceneObject::Create("Lid");
    lid.transform().SetParent(&crate.transform(), false);
    lid.transform().SetLocalPosition({0, 1.5f, 0});
    auto& lidCollider = lid.AddComponent<BoxCollider>();
    lidCollider.size = {2, 1, 2};
    RunSteps(1);
    ASSERT_NEAR(lidCollider.WorldBounds().center.y, 1.5f, 0.01f);

    struct Case {
        const char* change;
        std::function<void()> apply;
        Vec3 center;
        float halfHeight;
    };
    const Case cases[] = {
        {"the body's object moved", [&] { crate.transform().SetPosition({4, 0, 0}); }, {4, 1.5f, 0}, 0.5f},
        {"the lid moved on the body", [&] { lid.transform().SetLocalPosition({0, 3, 0}); }, {4, 3, 0}, 0.5f},
        {"the body was given a move", [&] { crate.GetComponent<Body>()->MovePosition({4, 0, 6}); }, {4, 3, 6}, 0.5f},
        {"the lid was scaled", [&] { lid.transform().SetLocalScale({1, 4, 1}); }, {4, 3, 6}, 2},
        {"the lid's box was resized", [&] { lidCollider.SetSize({2, 0.5f, 2}); }, {4, 3, 6}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        EXPECT_NEAR(crate.GetComponent<Collider>()->WorldBounds().center.x, crate.transform().Position().x, 0.01f);
        c.apply();
        const auto bounds = lidCollider.WorldBounds();
        EXPECT_NEAR(bounds.center.x, c.center.x, 0.01f);
        EXPECT_NEAR(bounds.center.y, c.center.y, 0.01f);
        EXPECT_NEAR(bounds.center.z, c.center.z, 0.01f);
        EXPECT_NEAR(bounds.extents.y, c.halfHeight, 0.06f);
        // Asked again with nothing changed: the same answer.
        EXPECT_NEAR(lidCollider.WorldBounds().center.y, c.center.y, 0.01f);
    }
}

}  // namespace
}  // namespace PhysicsTests
