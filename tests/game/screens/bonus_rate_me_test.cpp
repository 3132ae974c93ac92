// The bonus-level offer and result page, and the rate-me popup: when each is due, what the page pays and that it
// pays once, and where the popup goes back to.

#include <gtest/gtest.h>

#include "engine/core/store.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"
#include "game/bindings/qs_plugins_binding.hpp"
#include "game/economy/wallet/coins_manager.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/game_tutorial.hpp"
#include "game/level/bonus_caterpillar.hpp"
#include "game/level/bonus_level_coin.hpp"
#include "game/modes/mini_game_base.hpp"
#include "game/screens/board_anim.hpp"
#include "game/screens/board_manager.hpp"
#include "game/screens/bonus_level_popup.hpp"
#include "game/screens/bonus_level_result_page.hpp"
#include "game/screens/gui_rect_anim.hpp"
#include "game/screens/rate_me_controller.hpp"
#include "tests/game/economy/economy_test.hpp"

namespace {

using Engine::Store;
using EconomyTests::MultiProjectTypeEnum;
using Board = BoardManager::Board;
using Popup = GameManager::PopupTypeEnum;

// Drives the bonus offer, its result page and the rate-me popup on a bare canvas, without the
// shipped layouts. The due rules are checked by setting the attempts counter and asking the popup
// or controller directly, while the showing goes through the queued popup type in `GameManager`
// and a few frames. Much of the state is static: the queue, the attempts counter, the tutorial
// flags, the run's coins and multiplier. A test therefore sets what it needs before it runs the
// frames or shows the board that reads it. The two derived fixtures add the wired result page and
// the rate-me controller.
class BonusAndRateMeTest : public EconomyTests::EconomyTest {
protected:
    // The base set-up runs first, then the variant and plugin flags are put on top of it.
    // `isInReview` has to start out false because it refuses both the bonus offer and the rate-me
    // question, whatever the attempts say.
    void SetUp() override {
        EconomyTest::SetUp();
        UseVariant(MultiProjectTypeEnum::Unknown);
        QSPluginsBinding::isInReview = false;
        QSPluginsBinding::IsReady = true;
    }

    /// The switcher with a board for every screen.
    void Boards() {
        boards = &Make<BoardManager>("Boards", &CanvasRoot());
        for (int i = 0; i < BoardManager::kBoardCount; ++i) {
            boards->boards.emplace_back(Make<BoardAnim>("Board" + std::to_string(i), &CanvasRoot()));
        }
    }

    // Null until a test or a `Build` calls `Boards()`. The bonus offer's own tests run without a
    // switcher.
    BoardManager* boards = nullptr;
};

TEST_F(BonusAndRateMeTest, TheBonusOfferFollowsItsAttemptRule) {
    auto& popup = Make<BonusLevelPopup>("Bonus");
    struct Case {
        int first;
        int interval;
        int attempts;
        bool due;
    };
    // Due at the first attempt and then at whole intervals after it: with 4 and 10 that is 4, 14
    // and 24, but not 15. A first attempt of 0 or below turns the offer off, even where the sums
    // would match, as with 0 at attempt 0 or -1 at attempt 9. An interval of 0 or below leaves the
    // first attempt as the one showing, so 0 must not reach a division.
    const Case cases[] = {{4, 10, 3, false}, {4, 10, 4, true},   {4, 10, 14, true}, {4, 10, 15, false},
                          {4, 10, 24, true}, {0, 10, 0, false},  {-1, 10, 9, false}, {4, 0, 4, true},
                          {4, 0, 14, false}, {4, -3, 14, false}};
    for (const auto& c : cases) {
        popup.FIRST_ATTEMPT = c.first;
        popup.INTERVAL = c.interval;
        GameManager::SetAttemptsCounter(c.attempts);
        EXPECT_EQ(popup.CanShowPopup(), c.due) << c.first << " " << c.interval << " " << c.attempts;
    }
    // Attempt 4 with a first attempt of 4 is due whatever the interval left by the last case, so
    // the flag alone accounts for the refusal.
    QSPluginsBinding::isInReview = true;
    popup.FIRST_ATTEMPT = 4;
    GameManager::SetAttemptsCounter(4);
    EXPECT_FALSE(popup.CanShowPopup());
}

TEST_F(BonusAndRateMeTest, AQueuedBonusOfferShowsAtTheSceneStartAndCancelTakesItOffTheQueue) {
    GameManager::SetPopupType(Popup::BonusLevel);
    // The object is made by hand so that the panel already hangs below it when the popup is added.
    // The popup is given no panels and has to find this one itself.
    auto& object = Engine::SceneObject::Create("Bonus", &CanvasRoot());
    auto& panel = Make<GuiRectAnim>("Panel", &object);
    auto& popup = object.AddComponent<BonusLevelPopup>();
    RunFrames(2);
    EXPECT_TRUE(BonusLevelPopup::IsShowed);
    EXPECT_TRUE(panel.show) << "panels below it are taken when none are set";
    popup.ButtonCancel();
    EXPECT_FALSE(BonusLevelPopup::IsShowed);
    // Cancelling must empty the queue as well as hide the popup, or the offer would still be due
    // at the next scene start.
    EXPECT_EQ(GameManager::PopupType(), Popup::None);
}

TEST_F(BonusAndRateMeTest, AnOfferDueDuringTheUpgradeTutorialWaitsInTheQueueForTheNextMenu) {
    GameManager::SetPopupType(Popup::BonusLevel);
    GameTutorial::IsThirdTutorialEnabled = true;
    Make<BonusLevelPopup>("Bonus");
    RunFrames(3);
    EXPECT_FALSE(BonusLevelPopup::IsShowed) << "not over the tutorial's cover";
    // Both upgrades bought: the tutorial ends and starts the run.
    GameTutorial::IsThirdTutorialEnabled = false;
    // With the tutorial over, the run itself has to hold the offer back. The popup must neither
    // show nor drop the queued type in these frames.
    GameManager::inGameplay = true;
    RunFrames(2);
    EXPECT_FALSE(BonusLevelPopup::IsShowed);
    EXPECT_EQ(GameManager::PopupType(), Popup::BonusLevel) << "still due on the next menu";
    // The flag is static and outlives this test's objects, so it is put back by hand.
    GameManager::inGameplay = false;
}

TEST_F(BonusAndRateMeTest, TheRemoteValuesTuneTheOffer) {
    // Both values are in place before the popup exists, and a frame runs before the fields are
    // read, so its start-up can take them over.
    SetRemote("_GAME_BONUS_LEVEL_FIRST_ATTEMPT", "2");
    SetRemote("_GAME_BONUS_LEVEL_INTERVAL", "3");
    auto& popup = Make<BonusLevelPopup>("Bonus");
    RunFrames(1);
    EXPECT_EQ(popup.FIRST_ATTEMPT, 2);
    EXPECT_EQ(popup.INTERVAL, 3);
}

class BonusResultTest : public BonusAndRateMeTest {
protected:
    // Wires the page by hand. Tests set the static coins and multiplier before they show the page,
    // since the totals are worked out at the showing and not here.
    void Build() {
        Boards();
        wallet = &Make<CoinsManager>("Wallet");
        // The page sits on the board's own object, so `ShowBoard` on the result board is enough to
        // bring it up.
        auto& root = boards->GetBoard(Board::liveOps_resultPage)->object();
        page = &root.AddComponent<BonusLevelResultPage>();
        page->getButtonAnim = Make<GuiRectAnim>("Get", &root);
        page->videoButtonAnim = Make<GuiRectAnim>("Video", &root);
        page->continueButtonAnim = Make<GuiRectAnim>("Continue", &root);
        page->videoAdRewardAnim = Make<GuiRectAnim>("Earned", &root);
        page->boardAnim = Make<GuiRectAnim>("Page", &root);
        getText = &Make<Engine::Text>("Get text", &root);
        page->getButtonTxt = {*getText};
        videoText = &Make<Engine::Text>("Video text", &root);
        page->videoRewardTxt = *videoText;
        RunFrames(1);
    }
    // Finds the balance through `HasCoins` alone, by adding halving steps from 65536 to 1 and
    // keeping those the wallet can still cover. For 36000 it keeps 32768, 2048, 1024, 128 and 32.
    // The steps add up to 131071, so a larger balance would read as that.
    int Coins() {
        int coins = 0;
        for (int step = 1 << 16; step > 0; step /= 2) {
            if (wallet->HasCoins(coins + step, false, false)) {
                coins += step;
            }
        }
        return coins;
    }

    CoinsManager* wallet = nullptr;
    BonusLevelResultPage* page = nullptr;
    Engine::Text* getText = nullptr;
    Engine::Text* videoText = nullptr;
};

// The coins times the gates give 1500 × 3 = 4500, and the bonus adds 1500 × 1, so the plain button
// offers 6000. The video button offers six times that, 36000, as the whole payment and not on top
// of the 6000.
TEST_F(BonusResultTest, ThePagePaysTheCoinsTimesTheGatesOnlyOnce) {
    BonusLevelCoin::totalCoinsReward = 1500;
    BonusCaterpillarController::multiplier = 3;
    Build();
    boards->ShowBoard(Board::liveOps_resultPage);
    RunSeconds(2);
    EXPECT_TRUE(page->getButtonAnim->show);
    EXPECT_EQ(page->totalReward, 4500);
    EXPECT_EQ(page->totalBonus, 1500) << "the coin multiplier of no upgrades is 1";
    EXPECT_EQ(page->totalGetReward, 6000);
    EXPECT_EQ(page->totalVideoReward, 36000);
    EXPECT_EQ(getText->GetText(), "6,000");
    EXPECT_EQ(videoText->GetText(), "36,000");

    page->AddVideoReward();
    EXPECT_EQ(Coins(), 36000);
    // The plain reward is asked for after the video one was paid. An unchanged balance shows that
    // the two ways of collecting share one payment.
    page->AddResultCoins(EventManager::EventType::LIVE_OPS_RESULT_GET, false);
    EXPECT_EQ(Coins(), 36000) << "the page pays once";
}

// A multiplier of 0 counts as 1, or the gate part would be lost: 200 × 1 plus the bonus of 200
// makes 400.
TEST_F(BonusResultTest, ARunWithoutGatesStillPaysWithMultiplierOne) {
    BonusLevelCoin::totalCoinsReward = 200;
    BonusCaterpillarController::multiplier = 0;
    Build();
    page->ShowResultPage();
    EXPECT_EQ(page->totalMultiplier, 1);
    EXPECT_EQ(page->totalGetReward, 400);
}

TEST_F(BonusResultTest, TheDoctorGamesRaiseASmallRewardToAHundredBeforeTheSplit) {
    UseVariant(MultiProjectTypeEnum::Pemvaro);
    // In this variant the reward comes from the mini game's static and not from the bonus coins.
    // 40 is below the floor of 100, so 100 is what gets split.
    MiniGameBase::collectedReward = 40;
    Build();
    page->ShowResultPage();
    EXPECT_EQ(page->totalMultiplier, 1);
    // The split is held to a range: the bonus takes 50 to 75 of the hundred and the reward takes
    // the rest. The sum may be 99, which leaves room for one coin lost in whole numbers.
    EXPECT_GE(page->totalBonus, 50);
    EXPECT_LE(page->totalBonus, 75);
    EXPECT_GE(page->totalReward + page->totalBonus, 99);
    EXPECT_LE(page->totalReward + page->totalBonus, 100);
}

TEST_F(BonusResultTest, AFailedVideoBringsTheOfferBackAndALaterShowingShowsContinue) {
    Build();
    boards->ShowBoard(Board::liveOps_resultPage);
    RunSeconds(2);
    // The flag goes up at the press, before the video's outcome is known, so a failure has to take
    // it down again.
    page->ButtonVideoAd();
    EXPECT_TRUE(page->videoAdWasUsed);
    page->VideoAdCancelOrFail();  // As the binding routes a failed video.
    EXPECT_FALSE(page->videoAdWasUsed);
    EXPECT_TRUE(page->videoButtonAnim->show);

    // Set by hand to stand for a video that was used. The page then has to leave the screen and
    // come back, because the choice of buttons is made at a showing.
    page->videoAdWasUsed = true;
    boards->ShowBoard(Board::playMenu);
    boards->ShowBoard(Board::liveOps_resultPage);
    RunSeconds(0.5);
    EXPECT_TRUE(page->continueButtonAnim->show);
    EXPECT_FALSE(page->getButtonAnim->show);
}

class RateMeTest : public BonusAndRateMeTest {
protected:
    // Runs no frames, so a test can still set the queue, the force flag or the looks before the
    // controller starts up.
    RateMeController& Build() {
        Boards();
        auto& rate = Make<RateMeController>("RateMe");
        rate.ENABLE_RATE_ME = true;
        return rate;
    }
};

TEST_F(RateMeTest, TheQuestionFollowsItsAttemptRuleAndIsNeverForcedPastAnAnswer) {
    auto& rate = Build();
    struct Case {
        int first;
        int interval;
        int attempts;
        bool due;
    };
    // The same pattern as the bonus offer: 10 and 15 give 10, 25 and 40, but not 24. An interval
    // of -1 leaves attempt 10 alone, and a first attempt of -1 turns the question off.
    const Case cases[] = {{10, 15, 10, true}, {10, 15, 25, true},  {10, 15, 24, false}, {10, 15, 40, true},
                          {10, -1, 10, true}, {10, -1, 25, false}, {-1, 15, 10, false}, {10, 0, 20, false}};
    for (const auto& c : cases) {
        rate.FIRST_RATE_ME_POPUP_ATTEMPT = c.first;
        rate.RATE_ME_POPUP_ATTEMPT_INTERVAL = c.interval;
        GameManager::SetAttemptsCounter(c.attempts);
        EXPECT_EQ(rate.CanShowRateMe(), c.due) << c.first << " " << c.interval << " " << c.attempts;
    }

    // Attempt 3 matches a first attempt of 3, so `SHOW_ONLY_ON_WIN` is what refuses here until the
    // question is forced.
    GameManager::SetAttemptsCounter(3);
    rate.SHOW_ONLY_ON_WIN = true;
    rate.FIRST_RATE_ME_POPUP_ATTEMPT = 3;
    EXPECT_FALSE(rate.CanShowRateMe()) << "only forced after a win";
    rate.TryForceRateMeOnNextAttempt();
    EXPECT_TRUE(rate.CanShowRateMe());
    // The unary plus turns the lambdas into plain function pointers. Without it they would have
    // three different types and the braced list could not be looped over. Each block is lifted
    // again before the next, so each is shown to refuse by itself.
    for (auto block : {+[] { QSPluginsBinding::isInReview = true; }, +[] { GameTutorial::IsAnyTutorialEnabled = true; },
                       +[] { RateMeController::SetRated(true); }}) {
        block();
        EXPECT_FALSE(rate.CanShowRateMe());
        QSPluginsBinding::isInReview = false;
        GameTutorial::IsAnyTutorialEnabled = false;
        RateMeController::SetRated(false);
    }
    rate.ENABLE_RATE_ME = false;
    EXPECT_FALSE(rate.CanShowRateMe());
}

TEST_F(RateMeTest, AQueuedQuestionShowsAtTheSceneStartAndClosingOverTheWaitingBoardReturnsToTheMenu) {
    GameManager::SetPopupType(Popup::RateMe);
    auto& rate = Build();
    // Set before the first frame. The start-up must use the request up, or the static would bring
    // the question back later.
    RateMeController::forceShowRateMe = true;
    boards->ShowBoard(Board::waitForPM);
    RunFrames(3);
    EXPECT_TRUE(boards->CurrentBoardIs(Board::rateMe));
    EXPECT_FALSE(RateMeController::forceShowRateMe);
    rate.ButtonClose();
    EXPECT_TRUE(boards->CurrentBoardIs(Board::playMenu));
    // Closing counts as an answer: the question is marked as rated and its place in the queue is
    // cleared.
    EXPECT_TRUE(RateMeController::Rated());
    EXPECT_EQ(GameManager::PopupType(), Popup::None);
}

TEST_F(RateMeTest, LaterAsksAgainAndTheStarsLookFollowsTheSwitch) {
    auto& rate = Build();
    auto& stars = Engine::SceneObject::Create("Stars");
    auto& plain = Engine::SceneObject::Create("Plain");
    rate.rateMeWithStars = {stars};
    rate.rateMeWithoutStars = {plain};
    rate.SHOW_RATE_POPUP_WITH_STARS = false;
    RunFrames(1);
    // The result page is up before the question, so "later" has a board to return to. Unlike
    // closing, it leaves the player unrated and the question can come again.
    boards->ShowBoard(Board::resultPage);
    rate.ShowRateMeBoard();
    EXPECT_FALSE(stars.ActiveSelf());
    EXPECT_TRUE(plain.ActiveSelf());
    rate.ButtonLater();
    EXPECT_TRUE(boards->CurrentBoardIs(Board::resultPage));
    EXPECT_FALSE(RateMeController::Rated());
}

}  // namespace
