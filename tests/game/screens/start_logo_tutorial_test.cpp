// The start logo (its show-once rule, the remote durations, its wait for the framework and its fade) and the
// upgrade tutorial of the first two runs.

#include <gtest/gtest.h>

#include <limits>

#include "engine/audio/audio_source.hpp"
#include "engine/core/store.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"
#include "framework/core/core.hpp"
#include "game/bindings/qs_plugins_binding.hpp"
#include "game/economy/wallet/car_parameter_manager.hpp"
#include "game/economy/wallet/coins_manager.hpp"
#include "game/flow/debug_controller.hpp"
#include "game/flow/game_manager.hpp"
#include "game/screens/board_manager.hpp"
#include "game/screens/button_widgets.hpp"
#include "game/screens/gui_rect_anim.hpp"
#include "game/screens/simple_tutorial.hpp"
#include "game/screens/start_logo_controller.hpp"
#include "game/screens/upgrade_button.hpp"
#include "game/flow/remote_value.hpp"
#include "tests/game/economy/economy_test.hpp"
#include "tests/game/flow/flow_test.hpp"

namespace {

using Engine::Store;
using EconomyTests::MultiProjectTypeEnum;

// Fixture for the start logo. Its memory outlives a logo object in two places: static flags
// (`IsShowed`, `itWasCalledBefore`) and the stored `_GAME_START_LOGO_*` keys. A scene reload is
// played by building another logo, a new launch by clearing `itWasCalledBefore` as well.
class StartLogoTest : public FlowTesting::FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();  // The framework stays down until a test says otherwise.
        StartWithScene("Main");
    }
    // Builds a new logo on the shared canvas and runs one frame, so the controller has started and
    // counted a step on return. Stored and remote values must be in place before the call. `group`
    // then points at the newest logo's group.
    StartLogoController& Logo() {
        if (!canvas) {
            canvas = &Engine::SceneObject::Create("Canvas");
            canvas->AddComponent<Engine::Canvas>();
        }
        auto& object = Engine::SceneObject::Create("Logo", canvas);
        group = &object.AddComponent<Engine::CanvasGroup>();
        auto& logo = object.AddComponent<StartLogoController>();
        RunFrames(1);
        return logo;
    }
    /// Frames until the logo's object switches itself off.
    int FramesUntilGone(StartLogoController& logo, int limit = 400) {
        // Counts from 1, so the result includes the frame that switched the object off. If the
        // limit passes first the result is -1, which a check for more than 0 catches.
        for (int frame = 1; frame <= limit; ++frame) {
            RunFrames(1);
            if (!logo.object().ActiveSelf()) {
                return frame;
            }
        }
        return -1;
    }
    // Values pile up in `remote` and the whole map is delivered on each call, so a second key
    // arrives together with the first.
    void SetRemote(const std::string& key, const std::string& value) {
        remote[key] = value;
        Utils::RemoteValue::RemoteConfigFetchedSuccess(remote);
    }
    Utils::RemoteValue::RemoteValues remote;
    Engine::SceneObject* canvas = nullptr;
    Engine::CanvasGroup* group = nullptr;
};

TEST_F(StartLogoTest, TheFirstLaunchShowsTheLogoOnceAndTheNextLaunchOnlyWhenTheRemoteSaysSo) {
    auto& logo = Logo();
    EXPECT_TRUE(StartLogoController::IsShowed);
    EXPECT_EQ(Store::GetInt("_GAME_START_LOGO_ENABLED", -1), 0) << "later launches need the remote switch";
    EXPECT_FLOAT_EQ(Engine::AudioListener::Volume(), 0);
    Engine::DestroyNow(logo.object());

    auto& again = Logo();  // A reload of the scene in the same process.
    EXPECT_FALSE(StartLogoController::IsShowed);
    EXPECT_FALSE(again.object().ActiveSelf());

    // Clearing the flag leaves the stored 0 in place, so the third logo is turned away by the
    // store and not by the flag.
    StartLogoController::itWasCalledBefore = false;  // The next launch.
    Engine::DestroyNow(again.object());
    auto& next = Logo();
    EXPECT_FALSE(next.object().ActiveSelf()) << "stored 0 and no remote values yet";
}

TEST_F(StartLogoTest, RemoteDurationsAreClampedAndStoredForTheNextLaunch) {
    SetRemote("_GAME_START_LOGO_ENABLED", "True");
    SetRemote("_GAME_START_LOGO_DURATION", "10");
    SetRemote("_GAME_START_LOGO_HIDE_DURATION", "-1");
    QSPluginsBinding::IsReady = true;
    Logo();
    EXPECT_EQ(Store::GetInt("_GAME_START_LOGO_ENABLED", -1), 1);
    // 10 comes down to 5 and, below, -1 comes up to 0. The fallbacks passed to the reads differ
    // from the expected values, so a key that was not written fails the check.
    EXPECT_FLOAT_EQ(Store::GetFloat("_GAME_START_LOGO_DURATION", 0), 5);
    EXPECT_FLOAT_EQ(Store::GetFloat("_GAME_START_LOGO_HIDE_DURATION", 1), 0);
}

TEST_F(StartLogoTest, TheLogoWaitsForTheFrameworkAndLeavesWhenItFailsToStart) {
    auto& logo = Logo();
    ASSERT_FALSE(Core::IsInitialized());
    // Twice the 1.5 s display time, so a logo that counted while waiting would be gone by now.
    RunSeconds(3);
    EXPECT_TRUE(StartLogoController::IsShowed) << "held while the framework is starting";
    EXPECT_LE(logo.showedCounter, 0.021f) << "only the step of the current frame";

    Core::InitializationFailed().Raise();
    // 1.5 s shown and 0.5 s of fade, counted in fixed steps of 0.02 s a frame.
    RunFrames(74);
    // One step was already counted, so 74 frames bring the counter to 75 x 0.02 = 1.5 s, the last
    // moment at full opacity.
    EXPECT_TRUE(StartLogoController::IsShowed);
    EXPECT_FLOAT_EQ(group->alpha, 1);
    // Ten frames are 0.2 s, inside the 0.5 s fade, so the alpha is caught part of the way down.
    RunFrames(10);
    EXPECT_FALSE(StartLogoController::IsShowed) << "the fade has begun";
    EXPECT_LT(group->alpha, 1);
    EXPECT_NEAR(Engine::AudioListener::Volume(), 1 - group->alpha, 1e-4f) << "the sound comes in as the logo goes";
    EXPECT_GT(FramesUntilGone(logo), 0);
    EXPECT_FLOAT_EQ(Engine::AudioListener::Volume(), 1);
}

TEST_F(StartLogoTest, AHideDurationOfZeroCutsTheLogoAtOnce) {
    Store::SetInt("_GAME_START_LOGO_ENABLED", 1);
    Store::SetFloat("_GAME_START_LOGO_DURATION", 0.5f);
    Store::SetFloat("_GAME_START_LOGO_HIDE_DURATION", 0);
    auto& logo = Logo();
    Core::InitializationFailed().Raise();
    // One step is counted inside `Logo()`, and frame 24 makes it 25 x 0.02 = 0.5 s. Frame 25 ends
    // the display, and with no fade to play the object goes off in that same frame.
    const int frames = FramesUntilGone(logo);
    EXPECT_EQ(frames, 25) << "0.5 s in steps of 0.02 (one already counted), then gone";
    EXPECT_FLOAT_EQ(Engine::AudioListener::Volume(), 1);
}

TEST_F(StartLogoTest, SpoiltStoredDurationsAreHeldToTheirBounds) {
    // At most 5 s shown and 3 s of fade, in steps of 0.02 s: 400 frames and a few to spare.
    const struct {
        float display;
        float hide;
    } cases[] = {
        {3600, 0.5f},
        {0.5f, 3600},
        {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::quiet_NaN()},
        {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity()},
    };
    // NaN makes ordered comparisons false, so an end test such as `counter >= duration` would
    // never come true with it. A logo that leaves within the limit shows that the bounds catch
    // this row too.
    for (const auto& stored : cases) {
        SCOPED_TRACE(testing::Message() << stored.display << " s shown, " << stored.hide << " s of fade");
        // Static, and left set by the round before; without the reset the second logo would not
        // show at all.
        StartLogoController::itWasCalledBefore = false;
        Store::SetInt("_GAME_START_LOGO_ENABLED", 1);
        Store::SetFloat("_GAME_START_LOGO_DURATION", stored.display);
        Store::SetFloat("_GAME_START_LOGO_HIDE_DURATION", stored.hide);
        auto& logo = Logo();
        Core::InitializationFailed().Raise();
        EXPECT_GT(FramesUntilGone(logo, 410), 0);
        EXPECT_FALSE(StartLogoController::IsShowed);
        EXPECT_FLOAT_EQ(Engine::AudioListener::Volume(), 1) << "the game's sound is back";
        Engine::DestroyNow(logo.object());
    }
}

// Fixture for the upgrade tutorial. The stored run counters choose which hints appear, button
// actions move the second tutorial between its steps, and starting a run closes the open tutorial.
// `tut1` and `tut2` hold 0 once their tutorial is done.
class SimpleTutorialTest : public EconomyTests::EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        UseVariant(MultiProjectTypeEnum::Unknown);
        DebugController::SetDebugValue(DebugValueType::HUD_ENABLED, true);
        QSPluginsBinding::isInReview = false;
    }

    /// The menu with the three upgrade buttons (prices 100, 100, 100 at level 0), then the tutorial.
    void Build(int runsStarted, int runsEnded) {
        // Stored before the components exist, since the tutorial picks its hints from them: 0 and
        // 0 give the first run's hint, 1 and 1 the second run's steps.
        Store::SetInt("attemptsCounter", runsStarted);
        Store::SetInt("attemptsEndCounter", runsEnded);
        wallet = &Make<CoinsManager>("Wallet");
        Make<BoardManager>("Boards");
        manager = &Make<GameManager>("GameManager");
        auto& managerObject = Engine::SceneObject::Create("Upgrades", &CanvasRoot());
        // Kept inactive while its fields are filled, so that the manager starts with its price
        // curve and buttons in place. The tutorial object below follows the same order.
        managerObject.SetActive(false);
        upgrades = &managerObject.AddComponent<CarParameterManager>();
        // A straight line rising (20000 - 100) / 199 = 100 coins per level: level 0 costs 100,
        // level 1 costs 200.
        upgrades->priceCurve = Engine::Curve::Linear(0, 100, 199, 20000);
        for (auto* button : {&engine, &boost, &offline}) {
            auto& object = Engine::SceneObject::Create("Button", &managerObject);
            object.AddComponent<Engine::Button>();
            auto& label = Engine::SceneObject::Create("Level", &object).AddComponent<Engine::Text>();
            *button = &object.AddComponent<UpgradeButton>();
            (*button)->levelValueTxt = label;
            (*button)->buttonLabels = object.AddComponent<ButtonLabels>();
        }
        upgrades->engineUpgradeButton = *engine;
        upgrades->tiresUpgradeButton = *boost;
        upgrades->offlineEarningsUpgradeButton = *offline;
        managerObject.SetActive(true);
        auto& tutorialObject = Engine::SceneObject::Create("Tutorial", &CanvasRoot());
        firstHint = &Make<GuiRectAnim>("First hint", &tutorialObject);
        engineHint = &Make<GuiRectAnim>("Engine hint", &tutorialObject);
        boostHint = &Make<GuiRectAnim>("Boost hint", &tutorialObject);
        coinsHint = &Make<GuiRectAnim>("Coins hint", &tutorialObject);
        tutorialObject.SetActive(false);
        tutorial = &tutorialObject.AddComponent<SimpleTutorial>();
        tutorial->firstAttemptTutorial = {*firstHint};
        tutorial->secondAttemptTutorialRect1 = {*engineHint};
        tutorial->secondAttemptTutorialRect2 = {*boostHint};
        tutorial->secondAttemptTutorialRect3 = {*coinsHint};
        tutorialObject.SetActive(true);
        RunFrames(3);
    }

    // Finds the balance by asking for one coin more until the wallet says no: with 100 coins, 100
    // is granted and 101 refused. The number of calls grows with the balance, so it suits small
    // amounts.
    int Coins() {
        int coins = 0;
        while (wallet->HasCoins(coins + 1, false, false)) {
            ++coins;
        }
        return coins;
    }

    CoinsManager* wallet = nullptr;
    GameManager* manager = nullptr;
    CarParameterManager* upgrades = nullptr;
    UpgradeButton* engine = nullptr;
    UpgradeButton* boost = nullptr;
    UpgradeButton* offline = nullptr;
    SimpleTutorial* tutorial = nullptr;
    GuiRectAnim* firstHint = nullptr;
    GuiRectAnim* engineHint = nullptr;
    GuiRectAnim* boostHint = nullptr;
    GuiRectAnim* coinsHint = nullptr;
};

TEST_F(SimpleTutorialTest, TheFirstRunShowsItsHintsAndStartingTheRunMarksThemDone) {
    Build(0, 0);
    EXPECT_TRUE(SimpleTutorial::IsTutorialOnScene);
    EXPECT_TRUE(SimpleTutorial::IsAnyTutorialEnabled);
    EXPECT_TRUE(firstHint->show);
    manager->StartGameplay();
    ASSERT_TRUE(GameManager::inGameplay);
    EXPECT_FALSE(SimpleTutorial::IsAnyTutorialEnabled);
    EXPECT_FALSE(firstHint->show);
    // With a fallback of 1, a 0 can come only from a stored value. `tut2` still reads 1, so the
    // first run leaves the second tutorial pending.
    EXPECT_EQ(Store::GetInt("tut1", 1), 0);
    EXPECT_EQ(Store::GetInt("tut2", 1), 1);
}

TEST_F(SimpleTutorialTest, TheSecondRunWalksThroughTheUpgradesAndTopsTheCoinsUp) {
    Build(1, 1);
    ASSERT_EQ(upgrades->GetEngineUpgradePrice(), 100);
    EXPECT_TRUE(engineHint->show);
    EXPECT_FALSE(boostHint->show);
    EXPECT_EQ(Coins(), 100) << "exactly the engine's price";

    int steps = 0;
    // Counts step changes: the boost press gives one and the first engine press another, while the
    // second engine press finds its handler gone, hence 2.
    SimpleTutorial::ShowSecondTutorialSteepEvent.Add(*wallet, [&](int) { ++steps; });
    boost->OnButtonAction.Raise();  // Out of order: straight to the last step.
    EXPECT_TRUE(coinsHint->show);
    EXPECT_FALSE(engineHint->show);
    engine->OnButtonAction.Raise();  // The engine handler is still there.
    EXPECT_TRUE(boostHint->show);
    engine->OnButtonAction.Raise();  // And fires once.
    EXPECT_EQ(steps, 2);

    manager->StartGameplay();
    ASSERT_TRUE(GameManager::inGameplay);
    EXPECT_EQ(Store::GetInt("tut2", 1), 0) << "done at the run's start, steps or not";
    EXPECT_FALSE(SimpleTutorial::IsAnyTutorialEnabled);
}

TEST_F(SimpleTutorialTest, EnoughCoinsNeedNoTopUp) {
    // The balance is stored as text and must be there before `Build` creates the wallet. 200
    // covers the engine's price of 100, so nothing is added.
    Store::SetString("coinsValueString", "200");
    Build(1, 1);
    EXPECT_TRUE(engineHint->show);
    EXPECT_EQ(Coins(), 200);
}

TEST_F(SimpleTutorialTest, TheCoinsStepEndsTheTutorial) {
    Build(1, 1);
    // Steps count from 0, so 2 goes straight to the coins hint, which the offline earnings button
    // closes.
    tutorial->EnableSecondAttemptTutorial(2);
    offline->OnButtonAction.Raise();
    EXPECT_FALSE(coinsHint->show);
    EXPECT_EQ(Store::GetInt("tut2", 1), 0);
    EXPECT_FALSE(SimpleTutorial::IsAnyTutorialEnabled);
}

}  // namespace
