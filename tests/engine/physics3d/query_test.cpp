// Rays, line casts, sphere sweeps, overlaps, bounds and closest points.

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <BulletCollision/NarrowPhaseCollision/btSubSimplexConvexCast.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include "engine/physics3d/physics.hpp"
#include "engine/physics3d/queries.hpp"
#include "engine/physics3d/world.hpp"
#include "tests/engine/physics3d/physics_fixture.hpp"

namespace PhysicsTests {
namespace {

using Engine::Physics;
using Engine::RaycastHit;
using Engine::SphereCollider;

std::array<uint32_t, 3> Bits(const btVector3& v) {
    return {std::bit_cast<uint32_t>(v.x()), std::bit_cast<uint32_t>(v.y()), std::bit_cast<uint32_t>(v.z())};
}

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
    // A patch laid into the third piece, its top level with the piece's: a ray there meets both at once.
    auto& patch = SceneObject::Create("Patch");
    patch.transform().SetPosition({1, 0.25f, 4});
    patch.AddComponent<BoxCollider>().size = {1.5f, 0.5f, 1.5f};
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

// A ray meets a box or a ball where its surface is, to the float's own precision, at any slant, with the normal of
// the face it enters by; a ray that starts inside a collider does not meet it. A wheel's cast down to the ground
// reads its compression from this distance at every step.
TEST_F(QueryTest, RayMeetsBoxesAndBallsWhereTheirSurfaceIs) {
    const float tilt = 30 * Engine::kDegToRad;
    auto& slab = SceneObject::Create("Slab");
    slab.transform().SetRotation(Engine::Quat::Euler(0, 0, 30));
    slab.AddComponent<BoxCollider>().size = {4, 1, 4};
    auto& cube = SceneObject::Create("Cube");
    cube.transform().SetPosition({20, 0, 0});
    cube.AddComponent<BoxCollider>().size = {2, 2, 2};
    auto& ball = SceneObject::Create("Ball");
    ball.transform().SetPosition({40, 0, 0});
    ball.AddComponent<SphereCollider>().radius = 1;
    // A cart of two boxes on one body: the ray names the part it meets.
    auto& cart = BoxBody("Cart", {60, 0, 0}, {2, 0.5f, 2});
    cart.GetComponent<Body>()->SetKinematic(true);
    auto& cab = SceneObject::Create("Cab", &cart);
    cab.transform().SetLocalPosition({0.5f, 1, 0});
    cab.AddComponent<BoxCollider>().size = {1, 1, 1};
    RunSteps(1);

    const Vec3 down{0, -1, 0};
    const Vec3 slant = Vec3{-1, -1, 0}.Normalized();
    const float slabTop = (0.5f + 0.5f * std::sin(tilt)) / std::cos(tilt);  // Over x = 0.5 on the tilted top.
    const struct {
        const char* what;
        Vec3 origin, direction;
        const char* expected;  ///< Null: nothing.
        float distance;
        Vec3 normal;
    } cases[] = {
        {"the tilted slab's top", {0.5f, 5, 0}, down, "Slab", 5 - slabTop, {-std::sin(tilt), std::cos(tilt), 0}},
        {"a slant onto the cube's top near its edge", {22.9f, 3, 0.3f}, slant, "Cube", 2 * std::sqrt(2.0f), {0, 1, 0}},
        {"a slant onto the cube's side", {23, 2.9f, -0.4f}, slant, "Cube", 2 * std::sqrt(2.0f), {1, 0, 0}},
        {"a hair past the cube's edge", {21.001f, 5, 0}, down, nullptr, 0, {}},
        {"up from inside the cube", {20, 0, 0}, {0, 1, 0}, nullptr, 0, {}},
        {"the ball off its centre", {40.5f, 5, 0}, down, "Ball", 5 - std::sqrt(0.75f), {0.5f, std::sqrt(0.75f), 0}},
        {"out of the ball", {40, 0, 0}, {1, 0, 0}, nullptr, 0, {}},
        {"the cart's cab", {60.5f, 5, 0}, down, "Cab", 3.5f, {0, 1, 0}},
        {"the cart's deck beside the cab", {59.5f, 5, 0}, down, "Cart", 4.75f, {0, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RaycastHit hit;
        const bool found = Physics::Raycast(c.origin, c.direction, hit, 10);
        if (!c.expected) {
            EXPECT_FALSE(found);
            continue;
        }
        ASSERT_TRUE(found);
        EXPECT_EQ(hit.object().Name(), c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 2e-5f);
        const Vec3 point = c.origin + c.direction * c.distance;
        EXPECT_NEAR(hit.point.x, point.x, 2e-5f);
        EXPECT_NEAR(hit.point.y, point.y, 2e-5f);
        EXPECT_NEAR(hit.point.z, point.z, 2e-5f);
        EXPECT_NEAR(hit.normal.x, c.normal.x, 1e-5f);
        EXPECT_NEAR(hit.normal.y, c.normal.y, 1e-5f);
        EXPECT_NEAR(hit.normal.z, c.normal.z, 1e-5f);
        // The full list agrees with the nearest.
        const auto all = Physics::RaycastAll(c.origin, c.direction, 10);
        ASSERT_FALSE(all.empty());
        EXPECT_EQ(&all[0].object(), &hit.object());
        EXPECT_EQ(all[0].distance, hit.distance);
    }
}

// A body's wheels look only at the leaves gathered around all of their rays: each ray's hit is, bit for bit, the
// one Bullet's own ray test through the whole world gives, on the boxes of a track whose pieces meet at seams
// with equal tops (the first of equally near hits stands), a tilted ramp, a ball, a body and a mesh.
TEST_F(QueryTest, ARayAmongGatheredLeavesHitsWhatTheWholeWorldsRayHits) {
    Ground();
    for (int i = 0; i < 6; ++i) {
        auto& piece = SceneObject::Create("Piece" + std::to_string(i));
        piece.transform().SetPosition({0, 0.25f, 2.0f * float(i)});
        piece.AddComponent<BoxCollider>().size = {4, 0.5f, 2};
    }
    // A patch laid into the third piece, its top level with the piece's: a ray there meets both at once.
    auto& patch = SceneObject::Create("Patch");
    patch.transform().SetPosition({1, 0.25f, 4});
    patch.AddComponent<BoxCollider>().size = {1.5f, 0.5f, 1.5f};
    auto& ramp = SceneObject::Create("Ramp");
    ramp.transform().SetPosition({0, 0.4f, 13});
    ramp.transform().SetRotation(Engine::Quat::Euler(-12, 0, 0));
    ramp.AddComponent<BoxCollider>().size = {4, 0.5f, 3};
    auto& ball = SceneObject::Create("Ball");
    ball.transform().SetPosition({3, 0.3f, 4});
    ball.AddComponent<SphereCollider>().radius = 0.5f;
    BoxBody("Crate", {-3, 0.5f, 6}).GetComponent<Body>()->SetKinematic(true);
    auto& mesh = SceneObject::Create("Bump");
    mesh.AddComponent<Engine::MeshCollider>().SetMesh({{-1, 0.6f, 16}, {1, 0.6f, 16}, {0, 0.6f, 18}}, {0, 1, 2});
    RunSteps(1);

    using namespace Engine::Physics3D;
    World& world = World::Get();
    // Bullet's nearest hit over the whole world, with nothing filtered out.
    struct Nearest : btCollisionWorld::ClosestRayResultCallback {
        using ClosestRayResultCallback::ClosestRayResultCallback;
        bool needsCollision(btBroadphaseProxy*) const override { return true; }
    };
    std::vector<const btDbvtNode*> leaves;
    int hits = 0;
    for (int i = 0; i < 200; ++i) {
        // Four wheels of a car at a time, each cast 1.5 m down with a slight lean, over the whole course.
        const float x = -3.5f + 7.0f * float(i % 20) / 19.0f;
        const float z = -0.5f + 18.0f * float(i / 20) / 9.0f + 0.37f * float(i % 3);
        const btVector3 lean(0.05f * float(i % 5 - 2), -1, 0.04f * float(i % 7 - 3));
        btVector3 tops[4], bottoms[4];
        btVector3 lowest(1e9f, 1e9f, 1e9f), highest(-1e9f, -1e9f, -1e9f);
        for (int w = 0; w < 4; ++w) {
            tops[w] = btVector3(x + 0.8f * float(w % 2), 1.2f, z + 1.0f * float(w / 2));
            bottoms[w] = tops[w] + lean.normalized() * 1.5f;
            for (const btVector3& end : {tops[w], bottoms[w]}) {
                lowest.setMin(end);
                highest.setMax(end);
            }
        }
        GatherLeaves(world, lowest, highest, leaves);
        for (int w = 0; w < 4; ++w) {
            SCOPED_TRACE(testing::Message() << "car " << i << " wheel " << w);
            Nearest expected(tops[w], bottoms[w]);
            world.Dynamics()->rayTest(tops[w], bottoms[w], expected);
            QueryHit hit;
            const bool found = CastRayAmong(world, leaves, tops[w], bottoms[w], {}, hit);
            ASSERT_EQ(found, expected.hasHit());
            if (!found) {
                continue;
            }
            ++hits;
            const btCollisionObject* object =
                hit.collider->object ? hit.collider->object.get() : hit.collider->body->rigid.get();
            EXPECT_EQ(object, expected.m_collisionObject);
            EXPECT_EQ(hit.fraction, expected.m_closestHitFraction);
            EXPECT_EQ(hit.normal, expected.m_hitNormalWorld);
            EXPECT_EQ(hit.point, tops[w].lerp(bottoms[w], expected.m_closestHitFraction));
            // Bit for bit, the signs of zeros among them: a wheel's cast feeds the suspension and the tyres.
            EXPECT_EQ(Bits(hit.normal), Bits(expected.m_hitNormalWorld));
            EXPECT_EQ(std::bit_cast<uint32_t>(hit.fraction), std::bit_cast<uint32_t>(expected.m_closestHitFraction));
        }
    }
    EXPECT_GT(hits, 700);
}

/// Bullet's own iterative ray test of one convex shape, as its world's ray test makes it.
bool BulletsPointCast(const btVector3& from, const btVector3& to, const btConvexShape& shape, const btTransform& pose,
                      btScalar nearest, btScalar& fraction, btVector3& normal) {
    btSphereShape point(0);
    point.setMargin(0);
    btConvexCast::CastResult result;
    result.m_fraction = nearest;
    btVoronoiSimplexSolver simplex;
    btSubsimplexConvexCast cast(&point, &shape, &simplex);
    btTransform fromPose(btQuaternion::getIdentity(), from), toPose(btQuaternion::getIdentity(), to);
    if (!cast.calcTimeOfImpact(fromPose, toPose, pose, pose, result) ||
        !(result.m_normal.length2() > btScalar(0.0001)) || !(result.m_fraction < nearest)) {
        return false;
    }
    normal = fromPose.getBasis() * result.m_normal;
    normal.normalize();
    fraction = result.m_fraction;
    return true;
}

// The wheels' cast at a convex shape gives Bullet's own iterative answer to the last bit, hit or miss, on boxes
// (their margins inside and beyond their faces, one thinner than its margin, the ground of a long track), balls,
// capsules, a cylinder and a hull, placed straight, turned and far from the origin: rays onto faces, edges and
// corners, grazing along a face, from inside, from just above a face, stopping short, and with a nearer hit known.
TEST(PointCastTest, MeetsEachConvexShapeAsBulletsIterativeCastDoes) {
    btBoxShape slab(btVector3(1, 0.25f, 2));
    btBoxShape bare(btVector3(0.5f, 0.5f, 0.5f));
    bare.setMargin(0);
    btBoxShape thin(btVector3(0.6f, 0.01f, 0.6f));  // Thinner than its margin.
    btBoxShape ground(btVector3(230, 0.5f, 230));
    btBoxShape plate(btVector3(0.8f, 0, 0.8f));  // Flat, with no margin: its corners have a zero axis.
    plate.setMargin(0);
    btSphereShape ball(0.5f);
    btCapsuleShape capsule(0.3f, 1);
    btCapsuleShapeX lying(0.25f, 0.8f);
    btCylinderShape cylinder(btVector3(0.4f, 0.5f, 0.4f));
    btConvexHullShape hull;
    for (const btVector3& corner : {btVector3(-1, 0, -1), btVector3(1, 0, -1), btVector3(0, 0, 1.2f),
                                    btVector3(0.1f, 0.8f, 0), btVector3(-0.2f, -0.3f, 0.1f)}) {
        hull.addPoint(corner);
    }
    const struct {
        const char* what;
        const btConvexShape* shape;
        float top;  ///< The height of the shape's top over its centre, where the rays aim.
    } shapes[] = {{"a box", &slab, 0.25f},
                  {"a box of no margin", &bare, 0.5f},
                  {"a thin box", &thin, 0.04f},
                  {"the ground", &ground, 0.5f},
                  {"a flat plate", &plate, 0.0f},
                  {"a ball", &ball, 0.5f},
                  {"a capsule", &capsule, 0.8f},
                  {"a lying capsule", &lying, 0.25f},
                  {"a cylinder", &cylinder, 0.5f},
                  {"a hull", &hull, 0.8f}};
    const struct {
        const char* what;
        btTransform pose;
    } poses[] = {
        {"at the origin", btTransform::getIdentity()},
        {"turned", btTransform(btQuaternion(btVector3(0.3f, 1, -0.2f).normalized(), 0.7f), btVector3(2, -1, 3))},
        {"tilted 9 degrees far off",
         btTransform(btQuaternion(btVector3(1, 0, 0), 9 * SIMD_RADS_PER_DEG), btVector3(310.5f, 4.25f, -187))},
        {"straight far off", btTransform(btMatrix3x3::getIdentity(), btVector3(-411.75f, 0.3f, 95.125f))},
        {"straight with zeros of both signs", btTransform(btMatrix3x3(1, -0.0f, 0, -0.0f, 1, -0.0f, 0, -0.0f, 1),
                                                          btVector3(0.5f, -2, 1e-3f))},
    };
    const float inf = BT_LARGE_FLOAT;
    // In the shape's frame, before its pose: where the ray starts, where it ends, and how near a hit is known.
    const struct {
        const char* what;
        btVector3 from, to;
        float nearest;
        int meetsTheBox;  ///< Whether the ray meets the first box placed at the origin: 1, 0, or -1 for either.
    } rays[] = {
        {"down onto the top", {0.05f, 2, 0.02f}, {0.05f, -2, 0.02f}, 1, 1},
        {"straight down, no lean", {0, 2, 0}, {0, -2, 0}, 1, 1},
        {"up onto the bottom", {0.1f, -3, -0.05f}, {0.1f, 0, -0.05f}, 1, 1},
        {"slanting in", {1.5f, 2, 0.4f}, {-0.5f, -1, 0.1f}, 1, 1},
        {"down beside it", {3, 2, 0}, {3, -2, 0}, 1, 0},
        {"stopping short of the top", {0, 3, 0}, {0, 1.3f, 0}, 1, 0},
        {"grazing along the top", {-3, 0.25f, 0.01f}, {3, 0.25f, 0.01f}, 1, -1},
        {"from inside", {0, 0, 0}, {0, 2, 0}, 1, 0},
        {"of no length", {0, 2, 0}, {0, 2, 0}, 1, 0},
        {"nearer hit known", {0.05f, 2, 0.02f}, {0.05f, -2, 0.02f}, 0.2f, 0},
        {"onto an edge", {0.95f, 2, -1.9f}, {1.05f, -2, -2.05f}, 1, 1},
        {"onto a corner, slanting", {2, 2, 2.5f}, {0.9f, 0.2f, 1.9f}, 1, 1},
    };
    int hits = 0, misses = 0;
    for (const auto& shape : shapes) {
        for (const auto& pose : poses) {
            // Every ray of the table, lifted to the shape's top, then a scatter of rays around it.
            std::vector<std::tuple<std::string, btVector3, btVector3, float>> cases;
            for (const auto& ray : rays) {
                const btVector3 lift(0, shape.top - 0.25f, 0);
                cases.emplace_back(ray.what, ray.from + lift, ray.to + lift, ray.nearest);
            }
            // Just above the top, at the start of a wheel's travel, and down at a lean from above.
            cases.emplace_back("a hair above the top", btVector3(0.1f, shape.top + 0.004f, 0), btVector3(0.1f, -1, 0),
                               1);
            std::mt19937 random(1234);
            const auto within = [&](float low, float high) {
                return low + (high - low) * float(random() >> 8) / float(1u << 24);
            };
            for (int i = 0; i < 600; ++i) {
                // Two in three down from above it, as a wheel's; the others anywhere around it.
                const bool wheel = i % 3 != 0;
                const float spread = wheel ? 1.2f : 2.5f;
                const btVector3 from(within(-spread, spread), wheel ? within(0.3f, 2) : within(-1, 3),
                                     within(-spread, spread));
                const btVector3 to =
                    from + btVector3(within(-0.6f, 0.6f), within(-4, wheel ? -1.0f : 0.5f), within(-0.6f, 0.6f));
                cases.emplace_back("scattered " + std::to_string(i), from, to, i % 5 == 0 ? within(0.1f, 1) : 1.0f);
            }
            for (const auto& [what, localFrom, localTo, nearest] : cases) {
                SCOPED_TRACE(testing::Message() << shape.what << ' ' << pose.what << ": " << what);
                const btVector3 from = pose.pose(localFrom), to = pose.pose(localTo);
                btScalar expectedFraction = inf, fraction = inf;
                btVector3 expectedNormal(inf, inf, inf), normal(inf, inf, inf);
                const bool expected =
                    BulletsPointCast(from, to, *shape.shape, pose.pose, nearest, expectedFraction, expectedNormal);
                const bool found =
                    Engine::Physics3D::CastPointAtConvex(from, to, *shape.shape, pose.pose, nearest, fraction, normal);
                ASSERT_EQ(found, expected);
                (found ? hits : misses)++;
                if (found) {
                    EXPECT_EQ(std::bit_cast<uint32_t>(fraction), std::bit_cast<uint32_t>(expectedFraction));
                    EXPECT_EQ(Bits(normal), Bits(expectedNormal));
                }
            }
        }
    }
    // The table's own answers, for a shape at the origin: what a ray meets and what it cannot.
    for (const auto& ray : rays) {
        SCOPED_TRACE(ray.what);
        btScalar fraction = 0;
        btVector3 normal;
        const bool found = Engine::Physics3D::CastPointAtConvex(ray.from, ray.to, slab, btTransform::getIdentity(),
                                                                ray.nearest, fraction, normal);
        if (ray.meetsTheBox >= 0) {
            EXPECT_EQ(found, ray.meetsTheBox == 1);
        }
    }
    EXPECT_GT(hits, 3000);
    EXPECT_GT(misses, 3000);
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

TEST_F(QueryTest, BoundsOfWhatStandsAsItStoodAreWorkedOutOnceUntilItMovesOrChanges) {
    // A zone and a crate floating in it that never sleeps, with a lid on a child, asked as a zone's stays ask.
    auto& zone = SceneObject::Create("Zone");
    auto& zoneCollider = zone.AddComponent<BoxCollider>();
    zoneCollider.size = {10, 2, 10};
    zoneCollider.trigger = true;
    auto& crate = BoxBody("Crate", {3, 0, 0}, {1, 1, 1});
    auto& body = *crate.GetComponent<Body>();
    body.useGravity = false;
    body.sleepSpeed = 0;
    auto& lid = SceneObject::Create("Lid");
    lid.transform().SetParent(&crate.transform(), false);
    lid.transform().SetLocalPosition({0, 1, 0});
    auto& lidCollider = lid.AddComponent<BoxCollider>();
    lidCollider.size = {1, 0.5f, 1};
    RunSteps(2);
    const Engine::Physics3D::World& world = Engine::Physics3D::World::Get();
    const Collider* asked[] = {&zoneCollider, crate.GetComponent<Collider>(), &lidCollider};
    const auto askAll = [&] {
        for (const Collider* c : asked) {
            (void)c->WorldBounds();
        }
    };
    askAll();
    const uint64_t once = world.BoundsWorkedOut();
    for (int step = 0; step < 4; ++step) {
        RunSteps(1);
        askAll();
        askAll();
    }
    EXPECT_EQ(world.BoundsWorkedOut(), once) << "nothing moved";

    struct Case {
        const char* change;
        std::function<void()> apply;
        Vec3 zone, crate, lid;  // Where each one's bounds are centred after it.
        float zoneHalfHeight, lidHalfHeight;
    };
    const Case cases[] = {
        {"the step moved the crate",
         [&] {
             body.SetVelocity({1, 0, 0});
             RunSteps(1);
             body.SetVelocity({0, 0, 0});
         },
         {0, 0, 0}, {3.02f, 0, 0}, {3.02f, 1, 0}, 1, 0.25f},
        {"the crate was put elsewhere", [&] { crate.transform().SetPosition({2, 0, 1}); }, {0, 0, 0}, {2, 0, 1},
         {2, 1, 1}, 1, 0.25f},
        {"the zone moved", [&] { zone.transform().SetPosition({0, 0.5f, 0}); }, {0, 0.5f, 0}, {2, 0, 1}, {2, 1, 1},
         1, 0.25f},
        // Its new object stands where the old one stood.
        {"the zone's box was resized", [&] { zoneCollider.SetSize({10, 4, 10}); }, {0, 0.5f, 0}, {2, 0, 1},
         {2, 1, 1}, 2, 0.25f},
        {"the crate's centre of mass moved", [&] { body.SetCenterOfMass({0, 0.5f, 0}); }, {0, 0.5f, 0}, {2, 0, 1},
         {2, 1, 1}, 2, 0.25f},
        // With the centre of mass set, the body's frame in Bullet stays as it was as the lid moves on it.
        {"the lid moved on the crate", [&] { lid.transform().SetLocalPosition({0, 2, 0}); }, {0, 0.5f, 0},
         {2, 0, 1}, {2, 2, 1}, 2, 0.25f},
        {"the lid's box was resized", [&] { lidCollider.SetSize({1, 2, 1}); }, {0, 0.5f, 0}, {2, 0, 1}, {2, 2, 1},
         2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        c.apply();
        const uint64_t before = world.BoundsWorkedOut();
        for (int again = 0; again < 2; ++again) {
            const Vec3 expected[] = {c.zone, c.crate, c.lid};
            for (size_t i = 0; i < std::size(asked); ++i) {
                const Engine::Bounds bounds = asked[i]->WorldBounds();
                EXPECT_NEAR(Vec3::Distance(bounds.center, expected[i]), 0, 1e-3f) << asked[i]->object().Name();
            }
            EXPECT_NEAR(zoneCollider.WorldBounds().extents.y, c.zoneHalfHeight, 0.06f);
            EXPECT_NEAR(lidCollider.WorldBounds().extents.y, c.lidHalfHeight, 0.06f);
        }
        EXPECT_GE(world.BoundsWorkedOut(), before + 1);
        EXPECT_LE(world.BoundsWorkedOut(), before + std::size(asked)) << "asked again with nothing changed";
        RunSteps(1);
        const uint64_t stood = world.BoundsWorkedOut();
        askAll();
        EXPECT_EQ(world.BoundsWorkedOut(), stood) << "a step that moved nothing";
    }
}

/// Asks, at each stay in a zone, where its parts and a marker lie, and moves the marker on before asking again.
class StayProbe : public Engine::Component {
public:
    std::vector<const Collider*> parts;
    Engine::Transform* marker = nullptr;
    int stays = 0;
    float worst = 0;  ///< The largest distance between a part's bounds and where its object shows it, m.
    std::string worstPart;

protected:
    void OnTriggerStay(Collider& /*zone*/) override {
        ++stays;
        for (const Collider* part : parts) {
            Note(*part);
        }
        marker->SetPosition(marker->Position() + Vec3{0.5f, 0, 0});
        Note(*marker->object().GetComponent<Collider>());
    }

private:
    void Note(const Collider& part) {
        const Vec3 shown = part.transform().TransformPoint(part.center);
        const float off = Vec3::Distance(part.WorldBounds().center, shown);
        if (off > worst) {
            worst = off;
            worstPart = part.object().Name() + " at stay " + std::to_string(stays);
        }
    }
};

TEST_F(QueryTest, BoundsAskedAsContactsAreHeardFollowWhatTheStepAndTheHandlersMoved) {
    // A crate falls through a zone with a lamp on a pole, a kinematic rider with a flag on it, and a trigger of
    // its own; at each stay it asks where all of them lie, moves a marker on and asks again.
    Ground();
    auto& zone = SceneObject::Create("Zone");
    zone.transform().SetPosition({0, 5, 0});
    auto& zoneCollider = zone.AddComponent<BoxCollider>();
    zoneCollider.size = {40, 10, 40};
    zoneCollider.trigger = true;
    auto& crate = BoxBody("Crate", {0, 6, 0}, {1, 1, 1});
    crate.transform().SetRotation(Engine::Quat::Euler({10, 20, 30}));
    crate.GetComponent<Body>()->SetAngularVelocity({1, 2, 0});
    const auto part = [](const char* name, SceneObject& on, Vec3 at) -> Collider& {
        auto& object = SceneObject::Create(name);
        object.transform().SetParent(&on.transform(), false);
        object.transform().SetLocalPosition(at);
        return object.AddComponent<BoxCollider>();
    };
    Collider& pole = part("Pole", crate, {0, 1, 0});
    Collider& sensor = part("Sensor", crate, {1, 0, 0});
    sensor.trigger = true;
    Collider& rider = part("Rider", crate, {0, 0, 1.5f});
    rider.object().AddComponent<Body>().kinematic = true;
    Collider& flag = part("Flag", rider.object(), {0, 1, 0});
    auto& marker = SceneObject::Create("Marker");
    marker.transform().SetPosition({-10, 1, 0});
    marker.AddComponent<BoxCollider>();

    auto& probe = crate.AddComponent<StayProbe>();
    probe.parts = {crate.GetComponent<Collider>(), &pole, &sensor, &rider, &flag};
    probe.marker = &marker.transform();
    RunSteps(30);
    ASSERT_GT(probe.stays, 20);
    EXPECT_LT(crate.transform().Position().y, 5) << "it fell through the zone";
    EXPECT_LT(probe.worst, 1e-3f) << probe.worstPart;
}

}  // namespace
}  // namespace PhysicsTests
