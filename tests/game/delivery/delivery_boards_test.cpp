// The delivery boards that keep state: the fleet across starts, the tutorial's detach steps, the clock under a
// tip, and the railcar a tip waits for.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "engine/content/resources.hpp"
#include "engine/core/store.hpp"
#include "engine/device/device.hpp"
#include "engine/core/time.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/graphic.hpp"
#include "framework/core/core.hpp"
#include "game/bindings/qs_plugins_binding.hpp"
#include "game/delivery/add_railcar_manager.hpp"
#include "game/delivery/delivery_displays.hpp"
#include "game/delivery/train_chest.hpp"
#include "game/delivery/train_coins_manager.hpp"
#include "game/delivery/train_game_manager.hpp"
#include "game/delivery/train_game_tutorial.hpp"
#include "game/delivery/train_manager.hpp"
#include "game/delivery/train_result_page.hpp"
#include "game/delivery/train_stop_trigger.hpp"
#include "game/delivery/train_upgrades_manager.hpp"
#include "game/screens/gui_image_anim.hpp"
#include "game/screens/gui_rect_anim.hpp"
#include "tests/support/engine_test.hpp"

namespace {

using Engine::SceneObject;
using Engine::Store;
using Railcar = TrainGameManager::RailcarType;

class DeliveryBoardsTest : public Engine::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        StartWithScene("Delivery");
        SceneObject::Create("Game").AddComponent<TrainGameManager>();
    }

    TrainManager& Fleet() {
        SceneObject::Create("Fleet").AddComponent<TrainManager>();
        return *TrainManager::Instance();
    }

    /// The upgrade board with the shipped games' three tracks.
    TrainUpgradesManager& Upgrades() {
        auto& upgrades = SceneObject::Create("Upgrades").AddComponent<TrainUpgradesManager>();
        upgrades.upgradesTextLevel.resize(3);
        upgrades.upgradesBaseCost = {150, 200, 250};
        upgrades.upgradesGrowthRate = {1.35f, 1.4f, 1.3f};
        return upgrades;
    }
};

TEST_F(DeliveryBoardsTest, TheFirstStartGivesOneLocomotiveAndADamagedCompositionFallsBackToIt) {
    struct Case {
        const char* stored;
        std::vector<int32_t> config;
    };
    const Case cases[] = {
        {nullptr, {3}},
        {"3;5;5", {3, 5, 5}},
        {"3;5;24", {3}},    // An element past the catalogue used to index past the counters.
        {"3;hopper", {3}},  // A word used to stop every later start.
    };
    for (const auto& c : cases) {
        Store::DeleteAll();
        if (c.stored) {
            Store::SetString(TrainManager::kTrainKey, c.stored);
        }
        auto& fleet = Fleet();
        EXPECT_EQ(fleet.trainConfig, c.config) << (c.stored ? c.stored : "(none)");
        EXPECT_EQ(fleet.ownedRailcars.Get(3), 1);
        EXPECT_EQ(fleet.usedRailcars[3], 1);
        Engine::DestroyNow(fleet.object());
    }
}

// A stored train of railcars the game has no model of: those are left out of the train, and a lead among them is
// the locomotive again, where the train was built of nothing and no run could start. A train the game can build is
// read and kept as it was stored.
TEST_F(DeliveryBoardsTest, AStoredTrainOfRailcarsTheGameLacksKeepsWhatItCanBuild) {
    auto& catalogue = TrainGameManager::Instance()->RAILCARS_USED_IN_THIS_GAME;
    for (const auto type : {Railcar::locomotive, Railcar::hopper, Railcar::flatcar}) {
        catalogue.emplace_back().type = type;
    }
    struct Case {
        std::string stored;
        std::vector<int32_t> config;
    };
    const Case cases[] = {
        {std::string(100000, '0'), {3}},  // One lead of the first type, which no game of the three has.
        {"0;5;5", {3, 5, 5}},
        {"3;7;5;22", {3, 5}},
        {"5;4", {5, 4}},  // Every railcar buildable: as it was.
        {"3;5;4;5", {3, 5, 4, 5}},
    };
    for (const auto& c : cases) {
        Store::DeleteAll();
        Store::SetString(TrainManager::kTrainKey, c.stored);
        auto& fleet = Fleet();
        const std::string label = c.stored.substr(0, 12);
        EXPECT_EQ(fleet.trainConfig, c.config) << label;
        EXPECT_EQ(fleet.usedRailcars[5], std::count(c.config.begin(), c.config.end(), 5)) << label;
        if (TrainManager::JoinTrainString(c.config) == c.stored) {
            EXPECT_EQ(Store::GetString(TrainManager::kTrainKey), c.stored) << "a sound train is kept as stored";
        }
        Engine::DestroyNow(fleet.object());
    }
}

TEST_F(DeliveryBoardsTest, EditsAreStoredAtOnceAndANewRailcarIsOwnedAndUsed) {
    auto& fleet = Fleet();
    fleet.AddNewRailcar(Railcar::hopper);
    fleet.AddNewRailcar(Railcar::hopper);
    EXPECT_EQ(Store::GetString(TrainManager::kTrainKey), "3;5;5");
    EXPECT_EQ(Store::GetInt("ownedRailcars_5"), 2);
    fleet.DecRailcarToTrain(Railcar::hopper);
    EXPECT_EQ(Store::GetString(TrainManager::kTrainKey), "3;5");
    EXPECT_EQ(fleet.usedRailcars[5], 1);
    fleet.DecRailcarToTrain(Railcar::flatcar);  // Not in the train: nothing changes.
    EXPECT_EQ(fleet.trainConfig, (std::vector<int32_t>{3, 5}));
    fleet.SwitchDefaultTruck(Railcar::truck_euro);
    EXPECT_EQ(fleet.trainConfig.front(), static_cast<int32_t>(Railcar::truck_euro));
    fleet.SwitchDefaultTruck(Railcar::truck_euro);  // Choosing the lead again returns to the locomotive.
    EXPECT_EQ(fleet.trainConfig.front(), 3);
}

// The level board is put away a second after a level starts. Opened by its button within that second (a quick
// tap as the level comes in), it once was put away under the player with the clock it had stopped: nothing on the
// screen started the clock again, and the level's banner stayed up for good.
TEST_F(DeliveryBoardsTest, TheLevelBoardOpenedAsTheLevelStartsStaysUpAndItsCloseRestartsTheClock) {
    for (const bool tapped : {false, true}) {
        StartWithScene("Delivery " + std::to_string(tapped));
        Engine::Time::SetScale(1);
        auto& canvas = SceneObject::Create("Canvas");
        canvas.AddComponent<Engine::Canvas>();
        auto& panel = SceneObject::Create("LevelsBoard", &canvas);
        panel.AddComponent<Engine::RectTransform>();
        auto& board = SceneObject::Create("Levels").AddComponent<TrainChooseLevelBoard>();
        board.boardAnim = panel.AddComponent<GuiRectAnim>();
        RunFrames(20);
        if (tapped) {
            board.ShowBoard();
        }
        RunFrames(120);
        EXPECT_EQ(board.boardAnim->show, tapped) << tapped;
        EXPECT_EQ(Engine::Time::Scale(), tapped ? 0 : 1) << tapped;
        board.HideBoard();
        EXPECT_EQ(Engine::Time::Scale(), 1) << tapped;
        EXPECT_FALSE(board.boardAnim->show) << tapped;
    }
}

TEST_F(DeliveryBoardsTest, SkippingTheDetachStepsRestartsTheClockAndKeepsTheirFlags) {
    auto& tutorial = SceneObject::Create("Tutorial").AddComponent<TrainGameTutorial>();
    RunFrames(1);
    for (const int step : {20, 21, 22, 23}) {
        tutorial.ApplyTutorialValues(step);
        tutorial.ShowBoard();
        ASSERT_EQ(Engine::Time::Scale(), 0);
        tutorial.Skip();
        EXPECT_EQ(Engine::Time::Scale(), 1) << step;
        EXPECT_TRUE(tutorial.CanShowStep(step)) << step;
    }
    tutorial.ApplyTutorialValues(5);
    tutorial.ShowBoard();
    tutorial.Skip();  // Only the detach steps can be skipped.
    EXPECT_EQ(Engine::Time::Scale(), 0);
}

// The tip's title is written in capitals whatever the language: letters beyond ASCII are capitals too.
TEST_F(DeliveryBoardsTest, TheTipsTitleIsInCapitalsInEveryLanguage) {
    const auto root = std::filesystem::temp_directory_path() / ("vantorel-tip-" + std::to_string(getpid()));
    std::filesystem::create_directories(root / "Core");
    std::ofstream(root / "Core/config.json")
        << R"({"servicesFacade":{"remoteConfigHandlerTypeName":""},"localization":{"defaultLanguage":"English",)"
        << R"("languages":[{"name":"English"},{"name":"Russian"},{"name":"Spanish"}],"languageTranslationsCollection":{)"
        << R"("english":{"tutorial_label":"Tip"},"russian":{"tutorial_label":"Подсказка"},)"
        << R"("spanish":{"tutorial_label":"Atención"}}}})";
    Engine::Device::SetSystemLanguage("English");
    Engine::Resources::SetRoot(root);
    Engine::Resources::ClearCache();
    Core::ResetForTesting();
    ASSERT_TRUE(Core::IsInitialized());
    auto& tutorial = SceneObject::Create("Tutorial").AddComponent<TrainGameTutorial>();
    auto& title = SceneObject::Create("Title").AddComponent<Engine::Text>();
    tutorial.tutorialLabel = Engine::Ref<Engine::Text>(&title);
    RunFrames(1);
    const std::pair<const char*, const char*> cases[] = {
        {"English", "TIP"}, {"Russian", "ПОДСКАЗКА"}, {"Spanish", "ATENCIÓN"}};
    for (const auto& [language, shown] : cases) {
        Core::Localization()->SetActiveLanguage(language);
        tutorial.ApplyTutorialValues(0);
        EXPECT_EQ(title.GetText(), shown) << language;
    }
    std::filesystem::remove_all(root);
}

// A railcar bought on the board opened over a tip must not start the clock under the tip.
TEST_F(DeliveryBoardsTest, TheRailcarBoardClosedOverATipLeavesTheClockToTheTip) {
    auto& tutorial = SceneObject::Create("Tutorial").AddComponent<TrainGameTutorial>();
    auto& canvas = SceneObject::Create("Canvas");
    canvas.AddComponent<Engine::Canvas>();
    auto& tip = SceneObject::Create("Tip", &canvas);
    tip.AddComponent<Engine::RectTransform>();
    tutorial.tutorialBoardAnim = Engine::Ref<GuiRectAnim>(&tip.AddComponent<GuiRectAnim>());
    auto& board = SceneObject::Create("Railcars").AddComponent<AddRailcarManager>();
    for (const bool tipShown : {true, false}) {
        tutorial.tutorialBoardAnim->show = tipShown;
        Engine::Time::SetScale(0);
        board.HideBoard();
        EXPECT_EQ(Engine::Time::Scale(), tipShown ? 0 : 1) << (tipShown ? "under a tip" : "alone");
    }
}

// The tips that stop the clock until a railcar is bought give the coins for it as they open. Spent on the engine
// under the tip, they used to leave the clock stopped for good: the railcar's button found the wallet short and
// opened nothing. It gives them again while such a tip waits, and only then.
TEST_F(DeliveryBoardsTest, ARailcarTipWhoseCoinsWentOnTheEngineStillOpensTheRailcarBoard) {
    auto& canvas = SceneObject::Create("Canvas");
    canvas.AddComponent<Engine::Canvas>();
    const auto panel = [&canvas](const char* name) {
        auto& object = SceneObject::Create(name, &canvas);
        object.AddComponent<Engine::RectTransform>();
        return Engine::Ref<GuiRectAnim>(&object.AddComponent<GuiRectAnim>());
    };
    auto& tutorial = SceneObject::Create("Tutorial").AddComponent<TrainGameTutorial>();
    tutorial.tutorialBoardAnim = panel("Tip");
    auto& board = SceneObject::Create("Railcars").AddComponent<AddRailcarManager>();
    board.addRailcarBoardAnim = panel("Board");
    auto& wallet = SceneObject::Create("Wallet").AddComponent<TrainCoinsManager>();
    auto& upgrades = Upgrades();
    RunFrames(1);
    struct Case {
        int step;
        bool tipShown;
        bool opens;
    };
    const Case cases[] = {
        {2, true, true},    // buy the first railcar
        {3, true, true},    // pick it: the tap on the railcar's button closed the step before
        {4, true, true},    // buy the second
        {10, true, true},   // the second level's new cargo
        {5, true, false},   // a tip that waits for the engine
        {2, false, false},  // the tip gone: a short wallet is the player's own
    };
    for (const auto& c : cases) {
        Store::DeleteAll();
        TrainUpgradesManager::Instance()->Init();
        wallet.SetCoins(0);
        tutorial.ApplyTutorialValues(c.step);
        tutorial.tutorialBoardAnim->show = c.tipShown;
        board.addRailcarBoardAnim->show = false;
        wallet.SetCoins(std::max(wallet.GetCoins(), 150));
        upgrades.UpgradeButtonClicked(TrainUpgradesManager::kEngine);  // The monkey's tap under the tip.
        ASSERT_LT(wallet.GetCoins(), upgrades.GetUpgradePrice(TrainUpgradesManager::kAddRailcar)) << c.step;
        upgrades.UpgradeButtonClicked(TrainUpgradesManager::kAddRailcar);
        EXPECT_EQ(board.addRailcarBoardAnim->show, c.opens) << "step " << c.step << (c.tipShown ? "" : ", no tip");
        EXPECT_EQ(wallet.GetCoins() == upgrades.GetUpgradePrice(TrainUpgradesManager::kAddRailcar), c.opens)
            << c.step;
    }
}

// A stored upgrade level below the first comes only from a spoilt store; read as it stood, an engine at level
// -2147483647 left the train unable to move off and its next upgrade free.
TEST_F(DeliveryBoardsTest, AStoredUpgradeLevelBelowTheFirstIsReadAsTheFirst) {
    auto& upgrades = Upgrades();
    RunFrames(1);
    for (const int stored : {-1, std::numeric_limits<int>::min()}) {
        Store::DeleteAll();
        Store::SetInt(TrainUpgradesManager::LevelKey(TrainUpgradesManager::kEngine), stored);
        TrainUpgradesManager::Instance()->Init();
        EXPECT_EQ(upgrades.GetUpgradePrice(TrainUpgradesManager::kEngine),
                  TrainUpgradesManager::CalculateUpgradeCost(0, 150, 1.35f))
            << stored;
    }
}

// A level at the top of the int range also comes only from a spoilt store. Read as it stood, the income level paid
// each railcar below zero, so that a station emptied the wallet; and one more level, bought or won, wrapped it
// below zero, read back as the first.
TEST_F(DeliveryBoardsTest, AStoredUpgradeLevelAtTheTopStaysThereAndPaysTheMostARailcarCan) {
    constexpr int kTop = std::numeric_limits<int>::max();
    auto& wallet = SceneObject::Create("Wallet").AddComponent<TrainCoinsManager>();
    auto& upgrades = Upgrades();
    RunFrames(1);
    const auto key = TrainUpgradesManager::LevelKey(TrainUpgradesManager::kIncome);
    for (const bool bought : {true, false}) {
        Store::DeleteAll();
        Store::SetInt(key, kTop);
        TrainUpgradesManager::Instance()->Init();
        EXPECT_EQ(upgrades.GetCoinsForRailcarUnload(), kTop);
        EXPECT_EQ(upgrades.GetCoinsForRailcarLoad(), kTop);
        wallet.SetCoins(kTop);
        if (bought) {
            upgrades.UpgradeButtonClicked(TrainUpgradesManager::kIncome);
        } else {
            upgrades.AddVideoUpgrade(TrainUpgradesManager::kIncome);
        }
        EXPECT_EQ(Store::GetInt(key), kTop) << (bought ? "bought" : "by video");
        EXPECT_EQ(wallet.GetCoins(), bought ? kTop - TrainUpgradesManager::kMaxPrice : kTop);
    }
}

// An owned count at the top of the int range also comes only from a spoilt store. One more railcar, bought or won
// on the daily wheel, wrapped it below zero: the board showed the type as not owned, with nothing to add.
TEST_F(DeliveryBoardsTest, AnOwnedCountAtTheTopStaysThereWithOneMoreRailcar) {
    constexpr int kTop = std::numeric_limits<int>::max();
    Store::SetInt("ownedRailcars_5", kTop);
    auto& fleet = Fleet();
    fleet.AddNewRailcar(Railcar::hopper);
    EXPECT_EQ(Store::GetInt("ownedRailcars_5"), kTop);
    EXPECT_EQ(fleet.ownedRailcars.Get(5), kTop);
    EXPECT_EQ(fleet.trainConfig, (std::vector<int32_t>{3, 5}));
}

// A chest's coins come a second after its tap, and it used to be stored open at the tap: a game closed within that
// second kept it open with its coins never paid, and so did a level left under the clock that the level-completed
// board stops, where the delayed payment never came.
TEST_F(DeliveryBoardsTest, AChestIsStoredOpenWithItsCoinsAndALevelLeftBeforeThemStillPaysThem) {
    for (const bool left : {false, true}) {
        const std::string scene = "Chests " + std::to_string(left);
        StartWithScene(scene);
        Store::DeleteAll();
        Engine::Time::SetScale(1);
        SceneObject::Create("Wallet").AddComponent<TrainCoinsManager>();
        auto& chest = SceneObject::Create("Chest").AddComponent<TrainChest>();
        RunFrames(1);
        const auto key = chest.GetPrefsKey();
        chest.OpenChest();
        RunFrames(30);
        EXPECT_EQ(Store::GetInt(key), 0) << "half a second after the tap, " << scene;
        EXPECT_EQ(Store::GetInt(TrainCoinsManager::kCoinsKey), 0) << scene;
        if (left) {
            Engine::Time::SetScale(0);
            RunFrames(120);
            Engine::Scenes::Load(scene, Engine::LoadMode::Single);
        }
        RunFrames(40);
        EXPECT_EQ(Store::GetInt(key), 1) << scene;
        EXPECT_EQ(Store::GetInt(TrainCoinsManager::kCoinsKey), TrainUpgradesManager::CoinsForRailcar(0, true))
            << scene;
    }
}

// The suitcase filled at an unloading ends in its slot on the result page, alone: flown there once the page has
// waited, or put there as the page opens in the store review state. Either way the suitcase that was filled goes,
// cash and all, where in review it stayed where the flight starts, a second suitcase over the page's order.
TEST_F(DeliveryBoardsTest, TheSuitcaseEndsAloneInItsSlotFlownThereOrAtOnceInReview) {
    struct Case {
        const char* what;
        bool review;
        double seconds;  ///< Real seconds after the page is asked for.
        bool inSlot;
        bool filledShown;  ///< The suitcase that was filled, with its cash.
    };
    const Case cases[] = {
        {"while the page waits", false, 1.0, false, true},
        {"once flown", false, 4.0, true, false},
        {"in review, before the page opens", true, 0.2, false, true},
        {"in review, as the page opens", true, 0.5, true, false},
    };
    const bool reviewBefore = QSPluginsBinding::isInReview;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QSPluginsBinding::isInReview = c.review;
        auto& pageNode = SceneObject::Create("Page");
        auto& page = pageNode.AddComponent<TrainResultPage>();
        auto& slot = SceneObject::Create("Slot", &pageNode);
        slot.transform().SetPosition({0, -200, 0});
        slot.SetActive(false);
        auto& suitcaseNode = SceneObject::Create("Suitcase");
        suitcaseNode.transform().SetPosition({0, 150, 0});
        suitcaseNode.AddComponent<Engine::Image>();
        auto& suitcase = suitcaseNode.AddComponent<TrainResultPageSuitcase>();
        suitcase.guiImageAnim = Engine::Ref<GuiImageAnim>(&suitcaseNode.AddComponent<GuiImageAnim>());
        suitcase.targetSuitcaseTrans = Engine::Ref<SceneObject>(&slot);
        auto& cashNode = SceneObject::Create("Cash", &suitcaseNode);
        cashNode.AddComponent<Engine::Image>();
        auto& cash = cashNode.AddComponent<GuiImageAnim>();
        suitcase.cashStates = {Engine::Ref<GuiImageAnim>(&cash)};
        page.suitcase = Engine::Ref<TrainResultPageSuitcase>(&suitcase);
        auto& stop = SceneObject::Create("Yard").AddComponent<TrainStopTrigger>();
        stop.railcarsCapacity = 2;
        RunFrames(1);

        suitcase.Show();
        suitcase.AddCoins(180);
        page.ShowBoard(stop);
        RunSeconds(c.seconds);
        EXPECT_EQ(slot.ActiveSelf(), c.inSlot);
        EXPECT_EQ(suitcase.guiImageAnim->show, c.filledShown);
        EXPECT_EQ(cash.show, c.filledShown);
        EXPECT_EQ(suitcase.currentCoins, 180) << "the coins stay in the suitcase until collected";
        Engine::DestroyNow(pageNode);
        Engine::DestroyNow(suitcaseNode);
        Engine::DestroyNow(stop.object());
        Engine::Time::SetScale(1);
    }
    QSPluginsBinding::isInReview = reviewBefore;
}

}  // namespace
