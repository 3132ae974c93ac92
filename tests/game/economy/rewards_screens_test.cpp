// The reward screens: coins earned while away, the mystery box and the fortune wheel.

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/format.hpp"
#include "engine/core/store.hpp"
#include "engine/core/time.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/text.hpp"
#include "game/bindings/qs_plugins_binding.hpp"
#include "game/economy/rewards/fortune_wheel_popup.hpp"
#include "game/economy/rewards/mystery_box.hpp"
#include "game/economy/rewards/mystery_box_panel.hpp"
#include "game/economy/rewards/offline_earnings_manager.hpp"
#include "game/screens/gui_rect_anim.hpp"
#include "game/economy/wallet/car_2d_parameters.hpp"
#include "game/economy/wallet/coins_manager.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/game_tutorial.hpp"
#include "game/screens/board_manager.hpp"
#include "tests/game/economy/economy_test.hpp"

namespace EconomyTests {
namespace {

using Engine::Store;
using Board = BoardManager::Board;

/// The reward screens of the given game.
class RewardScreensTest : public EconomyScreensTest {
protected:
    void Start(MultiProjectTypeEnum variant = MultiProjectTypeEnum::Unknown) { StartWithWallet(variant); }

    /// The 2D cars' upgrades: prices and the earnings multiplier are constants.
    Car2DParameters& Upgrades2D(float price, float coinMultiplier) {
        auto& upgrades = Make<Car2DParameters>("Upgrades 2D");
        upgrades.priceCurve = Engine::Curve::Constant(0, 200, price);
        upgrades.coinBonusCurve = Engine::Curve::Constant(0, 200, coinMultiplier);
        return upgrades;
    }

    static int Now() { return GameManager::GetNowSeconds(); }
};

// Earnings while away

class OfflineEarningsTest : public RewardScreensTest {
protected:
    OfflineEarningsManager& Offer() {
        auto& manager = Make<OfflineEarningsManager>("Offline");
        reward = &Make<Engine::Text>("Reward");
        manager.rewardTxts = {*reward};
        return manager;
    }
    void AwayFor(int seconds) { Store::SetInt("oets", Now() - seconds); }

    Engine::Text* reward = nullptr;
};

struct OfferCase {
    int secondsAway;
    float multiplier;
    int base, bonus, total;
};

/// Shows the screen for each case in turn and collects it.
void CheckOffers(OfflineEarningsManager& offer, BoardManager& boards, CoinsManager& wallet, Engine::Text& reward,
                 Car2DParameters* upgrades, const std::vector<OfferCase>& cases) {
    uint32_t paid = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.secondsAway);
        if (upgrades) {
            upgrades->coinBonusCurve = Engine::Curve::Constant(0, 200, c.multiplier);
        }
        Store::SetInt("oets", GameManager::GetNowSeconds() - c.secondsAway);
        boards.ShowBoard(Board::offlineEarnings);
        EXPECT_EQ(offer.OfflineEarningCoinsValue(), c.base);
        EXPECT_EQ(offer.OfflineEarningBonusCoinsValue(), c.bonus);
        EXPECT_EQ(offer.OfflineEarningsTotalCoinsValue(), c.total);
        EXPECT_EQ(reward.GetText(), Engine::Format("{0:N0}", c.total));
        offer.ButtonGet();
        paid += static_cast<uint32_t>(c.total);
        EXPECT_EQ(wallet.CoinsValue(), paid);
        EXPECT_EQ(Store::GetInt("oets"), GameManager::GetNowSeconds());
    }
}

// 1000 coins an hour, capped at 2000 times the earnings multiplier, plus a bonus of the multiplier.
TEST_F(OfflineEarningsTest, TheOfferGrowsWithTimeAwayUpToTheCapOfTheUpgrades) {
    Start();
    auto& offer = Offer();
    CheckOffers(offer, *boards, *wallet, *reward, nullptr,
                {{901, 1, 250, 250, 500}, {3600, 1, 1000, 1000, 2000}, {5 * 3600, 1, 2000, 2000, 4000}});
}

TEST_F(OfflineEarningsTest, The2DCarsEarningsLevelSetsTheCapAndTheBonus) {
    Start(MultiProjectTypeEnum::Dravello);
    auto& upgrades = Upgrades2D(100, 1);
    auto& offer = Offer();
    CheckOffers(offer, *boards, *wallet, *reward, &upgrades,
                {{10 * 3600, 1.5f, 3000, 4500, 7500}, {3600, 0.0001f, 2, 0, 2}, {1800, 2, 500, 1000, 1500}});
}

TEST_F(OfflineEarningsTest, NoOfferBeforeTheFirstLeaveAtExactlyAQuarterHourOrWithTheClockSetBack) {
    Start();
    auto& offer = Offer();
    EXPECT_FALSE(offer.CanShowOfflineEarnings()) << "nothing stored yet";
    AwayFor(900);
    EXPECT_FALSE(offer.CanShowOfflineEarnings());
    AwayFor(901);
    EXPECT_TRUE(offer.CanShowOfflineEarnings());
    AwayFor(-3600);
    EXPECT_FALSE(offer.CanShowOfflineEarnings());
    boards->ShowBoard(Board::offlineEarnings);
    EXPECT_EQ(offer.OfflineEarningsTotalCoinsValue(), 0) << "a negative time away pays nothing";
}

TEST_F(OfflineEarningsTest, ADeliveryGameNeverOffers) {
    Start(MultiProjectTypeEnum::Amberlo);
    auto& offer = Offer();
    AwayFor(10 * 3600);
    EXPECT_FALSE(offer.CanShowOfflineEarnings());
}

TEST_F(OfflineEarningsTest, AVideoPaysFourTimesAndATicketLeavesNoStaleOfferBehind) {
    Start();
    auto& offer = Offer();
    AwayFor(901);
    boards->ShowBoard(Board::offlineEarnings);
    offer.ButtonWatchAd();  // Without an indicator the video is asked for at once.
    EXPECT_TRUE(offer.ShowAfterVideoWatched());
    // A ticket pays at once, with no screen change in between.
    offer.AddVideoReward();
    EXPECT_EQ(wallet->CoinsValue(), 2000u);
    EXPECT_FALSE(offer.ShowAfterVideoWatched());

    boards->ShowBoard(Board::playMenu);
    AwayFor(3600);
    boards->ShowBoard(Board::offlineEarnings);
    EXPECT_EQ(offer.OfflineEarningsTotalCoinsValue(), 2000) << "the new time away, not the old total";
}

TEST_F(OfflineEarningsTest, AFailedVideoKeepsTheOfferOpenAndPaysNothing) {
    Start();
    auto& offer = Offer();
    AwayFor(901);
    boards->ShowBoard(Board::offlineEarnings);
    offer.ButtonWatchAd();
    offer.VideoAdCancelOrFail();
    EXPECT_FALSE(offer.ShowAfterVideoWatched());
    EXPECT_EQ(wallet->CoinsValue(), 0u);
    EXPECT_TRUE(boards->CurrentBoardIs(Board::offlineEarnings));
    offer.ButtonGet();
    EXPECT_EQ(wallet->CoinsValue(), 500u);
}

// The mystery box

TEST_F(RewardScreensTest, EachOpenedBoxNeedsMoreVideosUpToTen) {
    Start();
    auto& box = Make<MysteryBox>("Box");
    struct Case {
        int opened, needed;
    };
    for (const auto c : {Case{0, 3}, Case{1, 4}, Case{6, 9}, Case{7, 10}, Case{12, 10}}) {
        box.MysteryVideoCollected.SetInt(c.opened);
        EXPECT_EQ(box.chunksPerVideoCount(), c.needed) << c.opened;
    }
}

// Spoilt counts at the top of the int range: one more video keeps the box full, and a box opened for a vehicle or for
// coins keeps the next box the largest, rather than counts wrapped below zero and a box of three.
TEST_F(RewardScreensTest, CountsAtTheTopOfTheIntRangeStayThere) {
    Start();
    auto& box = Make<MysteryBox>("Box");
    auto& counter = Make<Engine::Text>("Counter");
    box.counterTxt = counter;
    box.MysteryVideoIndex.SetInt(INT32_MAX);
    box.MysteryVideoCollected.SetInt(INT32_MAX);
    box.VideoWatchedWithSuccess();
    EXPECT_EQ(box.MysteryVideoIndex.ValueInt(), INT32_MAX);
    box.RefreshContent();
    EXPECT_EQ(counter.GetText(), "2147483647/10");
    for (const bool coins : {false, true}) {
        (coins ? MysteryBoxPanel::OnCloseEvent : MysteryBoxPanel::OnShowEvent).Raise(coins);
        EXPECT_EQ(box.MysteryVideoCollected.ValueInt(), INT32_MAX) << coins;
        EXPECT_EQ(box.chunksPerVideoCount(), 10) << coins;
    }
}

TEST_F(RewardScreensTest, AFullBoxOpensForCoinsAndTheSurplusOfVideosIsDropped) {
    Start();
    auto& box = Make<MysteryBox>("Box");
    auto& counter = Make<Engine::Text>("Counter");
    auto& openButton = Engine::SceneObject::Create("Open");
    box.counterTxt = counter;
    box.collectContentObjects = {openButton};
    auto& panel = Make<MysteryBoxPanel>("Popup");
    for (int i = 0; i < 5; ++i) {
        box.VideoWatchedWithSuccess();
    }
    box.RefreshContent();
    EXPECT_EQ(counter.GetText(), "5/3");
    EXPECT_TRUE(openButton.ActiveSelf());

    box.OpenMysteryBox();
    EXPECT_TRUE(MysteryBoxPanel::IsShowed);
    panel.ClaimRewardAndClose();
    EXPECT_FALSE(MysteryBoxPanel::IsShowed);
    EXPECT_EQ(box.MysteryVideoIndex.ValueInt(), 0);
    EXPECT_EQ(box.MysteryVideoCollected.ValueInt(), 1);
    EXPECT_EQ(MysteryBoxPanel::UnlockedSkinsCount(), 0) << "no vehicle waited, so a later box can still give one";
    EXPECT_EQ(counter.GetText(), "0/4");
    EXPECT_FALSE(openButton.ActiveSelf());
}

// The fortune wheel

class FortuneWheelTest : public RewardScreensTest {
protected:
    /// A wheel of ten slots, with the timer.
    FortuneWheelPopup& Wheel() {
        auto& root = Engine::SceneObject::Create("Wheel");
        auto& disc = Engine::SceneObject::Create("Disc", &root);
        for (int i = 0; i < 10; ++i) {
            auto& slot = Engine::SceneObject::Create("Slot" + std::to_string(i), &disc);
            slot.AddComponent<Engine::Text>();
        }
        auto& claims = Engine::SceneObject::Create("Claims", &root);
        for (int i = 0; i < 10; ++i) {
            Engine::SceneObject::Create("Claim" + std::to_string(i), &claims);
        }
        root.SetActive(false);
        auto& wheel = root.AddComponent<FortuneWheelPopup>();
        wheel.rotateObject = disc.transform();
        wheel.claimObjectsParent = claims.transform();
        root.SetActive(true);
        return wheel;
    }

    /// Shows the wheel, spins it and waits for it to stop.
    void SpinToTheEnd(FortuneWheelPopup& wheel) {
        wheel.Show();
        wheel.DoWheelSpin();
        for (int frame = 0; frame < 60 * 30 && wheel.IsSpinning(); ++frame) {
            RunFrames(1);
        }
        ASSERT_FALSE(wheel.IsSpinning());
    }
};

TEST_F(FortuneWheelTest, AQueuedWheelOpensWithTheSceneButWaitsOutATutorial) {
    for (const bool tutorial : {false, true}) {
        GameManager::SetPopupType(GameManager::PopupTypeEnum::FortuneWheel);
        GameTutorial::IsAnyTutorialEnabled = tutorial;
        auto& wheel = Wheel();
        RunFrames(3);
        EXPECT_EQ(FortuneWheelPopup::IsShowed, !tutorial) << "tutorial " << tutorial;
        EXPECT_EQ(GameManager::PopupType() == GameManager::PopupTypeEnum::FortuneWheel, tutorial)
            << "still queued while a tutorial runs";
        Engine::DestroyNow(wheel.object());
        FortuneWheelPopup::IsShowed = false;
    }
    GameTutorial::IsAnyTutorialEnabled = false;
}

TEST_F(FortuneWheelTest, CoinSlotsGrowWithTheDearestUpgradeRoundedDown) {
    Start();
    auto& upgrades = Upgrades2D(0, 1);
    auto& wheel = Wheel();
    struct Case {
        float price;
        std::vector<int> coins;  ///< Slots 0, 2 and 6: one, two and three times the price.
    };
    for (const auto& c : {Case{1234, {1200, 2400, 3700}}, Case{0, {500, 500, 500}}, Case{6000, {6000, 12000, 18000}},
                          Case{250, {500, 500, 700}}}) {
        upgrades.priceCurve = Engine::Curve::Constant(0, 200, c.price);
        wheel.SetRewardValues();
        const auto& values = wheel.RewardValues();
        EXPECT_EQ((std::vector<int>{values[0], values[2], values[6]}), c.coins) << c.price;
    }
    const auto& values = wheel.RewardValues();
    EXPECT_EQ((std::vector<int>{values[1], values[3], values[4], values[5], values[7], values[8], values[9]}),
              (std::vector<int>{5, 30, 1, 1, 15, 3, 1}));
}

TEST_F(FortuneWheelTest, WithNoUpgradeManagerAtAllTheCoinSlotsPayTheMinimum) {
    Start();
    auto& wheel = Wheel();
    wheel.SetRewardValues();
    EXPECT_EQ(wheel.RewardValues()[0], 500);
    EXPECT_EQ(wheel.RewardValues()[6], 500);
}

TEST_F(FortuneWheelTest, TheWaitGrowsWithTheSpinsAndANewPlayerWaitsTheFirstOne) {
    Start();
    auto& wheel = Wheel();
    EXPECT_FALSE(Store::HasKey("WheelFortuneTimeStart"));
    EXPECT_EQ(wheel.TimeToUnlock(), 30);
    EXPECT_EQ(Store::GetInt("WheelFortuneTimeStart"), Now());
    EXPECT_FALSE(wheel.CanShowPopup());
    struct Case {
        int spins, wait;
    };
    for (const auto c : {Case{1, 180}, Case{2, 21600}, Case{3, 43200}, Case{4, 86400}, Case{9, 86400}}) {
        wheel.SetSpinCounter(c.spins);
        EXPECT_EQ(wheel.TimeIntervalForShow(), c.wait) << c.spins;
    }
    Store::SetInt("WheelFortuneTimeStart", Now() - 86400);
    EXPECT_TRUE(wheel.CanShowPopup());
    QSPluginsBinding::isInReview = true;
    EXPECT_FALSE(wheel.CanShowPopup()) << "never queued in review";
}

// A spoilt stored start at either end of the int range: the wait left is reckoned without wrapping around, so a
// wheel free since long ago never reads as due in years, and one set far ahead waits for as long as it says.
TEST_F(FortuneWheelTest, AStoredStartAtEitherEndOfTheRangeGivesTheWaitLeftWithoutWrapping) {
    Start();
    auto& wheel = Wheel();
    Store::SetInt("WheelFortuneTimeStart", INT32_MIN);
    EXPECT_TRUE(wheel.CanShowPopup());
    EXPECT_EQ(wheel.TimeToUnlock(), INT32_MIN);
    Store::SetInt("WheelFortuneTimeStart", INT32_MAX);
    EXPECT_FALSE(wheel.CanShowPopup());
    EXPECT_EQ(wheel.TimeToUnlock(), int64_t{30} + INT32_MAX - Now());
}

// A spoilt spin count at the top of the int range: one more spin keeps the count there and the wait the longest,
// rather than wrapping round to a count before the first spin and a wait of half a minute.
TEST_F(FortuneWheelTest, ASpinOnAHugeStoredCountKeepsTheLongestWait) {
    Start();
    Store::SetInt("WheelFortuneSpinCount", INT32_MAX);
    auto& wheel = Wheel();
    wheel.indexToRandom = {2};
    SpinToTheEnd(wheel);
    EXPECT_EQ(wheel.SpinCounter(), INT32_MAX);
    EXPECT_EQ(Store::GetInt("WheelFortuneSpinCount"), INT32_MAX);
    EXPECT_EQ(wheel.TimeIntervalForShow(), 86400);
}

TEST_F(FortuneWheelTest, TheFirstSpinNeverLandsOnGemsAndTheClaimPaysOnce) {
    Start();
    auto& wheel = Wheel();
    wheel.indexToRandom = {1, 2};  // Gems or coins: the first spin can only give coins.
    SpinToTheEnd(wheel);
    EXPECT_EQ(wheel.RewardID(), 2);
    EXPECT_EQ(wheel.SpinCounter(), 1);
    EXPECT_TRUE(wheel.FirstTimeShowed());
    wheel.ButtonClaimReward();
    wheel.ButtonClaimReward();
    EXPECT_EQ(wallet->CoinsValue(), 500u);
    EXPECT_EQ(Store::GetInt("WheelFortuneTimeStart"), Now());
    EXPECT_EQ(wheel.RewardID(), -1);
}

TEST_F(FortuneWheelTest, AnUpgradeSlotRaisesThe2DTracksWhereThereIsNo3DManager) {
    Start(MultiProjectTypeEnum::Dravello);
    auto& upgrades = Upgrades2D(100, 1);
    auto& wheel = Wheel();
    wheel.indexToRandom = {5};
    SpinToTheEnd(wheel);
    wheel.ButtonClaimReward();
    EXPECT_EQ(upgrades.engineUpgradeIndex(), 1);
    EXPECT_EQ(upgrades.engineUpgradeIndexPerLevel(), 1);
}

TEST_F(FortuneWheelTest, TicketSlotsNeedTwoVideosThisRunAndFewTickets) {
    Start();
    auto& wheel = Wheel();
    wheel.indexToRandom = {4, 0};
    wheel.SetSpinCounter(3);
    QSPluginsBinding::RewardVideoShowCounter = 1;
    SpinToTheEnd(wheel);
    EXPECT_EQ(wheel.RewardID(), 0) << "too few videos";
    wheel.ButtonClaimReward();
    QSPluginsBinding::RewardVideoShowCounter = 2;
    wheel.indexToRandom = {4};
    SpinToTheEnd(wheel);
    EXPECT_EQ(wheel.RewardID(), 4);
    wheel.ButtonClaimReward();
    EXPECT_EQ(wallet->TicketsValue(), 1u);
}

// A game closed while the wheel turns: the store holds what the frames committed, and the frame a paid spin starts
// in holds its price and its prize together. The next start pays the prize once, as its claim would have, and
// starts the wait; a spin claimed before the close leaves nothing to pay again.
TEST_F(FortuneWheelTest, AGameClosedMidSpinFindsThePrizeOfThePaidSpinPaidAtTheNextStart) {
    struct Case {
        const char* how;
        int slot;
        int gems, coins, tickets;  ///< After the next start.
    };
    for (const auto& c : {Case{"gems for gems", 3, 20 - 10 + 30, 0, 0}, Case{"coins for gems", 0, 20 - 10, 500, 0},
                          Case{"a ticket's spin", 2, 20, 500, 0}}) {
        Store::DeleteAll();
        Start();
        wallet->AddGems(20, true, false);
        const bool ticket = std::string_view(c.how) == "a ticket's spin";
        if (ticket) {
            wallet->AddTickets(1, true, false);
        }
        auto& wheel = Wheel();
        wheel.SetSpinCounter(3);  // Past the first spin, which never lands on gems.
        wheel.indexToRandom = {c.slot};
        wheel.Show();
        if (ticket) {
            Make<QSPluginsBinding>("Binding");
            QSPluginsBinding::IsInitialized = true;
            wheel.ButtonGoByVideo();  // A ticket stands for the video.
        } else {
            wheel.ButtonGoByGems();
        }
        RunFrames(2);
        ASSERT_TRUE(wheel.IsSpinning()) << c.how;
        EXPECT_EQ(Store::GetString(CoinsManager::GemsStringValuePrefsName), ticket ? "20" : "10") << c.how;
        EXPECT_EQ(Store::GetString(CoinsManager::TicketsStringValuePrefsName, "0"), "0") << c.how;
        EXPECT_EQ(Store::GetInt(std::string(FortuneWheelPopup::PendingSlotKey), -1), c.slot) << c.how;

        Start();  // The next start, on what the store held.
        Wheel();
        RunFrames(3);
        EXPECT_EQ(wallet->GemsValue(), static_cast<uint32_t>(c.gems)) << c.how;
        EXPECT_EQ(wallet->CoinsValue(), static_cast<uint32_t>(c.coins)) << c.how;
        EXPECT_EQ(wallet->TicketsValue(), static_cast<uint32_t>(c.tickets)) << c.how;
        EXPECT_FALSE(Store::HasKey(FortuneWheelPopup::PendingSlotKey)) << c.how;
        EXPECT_EQ(Store::GetInt("WheelFortuneTimeStart"), Now()) << c.how << ": the wait starts as at a claim";

        Start();  // Once only.
        auto& again = Wheel();
        RunFrames(3);
        EXPECT_EQ(wallet->GemsValue(), static_cast<uint32_t>(c.gems)) << c.how;
        EXPECT_EQ(wallet->CoinsValue(), static_cast<uint32_t>(c.coins)) << c.how;

        again.indexToRandom = {0};
        SpinToTheEnd(again);
        again.ButtonClaimReward();
        Start();
        Wheel();
        RunFrames(3);
        EXPECT_EQ(wallet->CoinsValue(), static_cast<uint32_t>(c.coins + 500)) << c.how << ": a claimed spin pays once";
    }
    QSPluginsBinding::IsInitialized = false;
}

// A spoilt prize read back pays no more than a slot can: nothing for a count below one or a slot off the wheel, and
// one level for an upgrade slot.
TEST_F(FortuneWheelTest, ASpoiltStoredPrizePaysNoMoreThanASlotCan) {
    struct Case {
        int slot, value;
        uint32_t coins;
        int engineLevel;
    };
    for (const auto& c :
         {Case{0, -5, 0, 0}, Case{0, 0, 0, 0}, Case{42, 1000, 0, 0}, Case{-1, 1000, 0, 0}, Case{5, 2147483647, 0, 1}}) {
        Store::DeleteAll();
        Start(MultiProjectTypeEnum::Dravello);
        auto& upgrades = Upgrades2D(100, 1);
        Store::SetInt(std::string(FortuneWheelPopup::PendingSlotKey), c.slot);
        Store::SetInt(std::string(FortuneWheelPopup::PendingValueKey), c.value);
        Wheel();
        RunFrames(3);
        EXPECT_EQ(wallet->CoinsValue(), c.coins) << c.slot << " " << c.value;
        EXPECT_EQ(upgrades.engineUpgradeIndex(), c.engineLevel) << c.slot << " " << c.value;
        EXPECT_FALSE(Store::HasKey(FortuneWheelPopup::PendingSlotKey));
    }
}

TEST_F(FortuneWheelTest, ASpinForAVideoWhileAnotherVideoLoadsLeavesTheButtonsUp) {
    Start();
    auto& binding = Make<QSPluginsBinding>("Binding");
    auto& wheel = Wheel();
    auto& buttons = Make<GuiRectAnim>("Buttons", &CanvasRoot());
    buttons.disableObjectOnHide = true;
    wheel.spinButtonAnims = {buttons};
    auto& video = Engine::SceneObject::Create("Video", &buttons.object());
    wheel.videoEnableContent = {video};
    wheel.Show();
    RunFrames(120);
    ASSERT_TRUE(buttons.object().ActiveSelf());
    binding.showVideoCorIsRunning = true;  // The result page's video is still coming in.
    wheel.ButtonGoByVideo();
    wheel.ButtonGo();
    RunFrames(120);
    EXPECT_TRUE(buttons.object().ActiveSelf()) << "the close button is among the spin buttons";
    EXPECT_FALSE(wheel.IsSpinning());
}

}  // namespace
}  // namespace EconomyTests
