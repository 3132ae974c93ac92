/*
 * Writes small levels as YAML text, loads them as templates and checks the race path and the
 * traffic that come out of them. RoadLevel makes the text, Write puts it on disk beside a van
 * template, and Load starts a scene with the level in it and runs one frame before the checks. The
 * content error test calls Write itself, because the file name and the line within the text are
 * part of the messages it expects.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/errors.hpp"
#include "engine/content/resources.hpp"
#include "engine/content/template.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/level/race_path.hpp"
#include "game/level/traffic.hpp"
#include "tests/game/level/level_test.hpp"

namespace {

using Engine::SceneObject;
using Engine::Vec3;
using LevelTesting::LevelTest;

/// A straight road along +z at height 12, 400 m long, with a race path and a traffic of `vehicles` boxes laid on
/// it by way points authored `above` metres over the road.
std::string RoadLevel(int wayPoints, float above, int vehicles = 5) {
    std::string marks;
    for (int i = 0; i < wayPoints; ++i) {
        // With `above` at 3 the mark P2 reads "[0, 15, 200]", the very text the content error test
        // searches for. The marks alternate between x = 0 and x = 1.
        marks += fmt::format("      - {{name: P{}, position: [{}, {}, {}]}}\n", i, i % 2, 12 + above, i * 100);
    }
    return "name: Level\nchildren:\n"
           "  - name: Road\n    layer: Road\n    position: [0, 11, 200]\n    components:\n"
           "      - BoxCollider: {size: [20, 2, 420]}\n"
           "  - name: Race Marks\n    children:\n" + marks +
           "  - name: Race\n    components:\n"
           "      - RacePath: {wayPointsParent: {ref: Race Marks}, lanes: 4}\n"
           "  - name: Lane Marks\n    children:\n" + marks +
           "  - name: Traffic\n    components:\n"
           "      - Traffic: {wayPointsParent: {ref: Lane Marks}, carTemplates: [Traffic/Van], maxVehicles: " +
           std::to_string(vehicles) + "}\n";
}

class PathsTest : public LevelTest {
protected:
    void Write(const std::string& level, const std::string& name = "Road") {
        std::filesystem::create_directories(root / "Levels");
        std::filesystem::create_directories(root / "Traffic");
        // Each stream is a temporary that closes at the end of its statement, so the file is
        // written out before a template is loaded from it.
        std::ofstream(root / "Levels" / (name + ".yaml")) << level;
        std::ofstream(root / "Traffic" / "Van.yaml")
            << "name: Van\ncomponents:\n  - MeshRenderer: {shape: {box: [2, 2, 4]}}\n  - TrafficVehicle: {}\n";
    }
    void Load(const std::string& level) {
        Write(level);
        StartWithScene("Main", [] { Engine::Resources::LoadTemplate("Levels/Road")->Instantiate(); });
        RunFrames(1);
    }
    static RacePath& Race() { return *SceneObject::FindNamed("Race")->GetComponent<RacePath>(); }
    static Traffic& Lanes() { return *SceneObject::FindNamed("Traffic")->GetComponent<Traffic>(); }
};

TEST_F(PathsTest, TheLevelsWayPointsAreDroppedOntoTheRoadAndTheRoadIsLaidThroughThem) {
    Load(RoadLevel(5, 3));
    auto& race = Race();
    ASSERT_EQ(race.wayPoints.size(), 5u);
    for (size_t i = 0; i < race.wayPoints.size(); ++i) {
        EXPECT_NEAR(race.wayPoints[i].y, 12, 1e-3) << i;  // On the road, at the way point's own x and z.
        EXPECT_EQ(race.wayPoints[i].z, static_cast<float>(i) * 100);
    }
    EXPECT_EQ(race.ptss.size(), 5u);
    EXPECT_EQ(RacePath::Ins.Get(), &race);
    EXPECT_NEAR(race.spline.length, 400, 5);
    // The start is 15 steps of delta along the path, and z = 15 below shows that a step is about
    // one metre, near 1/400 of this road.
    EXPECT_NEAR(race.startProgress, 15 * race.spline.delta, 1e-7);
    EXPECT_NEAR(race.startPosition.y, 12.5f, 0.05f);
    EXPECT_NEAR(race.startPosition.z, 15, 0.5f);
    EXPECT_EQ(race.halfRoadWidth, 10);
    // Four lanes of 5 m: the outer ones 7.5 m to either side of the centre line.
    EXPECT_NEAR(race.GetOffset(0, 0.5f).x, -7.5f, 0.2f);
    EXPECT_NEAR(race.GetOffset(3, 0.5f).x, 7.5f, 0.2f);
    const auto closest = RacePath::FindClosestPath({0, 20, 250});
    ASSERT_TRUE(closest);
    EXPECT_NEAR(closest->point.z, 250, 1);
    EXPECT_EQ(closest->path.Get(), &race);
}

TEST_F(PathsTest, TrafficSpreadsItsVehiclesAndDrivesThemAlongTheRoadOnTheGameClock) {
    Load(RoadLevel(5, 3));
    auto& traffic = Lanes();
    ASSERT_EQ(traffic.vehicles.size(), 5u);
    for (size_t i = 0; i < traffic.vehicles.size(); ++i) {
        // Five vehicles stand a fifth of the road apart, so the last one starts at 0.8, which is
        // about z = 320.
        EXPECT_NEAR(traffic.vehicles[i]->progress, 0.2f * static_cast<float>(i), 1e-6) << i;
        EXPECT_EQ(&traffic.vehicles[i]->object().Parent()->transform(), &traffic.transform());
    }
    // The way points were laid 0.1 m above the road.
    EXPECT_NEAR(traffic.wayPoints[2]->Position().y, 12.1f, 1e-3);
    auto& last = *traffic.vehicles[4];
    const float startZ = last.transform().Position().z;
    EXPECT_NEAR(last.MaxSize(), 4, 0.05f);
    // Half a metre each physics step: 50 steps of 0.02 s in one second are 25 m.
    RunSeconds(1);
    EXPECT_NEAR(last.transform().Position().z - startZ, 25, 1.5f);
    EXPECT_NEAR(last.transform().Position().y, 12.1f, 0.05f);
    EXPECT_NEAR(last.transform().Forward().z, 1, 1e-3);
    // The last vehicle reaches the end of the road (80 m on) and starts again from its beginning.
    RunSeconds(3.5);
    // From z = 320, 4.5 s at 25 m/s make 112.5 m. That is 32.5 m past the end at 400, so progress
    // is back at about 0.08.
    EXPECT_LT(last.transform().Position().z, 40);
    EXPECT_LT(last.progress, 0.2f);
}

TEST_F(PathsTest, RepositionedVehiclesKeepClearOfEachOther) {
    auto level = RoadLevel(5, 3, 8);
    // The 15 characters replaced include the closing brace, so the new text has to bring its own
    // after the added option.
    level.replace(level.find("maxVehicles: 8}"), 15, "maxVehicles: 8, repositioningOnStart: true}");
    Load(level);
    const auto& vehicles = Lanes().vehicles;
    for (size_t i = 0; i < vehicles.size(); ++i) {
        for (size_t j = i + 1; j < vehicles.size(); ++j) {
            EXPECT_GE(Vec3::Distance(vehicles[i]->CurrentPosition(), vehicles[j]->CurrentPosition()), 7.5f)
                << i << " " << j;
        }
    }
}

TEST_F(PathsTest, TooFewWayPointsOrOnesWithNoRoadBelowAreAContentErrorAtTheirComponent) {
    struct Case {
        std::string name;
        std::string level;
        std::string message;
    };
    auto offRoad = RoadLevel(3, 3);
    // The road reaches 10 m to either side, so x = 90 has nothing below it. The search stops at
    // the first match, under Race Marks; the same mark under Lane Marks keeps its place.
    offRoad.replace(offRoad.find("[0, 15, 200]"), 12, "[90, 15, 200]");
    const Case cases[] = {
        {"Short", RoadLevel(1, 3), "Levels/Short.yaml:13: the race path 'Race' needs two way points or more below"},
        {"Off", offRoad, "Levels/Off.yaml:15: the way point 'Level/Race Marks/P2' of the race path 'Race' has no road"},
    };
    for (const auto& c : cases) {
        Write(c.level, c.name);
        // The counter runs on from case to case, so the check is on its rise by exactly one and
        // not on its value.
        const auto uncaught = Engine::UncaughtCount();
        // Capture begins before the scene starts and lasts through the frame after it, so a
        // message from either is caught. Both streams are joined, as the test does not depend on
        // which one carries it.
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        StartWithScene("Main", [&] { Engine::Resources::LoadTemplate("Levels/" + c.name)->Instantiate(); });
        RunFrames(1);
        const auto printed = testing::internal::GetCapturedStderr() + testing::internal::GetCapturedStdout();
        EXPECT_EQ(Engine::UncaughtCount(), uncaught + 1);
        EXPECT_NE(printed.find(c.message), std::string::npos) << printed;
    }
}

}  // namespace
