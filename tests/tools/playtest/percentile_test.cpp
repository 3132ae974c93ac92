#include "tools/playtest/percentile.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(PlaytestPercentile, TakesTheNearestRankOfTheSortedValues) {
    struct Case {
        std::vector<double> values;
        double fraction;
        double expected;
    };
    std::vector<double> hundred;
    for (int i = 100; i >= 1; --i) {
        hundred.push_back(i);
    }
    const Case cases[] = {
        {{}, 0.5, 0},                // No frames: no figure.
        {{7}, 0.99, 7},              // One value is every percentile.
        {{3, 1, 2}, 0.5, 2},         // Unsorted input is ranked.
        {{4, 1, 3, 2}, 0.5, 3},      // Between two ranks, the upper.
        {{4, 1, 3, 2}, 0, 1},        // The extremes.
        {{4, 1, 3, 2}, 1, 4},
        {hundred, 0.99, 99},         // The p99 of a hundred frames is not the worst one.
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Playtest::Percentile(c.values, c.fraction), c.expected) << c.values.size() << " at " << c.fraction;
    }
}

}  // namespace
