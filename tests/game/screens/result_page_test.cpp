// The result page: the reward arithmetic, the payments that happen once, the reveal and a video that fails.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "engine/core/store.hpp"
#include "engine/input/input.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/render/texture.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"
#include "game/bindings/double_earnings_manager.hpp"
#include "game/characters/character_manager.hpp"
#include "game/characters/ragdoll_controller.hpp"
#include "game/economy/wallet/coins_manager.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/level_select_controller.hpp"
#include "game/flow/remote_value.hpp"
#include "game/level/finish_target.hpp"
#include "game/level/level_variants.hpp"
#include "game/level/scene_target.hpp"
#include "game/modes/fight/fighter_controller.hpp"
#include "game/screens/board_anim.hpp"
#include "game/screens/board_manager.hpp"
#include "game/screens/gui_rect_anim.hpp"
#include "game/screens/result_screen_manager.hpp"
#include "tests/engine/ui/ui_test.hpp"

namespace {

using Board = BoardManager::Board;
using Engine::SceneObject;

// Fixture for the tests below. Each test calls Build to put up a canvas with a wallet, the boards
// and a result page, sets the reward and the distance on the page directly, and then shows the
// result board, which settles the sums and starts the reveal. Time passes only through RunFrames
// and RunSeconds, so a check placed straight after ShowBoard sees the page before the reveal has
// moved.
class ResultPageTest : public Engine::Testing::UiTest {
protected:
    // Puts up a fresh scene. `more` runs last inside the same canvas callback, so it can hang
    // extra parts on a page that is already wired, and whatever it creates is there before the
    // first frame runs. Tests with several cases call Build once for each of them and must take
    // wallet, boards and page from the newest call.
    void Build(std::function<void()> more = {}) {
        StartCanvas([this, more] {
            wallet = &SceneObject::Create("Wallet").AddComponent<CoinsManager>();
            boards = &canvas->object().AddComponent<BoardManager>();
            // The list is filled up to kBoardCount before GetBoard is asked for the result page,
            // so that every board value has an entry behind it. The boards are bare boxes except
            // for the one that gets the page.
            for (int i = 0; i < BoardManager::kBoardCount; ++i) {
                boards->boards.emplace_back(Box(("Board" + std::to_string(i)).c_str(), {0.5f, 0.5f}, {}, {540, 960})
                                                .object()
                                                .AddComponent<BoardAnim>());
            }
            auto& root = boards->GetBoard(Board::resultPage)->object();
            page = &root.AddComponent<ResultScreenManager>();
            page->getButtonAnim = Panel("Get", root);
            page->videoButtonAnim = Panel("Video", root);
            page->continueButtonAnim = Panel("Continue", root);
            page->videoAdRewardAnim = Panel("Earned", root);
            page->rewardAnim = Panel("Reward", root);
            page->bonusAnim = Panel("Bonus", root);
            page->distanceAnim = Panel("Distance", root);
            page->rewardTxt = Text("Reward value", root);
            page->bonusTxt = Text("Bonus value", root);
            page->distanceTxt = Text("Distance value", root);
            page->distanceLeftText = Text("Status", root);
            if (more) {
                more();
            }
        });
    }
    // Makes a child box that carries an Image as well as the animation. Tests that need the
    // picture of a panel can therefore fetch it from the same object.
    GuiRectAnim& Panel(const char* name, SceneObject& parent) {
        auto& rect = Box(name, {0.5f, 0.5f}, {}, {200, 80}, &parent);
        rect.object().AddComponent<Engine::Image>();
        return rect.object().AddComponent<GuiRectAnim>();
    }
    Engine::Text& Text(const char* name, SceneObject& parent) {
        return Box(name, {0.5f, 0.5f}, {}, {200, 40}, &parent).object().AddComponent<Engine::Text>();
    }
    /// The balance the wallet shows, found through what it can afford.
    int64_t Balance() {
        // A binary search for the largest sum HasCoins accepts. The answer stays between low and
        // high: low is zero or a sum found affordable, and everything above high was refused. The
        // range ends at 1 << 24, or 16,777,216, so a richer wallet would read as exactly that.
        int64_t low = 0;
        int64_t high = 1 << 24;
        while (low < high) {
            // Rounds up on purpose. With low 3 and high 4 the middle is 4, so either branch
            // narrows the range; rounding down would give 3 and, if affordable, set low to 3 again
            // without end.
            const int64_t mid = (low + high + 1) / 2;
            if (wallet->HasCoins(static_cast<int>(mid), false, false)) {
                low = mid;
            } else {
                high = mid - 1;
            }
        }
        return low;
    }

    // Null until Build has run, and replaced by each further Build. The scene owns the objects;
    // these are only ways to reach them.
    CoinsManager* wallet = nullptr;
    BoardManager* boards = nullptr;
    ResultScreenManager* page = nullptr;
};

TEST_F(ResultPageTest, TheTwoDCarsDistancePaysThreeTwoAndOneCoinAMetre) {
    Build();
    // The rate falls with every 100 metres: 50 m give 50 * 3 = 150, 150 m give 300 + 50 * 2 = 400,
    // and 250 m give 300 + 200 + 50 * 1 = 550.
    for (const auto& [metres, coins] : {std::pair{50, 150}, std::pair{150, 400}, std::pair{250, 550}}) {
        // The distance coins are added on top of what the total already holds, so each case has to
        // start from zero.
        page->totalReward = 0;
        page->SetTotalDistance(metres);
        page->AddDistanceToTotalReward();
        EXPECT_EQ(page->TotalReward(), coins) << metres << " m";
    }
}

TEST_F(ResultPageTest, TheBoosterDoublesRewardAndBonusAndEachPaymentHappensOnce) {
    DoubleEarningsManager* booster = nullptr;
    Build([&] {
        booster = &SceneObject::Create("Booster").AddComponent<DoubleEarningsManager>();
        // Switched on as of the present second, so the booster is running when the page works out
        // its sums.
        booster->SetEnableTime(GameManager::GetNowSeconds());
    });
    RunFrames(1);
    // A negative amount counts by its size. Were the sign kept, the two calls would make 20 and
    // the doubled reward 40 instead of 200.
    page->AddTotalReward(-40);
    page->AddTotalReward(60);
    boards->ShowBoard(Board::resultPage);
    EXPECT_EQ(page->totalReward, 200) << "|-40| + 60, doubled";
    EXPECT_EQ(page->totalBonus, 200) << "the bonus factors are 1 here";
    // The multiplier isn't fixed in advance, so the test takes whichever value the page picked and
    // checks the video reward against it: the base is 200 reward plus 200 bonus, giving 1,200 at
    // three times or 1,600 at four.
    EXPECT_GE(page->currentVideoMultiplier, 3);
    EXPECT_LE(page->currentVideoMultiplier, 4);
    EXPECT_EQ(page->totalVideoReward, page->currentVideoMultiplier * 400);

    // Called twice to show that the second call pays nothing; otherwise the balance would be 800.
    page->AddResultCoins(EventManager::EventType::RESULT_GET, false);
    page->AddResultCoins(EventManager::EventType::RESULT_GET, false);
    EXPECT_EQ(Balance(), 400);
    // The video payment is also made once, and having collected the plain reward doesn't block it.
    // The wallet ends at 1,600 or 2,000, depending on the multiplier.
    page->AddCoinsForVideo(EventManager::EventType::RESULT_MULTIPLIER, false);
    page->AddCoinsForVideo(EventManager::EventType::RESULT_MULTIPLIER, false);
    EXPECT_EQ(Balance(), 400 + page->totalVideoReward) << "the two payments are independent";
}

TEST_F(ResultPageTest, TheRevealCountsUpAndThenBringsInTheButtons) {
    Build();
    RunFrames(1);
    page->AddTotalReward(3000);
    // The metres are only set here, not turned into coins. The reward text must still end at
    // 3,000, without the 340 coins that 120 m would be worth.
    page->SetTotalDistance(120);
    boards->ShowBoard(Board::resultPage);
    EXPECT_FALSE(page->getButtonAnim->show);
    // Long enough for the count to finish and for the buttons that wait on it to come in.
    RunSeconds(6);
    EXPECT_EQ(page->rewardTxt->GetText(), "3,000");
    EXPECT_TRUE(page->videoButtonAnim->show);
    EXPECT_TRUE(page->getButtonAnim->show);
}

TEST_F(ResultPageTest, AVideoThatFailsBeforeTheButtonsCameInBringsThemIn) {
    Build();
    RunFrames(1);
    page->AddTotalReward(500);
    boards->ShowBoard(Board::resultPage);
    // A few frames only, so the reveal is under way while the buttons are still out.
    RunFrames(3);
    page->ButtonVideoAd();  // Stops the reveal; without a binding the video fails at once.
    RunFrames(2);
    EXPECT_TRUE(page->getButtonAnim->show) << "a way off the page";
    EXPECT_TRUE(page->videoButtonAnim->show) << "the offer stands again";
    EXPECT_FALSE(page->videoAdWasUsed);
    // The count was cut short, yet the text must show the whole reward and not the number it had
    // reached.
    EXPECT_EQ(page->rewardTxt->GetText(), "500");
}

// With the level's versions as the progress, the share is (version + 1) of the versions there are; a spoilt stored
// version at the top of the int range is past the last one, so the level reads as done.
TEST_F(ResultPageTest, TheProgressThroughTheLevelsVersionsIsFullPastTheLastOne) {
    struct Case {
        int stored;
        float progress;
    };
    for (const Case c : {Case{0, 1.0f / 3}, Case{2, 1}, Case{INT32_MAX, 1}}) {
        // Stored before Build, so the level's components find the value whenever they first read
        // it. The key ends in the number of the only level created below.
        Engine::Store::SetInt("currentVariantID_0", c.stored);
        Build([] {
            SceneObject::Create("Levels").AddComponent<LevelSelectController>().levelParameters = {{"L0", 0}};
            auto& holder = SceneObject::Create("Variants");
            // Kept switched off while it is put together, so that LevelVariants starts with its
            // parent set and all three children in place. Those children are the three versions
            // the share is taken of: stored 0 gives 1/3 and stored 2 gives 3/3.
            holder.SetActive(false);
            holder.AddComponent<LevelVariants>().variantParent = &holder.transform();
            for (const char* name : {"Variant 0", "Variant 1", "Variant 2"}) {
                SceneObject::Create(name, &holder);
            }
            holder.SetActive(true);
        });
        // Makes the progress come from the versions instead of the distance, which is why passing
        // 0 metres can still give a third or a full bar.
        page->useNextLevelProgressAnim = true;
        EXPECT_FLOAT_EQ(page->Progress01(0), c.progress) << c.stored;
    }
}

TEST_F(ResultPageTest, ATrackThatEndsAtZeroGivesNoProgressAndAFiniteStatusLine) {
    // The target stays at the origin, so the track has no length. A plain division would give
    // infinity for 25 / 0 and NaN for 0 / 0, and either could reach the bar or the status text.
    Build([&] { SceneObject::Create("Target").AddComponent<SceneTarget>(); });
    RunFrames(1);
    EXPECT_FLOAT_EQ(page->endPos(), 0);
    EXPECT_FLOAT_EQ(page->Progress01(25), 0);
    boards->ShowBoard(Board::resultPage);
    const std::string status = page->distanceLeftText->GetText();
    EXPECT_EQ(status.find("nan"), std::string::npos) << status;
    EXPECT_EQ(status.find("inf"), std::string::npos) << status;
}

TEST_F(ResultPageTest, TheDistanceLeftRunsFromTheThrownRiderToTheFinishTarget) {
    Build([&] {
        SceneObject::Create("Finish").AddComponent<FinishTarget>().transform().SetPosition({0, 0, 200});
        auto& rider = SceneObject::Create("Rider").AddComponent<RagdollController>();
        // The pelvis is an object of its own at z 150, while the rider's object stays at the
        // origin. The 50 left is 200 - 150; measuring from the controller's own object would give
        // 200.
        auto& pelvis = SceneObject::Create("Pelvis").AddComponent<Engine::Body>();
        pelvis.transform().SetPosition({0, 1, 150});
        rider.ragdollMainRigid = pelvis;
    });
    RunFrames(1);
    EXPECT_FLOAT_EQ(page->endPos(), 200) << "no scene target: the finish target ends the track";
    boards->ShowBoard(Board::resultPage);
    EXPECT_EQ(page->distanceLeftText->GetText(), "50") << "measured from the rider, not the abandoned vehicle";
}

TEST_F(ResultPageTest, ARiderFromAPromotedAppEarnsTheVehicleBonusToo) {
    Build([&] {
        auto& roster = SceneObject::Create("Characters").AddComponent<CharacterManager>();
        CharacterManager::CharaterParameters friendly;
        friendly.name = "Rider";
        // The selection below goes by this string, so the two must match for the roster to find
        // the rider.
        friendly.prefsName = "friend";
        friendly.crossPromoType = DisplayAppEnumType::TVK_Torvik;
        friendly.addMoreCoins = true;
        roster.characters.push_back(friendly);
        roster.SetSelectedCharacterPrefsName("friend");
    });
    RunFrames(1);
    // With no booster and bonus factors of 1, a reward of 500 gives a bonus of 500, and a fifth of
    // that is the 100 expected below.
    page->AddTotalReward(500);
    boards->ShowBoard(Board::resultPage);
    EXPECT_TRUE(page->itsCarWithMoreCoinsBonus) << "no vehicle roster: the character roster decides";
    EXPECT_EQ(page->totalBonusByCar, 100) << "a fifth of the bonus of 500";
}

TEST_F(ResultPageTest, ARecordIsStoredOnlyWhenTheDistanceBeatsIt) {
    // Build leaves the best-score text out, so the page also has to work without one, as it does
    // in the other tests.
    Build([&] { page->hiscoreTxt = Text("Best", page->object()); });
    RunFrames(1);
    // Set before the board is shown, because the page compares its distance with the best one on
    // being shown. The two are equal here, so there is no new record.
    ResultScreenManager::SetBestScore(80);
    page->SetTotalDistance(80);
    boards->ShowBoard(Board::resultPage);
    EXPECT_EQ(ResultScreenManager::BestScore(), 80);
    EXPECT_EQ(page->hiscoreTxt->GetText(), "HIGHSCORE: 80m") << "no translations in this test";
}

TEST_F(ResultPageTest, AWonRunUnlocksTheNextLevelAndOffersItsButton) {
    LevelSelectController* levels = nullptr;
    Build([&] {
        levels = &SceneObject::Create("Levels").AddComponent<LevelSelectController>();
        levels->levelParameters.resize(2);
        // Gives the second level an id of its own, so that unlocking it can be told apart from the
        // first.
        levels->levelParameters[1].prefsID = 1;
        page->nextLevelAnim = Panel("Next", page->object());
        page->titleTxt = Text("Title", page->object());
    });
    RunFrames(1);
    GameManager::win = true;
    page->AddTotalReward(100);
    boards->ShowBoard(Board::resultPage);
    // The win is settled as the board is shown, before any of the reveal has played, so leaving
    // the page early can't lose the unlock.
    EXPECT_TRUE(page->finishedLevel);
    EXPECT_TRUE(page->firstTimeLevelUnlocked);
    EXPECT_TRUE(levels->IsLevelUnlocked(1));
    EXPECT_EQ(page->titleTxt->GetText(), "MISSION COMPLETED") << "the key itself while it has no translation";
    RunSeconds(6);
    // After a win with a next level to go to, that button takes the place of the plain collect
    // button.
    EXPECT_TRUE(page->nextLevelAnim->show);
    EXPECT_FALSE(page->getButtonAnim->show);
    // The flag is static and outlives the scene, so it is put back for the tests that follow. A
    // failed EXPECT doesn't end the test, so this line is still reached.
    GameManager::win = false;
}

TEST_F(ResultPageTest, TheNextLevelButtonShowsTheLevelsPictureAndKeepsItsOwnFaceWithoutOne) {
    LevelSelectController* levels = nullptr;
    Engine::Image* face = nullptr;
    // Uses the same texture as the level's picture below but only a quarter of its area, so the
    // two sprites differ by their rectangle alone.
    Engine::Sprite own{&Engine::Texture2D::White(), {0, 0, 0.5f, 0.5f}};
    Build([&] {
        levels = &SceneObject::Create("Levels").AddComponent<LevelSelectController>();
        levels->levelParameters.resize(3);
        for (int i = 0; i < 3; ++i) {
            levels->levelParameters[i].prefsID = i;
        }
        levels->levelParameters[2].sprite = Engine::Sprite{&Engine::Texture2D::White(), {0, 0, 1, 1}};
        page->nextLevelAnim = Panel("Next", page->object());
        face = page->nextLevelAnim->GetComponent<Engine::Image>();
        if (!face) {
            face = &page->nextLevelAnim->object().AddComponent<Engine::Image>();
        }
        face->sprite = own;
    });
    RunFrames(1);
    // The first level is selected, so the next is index 1, which has no sprite, and the button
    // must keep its face.
    page->UpdateNextLevelButton();
    EXPECT_EQ(face->sprite, own) << "level 2 has no picture";
    // Moves the selection on by one, so that the next level is index 2, the only one given a
    // picture.
    levels->SetCurrentSelectedLevelPrefsID(1);
    page->UpdateNextLevelButton();
    EXPECT_EQ(face->sprite, levels->levelParameters[2].sprite);
}

TEST_F(ResultPageTest, ANewTapSkipsTheCountingButAFingerHeldFromTheRunDoesNot) {
    Build();
    RunFrames(1);
    page->AddTotalReward(100000);
    page->rewardAnimDuration = 20;           // A long count, to be skipped.
    // Pressed before the board appears, so the page meets a finger that is already down.
    Engine::Input::PointerDown({270, 100});  // Held since the run.
    RunFrames(1);
    boards->ShowBoard(Board::resultPage);
    // Three seconds of a count of twenty, so the full amount can only be showing if something
    // skipped ahead.
    RunSeconds(3);
    const std::string counting = page->rewardTxt->GetText();
    EXPECT_NE(counting, "100,000") << "the held finger does not skip";
    // The finger has to be lifted, and frames have to pass, before the next PointerDown counts as
    // a new press.
    Engine::Input::PointerUp();
    RunFrames(2);
    Engine::Input::PointerDown({270, 100});
    RunFrames(2);
    EXPECT_EQ(page->rewardTxt->GetText(), "100,000");
    Engine::Input::PointerUp();
}

// A fight covers no distance: its page once read "0 m" with a bar and "BEST: 0 m" under the reward. Those rows are
// left out, and the best distance of the thrown levels is neither compared nor touched; a won fight keeps its
// praise and a lost one has no share of the way to tell.
TEST_F(ResultPageTest, AFightsPageLeavesTheDistanceRowsOut) {
    for (const bool won : {true, false}) {
        SCOPED_TRACE(won ? "won" : "lost");
        SceneObject* barObject = nullptr;
        Build([&] {
            page->hiscoreAnim = Panel("Best", page->object());
            page->hiscoreTxt = Text("Best text", page->hiscoreAnim->object());
            auto& bar = Box("Bar", {0.5f, 0.5f}, {}, {200, 20}, &page->object());
            barObject = &bar.object();
            page->progressBarImageFill = Box("Fill", {0.5f, 0.5f}, {}, {200, 20}, &bar.object())
                                             .object()
                                             .AddComponent<Engine::Image>();
            // Two fighters in the scene are what make this a fight for the page; nothing else
            // tells it so.
            for (const char* name : {"Player", "Opponent"}) {
                SceneObject::Create(name).AddComponent<FighterController>();
            }
        });
        RunFrames(1);
        ResultScreenManager::SetBestScore(80);
        GameManager::win = won;
        page->AddTotalReward(3000);
        page->SetTotalDistance(0);
        boards->ShowBoard(Board::resultPage);
        // Waits out the whole reveal, so a row that is merely late in coming in would be caught as
        // well.
        RunSeconds(6);
        EXPECT_EQ(page->rewardTxt->GetText(), "3,000");
        EXPECT_TRUE(page->getButtonAnim->show);
        EXPECT_FALSE(page->distanceAnim->object().ActiveInHierarchy());
        EXPECT_FALSE(page->hiscoreAnim->object().ActiveInHierarchy());
        EXPECT_FALSE(barObject->ActiveSelf());
        // The status line carries the praise after a win. After a loss it would have only a
        // distance to tell, so it is switched off.
        EXPECT_EQ(page->distanceLeftText->object().ActiveSelf(), won);
        EXPECT_EQ(ResultScreenManager::BestScore(), 80);
        GameManager::win = false;
    }
}

}  // namespace
