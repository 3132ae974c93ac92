#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio_source.hpp"
#include "engine/core/store.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/economy/wallet/car_parameter_manager.hpp"
#include "game/economy/wallet/coins_manager.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/game_tutorial.hpp"
#include "game/screens/board_manager.hpp"
#include "game/screens/pre_gameplay_board.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"
#include "tests/game/flow/flow_test.hpp"

namespace {

using Engine::SceneObject;
using Engine::Store;

class GameTutorialTest : public FlowTesting::FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        // The run's end flags are process-wide: one test's stop or hit would end the next one's hand at once.
        RearWheelDrive::carStopped = false;
        RearWheelDrive::firstHitDone = false;
        GameManager::liveOps = false;
    }
    void TearDown() override {
        GameManager::liveOps = false;
        FlowTest::TearDown();
    }

    /// "Main" with its manager, wallet and upgrades; every upgrade level costs `price`.
    void StartMain(int endedRuns, int coins, int price = 90) {
        Store::SetInt("attemptsEndCounter", endedRuns);
        Store::SetString("coinsValueString", std::to_string(coins));
        StartWithScene("Main", [this, price] {
            SceneObject::Create("Boards").AddComponent<BoardManager>();
            manager = &SceneObject::Create("GameManager").AddComponent<GameManager>();
            wallet = &SceneObject::Create("Wallet").AddComponent<CoinsManager>();
            auto& upgradesObject = SceneObject::Create("Upgrades");
            upgradesObject.SetActive(false);
            upgrades = &upgradesObject.AddComponent<CarParameterManager>();
            upgrades->priceCurve = Engine::Curve::Constant(0, 199, static_cast<float>(price));
            upgradesObject.SetActive(true);
        });
        RunFrames(3);
    }

    GameTutorial& AddTutorial() {
        auto& object = SceneObject::Create("Tutorial");
        blocker = &SceneObject::Create("Blocker");
        blocker->SetActive(false);
        object.SetActive(false);
        auto& tutorial = object.AddComponent<GameTutorial>();
        tutorial.thirdTutorialBlockInputs = {*blocker};
        object.SetActive(true);
        return tutorial;
    }

    GameManager* manager = nullptr;
    CoinsManager* wallet = nullptr;
    CarParameterManager* upgrades = nullptr;
    SceneObject* blocker = nullptr;
};

TEST_F(GameTutorialTest, TheFirstRunMovesOnlyWhileTheScreenIsHeld) {
    StartMain(0, 0);
    Engine::Time::SetScale(0.8f);
    AddTutorial();
    EXPECT_TRUE(GameTutorial::IsHandTutorialEnabled);
    EXPECT_TRUE(GameTutorial::IsAnyTutorialEnabled);
    manager->StartGameplay();
    RunFrames(2);
    EXPECT_EQ(Engine::Time::Scale(), 0) << "let go: the game waits";
    RunFrames(60);
    EXPECT_LT(Engine::AudioListener::Volume(), 0.01f) << "and the sound fades out";
    Engine::Input::PressAt({0.5f, 0.5f});
    RunFrames(2);
    EXPECT_FLOAT_EQ(Engine::Time::Scale(), 0.8f) << "held: the previous time scale";
    Engine::Input::Release();
    RunFrames(2);
    EXPECT_EQ(Engine::Time::Scale(), 0);

    RearWheelDrive::carStopped = true;
    RunFrames(1);
    EXPECT_FALSE(GameTutorial::IsHandTutorialEnabled);
    EXPECT_FLOAT_EQ(Engine::Time::Scale(), 0.8f) << "the end restores time";
    EXPECT_FLOAT_EQ(Engine::AudioListener::Volume(), 1) << "and sound";
}

TEST_F(GameTutorialTest, AVideoThatStopsTimeAsTheHandComesUpLeavesItGoingOnceOver) {
    // A video stops time while it plays. The hand coming up in that moment takes the stopped time for the one to
    // go back to; once the video has set time going again, a touch must not stop it for the rest of the run.
    StartMain(0, 0);
    AddTutorial();
    manager->StartGameplay();
    Engine::Input::PressAt({0.5f, 0.5f});
    RunFrames(2);
    ASSERT_EQ(Engine::Time::Scale(), 1);
    Engine::Input::Release();
    Engine::Time::SetScale(0);  // The video starts in the frame that lets go.
    RunFrames(2);
    Engine::Time::SetScale(1);  // It has ended.
    RunFrames(1);
    Engine::Input::PressAt({0.5f, 0.5f});
    RunFrames(2);
    EXPECT_EQ(Engine::Time::Scale(), 1) << "held: the run goes on";
    Engine::Input::Release();
    RunFrames(2);
    EXPECT_EQ(Engine::Time::Scale(), 0) << "let go: the hand stops it as ever";
    Engine::Input::PressAt({0.5f, 0.5f});
    RunFrames(2);
    EXPECT_EQ(Engine::Time::Scale(), 1);
    Engine::Input::Release();
}

TEST_F(GameTutorialTest, TheSecondRunsHandEndsAtTheFirstHit) {
    StartMain(1, 0);
    AddTutorial();
    EXPECT_TRUE(GameTutorial::IsSecondTutorialEnabled);
    manager->StartGameplay();
    RunFrames(2);
    EXPECT_EQ(Engine::Time::Scale(), 0);
    RearWheelDrive::firstHitDone = true;
    RunFrames(1);
    EXPECT_FALSE(GameTutorial::IsHandTutorialEnabled);
    EXPECT_EQ(Engine::Time::Scale(), 1);
}

TEST_F(GameTutorialTest, TheBonusLevelRunsWithoutTheHand) {
    // The bonus level is taken from a scene whose second run's hand is due. Its slingshot is pulled and let go: a
    // hand that stopped time on the let-go would freeze the car as the band fires it.
    StartMain(1, 0);
    AddTutorial();
    ASSERT_TRUE(GameTutorial::IsHandTutorialEnabled);
    GameManager::liveOps = true;
    Engine::Time::SetScale(1.4f);
    manager->StartGameplay();
    RunFrames(2);
    EXPECT_FALSE(GameTutorial::IsHandTutorialEnabled);
    EXPECT_FLOAT_EQ(Engine::Time::Scale(), 1.4f) << "nobody holds: the bonus level's time goes on";
    Engine::Input::PressAt({0.5f, 0.5f});
    RunFrames(2);
    Engine::Input::Release();
    RunFrames(2);
    EXPECT_FLOAT_EQ(Engine::Time::Scale(), 1.4f) << "let go: the car flies";
    EXPECT_FLOAT_EQ(Engine::AudioListener::Volume(), 1);
}

TEST_F(GameTutorialTest, ABonusLevelSceneStartsNoTutorialOfItsRuns) {
    // Each mission of the bonus level reloads "Main" with the mode still on, and its runs count. On the count of
    // the upgrade hint its covers would keep the bonus level's play menu out of reach: no upgrade buttons show there.
    for (const int endedRuns : {0, 1, 2}) {
        GameManager::liveOps = true;
        StartMain(endedRuns, 0);
        AddTutorial();
        EXPECT_FALSE(GameTutorial::IsAnyTutorialEnabled) << endedRuns;
        EXPECT_FALSE(GameTutorial::IsHandTutorialEnabled) << endedRuns;
        EXPECT_FALSE(GameTutorial::IsThirdTutorialEnabled) << endedRuns;
        EXPECT_FALSE(blocker->ActiveSelf()) << endedRuns;
        EXPECT_EQ(wallet->CoinsValue(), 0u) << endedRuns << ": nothing granted for upgrades not asked for";
    }
    // Back in the normal game the same count brings the hint.
    GameManager::liveOps = false;
    StartMain(2, 0);
    AddTutorial();
    EXPECT_TRUE(GameTutorial::IsThirdTutorialEnabled);
}

TEST_F(GameTutorialTest, TheBonusLevelsMenuAfterTwoRunsIsNoUpgradeLesson) {
    // Two runs ended, the second in the bonus level: its next mission's menu has no upgrade buttons, and the
    // upgrade lesson that waited for both to be bought there once held the start for good.
    GameManager::liveOps = true;
    StartMain(2, 500);
    AddTutorial();
    EXPECT_FALSE(GameTutorial::IsThirdTutorialEnabled);
    EXPECT_FALSE(blocker->ActiveSelf()) << "nothing blocks the drawing panel";
    manager->StartGameplay();
    EXPECT_TRUE(GameManager::inGameplay);
}

TEST_F(GameTutorialTest, TheThirdTutorialGrantsWhatTheUpgradesStillCost) {
    // Input is blocked but for the upgrade buttons: a balance short of both upgrades would leave the player stuck,
    // even when it covers one of them.
    const struct {
        int coins;
        int granted;
    } cases[] = {{50, 180}, {100, 180}, {179, 180}, {180, 0}, {500, 0}};
    for (const auto& c : cases) {
        StartMain(2, c.coins);
        AddTutorial();
        EXPECT_TRUE(GameTutorial::IsThirdTutorialEnabled) << c.coins;
        EXPECT_TRUE(blocker->ActiveSelf()) << c.coins;
        EXPECT_EQ(wallet->CoinsValue(), static_cast<uint32_t>(c.coins + c.granted)) << c.coins;
    }
}

TEST_F(GameTutorialTest, TheThirdTutorialStartsTheRunOnceBothUpgradesAreBought) {
    Store::SetInt("engineUpgradeIndex", 1);
    StartMain(2, 0);
    auto& tutorial = AddTutorial();
    EXPECT_TRUE(GameTutorial::IsThirdTutorialEnabled);
    EXPECT_EQ(wallet->CoinsValue(), 90u) << "only the boost is left to buy";
    manager->StartGameplay();
    EXPECT_FALSE(GameManager::inGameplay) << "the run waits for the tutorial";

    CarParameterManager::BoostUpgradeEvent.Raise(1);
    EXPECT_FALSE(GameTutorial::IsThirdTutorialEnabled);
    EXPECT_FALSE(blocker->ActiveSelf());
    EXPECT_TRUE(GameManager::inGameplay);
    EXPECT_TRUE(GameTutorial::IsHandTutorialEnabled) << "the hand comes along";

    Engine::DestroyNow(tutorial.object());
    EXPECT_FALSE(GameTutorial::IsAnyTutorialEnabled);
    EXPECT_FALSE(GameTutorial::IsHandTutorialEnabled);
}

TEST_F(GameTutorialTest, TheRunStartedByTheUpgradeHintTakesDownTheMenusTapToPlay) {
    // On a level's first attempt, and on every menu of the 2D games, the menu waits for its tap to play; the run
    // that the upgrades start must not leave it up over the run.
    Store::SetInt("engineUpgradeIndex", 1);
    StartMain(2, 0);
    auto& preRunObject = SceneObject::Create("PreRun");
    auto& tapToPlay = SceneObject::Create("TapToPlay");
    preRunObject.AddComponent<PreGameplayBoard>().tapToPlay = tapToPlay;
    AddTutorial();
    ASSERT_TRUE(GameTutorial::IsThirdTutorialEnabled);
    CarParameterManager::BoostUpgradeEvent.Raise(1);
    ASSERT_TRUE(GameManager::inGameplay);
    EXPECT_FALSE(tapToPlay.ActiveSelf());
}

TEST_F(GameTutorialTest, NoThirdTutorialOnceBothUpgradesAreOwned) {
    Store::SetInt("engineUpgradeIndex", 1);
    Store::SetInt("tiresUpgradeIndex", 1);
    StartMain(2, 0);
    auto& tutorial = AddTutorial();
    EXPECT_FALSE(GameTutorial::IsThirdTutorialEnabled);
    EXPECT_FALSE(GameTutorial::IsAnyTutorialEnabled);
    EXPECT_EQ(wallet->CoinsValue(), 0u);
    CarParameterManager::EngineUpgradeEvent.Raise(2);
    EXPECT_FALSE(GameManager::inGameplay) << "no handler left behind";
    static_cast<void>(tutorial);
}

}  // namespace
