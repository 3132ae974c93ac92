// The part of the sun's shadow map that a frame draws again: nothing while all stands still, a moved caster's old
// and new places, a gone caster's old one, places far apart as parts of their own, and the whole map for a new view.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/shadow_footprints.hpp"

namespace Engine::Testing {
namespace {

constexpr int kSize = 1024;

/// The sun looks straight down on a square of 100 m around the origin: x and z map to the map's texels.
Mat4 SunView(float shiftX = 0) {
    const Mat4 down = Mat4::TRS({shiftX, 50, 0}, Quat::Euler(90, 0, 0), Vec3::One()).Inverse();
    return Mat4::Orthographic(-50, 50, -50, 50, 0, 100) * down;
}

Bounds Crate(float x, float z) {
    return {{x, 0.5f, z}, {0.5f, 0.5f, 0.5f}};
}

bool Covers(const TexelRect& rect, const Bounds& box, float shiftX = 0) {
    // The box's centre in texels, under the straight-down view above.
    const int x = static_cast<int>((box.center.x - shiftX + 50) / 100 * kSize);
    const int y = static_cast<int>((box.center.z + 50) / 100 * kSize);
    return rect.x0 <= x && x < rect.x1 && rect.y0 <= y && y < rect.y1;
}

void Look(ShadowFootprints& footprints, const Mat4& view, const std::vector<std::pair<uint64_t, Bounds>>& casters,
          uint64_t version = 1) {
    footprints.Begin(view, kSize);
    for (const auto& [id, bounds] : casters) {
        footprints.Caster(id, id == 1 ? version : 1, bounds);
    }
    footprints.End();
}

TEST(ShadowFootprints, StillSceneDrawsOnceThenNothing) {
    ShadowFootprints footprints;
    Look(footprints, SunView(), {{1, Crate(0, 0)}, {2, Crate(20, 20)}});
    EXPECT_TRUE(footprints.Whole());
    EXPECT_EQ(footprints.Dirty().Area(), static_cast<long>(kSize) * kSize);

    Look(footprints, SunView(), {{1, Crate(0, 0)}, {2, Crate(20, 20)}});
    EXPECT_FALSE(footprints.Whole());
    EXPECT_TRUE(footprints.Dirty().Empty());
    EXPECT_FALSE(footprints.Touches(1));
}

TEST(ShadowFootprints, MovedCasterRedrawsItsOldAndNewPlaceAndTheCastersThere) {
    ShadowFootprints footprints;
    Look(footprints, SunView(), {{1, Crate(0, 0)}, {2, Crate(2, 0)}, {3, Crate(-30, -30)}});
    Look(footprints, SunView(), {{1, Crate(4, 0)}, {2, Crate(2, 0)}, {3, Crate(-30, -30)}}, 2);
    const TexelRect dirty = footprints.Dirty();
    EXPECT_FALSE(footprints.Whole());
    EXPECT_TRUE(Covers(dirty, Crate(0, 0)));
    EXPECT_TRUE(Covers(dirty, Crate(4, 0)));
    EXPECT_LT(dirty.Area(), 100 * 100);
    EXPECT_TRUE(footprints.Touches(2));   // Stands in between: cleared with the region, so drawn again.
    EXPECT_FALSE(footprints.Touches(3));  // Far off: its shadow stays as it was.
}

// Casters that move far apart (the car, a truck in another lane) redraw their own places, not the rectangle round
// them both with the ground and the scenery between.
TEST(ShadowFootprints, CastersMovingFarApartRedrawAPartEachAndNotWhatStandsBetween) {
    ShadowFootprints footprints;
    Look(footprints, SunView(), {{1, Crate(-30, 0)}, {2, Crate(0, 0)}, {3, Crate(30, 10)}});
    const std::vector<std::pair<uint64_t, Bounds>> moved{{1, Crate(-28, 0)}, {2, Crate(0, 0)}, {3, Crate(30, 12)}};
    footprints.Begin(SunView(), kSize);
    for (const auto& [id, bounds] : moved) {
        footprints.Caster(id, id == 2 ? 1 : 2, bounds);
    }
    footprints.End();
    const auto regions = footprints.Regions();
    ASSERT_EQ(regions.size(), 2u);
    long area = 0;
    for (const TexelRect& region : regions) {
        area += region.Area();
        EXPECT_FALSE(Covers(region, Crate(0, 0)));
    }
    EXPECT_LT(area, 2 * 40 * 40);
    for (const Bounds& place : {Crate(-30, 0), Crate(-28, 0), Crate(30, 10), Crate(30, 12)}) {
        EXPECT_TRUE(std::any_of(regions.begin(), regions.end(), [&](const TexelRect& r) { return Covers(r, place); }))
            << place.center.x << ", " << place.center.z;
    }
    EXPECT_TRUE(footprints.Touches(1));
    EXPECT_TRUE(footprints.Touches(3));
    EXPECT_FALSE(footprints.Touches(2));  // Its shadow stays as it was.
}

// Many small movers all over the map are drawn in a few parts that cover them all and overlap nowhere, so that no
// texel is drawn twice and a frame's passes stay few.
TEST(ShadowFootprints, ManyMoversAreDrawnInAFewPartsThatCoverThemAll) {
    std::vector<std::pair<uint64_t, Bounds>> before;
    std::vector<std::pair<uint64_t, Bounds>> after;
    // Sixteen, each too far from the others to be joined with it for nothing.
    for (int i = 0; i < 16; ++i) {
        const float x = static_cast<float>(i % 4) * 24 - 40;
        const float z = static_cast<float>(i / 4) * 24 + static_cast<float>(i % 4) * 4 - 42;
        before.emplace_back(i + 1, Crate(x, z));
        after.emplace_back(i + 1, Crate(x + 1, z));
    }
    ShadowFootprints footprints;
    Look(footprints, SunView(), before);
    footprints.Begin(SunView(), kSize);
    for (const auto& [id, bounds] : after) {
        footprints.Caster(id, 2, bounds);
    }
    footprints.End();
    const auto& parts = footprints.DirtyParts();
    ASSERT_LE(parts.size(), ShadowFootprints::kMostParts);
    ASSERT_GT(parts.size(), 1u);
    for (size_t i = 0; i < parts.size(); ++i) {
        for (size_t j = i + 1; j < parts.size(); ++j) {
            EXPECT_FALSE(parts[i].Overlaps(parts[j])) << i << " and " << j;
        }
    }
    for (const auto& list : {before, after}) {
        for (const auto& [id, place] : list) {
            EXPECT_TRUE(std::any_of(parts.begin(), parts.end(), [&](const TexelRect& r) { return Covers(r, place); }))
                << id;
        }
    }
}

TEST(ShadowFootprints, GoneCasterClearsItsPlaceAndNewViewRedrawsAll) {
    ShadowFootprints footprints;
    Look(footprints, SunView(), {{1, Crate(0, 0)}, {2, Crate(20, 20)}});
    Look(footprints, SunView(), {{1, Crate(0, 0)}});
    EXPECT_TRUE(Covers(footprints.Dirty(), Crate(20, 20)));
    EXPECT_FALSE(Covers(footprints.Dirty(), Crate(0, 0)));

    Look(footprints, SunView(6.25f), {{1, Crate(0, 0)}});
    EXPECT_TRUE(footprints.Whole());

    // A map that could not be drawn holds nothing: the next look draws it whole, even from the same view.
    footprints.Forget();
    Look(footprints, SunView(6.25f), {{1, Crate(0, 0)}});
    EXPECT_TRUE(footprints.Whole());
}

TEST(ShadowFootprints, ScrolledMapDrawsOnlyTheUncoveredStripAndWhatChanged) {
    // The box steps 6.25 m along x, 64 texels: the map's texels move 64 to the left.
    constexpr float kStep = 6.25f;
    ShadowFootprints footprints;
    Look(footprints, SunView(), {{1, Crate(0, 0)}, {2, Crate(20, 20)}, {3, Crate(-48, 0)}, {5, Crate(50, 0)}});
    footprints.Scroll(SunView(kStep), -64, 0);
    // 1 moves, 2 stands, 3 is left behind the left edge, 4 comes in at the right one, and 5 stood across that
    // edge: the part of its shadow that was beyond it comes into the map.
    const std::vector<std::pair<uint64_t, Bounds>> after{
        {1, Crate(-10, 0)}, {2, Crate(20, 20)}, {4, Crate(54, 0)}, {5, Crate(50, 0)}};
    Look(footprints, SunView(kStep), after, 2);
    EXPECT_FALSE(footprints.Whole());
    const TexelRect dirty = footprints.Dirty();
    EXPECT_TRUE(Covers(dirty, Crate(0, 0), kStep));    // 1's old place, where it lies in the moved map.
    EXPECT_TRUE(Covers(dirty, Crate(-10, 0), kStep));  // And its new one.
    EXPECT_LT(dirty.Area(), 200 * 100);                // Not out to 4's strip.
    const TexelRect strip{kSize - 64, 0, kSize, kSize};
    const auto regions = footprints.Regions();
    ASSERT_EQ(regions.size(), 2u);
    EXPECT_EQ(regions[1].x0, strip.x0);
    EXPECT_EQ(regions[1].x1, strip.x1);
    EXPECT_EQ(regions[1].Area(), strip.Area());
    EXPECT_TRUE(footprints.Touches(4, strip));
    EXPECT_TRUE(footprints.Touches(5, strip));
    EXPECT_FALSE(footprints.Touches(2, strip));
    EXPECT_FALSE(footprints.Touches(2));

    // The look after has nothing left to draw; a box that steps back the other way uncovers the left edge.
    Look(footprints, SunView(kStep), after, 2);
    EXPECT_TRUE(footprints.Regions().empty());
    footprints.Scroll(SunView(), 64, 0);
    Look(footprints, SunView(), after, 2);
    ASSERT_EQ(footprints.Regions().size(), 1u);
    EXPECT_EQ(footprints.Regions()[0].x0, 0);
    EXPECT_EQ(footprints.Regions()[0].x1, 64);
    EXPECT_TRUE(Covers(footprints.Regions()[0], Crate(-48, 0)));
}

TEST(ShadowFootprints, CasterMadeAsTheMapScrollsIsDrawnWhereItReachesPastTheStrip) {
    constexpr float kStep = 6.25f;
    ShadowFootprints footprints;
    Look(footprints, SunView(), {{2, Crate(20, 20)}});
    footprints.Scroll(SunView(kStep), -64, 0);
    // Made in this look, not brought in by the scroll: its footprint starts two texels left of the strip at 960.
    const Bounds made = Crate(50.44f, 0);
    Look(footprints, SunView(kStep), {{2, Crate(20, 20)}, {6, made}});
    const TexelRect dirty = footprints.Dirty();
    EXPECT_TRUE(dirty.x0 <= 958 && dirty.x1 >= 965) << dirty.x0 << ".." << dirty.x1;
    EXPECT_TRUE(Covers(dirty, made, kStep));
}

// How deep along the sun's rays the part of a box within the map's square reaches, against the depths of points
// sampled all through the box: a long ground under a low sun reaches far less deep within the square than its own
// corners do, and a box beside the square reaches nowhere.
TEST(DepthWithin, IsTheDepthsOfThePartOfTheBoxWithinTheSquare) {
    struct Case {
        const char* what;
        Vec3 sun;  ///< Euler angles, in degrees.
        Bounds box;
        bool within;
    };
    const Case cases[] = {
        {"a crate in the middle, the sun straight down", {90, 0, 0}, {{2, 0.5f, 3}, {0.5f, 0.5f, 0.5f}}, true},
        {"a long ground under a low sun", {20, 0, 0}, {{0, -1, 0}, {50, 0.1f, 50}}, true},
        {"a ground under a turned sun", {50, -30, 0}, {{10, -1, 0}, {40, 0.1f, 40}}, true},
        {"a tall tower reaching out of the square", {60, 30, 0}, {{5, 40, -12}, {2, 41, 2}}, true},
        {"a box across the square's corner", {45, 45, 0}, {{9, 9, 9}, {3, 5, 4}}, true},
        {"a crate beside the square", {60, 0, 0}, {{40, 0.5f, 0}, {0.5f, 0.5f, 0.5f}}, false},
    };
    for (const Case& c : cases) {
        const Quat sun = Quat::Euler(c.sun);
        SunSquare square{sun * Vec3::Right(), sun * Vec3::Up(), sun * Vec3::Forward(), -10, 10, -10, 10};
        const DepthRange range = DepthWithin(c.box, square);
        // Sampled: every point of a fine grid through the box that lies within the square.
        constexpr int kSamples = 160;
        DepthRange sampled;
        for (int i = 0; i <= kSamples; ++i) {
            for (int j = 0; j <= kSamples; ++j) {
                for (int k = 0; k <= kSamples; ++k) {
                    const Vec3 fraction = Vec3{static_cast<float>(i), static_cast<float>(j), static_cast<float>(k)};
                    const Vec3 at = c.box.Min() + Vec3::Scale(c.box.Size(), fraction / kSamples);
                    const float x = Vec3::Dot(at, square.right);
                    const float y = Vec3::Dot(at, square.up);
                    if (x >= square.x0 && x <= square.x1 && y >= square.y0 && y <= square.y1) {
                        const float depth = Vec3::Dot(at, square.forward);
                        sampled.low = std::min(sampled.low, depth);
                        sampled.high = std::max(sampled.high, depth);
                    }
                }
            }
        }
        ASSERT_EQ(!sampled.Empty(), c.within) << c.what;
        EXPECT_EQ(!range.Empty(), c.within) << c.what;
        if (!c.within) {
            continue;
        }
        // No sampled point lies outside the range, and the range is no wider than two cells of the grid allow.
        const float spacing = 2 * c.box.Size().Length() / kSamples;
        EXPECT_LE(range.low, sampled.low + 1e-3f) << c.what;
        EXPECT_GE(range.high, sampled.high - 1e-3f) << c.what;
        EXPECT_GT(range.low, sampled.low - spacing) << c.what;
        EXPECT_LT(range.high, sampled.high + spacing) << c.what;
    }
}

}  // namespace
}  // namespace Engine::Testing
