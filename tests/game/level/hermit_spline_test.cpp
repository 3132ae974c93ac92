/*
 * Pins down the geometry of HermitSpline without a scene or a frame loop. Progress runs from 0 to
 * 1 in proportion to the distance along the road, and delta is the progress of one metre, so tests
 * convert between the two by multiplying or dividing by it. The checks go from construction
 * through positions, directions and searches to degenerate roads and repeatability. Bend()
 * supplies the uneven road on which spacing by way points and spacing by distance would differ.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "game/level/hermit_spline.hpp"

namespace {

using Engine::Vec3;

// The tolerance holds for each axis, so the points may be up to about 1.7 times as far apart. A
// failure is reported at these lines and not at the caller.
void ExpectNear(Vec3 actual, Vec3 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

/// A road that bends: a short stretch north, a long sweep east, then a climb.
HermitSpline Bend() { return HermitSpline({{0, 0, 0}, {0, 0, 10}, {40, 0, 100}, {100, 10, 110}}, 1000); }

// The constructor changes the list it is given: {a, b} becomes {a, b, b} for the caller. The
// stored points double both ends of that grown list, giving {a, a, b, b, b}.
TEST(HermitSplineTest, TwoPointsAreStoredWithTheEndsTwiceAndTheGivenListGrows) {
    const Vec3 a{1, 2, 3};
    const Vec3 b{1, 2, 40};
    std::vector<Vec3> given{a, b};
    const HermitSpline spline(given, 1000);
    EXPECT_EQ(spline.points, (std::vector<Vec3>{a, a, b, b, b}));
    EXPECT_EQ(given, (std::vector<Vec3>{a, b, b}));
    EXPECT_EQ(spline.FirstPoint(), a);
    EXPECT_EQ(spline.LastPoint(), b);
    // The lowest point here is at y 2, yet minY is -20: it starts there and sinks only for lower
    // points.
    EXPECT_EQ(spline.minY, -20);
}

TEST(HermitSplineTest, ProgressGrowsWithTheDistanceTravelledAlongABend) {
    const auto spline = Bend();
    EXPECT_NEAR(spline.delta * spline.length, 1, 1e-5);
    ExpectNear(spline.GetPoint(0), {0, 0, 0}, 1e-3f);
    // Equal steps of progress cover equal stretches of road, on the short stretch and the long sweep alike (by
    // the way points' parameter alone the first tenth would end a few metres along).
    const float tenth = spline.length / 10;
    for (int k = 0; k < 10; ++k) {
        float walked = 0;
        for (int s = 0; s < 100; ++s) {
            // Each tenth is walked in 100 chords of 0.001 progress; k 3 and s 50, for example,
            // start at 0.35. The sum of the chords must come within a tenth of the expected
            // length.
            const float t = (k + s / 100.0f) / 10;
            walked += Vec3::Distance(spline.GetPoint(t), spline.GetPoint(t + 0.001f));
        }
        EXPECT_NEAR(walked, tenth, tenth * 0.1f) << "tenth " << k;
    }
    EXPECT_NEAR(spline.FollowDistance(0.25f, 10), 0.25f + 10 * spline.delta, 1e-6);
    ExpectNear(spline.GetPointBy(spline.length / 2), spline.GetPoint(0.5f), 1e-4f);
    // The last resampled point lies no more than one piece beyond the last way point.
    EXPECT_LT(Vec3::Distance(spline.GetPoint(1), spline.LastPoint()), spline.length / spline.precision + 1e-3f);
}

TEST(HermitSplineTest, PastEitherEndTheRoadGoesOnStraightAlongTheLastChord) {
    const auto spline = Bend();
    const auto end = spline.GetPoint(1);
    // One chord spans 0.001 of progress, so 1.5 lies 500 chords past the end and -0.2 lies 200
    // before the start. The stored movement is the same 500-chord offset, half a road's worth.
    const auto endChord = end - spline.GetPoint(1 - 0.001f);
    ExpectNear(spline.GetPoint(1.5f), end + endChord * 500, 1e-2f);
    ExpectNear(spline.movement, endChord * 500, 1e-2f);
    const auto start = spline.GetPoint(0);
    // Points backwards, from 0.001 towards 0, because the road is prolonged away from its start.
    const auto startChord = start - spline.GetPoint(0.001f);
    ExpectNear(spline.GetPoint(-0.2f), start + startChord * 200, 1e-2f);
    // Heading on as the road ended.
    ExpectNear(spline.GetForward(1.7f), spline.GetForward(0.999f), 1e-2f);
}

TEST(HermitSplineTest, TheTravelFrameFollowsTheRoad) {
    const HermitSpline north({{0, 0, 0}, {0, 0, 50}, {0, 0, 100}}, 1000);
    const HermitSpline east({{0, 0, 0}, {50, 0, 0}, {100, 0, 0}}, 1000);
    const HermitSpline climb({{0, 0, 0}, {0, 10, 100}, {0, 20, 200}}, 1000);
    struct Case {
        const HermitSpline* spline;
        float t;
        Vec3 forward, right, up;
    };
    // The climb gains 10 m over 100 m, a slope about 100.5 long, so the unit direction is roughly
    // 0.0995 up and 0.995 forward. Up swaps the two and negates one, which keeps it at right
    // angles to forward.
    const float rise = 10 / std::sqrt(10100.0f);
    const float run = 100 / std::sqrt(10100.0f);
    const Case cases[] = {
        {&north, 0, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  // At 0 the difference looks ahead only.
        {&north, 0.4f, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
        {&north, 1, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
        {&east, 0.5f, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {&climb, 0.5f, {0, rise, run}, {1, 0, 0}, {0, run, -rise}},  // Right stays level; up tilts back.
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t);
        ExpectNear(c.spline->GetForward(c.t), c.forward, 1e-3f);
        ExpectNear(c.spline->GetBackward(c.t), -c.forward, 1e-3f);
        ExpectNear(c.spline->GetRight(c.t), c.right, 1e-3f);
        ExpectNear(c.spline->GetLeft(c.t), -c.right, 1e-3f);
        ExpectNear(c.spline->GetUp(c.t), c.up, 1e-3f);
        ExpectNear(c.spline->GetDown(c.t), -c.up, 1e-3f);
    }
}

TEST(HermitSplineTest, TheWindowedSearchLooksOnlyAheadWithinItsWindow) {
    const HermitSpline north({{0, 0, 0}, {0, 0, 100}, {0, 0, 200}}, 1000);
    // The road is 200 m long, so a metre is 0.005 of progress and the search from 100 m starts at
    // 0.5. Dividing an answer by this value gives metres again.
    const float d = north.delta;
    struct Case {
        Vec3 point;
        float from;
        bool eachDimension;
        float expectedMetres;  // Where along the road the answer lies.
    };
    const Case cases[] = {
        {{0, 0, 112}, 100 * d, false, 110},  // 5 m samples: the nearest of 100, 105, ... 130.
        {{0, 0, 80}, 100 * d, false, 100},   // Behind: the search stays where it was.
        {{0, 0, 300}, 100 * d, false, 130},  // Far ahead: no farther than the window.
        {{3, 10, 121}, 100 * d, false, 120},  // 10 m above the road: height does not count.
        {{0, 0, 112}, 100 * d, true, 110},
    };
    for (const auto& c : cases) {
        const float found = north.FindProgress(c.point, c.from, 30, c.eachDimension, 0.2f);
        // Holds for the point behind the start as well: the windowed search never moves back.
        EXPECT_GE(found, c.from);
        EXPECT_NEAR(found / d, c.expectedMetres, 0.5f) << c.point.z;
    }
    // A negative window lifts the limit: from 0.5 the search still finds 0, which lies behind it.
    EXPECT_EQ(north.FindProgress({0, 0, 0}, 0.5f, -1, false, 0.2f), 0);
}

// Points are made from a known progress and searched for again. The one at 1.3 lies on the
// straight continuation, and its answer may miss by two metres' worth of progress.
TEST(HermitSplineTest, TheWholeRangeSearchesReachOntoTheContinuation) {
    const auto spline = Bend();
    const float beyond = spline.FindProgress(spline.GetPoint(1.3f), 1);
    EXPECT_GT(beyond, 1);
    EXPECT_LE(beyond, 2);
    EXPECT_NEAR(beyond, 1.3f, 2 * spline.delta);
    // Lifting the point 3 m off the road must not shift the answer by more than the same two
    // metres.
    EXPECT_NEAR(spline.FindProgress(spline.GetPoint(0.42f) + Vec3{0, 3, 0}, 1), 0.42f, 2 * spline.delta);
    const auto closest = spline.FindClosest(spline.GetPoint(0.6f), 1);
    EXPECT_NEAR(closest.progress, 0.6f, 1 / 1024.0f);
    ExpectNear(closest.point, spline.GetPoint(closest.progress), 1e-5f);
}

// A single point leaves the road empty, while three equal points leave a road of length zero. Its
// delta is 0 and not infinite, so a search that steps by metres would gain nothing; the time limit
// shows that the searches give up early. The windowed search answers with its starting progress,
// the other one with 0.
TEST(HermitSplineTest, EmptyAndZeroLengthRoadsAnswerHarmlesslyAndAtOnce) {
    const HermitSpline empty(std::vector<Vec3>{{5, 0, 5}}, 1000);
    const HermitSpline still({{5, 0, 5}, {5, 0, 5}, {5, 0, 5}}, 1000);
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(empty.length, 0);
    EXPECT_TRUE(empty.points.empty());
    EXPECT_EQ(empty.GetPoint(0.5f), Vec3{});
    EXPECT_EQ(empty.GetPoint(1.5f), Vec3{});
    EXPECT_EQ(empty.GetForward(0.5f), Vec3{});
    EXPECT_EQ(empty.FindProgress({1, 2, 3}, 0.3f, 30, false, 0.2f), 0.3f);
    EXPECT_EQ(empty.FindProgress({1, 2, 3}, 1), 0);
    EXPECT_EQ(still.delta, 0);
    ExpectNear(still.GetPoint(0.7f), {5, 0, 5}, 1e-5f);
    EXPECT_EQ(still.GetForward(0.7f), Vec3{});
    EXPECT_EQ(still.FindProgress({1, 2, 3}, 0.3f, 30, false, 0.2f), 0.3f);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
}

TEST(HermitSplineTest, TheReverseRunsBackAndTheHeightsAndSidewaysSpreadAreMeasured) {
    const auto spline = Bend();
    EXPECT_EQ(spline.minY, -20);
    // The x values of this road run from 0 to 100.
    EXPECT_EQ(spline.maxXDeviation, 100);
    EXPECT_EQ(HermitSpline({{0, -30, 0}, {-7, 0, 10}, {2, 0, 20}}, 1000).minY, -30);
    const auto back = spline.GetReverse();
    EXPECT_EQ(back.ControlPointCount(), spline.ControlPointCount() + 2);
    ExpectNear(back.GetPoint(0), spline.LastPoint(), 1e-3f);
    ExpectNear(back.GetForward(0.5f), -spline.GetForward(0.5f), 0.05f);
    EXPECT_EQ(spline.GetPoints(0.1f, 0.2f, 3).size(), 3u);
    // The arguments are start, step and count: 0.1, 0.2 and 3 sample at 0.1, 0.3 and 0.5, so index
    // 1 belongs to 0.3.
    ExpectNear(spline.GetLefts(0.1f, 0.2f, 3)[1], spline.GetLeft(0.3f), 1e-4f);
}

TEST(HermitSplineTest, SmoothingKeepsTheEndsAndRoundsTheCornerInside) {
    const std::vector<Vec3> corner{{0, 0, 0}, {10, 0, 0}, {10, 0, 10}};
    const auto curve = SplineUtility::MakeSmoothCurve(corner, 2.5f);  // 7.5 rounds to 8 points.
    ASSERT_EQ(curve.size(), 8u);
    ExpectNear(curve.front(), corner.front(), 1e-5f);
    ExpectNear(curve.back(), corner.back(), 1e-5f);
    EXPECT_LT(Vec3::Distance(curve[4], corner[1]), 5);
    // Evenly spaced values must give a straight line between the middle two, so halfway from 1 to
    // 2 is 1.5.
    EXPECT_EQ(HermitSpline::CubicInterpolate(0, 1, 2, 3, 0.5f), 1.5f);
    ExpectNear(HermitSpline::Interpolate({0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, 0.5f), {1.5f, 0, 0}, 1e-6f);
}

/// Every bit of what a curve's resampling left: its points, its length and its progress per metre.
std::vector<uint32_t> Bits(const HermitSpline& spline) {
    // Bit patterns are compared in place of floats, because float equality takes 0 and -0 for the
    // same and would hide a difference.
    std::vector<uint32_t> bits{std::bit_cast<uint32_t>(spline.length), std::bit_cast<uint32_t>(spline.delta)};
    for (const Vec3& p : spline.uniformSpline.linearPoints) {
        for (const float value : {p.x, p.y, p.z}) {
            bits.push_back(std::bit_cast<uint32_t>(value));
        }
    }
    return bits;
}

TEST(HermitSplineTest, ACurveLaidAgainIsTheOneFirstLaidToTheBitAndNoOtherIsTakenForIt) {
    const std::vector<Vec3> road{{3, 0, 7}, {5, 1, 31}, {47, 2, 88}, {91, 12, 104}, {130, 12, 170}};
    // The constructor appends to the list it receives, so each call gets a fresh copy and road
    // keeps its five points.
    const auto first = Bits(HermitSpline(std::vector<Vec3>(road), 1000));
    // Two values plus three for each point: more than 2000 means at least 667 points, so the
    // comparisons below are not made on a nearly empty list.
    ASSERT_GT(first.size(), 2000u);
    EXPECT_EQ(Bits(HermitSpline(std::vector<Vec3>(road), 1000)), first);

    // Another precision, or a point moved by its last bit: another curve each.
    auto moved = road;
    // The smallest change a float can take; a comparison with a tolerance would treat both roads
    // as one.
    moved[2].x = std::nextafter(moved[2].x, 100.0f);
    const auto coarser = Bits(HermitSpline(std::vector<Vec3>(road), 500));
    EXPECT_NE(coarser, first);
    EXPECT_NE(Bits(HermitSpline(std::vector<Vec3>(moved), 1000)), first);
    // Laid again after another curve came in between, so it must match by its own input and not by
    // being the latest.
    EXPECT_EQ(Bits(HermitSpline(std::vector<Vec3>(road), 500)), coarser);

    // Many curves later, the first is worked out afresh, and again the same.
    for (int i = 0; i < 40; ++i) {
        // Forty different roads, with the second point's z going from 10 to 49 and none equal to
        // the road under test. They are built only for their effect and dropped at once.
        HermitSpline({{0, 0, 0}, {0, 0, 10.0f + static_cast<float>(i)}, {40, 0, 100}, {100, 10, 110}}, 100);
    }
    EXPECT_EQ(Bits(HermitSpline(std::vector<Vec3>(road), 1000)), first);
}

}  // namespace
