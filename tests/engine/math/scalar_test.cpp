/*
 * Pins down the edge results of the scalar helpers in Math: rounding ties, conversion and
 * arithmetic past the integer limits, angle wrapping and damping. The tests are independent, and
 * the first two run tables of input and expected output. Exact comparison is used where a result
 * must be a definite number, and a float tolerance where the arithmetic may round.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/math.hpp"

namespace Engine {
namespace {

TEST(Scalars, RoundingIsHalfToEven) {
    struct Row {
        float value, expected;
    };
    for (const Row& row : std::vector<Row>{{0.5f, 0},
                                           {1.5f, 2},
                                           {2.5f, 2},
                                           {3.5f, 4},
                                           {-0.5f, 0},
                                           {-1.5f, -2},
                                           {-2.5f, -2},
                                           {2.4999998f, 2},
                                           {2.5000002f, 3},
                                           {8388609.0f, 8388609.0f},
                                           {1e20f, 1e20f}}) {
        EXPECT_EQ(Math::Round(row.value), row.expected) << row.value;
    }
    // NaN is unequal to itself, so it cannot be a row of the table above.
    EXPECT_TRUE(std::isnan(Math::Round(NAN)));
}

TEST(Scalars, FloatToIntSaturates) {
    struct Row {
        float value;
        int expected;
    };
    // INT_MAX has no exact float: 2147483520 is the largest float below 2^31 and converts exactly,
    // while the next one, 2^31 itself, must saturate.
    for (const Row& row : std::vector<Row>{{NAN, 0},
                                           {3e9f, INT_MAX},
                                           {-3e9f, INT_MIN},
                                           {INFINITY, INT_MAX},
                                           {-INFINITY, INT_MIN},
                                           {2147483520.0f, 2147483520},
                                           {2147483648.0f, INT_MAX},
                                           {-2147483648.0f, INT_MIN},
                                           {2.5f, 2},
                                           {-3.5f, -4}}) {
        EXPECT_EQ(Math::RoundToInt(row.value), row.expected) << row.value;
    }
    EXPECT_EQ(Math::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Math::CeilToInt(NAN), 0);
    EXPECT_EQ(Math::CeilToInt(1e30f), INT_MAX);
    // Still in range: cutting the fraction off leaves exactly INT_MIN.
    EXPECT_EQ(Math::ToInt(-2147483648.9), INT_MIN);
    EXPECT_EQ(Math::ToInt(-7.9), -7);  // Toward zero.
    EXPECT_EQ(Math::ToInt64(1e19), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(Math::ToInt64(-1e19), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(Math::ToInt64(NAN), 0);
}

TEST(Scalars, IntegerArithmeticSaturates) {
    EXPECT_EQ(Math::AddSaturated(INT_MAX, 1), INT_MAX);
    EXPECT_EQ(Math::AddSaturated(INT_MIN, -1), INT_MIN);
    EXPECT_EQ(Math::AddSaturated(-5, 3), -2);
    EXPECT_EQ(Math::SubtractSaturated(INT_MIN, 1), INT_MIN);
    // The true result is 2^31, one more than INT_MAX, so subtracting by adding the negated operand
    // would overflow on the negation itself.
    EXPECT_EQ(Math::SubtractSaturated(0, INT_MIN), INT_MAX);
    EXPECT_EQ(Math::MultiplySaturated(INT_MIN, -1), INT_MAX);
    // The product is 2^32, whose low 32 bits are all zero, so looking at the sign of a wrapped
    // result would not reveal the overflow.
    EXPECT_EQ(Math::MultiplySaturated(65536, 65536), INT_MAX);
    EXPECT_EQ(Math::MultiplySaturated(-65536, 65536), INT_MIN);
    EXPECT_EQ(Math::MultiplySaturated(-7, 6), -42);
    EXPECT_EQ(Math::AddSaturated(std::numeric_limits<int64_t>::max(), int64_t{1}), std::numeric_limits<int64_t>::max());
}

TEST(Scalars, AnglesAndRanges) {
    // The raw difference of 340 is taken the short way round: 340 - 360 = -20.
    EXPECT_FLOAT_EQ(Math::DeltaAngle(10, 350), -20);
    EXPECT_FLOAT_EQ(Math::DeltaAngle(0, 180), 180);
    // Half a turn comes out as +180 from either side, so the range excludes -180.
    EXPECT_FLOAT_EQ(Math::DeltaAngle(0, -180), 180);
    EXPECT_FLOAT_EQ(Math::DeltaAngle(0, 540), 180);
    EXPECT_FLOAT_EQ(Math::Repeat(-1, 3), 2);
    // Up to 3, then 1 back down, gives 2.
    EXPECT_FLOAT_EQ(Math::PingPong(4, 3), 2);
    EXPECT_FLOAT_EQ(Math::Lerp(0, 10, -1), 0);
    EXPECT_FLOAT_EQ(Math::Sign(0), 1);
    EXPECT_TRUE(Math::Approximately(1.0f, 1.0000001f));
    EXPECT_FALSE(Math::Approximately(1.0f, 1.001f));
}

TEST(Scalars, SmoothDampStopsOnTargetAndStandsStillOnAPausedFrame) {
    // SmoothDamp takes the velocity by reference and carries it from one call to the next.
    float velocity = 0;
    float value = 0;
    for (int frame = 0; frame < 600; ++frame) {
        value = Math::SmoothDamp(value, 10, velocity, 0.3f, 1.0f / 60.0f);
        ASSERT_LE(value, 10.0f) << "overshot at frame " << frame;
    }
    EXPECT_NEAR(value, 10.0f, 1e-3f);

    // Time scale 0 gives a delta of 0: nothing moves and nothing turns into NaN.
    velocity = 3;
    // Compared exactly, because a paused frame may not drift even by rounding.
    EXPECT_EQ(Math::SmoothDamp(1, 10, velocity, 0.3f, 0), 1.0f);
    EXPECT_EQ(velocity, 3.0f);
    Vec3 velocity3(1, 2, 3);
    EXPECT_EQ(Vec3::SmoothDamp(Vec3::Zero(), Vec3::One(), velocity3, 0.3f, 0), Vec3::Zero());
    EXPECT_EQ(velocity3, Vec3(1, 2, 3));
}

}  // namespace
}  // namespace Engine
