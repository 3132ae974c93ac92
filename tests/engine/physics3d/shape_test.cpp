// Shapes come to rest at the heights their sizes and scales give; surfaces slide and bounce by their materials.

#include <gtest/gtest.h>

#include "engine/physics3d/physics.hpp"
#include "tests/engine/physics3d/physics_fixture.hpp"

namespace PhysicsTests {
namespace {

using Engine::CapsuleCollider;
using Engine::MeshCollider;
using Engine::Physics;
using Engine::PhysicsMaterial;
using Engine::Quat;
using Engine::SphereCollider;

class ShapeTest : public PhysicsTest {
protected:
    /// Ground as a static triangle mesh, its surface at y = 0.
    SceneObject& MeshGround() {
        auto& ground = SceneObject::Create("Ground");
        ground.AddComponent<MeshCollider>().SetMesh({{-50, 0, -50}, {50, 0, -50}, {50, 0, 50}, {-50, 0, 50}},
                                                    {0, 3, 2, 0, 2, 1});
        return ground;
    }
};

TEST_F(ShapeTest, ShapesRestAtTheHeightsTheirScaledSizesGive) {
    MeshGround();
    struct Case {
        const char* name;
        float expected;  // Height of the object's origin at rest.
    };
    auto& box = SceneObject::Create("Box");
    box.transform().SetPosition({-20, 3, 0});
    box.transform().SetLocalScale({1, 2, 1});
    box.AddComponent<BoxCollider>().size = {1, 1, 1};
    auto& ball = SceneObject::Create("Ball");
    ball.transform().SetPosition({-10, 3, 0});
    ball.transform().SetLocalScale({1, 3, 1});  // A sphere takes its largest scale.
    ball.AddComponent<SphereCollider>().radius = 0.5f;
    auto& capsule = SceneObject::Create("Capsule");
    capsule.transform().SetPosition({0, 3, 0});
    auto& capsuleCollider = capsule.AddComponent<CapsuleCollider>();
    capsuleCollider.radius = 0.25f;
    capsuleCollider.height = 2;
    auto& hull = SceneObject::Create("Hull");
    hull.transform().SetPosition({10, 3, 0});
    auto& hullCollider = hull.AddComponent<MeshCollider>();
    hullCollider.convex = true;
    hullCollider.SetMesh({{-1, -0.5f, -1}, {1, -0.5f, -1}, {1, -0.5f, 1}, {-1, -0.5f, 1}, {0, 0.7f, 0}}, {});
    auto& offset = SceneObject::Create("Offset");
    offset.transform().SetPosition({20, 3, 0});
    offset.AddComponent<BoxCollider>().center = {0, 0.5f, 0};
    for (SceneObject* o : {&box, &ball, &capsule, &hull, &offset}) {
        o->AddComponent<Body>();
    }
    RunSteps(150);
    for (const Case c :
         {Case{"Box", 1}, Case{"Ball", 1.5f}, Case{"Capsule", 1}, Case{"Hull", 0.5f}, Case{"Offset", 0}}) {
        EXPECT_NEAR(SceneObject::FindNamed(c.name)->transform().Position().y, c.expected, 0.03f) << c.name;
    }
    EXPECT_LT(Quat::Angle(capsule.transform().Rotation(), Quat::Identity()), 2) << "it stands on its cap";
}

// A part three levels down a tree that moves at every step takes the scale of every level above it: each scale set
// at run time, on the part, its parent or the root, and one set back to one after the part was made at two, gives
// the part its new size at the next step, as a ray just beyond its unscaled side finds.
TEST_F(ShapeTest, AScaleSetAtAnyLevelAboveAMovingPartResizesItAtTheNextStep) {
    struct Case {
        const char* name;
        int level;  ///< 0 the root, 1 its child, 2 the part.
        float from, to;
    };
    const Case cases[] = {{"part", 2, 1, 2}, {"parent", 1, 1, 2}, {"root", 0, 1, 2}, {"parent back", 1, 2, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject* levels[3];
        levels[0] = &SceneObject::Create("Root");
        levels[1] = &SceneObject::Create("Mid", levels[0]);
        levels[2] = &SceneObject::Create("Part", levels[1]);
        levels[c.level]->transform().SetLocalScale(Vec3::One() * c.from);
        levels[2]->AddComponent<BoxCollider>().size = {1, 1, 1};
        const auto hits = [&] { return Physics::Raycast({0.75f, 10, 0}, {0, -1, 0}, 20); };
        for (int step = 0; step < 6; ++step) {
            levels[0]->transform().SetPosition({0, 0, step % 2 ? 1e-3f : 0});
            RunSteps(1);
            ASSERT_EQ(hits(), c.from > 1) << step;
        }
        levels[c.level]->transform().SetLocalScale(Vec3::One() * c.to);
        for (int step = 0; step < 3; ++step) {
            levels[0]->transform().SetPosition({0, 0, step % 2 ? 0 : 1e-3f});
            RunSteps(1);
            EXPECT_EQ(hits(), c.to > 1) << step;
        }
        DestroyNow(*levels[0]);
    }
}

TEST_F(ShapeTest, MaterialsSlideAndBounceAndSlowHitsDoNotBounce) {
    auto& ramp = Ground({40, 1, 40});
    ramp.transform().SetRotation(Quat::Euler(20, 0, 0));
    auto onRamp = [&](const char* name, float friction, float x) -> Body& {
        auto& box = BoxBody(name, Quat::Euler(20, 0, 0) * Vec3{x, 0.55f, 0});
        box.transform().SetRotation(Quat::Euler(20, 0, 0));
        PhysicsMaterial m;
        m.dynamicFriction = m.staticFriction = friction;
        m.frictionCombine = Engine::MaterialCombine::Minimum;
        box.GetComponent<Collider>()->SetMaterial(m);
        return *box.GetComponent<Body>();
    };
    Body& sticky = onRamp("Sticky", 1.0f, -5);
    Body& slick = onRamp("Slick", 0.0f, 5);
    RunSteps(50);
    // tan 20° ≈ 0.36: the sticky box holds, the slick one slides at g·sin 20°.
    EXPECT_LT(sticky.Velocity().Length(), 0.05f);
    EXPECT_NEAR(slick.Velocity().Length(), 9.81f * std::sin(20 * Engine::kDegToRad) * 1.0f, 0.3f);

    Ground({40, 1, 40}, "Floor").transform().SetPosition({100, -0.5f, 0});
    auto bouncy = [&](const char* name, float height) -> Body& {
        auto& ball = SceneObject::Create(name);
        ball.transform().SetPosition({100 + height, height, 0});
        PhysicsMaterial m;
        m.bounciness = 1;
        m.bounceCombine = Engine::MaterialCombine::Maximum;
        ball.AddComponent<SphereCollider>().SetMaterial(m);
        return ball.AddComponent<Body>();
    };
    Body& high = bouncy("High", 5);
    Body& low = bouncy("Low", 0.55f);  // Lands at about 0.4 m/s, under the 2 m/s threshold.
    float highest = 0;
    bool bounced = false;
    for (int i = 0; i < 100; ++i) {
        RunSteps(1);
        bounced = bounced || high.Velocity().y > 0;
        if (bounced) {
            highest = std::max(highest, high.Position().y);
        }
    }
    EXPECT_GT(highest, 3.5f) << "a full bounce comes most of the way back";
    EXPECT_NEAR(low.Position().y, 0.5f, 0.02f);
    EXPECT_LT(std::fabs(low.Velocity().y), 0.05f);
}

}  // namespace
}  // namespace PhysicsTests
