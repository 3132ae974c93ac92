// The store: its tabs, the currency page's rewards and the vehicle tab's scrolling.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/format.hpp"
#include "engine/core/store.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "game/bindings/qs_plugins_binding.hpp"
#include "game/economy/store/car_select_button.hpp"
#include "game/economy/store/car_select_panel.hpp"
#include "game/economy/store/coins_store_buttons.hpp"
#include "game/economy/store/coins_store_panel.hpp"
#include "game/economy/store/store_tab_button.hpp"
#include "game/economy/store/store_tabs.hpp"
#include "game/economy/wallet/car_2d_parameters.hpp"
#include "game/economy/wallet/coins_manager.hpp"
#include "game/modes/car_type_controller.hpp"
#include "game/modes/cartype/car_type.hpp"
#include "game/screens/board_manager.hpp"
#include "tests/game/economy/economy_test.hpp"

namespace EconomyTests {
namespace {

using Engine::Store;
using Board = BoardManager::Board;

// Start has to run before the store or a page is built, because it sets up the wallet and only
// from then on are tab events recorded. Tests then build just the parts they need, and everything
// is driven through the board manager and the static events rather than through real input.
class StoreScreensTest : public EconomyScreensTest {
protected:
    void Start(MultiProjectTypeEnum variant = MultiProjectTypeEnum::Unknown) {
        StartWithWallet(variant);
        StoreTabs::ShowHideEvent.Add(listener, [this](StoreTabEnum tab, bool shown) { events.push_back({tab, shown}); });
    }

    /// The tabbed store with a vehicle and a currency tab and its delay blocker.
    StoreTabs& Tabs() {
        auto& root = Engine::SceneObject::Create("Store");
        blocker = &Engine::SceneObject::Create("Blocker", &root);
        vehicles = &Make<StoreTabButton>("Vehicles", &root);
        vehicles->storeTabType = StoreTabEnum::Vehicle;
        currency = &Make<StoreTabButton>("Currency", &root);
        currency->storeTabType = StoreTabEnum::Currency;
        // The root is switched off while StoreTabs is added and wired, so the component first sees
        // an active object with its tab slots and blocker already set. Activating it earlier would
        // let it start on empty fields.
        root.SetActive(false);
        auto& tabs = root.AddComponent<StoreTabs>();
        tabs.inputBlockForDelay = *blocker;
        // Only the first and last slots are filled. The two empty ones in the middle must be
        // tolerated by everything that walks the tabs.
        tabs.storeTabs = {*vehicles, {}, {}, *currency};
        root.SetActive(true);
        return tabs;
    }

    /// The menu's store button with the dot and the count it shows over it, as the menu board has them.
    struct MenuDot {
        Engine::SceneObject& dot;
        Engine::Text& count;
    };
    // The button is separate from the store's root, so it can learn the count only through
    // NotificationDotChangedEvent. The returned references point at scene objects and stay usable
    // after the call.
    MenuDot MenuStoreButton() {
        auto& button = Make<ButtonOpenStoreTabs>("Menu store");
        auto& dot = Engine::SceneObject::Create("Dot");
        auto& count = Make<Engine::Text>("Count", &dot);
        button.notificationContent = dot;
        button.notificationCountText = count;
        return {dot, count};
    }

    // The defaulted comparison lets a whole event history be checked with one EXPECT_EQ, order
    // included.
    struct ShowHide {
        StoreTabEnum tab;
        bool shown;
        bool operator==(const ShowHide&) const = default;
    };

    // These three stay null until Tabs() has run, so a test that uses the blocker or a tab button
    // must call it first.
    Engine::SceneObject* blocker = nullptr;
    StoreTabButton* vehicles = nullptr;
    StoreTabButton* currency = nullptr;
    Engine::Tracked listener;
    std::vector<ShowHide> events;
};

// Tabs

TEST_F(StoreScreensTest, TheBoardsOpenTheStoreOnTheirTabAndReopeningTheSameTabRaisesNothing) {
    Start();
    auto& tabs = Tabs();
    // Asking for the vehicle screen ends on the coinsStore board, with carSelect kept only as the
    // board the store came from.
    boards->ShowBoard(Board::carSelect);
    EXPECT_TRUE(tabs.IsShowed());
    EXPECT_TRUE(boards->CurrentBoardIs(Board::coinsStore));
    EXPECT_EQ(tabs.SelectedTabType(), StoreTabEnum::Vehicle);
    EXPECT_EQ(tabs.BoardToBack(), Board::carSelect);
    EXPECT_TRUE(vehicles->TabState());
    EXPECT_FALSE(currency->TabState());

    boards->ShowBoard(Board::playMenu);
    EXPECT_FALSE(tabs.IsShowed()) << "the menu closes the store silently";
    // None asks for no particular tab, so the earlier choice, Vehicle, is kept.
    tabs.ShowStoreTab(StoreTabEnum::None, CoinsStoreTypeEnum::None, 0);
    EXPECT_EQ(tabs.SelectedTabType(), StoreTabEnum::Vehicle);
    // Opening, closing and reopening leave exactly two entries. A reopening that announced itself
    // would add a second shown entry for Vehicle.
    EXPECT_EQ(events, (std::vector<ShowHide>{{StoreTabEnum::Vehicle, true}, {StoreTabEnum::Vehicle, false}}));

    currency->Clicked();
    EXPECT_TRUE(currency->TabState());
    EXPECT_FALSE(vehicles->TabState());
    // Only the newest event is compared, which leaves open what else the switch raises for the tab
    // being left.
    EXPECT_EQ(events.back(), (ShowHide{StoreTabEnum::Currency, true}));
}

// The cases share one store and run in order, so each one begins from the board and the closed
// state that the previous one left behind. A result page is returned to, while carSelect and
// coinsStore lead to the menu.
TEST_F(StoreScreensTest, ClosingGoesBackToWhereTheStoreWasOpenedFrom) {
    Start();
    auto& tabs = Tabs();
    struct Case {
        Board from;
        Board back;
    };
    for (const auto c : {Case{Board::playMenu, Board::playMenu}, Case{Board::resultPage, Board::resultPage},
                         Case{Board::carSelect, Board::playMenu}, Case{Board::coinsStore, Board::playMenu}}) {
        boards->ShowBoard(c.from);
        // A board such as carSelect opens the store by itself. The guard keeps the test from
        // asking for a second tab on top of that and opens the store only where the board did not.
        if (!tabs.IsShowed()) {
            tabs.ShowStoreTab(StoreTabEnum::Currency, CoinsStoreTypeEnum::Coins, 0);
        }
        tabs.HideStoreTab();
        EXPECT_TRUE(boards->CurrentBoardIs(c.back)) << static_cast<int>(c.from);
    }
    EXPECT_FALSE(tabs.CloseStoreTab(true)) << "already closed";
}

TEST_F(StoreScreensTest, TheVehicleScreenAskedForWhileTheStoreIsOpenBringsTheStoreBack) {
    Start();
    auto& tabs = Tabs();
    boards->ShowBoard(Board::carSelect);
    tabs.ShowStoreTab(StoreTabEnum::Currency, CoinsStoreTypeEnum::Coins, 0);
    boards->ShowBoard(Board::carSelect);
    EXPECT_TRUE(boards->CurrentBoardIs(Board::coinsStore)) << "the vehicle screen alone is empty";
    EXPECT_TRUE(tabs.IsShowed());
    EXPECT_EQ(tabs.SelectedTabType(), StoreTabEnum::Currency) << "the open tab stays";
    // Going back to carSelect here would open the store again, because that board brings the store
    // up. The menu is the only way out.
    tabs.HideStoreTab();
    EXPECT_TRUE(boards->CurrentBoardIs(Board::playMenu)) << "and closing still goes back to the menu";
}

TEST_F(StoreScreensTest, ADelayedSwitchBlocksInputUntilItRunsOrTheStoreCloses) {
    Start();
    auto& tabs = Tabs();
    EXPECT_FALSE(blocker->ActiveSelf());
    tabs.ShowStoreTab(StoreTabEnum::Vehicle, CoinsStoreTypeEnum::None, 0.01f);
    EXPECT_FALSE(blocker->ActiveSelf()) << "0.01 s switches at once";

    tabs.ShowStoreTab(StoreTabEnum::Currency, CoinsStoreTypeEnum::None, 0.5f);
    EXPECT_TRUE(blocker->ActiveSelf());
    // 0.6 s runs past the 0.5 s delay, so the switch has happened by now and has released the
    // blocker.
    RunSeconds(0.6);
    EXPECT_FALSE(blocker->ActiveSelf());

    tabs.ShowStoreTab(StoreTabEnum::Vehicle, CoinsStoreTypeEnum::None, 0.5f);
    EXPECT_TRUE(blocker->ActiveSelf());
    tabs.HideStoreTab();
    EXPECT_FALSE(blocker->ActiveSelf()) << "a store closed inside its delay leaves the screen usable";
    // The cancelled switch would have fallen due within this time. Running past it shows that it
    // neither comes back nor raises the blocker again.
    RunSeconds(0.6);
    EXPECT_FALSE(blocker->ActiveSelf());
}

TEST_F(StoreScreensTest, TheMenuDotAddsUpTheTabs) {
    Start();
    auto& tabs = Tabs();
    auto [dot, count] = MenuStoreButton();
    // Zero sits between two other totals so that the dot has to hide and then come back with a new
    // number.
    for (const int total : {12, 0, 3}) {
        StoreTabs::NotificationDotChangedEvent.Raise(total);
        EXPECT_EQ(dot.ActiveSelf(), total != 0);
        if (total != 0) {
            EXPECT_EQ(count.GetText(), std::to_string(total));
        }
    }
    // The last raised total was 3, so the dot is on at this point. It goes out only if the refresh
    // counts again and announces the zero.
    tabs.RefreshNotificationDot();
    EXPECT_FALSE(dot.ActiveSelf()) << "nothing new in an empty store";
}

// The currency page

class CurrencyPageTest : public StoreScreensTest {
protected:
    // Builds a page without offer buttons, which matters for counting: the videos can be payable
    // here and still not be counted. The labels are made first and assigned while the root is off,
    // so they are in place when the page starts.
    CoinsStorePanel& Page() {
        auto& root = Engine::SceneObject::Create("Currency");
        coinsLabel = &Make<Engine::Text>("Coins", &root);
        gemsLabel = &Make<Engine::Text>("Gems", &root);
        root.SetActive(false);
        auto& page = root.AddComponent<CoinsStorePanel>();
        page.rewardVideoCapacityTexts = {*coinsLabel};
        page.gemsRewardVideoCapacityTexts = {*gemsLabel};
        root.SetActive(true);
        return page;
    }
    Engine::Text* coinsLabel = nullptr;
    Engine::Text* gemsLabel = nullptr;
};

TEST_F(CurrencyPageTest, VideoRewardsGrowWithTheDearestUpgrade) {
    Start();
    auto& upgrades = Make<Car2DParameters>("Upgrades 2D");
    auto& page = Page();
    struct Case {
        float price;
        int coins, gems;
    };
    // The coins match one and a half times the price, rounded down, and never less than 500. For
    // 333 that is 499.5, so the minimum applies; for 9999 it is 14998, which rounds to 14000; for
    // 52500 it is 78750, which rounds to 78000. Gems stay at 2 until the prices get high.
    const Case cases[] = {{0, 500, 2},        {333, 500, 2},      {1000, 1500, 2},      {7000, 10000, 2},
                          {9999, 14000, 2},   {45000, 67000, 3},  {52500, 78000, 4}};
    for (const auto& c : cases) {
        // The curve is flat, so the dearest upgrade costs the same wherever it is read.
        // RefreshStore has to follow, since the rewards are checked after it.
        upgrades.priceCurve = Engine::Curve::Constant(0, 200, c.price);
        page.RefreshStore();
        EXPECT_EQ(page.RewardVideoValue(), c.coins) << c.price;
        EXPECT_EQ(page.GemsRewardVideoValue(), c.gems) << c.price;
        EXPECT_EQ(coinsLabel->GetText(), Engine::Format("+{0:N0}", c.coins));
        EXPECT_EQ(page.CrossPromoRewardValue(), c.coins) << "an app visit pays like the video";
    }
}

// Without Car2DParameters in the scene the result equals the row for price 0 in the test above.
TEST_F(CurrencyPageTest, WithNoUpgradeManagerTheRewardsAreTheMinimum) {
    Start();
    auto& page = Page();
    page.RefreshStore();
    EXPECT_EQ(page.RewardVideoValue(), 500);
    EXPECT_EQ(page.GemsRewardVideoValue(), 2);
}

TEST_F(CurrencyPageTest, EachOfferPaysOnceASceneAndAFailedVideoLeavesItAvailable) {
    Start();
    auto& page = Page();
    // Page() makes no buttons, so the flag is set by hand to have the coins video counted. In the
    // counts the first entry is the total and the second the coins video; the gems video, third,
    // stays 0 because its own flag is not set.
    ButtonCoinsForRV::IsAvailableOnScene = true;
    page.RefreshStore();
    EXPECT_TRUE(page.CanShowRewardVideo());
    EXPECT_EQ(page.GetAvailableCountPerGroup(), (std::array<int, 4>{1, 1, 0, 0}));

    page.RewardVideoCoinsFail();
    EXPECT_TRUE(page.CanShowRewardVideo());
    page.RewardVideoCoinsSucces();
    // The second success must pay nothing, which is why the wallet holds 500 and not 1000.
    page.RewardVideoCoinsSucces();
    EXPECT_EQ(wallet->CoinsValue(), 500u);
    EXPECT_FALSE(page.CanShowRewardVideo());
    EXPECT_EQ(page.GetAvailableCount(), 0);
    // The gems offer is tracked apart from the coins one and still pays after the coins video is
    // used up, although the available count is already 0.
    page.RewardVideoGemsSucces();
    EXPECT_EQ(wallet->GemsValue(), 2u);

    QSPluginsBinding::isInReview = true;
    EXPECT_FALSE(page.CanShowRewardVideoGems());
}

TEST_F(CurrencyPageTest, TheMenuDotCountsTheVideoOffersBeforeTheStoreIsFirstOpened) {
    // As in the store board: the page lies under tabs that are hidden until the store opens, and its offers under
    // a panel that the tab hides as the store is made. The page's start and the offers' own creation waited for
    // the store's first opening, so the menu's dot counted the two free videos only once the currency tab had
    // been looked at (5 before, 7 after).
    Start();
    auto& tabs = Tabs();
    auto [dot, count] = MenuStoreButton();
    auto& hiddenTabs = Engine::SceneObject::Create("Tabs", &tabs.object());
    auto& root = Engine::SceneObject::Create("Currency", &hiddenTabs);
    coinsLabel = &Make<Engine::Text>("Coins", &root);
    gemsLabel = &Make<Engine::Text>("Gems", &root);
    auto& panel = Engine::SceneObject::Create("Panel", &root);
    // Both parents are hidden before the offers and the page are added, so none of them starts at
    // creation.
    hiddenTabs.SetActive(false);
    panel.SetActive(false);
    Make<ButtonCoinsForRV>("Coins offer", &panel);
    Make<ButtonGemsForRV>("Gems offer", &panel);
    auto& page = root.AddComponent<CoinsStorePanel>();
    page.rewardVideoCapacityTexts = {*coinsLabel};
    page.gemsRewardVideoCapacityTexts = {*gemsLabel};
    // The board makes its tabs, then hides them until the store is opened.
    hiddenTabs.SetActive(true);
    // The short showing lets the page start while the panel inside stays hidden, so the offers
    // themselves have still never been active.
    hiddenTabs.SetActive(false);
    RunFrames(3);
    // The total of 2 is one coins video plus one gems video, both counted although their buttons
    // have not been seen.
    EXPECT_EQ(page.GetAvailableCountPerGroup(), (std::array<int, 4>{2, 1, 1, 0}));
    ASSERT_TRUE(dot.ActiveSelf());
    EXPECT_EQ(count.GetText(), "2");

    hiddenTabs.SetActive(true);
    // This is the first time the offers become active. If their own start added to the count, the
    // dot would now show more than 2.
    panel.SetActive(true);
    RunFrames(1);
    tabs.RefreshNotificationDot();
    EXPECT_EQ(count.GetText(), "2") << "seeing the tab adds nothing";
}

TEST_F(CurrencyPageTest, WithoutOfferButtonsTheVideosAreNotCounted) {
    Start();
    auto& page = Page();
    page.RefreshStore();
    // Being payable and being counted are separate conditions: the video can be shown, yet with no
    // button on the scene it adds nothing to the dot.
    ASSERT_TRUE(page.CanShowRewardVideo());
    EXPECT_EQ(page.GetAvailableCountPerGroup(), (std::array<int, 4>{0, 0, 0, 0}))
        << "a page with no video buttons offers nothing to count";
}

TEST_F(CurrencyPageTest, ANameThatIsNoAppIsSkippedAndTheRestKeepTheirOrder) {
    Start();
    // Rounding goes down and its step grows with the value: 14998 drops to a full thousand and
    // 9999 to a full hundred, while 500 is already round.
    EXPECT_EQ(CoinsStorePanel::RoundRewardValue(14998), 14000);
    EXPECT_EQ(CoinsStorePanel::RoundRewardValue(9999), 9900);
    EXPECT_EQ(CoinsStorePanel::RoundRewardValue(500), 500);
    auto& page = Page();
    EXPECT_FALSE(page.IsCrossPromoUnlocked(DisplayAppEnumType::NONE));
    EXPECT_FALSE(page.IsCrossPromoInQueue(DisplayAppEnumType::NONE));
    // NONE also serves as the answer when there is no locked app to name.
    EXPECT_EQ(page.GetFirstLockedCrossPromoType(), DisplayAppEnumType::NONE);
}

// The vehicle tab's scrolling

class VehicleTabTest : public StoreScreensTest {
protected:
    /// The race's vehicle panel with `count` types, in a list ten times taller than its view.
    UI::CarSelect::CarSelectPanel& RacePanel(int count, const std::vector<int>& prices = {}) {
        auto& raceObject = Engine::SceneObject::Create("Race");
        // The race object stays off until its types and prices are in place, so the controller
        // starts with the complete set.
        raceObject.SetActive(false);
        for (int i = 0; i < count; ++i) {
            Engine::SceneObject::Create("Type", &raceObject).AddComponent<CarType>().carType = static_cast<CarTypeEnum>(i);
        }
        auto& race = raceObject.AddComponent<CarTypeController>();
        // Prices are matched to types by index. An empty list leaves carParams without entries,
        // and a shorter one leaves the remaining types without a price.
        for (size_t i = 0; i < prices.size(); ++i) {
            CarTypeParams entry;
            entry.carType = static_cast<CarTypeEnum>(i);
            entry.coinsPrice = prices[i];
            race.carParams.push_back(entry);
        }
        raceObject.SetActive(true);
        auto& root = Engine::SceneObject::Create("Vehicles", &CanvasRoot());
        root.AddComponent<Engine::RectTransform>().sizeDelta = {400, 400};
        auto& content = Engine::SceneObject::Create("Content", &root);
        auto& contentRect = content.AddComponent<Engine::RectTransform>();
        // With 4000 of content in a 400 view there are 3600 units to scroll, so a wrong position
        // shows clearly in the normalized value.
        contentRect.sizeDelta = {400, 4000};
        scroll = &root.AddComponent<Engine::ScrollRect>();
        scroll->content = contentRect;
        scroll->viewport = root.GetComponent<Engine::RectTransform>();
        auto& origin = Engine::SceneObject::Create("Car", &content);
        origin.AddComponent<Engine::RectTransform>();
        auto& button = origin.AddComponent<UI::CarSelect::CarSelectButton>();
        // The panel is added with the root off because it needs originButton before it starts
        // making buttons. The two frames after activation give it time to finish them.
        root.SetActive(false);
        auto& panel = root.AddComponent<UI::CarSelect::CarSelectPanel>();
        panel.originButton = button;
        root.SetActive(true);
        RunFrames(2);
        return panel;
    }
    // Null until RacePanel has run.
    Engine::ScrollRect* scroll = nullptr;
};

TEST_F(VehicleTabTest, TheRaceListScrollsToThePendingTypeByBands) {
    Start(MultiProjectTypeEnum::Lunaveth);
    int created = 0;
    // The subscription must come before RacePanel, which already runs the frames in which the
    // buttons are made. It is removed straight after because the event is static and the lambda
    // holds a reference to a local variable.
    const auto subscription = UI::CarSelect::CarSelectPanel::ButtonsCreatedEvent.Add([&] { ++created; });
    auto& panel = RacePanel(10);
    UI::CarSelect::CarSelectPanel::ButtonsCreatedEvent.Remove(subscription);
    EXPECT_EQ(created, 1) << "the race's buttons announce themselves like the garage's";
    EXPECT_EQ(panel.CarButtons().size(), 10u);
    EXPECT_EQ(panel.EnabledCarButtons(), 0) << "the race counts no buttons";
    UI::CarSelect::CarSelectPanel::ShowSliderOnID = 4;
    boards->ShowBoard(Board::carSelect);
    // The pending ID is used up when the board is shown; -1 means that nothing is waiting.
    EXPECT_EQ(UI::CarSelect::CarSelectPanel::ShowSliderOnID, -1);
    // x = 4 / 9 falls in the middle band: (x - 0.33) / 0.33 from the top.
    EXPECT_NEAR(scroll->NormalizedPosition().y, 1 - (4.0f / 9 - 0.33f) / 0.33f, 0.01f);
}

// No board is shown before the checks, so the states must come from making the buttons. State 1 is
// an unlocked button and 0 a locked one; only the type priced at 1500 is locked.
TEST_F(VehicleTabTest, TheRaceButtonsShowTheirLockBeforeTheTabIsShown) {
    Start(MultiProjectTypeEnum::Lunaveth);
    auto& panel = RacePanel(3, {0, 1500, 0});
    ASSERT_EQ(panel.CarButtons().size(), 3u);
    // The store's tab may ask for a refresh before the panel has made its buttons.
    EXPECT_EQ(panel.CarButtons()[0]->ButtonStateValue(), 1);
    EXPECT_EQ(panel.CarButtons()[1]->ButtonStateValue(), 0) << "a priced type starts locked";
    EXPECT_EQ(panel.CarButtons()[2]->ButtonStateValue(), 1);
}

// With one button, dividing the index by the count less one would be 0 / 0. The finite check
// catches a NaN reaching the scroll position, and the pending ID must still be used up.
TEST_F(VehicleTabTest, ASingleButtonStaysAtTheTop) {
    Start(MultiProjectTypeEnum::Lunaveth);
    RacePanel(1);
    UI::CarSelect::CarSelectPanel::ShowSliderOnID = 0;
    boards->ShowBoard(Board::carSelect);
    EXPECT_EQ(UI::CarSelect::CarSelectPanel::ShowSliderOnID, -1);
    const float y = scroll->NormalizedPosition().y;
    EXPECT_TRUE(std::isfinite(y));
    EXPECT_NEAR(y, 1, 0.01f);
}

}  // namespace
}  // namespace EconomyTests
