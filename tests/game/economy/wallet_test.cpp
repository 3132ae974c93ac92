// The wallet: what the store holds and what the player sees, across fresh, legacy and damaged installs.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/console.hpp"
#include "engine/core/store.hpp"
#include "engine/scene/loop.hpp"
#include "engine/ui/text.hpp"
#include "game/bindings/qs_plugins_binding.hpp"
#include "game/economy/store/coins_store_panel.hpp"
#include "game/economy/wallet/coins_manager.hpp"
#include "game/flow/application_pause_helper.hpp"
#include "game/flow/debug_controller.hpp"
#include "game/screens/animated_object.hpp"
#include "game/screens/gui_rect_anim.hpp"
#include "game/screens/hit_point_anim.hpp"
#include "tests/game/economy/economy_test.hpp"

namespace EconomyTests {
namespace {

using Engine::Store;
// The highest balance a wallet can hold, 4294967295. A legacy integer of -1 reads as the same
// number.
constexpr uint32_t kMax = std::numeric_limits<uint32_t>::max();

// One currency event as received. The defaulted comparison lets a test match a whole list, which
// checks the number and order of events as well as their values.
struct Change {
    uint32_t oldValue;
    uint32_t newValue;
    bool operator==(const Change&) const = default;
};

// Records each change event per currency. Tests write the store first, then make the wallet,
// because the balances are loaded when it starts.
class WalletTest : public EconomyTest {
protected:
    // The handlers are added before any wallet exists, so the announcements made while loading are
    // recorded too. Tests that care only about later changes clear the lists after making the
    // wallet.
    void SetUp() override {
        EconomyTest::SetUp();
        CoinsManager::CoinsChangedEvent.Add(listener, [this](uint32_t a, uint32_t b) { coins.push_back({a, b}); });
        CoinsManager::GemsChangedEvent.Add(listener, [this](uint32_t a, uint32_t b) { gems.push_back({a, b}); });
        CoinsManager::TicketsChangedEvent.Add(listener, [this](uint32_t a, uint32_t b) { tickets.push_back({a, b}); });
    }

    CoinsManager& Wallet() { return Make<CoinsManager>("Wallet"); }

    Engine::Tracked listener;
    std::vector<Change> coins;
    std::vector<Change> gems;
    std::vector<Change> tickets;
};

TEST_F(WalletTest, FreshInstallWritesOnlyTheGemAndTicketKeys) {
    auto& wallet = Wallet();

    EXPECT_EQ(wallet.CoinsValue(), 0u);
    // The coin text key stays absent so that the older integer key remains the source for coins.
    // Gems and tickets show no such fallback here and get their "0" at once.
    EXPECT_FALSE(Store::HasKey("coinsValueString"));
    EXPECT_EQ(Store::GetString("gemsValueString"), "0");
    EXPECT_EQ(Store::GetString("ticketsValueString"), "0");
    EXPECT_EQ(coins, (std::vector<Change>{{0, 0}}));
    EXPECT_EQ(gems, (std::vector<Change>{{0, 0}}));
    EXPECT_EQ(tickets, (std::vector<Change>{{0, 0}}));
}

TEST_F(WalletTest, StoredCoinsAreReadFromTextOrTheLegacyInteger) {
    struct Case {
        const char* text;  ///< Null: no text key.
        int legacy;
        uint32_t balance;
        const char* storedAfter;  ///< Null: still no text key.
    };
    // A text key, once present, beats the integer: "12" wins over 99. Without it the integer is
    // used, and -1 is taken as the unsigned 4294967295 and written out as text, while 1200 is left
    // where it is. Text that is no number, or one like 5000000000 that does not fit in 32 bits,
    // becomes 2147483647 and is written back.
    const Case cases[] = {
        {nullptr, -1, kMax, "4294967295"},
        {nullptr, 1200, 1200, nullptr},
        {nullptr, 0, 0, nullptr},
        {"abc", 0, 2147483647, "2147483647"},
        {"5000000000", 0, 2147483647, "2147483647"},
        {"", 0, 2147483647, "2147483647"},
        {"4294967295", 7, kMax, "4294967295"},
        {"12", 99, 12, "12"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(legacy)");
        // A row may leave a text key behind, which would hide the integer of the next one.
        Store::DeleteAll();
        if (c.text) {
            Store::SetString("coinsValueString", c.text);
        }
        Store::SetInt("coinsValue", c.legacy);
        auto& wallet = Wallet();
        EXPECT_EQ(wallet.CoinsValue(), c.balance);
        // HasCoins takes a signed amount, so the balance is capped before the cast; 4294967295
        // would otherwise turn into -1 and no longer ask for anything.
        EXPECT_TRUE(wallet.HasCoins(static_cast<int>(std::min<uint32_t>(c.balance, 2147483647)), false, false));
        if (c.storedAfter) {
            EXPECT_EQ(Store::GetString("coinsValueString"), c.storedAfter);
        } else {
            EXPECT_FALSE(Store::HasKey("coinsValueString"));
        }
        Engine::DestroyNow(wallet.object());
    }
}

// A key that exists with the wrong type is not treated as missing: neither the number stored in it
// nor the legacy 5 is used. The result is the same 2147483647 as for bad text, and it replaces the
// entry with proper text.
TEST_F(WalletTest, StoredCoinsOfAnotherTypeAreAsUnreadableAsBadText) {
    const std::vector<std::pair<const char*, void (*)()>> cases = {
        {"integer", [] { Store::SetInt("coinsValueString", 1200); }},
        {"real", [] { Store::SetFloat("coinsValueString", 1200.5f); }},
    };
    for (const auto& [name, store] : cases) {
        SCOPED_TRACE(name);
        Store::DeleteAll();
        store();
        Store::SetInt("coinsValue", 5);
        auto& wallet = Wallet();
        EXPECT_EQ(wallet.CoinsValue(), 2147483647u);
        EXPECT_EQ(Store::GetString("coinsValueString"), "2147483647");
        Engine::DestroyNow(wallet.object());
    }
}

// Gems differ from coins here: bad text counts as 0 and loading leaves it untouched. Only the
// forced save in AddGems replaces it, with 0 + 5.
TEST_F(WalletTest, AnUnreadableGemTextIsZeroAndStaysUntilAChangeIsSaved) {
    Store::SetString("gemsValueString", "x1");
    auto& wallet = Wallet();
    EXPECT_EQ(wallet.GemsValue(), 0u);
    EXPECT_EQ(Store::GetString("gemsValueString"), "x1");
    wallet.AddGems(5, true, false);
    EXPECT_EQ(Store::GetString("gemsValueString"), "5");
}

TEST_F(WalletTest, EveryCurrencySaturatesAndWaitsForSaveUnlessForced) {
    const char* keys[] = {"coinsValueString", "gemsValueString", "ticketsValueString"};
    for (auto* key : keys) {
        // Leaves room for 45 more. Adding 100 would wrap round to 54 without the ceiling.
        Store::SetString(key, std::to_string(kMax - 45));
    }
    auto& wallet = Wallet();
    coins.clear();
    gems.clear();
    tickets.clear();

    wallet.AddCoins(100, false, false);
    wallet.AddGems(100, false, false);
    // The unsigned literal picks the unsigned form of AddTickets; a plain 100 is an int and would
    // go to the signed one.
    wallet.AddTickets(uint32_t{100}, false, false);

    for (const auto* events : {&coins, &gems, &tickets}) {
        // The event carries the capped balance, not the sum that was asked for.
        EXPECT_EQ(*events, (std::vector<Change>{{kMax - 45, kMax}}));
    }
    for (auto* key : keys) {
        EXPECT_EQ(Store::GetString(key), std::to_string(kMax - 45)) << key;
    }
    // The balance is above the signed range and must not be compared as a negative number.
    EXPECT_TRUE(wallet.HasGems(std::numeric_limits<int>::max(), false, false));
    // The flags choose coins, gems and tickets in that order. Gems are left out, so their stored
    // text still lags behind the balance.
    wallet.Save(true, false, true);
    EXPECT_EQ(Store::GetString("coinsValueString"), "4294967295");
    EXPECT_EQ(Store::GetString("gemsValueString"), std::to_string(kMax - 45));
    EXPECT_EQ(Store::GetString("ticketsValueString"), "4294967295");
}

// Changes that were shown but not forced to the store must be written on each way out of the app,
// or the player would come back to less than was on screen.
TEST_F(WalletTest, LeavingTheAppWritesTheBalancesThePlayerWasShown) {
    const std::vector<std::pair<const char*, void (*)()>> leaves = {
        {"pause", [] { Engine::Frame::SetPaused(true); }},
        {"focus lost", [] { Engine::Frame::SetFocused(false); }},
        {"quit", [] { Engine::Frame::Quit(); }},
    };
    // Made once, outside the loop, so the same helper has to serve each round's new wallet.
    Make<Utils::ApplicationPauseHelper>("Pause");
    for (const auto& [name, leave] : leaves) {
        SCOPED_TRACE(name);
        // The previous round ended with its totals saved, so the starting balances are written
        // again.
        Store::SetString("coinsValueString", "107");
        Store::SetString("gemsValueString", "1");
        Store::SetString("ticketsValueString", "0");
        auto& wallet = Wallet();
        wallet.AddCoins(500, false, true);  // A row bonus: shown at once, saved later.
        wallet.AddGems(2, false, false);
        wallet.AddTickets(3, false, false);
        // Proves the 500 coins are still unsaved. Without this, the 607 below could have been
        // written by AddCoins and not by leaving.
        ASSERT_EQ(Store::GetString("coinsValueString"), "107");

        leave();

        EXPECT_EQ(Store::GetString("coinsValueString"), "607");
        EXPECT_EQ(Store::GetString("gemsValueString"), "3");
        EXPECT_EQ(Store::GetString("ticketsValueString"), "3");
        // Puts the app back in its running state, so the next way of leaving is a real change.
        Engine::Frame::SetPaused(false);
        Engine::Frame::SetFocused(true);
        Engine::DestroyNow(wallet.object());
    }
}

TEST_F(WalletTest, SpendingMoreThanTheBalanceFloorsAtZeroAndStillCompletes) {
    Store::SetString("coinsValueString", "300");
    // The counter sits on a shown panel placed at x = 4, which is where the spending label is
    // expected to turn up.
    auto& panel = Make<GuiRectAnim>("Panel");
    panel.show = true;
    panel.transform().SetPosition({4, 5, 0});
    auto& counter = Make<Engine::Text>("Counter", &panel.object());
    auto& label = Make<HitPointAnim>("Spend");
    auto& wallet = Wallet();
    wallet.coinsTxts = {counter};
    wallet.spendCoinsAnim = label;
    coins.clear();
    // Only the difference is checked, as errors may have been logged before this point.
    const int errorsBefore = Engine::Console::Count(Engine::LogType::Error);

    wallet.SpendCoins(500);

    // The balance stops at 0 instead of wrapping, and the spend is saved at once. The label still
    // shows the full 500 that was asked for, not the 300 that was taken.
    EXPECT_EQ(coins, (std::vector<Change>{{300, 0}}));
    EXPECT_EQ(Store::GetString("coinsValueString"), "0");
    EXPECT_EQ(Engine::Console::Count(Engine::LogType::Error), errorsBefore + 1);
    EXPECT_EQ(label.text, "-500");
    EXPECT_EQ(counter.GetText(), "0");
    EXPECT_FLOAT_EQ(label.transform().Position().x, 4);
    EXPECT_FLOAT_EQ(label.transform().LocalPosition().z, -1);
}

// A negative amount must be stopped before it is converted: -3 as an unsigned number is 4294967293
// and would fill the balance to its ceiling.
TEST_F(WalletTest, NegativeAmountsToTheSignedFormsDoNothing) {
    Store::SetString("gemsValueString", "10");
    Store::SetString("ticketsValueString", "10");
    auto& wallet = Wallet();
    gems.clear();
    tickets.clear();

    wallet.SpendGems(-1);
    wallet.AddTickets(-3, true, true);
    wallet.AddCoins(-1, true, true);

    EXPECT_TRUE(gems.empty());
    EXPECT_TRUE(tickets.empty());
    EXPECT_EQ(wallet.GemsValue(), 10u);
    EXPECT_TRUE(wallet.HasTickets(-5, true, true));  // A negative amount always passes.
}

TEST_F(WalletTest, AShortageOpensTheStoreOnceAndGreysButtonsUntilRestart) {
    // Three runs and no review are the least that lets a shortage open the store.
    Store::SetInt("attemptsCounter", 3);
    QSPluginsBinding::isInReview = false;
    Store::SetString("coinsValueString", "999");
    auto& tween = Make<AnimatedObject>("NotEnough");
    auto& store = Make<CoinsStorePanel>("Store");
    auto& wallet = Wallet();
    wallet.dontEnoughCoinsAnim = tween;
    EXPECT_TRUE(CoinsManager::AllowToOpenCoinsStore());

    // A balance equal to the price is enough; one coin more is a shortage. The second flag plays
    // the animation and the third opens the store.
    EXPECT_TRUE(wallet.HasCoins(999, true, true));
    EXPECT_FALSE(wallet.HasCoins(1000, true, true));

    EXPECT_TRUE(tween.isAnimating());
    EXPECT_TRUE(store.IsShowed());
    EXPECT_FALSE(CoinsManager::AllowToOpenCoinsStore());
    // The memory is kept per currency: running short of coins closes the way for coins alone.
    EXPECT_TRUE(CoinsManager::AllowToOpenGemsStore());

    store.HideStore();
    // The store opens again because this is the first shortage of tickets, and it does so without
    // the animation flag.
    EXPECT_FALSE(wallet.HasTickets(1, false, true));
    EXPECT_TRUE(store.IsShowed());
    EXPECT_FALSE(CoinsManager::AllowToOpenTicketsStore());
}

// No wallet is made: the rule is static and follows the run count and the review flag at each
// call. Three runs is the first count that passes, and a review blocks even ten.
TEST_F(WalletTest, TheStoreRuleNeedsThreeRunsAndNoReview) {
    struct Case {
        int runs;
        bool review;
        bool allowed;
    };
    for (const auto& c : {Case{3, false, true}, Case{2, false, false}, Case{10, true, false}}) {
        Store::SetInt("attemptsCounter", c.runs);
        QSPluginsBinding::isInReview = c.review;
        EXPECT_EQ(CoinsManager::AllowToOpenCoinsStore(), c.allowed) << c.runs << " runs, review " << c.review;
    }
}

TEST_F(WalletTest, SwitchingModeReadsTheOtherCoinBalanceAndKeepsGemsAndTickets) {
    Store::SetString("coinsValueString", "100");
    Store::SetString("coinsValueStringE", "7");
    Store::SetString("gemsValueString", "3");
    Store::SetString("ticketsValueString", "2");
    auto& wallet = Wallet();
    // Gems now stand at 7 in the wallet and 3 in the store, which tells a kept balance from one
    // that was read again.
    wallet.AddGems(4, false, false);  // Displayed ahead of the store.
    coins.clear();
    gems.clear();

    Store::SetInt("ExtremeMode", 1);
    // With both flags off only coins are read, now from the key ending in E. The event starts from
    // 0, not from the other mode's 100, so the two balances are never presented as one change.
    wallet.RefreshCounter(false, false);

    EXPECT_EQ(wallet.CoinsValue(), 7u);
    EXPECT_EQ(coins, (std::vector<Change>{{0, 7}}));
    EXPECT_TRUE(gems.empty());
    EXPECT_TRUE(wallet.HasGems(7, false, false));
    wallet.SpendCoins(2);
    EXPECT_EQ(Store::GetString("coinsValueStringE"), "5");
    EXPECT_EQ(Store::GetString("coinsValueString"), "100");

    // With the flags on, gems are read again too, and the 4 that were never saved are lost.
    wallet.RefreshCounter(true, true);
    EXPECT_EQ(gems, (std::vector<Change>{{0, 3}}));
    EXPECT_FALSE(wallet.HasGems(4, false, false));
}

// Below 1000000 the build adds 10000000, so 999999 becomes 10999999. Exactly 1000000 is left
// alone.
TEST_F(WalletTest, AMarketingBuildTopsUpSmallBalances) {
    DebugController::SetDebugValue(DebugValueType::MARKETING_BUILD, true);
    for (const auto& [stored, expected] : {std::pair{999999u, 10999999u}, std::pair{1000000u, 1000000u}}) {
        Store::SetString("coinsValueString", std::to_string(stored));
        auto& wallet = Wallet();
        EXPECT_EQ(wallet.CoinsValue(), expected) << stored;
        Engine::DestroyNow(wallet.object());
    }
}

TEST_F(WalletTest, DoublingIsAMarketingAidThatStopsAtTheSignedRange) {
    // One above the largest signed value, 2147483647, so doubling must leave it as it is even with
    // the marketing flag set.
    Store::SetString("coinsValueString", "2147483648");
    Store::SetString("gemsValueString", "21");
    auto& wallet = Wallet();
    wallet.DoubleGems();
    // Without the marketing flag the call changes nothing.
    EXPECT_EQ(wallet.GemsValue(), 21u);

    DebugController::SetDebugValue(DebugValueType::MARKETING_BUILD, true);
    wallet.DoubleGems();
    wallet.DoubleCoins();
    EXPECT_EQ(wallet.GemsValue(), 42u);
    EXPECT_EQ(wallet.CoinsValue(), 2147483648u);
}

// Both texts get the new number, grouped by thousands, but only the one whose panel is shown is
// scaled. The hidden one must keep scale 1 throughout.
TEST_F(WalletTest, CountersOnShownPanelsShowTheBalanceAndPop) {
    Store::SetString("coinsValueString", "1234567");
    auto& shown = Make<GuiRectAnim>("Shown");
    shown.show = true;
    auto& hidden = Make<GuiRectAnim>("Hidden");
    auto& popping = Make<Engine::Text>("Popping", &shown.object());
    auto& still = Make<Engine::Text>("Still", &hidden.object());
    auto& wallet = Wallet();
    wallet.coinsTxts = {popping, still};
    wallet.coinsTxtsAnims = {shown, hidden};

    wallet.AddCoins(1, false, true);

    EXPECT_EQ(popping.GetText(), "1,234,568");
    EXPECT_EQ(still.GetText(), "1,234,568");
    RunFrames(1);
    EXPECT_GT(popping.transform().LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(still.transform().LocalScale().x, 1.0f);
    RunFrames(12);  // About 1/6 s.
    EXPECT_FLOAT_EQ(popping.transform().LocalScale().x, 1.0f);
}

// Air coins are a separate count. Without a text to show them they are dropped, so the first
// wallet stays at 0 after adding 5.
TEST_F(WalletTest, AirCoinsCountOnlyWithTheirCounterAndNeverEnterTheBalance) {
    auto& wallet = Wallet();
    wallet.AddAirCoins(5);
    EXPECT_EQ(wallet.AirCoinsValue(), 0);

    auto& text = Make<Engine::Text>("Air");
    auto& in = Make<AnimatedObject>("In");
    auto& other = Make<CoinsManager>("Other");
    other.airCoinsTxt = text;
    other.airCoinsInAnim = in;
    // Refreshing writes the starting "+0" into the counter before anything has been collected.
    other.RefreshCounter(false, false);
    EXPECT_EQ(text.GetText(), "+0");

    other.AddAirCoins(1500);
    EXPECT_EQ(text.GetText(), "+1,500");
    EXPECT_TRUE(in.isAnimating());
    EXPECT_FALSE(in.isReversing());
    other.HideAirCoins();
    // Hiding plays the entry animation backwards, so there is no second animation to set up.
    EXPECT_TRUE(in.isReversing());
    EXPECT_EQ(other.CoinsValue(), 0u);
}

}  // namespace
}  // namespace EconomyTests
