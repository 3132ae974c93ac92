#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/math.hpp"

namespace Engine {
namespace {

constexpr float kTolerance = 1e-4f;

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = kTolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The same rotation: q and -q are one rotation.
void ExpectSameRotation(Quat a, Quat b) {
    EXPECT_NEAR(std::abs(Quat::Dot(a, b)), 1.0f, kTolerance);
}

TEST(Rotation, EulerAppliesZThenXThenY) {
    struct Row {
        Vec3 euler, input, expected;
    };
    const std::vector<Row> rows = {
        {{0, 90, 0}, Vec3::Forward(), Vec3::Right()},  // Turning right, left-handed.
        {{90, 0, 0}, Vec3::Forward(), Vec3::Down()},   // Pitching down.
        {{0, 0, 90}, Vec3::Right(), Vec3::Up()},       // Rolling left.
        // Orders tell apart: x before y sends up to forward, then to right (y before x would end at forward).
        {{90, 90, 0}, Vec3::Up(), Vec3::Right()},
        // z before y sends right to up, which y leaves alone (y before z would end at back).
        {{0, 90, 90}, Vec3::Right(), Vec3::Up()},
        // z before x: right to up, then up to forward.
        {{90, 0, 90}, Vec3::Right(), Vec3::Forward()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.euler.x << "," << row.euler.y << "," << row.euler.z);
        ExpectNear(Quat::Euler(row.euler) * row.input, row.expected);
        // The matrix of the rotation agrees with the quaternion.
        ExpectNear(Mat4::Rotate(Quat::Euler(row.euler)).MultiplyVector(row.input), row.expected);
    }
}

/// A kept turn is the turn of the degrees asked last, to the bit: held, changed on each axis alone, changed in its
/// last bit alone, and back to degrees asked before.
TEST(Rotation, AKeptEulerTurnIsTheTurnOfTheDegreesAskedLast) {
    const float nudged = std::nextafter(1.5f, 2.0f);
    const std::vector<Vec3> asked = {{0, 0, 0},      {0, 0, 0},  {1.5f, 0, 0}, {1.5f, 0, 0}, {1.5f, -40, 0},
                                     {1.5f, -40, 7}, {0, -40, 7}, {nudged, -40, 7}, {1.5f, -40, 7}, {0, 0, 0}};
    EulerTurn kept;
    const auto bits = [](Quat q) {
        return std::vector<uint32_t>{std::bit_cast<uint32_t>(q.x), std::bit_cast<uint32_t>(q.y),
                                     std::bit_cast<uint32_t>(q.z), std::bit_cast<uint32_t>(q.w)};
    };
    for (size_t i = 0; i < asked.size(); ++i) {
        EXPECT_EQ(bits(kept.Of(asked[i])), bits(Quat::Euler(asked[i]))) << "ask " << i;
    }
}

TEST(Rotation, EulerAnglesReadBackInZeroTo360) {
    struct Row {
        Vec3 given, expected;
    };
    const std::vector<Row> rows = {
        {{10, 20, 30}, {10, 20, 30}}, {{350, 45, 300}, {350, 45, 300}}, {{-10, -20, -30}, {350, 340, 330}},
        {{0, 180, 0}, {0, 180, 0}},   {{0, 0, 0}, {0, 0, 0}},           {{370, 725, -360}, {10, 5, 0}},
        {{90, 30, 0}, {90, 30, 0}},   {{270, 0, 0}, {270, 0, 0}},       {{45, 135, 225}, {45, 135, 225}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.given.x << "," << row.given.y << "," << row.given.z);
        const Vec3 back = Quat::Euler(row.given).EulerAngles();
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
            // 359.99 and 0 are the same angle.
            EXPECT_NEAR(Math::DeltaAngle(back[i], row.expected[i]), 0.0f, 1e-2f) << back[i];
        }
    }
    // Outside the canonical range the angles differ but the rotation survives the round trip.
    for (const Vec3 given : {Vec3(120, 10, 20), Vec3(90, 30, 20), Vec3(-90, 10, 40), Vec3(200, 300, 100)}) {
        ExpectSameRotation(Quat::Euler(Quat::Euler(given).EulerAngles()), Quat::Euler(given));
    }
}

TEST(Rotation, LookRotation) {
    const Quat right = Quat::LookRotation(Vec3::Right());
    ExpectNear(right * Vec3::Forward(), Vec3::Right());
    ExpectNear(right * Vec3::Up(), Vec3::Up());
    ExpectSameRotation(Quat::LookRotation(Vec3::Back()), Quat::Euler(0, 180, 0));
    ExpectSameRotation(Quat::LookRotation({0, -1, 1}), Quat::Euler(45, 0, 0));

    // Up is only a hint: the result's up is square to forward and leans towards the hint.
    const Vec3 forward = Vec3(1, 1, 0).Normalized();
    const Quat q = Quat::LookRotation(forward);
    ExpectNear(q * Vec3::Forward(), forward);
    EXPECT_NEAR(Vec3::Dot(q * Vec3::Up(), forward), 0.0f, kTolerance);
    EXPECT_GT(Vec3::Dot(q * Vec3::Up(), Vec3::Up()), 0.0f);

    // Forward along up still faces it; a zero forward gives the identity.
    const Quat up = Quat::LookRotation(Vec3::Up());
    EXPECT_TRUE(up.IsFinite());
    ExpectNear(up * Vec3::Forward(), Vec3::Up());
    EXPECT_EQ(Quat::LookRotation(Vec3::Zero()), Quat::Identity());
}

TEST(Rotation, Slerp) {
    const Quat turned = Quat::Euler(0, 90, 0);
    ExpectSameRotation(Quat::Slerp(Quat::Identity(), turned, 0.5f), Quat::Euler(0, 45, 0));
    ExpectSameRotation(Quat::Slerp(Quat::Identity(), turned, 2.0f), turned);  // t is clamped.
    // The same end written as -q still goes the short way.
    const Quat negated(-turned.x, -turned.y, -turned.z, -turned.w);
    EXPECT_NEAR(Quat::Angle(Quat::Slerp(Quat::Identity(), negated, 0.5f), Quat::Identity()), 45.0f, 1e-2f);

    ExpectNear(Vec3::Slerp(Vec3::Right(), Vec3::Forward(), 0.5f), Vec3(0.70710678f, 0, 0.70710678f));
    EXPECT_NEAR(Vec3::Slerp(Vec3::Right() * 2, Vec3::Forward() * 4, 0.5f).Length(), 3.0f, kTolerance);
    const Vec3 across = Vec3::Slerp(Vec3::Right(), Vec3::Left(), 0.5f);  // Opposite: any way round will do.
    EXPECT_NEAR(across.Length(), 1.0f, kTolerance);
    EXPECT_NEAR(across.x, 0.0f, kTolerance);
}

TEST(Rotation, FromToAndInverse) {
    for (const auto& [from, to] : std::vector<std::pair<Vec3, Vec3>>{
             {Vec3::Up(), Vec3::Down()}, {Vec3::Right(), Vec3::Forward()}, {{1, 2, 3}, {-3, 1, 0.5f}}}) {
        ExpectNear(Quat::FromToRotation(from, to) * from.Normalized(), to.Normalized());
    }
    const Quat q = Quat::Euler(30, 60, 90);
    ExpectSameRotation(q * q.Inverse(), Quat::Identity());
    ExpectSameRotation(Quat::AngleAxis(70, {0, 0, 2}), Quat::Euler(0, 0, 70));  // The axis need not be a unit.
}

TEST(Vectors, IndexingReadsAndWritesEachMember) {
    static_assert(Vec2(1, 2)[1] == 2 && Vec3(1, 2, 3)[2] == 3 && Vec4(1, 2, 3, 4)[3] == 4);
    // A local vector indexed by a value the optimiser cannot see, as a layout pass does by axis.
    volatile int axis = 1;
    Vec2 size(3, 7);
    size[axis] += 1;
    EXPECT_EQ(size.y, 8);
    Vec4 v(1, 2, 3, 4);
    for (int i = 0; i < 4; ++i) {
        v[i] *= 2;
    }
    EXPECT_EQ(v, Vec4(2, 4, 6, 8));
}

TEST(Vectors, TinyVectorsNormaliseToZero) {
    EXPECT_EQ(Vec3(1e-5f, 0, 0).Normalized(), Vec3::Zero());
    EXPECT_EQ(Vec3(5e-6f, 5e-6f, 5e-6f).Normalized(), Vec3::Zero());
    ExpectNear(Vec3(2e-5f, 0, 0).Normalized(), Vec3::Right());
    EXPECT_EQ(Vec2(0, 1e-5f).Normalized(), Vec2::Zero());
    EXPECT_EQ(Quat(0, 0, 0, 1e-6f).Normalized(), Quat::Identity());
    EXPECT_EQ(Vec3::Angle(Vec3::Zero(), Vec3::Up()), 0.0f);
}

/// The cofactors of a matrix summed term by term, each term's three factors in the order written: what the inverse
/// gives, bit for bit, however it works them out.
Mat4 InverseTermByTerm(const Mat4& matrix) {
    double a[16];
    for (int i = 0; i < 16; ++i) {
        a[i] = matrix.m[i / 4][i % 4];
    }
    double inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] -
              a[8] * a[2] * a[5];
    const double det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Mat4 r;
    for (int i = 0; i < 16; ++i) {
        r.m[i / 4][i % 4] = det == 0 ? 0.0f : static_cast<float>(inv[i] / det);
    }
    return r;
}

/// Poses (whose last rows sum cofactors of exact zeros, where a zero's sign shows how they were summed), poses with
/// negative zeros, wide and tiny entries, a singular matrix and a fixed run of general ones: every entry of the
/// inverse has the bits of the term-by-term sums.
TEST(Matrices, TheInverseHasTheBitsOfItsCofactorsSummedTermByTerm) {
    std::vector<Mat4> cases = {
        Mat4::TRS({1, 2, 3}, Quat::Euler(10, 20, 30), {2, 3, 4}),
        Mat4::TRS({-0.0f, 0.5f, -7}, Quat::Euler(0, 90, 0), Vec3::One()),
        Mat4::TRS({1e-30f, -4e20f, 0}, Quat::Euler(-45, 0, 180), {1e-3f, 1e3f, 1}),
        Mat4::Perspective(60, 0.5625f, 0.3f, 2000),
        Mat4::Scale({1, 0, 1}),
    };
    uint32_t state = 12345;
    const auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / 16777216.0f * 2 - 1;
    };
    for (int n = 0; n < 200; ++n) {
        Mat4 m;
        for (auto& column : m.m) {
            for (float& value : column) {
                const float v = next();
                value = v < -0.8f ? -0.0f : v < -0.6f ? 0.0f : v * std::pow(10.0f, std::round(next() * 6));
            }
        }
        cases.push_back(m);
    }
    for (size_t n = 0; n < cases.size(); ++n) {
        const Mat4 inverse = cases[n].Inverse();
        const Mat4 expected = InverseTermByTerm(cases[n]);
        for (int i = 0; i < 16; ++i) {
            EXPECT_EQ(std::bit_cast<uint32_t>(inverse.m[i / 4][i % 4]),
                      std::bit_cast<uint32_t>(expected.m[i / 4][i % 4]))
                << "matrix " << n << ", entry " << i;
        }
    }
}

TEST(Matrices, InverseAndProjection) {
    const Mat4 m = Mat4::TRS({1, 2, 3}, Quat::Euler(10, 20, 30), {2, 3, 4});
    const Mat4 identity = m * m.Inverse();
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            EXPECT_NEAR(identity.Get(row, column), row == column ? 1.0f : 0.0f, kTolerance);
        }
    }
    ExpectNear(m.MultiplyPoint3x4(Vec3::Zero()), {1, 2, 3});
    const Mat4 singular = Mat4::Scale({1, 0, 1});
    EXPECT_EQ(singular.Inverse().Get(0, 0), 0.0f);

    // Left-handed: points in front (+z) land at depth -1 on the near plane and +1 on the far one.
    const Mat4 projection = Mat4::Perspective(60, 1.5f, 0.5f, 100);
    EXPECT_NEAR(projection.MultiplyPoint({0, 0, 0.5f}).z, -1.0f, kTolerance);
    EXPECT_NEAR(projection.MultiplyPoint({0, 0, 100}).z, 1.0f, kTolerance);
    // Directions turn with the rotation but do not move with the position.
    ExpectNear(Mat4::TRS({1, 2, 3}, Quat::LookRotation(Vec3::Right()), Vec3::One()).MultiplyVector(Vec3::Forward()),
               Vec3::Right());
}

}  // namespace
}  // namespace Engine
