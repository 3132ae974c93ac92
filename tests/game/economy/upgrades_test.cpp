// Upgrade tracks: prices, purchases, video offers and the play-menu board.

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/store.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"
#include "game/bindings/event_manager.hpp"
#include "game/bindings/qs_plugins_binding.hpp"
#include "game/economy/wallet/car_parameter_manager.hpp"
#include "game/economy/wallet/coins_manager.hpp"
#include "game/flow/level_select_controller.hpp"
#include "game/flow/remote_value.hpp"
#include "game/screens/board_anim.hpp"
#include "game/screens/board_manager.hpp"
#include "game/screens/button_widgets.hpp"
#include "game/screens/gui_rect_anim.hpp"
#include "game/screens/pre_gameplay_board.hpp"
#include "game/screens/upgrade_button.hpp"
#include "tests/game/economy/economy_test.hpp"

namespace EconomyTests {
namespace {

using Engine::Store;
using Purpose = QSPluginsBinding::BonusType;
using State = UpgradeButton::State;
using Board = BoardManager::Board;

// A level with nothing but its id set. The id is the suffix of the per-level store keys: id 1
// reads "engineUpgradeIndex1".
LevelSelectController::LevelSettings LevelWithId(int prefsID) {
    LevelSelectController::LevelSettings level;
    level.prefsID = prefsID;
    return level;
}

// A fixture for CarParameterManager and its three buttons. SetUp gives a plain starting state; a
// test then sets the variant, stored levels, remote values and available videos, and calls Build
// last, because the manager restores levels and sets up its buttons from them while it is built.
class UpgradesTest : public EconomyTest {
protected:
    void SetUp() override {
        // The framework stays down: the binding on the scene would otherwise bring it up.
        EngineTest::SetUp();
        UseVariant(MultiProjectTypeEnum::Unknown);
        StartWithScene("Main");
        QSPluginsBinding::IsReady = true;
        QSPluginsBinding::isInReview = false;
        QSPluginsBinding::IsInitialized = true;
        QSPluginsBinding::versionWasReaded = true;
        // Five attempts put both counters past the first-run and early-menu rules. The tests for
        // those rules lower them again.
        Store::SetInt("attemptsCounter", 5);
        Store::SetInt("attemptsEndCounter", 5);
    }

    /// The wallet, the board and the manager with its three buttons; the price of level i is 100 + 100 i.
    CarParameterManager& Build(int coins) {
        // Written before the wallet is made, so that it starts with this balance.
        Store::SetString("coinsValueString", std::to_string(coins));
        wallet = &Make<CoinsManager>("Wallet");
        boards = &Make<BoardManager>("Boards");
        binding = &Make<QSPluginsBinding>("Binding");
        auto& menu = Make<BoardAnim>("PlayMenu");
        menuControl = &Make<GuiRectAnim>("Menu control", &CanvasRoot());
        menu.controllsAnims = {*menuControl};
        boards->boards.resize(BoardManager::kBoardCount);
        boards->boards[static_cast<int>(Board::playMenu)] = menu;
        auto& managerObject = Engine::SceneObject::Create("Upgrades", &CanvasRoot());
        // Inactive until the curve and the three buttons are assigned, so the manager comes up
        // with all of them in place.
        managerObject.SetActive(false);
        auto& manager = managerObject.AddComponent<CarParameterManager>();
        manager.priceCurve = Engine::Curve::Linear(0, 100, 199, 20000);
        // Takes the addresses of the fixture's pointers, so one loop both builds the buttons and
        // leaves them reachable for the tests.
        for (auto* button : {&engine, &boost, &offline}) {
            auto& object = Engine::SceneObject::Create("Button", &managerObject);
            object.AddComponent<Engine::Button>();
            auto& label = Engine::SceneObject::Create("Level", &object).AddComponent<Engine::Text>();
            auto& symmetric = Engine::SceneObject::Create("Symmetric", &object);
            *button = &object.AddComponent<UpgradeButton>();
            (*button)->levelValueTxt = label;
            (*button)->buttonLabels = object.AddComponent<ButtonLabels>();
            (*button)->symmetricalButtons = symmetric;
        }
        manager.engineUpgradeButton = *engine;
        // The boost track goes by "tires" in the manager's fields and in its level key, while its
        // highest level is stored under maxUnlockedBoostUpgradeIndex.
        manager.tiresUpgradeButton = *boost;
        manager.offlineEarningsUpgradeButton = *offline;
        managerObject.SetActive(true);
        RunFrames(1);
        return manager;
    }

    // Raises the action directly and does not look at whether the button is interactable, so a
    // press on a gray button still reaches the manager.
    static void Press(UpgradeButton* button) { button->OnButtonAction.Raise(); }
    static bool Gray(const UpgradeButton* button) { return !button->IsInteractable(); }
    static bool Symmetric(const UpgradeButton* button) { return button->symmetricalButtons->ActiveSelf(); }
    static std::string LevelText(const UpgradeButton* button) { return button->levelValueTxt->GetText(); }
    /// The play menu's controls were hidden after it came up.
    bool ControlsHidden() const { return !menuControl->show; }

    CoinsManager* wallet = nullptr;
    BoardManager* boards = nullptr;
    QSPluginsBinding* binding = nullptr;
    UpgradeButton* engine = nullptr;
    UpgradeButton* boost = nullptr;
    UpgradeButton* offline = nullptr;
    GuiRectAnim* menuControl = nullptr;
};

TEST_F(UpgradesTest, PricesFollowTheCurveBentByTheRemoteFactors) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> remote;
        int level;
        int price;
    };
    // The base curve is 1000 at level 100, and the line there is 12.5 + 9987.5 / 2 = 5006.25. The
    // linear share blends the two and is held to 0..100 percent, so 50 gives (1000 + 5006.25) / 2,
    // rounded to 3003. The multiplier comes before the addition: 2000 + 5.
    const Case cases[] = {
        {"curve value 12.5 rounds to even", {}, 0, 12},
        {"curve value 13.5 rounds to even", {}, 1, 14},
        {"never below 10", {}, 2, 10},
        {"multiplier and addition",
         {{"GAME_PRICE_CURVE_MULTIPLIER_FACTOR_PERCENTAGES", "200"}, {"GAME_PRICE_CURVE_VALUE_TO_ADD", "5"}},
         3,
         2 * 1000 + 5},
        {"the whole straight line", {{"GAME_PRICE_CURVE_LINEAR_FACTOR_PERCENTAGES", "100"}}, 100, 5006},
        {"150 percent acts as 100", {{"GAME_PRICE_CURVE_LINEAR_FACTOR_PERCENTAGES", "150"}}, 100, 5006},
        {"half way to the line", {{"GAME_PRICE_CURVE_LINEAR_FACTOR_PERCENTAGES", "50"}}, 100, 3003},
        {"a negative share acts as none", {{"GAME_PRICE_CURVE_LINEAR_FACTOR_PERCENTAGES", "-40"}}, 100, 1000},
        {"saturates at the int range",
         {{"GAME_PRICE_CURVE_MULTIPLIER_FACTOR_PERCENTAGES", "2000000000"}},
         3,
         std::numeric_limits<int>::max()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Factors set for one case would otherwise bend the prices of the next.
        ClearRemote();
        for (const auto& [key, value] : c.remote) {
            SetRemote(key, value);
        }
        auto& object = Engine::SceneObject::Create("Prices");
        object.SetActive(false);
        auto& manager = object.AddComponent<CarParameterManager>();
        // 12.5, 13.5 and 3 at levels 0 to 2; 1000 from level 3 on; the line runs from 12.5 to 20 x 500 at level 200.
        manager.priceCurve = Engine::Curve({{0, 12.5f}, {1, 13.5f}, {2, 3}, {3, 1000}, {10, 500}, {100, 1000}});
        object.SetActive(true);
        EXPECT_EQ(manager.GetPrice(c.level), c.price);
        Engine::DestroyNow(object);
    }
}

TEST_F(UpgradesTest, AFreshInstallBuysTheFirstEngineLevelAtTheLevelZeroPrice) {
    std::vector<int> raised;
    Engine::Tracked listener;
    // Subscribed before Build, so the later check for exactly one event also proves that building
    // the manager raises none.
    CarParameterManager::EngineUpgradeEvent.Add(listener, [&](int level) { raised.push_back(level); });
    auto& manager = Build(150);
    EXPECT_EQ(manager.maxUnlockedEngineUpgradeIndex(), 0);
    EXPECT_EQ(manager.maxUnlockedBoostUpgradeIndex(), 0);
    EXPECT_EQ(engine->price, 100);

    Press(engine);

    EXPECT_EQ(manager.engineUpgradeIndex(), 1);
    EXPECT_EQ(manager.engineUpgradeIndexPerLevel(), 1);
    EXPECT_EQ(Store::GetString("coinsValueString"), "50");
    EXPECT_EQ(raised, std::vector<int>{1});
    ASSERT_EQ(EventManager::sentUpgrades.size(), 1u);
    // Analytics get the level counted from 1, so the new level 1 is logged as 2.
    EXPECT_EQ(EventManager::sentUpgrades[0], std::pair(EventManager::EventType::UPGRADE_ENGINE_FOR_COINS, 2));
    EXPECT_EQ(engine->price, 200);
    EXPECT_TRUE(Gray(engine));  // 50 coins left.
    EXPECT_EQ(manager.maxUnlockedEngineUpgradeIndex(), 1);

    int shortNotices = 0;
    // The notice is counted through a reference to a local variable, under the wallet as owner.
    UpgradeButton::OnPlayDontEnoughCoinsAnimEvent.Add(*wallet, [&shortNotices](UpgradeButton::UpgradeButtonTypeEnum) { ++shortNotices; });
    Press(engine);  // Short: nothing bought, the button says so.
    EXPECT_EQ(manager.engineUpgradeIndex(), 1);
    EXPECT_EQ(shortNotices, 1);
    // The event is static and outlives the test, so the handler must go before the counter it
    // refers to does.
    UpgradeButton::OnPlayDontEnoughCoinsAnimEvent.RemoveAllOf(*wallet);
}

TEST_F(UpgradesTest, VideoButtonsAskForTheTrackVideoAndItsRewardIsALevel) {
    // Only the boost has a video. With no coins both tracks are out of reach, but the engine has
    // none to offer and stays a coin button.
    QSPluginsBinding::availableVideos = {Purpose::upgrade_boost};
    auto& manager = Build(0);
    EXPECT_EQ(boost->state, State::forVideo);
    EXPECT_EQ(engine->state, State::forCoins);
    EXPECT_FALSE(Gray(boost));

    Press(boost);
    EXPECT_EQ(QSPluginsBinding::lastShownVideo, Purpose::upgrade_boost);
    // A press only asks for the video. The level moves when the reward call arrives, and no coins
    // are spent on the way.
    EXPECT_EQ(manager.tiresUpgradeIndex(), 0);

    manager.AddVideoBoostReward();
    EXPECT_EQ(manager.tiresUpgradeIndex(), 1);
    EXPECT_EQ(EventManager::sentUpgrades.back(), std::pair(EventManager::EventType::UPGRADE_BOOST_FOR_VIDEO, 2));
    EXPECT_EQ(Store::GetString("coinsValueString", "0"), "0");
}

TEST_F(UpgradesTest, OneOfTheUnaffordableTracksOffersAVideoAndTheOfferStaysAfterAnAffordablePurchase) {
    QSPluginsBinding::availableVideos = {Purpose::upgrade_engine, Purpose::upgrade_boost, Purpose::upgrade_bonus};
    Store::SetInt("engineUpgradeIndex", 10);  // 1100 coins.
    Store::SetInt("tiresUpgradeIndex", 10);
    auto& manager = Build(1000);
    const auto mask = manager.VideoAdMask();
    // The mask's order is engine, boost, earnings. One of the two tracks priced at 1100 gets the
    // offer, and the test accepts either. Earnings cost 100 and are affordable, so they get none.
    EXPECT_EQ(mask[0] + mask[1], 1);
    EXPECT_FALSE(mask[2]);

    Press(offline);  // 100 coins, still affordable afterwards at 200.
    EXPECT_EQ(manager.offlineEarningUpgradeIndex(), 1);
    // 900 coins remain after the purchase. The buttons are refreshed, but the track chosen for the
    // video must not change under the player.
    EXPECT_EQ(manager.VideoAdMask(), mask);
}

TEST_F(UpgradesTest, ForcedVideoOffersCoverEveryUnaffordableTrackButNoneInReview) {
    SetRemote("_GAME_FORCE_UPGRADE_FOR_VIDEO", "TRUE");
    QSPluginsBinding::availableVideos = {Purpose::upgrade_engine, Purpose::upgrade_bonus};
    Store::SetInt("engineUpgradeIndex", 10);
    Store::SetInt("tiresUpgradeIndex", 10);
    Store::SetInt("offlineEarningUpgradeIndex", 10);
    auto& manager = Build(500);
    // All three tracks cost 1100 against 500 coins. The force flag lifts the limit of one offer,
    // but the boost has no video available and is left out.
    EXPECT_EQ(manager.VideoAdMask(), (std::array<bool, 3>{true, false, true}));

    QSPluginsBinding::isInReview = true;
    // Setting isInReview alone does not change the mask; the board has to be updated for it to be
    // worked out again.
    manager.UpdateBoard(5);
    EXPECT_EQ(manager.VideoAdMask(), (std::array<bool, 3>{false, false, false}));
}

TEST_F(UpgradesTest, AFullTrackTakesNoPressAndQuillonHasNoCap) {
    Store::SetInt("engineUpgradeIndex", 199);
    // The global level and the level's own count are both at the cap, and coins are plentiful, so
    // only the cap can refuse the press.
    Store::SetInt("engineUpgradeIndex0", 199);
    auto& manager = Build(10000000);
    EXPECT_EQ(CarParameterManager::MaxEngineUpgradesLevels(), 199);
    Press(engine);
    EXPECT_EQ(manager.engineUpgradeIndex(), 199);
    // An integer argument is a signed number of levels. The result is held between 0 and the cap:
    // 199 + 5 stays 199, and 0 - 5 stays 0.
    manager.ChangeEngineVal(5);
    EXPECT_EQ(manager.engineUpgradeIndex(), 199);
    manager.ChangeTiresVal(-5);
    EXPECT_EQ(manager.tiresUpgradeIndex(), 0);
}

TEST_F(UpgradesTest, QuillonCountsPerLevelWithoutACap) {
    UseVariant(MultiProjectTypeEnum::Quillon);
    Store::SetInt("engineUpgradeIndex", 199);
    auto& manager = Build(10000000);
    EXPECT_TRUE(manager.useUpgradesPerLevel);
    EXPECT_EQ(CarParameterManager::MaxEngineUpgradesLevels(), std::numeric_limits<int>::max());
    Press(engine);
    EXPECT_EQ(manager.engineUpgradeIndex(), 200);
    // The level's own count starts from nothing although the global level is 199. It is this count
    // that EngineLevelReadyToUse returns here.
    EXPECT_EQ(manager.engineUpgradeIndexPerLevel(), 1);
    EXPECT_EQ(manager.EngineLevelReadyToUse(), 1);
}

// The uncapped variant's level at the top of the int range comes only from a spoilt store. A purchase just under it
// or a video on it keeps it there, and the analytics get the top too, where the level they got wrapped below zero.
TEST_F(UpgradesTest, QuillonLogsALevelAtTheTopOfTheIntRangeAsTheTop) {
    UseVariant(MultiProjectTypeEnum::Quillon);
    constexpr int kTop = std::numeric_limits<int>::max();
    using Type = EventManager::EventType;
    Store::SetInt("engineUpgradeIndex", kTop - 1);
    // The highest level must match the level held, because a customisable button below its highest
    // level ignores presses.
    Store::SetInt("maxUnlockedEngineUpgradeIndex", kTop - 1);
    auto& manager = Build(10000000);
    // Drops whatever was logged up to here, since the comparison at the end covers the whole list.
    EventManager::sentUpgrades.clear();
    Press(engine);
    manager.AddVideoEngineReward();
    EXPECT_EQ(manager.engineUpgradeIndex(), kTop);
    EXPECT_EQ(EventManager::sentUpgrades, (std::vector<std::pair<Type, int>>{{Type::UPGRADE_ENGINE_FOR_COINS, kTop},
                                                                            {Type::UPGRADE_ENGINE_FOR_VIDEO, kTop}}));
}

TEST_F(UpgradesTest, VirelleCountsEachLevelsUpgradesOnItsOwn) {
    UseVariant(MultiProjectTypeEnum::Virelle);
    auto& levels = Make<LevelSelectController>("Levels");
    // The first entry is current at the start, so the count of 3 stored under id 1 is the one in
    // use.
    levels.levelParameters = {LevelWithId(1), LevelWithId(2)};
    Store::SetInt("engineUpgradeIndex", 60);
    Store::SetInt("engineUpgradeIndex1", 3);
    auto& manager = Build(100000);
    EXPECT_TRUE(manager.useUpgradesPerLevel);
    EXPECT_EQ(engine->myLevelIndex, 3);
    // The level's own count of 3 would give 400; the global 60 gives 6100.
    EXPECT_EQ(manager.GetEngineUpgradePrice(), 100 + 100 * 60);  // Prices follow the global level.

    Press(engine);
    EXPECT_EQ(manager.engineUpgradeIndexPerLevel(), 4);
    EXPECT_EQ(manager.engineUpgradeIndex(), 61);
    EXPECT_EQ(engine->myLevelIndex, 4);
    EXPECT_EQ(engine->state, State::customizeForCoins);  // Highest level 61: past the arrows' threshold.
    EXPECT_FALSE(Symmetric(engine));                     // At the highest level bought: no up arrow.

    // The argument is an index into levelParameters, so 1 selects the level with id 2, which has
    // no upgrades stored. The parameters are then updated to follow the new level.
    levels.SetCurrentLevel(1);
    manager.UpdateCurrentCarParameters();
    // Levels bought on the first track stay behind: the ready level and the average are both 0
    // here.
    EXPECT_EQ(manager.EngineLevelReadyToUse(), 0);
    EXPECT_FLOAT_EQ(manager.AvgUpgradesLvl(), 0);
}

TEST_F(UpgradesTest, ACustomisableButtonBelowItsHighestLevelMovesByItsArrowsOnly) {
    // Level 40 alone is below a highest level of 60, so the player already owns the levels between
    // and moves through them with the arrows.
    Store::SetInt("engineUpgradeIndex", 40);
    Store::SetInt("maxUnlockedEngineUpgradeIndex", 60);
    auto& manager = Build(100000);
    EXPECT_EQ(engine->state, State::customizeForCoins);
    EXPECT_TRUE(Symmetric(engine));

    // Neither the level nor the balance changes, so owned levels are not sold a second time.
    Press(engine);
    EXPECT_EQ(manager.engineUpgradeIndex(), 40);
    EXPECT_EQ(Store::GetString("coinsValueString"), "100000");

    // A bool argument moves one level, false for down. The highest level stays at 60, so the way
    // back up remains open.
    manager.ChangeEngineVal(false);
    EXPECT_EQ(manager.engineUpgradeIndex(), 39);
    EXPECT_EQ(LevelText(engine), "40");  // Level 39 reads as the 40th.
    EXPECT_EQ(manager.maxUnlockedEngineUpgradeIndex(), 60);
}

// The games that count upgrades per level used to show the up arrow at every level from 49 on, and each press of it
// added a level for nothing, without end.
TEST_F(UpgradesTest, PerLevelArrowsNeverPassTheHighestLevelBought) {
    UseVariant(MultiProjectTypeEnum::Quillon);
    Store::SetInt("engineUpgradeIndex", 61);
    Store::SetInt("maxUnlockedEngineUpgradeIndex", 61);
    // No coins at all: a level gained below could only have been free.
    auto& manager = Build(0);
    ASSERT_TRUE(manager.useUpgradesPerLevel);
    EXPECT_EQ(engine->state, State::customizeForCoins);
    EXPECT_FALSE(Symmetric(engine));
    // The arrow is hidden at this level, so the calls go straight to the manager, which has to
    // hold the limit itself.
    for (int press = 0; press < 3; ++press) {
        manager.ChangeEngineVal(true);
    }
    EXPECT_EQ(manager.engineUpgradeIndex(), 61);
    EXPECT_EQ(manager.maxUnlockedEngineUpgradeIndex(), 61);

    EXPECT_FALSE(Symmetric(engine));
}

TEST_F(UpgradesTest, ASpoiltHighestLevelStillLetsTheNextLevelBeBought) {
    struct Case {
        const char* name;
        void (*spoil)();
    };
    // A highest level that is no number or lies out of range must not lock the track. Each case
    // ends as if it had been 0: level 1 is bought for 100 of the 150 coins and becomes the new
    // highest.
    const Case cases[] = {
        {"a text", [] { Store::SetString("maxUnlockedBoostUpgradeIndex", "garbage"); }},
        {"above the top level", [] { Store::SetInt("maxUnlockedBoostUpgradeIndex", 200); }},
        {"the top of the int range", [] { Store::SetInt("maxUnlockedBoostUpgradeIndex", 2147483647); }},
        {"the bottom of the int range", [] { Store::SetInt("maxUnlockedBoostUpgradeIndex", -2147483647 - 1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.spoil();
        auto& manager = Build(150);
        EXPECT_EQ(boost->state, State::forCoins);

        Press(boost);

        EXPECT_EQ(manager.tiresUpgradeIndex(), 1);
        EXPECT_EQ(manager.maxUnlockedBoostUpgradeIndex(), 1);
        EXPECT_EQ(Store::GetString("coinsValueString"), "50");
        // Build makes a complete scene each time, so the last one is taken down first. The engine
        // button's root takes the manager and all three buttons with it.
        for (auto* object : {&wallet->object(), &boards->object(), &binding->object(), &engine->object().Root()}) {
            Engine::DestroyNow(*object);
        }
        // Build keeps no pointer to the play menu, so it is found by its type.
        for (auto* menu : Engine::SceneObject::FindAll<BoardAnim>()) {
            Engine::DestroyNow(menu->object());
        }
        // The purchase raised both counts, and the next case has to start from level 0 again. The
        // balance needs no reset, as Build writes it anew.
        Store::DeleteKey("tiresUpgradeIndex");
        Store::DeleteKey("tiresUpgradeIndex0");
    }
}

TEST_F(UpgradesTest, ASpoiltLevelHeldComesBackAsTheHighestReachedAndTakesTheNextPurchase) {
    struct Case {
        const char* name;
        void (*spoil)();
        int highest;  // -1: none stored
        int restored;
    };
    // A negative or unreadable level is replaced by the highest level stored, here 3, or by 0 when
    // there is none. The press then buys one level above that.
    const Case cases[] = {
        {"minus one", [] { Store::SetInt("engineUpgradeIndex", -1); }, 3, 3},
        {"a text", [] { Store::SetString("engineUpgradeIndex", "garbage"); }, 3, 3},
        {"the bottom of the int range", [] { Store::SetInt("engineUpgradeIndex", -2147483647 - 1); }, 3, 3},
        {"with no highest level", [] { Store::SetInt("engineUpgradeIndex", -5); }, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.spoil();
        // The -1 row leaves the key absent instead of storing a negative number, which would be a
        // different case.
        if (c.highest >= 0) {
            Store::SetInt("maxUnlockedEngineUpgradeIndex", c.highest);
        }
        auto& manager = Build(100000);
        EXPECT_EQ(manager.engineUpgradeIndex(), c.restored);
        EXPECT_EQ(engine->state, State::forCoins);

        Press(engine);

        EXPECT_EQ(manager.engineUpgradeIndex(), c.restored + 1);
        EXPECT_EQ(manager.maxUnlockedEngineUpgradeIndex(), c.restored + 1);
        // The price depends on the level restored, 400 from level 3 and 100 from level 0, so only
        // a change in the balance is checked.
        EXPECT_NE(Store::GetString("coinsValueString"), "100000");
        for (auto* object : {&wallet->object(), &boards->object(), &binding->object(), &engine->object().Root()}) {
            Engine::DestroyNow(*object);
        }
        for (auto* menu : Engine::SceneObject::FindAll<BoardAnim>()) {
            Engine::DestroyNow(menu->object());
        }
        // The highest level goes too, because the last case relies on finding none.
        for (const char* key : {"engineUpgradeIndex", "engineUpgradeIndex0", "maxUnlockedEngineUpgradeIndex"}) {
            Store::DeleteKey(key);
        }
    }
}

TEST_F(UpgradesTest, TheUncappedVariantRestoresASpoiltLevelHeldToAHighestLevelAboveTheCap) {
    UseVariant(MultiProjectTypeEnum::Quillon);
    // A valid level is kept, and the highest level of 250 drops to it. The boost's level is
    // spoilt, so the repair goes the other way and lifts it to 300, which a cap of 199 would have
    // cut.
    Store::SetInt("engineUpgradeIndex", 240);
    Store::SetInt("maxUnlockedEngineUpgradeIndex", 250);
    Store::SetInt("tiresUpgradeIndex", -1);
    Store::SetInt("maxUnlockedBoostUpgradeIndex", 300);
    auto& manager = Build(100000);
    EXPECT_EQ(manager.engineUpgradeIndex(), 240);
    EXPECT_EQ(manager.maxUnlockedEngineUpgradeIndex(), 240);  // With upgrades per level it follows the level held.
    EXPECT_EQ(manager.tiresUpgradeIndex(), 300);
    EXPECT_EQ(manager.maxUnlockedBoostUpgradeIndex(), 300);
}

TEST_F(UpgradesTest, RisingCoinsRefreshTheBoardOnlyOnThePlayMenu) {
    auto& manager = Build(50);
    (void)manager;
    boards->ShowBoard(Board::resultPage);
    // The balance is now 150 against a price of 100, yet the button stays gray because the result
    // page is showing.
    wallet->AddCoins(100, false, false);
    EXPECT_TRUE(Gray(engine));

    boards->ShowBoard(Board::playMenu);
    wallet->AddCoins(1, false, false);
    EXPECT_FALSE(Gray(engine));

    // The balance falls to 0 and the button still looks affordable until something refreshes the
    // board.
    wallet->SpendCoins(151);  // Falling coins do not refresh.
    EXPECT_FALSE(Gray(engine));
}

TEST_F(UpgradesTest, TheFirstRunGoesStraightToThePreRunBoardExceptInIstrand) {
    for (const auto variant : {MultiProjectTypeEnum::Marvesh, MultiProjectTypeEnum::Istrand}) {
        SCOPED_TRACE(static_cast<int>(variant));
        UseVariant(variant);
        // No attempts at all marks the first run. AttemptsPerLevel is 1, so the rule for a new
        // level cannot be what hides the controls.
        Store::SetInt("attemptsCounter", 0);
        Store::SetInt("AttemptsPerLevel", 1);
        // Made before Build, so the board is already in the scene when the play menu is shown.
        auto& preRun = Make<PreGameplayBoard>("PreRun");
        Build(0);
        boards->ShowBoard(Board::playMenu);
        EXPECT_TRUE(ControlsHidden());
        // Both variants hide the menu's controls, but only Marvesh goes on to the pre-run board.
        EXPECT_EQ(preRun.isShown, variant == MultiProjectTypeEnum::Marvesh);
        for (auto* object :
             {&preRun.object(), &wallet->object(), &boards->object(), &binding->object(), &engine->object().Root()}) {
            Engine::DestroyNow(*object);
        }
        for (auto* menu : Engine::SceneObject::FindAll<BoardAnim>()) {
            Engine::DestroyNow(menu->object());
        }
    }
}

TEST_F(UpgradesTest, ANewLevelHidesTheUpgradesInTheGamesThatAskForIt) {
    struct Case {
        MultiProjectTypeEnum variant;
        bool hidden;
        bool preRun;
    };
    // Hiding the controls and moving on to the pre-run board are separate outcomes: Istrand does
    // the first without the second.
    const Case cases[] = {
        {MultiProjectTypeEnum::Marvesh, false, false}, {MultiProjectTypeEnum::Corvanth, true, true},
        {MultiProjectTypeEnum::Quarlin, true, true},   {MultiProjectTypeEnum::Istrand, true, false},
        {MultiProjectTypeEnum::Brennick, true, true}, {MultiProjectTypeEnum::Pemvaro, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.variant));
        UseVariant(c.variant);
        // Zero attempts on this level make it new, while attemptsCounter is still 5 from SetUp and
        // keeps the first-run rule out.
        Store::SetInt("AttemptsPerLevel", 0);
        auto& preRun = Make<PreGameplayBoard>("PreRun");
        auto& manager = Build(0);
        // Brennick hides its controls with this flag off, so the flag alone does not tell which
        // variants hide them.
        EXPECT_EQ(manager.hideUpgradesButtonsOnEveryNewLevel, c.hidden && c.variant != MultiProjectTypeEnum::Brennick);
        boards->ShowBoard(Board::playMenu);
        EXPECT_EQ(ControlsHidden(), c.hidden);
        EXPECT_EQ(preRun.isShown, c.preRun);
        for (auto* object :
             {&preRun.object(), &wallet->object(), &boards->object(), &binding->object(), &engine->object().Root()}) {
            Engine::DestroyNow(*object);
        }
        for (auto* menu : Engine::SceneObject::FindAll<BoardAnim>()) {
            Engine::DestroyNow(menu->object());
        }
    }
}

TEST_F(UpgradesTest, EarlyMenusShowOnlyTheUpgradeButtons) {
    Store::SetInt("attemptsEndCounter", 2);
    auto& manager = Build(0);
    // The limit equals the stored counter of 2, so the rule includes the limit itself.
    manager.showPlayMenuWithOnlyUpgradeButtonsAtAttemptsEnd = 2;
    auto& panel = engine->object().AddComponent<GuiRectAnim>();
    boards->ShowBoard(Board::playMenu);
    EXPECT_TRUE(ControlsHidden());
    // The panel sits on the upgrade button's own object, which has to stay visible while the
    // menu's other controls go.
    EXPECT_TRUE(panel.show);
}

TEST_F(UpgradesTest, ClearingPerLevelUpgradesTouchesEveryListedLevel) {
    auto& levels = Make<LevelSelectController>("Levels");
    levels.levelParameters = {LevelWithId(3), LevelWithId(8)};
    // Index 1 is the level with id 8, so both purchases below count under keys ending in 8.
    levels.SetCurrentLevel(1);
    auto& manager = Build(1000);
    Press(engine);
    Press(boost);
    EXPECT_EQ(Store::GetInt("engineUpgradeIndex8"), 1);
    EXPECT_EQ(Store::GetInt("tiresUpgradeIndex8"), 1);
    // Written directly for a level that is not current, to show that the clearing goes through the
    // list and not just the level in play.
    Store::SetInt("engineUpgradeIndex3", 4);

    manager.ClearAllUpgradesPerLevels();

    EXPECT_EQ(Store::GetInt("engineUpgradeIndex8"), 0);
    EXPECT_EQ(Store::GetInt("tiresUpgradeIndex8"), 0);
    EXPECT_EQ(Store::GetInt("engineUpgradeIndex3"), 0);
    // The global level survives the clearing, and prices follow it.
    EXPECT_EQ(manager.engineUpgradeIndex(), 1);
}

// The ramp parts won by videos add to the parts every player has; a spoilt count near the top of the int range
// gives the most there can be rather than a sum wrapped below zero.
TEST_F(UpgradesTest, RampPartsWonByVideosAddToTheParts) {
    struct Case {
        int won, parts;
    };
    // The base is 8 parts. A negative count takes away from it, so -2 leaves 6, and a sum past the
    // int range stops at the maximum.
    for (const auto c : {Case{0, 8}, Case{3, 11}, Case{-2, 6}, Case{std::numeric_limits<int>::max() - 1,
                                                                      std::numeric_limits<int>::max()}}) {
        Store::SetInt("VideoChunkCount", c.won);
        EXPECT_EQ(CarParameterManager::AvailableDrawRampChunks(), c.parts) << c.won;
    }
}

}  // namespace
}  // namespace EconomyTests
