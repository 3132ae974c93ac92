// What the player sees between steps: smooth motion in slow motion, and the same run twice.

#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/physics3d/physics_fixture.hpp"

namespace PhysicsTests {
namespace {

using Engine::Interpolation;
using Engine::Quat;
using Engine::Time;

class MotionTest : public PhysicsTest {};

TEST_F(MotionTest, InterpolatedMotionIsSmoothFrameToFrameAtTimeScaleFiveHundredths) {
    struct Case {
        Interpolation mode;
        bool smooth;
    };
    for (const Case c : {Case{Interpolation::Interpolate, true}, Case{Interpolation::Extrapolate, true},
                         Case{Interpolation::None, false}}) {
        auto& ball = BoxBody("Ball", {0, 0, 0});
        auto& body = *ball.GetComponent<Body>();
        body.useGravity = false;
        body.interpolation = c.mode;
        body.SetVelocity({0, 0, 10});
        Time::SetScale(0.05f);
        RunFrames(30);
        float shortest = 1e9f, longest = 0;
        float previous = ball.transform().Position().z;
        for (int i = 0; i < 240; ++i) {  // Ten physics steps.
            RunFrames(1);
            const float z = ball.transform().Position().z;
            shortest = std::min(shortest, z - previous);
            longest = std::max(longest, z - previous);
            previous = z;
        }
        // Each frame of 1/60 s at 0.05 moves 10 m/s × 1/1200 s.
        if (c.smooth) {
            EXPECT_NEAR(shortest, 10.0f / 1200, 0.002f) << int(c.mode);
            EXPECT_NEAR(longest, 10.0f / 1200, 0.002f) << int(c.mode);
        } else {
            EXPECT_EQ(shortest, 0.0f) << "without interpolation most frames stand still";
        }
        EXPECT_NEAR(body.Position().z, ball.transform().Position().z, 0.21f) << "never more than a step away";
        Time::SetScale(1);
        Engine::DestroyNow(ball);
    }
}

// A body is shown between steps from the first step the solver moves it: one made kinematic and turned into a
// moving one, and one made after others were already shown.
TEST_F(MotionTest, ABodyIsShownBetweenStepsOnceTheSolverMovesIt) {
    auto& first = BoxBody("First", {0, 0, 0});
    first.GetComponent<Body>()->useGravity = false;
    first.GetComponent<Body>()->interpolation = Interpolation::Interpolate;
    first.GetComponent<Body>()->SetVelocity({0, 0, 1});
    Time::SetScale(0.05f);  // Twenty-four frames to a step.
    RunFrames(30);
    struct Case {
        const char* name;
        bool turned;  ///< Made kinematic, then turned into a moving body; else made moving after the first.
    };
    for (const Case c : {Case{"Turned", true}, Case{"Later", false}}) {
        SCOPED_TRACE(c.name);
        auto& object = BoxBody(c.name, {5, 0, 0});
        auto& body = *object.GetComponent<Body>();
        body.useGravity = false;
        body.interpolation = Interpolation::Interpolate;
        if (c.turned) {
            body.SetKinematic(true);
            RunFrames(30);
            body.SetKinematic(false);
        }
        body.SetVelocity({0, 0, 10});
        RunFrames(30);
        float shortest = 1e9f;
        float previous = object.transform().Position().z;
        for (int i = 0; i < 48; ++i) {  // Two steps.
            RunFrames(1);
            const float z = object.transform().Position().z;
            shortest = std::min(shortest, z - previous);
            previous = z;
        }
        EXPECT_NEAR(shortest, 10.0f / 1200, 0.002f) << "every frame moves it a little";
    }
    Time::SetScale(1);
}

// A body moved by code between two steps keeps the new pose: the frames without a step in between must not draw
// it back to where the last step left it.
TEST_F(MotionTest, AnInterpolatedBodyMovedBetweenStepsStaysMoved) {
    auto& ball = BoxBody("Ball", {0, 0, 0});
    auto& body = *ball.GetComponent<Body>();
    body.useGravity = false;
    body.interpolation = Interpolation::Interpolate;
    Time::SetScale(0.05f);  // Twenty-four frames to a step.
    RunFrames(30);
    body.SetPosition({0, 20, -6});
    RunFrames(3);
    EXPECT_NEAR(ball.transform().Position().y, 20.0f, 0.01f) << "before the next step";
    RunFrames(60);
    EXPECT_NEAR(ball.transform().Position().y, 20.0f, 0.01f);
    EXPECT_NEAR(body.Position().y, 20.0f, 0.01f);
    Time::SetScale(1);
}

// What game code writes straight to the transforms between two steps, a moving body's pose or the local pose of a
// pivot under one (a car's tilt), reaches the next step. The frames without a step in between draw nothing over
// the written pose and take neither write as seen, whether or not the body's velocity is set after them.
TEST_F(MotionTest, TransformWritesBetweenStepsReachTheNextStep) {
    const Quat tilt = Quat::Euler(90, 0, 0);
    const Vec3 tilted = tilt * Vec3{0, 0, 2} * 0.5f;  // Centre of two equal boxes, one 2 m out on the pivot.
    for (const bool setVelocity : {false, true}) {
        auto& moved = BoxBody("Moved", {0, 0, 0});
        auto& car = BoxBody("Car", {10, 0, 0});
        auto& pivot = SceneObject::Create("Pivot", &car);
        auto& part = SceneObject::Create("Part", &pivot);
        part.transform().SetLocalPosition({0, 0, 2});
        part.AddComponent<BoxCollider>();
        Body& movedBody = *moved.GetComponent<Body>();
        Body& carBody = *car.GetComponent<Body>();
        for (Body* body : {&movedBody, &carBody}) {
            body->useGravity = false;
            body->interpolation = Interpolation::Interpolate;
            body->SetVelocity({0, 0, 10});
        }
        Time::SetScale(0.05f);  // Twenty-four frames to a step.
        RunFrames(30);
        ASSERT_NEAR(carBody.CenterOfMass().z, 1, 1e-4f);
        // Right after a step: Bullet's pose of a moving body changes at steps only.
        const float stepped = carBody.Position().z;
        for (int i = 0; i < 30 && carBody.Position().z == stepped; ++i) {
            RunFrames(1);
        }
        const float lastStep = carBody.Position().z;
        moved.transform().SetPosition({0, 20, moved.transform().Position().z});
        pivot.transform().SetLocalRotation(tilt);
        if (setVelocity) {
            movedBody.SetVelocity({0, 0, 10});
            carBody.SetVelocity({0, 0, 10});
        }
        RunFrames(3);
        ASSERT_EQ(carBody.Position().z, lastStep) << "no step yet";
        EXPECT_NEAR(moved.transform().Position().y, 20, 1e-4f) << setVelocity;
        RunFrames(24);
        ASSERT_NE(carBody.Position().z, lastStep) << "a step";
        EXPECT_NEAR(movedBody.Position().y, 20, 1e-4f) << setVelocity;
        EXPECT_NEAR(moved.transform().Position().y, 20, 1e-4f) << setVelocity;
        const Vec3 centre = carBody.CenterOfMass();
        EXPECT_NEAR(centre.y, tilted.y, 1e-4f) << setVelocity;
        EXPECT_NEAR(centre.z, tilted.z, 1e-4f) << setVelocity;
        Time::SetScale(1);
        Engine::DestroyNow(moved);
        Engine::DestroyNow(car);
    }
}

TEST_F(MotionTest, TwoRunsGiveIdenticalPoses) {
    auto run = [&] {
        Ground();
        std::vector<SceneObject*> boxes;
        for (int i = 0; i < 30; ++i) {
            auto& box = BoxBody("Box", {float(i % 3) * 0.9f, 0.5f + float(i / 3) * 1.05f, float(i % 2) * 0.3f});
            box.transform().SetRotation(Quat::Euler(0, float(i) * 7, 0));
            boxes.push_back(&box);
        }
        auto& ball = BoxBody("Ball", {-6, 3, 0}, {0.8f, 0.8f, 0.8f}, 30);
        ball.GetComponent<Body>()->SetVelocity({15, 0, 0});
        RunSteps(150);
        std::vector<float> poses;
        for (SceneObject* box : boxes) {
            const Vec3 p = box->transform().Position();
            const Quat q = box->transform().Rotation();
            poses.insert(poses.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
        }
        for (auto* root : Engine::Scenes::Active().Roots()) {
            Engine::DestroyNow(*root);
        }
        RunSteps(1);
        return poses;
    };
    const auto first = run();
    const auto second = run();
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) {
        ASSERT_EQ(first[i], second[i]) << "value " << i;
    }
}

}  // namespace
}  // namespace PhysicsTests
