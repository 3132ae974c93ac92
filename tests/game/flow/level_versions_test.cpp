/*
 * Checks how upgrades and stored versions change a level: LevelUpgrades turns the upgrade level
 * into launch speed and engine torque, and LevelVersionController arranges objects from tables
 * with one entry per version. Most of the tests make components directly in an empty scene and
 * call them. The last one goes the whole way instead: the levelVersion set in Main's
 * LevelSelectController has to reach the controller inside the level scene it loads.
 */
#include <gtest/gtest.h>

#include "engine/core/store.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/economy/wallet/car_parameter_manager.hpp"
#include "game/flow/level_select_controller.hpp"
#include "game/flow/level_versions/level_upgrades.hpp"
#include "game/flow/level_versions/level_version_controller.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"
#include "tests/game/flow/flow_test.hpp"

namespace {

using Engine::SceneObject;
using Engine::Vec3;

class LevelVersionsTest : public FlowTesting::FlowTest {
protected:
    // The scene has no builder, so a test starts without the components it checks and adds just
    // those it needs.
    void SetUp() override {
        FlowTest::SetUp();
        StartWithScene("Level");
    }
};

TEST_F(LevelVersionsTest, TheRiderLaunchesFasterWithUpgradesWithinTheLevelsRange) {
    auto& upgrades = SceneObject::Create("Upgrades").AddComponent<LevelUpgrades>();
    upgrades.minUpgradeLvl = 0;
    upgrades.maxUpgradeLvl = 10;
    // The range 0 to 10 maps to a speed of 5 to 15, so level 5 gives 5 + 5 / 10 * 10 = 10. Levels
    // outside are held at the ends: 12 counts as 10 and gives 15, -3 counts as 0 and gives 5.
    const struct {
        float level;
        float z;
    } cases[] = {{5, 10}, {12, 15}, {-3, 5}, {0, 5}, {10, 15}};
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(upgrades.GetStartingVelocity(c.level).z, c.z) << c.level;
        EXPECT_EQ(upgrades.GetFlyingVelocity(c.level), Vec3::Zero()) << c.level;
    }
    EXPECT_EQ(LevelUpgrades::Ins(), &upgrades);
    // Destroyed at once rather than at the end of a frame, so the next line can already expect
    // Ins() to be null.
    Engine::DestroyNow(upgrades.object());
    EXPECT_EQ(LevelUpgrades::Ins(), nullptr);
}

TEST_F(LevelVersionsTest, EachRunStartSetsTheTorqueFromTheUpgradesAndStopsWithTheLevel) {
    Engine::Store::SetInt("engineUpgradeIndex", 5);
    auto& manager = SceneObject::Create("CarParameters").AddComponent<CarParameterManager>();
    // The torque below is worked out from this level, so the test stops here if the stored index
    // did not reach the manager.
    ASSERT_FLOAT_EQ(manager.MaxUpgradesLvl(), 5);
    auto& upgrades = SceneObject::Create("Upgrades").AddComponent<LevelUpgrades>();
    upgrades.maxUpgradeLvl = 10;
    upgrades.changeVehicleTorque = true;
    // Upgrade level 5 of 10 is half way between the two torques: 100 + 0.5 * (300 - 100) = 200.
    upgrades.minMaxTorque = {100, 300};
    auto& car = SceneObject::Create("Car").AddComponent<RearWheelDrive>();
    // One frame lets the components start before the run-start event is raised.
    RunFrames(1);
    ASSERT_EQ(RearWheelDrive::instance.Get(), &car) << "the vehicle made last is the current one";
    RearWheelDrive::AdditionalEvents::OnStartGameEvent.Raise();
    EXPECT_FLOAT_EQ(car.maxTorque, 200);

    Engine::DestroyNow(upgrades.object());
    // Set to 0 so that a handler left behind by the destroyed component would show up as 200.
    car.maxTorque = 0;
    RearWheelDrive::AdditionalEvents::OnStartGameEvent.Raise();
    EXPECT_FLOAT_EQ(car.maxTorque, 0) << "a level gone sets nothing";
}

TEST_F(LevelVersionsTest, AVersionMovesItsObjectsAndStopsWhereATableEnds) {
    auto& crate = SceneObject::Create("Crate");
    auto& ramp = SceneObject::Create("Ramp");
    auto& controller = SceneObject::Create("Versions").AddComponent<LevelVersionController>();
    LevelVersionController::LevelVersionObject full;
    full.gObject = crate;
    full.versionPositions = {{0, 0, 0}, {0, 2, 30}};
    full.versionLocalScale = {Vec3::One(), {2, 2, 2}};
    full.versionEulerRotation = {Vec3::Zero(), {0, 90, 0}};
    full.versionActiveSelf = {1, 0};
    // Version 1 reads the second entry of each table, and all four are long enough, so position,
    // scale, rotation and state all change.
    full.LoadVersion(1);
    EXPECT_EQ(crate.transform().Position(), (Vec3{0, 2, 30}));
    EXPECT_EQ(crate.transform().LocalScale(), (Vec3{2, 2, 2}));
    EXPECT_NEAR(crate.transform().EulerAngles().y, 90, 1e-3);
    EXPECT_FALSE(crate.ActiveSelf());

    LevelVersionController::LevelVersionObject partial;
    partial.gObject = ramp;
    partial.versionPositions = {{0, 0, 0}, {5, 0, 0}};
    partial.versionLocalScale = {Vec3::One()};  // Too short for version 1: scale, rotation and state stay.
    partial.versionActiveSelf = {1, 0};
    // Loading goes in the order position, scale, rotation, state and stops at the first table
    // without the entry. The position moves to 5, but the state table's 0 for version 1 is not
    // reached, so the ramp stays active.
    partial.LoadVersion(1);
    EXPECT_EQ(ramp.transform().Position(), (Vec3{5, 0, 0}));
    EXPECT_TRUE(ramp.ActiveSelf());

    // Saving version 3 grows the tables to four entries and writes the ramp's present state to the
    // last one. Entry 1 must come through the growth unchanged.
    partial.SaveVersion(3);
    EXPECT_EQ(partial.versionPositions.size(), 4u);
    EXPECT_EQ(partial.versionPositions[1], (Vec3{5, 0, 0})) << "entries kept";
    EXPECT_EQ(partial.versionPositions[3], (Vec3{5, 0, 0}));
    EXPECT_EQ(partial.versionActiveSelf[3], 1);

    const int errors = Errors();
    controller.levelUpgradesVersionObject.minUpgradeLvl = {1};
    // The table has an entry for version 0, so the one new error comes from the missing
    // LevelUpgrades.
    controller.levelUpgradesVersionObject.LoadVersion(0);
    EXPECT_EQ(Errors(), errors + 1) << "no level upgrades in the scene";
    auto& upgrades = SceneObject::Create("Upgrades").AddComponent<LevelUpgrades>();
    upgrades.maxUpgradeLvl = 8;
    // Must come before the next line: the table held a single entry, and InitData makes it long
    // enough for entry 2 to be written.
    controller.levelUpgradesVersionObject.InitData();
    controller.levelUpgradesVersionObject.minUpgradeLvl[2] = 3;
    controller.levelUpgradesVersionObject.LoadVersion(2);
    EXPECT_FLOAT_EQ(upgrades.minUpgradeLvl, 3);
    // The upper limit was not edited for version 2, so loading it leaves the component's own 8.
    EXPECT_FLOAT_EQ(upgrades.maxUpgradeLvl, 8);
}

TEST_F(LevelVersionsTest, TheSelectedLevelsVersionArrangesTheLevelScene) {
    // Filled in when the level scene is built; it stays null if the level does not load, which the
    // ASSERT below catches.
    SceneObject* crate = nullptr;
    Engine::Scenes::Register("Shared", [&crate](Engine::Scene&) {
        crate = &SceneObject::Create("Crate");
        auto& versionsObject = SceneObject::Create("Versions");
        versionsObject.SetActive(false);
        auto& versions = versionsObject.AddComponent<LevelVersionController>();
        LevelVersionController::LevelVersionObject entry;
        entry.gObject = *crate;
        entry.versionPositions = {{0, 0, 10}, {0, 0, 40}};
        // These tables need an entry for version 1 as well, because loading stops at the first one
        // that is too short.
        entry.versionLocalScale = {Engine::Vec3::One(), Engine::Vec3::One()};
        entry.versionEulerRotation = {Vec3::Zero(), Vec3::Zero()};
        entry.versionActiveSelf = {1, 1};
        versions.levelVersionObjects = {entry};
        versionsObject.SetActive(true);
    });
    StartWithScene("Main", [] {
        auto& levelsObject = SceneObject::Create("Levels");
        levelsObject.SetActive(false);
        auto& levels = levelsObject.AddComponent<LevelSelectController>();
        LevelSelectController::LevelSettings level;
        level.sceneName = "Shared";
        level.prefsID = 10;
        // Version 1 puts the crate at z 40; version 0 would have left it at 10.
        level.levelVersion = 1;
        levels.levelParameters.push_back(level);
        levelsObject.SetActive(true);
    });
    RunFrames(3);
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->transform().Position(), (Vec3{0, 0, 40}));
}

}  // namespace
