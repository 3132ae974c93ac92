// Poses through the hierarchy: world and local round trips, reparenting that keeps the world pose, versions.

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <functional>

#include "engine/scene/scene_object.hpp"
#include "tests/support/engine_test.hpp"

namespace SceneTests {
namespace {

using Engine::Quat;
using Engine::SceneObject;
using Engine::Transform;
using Engine::Vec3;

constexpr float kTolerance = 1e-4f;

void ExpectNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance);
    EXPECT_NEAR(actual.y, expected.y, kTolerance);
    EXPECT_NEAR(actual.z, expected.z, kTolerance);
}

/// Same rotation: q and -q are one.
void ExpectSameRotation(Quat actual, Quat expected) {
    EXPECT_NEAR(std::fabs(Quat::Dot(actual, expected)), 1.0f, kTolerance);
}

class TransformTest : public Engine::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        StartWithScene("Level");
    }
};

TEST_F(TransformTest, ChildPoseFollowsItsParent) {
    auto& parent = SceneObject::Create("Parent").transform();
    auto& child = SceneObject::Create("Child", &parent.object()).transform();
    parent.SetLocalPosition({10, 0, 0});
    parent.SetLocalRotation(Quat::Euler(0, 90, 0));  // Turns +z onto +x.
    parent.SetLocalScale({2, 2, 2});
    child.SetLocalPosition({0, 0, 1});

    ExpectNear(child.Position(), {12, 0, 0});
    ExpectNear(child.Forward(), {1, 0, 0});
    ExpectNear(child.LossyScale(), {2, 2, 2});
    ExpectNear(parent.TransformPoint({0, 0, 1}), {12, 0, 0});
    ExpectNear(parent.InverseTransformPoint({12, 0, 0}), {0, 0, 1});
    ExpectNear(parent.TransformDirection({0, 0, 1}), {1, 0, 0});
    ExpectNear(parent.TransformVector({0, 0, 1}), {2, 0, 0});
    ExpectNear(parent.InverseTransformVector({2, 0, 0}), {0, 0, 1});

    // The cached matrices, inverse included, and rotation follow a parent that moves or turns afterwards, and a
    // grandparent.
    parent.SetPosition({0, 5, 0});
    ExpectNear(child.Position(), {2, 5, 0});
    ExpectNear(child.InverseTransformPoint({2, 5, 0}), {0, 0, 0});
    ExpectNear(parent.InverseTransformPoint({2, 5, 0}), {0, 0, 1});
    auto& grandchild = SceneObject::Create("Grandchild", &child.object()).transform();
    ExpectNear(grandchild.Forward(), {1, 0, 0});
    parent.SetLocalRotation(Quat::Euler(0, 180, 0));
    ExpectNear(child.Forward(), {0, 0, -1});
    ExpectNear(grandchild.Forward(), {0, 0, -1});
    ExpectNear(child.InverseTransformPoint({0, 5, -2}), {0, 0, 0});
    grandchild.SetPosition({0, 5, -4});
    ExpectNear(grandchild.LocalPosition(), {0, 0, 1});
    child.SetLocalRotation(Quat::Euler(0, 90, 0));
    ExpectNear(grandchild.Forward(), {-1, 0, 0});
    ExpectNear(grandchild.InverseTransformVector({-2, 0, 0}), {0, 0, 1});
    // Taken off without keeping its pose, it turns by its own rotation alone.
    grandchild.SetLocalRotation(Quat::Euler(0, 90, 0));
    grandchild.SetParent(nullptr, false);
    ExpectNear(grandchild.Forward(), {1, 0, 0});
    grandchild.SetParent(&child, false);
    ExpectNear(grandchild.Forward(), {0, 0, 1});
}

TEST_F(TransformTest, WorldSettersRoundTripThroughLocal) {
    struct Case {
        Vec3 parentPosition;
        Vec3 parentEuler;
        Vec3 parentScale;
        Vec3 worldPosition;
        Vec3 worldEuler;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {1, 2, 3}, {0, 45, 0}},
        {{5, -3, 2}, {30, 60, 10}, {1, 1, 1}, {-4, 8, 0.5f}, {10, 20, 30}},
        {{1, 1, 1}, {0, 0, 90}, {2, 0.5f, 3}, {0, 0, 0}, {0, 0, 0}},
        {{0, 100, -50}, {270, 0, 0}, {0.25f, 0.25f, 0.25f}, {3, 3, 3}, {350, 5, 180}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "parent at " << c.parentPosition.x << "," << c.parentPosition.y);
        auto& parent = SceneObject::Create("Parent").transform();
        parent.SetLocalPosition(c.parentPosition);
        parent.SetLocalEulerAngles(c.parentEuler);
        parent.SetLocalScale(c.parentScale);
        auto& child = SceneObject::Create("Child", &parent.object()).transform();
        child.SetPose(c.worldPosition, Quat::Euler(c.worldEuler));
        ExpectNear(child.Position(), c.worldPosition);
        ExpectSameRotation(child.Rotation(), Quat::Euler(c.worldEuler));
        ExpectNear(parent.TransformPoint(child.LocalPosition()), c.worldPosition);
        ExpectNear(child.InverseTransformPoint(child.TransformPoint({1, 2, 3})), {1, 2, 3});
    }
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPoseWhenAsked) {
    auto& from = SceneObject::Create("From").transform();
    from.SetLocalPosition({3, 0, 0});
    from.SetLocalEulerAngles({0, 30, 0});
    auto& to = SceneObject::Create("To").transform();
    to.SetLocalPosition({-2, 4, 1});
    to.SetLocalEulerAngles({0, 0, 45});
    to.SetLocalScale({2, 2, 2});
    auto& moving = SceneObject::Create("Moving", &from.object()).transform();
    moving.SetLocalPosition({0, 1, 2});
    moving.SetLocalEulerAngles({10, 0, 0});

    const Vec3 position = moving.Position();
    const Quat rotation = moving.Rotation();
    const Vec3 scale = moving.LossyScale();
    moving.SetParent(&to);
    EXPECT_EQ(moving.Parent(), &to);
    ExpectNear(moving.Position(), position);
    ExpectSameRotation(moving.Rotation(), rotation);
    ExpectNear(moving.LossyScale(), scale);
    ExpectNear(moving.LocalScale(), {0.5f, 0.5f, 0.5f});

    // Without keeping it, the local pose stays and the world pose follows the new parent.
    const Vec3 local = moving.LocalPosition();
    moving.SetParent(nullptr, false);
    ExpectNear(moving.Position(), local);
    EXPECT_EQ(moving.Parent(), nullptr);
    EXPECT_EQ(&moving.object().scene(), &to.object().scene());

    // A copy keeps the local pose and stands by its new parent's.
    auto& copy = SceneObject::Copy(moving.object(), &from.object()).transform();
    ExpectNear(copy.Position(), from.TransformPoint(local));
    ExpectSameRotation(copy.Rotation(), from.Rotation() * moving.LocalRotation());
}

TEST_F(TransformTest, VersionGrowsWithOwnAndAncestorChangesAndReparenting) {
    auto& a = SceneObject::Create("A").transform();
    auto& b = SceneObject::Create("B", &a.object()).transform();
    auto& other = SceneObject::Create("Other").transform();
    uint64_t seen = b.Version();
    auto grew = [&] {
        const uint64_t now = b.Version();
        const bool result = now > seen;
        seen = now;
        return result;
    };
    b.SetLocalPosition({1, 0, 0});
    EXPECT_TRUE(grew());
    a.SetLocalRotation(Quat::Euler(0, 10, 0));
    EXPECT_TRUE(grew());
    EXPECT_FALSE(grew());
    other.SetLocalPosition({0, 1, 0});
    EXPECT_FALSE(grew());
    // A fresh parent has counted less than the old one; the version still grows.
    for (int i = 0; i < 20; ++i) {
        a.SetLocalPosition({static_cast<float>(i), 0, 0});
    }
    seen = b.Version();
    b.SetParent(&other);
    EXPECT_TRUE(grew());
}

/// The bits of a matrix and of a position, so that a kept value is compared with one built afresh exactly.
std::array<uint32_t, 16> Bits(const Engine::Mat4& m) {
    std::array<uint32_t, 16> bits{};
    for (int i = 0; i < 16; ++i) {
        bits[i] = std::bit_cast<uint32_t>(m.m[i / 4][i % 4]);
    }
    return bits;
}
std::array<uint32_t, 3> Bits(Vec3 v) {
    return {std::bit_cast<uint32_t>(v.x), std::bit_cast<uint32_t>(v.y), std::bit_cast<uint32_t>(v.z)};
}

/// A child keeps its own local matrix while only its ancestors move, and its position is read off its parent's
/// matrix without building its own: each change of its own pose afterwards is seen, and the position has the bits
/// of its matrix's last column whether it is asked before or after the matrix (a zero's sign included).
TEST_F(TransformTest, KeptMatricesFollowEveryChangeOfTheObjectsOwnPose) {
    auto& root = SceneObject::Create("Root").transform();
    auto& parent = SceneObject::Create("Parent", &root.object()).transform();
    auto& child = SceneObject::Create("Child", &parent.object()).transform();
    auto& other = SceneObject::Create("Other").transform();
    root.SetLocalPose({1.3f, -2.7f, 0.4f}, Quat::Euler(13, 71, -9));
    root.SetLocalScale({1.1f, 0.9f, 1.3f});
    parent.SetLocalPose({0.25f, 0.5f, -3}, Quat::Euler(-40, 5, 22));
    child.SetLocalPose({0.7f, -0.1f, 2.2f}, Quat::Euler(3, -61, 17));
    other.SetLocalPose({-5, 2, 9}, Quat::Euler(0, 33, 0));

    struct Case {
        const char* change;
        std::function<void()> apply;
    };
    const Case cases[] = {
        {"local position", [&] { child.SetLocalPosition({0.3f, 1.7f, -0.2f}); }},
        {"local rotation", [&] { child.SetLocalRotation(Quat::Euler(80, 10, -5)); }},
        {"local scale", [&] { child.SetLocalScale({2, 0.5f, 1.5f}); }},
        {"local pose", [&] { child.SetLocalPose({-1, 0.2f, 0.9f}, Quat::Euler(-15, 140, 60)); }},
        {"world pose", [&] { child.SetPose({4, -1, 7}, Quat::Euler(20, 200, 5)); }},
        {"world position", [&] { child.SetPosition({-2.5f, 3, 0.1f}); }},
        {"world rotation", [&] { child.SetRotation(Quat::Euler(0, 0, 95)); }},
        {"parent changed, keeping the world pose", [&] { child.SetParent(&other); }},
        {"parent changed back, keeping the local pose", [&] { child.SetParent(&parent, false); }},
        // Every term of the position's first row is a negative zero: the sum of the whole product is +0.
        {"negative zeros",
         [&] {
             child.SetParent(&other, false);
             other.SetLocalPose({-0.0f, 2, 9}, Quat::Identity());
             child.SetLocalPose({-0.0f, -1, -1}, Quat::Identity());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        // Only the ancestors move, and the child's matrix is built over its kept local one.
        root.SetLocalPosition(root.LocalPosition() + Vec3{0.1f, 0, -0.05f});
        (void)child.LocalToWorld();
        c.apply();
        const Transform* above = child.Parent();
        const Engine::Mat4 local = Engine::Mat4::TRS(child.LocalPosition(), child.LocalRotation(), child.LocalScale());
        const Engine::Mat4 expected = above ? above->LocalToWorld() * local : local;
        const Vec3 before = child.Position();
        const Engine::Mat4& world = child.LocalToWorld();
        EXPECT_EQ(Bits(world), Bits(expected));
        EXPECT_EQ(Bits(before), Bits(Vec3{world.m[3][0], world.m[3][1], world.m[3][2]}));
        EXPECT_EQ(Bits(child.Position()), Bits(before));
    }
    EXPECT_EQ(std::bit_cast<uint32_t>(child.Position().x), 0u);  // +0, as the product sums it.
}

/// A pose changed again before anything read it is told once: the poses below it were told already and nothing
/// was kept from them since. Whatever is read between two changes (a version, a matrix, a rotation kept over a
/// root's, an inverse, a new child's pose) is told of the second, and has its bits as worked out afresh; asking
/// whether a pose moved since a version read before reads nothing new.
TEST_F(TransformTest, APoseUnreadSinceItMovedIsToldOnceAndWhatWasReadFollows) {
    struct Case {
        const char* read;
        std::function<void(Transform& child, uint64_t seen)> between;
        uint64_t growth;  ///< Of the child's version over the two changes of the root.
    };
    const Case cases[] = {
        {"nothing", [](Transform&, uint64_t) {}, 1},
        {"the version", [](Transform& child, uint64_t) { (void)child.Version(); }, 2},
        {"the matrix", [](Transform& child, uint64_t) { (void)child.LocalToWorld(); }, 2},
        {"the rotation", [](Transform& child, uint64_t) { (void)child.Rotation(); }, 2},
        {"the inverse", [](Transform& child, uint64_t) { (void)child.WorldToLocal(); }, 2},
        {"whether it moved since a version",
         [](Transform& child, uint64_t seen) { EXPECT_TRUE(child.MovedSince(seen)); }, 1},
        {"a new child's version",
         [](Transform& child, uint64_t) { (void)SceneObject::Create("Leaf", &child.object()).transform().Version(); },
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.read);
        auto& root = SceneObject::Create("Root").transform();
        auto& child = SceneObject::Create("Child", &root.object()).transform();
        child.SetLocalPose({0.7f, -0.1f, 2.2f}, Quat::Euler(3, -61, 17));
        const uint64_t seen = child.Version();
        root.SetLocalPose({1, 2, 3}, Quat::Euler(10, 20, 30));
        c.between(child, seen);
        root.SetLocalPose({-4, 0.5f, 6}, Quat::Euler(-35, 75, 5));
        EXPECT_EQ(child.Version() - seen, c.growth);
        const Engine::Mat4 expected =
            root.LocalToWorld() * Engine::Mat4::TRS(child.LocalPosition(), child.LocalRotation(), child.LocalScale());
        EXPECT_EQ(Bits(child.LocalToWorld()), Bits(expected));
        EXPECT_EQ(Bits(child.WorldToLocal()), Bits(expected.Inverse()));
        const Quat rotation = (root.LocalRotation() * child.LocalRotation()).Normalized();
        EXPECT_EQ(Bits(Vec3{child.Rotation().x, child.Rotation().y, child.Rotation().z}),
                  Bits(Vec3{rotation.x, rotation.y, rotation.z}));
        if (child.ChildCount() > 0) {
            Transform& leaf = child.Child(0);
            const uint64_t leafSeen = leaf.Version();
            root.SetLocalPosition({9, 9, 9});
            EXPECT_GT(leaf.Version(), leafSeen);
            EXPECT_EQ(Bits(leaf.Position()), Bits(child.LocalToWorld().MultiplyPoint3x4({})));
        }
        Engine::DestroyNow(root.object());
    }
}

TEST_F(TransformTest, TranslateRotateAndLookAt) {
    auto& t = SceneObject::Create("Mover").transform();
    t.SetLocalEulerAngles({0, 90, 0});
    t.Translate({0, 0, 2});  // Along its own forward, which is +x.
    ExpectNear(t.Position(), {2, 0, 0});
    t.Translate({0, 0, 2}, Engine::Space::World);
    ExpectNear(t.Position(), {2, 0, 2});

    t.SetPose({0, 0, 0}, Quat::Identity());
    t.Rotate({0, 90, 0});
    ExpectNear(t.Forward(), {1, 0, 0});
    t.RotateAround({0, 0, 5}, {0, 1, 0}, 180);
    ExpectNear(t.Position(), {0, 0, 10});
    ExpectNear(t.Forward(), {-1, 0, 0});

    t.LookAt({0, 0, 20});
    ExpectNear(t.Forward(), {0, 0, 1});
    t.LookAt(t.Position());  // No direction: stays as it was.
    ExpectNear(t.Forward(), {0, 0, 1});
}

}  // namespace
}  // namespace SceneTests
