// Shapes come to rest at the heights their sizes and scales give; surfaces slide and bounce by their materials.

#include <gtest/gtest.h>

#include "engine/physics3d/physics.hpp"
#include "tests/engine/physics3d/physics_fixture.hpp"

namespace PhysicsTests {
namespace {

using Engine::CapsuleCollider;
using Engine::MeshCollider;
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
