/*
 * Checks how LevelSelectController picks, loads and unlocks levels, from the values kept in
 * Engine::Store to the scene that ends up in Main. Where a test needs earlier progress it writes
 * the stored keys first; StartMain then builds Main and runs two frames, so the controller reads
 * them as it starts. After that the test calls the controller directly and reads the result from
 * its getters, from the store and from the two lists filled by the fixture's event handlers.
 * Levels go by two numbers: an index into levelParameters, from 0, and a prefsID, here 10 plus the
 * index, that the store keys use.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/store.hpp"
#include "engine/device/device.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/bindings/event_manager.hpp"
#include "game/bindings/qs_plugins_binding.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/level_select_controller.hpp"
#include "game/flow/multi_project_type_config.hpp"
#include "game/flow/remote_value.hpp"
#include "game/level/level_variants.hpp"
#include "game/screens/board_manager.hpp"
#include "tests/game/flow/flow_test.hpp"

namespace {

using Engine::SceneObject;
using Board = BoardManager::Board;

/// Levels whose scenes are made by the test: each holds one object named after it.
class LevelSelectTest : public FlowTesting::FlowTest {
protected:
    // The scenes and both recording handlers are in place before a test builds Main, so loads and
    // unlocks that happen while the controller starts are recorded too.
    void SetUp() override {
        FlowTest::SetUp();
        for (const char* name : {"L0", "L1", "L2", "L3", "L4", "L5", "L6"}) {
            // The lambda keeps the pointer, not a copy of the text. It still holds when the scene
            // is made later because it points at a string literal.
            Engine::Scenes::Register(name, [name](Engine::Scene&) { SceneObject::Create(std::string(name) + " ground"); });
        }
        // Indices are recorded, not prefs ids: opening the level with id 11 appears here as 1.
        LevelSelectController::LevelUnlockedEvent.Add([this](int index, const std::string&) { unlocked.push_back(index); });
        LevelSelectController::LevelLoadedEvent.Add(
            [this](const std::string& name, bool success, const std::vector<SceneObject*>&) {
                // A success is recorded as "L1" and a failure as "L1 failed", so one comparison
                // checks both the scene and the outcome.
                loads.push_back(name + (success ? "" : " failed"));
            });
        // The analytics send from the moment the remote values are ready.
        QSPluginsBinding::IsReady = true;
    }
    // The ready flag is static and would stay set for the next test, so it goes back to false
    // here.
    void TearDown() override {
        QSPluginsBinding::IsReady = false;
        FlowTest::TearDown();
    }

    /// "Main" with `count` levels, ids 10, 11, ... in list order, and the screens; the level being played comes in
    /// `variants` versions.
    void StartMain(int count, bool loop = false, int variants = 0) {
        // The builder copies the three arguments, so it does not lean on this call's locals when
        // it runs.
        StartWithScene("Main", [this, count, loop, variants] {
            boards = &SceneObject::Create("Boards").AddComponent<BoardManager>();
            SceneObject::Create("Binding").AddComponent<QSPluginsBinding>();
            auto& object = SceneObject::Create("Levels");
            // The object stays inactive until the list is full, so the controller starts up with
            // loopLevels and all its levels in place rather than with an empty list.
            object.SetActive(false);
            levels = &object.AddComponent<LevelSelectController>();
            levels->loopLevels = loop;
            for (int i = 0; i < count; ++i) {
                LevelSelectController::LevelSettings level;
                level.sceneName = "L" + std::to_string(i);
                level.prefsID = 10 + i;
                level.boostMultiplierPerLevel = 1.5f;
                levels->levelParameters.push_back(level);
            }
            object.SetActive(true);
            if (variants > 0) {
                auto& holder = SceneObject::Create("Variants");
                holder.SetActive(false);
                // The holder is its own variantParent, so the children made below are the
                // versions: three children give the versions 0, 1 and 2.
                holder.AddComponent<LevelVariants>().variantParent = &holder.transform();
                for (int i = 0; i < variants; ++i) {
                    SceneObject::Create("Variant " + std::to_string(i), &holder);
                }
                holder.SetActive(true);
            }
        });
        // These frames let the level chosen at start finish loading; tests read `loads` straight
        // after StartMain.
        RunFrames(2);
    }

    // Writes the flag straight to the store without going through UnlockLevel. The argument is the
    // prefs id, not the index: 11 sets "lu11" to 1 and so opens level 1.
    static void Unlock(int prefsID) { Engine::Store::SetInt("lu" + std::to_string(prefsID), 1); }
    static bool Stored(int prefsID) { return Engine::Store::GetInt("lu" + std::to_string(prefsID), 0) == 1; }

    // Both pointers belong to the Main built last. Building Main again sets them to the new
    // components, so a reference kept from before must not be used.
    BoardManager* boards = nullptr;
    LevelSelectController* levels = nullptr;
    std::vector<int> unlocked;
    std::vector<std::string> loads;
};

TEST_F(LevelSelectTest, TheSelectedLevelLoadsIntoMain) {
    Engine::Store::SetInt("currentSelectedLevelPrefsID", 11);
    // The chosen level has to be unlocked as well, since a locked choice is not kept at start.
    Unlock(11);
    StartMain(3);
    EXPECT_EQ(LevelSelectController::CurrentSelectedLevelIndex(), 1);
    EXPECT_TRUE(levels->IsLevelLoaded());
    EXPECT_EQ(loads, std::vector<std::string>{"L1"});
    EXPECT_NE(SceneObject::FindNamed("L1 ground"), nullptr);
}

TEST_F(LevelSelectTest, ALockedSelectionFallsBackToTheFirstLevelAndAMissingSceneFails) {
    Engine::Store::SetInt("currentSelectedLevelPrefsID", 12);
    StartMain(3);
    EXPECT_EQ(LevelSelectController::CurrentSelectedLevelIndex(), 0) << "level 2 is locked";

    levels->levelParameters[1].sceneName = "Nowhere";
    // Level 1 is opened first, so that the failure comes from its scene, which was not registered,
    // and not from a lock.
    Unlock(11);
    levels->ButtonLevel(1);
    RunFrames(2);
    EXPECT_FALSE(levels->IsLevelLoaded()) << "no run can start";
    // The last entry is read because the list already holds the load of L0 from the start.
    EXPECT_EQ(loads.back(), "Nowhere failed");
}

TEST_F(LevelSelectTest, GapsInTheStoredUnlocksAreFilledAtStart) {
    // Level 2 is stored as open while level 1 is not. The start stores "lu11" and reports index 1
    // alone, as level 2 was open already.
    Unlock(12);
    StartMain(3);
    EXPECT_TRUE(Stored(11));
    EXPECT_EQ(unlocked, std::vector<int>{1});
}

TEST_F(LevelSelectTest, PastTheEndALevelIsUnlockedAsTheLastOneWithoutLoops) {
    Unlock(11);
    Unlock(12);
    StartMain(3);
    // With three levels, index 3 is one past the end. Without loops the answer is that of level 2,
    // which is open; with loops the index stands for the next pass, which has not been reached.
    EXPECT_TRUE(levels->IsLevelUnlocked(3));
    levels->loopLevels = true;
    EXPECT_FALSE(levels->IsLevelUnlocked(3));
    EXPECT_FALSE(levels->UnlockLevel(3)) << "nothing past the end";
}

TEST_F(LevelSelectTest, ALoopStartsAgainAtTheFirstLevelWithTheUnlocksCleared) {
    Unlock(11);
    Unlock(12);
    StartMain(3, true);
    levels->SetCurrentLevel(2);
    // The total counts levels from 1 across passes: index 2 on the first pass gives 3, and index 0
    // after one loop of three levels gives 0 + 1 * 3 + 1 = 4.
    EXPECT_EQ(LevelSelectController::TotalLevelID(), 3);
    // Index 3 equals the number of levels, which is what starts the next loop when loopLevels is
    // set.
    levels->SetCurrentLevel(3);
    EXPECT_EQ(LevelSelectController::CurrentSelectedLevelIndex(), 0);
    EXPECT_EQ(LevelSelectController::TotalLoopCount(), 1);
    EXPECT_EQ(LevelSelectController::TotalLevelID(), 4);
    EXPECT_FALSE(Stored(11));
    EXPECT_FALSE(Stored(12));
    EXPECT_EQ(EventManager::sentGameplayLoops, 1);

    levels->SetCurrentLevel(0);
    EXPECT_GE(LevelSelectController::TotalLevelID(), 1) << "never below 1";
}

TEST_F(LevelSelectTest, TheLoopShiftsTheSettingsOfTheLevelBeingPlayed) {
    Engine::Store::SetInt("TotalLoopCount", 2);
    StartMain(3, true);
    // The played index is (selected + loops) modulo the level count: (0 + 2) % 3 = 2, which has id
    // 12.
    EXPECT_EQ(LevelSelectController::LoopLevelSettings().prefsID, 12) << "level 0 on the third pass plays level 2";
    // The stored count is still 2, but for this game it does not shift the settings, so the
    // selected level 0 is played with its own id 10.
    SetGame("Gravold");
    EXPECT_EQ(LevelSelectController::LoopLevelSettings().prefsID, 10);
}

// Spoilt loop counts at either end of the int range: the next loop keeps a count at the top there, and the level
// being played is still (selected index + loops) modulo the number of levels, counted from the front of the list.
TEST_F(LevelSelectTest, AnyStoredLoopCountNamesALevelAndTheNextLoopStopsAtTheTop) {
    struct Case {
        int stored, selectedID, playedID, afterLoop;
    };
    // A count of -1 wraps to the back: (0 - 1) modulo 3 is 2, id 12. INT32_MIN leaves 1 and so
    // gives id 11. INT32_MAX leaves 1 too: selection 0 gives id 11, while selection 2 gives 2 + 1
    // = 3, which wraps to 0, id 10. A plain int sum of 2 and INT32_MAX would overflow.
    const Case cases[] = {
        {2, 10, 12, 3},
        {-1, 10, 12, 0},
        {INT32_MIN, 10, 11, INT32_MIN + 1},
        {INT32_MAX, 10, 11, INT32_MAX},
        {INT32_MAX, 12, 10, INT32_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // The loop started at the end of a case clears the unlocks, so each case stores them
        // again; without "lu12" the choice of id 12 would fall back to the first level.
        Unlock(11);
        Unlock(12);
        Engine::Store::SetInt("TotalLoopCount", c.stored);
        Engine::Store::SetInt("currentSelectedLevelPrefsID", c.selectedID);
        StartMain(3, true);
        EXPECT_EQ(LevelSelectController::LoopLevelSettings().prefsID, c.playedID);
        levels->SetCurrentLevel(3);
        EXPECT_EQ(LevelSelectController::CurrentSelectedLevelIndex(), 0);
        EXPECT_EQ(LevelSelectController::TotalLoopCount(), c.afterLoop);
        // The stored value is checked beside the getter, so a count held at the top must also be
        // written that way.
        EXPECT_EQ(Engine::Store::GetInt("TotalLoopCount"), c.afterLoop);
    }
}

TEST_F(LevelSelectTest, RemotePercentagesReplaceTheBoostOfTheLevelsTheyName) {
    // One entry that is not a number spoils the whole list: with "abc" in the middle even the
    // valid 120 is dropped. The second list names two of three levels, giving 120 / 100 = 1.2 and
    // 0.8, and the third keeps the 1.5 from StartMain.
    const struct {
        const char* list;
        std::vector<float> boost;
    } cases[] = {
        {"120;abc;80", {1.5f, 1.5f, 1.5f}},
        {"120;80", {1.2f, 0.8f, 1.5f}},
    };
    for (const auto& c : cases) {
        // The remote values arrive before Main is built. Each case builds fresh settings with a
        // boost of 1.5, so nothing carries over from the case before.
        Utils::RemoteValue::RemoteConfigFetchedSuccess({{"_GAME_LEVEL_SETTINGS_BOOST_MULTIPLIER_PERCENTAGES", c.list}});
        StartMain(3);
        for (size_t i = 0; i < c.boost.size(); ++i) {
            EXPECT_FLOAT_EQ(levels->levelParameters[i].BoostMultiplierPerLevel(), c.boost[i]) << c.list << " " << i;
        }
    }
}

TEST_F(LevelSelectTest, ATestDeviceReadsTheTestLists) {
    // The model matches the entry "pixel" although the case differs and the entry is just a part
    // of the name. That switches the reading to the keys ending in _TEST, so 300 counts and 200
    // does not.
    Engine::Device::SetModel("Pixel 7");
    Utils::RemoteValue::RemoteConfigFetchedSuccess({
        {"_GAME_LEVEL_SETTINGS_DEVICES_TEST", "pixel"},
        {"_GAME_LEVEL_SETTINGS_COINS_MULTIPLIER_PERCENTAGES", "200"},
        {"_GAME_LEVEL_SETTINGS_COINS_MULTIPLIER_PERCENTAGES_TEST", "300"},
    });
    StartMain(2);
    EXPECT_FLOAT_EQ(levels->levelParameters[0].CoinBonusMultiplierPerLevel(), 3.0f);
    // The list has a single entry, so the second level keeps its default multiplier.
    EXPECT_FLOAT_EQ(levels->levelParameters[1].CoinBonusMultiplierPerLevel(), 1.0f);
}

TEST_F(LevelSelectTest, TheLevelsLengthSetsHowMuchOfItARunCovered) {
    StartMain(2);
    // The factor is the distance over the level's length: 250 / 500 = 0.5.
    EXPECT_FLOAT_EQ(levels->GetLevelCompletedFactor(250), 0.5f) << "a bar scale of 1 is 500 m";
    // On 500 m the limit for the camera lies above 100 m and no higher than 200 m.
    EXPECT_TRUE(levels->CanDisableCameraAutorotation(200));
    EXPECT_FALSE(levels->CanDisableCameraAutorotation(100));
    levels->levelParameters[0].progressBarScale = 0;
    // The level is loaded again so that the new scale is in effect. A length of 0 then has to give
    // the factor 0 rather than the result of a division by zero.
    levels->LoadCurrentLevel();
    RunFrames(2);
    EXPECT_FLOAT_EQ(levels->GetLevelCompletedFactor(250), 0) << "a level without length";
    EXPECT_FALSE(levels->CanDisableCameraAutorotation(250));
}

TEST_F(LevelSelectTest, StarsAreKeptAtTheirBest) {
    StartMain(3);
    levels->SetReachedStars(2);
    // The lower result comes second on purpose: a plain overwrite would leave 1.
    levels->SetReachedStars(1);
    EXPECT_EQ(levels->GetReachedStars(), 2);
    EXPECT_EQ(levels->GetReachedStars(3), 0) << "past the end";
}

TEST_F(LevelSelectTest, ALevelWithoutVariantsMovesOnToTheNextLevel) {
    StartMain(3);
    // -1 means that the level has no versions, and stepping leaves it at that.
    EXPECT_EQ(LevelSelectController::CurrentVariantIndex(), -1);
    levels->SetNextVariantIndex();
    EXPECT_EQ(LevelSelectController::CurrentVariantIndex(), -1) << "nothing to step through";
    Engine::Store::SetInt("AttemptsPerLevel", 4);
    // Without versions a win opens the next level at once and returns true. The four attempts
    // counted on the old level are reset with the change.
    EXPECT_TRUE(levels->UnlockNextLevelVariant());
    EXPECT_EQ(LevelSelectController::CurrentSelectedLevelIndex(), 1);
    EXPECT_EQ(GameManager::AttemptsPerLevel(), 0);
}

// A won run steps through the level's three versions and then opens the next level; a spoilt stored version at the
// top of the int range has no version after it, and a spoilt unlocked version there does not count as the last one.
TEST_F(LevelSelectTest, AWinStepsThroughTheVersionsWhateverIsStored) {
    struct Case {
        int current, unlocked;
        bool allUnlocked;
        int nextCurrent;    ///< After `SetNextVariantIndex`.
        int afterWin;       ///< The version after `UnlockNextLevelVariant`; -1: the next level, which has none.
    };
    // Stepping by hand wraps from version 2 to 0, while a win on version 2 opens the next level
    // instead. In the second case a win from 1 goes to 2 and the unlocked version stays 2. From -3
    // both step to -2. INT32_MAX cannot be raised by one: stepping lands on the last version, 2,
    // and a win goes on to the next level.
    const Case cases[] = {
        {0, 0, false, 1, 1},
        {1, 2, true, 2, 2},
        {2, 2, true, 0, -1},
        {-3, -3, false, -2, -2},
        {INT32_MAX, INT32_MAX, false, 2, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current);
        // The cases share one store, and a win may have chosen level 1 and opened it, so the
        // choice and the flag are put back before Main is built.
        Engine::Store::SetInt("currentSelectedLevelPrefsID", 10);
        Engine::Store::SetInt("lu11", 0);
        Engine::Store::SetInt("currentVariantID_10", c.current);
        Engine::Store::SetInt("unlockedVariantID_10", c.unlocked);
        StartMain(3, false, 3);
        EXPECT_EQ(LevelSelectController::CurrentVariantIndex(), c.current);
        EXPECT_EQ(levels->IsAllUnlocked(true), false) << "the other levels are locked";
        // With the other levels open, the answer depends on this level's versions alone: an
        // unlocked version of 2 counts as complete, INT32_MAX does not.
        Unlock(11);
        Unlock(12);
        EXPECT_EQ(levels->IsAllUnlocked(true), c.allUnlocked);
        // Both flags are cleared again, so that the win below has to open level 1 itself.
        Engine::Store::SetInt("lu11", 0);
        Engine::Store::SetInt("lu12", 0);

        levels->SetNextVariantIndex();
        EXPECT_EQ(LevelSelectController::CurrentVariantIndex(), c.nextCurrent);
        // The step above has moved the version, so the win starts from the case's own one again.
        levels->SetCurrentVariantIndex(c.current);
        // The return value is true when the win opened the next level and false when it moved to
        // another version.
        EXPECT_EQ(levels->UnlockNextLevelVariant(), c.afterWin == -1);
        if (c.afterWin == -1) {
            EXPECT_EQ(LevelSelectController::CurrentSelectedLevelIndex(), 1);
        } else {
            EXPECT_EQ(LevelSelectController::CurrentSelectedLevelIndex(), 0);
            EXPECT_EQ(Engine::Store::GetInt("currentVariantID_10"), c.afterWin);
            EXPECT_EQ(Engine::Store::GetInt("unlockedVariantID_10"), c.afterWin);
        }
    }
}

TEST_F(LevelSelectTest, AVideoOpensALockedLevelForOneRun) {
    StartMain(3);
    EXPECT_FALSE(levels->CanTryLevelByVideo(0)) << "the first level is always open";
    levels->TryLevelByVideo(0);
    EXPECT_EQ(QSPluginsBinding::lastShownVideo, QSPluginsBinding::BonusType::none);

    levels->TryLevelByVideo(2);
    EXPECT_EQ(QSPluginsBinding::lastShownVideo, QSPluginsBinding::BonusType::try_level);
    // Stands in for the callback of a watched video. It opens level 2 for one run and selects it,
    // without writing the choice to the store, so -1, the default asked for, comes back.
    levels->TryLevelByVideoSuccess();
    EXPECT_TRUE(levels->IsLevelUnlockedTemporary(2));
    EXPECT_EQ(LevelSelectController::CurrentSelectedLevelIndex(), 2);
    EXPECT_EQ(Engine::Store::GetInt("currentSelectedLevelPrefsID", -1), -1) << "the stored choice stays";
    RunFrames(2);
    EXPECT_EQ(loads.back(), "L2");

    levels->TryLevelByVideoSuccess();
    // The first callback uses up the pending request, so the second finds none and the event is
    // sent once.
    EXPECT_EQ(EventManager::sentTryLevelForVideo, std::vector<int>{2}) << "a second callback is ignored";
    // Showing the gameplay board is what ends the temporary unlock.
    boards->ShowBoard(Board::gamePlay);
    EXPECT_FALSE(levels->IsLevelUnlockedTemporary(2)) << "used up by the run";
}

TEST_F(LevelSelectTest, ALevelChosenAfterARunComesWithAFreshMainAndATriedOneStaysChosen) {
    // A run throws the rider off the vehicle; switching the level in place left him with the old level.
    struct Case {
        const char* how;
        int index;
        bool tried;  ///< Opened by a video for one run rather than unlocked.
    };
    for (const Case& c : {Case{"unlocked", 1, false}, Case{"tried by a video", 2, true}}) {
        SCOPED_TRACE(c.how);
        // SetUp does not empty this list, so the loads of the case before are dropped here.
        loads.clear();
        Unlock(11);
        // This Main has a GameManager, which StartMain does not add. The builder runs again when
        // Main is reloaded and sets `boards` and `levels` to the new components.
        StartWithScene("Main", [this] {
            SceneObject::Create("GameManager").AddComponent<GameManager>();
            boards = &SceneObject::Create("Boards").AddComponent<BoardManager>();
            SceneObject::Create("Binding").AddComponent<QSPluginsBinding>();
            auto& object = SceneObject::Create("Levels");
            object.SetActive(false);
            levels = &object.AddComponent<LevelSelectController>();
            for (int i = 0; i < 3; ++i) {
                LevelSelectController::LevelSettings level;
                level.sceneName = "L" + std::to_string(i);
                level.prefsID = 10 + i;
                levels->levelParameters.push_back(level);
            }
            object.SetActive(true);
        });
        RunFrames(2);
        // Pretends that a run has taken place. Choosing a level must then reload Main instead of
        // switching the level in place, and the flag turning false shows that it did.
        GameManager::wasInGameplay = true;
        if (c.tried) {
            levels->TryLevelByVideo(c.index);
            levels->TryLevelByVideoSuccess();
        } else {
            levels->ButtonLevel(c.index);
        }
        RunFrames(3);
        EXPECT_FALSE(GameManager::wasInGameplay) << "Main was loaded again";
        EXPECT_EQ(LevelSelectController::CurrentSelectedLevelIndex(), c.index);
        ASSERT_FALSE(loads.empty());
        EXPECT_EQ(loads.back(), "L" + std::to_string(c.index)) << "the fresh Main loads the chosen level";
        EXPECT_NE(SceneObject::FindNamed(("L" + std::to_string(c.index) + " ground").c_str()), nullptr);
        EXPECT_EQ(Engine::Store::GetInt("currentSelectedLevelPrefsID", -1), c.tried ? -1 : 10 + c.index)
            << "a tried level is not stored as the choice";
        // The first case leaves 11 as the stored choice while the second expects none, so the
        // fixture is taken down and set up between them. Ending on SetUp also leaves the last case
        // ready for the TearDown that gtest runs itself.
        TearDown();
        SetUp();
    }
}

TEST_F(LevelSelectTest, TheGatedFlavourOpensEveryFewLevelsByVideo) {
    SetGame("TorvikChinese");
    for (int id = 11; id <= 15; ++id) {
        Unlock(id);
    }
    StartMain(7);
    // Levels 1 to 5 have their unlock flags, yet level 5 still waits for a video: the gate is kept
    // apart from the flag. Once the video for 5 is watched, the gate moves to 6.
    EXPECT_EQ(levels->VideoIndexToUnlockLevel(), 5);
    levels->VideoWasWatchedForLevelSuccess(5);
    EXPECT_EQ(levels->VideoIndexToUnlockLevel(), 6);

    SetGame("Marvesh");
    // Other flavours such as this one have no gate, which is reported as -1.
    EXPECT_EQ(levels->VideoIndexToUnlockLevel(), -1);
}

TEST_F(LevelSelectTest, BelowTheFirstGateTheGateIsTheFifthLevel) {
    SetGame("TorvikChinese");
    Unlock(11);
    Unlock(12);
    StartMain(7);
    // Levels 1 and 2 are open, which is short of the first gate, so the answer is index 4, the
    // fifth level counted from 0.
    EXPECT_EQ(levels->VideoIndexToUnlockLevel(), 4);
}

TEST_F(LevelSelectTest, AnUnlockByVideoOnLevelSelectLoadsThatLevel) {
    StartMain(3);
    std::vector<int> byVideo;
    LevelSelectController::LevelUnlockedByVideoEvent.Add([&](int index, const std::string&) { byVideo.push_back(index); });
    levels->UnlockLevelByVideo(1, false);
    EXPECT_EQ(QSPluginsBinding::lastShownVideo, QSPluginsBinding::BonusType::unlock_level);
    levels->UnlockLevelByVideoSuccess();
    // The repeated callback must not raise the event again, so `byVideo` holds a single entry.
    levels->UnlockLevelByVideoSuccess();
    EXPECT_EQ(byVideo, std::vector<int>{1});
    EXPECT_TRUE(levels->VideoWasWatchedForLevel(1));
    EXPECT_FALSE(Stored(11)) << "the unlock flag itself is not stored";
    RunFrames(2);
    EXPECT_EQ(loads.back(), "L1");
}

TEST_F(LevelSelectTest, ALevelDependentObjectShowsOnlyOnItsLevels) {
    Unlock(11);
    Engine::Store::SetInt("currentSelectedLevelPrefsID", 11);
    StartMain(3);
    const struct {
        std::vector<uint8_t> perLevel;
        // Level 1 is selected, so entry 1 of the list decides. A list too short to have that
        // entry, or an empty one, hides the object.
        bool shown;
    } cases[] = {{{0, 1}, true}, {{1, 0}, false}, {{1}, false}, {{}, false}};
    for (const auto& c : cases) {
        auto& object = SceneObject::Create("Sign");
        // Kept inactive until the list is set, so that the component sees it when it wakes.
        object.SetActive(false);
        object.AddComponent<LevelDependentObject>().activePerLevelIndex = c.perLevel;
        object.SetActive(true);
        RunFrames(1);
        EXPECT_EQ(object.ActiveSelf(), c.shown) << c.perLevel.size();
    }
}

}  // namespace
