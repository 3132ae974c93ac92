/*
 * Builds small scenes to check the components that show, hide, hold or trigger things according to
 * stored counters, the loaded level and the start of a run. Each test creates its objects in the
 * StartWithScene callback and runs at least one frame before it looks at them. Level changes and
 * the run start are then played by raising the game's events by hand, and the objects are looked
 * at again. The loop count and the attempts counter are written before the scene starts, because
 * the objects are already judged in its first frames.
 */
#include <gtest/gtest.h>

#include "engine/core/store.hpp"
#include "game/flow/level_select_controller.hpp"
#include "game/level/game_loop_switches.hpp"
#include "game/level/level_object_switches.hpp"
#include "game/level/particle_triggers.hpp"
#include "game/level/starting_player_location.hpp"
#include "game/level/upgrade_switches.hpp"
#include "tests/game/level/level_test.hpp"

namespace {

using Engine::SceneObject;
using Engine::Vec3;
using LevelTesting::LevelTest;

class SwitchesTest : public LevelTest {
protected:
    static void Levels() {
        auto& levels = SceneObject::Create("Levels").AddComponent<LevelSelectController>();
        // These are the names the tests raise in LevelLoadedEvent, where the letter case may
        // differ.
        levels.levelParameters = {{"Level1", 0}, {"Level2", 1}};
    }
};

TEST_F(SwitchesTest, LoopObjectsShowFromTheirLoopOn) {
    for (const int loop : {0, 1}) {
        Engine::Store::SetInt("TotalLoopCount", loop);
        StartWithScene("Loop " + std::to_string(loop), [] {
            Levels();
            SceneObject::Create("Later").AddComponent<GameLoopActivator>();
            SceneObject::Create("First Pass").AddComponent<GameLoopDeactivator>();
        });
        RunFrames(1);
        const bool secondPass = loop == 1;
        // The hidden object is inactive, so the search needs true to reach it. With count 0
        // "Later" is off and "First Pass" on; with count 1 it is the other way round.
        EXPECT_EQ(SceneObject::FindFirst<GameLoopActivator>(true)->object().ActiveSelf(), secondPass) << loop;
        EXPECT_EQ(SceneObject::FindFirst<GameLoopDeactivator>(true)->object().ActiveSelf(), !secondPass) << loop;
    }
}

TEST_F(SwitchesTest, LevelObjectsFollowTheLevelNameInAnyCaseAndTheLevelIndex) {
    Engine::Ref<SceneObject> snow, grass, flag;
    StartWithScene("Main", [&] {
        Levels();
        auto& perLevel = SceneObject::Create("Per Level").AddComponent<ObjectsPerLevel>();
        snow = &SceneObject::Create("Snow");
        grass = &SceneObject::Create("Grass");
        // The first list is shown while the named level is loaded and the second is hidden; for
        // another level the two swap. So "level2" shows the snow and "Level1" the grass.
        perLevel.objectsPerLevel = {{"LEVEL2", {snow}, {grass}, {}}};
        auto& byIndex = SceneObject::Create("By Index").AddComponent<LevelObjectsController>();
        flag = &SceneObject::Create("Flag");
        // The list has a single entry, for index 0, with the flag among the objects to hide. Index
        // 1 is therefore already past its end.
        byIndex.levelObjects = {{{}, {flag}}};
    });
    RunFrames(1);
    EXPECT_FALSE(flag->ActiveSelf()) << "level index 0 hides the flag";
    LevelSelectController::LevelLoadedEvent.Raise("level2", true, {});
    EXPECT_TRUE(snow->ActiveSelf());
    EXPECT_FALSE(grass->ActiveSelf());
    LevelSelectController::LevelLoadedEvent.Raise("Level1", true, {});
    EXPECT_FALSE(snow->ActiveSelf());
    EXPECT_TRUE(grass->ActiveSelf());
    // The flag is switched on by hand first: if LoadElements(1) fell back to entry 0, it would be
    // hidden again and the check below would fail.
    flag->SetActive(true);
    SceneObject::FindFirst<LevelObjectsController>()->LoadElements(1);
    EXPECT_TRUE(flag->ActiveSelf()) << "an index past the list changes nothing";
}

TEST_F(SwitchesTest, TheStartPointHoldsTheVehicleWhileItsLevelIsLoaded) {
    // The start point takes the vehicle the roster loaded.
    WriteRoster();
    StartWithScene("Main", [] {
        Levels();
        SceneObject::Create("Garage").transform().SetPosition({5, 0, 5});
        AddRoster();
    });
    RunFrames(3);
    ASSERT_NE(LoadedVehicle(), nullptr);
    SceneObject& car = LoadedVehicle()->object();
    car.SetParent(SceneObject::FindNamed("Garage"), true);
    auto& start = SceneObject::Create("Start");
    start.transform().SetPosition({0, 20, -6});
    start.AddComponent<StartingPlayerLocation>();
    RunFrames(1);
    // Taken relative to the garage, before the start point moves the car. Unloading has to restore
    // both this parent and this local position.
    const Vec3 localBefore = car.transform().LocalPosition();
    LevelSelectController::LevelLoadedEvent.Raise("Level1", true, {});
    EXPECT_EQ(car.Parent(), SceneObject::FindNamed("Start"));
    EXPECT_EQ(car.transform().Position(), (Vec3{0, 20, -6}));
    // By now the car's parent is the start point itself. If this second load stored the parent
    // again, the garage would be lost and unloading could not bring the car back to it.
    LevelSelectController::LevelLoadedEvent.Raise("Level1", true, {});
    EXPECT_EQ(StartingPlayerLocation::Instance()->defParent->object().Name(), "Garage")
        << "a second load keeps the first parent";
    LevelSelectController::LevelUnloadingEvent.Raise("Level1");
    EXPECT_EQ(car.Parent(), SceneObject::FindNamed("Garage"));
    EXPECT_EQ(car.transform().LocalPosition(), localBefore);
}

TEST_F(SwitchesTest, WaterSplashesOncePerIntervalAndOnlyAfterTheSceneSettled) {
    StartWithScene("Main", [] {
        auto& water = Zone<TriggerParticle>("Water", {0, 0, 20}, {10, 4, 4});
        water.onlyOnce = false;
    });
    RunFrames(1);
    auto& water = *SceneObject::FindNamed("Water")->GetComponent<TriggerParticle>();
    Engine::Body& early = Crate("Early", {0, 0, 20});
    // Without gravity the crate stays where it was put, inside the zone, instead of falling out of
    // it.
    early.useGravity = false;
    RunFrames(2);
    EXPECT_EQ(water.t, 0) << "deaf for two seconds after the load";
    RunSeconds(2);
    // All three crates appear in the same place before the next frame, so their entries fall
    // within one interval.
    for (int i = 0; i < 3; ++i) {
        Crate("Late " + std::to_string(i), {0, 0, 20}).useGravity = false;
    }
    RunFrames(2);
    EXPECT_GT(water.t, 2);
    EXPECT_LT(water.t, 2.6f) << "three entries within the interval make one effect";
}

// Two runs have ended. An object hidden until three have ended goes at its first frame and, when so set, comes back
// as the next run starts; one hidden until two have ended, or with the default -1, stays.
TEST_F(SwitchesTest, ObjectsHiddenForTheFirstEndedRunsComeBackAtTheRunStartOnlyWhenSoSet) {
    struct Case {
        const char* name;
        int disableAtAttemptsEnd;
        bool reenableAtGameplayStart;
        bool shownAtFirst, shownInTheRun;
    };
    // With two ended runs an object is hidden when 2 is below its limit: 2 < 3 hides it, while 2 <
    // 2 and 2 < -1 do not.
    const Case cases[] = {{"Default", -1, false, true, true},
                          {"Two", 2, false, true, true},
                          {"Three", 3, false, false, false},
                          {"Three, back in the run", 3, true, false, true}};
    GameManager::SetAttemptsEndCounter(2);
    StartWithScene("Main", [&] {
        SceneObject::Create("GameManager").AddComponent<GameManager>();
        for (const Case& c : cases) {
            auto& hidden = SceneObject::Create(c.name).AddComponent<DisableObjectAtAttempts>();
            hidden.disableAtAttemptsEnd = c.disableAtAttemptsEnd;
            hidden.reenableAtGameplayStart = c.reenableAtGameplayStart;
        }
    });
    RunFrames(2);
    // Collected once, hidden objects included, so that the same objects can be looked at before
    // and after the run start.
    std::vector<SceneObject*> objects;
    for (auto* component : SceneObject::FindAll<DisableObjectAtAttempts>(true)) {
        objects.push_back(&component->object());
    }
    const auto find = [&](const std::string& name) {
        for (SceneObject* object : objects) {
            if (object->Name() == name) {
                return object;
            }
        }
        // The cast gives both returns the type SceneObject*; a bare nullptr would break the
        // deduction of the lambda's return type.
        return static_cast<SceneObject*>(nullptr);
    };
    for (const Case& c : cases) {
        ASSERT_NE(find(c.name), nullptr) << c.name;
        EXPECT_EQ(find(c.name)->ActiveSelf(), c.shownAtFirst) << c.name;
    }
    // Of the two objects hidden by the limit of 3, only the one with reenableAtGameplayStart may
    // answer this event; the other has to stay hidden.
    GameManager::Instance()->OnGameplayStart.Raise();
    RunFrames(1);
    for (const Case& c : cases) {
        EXPECT_EQ(find(c.name)->ActiveSelf(), c.shownInTheRun) << c.name;
    }
}

}  // namespace
