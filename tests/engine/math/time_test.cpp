/*
 * Drives the static Time clock from a VirtualClock that the tests advance by hand, so frame
 * deltas, physics steps and real time come out the same on each run. A frame goes in a fixed
 * order: advance the source, begin the frame, then begin and end physics steps until none is due.
 * Frame time is limited and scaled on its way into game time, while real time and UTC follow the
 * source directly.
 */
#include "engine/core/time.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/console.hpp"
#include "engine/core/date_time.hpp"

namespace Engine {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class TimeTest : public ::testing::Test {
protected:
    // Time takes ownership of the source, so the raw pointer is kept before the move to let tests
    // advance it. The scale is set explicitly because tests here leave it at 0, 0.25 or 0.5.
    void SetUp() override {
        auto source = std::make_unique<VirtualClock>(1'000'000.0);
        clock = source.get();
        Time::Install(std::move(source));
        Time::SetScale(1);
    }
    void TearDown() override { Time::Install(nullptr); }

    // One frame as the loop runs it; returns the physics steps it took.
    int Frame(double seconds = kFrame) {
        clock->Advance(seconds);
        Time::BeginFrame();
        // Read before the loop, since GameTime gives the step's own time while a physics step is
        // open.
        const double frameTime = Time::GameTime();
        int steps = 0;
        while (Time::PhysicsStepDue()) {
            Time::BeginPhysicsStep();
            EXPECT_TRUE(Time::InPhysicsStep());
            EXPECT_EQ(Time::Delta(), Time::kPhysicsStep);
            EXPECT_LE(Time::GameTime(), frameTime + 1e-9);  // Physics runs behind the frame.
            Time::EndPhysicsStep();
            ++steps;
        }
        return steps;
    }

    VirtualClock* clock = nullptr;
};

TEST_F(TimeTest, FrameDeltas) {
    Time::BeginFrame();  // No real time has passed: the first frame counts as 1/60 s.
    EXPECT_FLOAT_EQ(Time::UnscaledDelta(), static_cast<float>(kFrame));
    EXPECT_EQ(Time::FrameCount(), 1);
    Frame(0.05);
    EXPECT_FLOAT_EQ(Time::Delta(), 0.05f);
    // The cut applies to the frame delta and so to game time, which reaches 1/60 + 0.05 + 1/3 =
    // 0.4 s. Real time still counts the whole stall: 0.05 + 2 = 2.05 s.
    Frame(2.0);  // A stall is cut to a third of a second.
    EXPECT_FLOAT_EQ(Time::UnscaledDelta(), 1.0f / 3.0f);
    EXPECT_NEAR(Time::GameTime(), kFrame + 0.05 + 1.0 / 3.0, 1e-6);
    EXPECT_NEAR(Time::RealTime(), 2.05, 1e-9);
    EXPECT_EQ(Time::TargetFrameRate(), 60);
    EXPECT_DOUBLE_EQ(Time::UtcNow(), 1'000'002.05);
    EXPECT_EQ(DateTime::UtcNow(), DateTime::FromUnixSeconds(1'000'002.05));
}

TEST_F(TimeTest, PhysicsStepsFollowGameTime) {
    int steps = 0;
    for (int i = 0; i < 60; ++i) {
        steps += Frame();
    }
    EXPECT_EQ(steps, 50);  // One second of game time in 0.02 s steps.
    EXPECT_FALSE(Time::InPhysicsStep());
    EXPECT_FLOAT_EQ(Time::Delta(), static_cast<float>(kFrame));

    Time::SetScale(0.5f);
    steps = 0;
    for (int i = 0; i < 60; ++i) {
        steps += Frame();
    }
    // 60 frames at half scale make 0.5 s of game time, and 0.5 / 0.02 = 25 steps.
    EXPECT_EQ(steps, 25);
    EXPECT_NEAR(Time::GameTime(), 1.5, 1e-5);
}

TEST_F(TimeTest, ScaleZeroStopsGameTimeButNotFrames) {
    Frame();
    const double gameTime = Time::GameTime();
    Time::SetScale(0);
    int steps = 0;
    for (int i = 0; i < 120; ++i) {
        steps += Frame();
    }
    EXPECT_EQ(steps, 0);
    EXPECT_EQ(Time::Delta(), 0.0f);
    EXPECT_EQ(Time::SmoothDelta(), 0.0f);
    EXPECT_EQ(Time::GameTime(), gameTime);
    // The one frame before the pause plus the 120 during it.
    EXPECT_EQ(Time::FrameCount(), 121);
    EXPECT_FLOAT_EQ(Time::UnscaledDelta(), static_cast<float>(kFrame));
    EXPECT_NEAR(Time::RealTime(), 121 * kFrame, 1e-9);
}

TEST_F(TimeTest, RefusesABadScale) {
    Time::SetScale(0.25f);
    // The console's count may already hold errors, so only the increase is checked: one for each
    // refused value.
    const int errors = Console::Count(LogType::Error);
    for (const float bad : {-1.0f, NAN, INFINITY}) {
        Time::SetScale(bad);
        EXPECT_EQ(Time::Scale(), 0.25f) << bad;
    }
    EXPECT_EQ(Console::Count(LogType::Error), errors + 3);
}

TEST_F(TimeTest, SmoothDeltaAndSinceLoad) {
    // Equal frames settle the smoothed delta near 1/60, so the single 0.1 s frame must pull it up
    // without taking it all the way.
    for (int i = 0; i < 20; ++i) {
        Frame();
    }
    Time::MarkSceneLoaded();
    Frame(0.1);
    EXPECT_GT(Time::SmoothDelta(), static_cast<float>(kFrame));
    EXPECT_LT(Time::SmoothDelta(), 0.1f);
    EXPECT_NEAR(Time::SinceLoad(), 0.1, 1e-9);
    clock->Advance(0.5);  // Read live, between frames too.
    EXPECT_NEAR(Time::SinceLoad(), 0.6, 1e-9);
}

}  // namespace
}  // namespace Engine
