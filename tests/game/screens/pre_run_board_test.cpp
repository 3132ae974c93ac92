// The pre-run board and its launch-power dial: the option buttons and their powers, the locked options and their
// videos, the one start of a scene, and the needle's reading.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/curve.hpp"
#include "engine/core/store.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/graphic.hpp"
#include "game/bindings/qs_plugins_binding.hpp"
#include "game/economy/wallet/coins_manager.hpp"
#include "game/flow/debug_controller.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/level_select_controller.hpp"
#include "game/screens/board_manager.hpp"
#include "game/screens/gui_rect_anim.hpp"
#include "game/screens/power_indicator.hpp"
#include "game/screens/pre_gameplay_board.hpp"
#include "tests/engine/ui/ui_test.hpp"

namespace {

using Engine::SceneObject;
using Engine::Store;

class PreRunBoardTest : public Engine::Testing::UiTest {
protected:
    // Sets static values that outlive a single test. Without this, a power or a review flag left
    // by one test would change the result of the next.
    void SetUp() override {
        UiTest::SetUp();
        DebugController::SetDebugValue(DebugValueType::HUD_ENABLED, true);
        QSPluginsBinding::isInReview = false;
        PowerIndicator::power = 1;
    }

    /// A menu with three option buttons, buttons 1 and 2 carrying a video badge.
    void Build(std::function<void(PreGameplayBoard&)> configure = {}) {
        // The builder makes the managers before the board that works with them. configure runs
        // last, when the buttons are already in the board's lists but the scene has not yet run a
        // frame, so its settings are there from the first one.
        StartCanvas([this, configure] {
            SceneObject::Create("Boards").AddComponent<BoardManager>();
            manager = &SceneObject::Create("GameManager").AddComponent<GameManager>();
            wallet = &SceneObject::Create("Wallet").AddComponent<CoinsManager>();
            binding = &SceneObject::Create("Binding").AddComponent<QSPluginsBinding>();
            auto& root = Box("PreRun", {0.5f, 0.5f}, {}, {540, 960});
            board = &root.object().AddComponent<PreGameplayBoard>();
            // The options stand at x = -150, 0 and 150, so option 0 begins away from the centre;
            // the first-run test relies on that.
            for (int i = 0; i < 3; ++i) {
                auto& button = Box(("Option" + std::to_string(i)).c_str(), {0.5f, 0.5f}, {-150.0f + 150 * i, 0}, {120, 120},
                                   &root.object());
                button.object().AddComponent<Engine::Image>();
                board->preGameplayButtonsGuiAnims.emplace_back(button.object().AddComponent<GuiRectAnim>());
                board->preGameplayButtonsGameObjects.emplace_back(button.object());
                auto& badge = SceneObject::Create("Badge", &button.object());
                badge.SetActive(i > 0);
                board->adBadges.emplace_back(badge);
            }
            if (configure) {
                configure(*board);
            }
        });
        RunFrames(3);  // The manager shows its first screen.
        // ASSERT_TRUE leaves the function with a plain return, so Build() has to return void.
        ASSERT_TRUE(manager->IsInited());
        QSPluginsBinding::isInReview = false;  // The binding starts in review until it has read the versions.
    }

    // Borrowed pointers: the scene owns the objects. They are null until a builder sets them, and
    // the dial's builder sets only the manager and the wallet.
    GameManager* manager = nullptr;
    CoinsManager* wallet = nullptr;
    QSPluginsBinding* binding = nullptr;
    PreGameplayBoard* board = nullptr;
};

TEST_F(PreRunBoardTest, AChosenOptionSetsItsPowerAndStartsTheRunOnce) {
    // Stored before Build(), so the manager starts with three runs behind it. That keeps the board
    // out of its first-run form and lets the test see the count go from 3 to 4.
    Store::SetInt("attemptsCounter", 3);
    // Unlocks option 1 on level 0 ahead of time, so pressing it asks for no video.
    Store::SetInt(PreGameplayBoard::UnlockKey(1, 0), 1);
    Build();
    board->StartPreGameplay();
    EXPECT_TRUE(board->isShown);
    EXPECT_FALSE(board->adBadges[1]->ActiveSelf()) << "an unlocked option loses its badge";
    EXPECT_TRUE(board->adBadges[2]->ActiveSelf());

    board->PreButtonAction(1);
    // Each option has a power of its own: 1.075 for option 1 here, 1.15 for option 2 in the next
    // test.
    EXPECT_FLOAT_EQ(PowerIndicator::power, 1.075f);
    EXPECT_TRUE(GameManager::inGameplay);
    EXPECT_FALSE(board->isShown);
    EXPECT_EQ(board->LastButtonIndex(), 1);
    EXPECT_EQ(GameManager::AttemptsCounter(), 4);

    board->StartGameplay();  // The tap-to-play after the button: the one start is used up.
    EXPECT_EQ(GameManager::AttemptsCounter(), 4);
}

TEST_F(PreRunBoardTest, ALockedOptionAsksForAVideoAndIsStoredPerLevelWhenWatched) {
    Store::SetInt("attemptsCounter", 3);
    Build();
    board->StartPreGameplay();
    // Set after Build(), so that the binding's own start cannot overwrite it.
    QSPluginsBinding::IsInitialized = true;
    wallet->AddTickets(1, true, false);  // A ticket grants the video at once.
    // The first press on a locked option only unlocks it. The ticket makes the answer come within
    // the call, so the results can be read without running frames.
    board->PreButtonAction(2);
    EXPECT_EQ(QSPluginsBinding::lastShownVideo, QSPluginsBinding::BonusType::specialHit);
    EXPECT_FALSE(GameManager::inGameplay) << "a locked option does not start the run";
    // The key is spelled out here, option 2 on level 0, so a change of its format, which would
    // lose the unlocks players have stored, makes the test fail.
    EXPECT_EQ(Store::GetInt("h2l0", 0), 1);
    EXPECT_FALSE(board->adBadges[2]->ActiveSelf());
    EXPECT_TRUE(board->IsButtonUnlocked(2));
    EXPECT_FLOAT_EQ(PowerIndicator::power, 1.0f) << "the power waits for the choice";

    // The same press now finds the option unlocked, so it sets the power and starts the run.
    board->PreButtonAction(2);
    EXPECT_FLOAT_EQ(PowerIndicator::power, 1.15f);
    EXPECT_TRUE(GameManager::inGameplay);
}

TEST_F(PreRunBoardTest, AFailedVideoLeavesTheOptionLockedAndInReviewNothingIsLocked) {
    Store::SetInt("attemptsCounter", 3);
    Build();
    board->StartPreGameplay();
    QSPluginsBinding::IsInitialized = false;  // The binding reports a failure at once.
    board->PreButtonAction(1);
    // Nothing is stored after a failure, so the option stays locked and can be pressed again.
    EXPECT_EQ(Store::GetInt("h1l0", 0), 0);
    EXPECT_TRUE(board->adBadges[1]->ActiveSelf());
    EXPECT_FALSE(GameManager::inGameplay);

    QSPluginsBinding::isInReview = true;
    // The badges are worked out when the board is set up, so it has to be set up again for the
    // changed flag to show.
    board->Init();
    EXPECT_FALSE(board->adBadges[1]->ActiveSelf());
    EXPECT_FALSE(board->adBadges[2]->ActiveSelf());
    board->PreButtonAction(2);
    EXPECT_TRUE(GameManager::inGameplay) << "no video asked in review";
}

TEST_F(PreRunBoardTest, TheFirstRunOffersOnlyTheFirstOptionCentredAndLarger) {
    // No attempts are stored here, which makes this the first run; the flag asks for the centred
    // layout.
    Build([](PreGameplayBoard& b) { b.hardcodedCenterFirstItemOnFirstAttempt = true; });
    auto& first = board->preGameplayButtonsGameObjects[0]->transform();
    // Copied before the board is started, because the start enlarges the option and the check
    // needs the size from before.
    const auto scale = first.LocalScale();
    board->StartPreGameplay();
    EXPECT_FALSE(board->preGameplayButtonsGameObjects[1]->ActiveSelf());
    EXPECT_FALSE(board->preGameplayButtonsGameObjects[2]->ActiveSelf());
    // The option was built at x = -150, so the board has really moved it.
    EXPECT_FLOAT_EQ(first.LocalPosition().x, 0);
    EXPECT_FLOAT_EQ(first.LocalScale().x, scale.x * 1.5f);
    board->PreButtonAction(0);
    EXPECT_FALSE(board->preGameplayButtonsGameObjects[0]->ActiveSelf()) << "choosing it removes it";
    EXPECT_TRUE(GameManager::inGameplay);
}

TEST_F(PreRunBoardTest, PressingTheChosenOptionAgainStartsAndADifferentOneStartsLater) {
    Store::SetInt("attemptsCounter", 3);
    Store::SetInt(PreGameplayBoard::UnlockKey(1, 0), 1);
    Build([](PreGameplayBoard& b) {
        // With the start on press switched off, choosing an option leaves the run waiting; the
        // second setting lets a press on the option already chosen start it.
        b.startLevelOnButtonDown = false;
        b.actionOnButtonDownIfSelected = true;
    });
    board->PreButtonAction(0);
    EXPECT_FALSE(GameManager::inGameplay);
    // Only option 1 was unlocked, so this press must neither start the run nor take the choice
    // away from option 0, which the next press depends on.
    board->PreButtonActionDown(2);  // Locked: ignored.
    board->PreButtonActionDown(0);
    EXPECT_TRUE(GameManager::inGameplay);
}

TEST_F(PreRunBoardTest, ForcedShotAfterAPressWaitsForItsDelayOnADifferentOption) {
    Store::SetInt("attemptsCounter", 3);
    Store::SetInt(PreGameplayBoard::UnlockKey(1, 0), 1);
    Build([](PreGameplayBoard& b) {
        b.startLevelOnButtonDown = false;
        b.forceShootAfterClick = true;
        // The checks stand on both sides of this delay, at 0.3 s and at 0.6 s after the press.
        b.forceShootAfterClickDelay = 0.5f;
    });
    board->PreButtonActionDown(1);
    EXPECT_FALSE(GameManager::inGameplay);
    // This second press must neither start the run early nor disturb the pending start.
    board->PreButtonActionDown(0);  // Presses are blocked now.
    RunSeconds(0.3);
    EXPECT_FALSE(GameManager::inGameplay);
    RunSeconds(0.3);
    EXPECT_TRUE(GameManager::inGameplay);
}

TEST_F(PreRunBoardTest, AStartTheManagerRefusesKeepsTheBoardsOneStart) {
    Store::SetInt("attemptsCounter", 3);
    Build();
    // While a level controller is present and its level is not loaded, the manager refuses to
    // start. The next line makes sure that this is the state being tested.
    auto& levels = SceneObject::Create("Levels").AddComponent<LevelSelectController>();
    ASSERT_FALSE(levels.IsLevelLoaded());
    board->StartGameplay();
    EXPECT_FALSE(GameManager::inGameplay) << "the level is still loading";
    // The board may use up its one start only when the manager has accepted it; otherwise a
    // refused start would leave the player on a board that can no longer start anything.
    EXPECT_TRUE(board->allowStartGameplay);
    EXPECT_TRUE(board->isShown);

    // Removed at once, not at the end of the frame, since the next start follows directly and must
    // no longer find a level to wait for.
    Engine::DestroyNow(levels.object());
    board->StartGameplay();
    EXPECT_TRUE(GameManager::inGameplay);
    EXPECT_FALSE(board->allowStartGameplay);
}

TEST_F(PreRunBoardTest, ATapOfTheRunningBoardThatTheManagerRefusesLeavesTheTapUpForAnother) {
    // The board that runs by itself offers its tap once; an option tapped just before it loads another vehicle,
    // and the start that comes while it loads is refused.
    Store::SetInt("attemptsCounter", 3);
    GuiRectAnim* tap = nullptr;
    Build([&](PreGameplayBoard& running) {
        // The board then goes through its sequence by itself and ends by offering the tap.
        running.bypassPreGameplayBoard = true;
        running.startLevelOnButtonDown = false;  // An option only chooses; the tap starts.
        auto& panel = Box("TapToPlay", {0.5f, 0.5f}, {}, {540, 960});
        tap = &panel.object().AddComponent<GuiRectAnim>();
        running.tapToPlayAnim = *tap;
        running.tapToShootGuiAnim = *tap;  // The hint is the tap's own panel, which the tap hides.
    });
    RunSeconds(6);
    ASSERT_TRUE(tap->show) << "the sequence offers the tap";
    // Added only after the tap is up, so that loading holds back the start and not the sequence
    // before it.
    auto& levels = SceneObject::Create("Levels").AddComponent<LevelSelectController>();
    // This is the tap. It hides the panel before the start is tried, so after a refusal the panel
    // has to be brought back or there would be nothing left to tap.
    board->StartPreGameplayIstrandKerbol();
    RunSeconds(1);
    ASSERT_FALSE(GameManager::inGameplay) << "the level is still loading";
    EXPECT_TRUE(tap->show) << "the tap is up again";
    EXPECT_TRUE(board->isShown);

    Engine::DestroyNow(levels.object());
    board->StartPreGameplayIstrandKerbol();
    RunSeconds(1);
    EXPECT_TRUE(GameManager::inGameplay) << "the next tap starts the run";
    EXPECT_FALSE(tap->show);
}

// Takes over the static resets and the pointers of the board's fixture but builds its own scene
// with Dial(). That scene has no board and no binding, so both pointers stay null in these tests.
class PowerDialTest : public PreRunBoardTest {
protected:
    PowerIndicator& Dial(std::function<void(PowerIndicator&)> configure = {}) {
        PowerIndicator* dial = nullptr;
        StartCanvas([&] {
            SceneObject::Create("Boards").AddComponent<BoardManager>();
            manager = &SceneObject::Create("GameManager").AddComponent<GameManager>();
            wallet = &SceneObject::Create("Wallet").AddComponent<CoinsManager>();
            auto& rect = Box("Dial", {0.5f, 0.5f}, {}, {300, 300});
            rect.object().AddComponent<GuiRectAnim>();
            dial = &rect.object().AddComponent<PowerIndicator>();
            // Turns the needle's position into an angle in a straight line: t = 0 gives 0, t = 0.5
            // gives 30 and t = 1 gives 60 degrees.
            dial->angleCurve = Engine::Curve::Linear(0, 0, 1, 60);
            dial->indicator = rect.object().transform();
            // Runs after the defaults above, so a test can replace any of them before the first
            // frame.
            if (configure) {
                configure(*dial);
            }
        });
        RunFrames(3);
        return *dial;
    }
};

TEST_F(PowerDialTest, TheNeedleReadsFullPowerAtTheCentreAndHalfAtTheEnd) {
    auto& dial = Dial();
    struct Case {
        float t;
        float power;
    };
    // The reading halfway is 0.76, not the 0.75 midway between the two ends, so a plain blend of
    // the ends would fail here.
    for (const Case c : {Case{0, 1.0f}, Case{1, 0.5f}, Case{0.5f, 0.76f}}) {
        dial.t = c.t;
        // Called by hand with no frame in between, so the swing cannot move t away from the value
        // just set.
        dial.CalculatePower();
        EXPECT_NEAR(PowerIndicator::power, c.power, 1e-5f) << c.t;
    }
    dial.powerFromCurve = true;
    dial.minPower = 0;
    dial.maxPower = 1;
    // The curve gives 0.05 at each point, and with a range from 0 to 1 the power would be 0.05 as
    // well; the lower limit lifts it to 0.1.
    dial.powerCurve = Engine::Curve::Constant(0, 1, 0.05f);
    dial.CalculatePower();
    EXPECT_FLOAT_EQ(PowerIndicator::power, 0.1f) << "never below a tenth";
}

TEST_F(PowerDialTest, ACentredNeedleAtTheStartPaysTheBonusAndFreezes) {
    // At speed 0 the needle is still in the centre after the frames that Dial() runs, so the start
    // is sure to be a perfect one.
    auto& dial = Dial([](PowerIndicator& d) { d.speed = 0; });
    EXPECT_EQ(dial.perfectHitCoins, 100) << "at least 100 without upgrades";
    // Shows that the wallet is empty, so the coins found later can only come from the bonus.
    ASSERT_FALSE(wallet->HasCoins(1, false, false));
    manager->StartGameplay();
    ASSERT_TRUE(GameManager::inGameplay);
    EXPECT_TRUE(dial.gameplayStarted);
    EXPECT_FLOAT_EQ(PowerIndicator::power, 1.0f);
    EXPECT_TRUE(wallet->HasCoins(100, false, false));
    // Together with the line before, this fixes the balance at exactly 100, so a bonus paid twice
    // would be noticed.
    EXPECT_FALSE(wallet->HasCoins(101, false, false));
    const float t = dial.t;
    RunFrames(5);
    EXPECT_EQ(dial.t, t) << "frozen";
}

TEST_F(PowerDialTest, TheNeedleSwingsInGameTime) {
    auto& dial = Dial();
    RunSeconds(0.5);
    EXPECT_GT(dial.t, 0.4f);
    // Past t = 0.4 the curve gives more than 24 degrees, so 20 leaves some room.
    EXPECT_GT(dial.currentAngle, 20.0f);
    // The object itself must turn, not only the stored angle. The curve stays between 0 and 60
    // degrees, so the angle read back does not wrap around.
    EXPECT_NEAR(dial.transform().LocalEulerAngles().z, dial.currentAngle, 0.1f);
}

}  // namespace
