// Scene files author bodies, colliders, wheels and joints by their short names.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/content/resources.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/physics3d/joints.hpp"
#include "engine/physics3d/wheel_collider.hpp"
#include "engine/scene/loop.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "tests/support/engine_test.hpp"

namespace PhysicsTests {
namespace {

namespace fs = std::filesystem;

// Gives each test an empty resource directory with a scenes folder, made before any scene is
// loaded from it and removed afterwards.
class AuthoringTest : public Engine::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The process id keeps test processes running at the same time out of each other's files.
        root = fs::temp_directory_path() / ("vantorel-physics-" + std::to_string(getpid()));
        // Clears what an earlier process with the same id may have left behind.
        fs::remove_all(root);
        fs::create_directories(root / "scenes");
        Engine::Resources::SetRoot(root);
    }
    void TearDown() override {
        fs::remove_all(root);
        EngineTest::TearDown();
    }
    fs::path root;
};

TEST_F(AuthoringTest, SceneFileBuildsAWorkingBodyWithCollidersAndAWheel) {
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the scene is started. The floor's box is centred at -0.5 with a height of 1, which
    // puts its top at y = 0, and the cart starts above it.
    std::ofstream(root / "scenes" / "Main.yaml") << R"(objects:
  - name: Floor
    components:
      - BoxCollider: {size: [50, 1, 50], center: [0, -0.5, 0], material: {dynamicFriction: 0.9}}
  - name: Crate
    position: [0, 0.5, 120]
    components:
      - BoxCollider: {size: [1, 1, 1]}
      - Body: {mass: 15, kinematic: true}
  - name: Cart
    position: [0, 2, 0]
    components:
      - Body: {mass: 200, drag: 0.1, freeze: RotationY, interpolation: Interpolate, detection: Continuous}
      - BoxCollider: {size: [1, 0.4, 2], center: [0, 0.3, 0]}
    children:
      - name: Wheel
        components:
          - WheelCollider: {radius: 0.3, suspensionDistance: 0.2, suspensionSpring: {spring: 20000, damper: 2000},
                            forwardFriction: {extremumSlip: 0.3, stiffness: 1.5}, brakeTorque: 50}
      - name: Flap
        position: [0, 2, -1]
        components:
          - BoxCollider: {size: [1, 0.1, 0.5]}
          - Body: {mass: 2}
          - HingeJoint: {connectedBody: {ref: Cart}, axis: [1, 0, 0], useLimits: true}
)";
    Engine::Frame::Start("Main");
    RunSeconds(2);
    auto* crate = Engine::SceneObject::FindNamed("Crate");
    auto* cart = Engine::SceneObject::FindNamed("Cart");
    // Both pointers are dereferenced below, so a missing object must end the test here.
    ASSERT_NE(crate, nullptr);
    ASSERT_NE(cart, nullptr);
    auto* crateBody = crate->GetComponent<Engine::Body>();
    EXPECT_EQ(crateBody->mass, 15);
    EXPECT_TRUE(crateBody->kinematic);
    // The floor reaches only to z = 25 and the crate is at z = 120 with nothing under it, so a
    // body that was not kinematic would have fallen. Exact equality holds because it must not move
    // at all.
    EXPECT_EQ(crate->transform().Position().y, 0.5f) << "kinematic: it stays";

    auto* wheel = cart->Find("Wheel")->GetComponent<Engine::WheelCollider>();
    EXPECT_EQ(wheel->suspensionSpring.spring, 20000);
    EXPECT_EQ(wheel->forwardFriction.extremumSlip, 0.3f);
    // The scene writes other fields of this same block, so filling part of a nested block must not
    // reset the rest.
    EXPECT_EQ(wheel->forwardFriction.asymptoteValue, 0.5f) << "unwritten fields keep their defaults";
    EXPECT_TRUE(wheel->IsGrounded()) << "the cart came down onto its wheel";
    EXPECT_EQ(cart->GetComponent<Engine::Body>()->freeze, Engine::Freeze::RotationY);
    auto* hinge = cart->Find("Flap")->GetComponent<Engine::HingeJoint>();
    // The scene's reference names the object Cart, and the field ends up holding that object's
    // Body.
    EXPECT_EQ(hinge->connectedBody.Get(), cart->GetComponent<Engine::Body>());
    // After two seconds of falling and landing, the two ends of the hinge must still meet within 5
    // cm, which shows that the joint holds and was not merely read in.
    EXPECT_LT(Engine::Vec3::Distance(hinge->WorldAnchor(), hinge->ConnectedWorldAnchor()), 0.05f);
}

}  // namespace
}  // namespace PhysicsTests
