/*
 * Checks the guide line between two marker objects: the points it is sampled into, and its tint as
 * the vehicle moves sideways. Both tests share the scene from GuideLine(), and the tint test adds
 * the vehicle roster only after seeing the drawer switched off.
 */
#include <gtest/gtest.h>

#include "engine/render/material.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/level/guide_line_drawer.hpp"
#include "tests/game/level/level_test.hpp"

namespace {

using Engine::SceneObject;
using Engine::Vec3;
using LevelTesting::LevelTest;

using GuideLineTest = LevelTest;

// The renderer is added before the drawer that works on it. The end marker stands at x 3 and the
// start at x 0, so a test can tell which x the line keeps.
LineRendererDrawer& GuideLine() {
    auto& object = SceneObject::Create("Guide Line");
    object.AddComponent<Engine::LineRenderer>();
    auto& drawer = object.AddComponent<LineRendererDrawer>();
    auto& start = SceneObject::Create("Start");
    start.transform().SetPosition({0, 160, 10});
    auto& end = SceneObject::Create("End");
    end.transform().SetPosition({3, 10, 110});
    drawer.startTransPos = start.transform();
    drawer.endTransPos = end.transform();
    return drawer;
}

TEST_F(GuideLineTest, TheLineRunsDownItsHeightCurveFromStartToEnd) {
    LineRendererDrawer* drawer = nullptr;
    StartWithScene("Main", [&] { drawer = &GuideLine(); });
    RunFrames(1);
    drawer->Calculate();
    const auto& points = drawer->line->positions;
    ASSERT_EQ(points.size(), 50u);
    EXPECT_NEAR(points.front().y, 160 - 0.01f, 1e-4);
    EXPECT_NEAR(points.back().y, 10 + 0.01f, 1e-3);
    EXPECT_EQ(points.back().x, 0);  // The start's x all along.
    EXPECT_NEAR(points.back().z, 110, 1e-4);
    // Fifty points leave 49 gaps, so z 10 to 110 advances by about 2.04 m a point.
    EXPECT_NEAR(points[25].z - points[24].z, 100.0f / 49, 1e-3);
}

TEST_F(GuideLineTest, TheLineTurnsFromGreenToRedAsTheVehicleStraysSideways) {
    WriteRoster();
    LineRendererDrawer* drawer = nullptr;
    StartWithScene("Main", [&] { drawer = &GuideLine(); });
    RunFrames(1);
    EXPECT_FALSE(drawer->Enabled());  // No vehicle yet: no work each frame.
    AddRoster();
    RunFrames(2);
    ASSERT_NE(LoadedVehicle(), nullptr);
    auto& car = *LoadedVehicle();
    ASSERT_TRUE(drawer->Enabled());
    struct Case {
        float x;
        Engine::Color tint;
    };
    // An offset of 2.5 mixes both colours evenly. The one of -7 shows that the side does not
    // matter and that red is the limit.
    const Case cases[] = {{0, {0, 1, 0, 1}}, {2.5f, {0.5f, 0.5f, 0, 1}}, {-7, {1, 0, 0, 1}}};
    for (const auto& c : cases) {
        car.transform().SetPosition({c.x, 0, 40});
        RunFrames(1);
        const auto tint = drawer->line->GetMaterial().MainColor();
        EXPECT_NEAR(tint.r, c.tint.r, 1e-4) << c.x;
        EXPECT_NEAR(tint.g, c.tint.g, 1e-4) << c.x;
        EXPECT_NEAR(tint.b, c.tint.b, 1e-4) << c.x;
    }
}

}  // namespace
