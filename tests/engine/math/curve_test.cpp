#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/curve.hpp"
#include "engine/core/gradient.hpp"

namespace Engine {
namespace {

TEST(Curve, HoldsItsEnds) {
    const Curve line = Curve::Linear(1, 0, 3, 10);
    struct Row {
        float time, value;
    };
    for (const Row& row : std::vector<Row>{{-5, 0}, {1, 0}, {1.5f, 2.5f}, {2, 5}, {3, 10}, {100, 10}}) {
        EXPECT_NEAR(line.Evaluate(row.time), row.value, 1e-5f) << row.time;
    }
    EXPECT_EQ(Curve().Evaluate(0.5f), 0.0f);
    EXPECT_EQ(Curve({{2, 7, 5, 5}}).Evaluate(-1), 7.0f);
    EXPECT_EQ(Curve::Constant(0, 1, 3).Evaluate(0.5f), 3.0f);
    EXPECT_EQ(line.Evaluate(NAN), 0.0f);
}

TEST(Curve, HermiteSegmentsUseTheirTangents) {
    // Flat ends: the smooth step 3s² - 2s³.
    const Curve ease = Curve::EaseInOut(0, 0, 1, 1);
    EXPECT_NEAR(ease.Evaluate(0.5f), 0.5f, 1e-6f);
    EXPECT_NEAR(ease.Evaluate(0.25f), 0.15625f, 1e-6f);
    // Rising out of the first key and falling into the second: a bump of a quarter at the middle.
    EXPECT_NEAR(Curve({{0, 0, 0, 1}, {1, 0, -1, 0}}).Evaluate(0.5f), 0.25f, 1e-6f);
    // Tangents are slopes per unit of time, so a segment twice as long bulges twice as high.
    EXPECT_NEAR(Curve({{0, 0, 0, 1}, {2, 0, -1, 0}}).Evaluate(1.0f), 0.5f, 1e-6f);
    // An infinite tangent holds the earlier value up to the next key.
    const Curve step({{0, 1, 0, INFINITY}, {1, 5, 0, 0}});
    EXPECT_EQ(step.Evaluate(0.99f), 1.0f);
    EXPECT_EQ(step.Evaluate(1.0f), 5.0f);
}

TEST(Curve, KeysStayInTimeOrder) {
    Curve curve;
    EXPECT_EQ(curve.AddKey(1, 10), 0);
    EXPECT_EQ(curve.AddKey(0, 0), 0);
    EXPECT_EQ(curve.AddKey(0.5f, 20), 1);
    EXPECT_EQ(curve.AddKey(0.5f, 99), -1);  // A key already sits there.
    ASSERT_EQ(curve.Length(), 3);
    EXPECT_EQ(curve.keys[1].value, 20.0f);
    curve.RemoveKey(7);
    curve.RemoveKey(1);
    EXPECT_NEAR(curve.Evaluate(0.5f), 5.0f, 1e-5f) << "flat tangents ease between the remaining keys";

    const Curve sorted({{3, 3}, {1, 1}, {2, 2}});
    EXPECT_EQ(sorted.keys[0].time, 1.0f);
    EXPECT_EQ(sorted.keys[2].time, 3.0f);
}

TEST(Gradient, BlendsColourAndAlphaApart) {
    Gradient gradient;
    gradient.SetKeys({{Color::Blue(), 1}, {Color::Red(), 0}}, {{1, 0}, {0, 1}});
    const Color middle = gradient.Evaluate(0.5f);
    EXPECT_FLOAT_EQ(middle.r, 0.5f);
    EXPECT_FLOAT_EQ(middle.g, 0.0f);
    EXPECT_FLOAT_EQ(middle.b, 0.5f);
    EXPECT_FLOAT_EQ(middle.a, 0.5f);
    EXPECT_EQ(gradient.Evaluate(-1), Color::Red());
    EXPECT_EQ(gradient.Evaluate(2), Color(0, 0, 1, 0));

    EXPECT_EQ(Gradient().Evaluate(0.3f), Color::White());
    Gradient empty;
    empty.SetKeys({}, {});
    EXPECT_EQ(empty.Evaluate(0.3f), Color::White());
}

TEST(Gradient, FixedModeStepsToTheNextKey) {
    Gradient gradient;
    gradient.mode = GradientMode::Fixed;
    gradient.SetKeys({{Color::Red(), 0.2f}, {Color::Green(), 0.6f}, {Color::Blue(), 1.0f}}, {{1, 0}});
    struct Row {
        float time;
        Color expected;
    };
    for (const Row& row : std::vector<Row>{{0.0f, Color::Red()},
                                           {0.2f, Color::Red()},
                                           {0.3f, Color::Green()},
                                           {0.6f, Color::Green()},
                                           {0.61f, Color::Blue()},
                                           {5.0f, Color::Blue()}}) {
        EXPECT_EQ(gradient.Evaluate(row.time), row.expected) << row.time;
    }
}

}  // namespace
}  // namespace Engine
