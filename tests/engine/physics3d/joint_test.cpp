// Joints: a ragdoll thrown hard, and the hinge, spring and fixed joints that hold doors, ropes and parts.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics3d/joints.hpp"
#include "tests/engine/physics3d/physics_fixture.hpp"

namespace PhysicsTests {
namespace {

using Engine::CapsuleCollider;
using Engine::CharacterJoint;
using Engine::FixedJoint;
using Engine::HingeJoint;
using Engine::Joint;
using Engine::SpringJoint;

class JointTest : public PhysicsTest {
protected:
    struct Bone {
        const char* name;
        // Null marks the root, which gets a body but no joint.
        const char* parent;
        Vec3 position;  ///< Centre, relative to the pelvis at rest.
        Vec3 size;
        Vec3 anchor;  ///< Joint point relative to the bone's centre.
    };

    /// An eleven-bone ragdoll with bones nested like a skeleton's, standing 1.8 m tall at `origin`.
    std::vector<Body*> Ragdoll(Vec3 origin) {
        // Parents stand before their children, because each bone looks its parent up among those
        // already made. Position plus anchor gives the joint's place: ForearmL's is at x = -0.65 +
        // 0.15 = -0.5, the outer end of ArmL (-0.35 - 0.15).
        static const Bone kBones[] = {
            {"Pelvis", nullptr, {0, 0, 0}, {0.35f, 0.2f, 0.2f}, {}},
            {"Spine", "Pelvis", {0, 0.35f, 0}, {0.35f, 0.45f, 0.2f}, {0, -0.22f, 0}},
            {"Head", "Spine", {0, 0.75f, 0}, {0.22f, 0.25f, 0.22f}, {0, -0.15f, 0}},
            {"ArmL", "Spine", {-0.35f, 0.45f, 0}, {0.3f, 0.1f, 0.1f}, {0.15f, 0, 0}},
            {"ForearmL", "ArmL", {-0.65f, 0.45f, 0}, {0.3f, 0.09f, 0.09f}, {0.15f, 0, 0}},
            {"ArmR", "Spine", {0.35f, 0.45f, 0}, {0.3f, 0.1f, 0.1f}, {-0.15f, 0, 0}},
            {"ForearmR", "ArmR", {0.65f, 0.45f, 0}, {0.3f, 0.09f, 0.09f}, {-0.15f, 0, 0}},
            {"ThighL", "Pelvis", {-0.1f, -0.3f, 0}, {0.14f, 0.4f, 0.14f}, {0, 0.2f, 0}},
            {"ShinL", "ThighL", {-0.1f, -0.72f, 0}, {0.12f, 0.42f, 0.12f}, {0, 0.21f, 0}},
            {"ThighR", "Pelvis", {0.1f, -0.3f, 0}, {0.14f, 0.4f, 0.14f}, {0, 0.2f, 0}},
            {"ShinR", "ThighR", {0.1f, -0.72f, 0}, {0.12f, 0.42f, 0.12f}, {0, 0.21f, 0}},
        };
        std::vector<Body*> bodies;
        std::map<std::string, SceneObject*> made;
        for (const Bone& bone : kBones) {
            SceneObject* parent = bone.parent ? made.at(bone.parent) : nullptr;
            auto& object = SceneObject::Create(bone.name, parent);
            object.transform().SetPosition(origin + bone.position);
            object.AddComponent<BoxCollider>().size = bone.size;
            auto& body = object.AddComponent<Body>();
            // Volume times 1000 kg/m³, so the pelvis weighs 0.35 × 0.2 × 0.2 × 1000 = 14 kg and a
            // forearm 2.43 kg.
            body.mass = bone.size.x * bone.size.y * bone.size.z * 1000;
            body.angularDrag = 0.5f;
            if (parent) {
                auto& joint = object.AddComponent<CharacterJoint>();
                joint.anchor = bone.anchor;
                // The anchor lies along the bone, so its direction serves as the axis. A jointed
                // bone therefore needs a non-zero anchor; the pelvis's zero one is never used
                // here.
                joint.axis = bone.anchor.Normalized();
                joint.connectedBody = parent->GetComponent<Body>();
                joint.projection = true;  // As the riders' ragdolls are set up.
                joint.projectionDistance = 0.02f;
            }
            made[bone.name] = &object;
            bodies.push_back(&body);
        }
        return bodies;
    }

    // A joint that holds keeps its two anchor points together, so the distance between them is how
    // far it has come apart. Bodies without a joint, such as the pelvis, are skipped, and with no
    // joints at all the result is 0.
    static float WorstJointError(const std::vector<Body*>& bodies) {
        float worst = 0;
        for (Body* body : bodies) {
            if (auto* joint = body->GetComponent<Joint>()) {
                worst = std::max(worst, Vec3::Distance(joint->WorldAnchor(), joint->ConnectedWorldAnchor()));
            }
        }
        return worst;
    }
};

TEST_F(JointTest, RagdollThrownAt40MetresASecondHoldsTogetherAndComesToRest) {
    // At 40 m/s for 10 s the ragdoll travels 400 m at most, which stays on this ground's 500 m
    // half-length; the default ground ends at 100 m.
    Ground({1000, 1, 1000});
    auto bodies = Ragdoll({0, 3, 0});
    RunSteps(1);
    // Thrown forward and down: it slams into the ground at speed and tumbles.
    for (Body* body : bodies) {
        // Every bone gets the same velocity, so the joints start without strain and the load comes
        // from the impact.
        body->SetVelocity({0, -6, 40});
    }
    float worst = 0;
    for (int i = 0; i < 500; ++i) {
        RunSteps(1);
        // Measured after each step, so a joint that parts for a moment and closes again still
        // counts.
        worst = std::max(worst, WorstJointError(bodies));
    }
    EXPECT_LT(worst, 0.05f) << "metres a joint came apart";
    float fastest = 0;
    for (Body* body : bodies) {
        fastest = std::max(fastest, body->Velocity().Length());
        EXPECT_GT(body->Position().y, 0) << body->object().Name() << " sank into the ground";
    }
    EXPECT_LT(fastest, 0.05f) << "still moving after 10 s";
}

TEST_F(JointTest, HingeTurnsWithinItsLimitsAboutItsAxis) {
    auto& door = BoxBody("Door", {0.5f, 2, 0}, {1, 2, 0.1f}, 20);
    auto& hinge = door.AddComponent<HingeJoint>();
    // Half the door's width to the side: the hinge sits on its edge, at x = 0.5 - 0.5 = 0. With no
    // connected body set, it is held to a place in the world.
    hinge.anchor = {-0.5f, 0, 0};
    hinge.axis = {0, 1, 0};
    hinge.useLimits = true;
    hinge.minAngle = -30;
    hinge.maxAngle = 30;
    RunSteps(1);
    // Pushed at the far edge, 1 m from the hinge. The door's inertia about the hinge is about 6.7
    // kg·m², so 200 N·s would give it some 30 rad/s, or 34° in a single step: enough to overshoot
    // the limit at once.
    door.GetComponent<Body>()->AddForceAtPosition({0, 0, 200}, {1, 2, 0}, Engine::ForceKind::Impulse);
    RunSteps(100);
    EXPECT_NEAR(Vec3::Distance(hinge.WorldAnchor(), {0, 2, 0}), 0, 0.02f) << "the hinge stays where it was";
    // The push turns the door towards negative angles; the absolute difference from zero accepts
    // either side.
    const float swing = std::fabs(Engine::Math::DeltaAngle(door.transform().EulerAngles().y, 0));
    EXPECT_NEAR(swing, 30, 3) << "stopped at its limit";
    EXPECT_NEAR(door.transform().EulerAngles().x, 0, 1);
}

TEST_F(JointTest, SpringPullsBackBeyondItsLengthAndFixedJointHoldsAsOne) {
    auto& anchor = BoxBody("Anchor", {0, 10, 0});
    anchor.GetComponent<Body>()->kinematic = true;
    auto& weight = BoxBody("Weight", {0, 8, 0}, Vec3::One(), 2);
    auto& spring = weight.AddComponent<SpringJoint>();
    spring.connectedBody = anchor.GetComponent<Body>();
    spring.spring = 200;
    spring.damper = 20;
    // The bodies start exactly this far apart, so the spring begins to pull only as the weight
    // sinks.
    spring.maxDistance = 2;
    RunSteps(300);
    // At rest the spring carries the weight: stretch = m·g / k beyond its length.
    EXPECT_NEAR(weight.transform().Position().y, 8 - 2 * 9.81f / 200, 0.02f);

    Ground();
    // Placed 20 m along z, clear of the spring and its weight, which are still in the scene.
    auto& first = BoxBody("First", {0, 1, 20});
    auto& second = BoxBody("Second", {1.5f, 1, 20});
    second.AddComponent<FixedJoint>().connectedBody = first.GetComponent<Body>();
    RunSteps(1);
    // Only the first box is thrown, so the second can keep its distance only if the joint drags it
    // along through flight and landing.
    first.GetComponent<Body>()->SetVelocity({0, 4, 3});
    RunSteps(150);
    EXPECT_NEAR(Vec3::Distance(first.transform().Position(), second.transform().Position()), 1.5f, 0.02f);

    // Destroyed, the joint lets go.
    Engine::DestroyNow(*second.GetComponent<FixedJoint>());
    second.GetComponent<Body>()->SetVelocity({5, 0, 0});
    RunSteps(50);
    // The joint held them 1.5 m apart, so the second box must slide at least 0.7 m away in one
    // second.
    EXPECT_GT(Vec3::Distance(first.transform().Position(), second.transform().Position()), 2.2f);
}

TEST_F(JointTest, JointWhoseOtherBodyIsDestroyedLetsGo) {
    auto& frame = BoxBody("Frame", {0, 5, 0});
    frame.GetComponent<Body>()->kinematic = true;
    auto& sign = BoxBody("Sign", {0, 3.5f, 0}, {1, 1, 0.1f});
    sign.AddComponent<HingeJoint>().connectedBody = frame.GetComponent<Body>();
    RunSteps(50);
    EXPECT_NEAR(sign.transform().Position().y, 3.5f, 0.05f) << "it hangs from the frame";
    // A hinge with no connected body holds to the world, as the door's does, so losing the frame
    // must not leave the sign hinged that way.
    Engine::DestroyNow(frame);
    RunSteps(50);
    // One second of free fall is about 4.9 m, taking the sign from 3.5 to about -1.4. This test
    // has no ground, so nothing stops it above zero.
    EXPECT_LT(sign.transform().Position().y, 0) << "it falls, not pinned to where the frame was";
}

}  // namespace
}  // namespace PhysicsTests
