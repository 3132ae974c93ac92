// Driving a simple wheeled body by holding the screen.

#include <gtest/gtest.h>

#include "engine/input/input.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/flow/keyboard_handler.hpp"
#include "game/vehicles/steering/torque_on_input.hpp"
#include "tests/game/flow/flow_test.hpp"

namespace {

using Engine::SceneObject;

// Holds the pointer at the screen centre and checks that the wheel body spins up and the frame
// body is pushed, that a held key suppresses the spin, and that a new spin limit reaches the wheel
// only when it differs enough. Each test calls Build first, since that fills the pointers to the
// frame, wheel and drive. Input goes through static state that outlives a test, so TearDown resets
// both the pointer and the key flag.
class TorqueOnInputTest : public FlowTesting::FlowTest {
protected:
    void TearDown() override {
        Engine::Input::Release();
        KeyboardHandler::IsKeyDown = false;
        FlowTest::TearDown();
    }

    void Build() {
        StartWithScene("Cart", [this] {
            auto& root = SceneObject::Create("Cart");
            root.SetActive(false);
            frame = &root.AddComponent<Engine::Body>();
            frame->useGravity = false;
            auto& wheelObject = SceneObject::Create("Wheel", &root);
            wheelObject.AddComponent<Engine::SphereCollider>();
            wheel = &wheelObject.AddComponent<Engine::Body>();
            // With gravity off on both bodies and no ground in the scene, the speeds measured come
            // from the drive rather than from falling.
            wheel->useGravity = false;
            drive = &root.AddComponent<TorqueOnInput>();
            drive->canUse = true;
            drive->wheels.emplace_back(*wheel);
            root.SetActive(true);
        });
    }

    Engine::Body* frame = nullptr;
    Engine::Body* wheel = nullptr;
    TorqueOnInput* drive = nullptr;
};

TEST_F(TorqueOnInputTest, HoldingSpinsTheWheelsUpToTheirTopSpinAndPushesTheBody) {
    Build();
    EXPECT_TRUE(drive->canUseForwardForce);
    EXPECT_EQ(wheel->MaxAngularSpeed(), 14);
    RunFrames(10);
    EXPECT_EQ(wheel->AngularVelocity().x, 0) << "nothing without a hold";
    Engine::Input::PressAt({0.5f, 0.5f});
    RunFrames(60);
    EXPECT_GT(wheel->AngularVelocity().x, 1.0f);
    // The 0.01 above the limit of 14 leaves room for rounding.
    EXPECT_LE(wheel->AngularVelocity().Length(), 14.01f);
    EXPECT_GT(frame->Velocity().z, 0.3f) << "pushed along its own z";
}

TEST_F(TorqueOnInputTest, AKeyHeldDownLeavesTheWheelsAlone) {
    Build();
    KeyboardHandler::IsKeyDown = true;
    Engine::Input::PressAt({0.5f, 0.5f});
    RunFrames(30);
    EXPECT_EQ(wheel->AngularVelocity().x, 0);
}

TEST_F(TorqueOnInputTest, ANewTopSpinReachesEveryWheelUnlessItBarelyDiffers) {
    Build();
    drive->SetWheelsMaxAngularVelocity(20);
    EXPECT_EQ(wheel->MaxAngularSpeed(), 20);
    // A step of 0.004 is too small to be taken over. The exact comparison with 20 would fail if it
    // were.
    drive->SetWheelsMaxAngularVelocity(20.004f);
    EXPECT_EQ(wheel->MaxAngularSpeed(), 20);
}

}  // namespace
