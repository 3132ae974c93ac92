/*
 * Checks the ways a locked vehicle becomes free: the countdown, watched videos, a manual unlock, a
 * social follow and a promoted app. The countdown lives in the store, with "ncts" as its start in
 * seconds and "waitingForUnlockCar" as the position it works towards, so tests seed these keys and
 * then load the scene. "cu" and "cuvc" plus a vehicle id hold the unlock and the number of videos
 * watched. A video unlock takes two steps, UnlockCarByVideo to name the vehicle and
 * UnlockCarByVideoSuccess to count the video. Several tests seed extreme values to show that bad
 * stored data neither overflows nor blocks later unlocks.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "engine/ui/text.hpp"
#include "game/bindings/event_manager.hpp"
#include "game/economy/store/car_select_button.hpp"
#include "game/economy/store/car_select_panel.hpp"
#include "game/flow/debug_controller.hpp"
#include "game/screens/board_manager.hpp"
#include "tests/game/vehicles/roster/roster_test.hpp"
#include "game/bindings/display_app_controller.hpp"

namespace {

using RosterTesting::Roster;

// In seconds, 12 * 3600, the unit of "ncts" and of GetSecondsToNextCarUnlock.
constexpr int kTwelveHours = 43200;

class VehicleUnlockingTest : public RosterTesting::RosterTest {
protected:
    /// A garage with the countdown widget, and a board switcher showing the play menu.
    void StartWithCountdown(const std::string& extraFields = "") {
        // The extra fields land inside the component and the children at the root of the template,
        // so the references to Timer and NoTimer name objects within the garage itself.
        WriteGarage(
            "      timerObject: {ref: Timer}\n      noTimerObject: {ref: NoTimer}\n"
            "      timerTxt: {ref: Timer, component: Text}\n" +
                extraFields,
            "children:\n  - {name: Timer, components: [Text: {}]}\n  - {name: NoTimer}\n");
        // The board switcher is created before the garage, since Start runs this builder first, so
        // the play menu is already showing when the roster loads.
        Start([] {
            Engine::SceneObject::Create("Boards").AddComponent<BoardManager>().ShowBoard(BoardManager::Board::playMenu);
        });
    }
    // A missing child reads as false just like a hidden one, so a false result alone does not
    // prove that the object is there.
    static bool Shown(const char* name) {
        auto* object = Garage().object().Find(name);
        return object && object->ActiveSelf();
    }
    /// Jumps the wall clock ahead, then lets the countdown tick.
    void PassSeconds(double seconds) {
        // Moving the clock alone changes nothing on screen; the frames that follow let the
        // countdown notice. They take 2.1 seconds of clock time themselves, which the expected
        // values have to allow for.
        clock->Advance(seconds);
        RunSeconds(2.1);
    }

    // The flag is process-wide and one test turns it on for the analytics, so it goes off again
    // before the base teardown.
    void TearDown() override {
        QSPluginsBinding::IsReady = false;
        RosterTest::TearDown();
    }

    // The counts reported by WatchedVideoCarEvent, in order, for the test that subscribes to it.
    std::vector<int> watched;
};

TEST_F(VehicleUnlockingTest, TheCountdownStartsAtTheFirstLaunchAndFreesTheNextOrdinaryVehicle) {
    StartWithCountdown();
    const int start = GameManager::GetNowSeconds();
    EXPECT_EQ(Stored("ncts"), start);
    EXPECT_TRUE(Shown("Timer"));
    EXPECT_FALSE(Shown("NoTimer"));
    EXPECT_EQ(Garage().GetSecondsToNextCarUnlock(), kTwelveHours);
    PassSeconds(kTwelveHours - 100);
    EXPECT_TRUE(unlocked.empty());
    // 43200 - 43100 leaves 100 seconds, and the 2.1 seconds of frames bring that to about 98, or
    // 01:38.
    EXPECT_EQ(Garage().timerTxt->text, "01:38") << "the text ticks on real time";
    PassSeconds(100);
    EXPECT_EQ(unlocked, std::vector<std::string>{"B"});
    EXPECT_EQ(Stored("cu1"), 1);
    EXPECT_EQ(Stored("waitingForUnlockCar"), 2);
    EXPECT_EQ(Stored("FirstCarIsUnlocked"), 1);
    // The same 5 stands for this state in the interval cases further down.
    EXPECT_EQ(Stored("IsCarUnlockedAfterWaiting"), 5);
    EXPECT_EQ(LoadedName(), "CarB") << "a countdown unlock also selects the vehicle";
    // Not an exact match, because the frames run by PassSeconds move the clock a few seconds past
    // the end of the interval.
    EXPECT_GE(Stored("ncts"), start + kTwelveHours) << "the next countdown starts now";
}

TEST_F(VehicleUnlockingTest, ACountdownThatEndsDuringARunUnlocksOnlyAtTheNextLoad) {
    StartWithCountdown();
    GameManager::inGameplay = true;
    GameManager::wasInGameplay = true;
    int ends = 0;
    Roster::TimerEndEvent.Add(selections, [&](const Roster::CarSettings&, int) { ++ends; });
    PassSeconds(kTwelveHours + 5);
    // The end is announced once although the frames go on after it. The unlock waits, because
    // changing vehicles is refused during a run; Reload clears both run flags and the load then
    // carries it out.
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(unlocked.empty());
    Reload();
    EXPECT_EQ(unlocked, std::vector<std::string>{"B"});
    EXPECT_EQ(Stored("waitingForUnlockCar"), 2);
}

TEST_F(VehicleUnlockingTest, ClosedForSeveralIntervalsTheGameUnlocksOneVehicleAtTheNextLaunch) {
    Engine::Store::SetInt("ncts", GameManager::GetNowSeconds() - 3 * kTwelveHours);
    WriteGarage();
    Start();
    EXPECT_EQ(unlocked, std::vector<std::string>{"B"});
    EXPECT_EQ(Stored("cu2", 0), 0);
    // The new start is now, not the old start plus one interval. With the latter, two of the three
    // intervals would still count as elapsed and the next load would free C as well.
    EXPECT_EQ(Stored("ncts"), GameManager::GetNowSeconds());
    EXPECT_EQ(LoadedName(), "CarB");
}

// A spoilt stored start, the smallest or the largest the store can hold: the time since it or until the end of the
// countdown passes the range of an int and must not wrap around.
TEST_F(VehicleUnlockingTest, AStoredStartAtEitherEndOfTheRangeNeitherWrapsNorStopsTheCountdown) {
    // The time since this start is now + 2147483648 seconds, one more than an int can hold even
    // when now is 0.
    Engine::Store::SetInt("ncts", INT32_MIN);
    StartWithCountdown();
    EXPECT_EQ(unlocked, std::vector<std::string>{"B"}) << "a start that long ago has run its course";
    EXPECT_EQ(Stored("ncts"), GameManager::GetNowSeconds());
    EXPECT_EQ(Garage().GetSecondsToNextCarUnlock(), kTwelveHours);

    Engine::Store::SetInt("ncts", INT32_MAX);
    Reload();
    // The list of events carries over the reload, so a single "B" means that the second load added
    // nothing.
    EXPECT_EQ(unlocked, std::vector<std::string>{"B"}) << "a start in the future unlocks nothing";
    // The first operand is 64 bits wide, so the sum is too: 43200 + 2147483647 = 2147526847 would
    // not fit an int.
    const int64_t left = int64_t{kTwelveHours} + INT32_MAX - GameManager::GetNowSeconds();
    EXPECT_EQ(Garage().GetSecondsToNextCarUnlock(), left);
    EXPECT_TRUE(Shown("Timer"));
}

// A spoilt stored position of the countdown, before the list: the first locked ordinary vehicle takes over, as
// when the roster shrank, and a countdown that ran out while the game was closed unlocks that one.
TEST_F(VehicleUnlockingTest, ANegativeStoredPositionFallsBackToTheFirstLockedVehicle) {
    Engine::Store::SetInt("waitingForUnlockCar", -1);
    Engine::Store::SetInt("ncts", GameManager::GetNowSeconds() - 3 * kTwelveHours);
    StartWithCountdown();
    EXPECT_EQ(unlocked, std::vector<std::string>{"B"});
    // The position falls back to 1, B is unlocked at once because its countdown ran out long ago,
    // and the position moves on to C at 2.
    EXPECT_EQ(Stored("waitingForUnlockCar"), 2);

    // Ids 1, 2 and 4 are the ordinary vehicles besides the free A. S, id 3, stays locked on
    // purpose: a special vehicle is not one the countdown waits for.
    Engine::Store::SetInt("cu1", 1);
    Engine::Store::SetInt("cu2", 1);
    Engine::Store::SetInt("cu4", 1);
    Engine::Store::SetInt("waitingForUnlockCar", INT32_MIN);
    Reload();
    EXPECT_FALSE(Garage().AnyCarIsWaitingForUnlock()) << "with every ordinary vehicle unlocked nothing waits";
    EXPECT_EQ(Garage().CurrentWaitingCarSprite(), nullptr);
    EXPECT_TRUE(Shown("NoTimer"));
}

// A spoilt stored position past the list, the largest the store can hold: read as a roster that shrank, and once
// every ordinary vehicle is unlocked it stays and nothing waits, not even a vehicle after it.
TEST_F(VehicleUnlockingTest, AHugeStoredPositionWaitsForNothingOnceEveryVehicleIsUnlocked) {
    Engine::Store::SetInt("waitingForUnlockCar", INT32_MAX);
    StartWithCountdown();
    EXPECT_EQ(Stored("waitingForUnlockCar"), 1) << "the first locked ordinary vehicle takes over";

    Engine::Store::SetInt("cu1", 1);
    Engine::Store::SetInt("cu2", 1);
    Engine::Store::SetInt("cu4", 1);
    Engine::Store::SetInt("waitingForUnlockCar", INT32_MAX);
    Reload();
    EXPECT_FALSE(Garage().AnyCarIsWaitingForUnlock());
    // The vehicle after this position would be INT32_MAX + 1, which an int cannot hold, so the
    // answer has to come without that sum wrapping to a negative index.
    EXPECT_FALSE(Garage().NextCarIsWaitingForUnlock());
    EXPECT_FALSE(Garage().LastCarIsWaitingForUnlock());
    EXPECT_EQ(Garage().NextWaitingCarSprite(), nullptr);
    Garage().UnlockNextFirstWaitingCar(true);  // What the mystery box calls when the next vehicle waits.
    EXPECT_TRUE(unlocked.empty());
    // The position is left as stored, unlike in the first half of the test, where a locked vehicle
    // was there to take over.
    EXPECT_EQ(Stored("waitingForUnlockCar"), INT32_MAX);
    EXPECT_TRUE(Shown("NoTimer"));
}

TEST_F(VehicleUnlockingTest, TheCountdownSkipsUnlockedVehiclesAndStopsAfterTheLast) {
    Engine::Store::SetInt("cu2", 1);
    // The position counts ordinary vehicles only: A, B, C and D are 0 to 3, so 3 is D, whose
    // vehicle id is 4. Mixing the two numberings would point at S here.
    Engine::Store::SetInt("waitingForUnlockCar", 3);
    StartWithCountdown();
    PassSeconds(kTwelveHours + 1);
    EXPECT_EQ(unlocked, std::vector<std::string>{"D"});
    EXPECT_EQ(Stored("waitingForUnlockCar"), 4) << "the size of the list: nothing waits";
    // B is still locked at this point. The countdown only looks ahead of its position, so it does
    // not return to B within this scene.
    EXPECT_FALSE(Garage().AnyCarIsWaitingForUnlock());
    EXPECT_FALSE(Shown("Timer"));
    EXPECT_TRUE(Shown("NoTimer"));
}

TEST_F(VehicleUnlockingTest, AnOrdinaryVehicleTakesOneVideoAndASpecialOneThree) {
    WriteGarage();
    Start();
    // The analytics send once the remote values are ready.
    QSPluginsBinding::IsReady = true;
    EventManager::sentCarForVideo.clear();
    Roster::WatchedVideoCarEvent.Add(selections,
                                     [this](const Roster::CarSettings&, int count) { watched.push_back(count); });
    // The first two videos report counts 1 and 2 and return false. The third returns true and
    // unlocks S without a count event and without storing a 3, which is why the checks below
    // expect {1, 2} and a stored 2.
    for (int video = 0; video < 3; ++video) {
        Garage().UnlockCarByVideo(3);
        EXPECT_EQ(Garage().UnlockCarByVideoSuccess(), video == 2);
        RunFrames(3);
    }
    EXPECT_EQ(watched, (std::vector<int>{1, 2}));
    EXPECT_EQ(Stored("cuvc3"), 2) << "left as it was by the unlock";
    EXPECT_TRUE(Garage().IsCarUnlocked(3));
    EXPECT_EQ(LoadedName(), "CarS");
    Garage().UnlockCarByVideo(4);
    EXPECT_TRUE(Garage().UnlockCarByVideoSuccess());
    EXPECT_EQ(unlocked, (std::vector<std::string>{"S", "D"}));
    // One entry for each unlock, S and D, and not for each of the four videos. The second member
    // of an entry is the vehicle id.
    ASSERT_EQ(EventManager::sentCarForVideo.size(), 2u);
    EXPECT_EQ(EventManager::sentCarForVideo[1].second, 4);
    EXPECT_FALSE(Garage().UnlockCarByVideoSuccess()) << "no pending video";
    Garage().UnlockCarByVideo(1);
    // Cancelling drops the pending id, so a success that comes later finds nothing to count and B
    // stays locked.
    Garage().CancelUnlockCarByVideo();
    EXPECT_FALSE(Garage().UnlockCarByVideoSuccess());
    EXPECT_FALSE(Garage().IsCarUnlocked(1));
}

// A spoilt count of watched videos at the top of the int range: the next video counts as enough, rather than wrapping
// the count round to where no number of videos would ever be.
TEST_F(VehicleUnlockingTest, AVideoOnAHugeStoredCountUnlocksTheVehicle) {
    Engine::Store::SetInt("cuvc3", INT32_MAX);
    WriteGarage();
    Start();
    Garage().UnlockCarByVideo(3);
    EXPECT_TRUE(Garage().UnlockCarByVideoSuccess());
    EXPECT_TRUE(Garage().IsCarUnlocked(3));
    // The unlock leaves the stored count alone, so INT32_MAX + 1 is never written.
    EXPECT_EQ(Stored("cuvc3"), INT32_MAX);
}

// A spoilt negative count of watched videos reads as none: the first video counts as the first of the three a special
// vehicle takes, and an ordinary vehicle's one video unlocks it, where the count went on from below zero.
TEST_F(VehicleUnlockingTest, AVideoOnANegativeStoredCountCountsAsTheFirst) {
    // Counting on from -5 would take eight videos to reach three. Read as 0, the first video
    // stores 1 and two more are enough.
    Engine::Store::SetInt("cuvc3", -5);
    Engine::Store::SetInt("cuvc1", INT32_MIN);
    WriteGarage();
    Start();
    EXPECT_EQ(Garage().GetWatchedVideoCount(3), 0);
    Garage().UnlockCarByVideo(3);
    EXPECT_FALSE(Garage().UnlockCarByVideoSuccess());
    EXPECT_EQ(Stored("cuvc3"), 1);
    Garage().UnlockCarByVideo(1);
    EXPECT_TRUE(Garage().UnlockCarByVideoSuccess());
    EXPECT_TRUE(Garage().IsCarUnlocked(1));
}

TEST_F(VehicleUnlockingTest, AVehicleWonByAVideoIsMarkedSelectedOnTheStoreCards) {
    WriteGarage();
    Start([] {
        auto& list = Engine::SceneObject::Create("Cards");
        // The list stays inactive until the panel has its originButton, so the panel does not
        // become active without a card to work from.
        list.SetActive(false);
        auto& card = Engine::SceneObject::Create("Card", &list);
        auto& button = card.AddComponent<UI::CarSelect::CarSelectButton>();
        button.selectedObjects = {Engine::SceneObject::Create("Selected", &card)};
        button.unselectedObjects = {Engine::SceneObject::Create("Select", &card)};
        list.AddComponent<UI::CarSelect::CarSelectPanel>().originButton = button;
        list.SetActive(true);
    });
    auto* panel = UI::CarSelect::CarSelectPanel::Instance();
    ASSERT_NE(panel, nullptr);
    panel->RefreshButtons();
    // Finds a card by its vehicle id and not by its place in the list, skipping empty references.
    // The result is null when no card has that id, and the helper below uses it unchecked, so it
    // may be called only for vehicles that have a card.
    const auto cardOf = [panel](int id) {
        for (const auto& card : panel->CarButtons()) {
            if (card && card->Index() == id) {
                return card.Get();
            }
        }
        return static_cast<UI::CarSelect::CarSelectButton*>(nullptr);
    };
    const auto marked = [&cardOf](int id) { return cardOf(id)->selectedObjects[0]->ActiveSelf(); };
    ASSERT_NE(cardOf(2), nullptr);
    EXPECT_TRUE(marked(0));
    EXPECT_FALSE(marked(2));

    // RefreshButtons is not called again from here on, so the marks on both cards have to follow
    // the change of vehicle by themselves.
    Garage().UnlockCarByVideo(2);
    ASSERT_TRUE(Garage().UnlockCarByVideoSuccess());
    RunFrames(3);
    ASSERT_EQ(Garage().SelectedCarID(), 2);
    EXPECT_TRUE(marked(2));
    EXPECT_FALSE(cardOf(2)->unselectedObjects[0]->ActiveSelf());
    EXPECT_FALSE(marked(0)) << "the car given up";
}

TEST_F(VehicleUnlockingTest, UnlockingTheWaitingVehicleElsewhereRestartsTheCountdownForTheNextOne) {
    StartWithCountdown();
    clock->Advance(1000);
    RunFrames(1);
    Garage().UnlockCarManually(3);
    EXPECT_EQ(Garage().WaitingForUnlockCarID(), 1) << "unlocking another vehicle leaves the countdown alone";
    const int before = Stored("ncts");
    Garage().UnlockCarByVideo(1);
    ASSERT_TRUE(Garage().UnlockCarByVideoSuccess());
    EXPECT_EQ(Stored("waitingForUnlockCar"), 2);
    // Of the interval 1000 seconds were used and 42200 were left. The wait for C does not inherit
    // that rest but starts from the present time.
    EXPECT_EQ(Stored("ncts"), before + 1000);
    EXPECT_TRUE(Shown("Timer"));
}

TEST_F(VehicleUnlockingTest, ASocialFollowOrAPromotedAppUnlocksItsVehicleOnce) {
    Write("Garage.yaml",
          "name: Garage\ncomponents:\n  - NewCarCounterManager:\n      carParameters:\n"
          "        - {name: A}\n        - {name: B, socialType: YOUTUBE}\n"
          "        - {name: C, crossPromoType: MVH_Marvesh}\n");
    // Set before the load, because in review a social vehicle counts as unlocked already and the
    // follow would have nothing to unlock.
    QSPluginsBinding::isInReview = false;
    Start([] {
        Engine::SceneObject::Create("Boards").AddComponent<BoardManager>().ShowBoard(BoardManager::Board::carSelect);
    });
    Utils::Socials::SocialController::IsSocialRewardClaimEvent.Raise(Utils::Socials::SocialTypeEnum::TWITTER);
    // A and C name no social type, so a claim of NONE must not be taken as a match for them.
    Utils::Socials::SocialController::IsSocialRewardClaimEvent.Raise(Utils::Socials::SocialTypeEnum::NONE);
    EXPECT_TRUE(unlocked.empty());
    Utils::Socials::SocialController::IsSocialRewardClaimEvent.Raise(Utils::Socials::SocialTypeEnum::YOUTUBE);
    EXPECT_EQ(BoardManager::Instance()->CurrentBoard(), BoardManager::Board::playMenu);
    RunFrames(3);
    EXPECT_EQ(LoadedName(), "CarB");
    DisplayAppController::AppDisplayedEvent.Raise(DisplayAppEnumType::MVH_Marvesh);
    // Raised twice on purpose: the second one finds C unlocked and must not announce it again.
    DisplayAppController::AppDisplayedEvent.Raise(DisplayAppEnumType::MVH_Marvesh);
    EXPECT_EQ(unlocked, (std::vector<std::string>{"B", "C"}));
    EXPECT_EQ(Stored("cu2"), 1);
}

// One row of the interval table: the game variant, three facts about the unlocks so far and the
// debug state, and the interval in seconds they have to give.
struct IntervalCase {
    const char* variant;
    bool unlockedAfterWaiting;
    bool firstUnlocked;
    bool debug;
    int seconds;
};

class CountdownIntervalTest : public VehicleUnlockingTest, public ::testing::WithParamInterface<IntervalCase> {};

TEST_P(CountdownIntervalTest, FollowsTheGameAndTheUnlocksSoFar) {
    const auto& c = GetParam();
    Write("MultiProjectTypeConfig.yaml", std::string("MultiProjectTypeConfig: {projectType: ") + c.variant + "}\n");
    // Both keys are written even when the fact is false, so a row tests a stored 0 and not a
    // missing key.
    Engine::Store::SetInt("IsCarUnlockedAfterWaiting", c.unlockedAfterWaiting ? 5 : 0);
    Engine::Store::SetInt("FirstCarIsUnlocked", c.firstUnlocked ? 1 : 0);
    DebugController::ChangeDebugState(c.debug);
    WriteGarage();
    Start();
    EXPECT_EQ(Garage().timeIntervalForNewCar(), c.seconds);
}

// The third and fourth rows differ only in unlockedAfterWaiting, the fifth and sixth only in
// firstUnlocked, so each pair shows what that one fact changes: 4 minutes become 12 hours, and 3
// hours become 6. The second row shows debug cutting 12 hours to 2 minutes.
INSTANTIATE_TEST_SUITE_P(Cases, CountdownIntervalTest,
                         ::testing::Values(IntervalCase{"Marvesh", false, false, false, kTwelveHours},
                                           IntervalCase{"Marvesh", false, false, true, 120},
                                           IntervalCase{"Nimbrel", false, false, false, 240},
                                           IntervalCase{"Nimbrel", true, false, false, kTwelveHours},
                                           IntervalCase{"Kaspern", false, false, false, 10800},
                                           IntervalCase{"Kaspern", false, true, false, 21600}));

TEST_F(VehicleUnlockingTest, ForcedLevelsWithoutTheWholeRosterHaveNoCountdown) {
    // The instance is dropped before the file is written, so that the load below reads the new
    // project type and not one kept from before.
    MultiProject::MultiProjectTypeConfig::ForgetInstance();
    Write("MultiProjectTypeConfig.yaml", "MultiProjectTypeConfig: {projectType: Virelle}\n");
    StartWithCountdown();
    EXPECT_FALSE(Garage().AnyCarIsWaitingForUnlock());
    EXPECT_FALSE(Shown("Timer"));
    EXPECT_TRUE(Shown("NoTimer"));
    // With nothing waiting there is no vehicle to take a picture from, so callers have to accept
    // null here.
    EXPECT_EQ(Garage().CurrentWaitingCarSprite(), nullptr);
}

}  // namespace
