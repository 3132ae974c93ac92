// A trigger pair of convex shapes is answered by the shapes' own distance; it must agree with Bullet's general
// test, which solid pairs keep, and report the same touching.

#include "engine/physics3d/trigger_overlap.hpp"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <gtest/gtest.h>

#include <memory>

#include "tests/engine/physics3d/physics_fixture.hpp"

namespace PhysicsTests {
namespace {

using Engine::Physics3D::DistanceBetween;

float BulletDistance(const btConvexShape& a, const btTransform& poseA, const btConvexShape& b,
                     const btTransform& poseB) {
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver penetration;
    btGjkPairDetector detector(&a, &b, &simplex, &penetration);
    btGjkPairDetector::ClosestPointInput input;
    input.m_transformA = poseA;
    input.m_transformB = poseB;
    btPointCollector result;
    detector.getClosestPoints(input, result, nullptr);
    return result.m_distance;
}

/// A shape a going past b, which stands at the origin turned by `turnB`, in `kPassSteps` steps.
struct Pass {
    const char* name;
    const btConvexShape* a;
    const btConvexShape* b;
    btVector3 from, to;  // Where a goes.
    btVector3 spin;      // a's turn per step, about x, y and z.
    btQuaternion turnB;
    bool crosses = true;  // Whether a comes out of b's reach, or into it, on the way.

    btTransform PoseA(int step) const {
        btQuaternion turn;
        turn.setEulerZYX(spin.z() * step, spin.y() * step, spin.x() * step);
        return btTransform(turn, from.lerp(to, float(step) / kPassSteps));
    }
    btTransform PoseB() const { return btTransform(turnB, btVector3(0, 0, 0)); }

    static constexpr int kPassSteps = 240;
};

TEST(TriggerOverlapTest, BallsAndBoxesAreAsFarApartAsBulletFindsThem) {
    const auto ball = [](float r) { return std::make_unique<btSphereShape>(r); };
    const auto box = [](btVector3 half) { return std::make_unique<btBoxShape>(half); };
    const auto at = [](btVector3 origin, btQuaternion turn = btQuaternion::getIdentity()) {
        return btTransform(turn, origin);
    };
    constexpr float kOnlyAsBullet = 1e9f;  // Checked against Bullet's answer alone.
    const btQuaternion quarterY(btVector3(0, 1, 0), SIMD_PI / 4);
    const btQuaternion tilted(btVector3(1, 2, 0.5f).normalized(), 0.7f);
    struct Case {
        const char* name;
        std::unique_ptr<btConvexShape> a;
        btTransform poseA;
        std::unique_ptr<btConvexShape> b;
        btTransform poseB;
        float expected;
    };
    Case cases[] = {
        {"ball above a face", ball(0.5f), at({0, 2, 0}), box({1, 1, 1}), at({0, 0, 0}), 0.5f},
        // Bullet's boxes are rounded by their margin of 4 cm.
        {"ball by an edge", ball(0.5f), at({2, 2, 0}), box({1, 1, 1}), at({0, 0, 0}),
         std::sqrt(2.0f) * 1.04f - 0.04f - 0.5f},
        {"box under a ball", box({1, 1, 1}), at({0, 0, 0}), ball(0.5f), at({0, 2, 0}), 0.5f},
        {"ball sunk in a face", ball(0.5f), at({0, 0.7f, 0}), box({1, 1, 1}), at({0, 0, 0}), -0.8f},
        // 35 m inside across, 6 m under the top, 84 m from the far end: out through the top.
        {"wheel deep in a landing zone", ball(0.36f), at({10, 5, 200}), box({45, 13, 142}), at({0, 12, 258}),
         -6.36f},
        {"boxes face to face", box({1, 1, 1}), at({0, 3, 0}), box({1, 1, 1}), at({0, 0, 0}), 1},
        {"boxes a centimetre apart", box({1, 1, 1}), at({0, 2.01f, 0}, quarterY), box({1, 1, 1}), at({0, 0, 0}),
         0.01f},
        {"boxes three centimetres apart", box({1, 1, 1}), at({0, 2.03f, 0}, quarterY), box({1, 1, 1}),
         at({0, 0, 0}), 0.03f},
        {"box turned to a corner", box({1, 1, 1}), at({3, 0, 0}, quarterY), box({1, 1, 1}), at({0, 0, 0}),
         3 - 1 - std::sqrt(2.0f) * 0.96f - 0.04f},
        {"boxes sunk into each other", box({1, 0.5f, 2}), at({1.5f, 0.2f, 0}, tilted), box({1, 1, 1}),
         at({0, 0, 0}), kOnlyAsBullet},
        {"thin door against a body", box({0.025f, 0.25f, 0.55f}), at({0.97f, 0.9f, -0.1f}), box({0.95f, 0.6f, 0.7f}),
         at({0, 1.05f, -0.1f}), -0.005f},
        // A car's part deep in a level's zone, either way round; and one whose centre is just out of the zone.
        {"part deep in a zone", box({0.5f, 0.3f, 0.8f}), at({3, 2, 10}, tilted), box({20, 18, 70}), at({0, 0, 0}),
         kOnlyAsBullet},
        {"zone round a part", box({20, 18, 70}), at({0, 0, 0}), box({0.5f, 0.3f, 0.8f}), at({3, 2, 10}, tilted),
         kOnlyAsBullet},
        {"part half out of a zone", box({0.5f, 0.3f, 0.8f}), at({20.2f, 2, 10}, tilted), box({20, 18, 70}),
         at({0, 0, 0}), kOnlyAsBullet},
    };
    for (const Case& c : cases) {
        const float bullet = BulletDistance(*c.a, c.poseA, *c.b, c.poseB);
        const auto found = DistanceBetween(*c.a, c.poseA, *c.b, c.poseB);
        if (c.expected != kOnlyAsBullet) {
            EXPECT_NEAR(found.distance, c.expected, 1e-4f) << c.name;
        }
        if (bullet > 0) {
            EXPECT_NEAR(found.distance, bullet, 1e-3f) << c.name;
        }
        EXPECT_EQ(found.distance <= 0.005f, bullet <= 0.005f) << c.name << ": touching";
        // Asked, as a trigger asks, only whether they come within 2 cm, the answer stays.
        const auto within = DistanceBetween(*c.a, c.poseA, *c.b, c.poseB, 0.02f);
        EXPECT_EQ(within.distance < 0.02f, found.distance < 0.02f) << c.name << ": within 2 cm";
        EXPECT_LE(within.distance, found.distance) << c.name;
        EXPECT_GT(found.normalOnB.dot(c.poseA.getOrigin() - c.poseB.getOrigin()), 0) << c.name;
    }
}

// A pair asked at every step tries first the axis that parted it last; turning and closing in, edge to edge and
// face to face, it must give the answer that a fresh question gives, the same to the bit wherever they come within
// reach (no axis then parts them early). Both must touch and come within reach exactly where all fifteen axes
// say so, never shallower than they find, however early they answer (a centre inside, inner balls that meet).
TEST(TriggerOverlapTest, APairAskedAgainAsItMovesAnswersAsAFreshQuestion) {
    const btBoxShape door(btVector3(0.05f, 0.6f, 0.5f));
    const btBoxShape body(btVector3(0.9f, 0.5f, 2.1f));
    const btBoxShape zone(btVector3(6, 4, 12));
    const btBoxShape brick(btVector3(0.3f, 0.2f, 0.25f));
    const Pass cases[] = {
        {"a door swinging in to the body's side", &door, &body, {2.5f, 0.3f, 0.4f}, {0.8f, 0.3f, 0.4f},
         {0, 0.02f, 0.005f}, btQuaternion::getIdentity()},
        {"a door edge first across the body's corner", &door, &body, {2, 1.6f, 3.2f}, {-0.4f, 0.2f, 1.5f},
         {0.03f, 0.05f, 0.02f}, btQuaternion(btVector3(0, 1, 0), 0.3f)},
        {"the body through a zone's wall and out", &body, &zone, {0, 1, -16}, {0, 1, 16}, {0.004f, 0.01f, 0},
         btQuaternion(btVector3(1, 0, 0), 0.1f)},
        {"a loose brick tumbling past a standing one", &brick, &brick, {-1.2f, 0.15f, 0.1f}, {1.2f, 0.05f, -0.1f},
         {0.05f, 0.03f, 0.04f}, btQuaternion::getIdentity()},
        {"the body along a zone's edge", &body, &zone, {7.4f, 5.2f, -14}, {6.1f, 3.6f, 14}, {0.01f, 0.02f, 0.03f},
         btQuaternion::getIdentity()},
    };
    constexpr float kApart = 0.02f;
    for (const Pass& c : cases) {
        int partingAxis = -1;
        int within = 0, apart = 0;
        for (int i = 0; i <= Pass::kPassSteps; ++i) {
            const btTransform poseA = c.PoseA(i);
            const btTransform poseB = c.PoseB();
            const auto fresh = DistanceBetween(*c.a, poseA, *c.b, poseB, kApart);
            const auto kept = DistanceBetween(*c.a, poseA, *c.b, poseB, kApart, partingAxis);
            ASSERT_EQ(kept.distance < kApart, fresh.distance < kApart) << c.name << ", step " << i;
            const auto axes = DistanceBetween(*c.a, poseA, *c.b, poseB);
            EXPECT_EQ(fresh.distance < kApart, axes.distance < kApart) << c.name << ", step " << i;
            EXPECT_EQ(fresh.distance <= 0.005f, axes.distance <= 0.005f) << c.name << ", step " << i;
            EXPECT_LE(fresh.distance, axes.distance) << c.name << ", step " << i;
            if (fresh.distance < kApart) {
                ++within;
                EXPECT_EQ(kept.distance, fresh.distance) << c.name << ", step " << i;
                EXPECT_EQ(partingAxis, -1) << c.name << ", step " << i;
            } else {
                ++apart;
                EXPECT_GE(partingAxis, 0) << c.name << ", step " << i;
            }
        }
        EXPECT_GT(within, 10) << c.name;
        EXPECT_GT(apart, 10) << c.name;
    }
}

// Two boxes overlapping on every face's axis, with neither centre inside the other and inner balls apart, are
// parted or not by the edge axes too. Asked only whether they come within reach, such a pair must give the answer
// that all fifteen axes give, to the bit, wherever it comes within reach: rods crossed edge to edge (the deepest
// axis is an edge's), a rod across a chunky box's edge, and a plank sliding over a beam's corner.
TEST(TriggerOverlapTest, BoxesCrossedEdgeToEdgeAnswerAsAllTheirAxes) {
    const btBoxShape rod(btVector3(0.08f, 0.08f, 1.2f));
    const btBoxShape bar(btVector3(1.1f, 0.09f, 0.08f));
    const btBoxShape chunk(btVector3(0.7f, 0.5f, 0.6f));
    const btBoxShape plank(btVector3(0.9f, 0.06f, 0.2f));
    const btBoxShape beam(btVector3(0.15f, 0.15f, 1.4f));
    const Pass cases[] = {
        {"a rod down through a crossed bar", &rod, &bar, {0.5f, 0.4f, 0.3f}, {0.5f, -0.4f, 0.3f},
         {0.001f, 0.0005f, 0.0015f}, btQuaternion(btVector3(0, 0, 1), 0.35f)},
        {"a tilted rod across a bar's end", &rod, &bar, {1.0f, 0.3f, -0.6f}, {0.95f, -0.3f, -0.55f},
         {0.002f, 0.003f, 0}, btQuaternion(btVector3(1, 1, 0).normalized(), 0.5f)},
        {"a rod across a chunky box's edge", &rod, &chunk, {0.9f, 0.9f, 0.2f}, {0.75f, 0.52f, 0.2f},
         {0.002f, 0, 0.003f}, btQuaternion(btVector3(0, 1, 0), 0.6f)},
        {"a plank over a beam's corner", &plank, &beam, {0.5f, 0.5f, 1.5f}, {0.5f, 0.17f, 1.5f},
         {0.0005f, 0.001f, 0.0008f}, btQuaternion::getIdentity()},
    };
    constexpr float kApart = 0.02f;
    for (const Pass& c : cases) {
        int within = 0, touching = 0, apart = 0;
        for (int i = 0; i <= Pass::kPassSteps; ++i) {
            const btTransform poseA = c.PoseA(i);
            const btTransform poseB = c.PoseB();
            const auto reach = DistanceBetween(*c.a, poseA, *c.b, poseB, kApart);
            const auto axes = DistanceBetween(*c.a, poseA, *c.b, poseB);
            ASSERT_EQ(reach.distance < kApart, axes.distance < kApart) << c.name << ", step " << i;
            if (reach.distance >= kApart) {
                ++apart;
                continue;
            }
            ++within;
            touching += axes.distance <= 0;
            EXPECT_EQ(reach.distance, axes.distance) << c.name << ", step " << i;
            for (int k = 0; k < 3; ++k) {
                EXPECT_EQ(reach.normalOnB[k], axes.normalOnB[k]) << c.name << ", step " << i;
                EXPECT_EQ(reach.pointOnB[k], axes.pointOnB[k]) << c.name << ", step " << i;
            }
        }
        EXPECT_GT(within - touching, 3) << c.name << ": near";
        EXPECT_GT(touching, 10) << c.name;
        EXPECT_GT(apart, 10) << c.name;
    }
}

// Capsules and hulls (a floating tyre, a barrel, a mesh prop) are answered by Bullet's GJK over their cores: where
// they are apart as far as Bullet's general test finds them, touching and within reach exactly where it says so,
// resting on a face, tumbling through a zone's wall, and deep inside one; asked for a reach, the same.
TEST(TriggerOverlapTest, CapsulesAndHullsTouchWhereBulletFindsThemTouching) {
    const btCapsuleShape tyre(0.6f, 0.1f);
    const btCapsuleShapeZ barrel(0.4f, 0.7f);
    const btSphereShape ball(0.36f);
    const btBoxShape zone(btVector3(45, 2.5f, 12));
    const btBoxShape plank(btVector3(2, 0.1f, 0.3f));
    btConvexHullShape wedge;
    for (const btVector3& corner :
         {btVector3(-0.5f, 0, -0.5f), btVector3(0.5f, 0, -0.5f), btVector3(-0.5f, 0, 0.5f), btVector3(0.5f, 0, 0.5f),
          btVector3(-0.5f, 0.6f, 0.5f), btVector3(0.5f, 0.6f, 0.5f)}) {
        wedge.addPoint(corner, false);
    }
    wedge.recalcLocalAabb();
    wedge.setMargin(0.01f);
    const btQuaternion tilted(btVector3(1, 2, 0.5f).normalized(), 0.7f);
    const Pass cases[] = {
        {"a tyre sinking through a mud pit's top", &tyre, &zone, {3, 4, 2}, {3, 1.5f, 2}, {0, 0, 0},
         btQuaternion::getIdentity()},
        {"a tyre tumbling out through a zone's end", &tyre, &zone, {43, 0.5f, 1}, {47, 0.8f, -1},
         {0.02f, 0.01f, 0.03f}, btQuaternion::getIdentity()},
        {"a tyre deep in a zone", &tyre, &zone, {10, -1, 5}, {-10, 1, -5}, {0.01f, 0.02f, 0}, tilted, false},
        {"the zone round a barrel rolling out", &zone, &barrel, {0, 0, 0}, {0, -3.1f, 0}, {0, 0, 0},
         btQuaternion::getIdentity()},
        {"a barrel rolling over a turned plank", &barrel, &plank, {-2.5f, 0.6f, 0.2f}, {2.5f, 0.45f, -0.2f},
         {0, 0, 0.04f}, tilted},
        {"a wheel's ball past a barrel", &ball, &barrel, {-1.5f, 0.2f, -1}, {1.5f, -0.2f, 1}, {0, 0, 0},
         btQuaternion(btVector3(0, 1, 0), 0.5f)},
        {"two barrels crossing", &barrel, &barrel, {-1.2f, 0.3f, 0.1f}, {1.2f, -0.1f, -0.2f}, {0.03f, 0.02f, 0.01f},
         btQuaternion(btVector3(1, 0, 0), 1.2f)},
        {"a wedge through a plank", &wedge, &plank, {0.3f, 1.2f, -0.1f}, {-0.3f, -0.9f, 0.1f}, {0.02f, 0.03f, 0.01f},
         btQuaternion::getIdentity()},
    };
    constexpr float kApart = 0.02f;
    for (const Pass& c : cases) {
        int touching = 0, apart = 0;
        for (int i = 0; i <= Pass::kPassSteps; ++i) {
            const btTransform poseA = c.PoseA(i);
            const btTransform poseB = c.PoseB();
            const float bullet = BulletDistance(*c.a, poseA, *c.b, poseB);
            const auto found = DistanceBetween(*c.a, poseA, *c.b, poseB);
            const auto within = DistanceBetween(*c.a, poseA, *c.b, poseB, kApart);
            ASSERT_EQ(found.distance <= 0.005f, bullet <= 0.005f)
                << c.name << ", step " << i << ": " << found.distance << " against " << bullet;
            EXPECT_EQ(within.distance < kApart, bullet < kApart) << c.name << ", step " << i;
            if (bullet > 0) {
                EXPECT_NEAR(found.distance, bullet, 1e-3f) << c.name << ", step " << i;
                EXPECT_GT(found.normalOnB.dot(poseA.getOrigin() - poseB.getOrigin()), 0) << c.name << ", step " << i;
            }
            ++(bullet <= 0.005f ? touching : apart);
        }
        EXPECT_GT(touching, 10) << c.name;
        EXPECT_EQ(apart > 10, c.crosses) << c.name;
    }
}

class TriggerOverlapWorldTest : public PhysicsTest {};

// A ball on a fast kinematic part crosses a level's large zone: in once, on while inside, out once, and the
// solid pairs of the same shapes still push.
TEST_F(TriggerOverlapWorldTest, ABallTriggerCrossesAZoneAndSolidPairsStillPush) {
    auto& zone = SceneObject::Create("Zone");
    zone.transform().SetPosition({0, 12, 60});
    auto& zoneCollider = zone.AddComponent<BoxCollider>();
    zoneCollider.size = {90, 26, 80};
    zoneCollider.trigger = true;
    auto& wheel = SceneObject::Create("Wheel");
    wheel.transform().SetPosition({0, 1, 0});
    auto& sphere = wheel.AddComponent<Engine::SphereCollider>();
    sphere.radius = 0.36f;
    sphere.trigger = true;
    wheel.AddComponent<Body>().kinematic = true;
    auto& log = wheel.AddComponent<ContactLog>();
    for (int i = 0; i < 150; ++i) {
        wheel.transform().SetPosition({0, 1, static_cast<float>(i)});
        RunSteps(1);
    }
    EXPECT_EQ(log.Count("trigger enter Zone"), 1);
    EXPECT_EQ(log.Count("trigger exit Zone"), 1);
    EXPECT_GT(log.Count("trigger stay Zone"), 70);

    Ground();
    auto& ball = SceneObject::Create("Ball");
    ball.transform().SetPosition({20, 3, 0});
    ball.AddComponent<Engine::SphereCollider>().radius = 0.5f;
    ball.AddComponent<Body>();
    auto& crate = BoxBody("Crate", {30, 3, 0});
    RunSteps(100);
    EXPECT_NEAR(ball.transform().Position().y, 0.5f, 0.02f) << "a solid ball rests on a box";
    EXPECT_NEAR(crate.transform().Position().y, 0.5f, 0.02f) << "a solid box rests on a box";
}

}  // namespace
}  // namespace PhysicsTests
