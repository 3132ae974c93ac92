/*
 * Checks the Random generator for repeatable runs, range limits and the size of its random shapes.
 * The generator is one state shared by all callers, and each draw moves it on, so every test seeds
 * it first and its outcome is the same on each run.
 */
#include "engine/core/random.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

namespace Engine {
namespace {

std::vector<uint64_t> Draws(uint64_t seed, int count) {
    Random::Seed(seed);
    std::vector<uint64_t> out;
    for (int i = 0; i < count; ++i) {
        out.push_back(Random::Next());
    }
    return out;
}

TEST(Random, ASeedGivesTheSameRunEverywhere) {
    // Each call seeds and draws to the end before the other starts, so the order in which the
    // arguments are evaluated does not matter.
    EXPECT_EQ(Draws(42, 100), Draws(42, 100));
    EXPECT_NE(Draws(42, 100), Draws(43, 100));
    // Pinned, so that a run recorded on one machine replays on another.
    Random::Seed(42);
    EXPECT_EQ(Random::Next(), 0x15780B2E0C2EC716ull);
    Random::Seed(7);
    const float first = Random::Range(0.0f, 100.0f);
    // The replay below must ask in this same order, float first, since both ranges draw from one
    // sequence.
    const int second = Random::Range(0, 1000);
    Random::Seed(7);
    EXPECT_EQ(Random::Range(0.0f, 100.0f), first);
    EXPECT_EQ(Random::Range(0, 1000), second);
}

TEST(Random, IntegerRangesExcludeTheUpperBound) {
    Random::Seed(1);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int value = Random::Range(-1, 2);
        ASSERT_GE(value, -1);
        ASSERT_LT(value, 2);
        seen.insert(value);
    }
    EXPECT_EQ(seen, (std::set<int>{-1, 0, 1}));
    EXPECT_EQ(Random::Range(5, 5), 5);
    // An empty or reversed integer range gives its first argument.
    EXPECT_EQ(Random::Range(5, 2), 5);
    for (int i = 0; i < 100; ++i) {
        const int wide = Random::Range(INT_MIN, INT_MAX);  // The span does not fit an int.
        ASSERT_LT(wide, INT_MAX);
    }
}

TEST(Random, FloatRangesIncludeBothEnds) {
    Random::Seed(2);
    EXPECT_EQ(Random::Range(3.5f, 3.5f), 3.5f);
    for (int i = 0; i < 10000; ++i) {
        const float value = Random::Range(-1.0f, 1.0f);
        ASSERT_GE(value, -1.0f);
        ASSERT_LE(value, 1.0f);
        // Unlike the integer form, reversed float bounds still span the interval between them.
        const float reversed = Random::Range(2.0f, 1.0f);
        ASSERT_GE(reversed, 1.0f);
        ASSERT_LE(reversed, 2.0f);
    }
    // Value() has 2^24 steps and both ends among them, so over enough draws each end comes up.
    bool sawZero = false, sawOne = false;
    Random::Seed(3);
    // With 2^24 equally likely steps, 200 million draws would hit each end about 12 times; the
    // loop stops once both are seen.
    for (int i = 0; i < 200'000'000 && !(sawZero && sawOne); ++i) {
        const float value = Random::Value();
        sawZero |= value == 0.0f;
        sawOne |= value == 1.0f;
    }
    EXPECT_TRUE(sawZero);
    EXPECT_TRUE(sawOne);
}

TEST(Random, ShapesStayInside) {
    Random::Seed(4);
    for (int i = 0; i < 1000; ++i) {
        ASSERT_LE(Random::InsideUnitSphere().Length(), 1.0f + 1e-6f);
        ASSERT_LE(Random::InsideUnitCircle().Length(), 1.0f + 1e-6f);
        ASSERT_NEAR(Random::OnUnitSphere().Length(), 1.0f, 1e-5f);
        const Quat q = Random::Rotation();
        ASSERT_NEAR(Quat::Dot(q, q), 1.0f, 1e-5f);
    }
}

}  // namespace
}  // namespace Engine
