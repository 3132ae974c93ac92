/*
 * Runs a race in "Main", crashes the racer at a chosen time and follows the revive popup to each
 * of its ends: the countdown, a button, a failed video or a watched one. StartRace delivers the
 * countdown settings before the scene is built, and Crash must come before the popup, since it
 * records the time to resume from. The run's state is read from static members of GameManager and
 * ReviveController, which stay when the scene is replaced.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/store.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/bindings/event_manager.hpp"
#include "game/bindings/qs_plugins_binding.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/remote_value.hpp"
#include "game/flow/revive_controller.hpp"
#include "game/modes/gameplay_anim_controller.hpp"
#include "game/screens/board_manager.hpp"
#include "game/screens/question_popup.hpp"
#include "tests/game/flow/flow_test.hpp"

namespace {

using Engine::SceneObject;

class ReviveTest : public FlowTesting::FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        QSPluginsBinding::isInReview = false;
        // The build is the one on the store, so the binding finds it out of review once the framework has started.
        Engine::Store::SetString("_GAME_VERSION_ON_STORE", "1.0.0");
        QSPluginsBinding::IsReady = true;  // The analytics are sent, as once the remote values are in.
        // Static members survive a scene and a test, so both are cleared here. A ReviveTime of 0
        // stands for no crash recorded.
        ReviveController::ItsRevive = false;
        ReviveController::ReviveTime = 0;
        EventManager::sentGameplayEvents.clear();
    }

    /// A race in progress in "Main", with the popup's countdown of `count` seconds; `closes` is the remote text
    /// of the switch that lets the countdown's end close the popup.
    void StartRace(float count, const char* closes) {
        // Remote values are texts, so the count goes through std::to_string: 5 arrives as
        // "5.000000".
        Utils::RemoteValue::RemoteConfigFetchedSuccess({{ReviveController::kTimerCountKey, std::to_string(count)},
                                                        {ReviveController::kTimerCanCloseKey, closes}});
        StartWithScene("Main", [this] {
            // The builder runs again whenever "Main" is loaded. That makes this a count of loads
            // and points the members below at the new scene's objects.
            ++mainLoads;
            SceneObject::Create("Boards").AddComponent<BoardManager>();
            manager = &SceneObject::Create("GameManager").AddComponent<GameManager>();
            SceneObject::Create("Binding").AddComponent<QSPluginsBinding>();
            racer = &SceneObject::Create("Racer").AddComponent<GameplayAnimController>();
            revive = &SceneObject::Create("Revive").AddComponent<ReviveController>();
        });
        // The components get a few frames to start before the race begins.
        RunFrames(3);
        manager->StartGameplay();
        ASSERT_TRUE(GameManager::inGameplay);
    }

    void Crash(float raceTime) {
        // The time must be set before SaveReviveTime, which derives the resume time from it. Half
        // of the track keeps the finish out of play.
        racer->SetCurrentTime(raceTime);
        racer->SetCurrentNormalizedTime(0.5f);
        racer->SetIsDestroyed(true);
        revive->SaveReviveTime();
    }

    int mainLoads = 0;
    GameManager* manager = nullptr;
    GameplayAnimController* racer = nullptr;
    ReviveController* revive = nullptr;
};

TEST_F(ReviveTest, AReviveIsOfferedOnlyForACrashWellIntoTheFirstTry) {
    StartRace(5, "False");
    Crash(1.4f);
    // The resume point lies 0.75 seconds before the crash: 1.4 gives 0.65, and 1.6 below gives
    // 0.85. A revive is refused for the first and offered for the second.
    EXPECT_FLOAT_EQ(ReviveController::ReviveTime, 0.65f);
    EXPECT_FALSE(revive->CanUseRevive()) << "too early in the race";
    Crash(1.6f);
    EXPECT_FLOAT_EQ(ReviveController::ReviveTime, 0.85f);
    EXPECT_TRUE(revive->CanUseRevive());

    // From here each condition is broken alone and put right again before the next, so each
    // refusal has a single cause.
    racer->SetCurrentNormalizedTime(0.996f);
    EXPECT_FALSE(revive->CanUseRevive()) << "at the finish";
    racer->SetCurrentNormalizedTime(0.5f);
    GameManager::skipWasUsed = true;
    EXPECT_FALSE(revive->CanUseRevive()) << "after the skip button";
    GameManager::skipWasUsed = false;
    ReviveController::ItsRevive = true;
    EXPECT_FALSE(revive->CanUseRevive()) << "one revive a run";
}

TEST_F(ReviveTest, AClosingCountdownEndsTheRunWithTheResultPage) {
    StartRace(1, "True");
    Crash(3);
    revive->ShowReviewPopup();
    EXPECT_TRUE(revive->IsShown());
    // The countdown lasts 1 second: after 0.9 the run still goes on, and after 1.4 in all it has
    // ended.
    RunSeconds(0.9);
    EXPECT_TRUE(GameManager::inGameplay);
    RunSeconds(0.5);
    EXPECT_FALSE(revive->IsShown());
    EXPECT_FALSE(GameManager::inGameplay);
    EXPECT_TRUE(BoardManager::Instance()->CurrentBoardIs(BoardManager::Board::resultPage));
}

TEST_F(ReviveTest, AnOpenCountdownWaitsForAButton) {
    StartRace(1, "1");  // Not a boolean: the scene's default, which keeps the popup open.
    Crash(3);
    revive->ShowReviewPopup();
    // Three times the countdown, so its end has passed without closing anything.
    RunSeconds(3);
    EXPECT_TRUE(revive->IsShown());
    EXPECT_TRUE(GameManager::inGameplay);
    revive->ButtonNO();
    EXPECT_FALSE(revive->IsShown());
    EXPECT_FALSE(GameManager::inGameplay);
}

TEST_F(ReviveTest, AMessageBoxHoldsTheCountdown) {
    StartRace(1, "True");
    Crash(3);
    // The flag is static and is set by hand, as no message box is created here. It has to be up
    // before the popup opens.
    QuestionPopup::IsShowed = true;
    revive->ShowReviewPopup();
    RunSeconds(3);
    EXPECT_TRUE(GameManager::inGameplay) << "not while the box is up";
    QuestionPopup::IsShowed = false;
    // Had the 3 seconds counted, the run would be over by now. The countdown of 1 second starts
    // once the box is gone: 0.5 isn't enough, 1.5 in all is.
    RunSeconds(0.5);
    EXPECT_TRUE(GameManager::inGameplay) << "a fresh countdown after the box";
    RunSeconds(1);
    EXPECT_FALSE(GameManager::inGameplay);
}

TEST_F(ReviveTest, AFailedVideoBringsThePopupBackAndAWatchedOneReloadsTheRace) {
    StartRace(5, "true");
    Crash(3);
    revive->ShowReviewPopup();
    // Accepting hides the popup and asks for the video, but the run isn't over: the video's
    // outcome decides what comes next.
    revive->ButtonYES();
    EXPECT_FALSE(revive->IsShown());
    EXPECT_EQ(QSPluginsBinding::lastShownVideo, QSPluginsBinding::BonusType::game_revive);
    revive->DoReviveFail();
    RunFrames(5);
    EXPECT_TRUE(revive->IsShown()) << "only a button or the countdown ends the run";
    EXPECT_TRUE(GameManager::inGameplay);

    ReviveController::ReviveTime = 0;  // No crash recorded: the resume time is taken now.
    // The resume time follows the same rule as after a crash: 10 - 0.75 = 9.25.
    racer->SetCurrentTime(10);
    revive->DoReviveSuccess();
    EXPECT_TRUE(ReviveController::ItsRevive);
    EXPECT_FLOAT_EQ(ReviveController::ReviveTime, 9.25f);
    ASSERT_FALSE(EventManager::sentGameplayEvents.empty());
    EXPECT_EQ(EventManager::sentGameplayEvents.back(), EventManager::EventType::REVIVE);
    // The reload takes effect in the frames that follow. `revive` and `racer` then point at the
    // new scene's components, while the static ItsRevive carries the revive over.
    RunFrames(2);
    EXPECT_EQ(mainLoads, 2) << "Main was loaded again";
    EXPECT_TRUE(ReviveController::ItsRevive) << "and it is a revived run";
}

}  // namespace
