// Stunt points: turns from a spinning body, the combining queue, the live air-time counter, hits and props.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/store.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/ui/text.hpp"
#include "game/economy/rewards/points_add_script.hpp"
#include "game/economy/rewards/points_manager.hpp"
#include "game/economy/wallet/car_parameter_manager.hpp"
#include "game/flow/game_manager.hpp"
#include "game/level/bonus_level_coin.hpp"
#include "game/level/finish_target.hpp"
#include "game/modes/live_ops/live_ops_manager.hpp"
#include "game/screens/gui_rect_anim.hpp"
#include "game/screens/hit_point_anim.hpp"
#include "game/screens/result_screen_manager.hpp"
#include "tests/game/economy/economy_test.hpp"

namespace EconomyTests {
namespace {

using Kind = PointsManager::PointsType;
constexpr float kPi = 3.14159265f;

// A fixture with one PointsManager whose factors are known and a free-floating Car body for it to
// follow. Tests either spin the body and let frames pass, or write the rotation sums and call the
// Add methods directly, then compare the total credited to the ResultScreenManager with figures
// worked out by hand.
class StuntPointsTest : public EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        game = &Make<GameManager>("Game");
        result = &Make<ResultScreenManager>("Result");
        panel = &Make<GuiRectAnim>("Notification", &CanvasRoot());
        live = &Make<GuiRectAnim>("Live", &CanvasRoot());
        label = &Make<Engine::Text>("Label", &panel->object());
        value = &Make<Engine::Text>("Value", &panel->object());
        liveValue = &Make<Engine::Text>("LiveValue", &live->object());

        // The object stays inactive while its fields are filled, so that activation at the end of
        // the block finds the factors, panels and texts in place.
        auto& object = Engine::SceneObject::Create("Points");
        object.SetActive(false);
        points = &object.AddComponent<PointsManager>();
        // One flag per kind, indexed by the PointsType value. All start switched on; a test turns
        // a kind off by zeroing its entry.
        points->enabledPointsType = std::vector<uint8_t>(PointsManager::kKinds, 1);
        // Points per turn, per air-time point, per km/h, per metre, per hit.
        points->pointsToCoinsFactor = {100, 200, 300, 10, 2, 5, 1, 50, 3};
        points->notificationAnim = *panel;
        points->notificationTxtLabel = *label;
        points->notificationTxtValue = *value;
        points->driftNotificationAnim = *live;
        points->driftNotificationTxtValue = *liveValue;
        object.SetActive(true);

        auto& car = Engine::SceneObject::Create("Car");
        car.AddComponent<Engine::BoxCollider>();
        body = &car.AddComponent<Engine::Body>();
        // Without gravity and angular drag a set angular velocity stays constant, so the angle
        // turned is simply velocity times the seconds run.
        body->SetUseGravity(false);
        body->SetAngularDrag(0);
        points->ChangeTargetTrans(*body);
        RunFrames(1);
        GameManager::inGameplay = true;
    }

    // Queued notifications reach this total only when they end, so tests run time before reading
    // it. Hits and stopped air-time phases show up in it at once.
    int Paid() const { return result->totalReward; }

    GameManager* game = nullptr;
    ResultScreenManager* result = nullptr;
    GuiRectAnim* panel = nullptr;
    GuiRectAnim* live = nullptr;
    Engine::Text* label = nullptr;
    Engine::Text* value = nullptr;
    Engine::Text* liveValue = nullptr;
    PointsManager* points = nullptr;
    Engine::Body* body = nullptr;
};

TEST_F(StuntPointsTest, NothingIsCountedBeforeTheJump) {
    // StartCheckingPoints has not been called. Three seconds at pi radians a second make a turn
    // and a half, which would count if checking were on.
    body->SetAngularVelocity({kPi, 0, 0});
    RunSeconds(3);
    EXPECT_FALSE(points->Enabled());
    EXPECT_EQ(points->frontFlips, 0);
}

TEST_F(StuntPointsTest, PitchingNoseDownCountsFrontFlipsAndRollingCountsBarrelRolls) {
    points->StartCheckingPoints();
    body->SetAngularVelocity({kPi, 0, 0});  // Half a turn a second about the vehicle's right axis.
    // 2.1 seconds at 180 degrees a second give 378 degrees, or 1.05 turns, which rounds to one
    // flip. The count would reach two only from 540 degrees on.
    RunSeconds(2.1);
    EXPECT_EQ(points->frontFlips, 1);
    EXPECT_EQ(points->backFlips, 0);
    EXPECT_EQ(points->currentShownNotificationType, Kind::frontFlips);
    EXPECT_EQ(label->GetText(), "FRONT FLIP");
    EXPECT_EQ(value->GetText(), "200");

    // Stopping the spin keeps further turns from being counted while the notification runs out and
    // pays the one flip.
    body->SetAngularVelocity({});
    RunSeconds(3);
    EXPECT_EQ(Paid(), 200);
}

TEST_F(StuntPointsTest, ARollAfterAFlipRestartsEachOtherAndEachDropIsAnotherAward) {
    points->StartCheckingPoints();
    // The sums are in degrees, and 181 is just over the half turn that rounds to one. The Left sum
    // is the one that feeds barrelRollsRight.
    points->sumOfRotationBarrelRollLeft = 181;
    RunFrames(1);
    EXPECT_EQ(points->barrelRollsRight, 1);
    points->sumOfRotationBackFlip = 181;
    RunFrames(1);  // The flip counts and clears the roll...
    EXPECT_EQ(points->sumOfRotationBarrelRollLeft, 0);
    RunFrames(1);  // ...whose drop to 0 is an award, and clears the flip...
    EXPECT_EQ(points->sumOfRotationBackFlip, 0);
    RunFrames(1);  // ...whose drop is an award too.
    // All three turn counts are back at 0 here, so the payment checked next comes from the awards
    // queued on the way and not from the final counts.
    for (const auto kind : {Kind::barrelRolls, Kind::frontFlips, Kind::backFlips}) {
        EXPECT_EQ(points->currentPoints[static_cast<int>(kind)], 0);
    }
    RunSeconds(10);
    // Roll, flip, the roll's drop, the flip's drop: a change of a count in either direction is
    // worth one full award of its kind.
    EXPECT_EQ(Paid(), 100 + 200 + 100 + 200);
}

TEST_F(StuntPointsTest, HalfTurnsRoundToEven) {
    struct Case {
        float degrees;
        float turns;
    };
    points->StartCheckingPoints();
    // Turns are degrees / 360 rounded to the nearest whole, ties to even: 180 is 0.5 and gives 0,
    // 540 is 1.5 and gives 2, 900 is 2.5 and gives 2. The closing 179 shows that the count also
    // falls again.
    for (const auto& c : {Case{180, 0}, Case{181, 1}, Case{540, 2}, Case{900, 2}, Case{179, 0}}) {
        points->sumOfRotationBackFlip = c.degrees;
        RunFrames(1);
        EXPECT_EQ(points->frontFlips, c.turns) << c.degrees;
    }
}

TEST_F(StuntPointsTest, WithoutTheBarrelRollKindNoTurnCounts) {
    // The barrelRolls flag gates flips too: frontFlips stays enabled, yet five seconds of spin
    // about both axes leave every count checked here at 0.
    points->enabledPointsType[static_cast<int>(Kind::barrelRolls)] = 0;
    points->StartCheckingPoints();
    body->SetAngularVelocity({kPi, 0, kPi});
    RunSeconds(5);
    EXPECT_EQ(points->frontFlips, 0);
    EXPECT_EQ(points->barrelRollsLeft + points->barrelRollsRight, 0);
}

TEST_F(StuntPointsTest, RepeatsOfOneKindCombineIntoOneCreditedNotification) {
    points->AddJumpSpeedPoints(100);  // 200 points.
    EXPECT_EQ(label->GetText(), "JUMP SPEED");
    RunFrames(1);
    points->AddJumpSpeedPoints(100);
    RunFrames(1);
    EXPECT_EQ(label->GetText(), "JUMP SPEED x2");
    EXPECT_EQ(value->GetText(), "400");
    // Nothing is credited while the notification is up. The second call only raises its multiplier
    // and value, and the combined 400 is paid once, when it closes.
    EXPECT_EQ(Paid(), 0);

    RunSeconds(3);
    EXPECT_EQ(Paid(), 400);
    EXPECT_FALSE(points->pointsNotificationCorutineRunning);
    EXPECT_EQ(points->currentShownNotificationType, Kind::none);
}

TEST_F(StuntPointsTest, WaitingNotificationsShortenTheShownOne) {
    points->AddJumpSpeedPoints(10);      // 20, shown at once.
    points->AddDistancePoints(10);       // 50.
    points->AddTotalDistancePoints(10);  // 10.
    RunSeconds(0.6);                     // Two waiting: 2 - 1.32 = 0.68 s.
    EXPECT_EQ(Paid(), 0);
    // 0.75 s have now passed, beyond the shortened 0.68 s, so the first 20 points are credited
    // while the others have yet to finish.
    RunSeconds(0.15);
    EXPECT_EQ(Paid(), 20);
    RunSeconds(10);
    EXPECT_EQ(Paid(), 80);
    EXPECT_EQ(points->GetCurrentTotalDistance(), 10);
}

TEST_F(StuntPointsTest, HurryingAtTheEndShowsOnlyTotalDistanceAndSkippingFromAWinShowsNothing) {
    struct Case {
        bool fromSkip;
        std::string lastLabel;
    };
    for (const auto& c : {Case{false, "TOTAL DISTANCE"}, Case{true, ""}}) {
        // Both cases share one manager, so the total, the label and the two distance flags left by
        // the first are reset before the second.
        result->totalReward = 0;
        // Emptied so that the skip case can tell "nothing was displayed" from a text left behind
        // by the case before.
        label->SetText("");
        points->addedLandingDistance = false;
        points->addedTotalDistance = false;
        points->SetSpeedUp(true, true, c.fromSkip);
        points->AddJumpSpeedPoints(10);
        points->AddDistancePoints(10);
        points->AddTotalDistancePoints(10);
        if (c.fromSkip) {
            EXPECT_EQ(Paid(), 80);  // Credited at once, without display.
        }
        RunSeconds(3);
        // Without the skip only the last kind gets a display, but the 20 + 50 + 10 points are paid
        // in both cases.
        EXPECT_EQ(label->GetText(), c.lastLabel);
        EXPECT_EQ(Paid(), 80);
        EXPECT_FALSE(points->pointsNotificationCorutineRunning);
    }
}

TEST_F(StuntPointsTest, AirTimePhasesCreditTheRunningTotalOfEveryFinishedPhase) {
    points->StartCheckingPoints();
    // 4 points a second; above the threshold of 10 a phase counts, times the air-time factor of 10.
    struct Phase {
        double seconds;
        int paidAfter;
        bool liveShown;
    };
    // Phase one gives 12 points, so 120. Phase two adds 16 for a running total of 28, so 280 more.
    // Phase three yields 8, under the threshold: it adds nothing and shows nothing, yet its stop
    // credits the same 280 again.
    for (const auto& phase : {Phase{3, 120, true}, Phase{4, 120 + 280, true}, Phase{2, 120 + 280 + 280, false}}) {
        // Cleared for each phase, so a true value afterwards can only come from the phase under
        // test.
        live->show = false;
        points->StartAddAirTimePoints();
        RunSeconds(phase.seconds);
        EXPECT_EQ(live->show, phase.liveShown) << phase.seconds;
        points->StopAirTimePoints();
        EXPECT_EQ(Paid(), phase.paidAfter) << phase.seconds;
    }
    // The last phase never showed the counter, so it is switched on by hand to make the delayed
    // hiding visible.
    live->show = true;
    RunSeconds(1.1);
    EXPECT_FALSE(live->show);  // Hidden a second after the last landing.
}

TEST_F(StuntPointsTest, DriftAddsItsPointsUnscaled) {
    points->useAirTimeInsteadDrift = false;
    points->StartCheckingPoints();
    points->AddDriftPoints();
    RunSeconds(3);
    EXPECT_EQ(liveValue->GetText(), "36");  // 12 points shown times the drift factor.
    points->CancelDrift();
    // Three seconds at 4 points a second make 12. The factor of 3 affects the text alone, and the
    // credit stays 12.
    EXPECT_EQ(Paid(), 12);
}

TEST_F(StuntPointsTest, HitsPayWhileARunIsOnAndTheFinishIsNotDone) {
    // Zero points asks for a random amount around the hit factor; a positive number, as in the
    // next call, is paid as given.
    points->ShowHitNotification({}, 0, false);  // 50 x 0.5..1.5.
    EXPECT_GE(Paid(), 25);
    EXPECT_LE(Paid(), 75);
    const int random = Paid();
    points->ShowHitNotification({}, 7, false);
    EXPECT_EQ(Paid(), random + 7);
    EXPECT_EQ(points->currentPoints[static_cast<int>(Kind::hit)], random + 7);

    FinishTarget::IsDone = true;
    points->ShowHitNotification({}, 7, false);
    EXPECT_EQ(Paid(), random + 7);
    // Leaving out the points argument selects another overload, which pays 50 or 55 here. It still
    // stops once inGameplay is off.
    points->ShowHitNotification({}, false);  // The first-contact form ignores the finish.
    const int bonus = Paid() - random - 7;
    EXPECT_TRUE(bonus == 50 || bonus == 55) << bonus;

    GameManager::inGameplay = false;
    points->ShowHitNotification({}, false);
    EXPECT_EQ(Paid(), random + 7 + bonus);
}

TEST_F(StuntPointsTest, HitPopUpsTakeTurnsAndShowTheCoinMultiplier) {
    auto& first = Make<HitPointAnim>("Pop1");
    auto& second = Make<HitPointAnim>("Pop2");
    // Hits go through this buffer in order and start over at its end, so with two entries the
    // third hit overwrites the text of the first.
    points->hitNotificationAnimBuffer = {first, second};
    auto& upgrades = Make<CarParameterManager>("Upgrades");
    upgrades.currentParameters.coinsMultiplier = 1.5f;

    points->ShowHitNotification({}, 1000, true);
    points->ShowHitNotification({}, 10, false);
    points->ShowHitNotification({}, 20, true);

    // The flag in the last argument applies the multiplier to the text as 1 + 1.5. The second hit
    // passes false and shows its plain 10.
    EXPECT_EQ(first.text, "50");  // The ring wrapped: 2.5 x 20.
    EXPECT_EQ(second.text, "10");
    EXPECT_EQ(Paid(), 1030);  // The credit is the points.
}

TEST_F(StuntPointsTest, TheBonusLevelScoresAirTimeAndHitsButNoTurnsOrDistances) {
    GameManager::liveOps = true;
    BonusLevelCoin::totalCoins = 0;
    points->StartCheckingPoints();
    // 400 degrees would round to one flip in a normal run; here two frames pass and no
    // notification starts.
    points->sumOfRotationBackFlip = 400;
    RunFrames(2);
    EXPECT_FALSE(points->pointsNotificationCorutineRunning);

    points->AddDistancePoints(10);
    points->AddTotalDistancePoints(10);
    points->AddDriftPoints();
    EXPECT_FALSE(points->drifting);
    points->AddJumpSpeedPoints(10);  // No bonus-level manager: 20 points, also to the bonus coins.
    EXPECT_EQ(BonusLevelCoin::totalCoins, 20);
    points->ShowHitNotification({}, 30, false);
    EXPECT_EQ(BonusLevelCoin::totalCoins, 50);

    // With a LiveOpsManager in the scene the same jump-speed call adds neither bonus coins nor
    // reward, as the unchanged 50 and the final total show.
    Make<LiveOpsManager>("LiveOps");
    points->AddJumpSpeedPoints(10);
    EXPECT_EQ(BonusLevelCoin::totalCoins, 50);
    points->StartAddAirTimePoints();
    EXPECT_TRUE(points->drifting);
    RunSeconds(8);
    // The hit's 30 plus the first jump's 20. The air-time phase is still running and has not been
    // stopped, so it has paid nothing.
    EXPECT_EQ(Paid(), 30 + 20);
}

TEST_F(StuntPointsTest, LabelsFallBackToTheirKeysWithoutTranslations) {
    // The flag picks capitals. The label built last also stays in pointLabelString.
    EXPECT_EQ(points->PointLabelString(Kind::landingDistance, false), "landing distance");
    EXPECT_EQ(points->PointLabelString(Kind::airTime, true), "AIRTIME");
    EXPECT_EQ(points->pointLabelString, "AIRTIME");
}

TEST_F(StuntPointsTest, APropPaysOnceWhenTheCarEntersItAndAnEmptyRangeIsInert) {
    Engine::Layers::SetName(9, "Car");
    auto& inert = Engine::SceneObject::Create("Inert");
    auto& inertCollider = inert.AddComponent<Engine::BoxCollider>();
    // A range starting at 0 marks the script as already paid on start and leaves the object
    // untagged, so it can never award anything.
    inert.AddComponent<PointsAddScript>().pointsToAdd = {0, 10};

    auto& prop = Engine::SceneObject::Create("Prop");
    prop.transform().SetPosition({0, 0, 20});
    auto& zone = prop.AddComponent<Engine::BoxCollider>();
    zone.SetTrigger(true);
    zone.size = {4, 4, 4};
    auto& script = prop.AddComponent<PointsAddScript>();
    RunFrames(1);
    EXPECT_TRUE(inert.GetComponent<PointsAddScript>()->pointsAdded);
    EXPECT_FALSE(inertCollider.object().CompareTag("hitPointAdded"));
    EXPECT_TRUE(prop.CompareTag("hitPointAdded"));

    body->object().SetLayer(9);
    body->transform().SetPosition({0, 0, 14});
    // The zone spans 18 to 22 along z. From 14 at 10 units a second the car passes right through
    // it within the two seconds.
    body->SetVelocity({0, 0, 10});
    RunSeconds(2);
    EXPECT_TRUE(script.pointsAdded);
    EXPECT_GE(Paid(), 1000);
    // The upper bound also proves a single payment, since two would come to at least 2000.
    EXPECT_LE(Paid(), 1500);
}

}  // namespace
}  // namespace EconomyTests
