/*
 * Plays whole runs through GameManager and checks what each one leaves behind: the screen on the
 * BoardManager, the stored counters, the events sent and the static run flags. StartMain builds
 * the scene and lets the start routine bring up the first screen; only then does StartGameplay
 * take effect, and EndGameplay or a reset closes the run. Flags such as liveOps, ItsRevive and
 * skipWasUsed are static and outlive a scene, so tests set them around StartMain with care. The
 * game variant must be chosen with SetGame before the scene starts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/store.hpp"
#include "engine/core/time.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/bindings/event_manager.hpp"
#include "game/bindings/local_notification_binding.hpp"
#include "game/bindings/qs_plugins_binding.hpp"
#include "game/modes/live_ops/live_ops_manager.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/level_select_controller.hpp"
#include "game/flow/multi_project_type_config.hpp"
#include "game/flow/revive_controller.hpp"
#include "game/screens/board_manager.hpp"
#include "tests/game/flow/flow_test.hpp"

namespace {

using Engine::SceneObject;
using Board = BoardManager::Board;

class GameManagerRunTest : public FlowTesting::FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        // The sent lists are static and keep the events of earlier tests in the same process,
        // which would upset the exact counts.
        EventManager::sentGameplayEvents.clear();
        EventManager::sentCustomEvents.clear();
        EventManager::sentButtonEvents.clear();
        // The analytics send from the moment the remote values are ready.
        QSPluginsBinding::IsReady = true;
        // Both flags steer which screens come up, so each test starts from an ordinary run.
        ReviveController::ItsRevive = false;
        GameManager::liveOps = false;
    }
    void TearDown() override {
        QSPluginsBinding::IsReady = false;
        FlowTest::TearDown();
    }

    /// "Main" with a manager and the screens; the start routine has shown the first screen.
    void StartMain() {
        StartWithScene("Main", [this] {
            boards = &SceneObject::Create("Boards").AddComponent<BoardManager>();
            manager = &SceneObject::Create("GameManager").AddComponent<GameManager>();
            // The handlers are added while the scene is built, before a frame has run. Added after
            // the frames, they would miss the one OnGameInited.
            manager->OnGameInited.Add([this] { ++inited; });
            manager->OnGameplayStart.Add([this] { ++started; });
            manager->OnGameplayStop.Add([this] { ++stopped; });
        });
        RunFrames(3);
    }

    static int Sent(EventManager::EventType type) {
        const auto& sent = EventManager::sentGameplayEvents;
        // Counts one type only, so other gameplay events sent in the same run do not disturb the
        // checks.
        return static_cast<int>(std::count(sent.begin(), sent.end(), type));
    }

    BoardManager* boards = nullptr;
    GameManager* manager = nullptr;
    // These add up over every StartMain of a test. An exact count is meaningful only where a test
    // starts the scene once.
    int inited = 0;
    int started = 0;
    int stopped = 0;
};

TEST_F(GameManagerRunTest, ARunStartsOnceAndEndsOnceWithItsCounters) {
    StartMain();
    ASSERT_TRUE(manager->IsInited());
    EXPECT_EQ(inited, 1);
    EXPECT_EQ(boards->CurrentBoard(), Board::playMenu);
    EXPECT_FALSE(GameManager::appStart) << "the first screen of the process was shown";

    manager->StartGameplay();
    // The second call comes with the run already on. The counters and the single LEVEL_START below
    // prove that it changed nothing.
    manager->StartGameplay();
    EXPECT_TRUE(GameManager::inGameplay);
    EXPECT_TRUE(GameManager::wasInGameplay);
    EXPECT_EQ(started, 1) << "a second play during the run is ignored";
    EXPECT_EQ(boards->CurrentBoard(), Board::gamePlay);
    EXPECT_EQ(GameManager::AttemptsCounter(), 1);
    EXPECT_EQ(GameManager::AttemptsPerLevel(), 1);
    EXPECT_EQ(Sent(EventManager::EventType::LEVEL_START), 1);

    manager->EndGameplay();
    // Only the first call finds a run to end. Without that guard the stop event, the ended counter
    // and LEVEL_END would each count 2.
    manager->EndGameplay();
    EXPECT_FALSE(GameManager::inGameplay);
    EXPECT_EQ(stopped, 1) << "the vehicle, the goal and the popups may all end it";
    EXPECT_EQ(GameManager::AttemptsEndCounter(), 1);
    EXPECT_EQ(Sent(EventManager::EventType::LEVEL_END), 1);
    EXPECT_EQ(boards->CurrentBoard(), Board::resultPage);
    EXPECT_EQ(Engine::Store::GetInt("RunCount", 0), 1) << "the run counts in the runs of the day";
}

TEST_F(GameManagerRunTest, NothingStartsBeforeTheFirstScreenNorWhileTheLevelLoads) {
    StartWithScene("Main", [this] {
        SceneObject::Create("Boards").AddComponent<BoardManager>();
        manager = &SceneObject::Create("GameManager").AddComponent<GameManager>();
    });
    // No frame has run since the scene was built, so the start routine has not shown a screen yet.
    manager->StartGameplay();
    EXPECT_FALSE(GameManager::inGameplay) << "not inited yet";
    RunFrames(3);

    // Once a level controller exists, the manager waits for its level. The frames above have
    // already removed the first obstacle, so a refusal now can come only from the loading level.
    auto& levels = SceneObject::Create("Levels").AddComponent<LevelSelectController>();
    ASSERT_FALSE(levels.IsLevelLoaded());
    manager->StartGameplay();
    EXPECT_FALSE(GameManager::inGameplay) << "the level scene has not come in";
    // Covers both refused calls: neither of them counted an attempt.
    EXPECT_EQ(GameManager::AttemptsCounter(), 0);
}

TEST_F(GameManagerRunTest, ARevivedRunCountsARevive) {
    // Set before the scene starts, because it decides which menu comes up first.
    ReviveController::ItsRevive = true;
    StartMain();
    EXPECT_EQ(boards->CurrentBoard(), Board::playMenuRevive);
    manager->StartGameplay();
    // The revive counter takes the place of the attempt counters and of LEVEL_START, since a
    // revived run continues an attempt that was already counted.
    EXPECT_EQ(GameManager::ReviveCounter(), 1);
    EXPECT_EQ(GameManager::AttemptsCounter(), 0);
    EXPECT_EQ(GameManager::AttemptsPerLevel(), 0);
    EXPECT_EQ(Sent(EventManager::EventType::LEVEL_START), 0);
}

TEST_F(GameManagerRunTest, ANegativeStoredAttemptCountMakesTheNextRunTheLevelsFirst) {
    // Read as it stood, the run took the count to zero: the menu after it took the level for one not yet tried
    // and hid the upgrades that the upgrade tutorial then asked for.
    Engine::Store::SetInt("AttemptsPerLevel", -1);
    StartMain();
    // The stored -1 reads as 0, so the run below ends at 1. Counted up from -1 it would have ended
    // at 0.
    EXPECT_EQ(GameManager::AttemptsPerLevel(), 0);
    manager->StartGameplay();
    EXPECT_EQ(GameManager::AttemptsPerLevel(), 1);
}

TEST_F(GameManagerRunTest, RunsEndedStartFromRunsStartedOnOldInstalls) {
    // Only the count of runs started is stored. The count of runs ended has no value yet and takes
    // over the 7.
    Engine::Store::SetInt("attemptsCounter", 7);
    StartMain();
    EXPECT_EQ(GameManager::AttemptsEndCounter(), 7);
    // The default of -1 tells a stored 7 from a missing key, so this proves the value was written
    // and not just worked out on reading.
    EXPECT_EQ(Engine::Store::GetInt("attemptsEndCounter", -1), 7);
}

TEST_F(GameManagerRunTest, ANegativeStoredRunCountReadsAsNoRunsAndAMenuWithAWayIntoARunComesUp) {
    // Only a spoilt store holds a negative count. Taken as it stood, -1 runs ended was "at most" the authored -1
    // of the menu of upgrades alone, which has no way into a run, and that menu stayed for good.
    for (const int spoilt : {-1, -2147483647 - 1}) {
        // The values are -1 and the smallest int, written as a subtraction because its digits
        // alone do not fit an int.
        Engine::Store::SetInt("attemptsCounter", spoilt);
        Engine::Store::SetInt("attemptsEndCounter", spoilt);
        Engine::Store::SetInt("reviveCounter", spoilt);
        StartMain();
        EXPECT_EQ(GameManager::AttemptsCounter(), 0) << spoilt;
        EXPECT_EQ(GameManager::AttemptsEndCounter(), 0) << spoilt;
        EXPECT_EQ(GameManager::ReviveCounter(), 0) << spoilt;
        manager->StartGameplay();
        manager->EndGameplay();
        // The default of -9 cannot be mistaken for a count. A result of 1 means that the run was
        // added to 0 and stored.
        EXPECT_EQ(Engine::Store::GetInt("attemptsCounter", -9), 1) << spoilt << ": the next run counts from none";
        EXPECT_EQ(Engine::Store::GetInt("attemptsEndCounter", -9), 1) << spoilt;
        // Takes the fixture down and up again inside the loop, so the second spoilt value meets a
        // new engine state and not the counts of the first.
        TearDown();
        SetUp();
    }
}

TEST_F(GameManagerRunTest, TheTenthRunWithoutSkipIsReportedAndASkippedRunIsNotCounted) {
    // One short of ten, so a single run reaches the count that is reported.
    Engine::Store::SetInt("AttemptsWithoutSkipEndCounter", 9);
    StartMain();
    manager->StartGameplay();
    manager->EndGameplay();
    EXPECT_EQ(GameManager::AttemptsWithoutSkipEndCounter(), 10);
    EXPECT_EQ(std::count(EventManager::sentCustomEvents.begin(), EventManager::sentCustomEvents.end(),
                         "GAMEPLAY_10_TIMES"),
              1);

    // Set after the first run, so the two runs differ only in this flag. The second adds to the
    // runs ended, which reach 2, but not to the runs without skip or the runs of the day.
    GameManager::skipWasUsed = true;
    manager->StartGameplay();
    manager->EndGameplay();
    EXPECT_EQ(GameManager::AttemptsWithoutSkipEndCounter(), 10);
    EXPECT_EQ(Engine::Store::GetInt("RunCount", 0), 1) << "nor in the runs of the day";
    EXPECT_EQ(GameManager::AttemptsEndCounter(), 2);
}

TEST_F(GameManagerRunTest, TheSlingshotGamesUseTheBonusLevelScreens) {
    // Variant and live-ops flag together choose the screens. Ombrix uses the bonus screens even
    // without the flag, Dravello only with it, and Marvesh with the flag changes the result page
    // but keeps the ordinary run screen.
    const struct {
        const char* game;
        bool liveOps;
        Board run;
        Board result;
    } cases[] = {
        {"Ombrix", false, Board::gamePlayLO, Board::liveOps_resultPage},
        {"Dravello", false, Board::gamePlay, Board::resultPage},
        {"Dravello", true, Board::gamePlayLO, Board::liveOps_resultPage},
        {"Marvesh", true, Board::gamePlay, Board::liveOps_resultPage},
    };
    for (const auto& c : cases) {
        SetGame(c.game);
        // Set between SetGame and StartMain, so that the new scene starts with both already in
        // place.
        GameManager::liveOps = c.liveOps;
        StartMain();
        manager->StartGameplay();
        EXPECT_EQ(boards->CurrentBoard(), c.run) << c.game << " " << c.liveOps;
        manager->EndGameplay();
        EXPECT_EQ(boards->CurrentBoard(), c.result) << c.game << " " << c.liveOps;
    }
    GameManager::liveOps = false;
}

TEST_F(GameManagerRunTest, TheTimeScaleEasesBackAfterTheJump) {
    SetGame("Ombrix");
    StartMain();
    manager->StartGameplay();
    Engine::Time::SetScale(1.4f);
    manager->SetTimescaleAfterJump();
    RunSeconds(0.3);
    // After 0.3 seconds about 0.2 has gone: 1.4 - 0.66 * 0.3 is 1.2, still well above 1.
    EXPECT_GT(Engine::Time::Scale(), 1.05f) << "a slingshot jump eases down at 0.66 a second of real time";
    RunSeconds(0.4);
    // The way down from 1.4 takes 0.4 / 0.66, about 0.61 seconds. At 0.7 the scale has arrived and
    // must stop at 1 and not run below it.
    EXPECT_FLOAT_EQ(Engine::Time::Scale(), 1.0f);

    SetGame("Zephon");
    StartMain();
    manager->StartGameplay();
    Engine::Time::SetScale(0.5f);
    manager->SetTimescaleAfterJump();
    RunFrames(3);
    EXPECT_FLOAT_EQ(Engine::Time::Scale(), 0.5f) << "its slow motion belongs to the flight";

    SetGame("Marvesh");
    StartMain();
    manager->StartGameplay();
    Engine::Time::SetScale(0.5f);
    manager->SetTimescaleAfterJump();
    // No frame runs between the call and this check, so an easing would still show 0.5.
    EXPECT_FLOAT_EQ(Engine::Time::Scale(), 1.0f) << "at once";
    Engine::Time::SetScale(1);
}

TEST_F(GameManagerRunTest, RestartReloadsMainAndANewManagerClearsTheRunFlags) {
    StartMain();
    manager->StartGameplay();
    GameManager::win = true;
    GameManager::skipWasUsed = true;
    // Replaces the builder of "Main" for the reload. It also points manager at the new object, as
    // the old one goes with the old scene.
    Engine::Scenes::Register("Main", [this](Engine::Scene&) {
        manager = &SceneObject::Create("GameManager").AddComponent<GameManager>();
    });
    manager->RestartLevel();
    EXPECT_FALSE(GameManager::inGameplay) << "ended without the result page";
    // The stop event comes from RestartLevel itself, before a frame has run and before the scene
    // is replaced.
    EXPECT_EQ(stopped, 1);
    RunFrames(2);
    // win and skipWasUsed were set by hand above and are static, so loading a scene alone would
    // not clear them. The new manager does.
    EXPECT_FALSE(GameManager::win);
    EXPECT_FALSE(GameManager::skipWasUsed);
    EXPECT_FALSE(GameManager::wasInGameplay);
    EXPECT_EQ(GameManager::Instance(), manager) << "the new scene's manager";

    // The new manager needs its own start routine to finish before it accepts a run.
    RunFrames(3);
    manager->StartGameplay();
    ASSERT_TRUE(GameManager::wasInGameplay);
    // Here the flag must fall through the destruction itself, with no new manager to clear it.
    Engine::DestroyNow(manager->object());
    EXPECT_FALSE(GameManager::wasInGameplay) << "the run went with its scene";
}

TEST_F(GameManagerRunTest, TheSkipButtonResetsOrLeavesTheFinishedBonusLevel) {
    // The columns after the variant are inputs up to missionsDone and expected results from there
    // on. The finished bonus level is left without a hard reset, and a slingshot game with no car
    // has nothing to end. The other two fall through to the hard reset.
    const struct {
        const char* game;
        bool liveOps;
        bool missionsDone;
        bool resets;  ///< Through the hard reset, which asks for push registration.
        bool stillLiveOps;
    } cases[] = {
        {"Marvesh", true, true, false, false},   // Leaves the finished bonus level.
        {"Ombrix", false, false, false, false},  // No car on the slingshot: nothing to end.
        {"Marvesh", false, false, true, false},  // No vehicle to reset softly.
        {"Yarrowen", false, false, true, false},
    };
    LocalNotificationBinding::QSInited();  // The default mode registers on the first hard reset.
    for (const auto& c : cases) {
        SetGame(c.game);
        GameManager::liveOps = c.liveOps;
        StartMain();
        auto& liveOps = SceneObject::Create("LiveOps").AddComponent<LiveOpsManager>();
        liveOps.allMissionsDone = c.missionsDone;
        manager->StartGameplay();
        // Drops the button events of the start, so the exact list below holds only the skip.
        EventManager::sentButtonEvents.clear();
        manager->ButtonSoftResetGameplay();
        EXPECT_TRUE(GameManager::skipWasUsed) << c.game;
        EXPECT_EQ(EventManager::sentButtonEvents, std::vector{EventManager::EventType::SKIP_BUTTON}) << c.game;
        // The registration stands in for the hard reset, which has no flag of its own to check
        // here.
        EXPECT_EQ(LocalNotificationBinding::IsPushRegistered(), c.resets) << c.game;
        EXPECT_EQ(GameManager::liveOps, c.stillLiveOps) << c.game;
        // Put back by hand, because the flag is static and a failed case would otherwise carry it
        // on.
        GameManager::liveOps = false;
    }
}

}  // namespace
