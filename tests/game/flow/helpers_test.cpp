/*
 * Checks the free helpers for number texts, vectors, random draws, transforms, curves and colours,
 * mostly by comparing a call with a value worked out by hand. The current culture and the random
 * generator are shared by the whole process, so a test that changes the culture sets it back, and
 * one that compares draws seeds the generator first. Only the transform test needs a scene.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/curve.hpp"
#include "engine/core/format.hpp"
#include "engine/core/random.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/flow/extensions.hpp"
#include "game/flow/random_ranges.hpp"
#include "game/flow/vector_utils.hpp"
#include "tests/support/engine_test.hpp"

namespace {

using Engine::SceneObject;
using Engine::Vec2;
using Engine::Vec3;

class HelpersTest : public Engine::Testing::EngineTest {};

TEST_F(HelpersTest, ShortNumberTexts) {
    // The unit is chosen before rounding: 999999 is 999.999 thousand, which one decimal rounds to
    // "1000K" and not to "1M". Below a hundred units there are two decimals, so 12340 gives
    // "12.34K", and trailing zeros are dropped. Numbers under 10000, negative ones included, are
    // written out in full with group separators.
    const struct {
        int number;
        const char* invariant;
        const char* german;
    } cases[] = {
        {123456789, "123.5M", "123,5M"},
        {100000000, "100M", "100M"},
        {99999999, "100M", "100M"},
        {1234567, "1.23M", "1,23M"},
        {1000000, "1M", "1M"},
        {999999, "1000K", "1000K"},
        {123456, "123.5K", "123,5K"},
        {12340, "12.34K", "12,34K"},
        {10000, "10K", "10K"},
        {9999, "9,999", "9.999"},
        {0, "0", "0"},
        {-12345, "-12,345", "-12.345"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Extensions::KiloFormat(c.number), c.invariant) << c.number;
    }
    Engine::Culture::SetCurrent(Engine::Culture::Get("de-DE"));
    for (const auto& c : cases) {
        EXPECT_EQ(Extensions::KiloFormat(c.number), c.german) << c.number;
    }
    // Set back before the file name check and for the tests that follow, which would otherwise
    // format in German.
    Engine::Culture::SetCurrent(Engine::Culture::Invariant());
    EXPECT_EQ(Extensions::ToFileName(Engine::DateTime(2024, 5, 1, 13, 45, 10)), "2024-05-01-134510");
}

TEST_F(HelpersTest, ZeroTestsAndRounding) {
    // The smallest positive float: not equal to zero, yet the helpers below have to take it for
    // zero.
    constexpr float tiny = std::numeric_limits<float>::denorm_min();
    EXPECT_TRUE(Extensions::IsVectorZero(Vec3{0, -0.0f, 0}));
    EXPECT_FALSE(Extensions::IsVectorZero(Vec3{0, 1e-30f, 0}));
    EXPECT_FALSE(Extensions::IsVectorZero(Vec2{0, 1e-7f}));
    EXPECT_TRUE(Extensions::IsVectorZero(Vec2{tiny, 0}));
    // The negative component becomes 0 as well as the tiny one; only 0.5 is kept.
    EXPECT_EQ(Extensions::RoundZeroValues(Vec3{tiny, -3, 0.5f}), (Vec3{0, 0, 0.5f}));

    using GameCore::Utils::Vector3Utils;
    // With every component under the threshold the result is the zero vector, not a division by a
    // length of almost nothing.
    EXPECT_EQ(Vector3Utils::NormalizeApproximately(Vec3{0.0001f, 0, 0}, 0.001f), Vec3{});
    EXPECT_EQ(Vector3Utils::NormalizeApproximately(Vec3{0.0001f, 0, -2}, 0.001f), (Vec3{0, 0, -1}));
    EXPECT_TRUE(Vector3Utils::IsNaN(Vec3{0, std::numeric_limits<float>::quiet_NaN(), 0}));
    EXPECT_FALSE(Vector3Utils::IsNaN(Vec3{0, 1, 0}));
    EXPECT_EQ(VectorExtensionMethods::WithY(Vec3{1, 2, 3}, 9), (Vec3{1, 9, 3}));
}

TEST_F(HelpersTest, RandomDrawsStayInTheirRangesAndDrawXYZInOrder) {
    Engine::Random::Seed(7);
    // Separate statements fix the order of the draws. As arguments of one call they could be
    // evaluated in any order, and the same seed would give other vectors.
    const float x = Engine::Random::Range(1.0f, 2.0f);
    const float y = Engine::Random::Range(10.0f, 20.0f);
    const float z = Engine::Random::Range(-5.0f, -4.0f);
    Engine::Random::Seed(7);
    EXPECT_EQ(Extensions::Random(Vec3{1, 10, -5}, Vec3{2, 20, -4}), (Vec3{x, y, z}));

    RandomVector3 range{{0, 0, 0}, {0, 1, 0}};
    for (int i = 0; i < 200; ++i) {
        const Vec3 v = range.Range();
        ASSERT_EQ(v.x, 0.0f);
        ASSERT_GE(v.y, 0.0f);
        ASSERT_LE(v.y, 1.0f);
        const float single = Extensions::Random(Vec2{3, 3});
        ASSERT_EQ(single, 3.0f);
    }

    RandomListVector3 empty;
    EXPECT_FALSE(empty.CanUse());
    Engine::Random::Seed(7);
    // The first number after the seed serves as a marker: had the empty list drawn anything, the
    // next number would be a later one.
    const uint64_t first = Engine::Random::Next();
    Engine::Random::Seed(7);
    EXPECT_EQ(empty.Range(), Vec3{});
    EXPECT_EQ(Engine::Random::Next(), first) << "an empty list draws nothing";

    // Equal ends leave one possible result, whatever is drawn.
    const RandomVector3 only[] = {{{5, 5, 5}, {5, 5, 5}}};
    EXPECT_EQ(RandomListVector3(only).Range(), (Vec3{5, 5, 5}));
}

}  // namespace

namespace {

TEST_F(HelpersTest, TransformsCopyAndSearchDepthFirst) {
    StartWithScene("Main");
    RunFrames(1);
    auto& car = SceneObject::Create("Car");
    auto& body = SceneObject::Create("Body", &car);
    auto& deep = SceneObject::Create("Light", &body);
    SceneObject::Create("Light", &car);  // Shallower, but met after Body's subtree.
    EXPECT_EQ(Extensions::FindChildRecursively(car.transform(), "Light"), &deep.transform());
    // The start itself is not matched by default; the third argument includes it.
    EXPECT_EQ(Extensions::FindChildRecursively(car.transform(), "Car"), nullptr);
    EXPECT_EQ(Extensions::FindChildRecursively(car.transform(), "Car", true), &car.transform());
    EXPECT_EQ(Extensions::FindChildRecursively(car.transform(), "Wheel"), nullptr);

    deep.transform().SetLocalPosition({1, 2, 3});
    deep.transform().SetLocalEulerAngles({0, 90, 0});
    deep.transform().SetLocalScale({2, 2, 2});
    auto& copy = SceneObject::Create("Copy");
    Extensions::CopyLocalValues(copy.transform(), deep.transform());
    EXPECT_EQ(copy.transform().LocalPosition(), (Vec3{1, 2, 3}));
    EXPECT_EQ(copy.transform().LocalScale(), (Vec3{2, 2, 2}));
    // Compared by angle, as the rotation comes from Euler angles and need not match bit for bit.
    EXPECT_TRUE(Engine::Quat::Angle(copy.transform().LocalRotation(), deep.transform().LocalRotation()) < 0.01f);
}

TEST_F(HelpersTest, StraightCurvesTakeTheSlopesOfTheirNeighbours) {
    // A key is time, value, slope in and slope out. The three stretches have the slopes (2 - 0) /
    // 1 = 2, (1 - 2) / 2 = -0.5 and (1 - 1) / 1 = 0. The 7 and the 9 face outwards, where there is
    // no neighbour to take a slope from.
    Engine::Curve curve({{0, 0, 7, 0}, {1, 2, 0, 0}, {3, 1, 0, 0}, {4, 1, 0, 9}});
    Extensions::MakeLinear(curve);
    ASSERT_EQ(curve.keys.size(), 4u);
    EXPECT_EQ(curve.keys[0].inTangent, 7) << "kept";
    EXPECT_EQ(curve.keys[0].outTangent, 2);
    EXPECT_EQ(curve.keys[1].inTangent, 2);
    EXPECT_EQ(curve.keys[1].outTangent, -0.5f);
    EXPECT_EQ(curve.keys[2].inTangent, -0.5f);
    EXPECT_EQ(curve.keys[2].outTangent, 0);
    EXPECT_EQ(curve.keys[3].inTangent, 0);
    EXPECT_EQ(curve.keys[3].outTangent, 9) << "kept";
    // Halfway from value 2 at time 1 to value 1 at time 3.
    EXPECT_FLOAT_EQ(curve.Evaluate(2), 1.5f) << "straight between keys";

    Engine::Curve step;
    step.keys = {{0, 0, 0, 0}, {1, 1, 0, 0}, {1, 2, 0, 0}};  // Authored with two keys at one time.
    Extensions::MakeLinear(step);
    // No time passes between these two keys, so a slope would divide by zero; it has to come out
    // flat.
    EXPECT_EQ(step.keys[1].outTangent, 0);
    EXPECT_EQ(step.keys[2].inTangent, 0);

    Engine::Curve single({{0, 1, 3, 3}});
    EXPECT_EQ(Extensions::AsLinear(single).keys[0].outTangent, 3) << "one key stays as it is";
}

TEST_F(HelpersTest, ColoursCompareExactly) {
    // The last argument leaves alpha out: these two differ in alpha alone.
    EXPECT_TRUE(Extensions::Equals({1, 0.5f, 0, 1}, {1, 0.5f, 0, 0}, true));
    EXPECT_FALSE(Extensions::Equals({1, 0.5f, 0, 1}, {1, 0.5f, 0, 0}, false));
    EXPECT_FALSE(Extensions::Equals({1, 0.5f, 0, 1}, {1, 0.5001f, 0, 1}, true));
}

}  // namespace
