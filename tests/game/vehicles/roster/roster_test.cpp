/*
 * Drives the vehicle roster through real scene loads and checks which vehicle object exists, which
 * selection and unlock events fired and what reached the store. Each test writes the garage
 * template before Start, and any store keys it needs as well, because the roster takes them in
 * while "Main" loads. Start then runs the scene builder, instantiates the garage and gives the
 * first vehicle three frames to arrive. Vehicle ids are positions in the written list, so A, B, C,
 * S and D are 0 to 4, and "cu" plus an id holds an unlock. Picks load over later frames, so tests
 * run frames before reading LoadedName.
 */
#include <gtest/gtest.h>

#include "engine/scene/transform.hpp"
#include "game/bindings/qs_plugins_binding.hpp"
#include "game/economy/wallet/car_parameter_values.hpp"
#include "game/flow/debug_controller.hpp"
#include "game/flow/level_select_controller.hpp"
#include "tests/game/vehicles/roster/roster_test.hpp"

namespace {

using RosterTesting::Roster;

class VehicleRosterTest : public RosterTesting::RosterTest {
protected:
    // Static state outlives a fixture, so it is put back here for the next test. The base teardown
    // comes last and sets isInReview to true, which holds whatever the reset left there.
    void TearDown() override {
        QSPluginsBinding::ResetForTesting();
        DebugController::SetDebugValue(DebugValueType::MARKETING_BUILD, false);
        RosterTest::TearDown();
    }

    /// A level list whose played level drives `forced` (and whose first level drives `first`); the played level is
    /// unlocked, since a locked selection falls back to the first level.
    static void AddLevels(std::string first, std::string forced, int selectedLevel = 1) {
        // The one number serves both as the id in the "lu" key and as the index into
        // levelParameters below. That works because the list gives ids 0, 1 and 2 in order, so
        // selectedLevel has to stay within 0 to 2.
        Engine::Store::SetInt("lu" + std::to_string(selectedLevel), 1);
        auto& levels = Engine::SceneObject::Create("Levels").AddComponent<LevelSelectController>();
        for (const auto& [id, hero] : {std::pair{0, first}, std::pair{1, forced}, std::pair{2, std::string()}}) {
            LevelSelectController::LevelSettings level;
            level.prefsID = id;
            level.forcedHero = hero;
            levels.levelParameters.push_back(level);
        }
        // Start runs its builder before it instantiates the garage, so the roster already finds
        // this level selected when it picks its first vehicle.
        levels.SetCurrentSelectedLevel(levels.levelParameters[selectedLevel]);
    }
};

TEST_F(VehicleRosterTest, FirstLaunchMakesTheFreeVehicleAndAnnouncesItWithoutStoringTheSelection) {
    WriteGarage();
    Start();
    EXPECT_TRUE(Garage().IsInitialized());
    ASSERT_TRUE(Garage().IsCarLoaded());
    EXPECT_EQ(LoadedName(), "CarA");
    EXPECT_EQ(selected, std::vector<std::string>{"A"});
    EXPECT_EQ(Garage().SelectedCarID(), 0);
    // Falling back to vehicle 0 for lack of a stored choice writes nothing, unlike the fallback
    // from a locked choice in the next test, which stores 0.
    EXPECT_FALSE(Engine::Store::HasKey("selectedCar"));
    EXPECT_EQ(Garage().NormalCarParameters().size(), 4u);
    ASSERT_EQ(Garage().SpecialCarParameters().size(), 1u);
    EXPECT_EQ(Garage().SpecialCarParameters()[0].name, "S");
    // No garage entry names a weight, so the last of the five vehicles, id 4, has to get its 1000
    // without one.
    EXPECT_EQ(CarParameterValues::GetValue(4, CarParameterValues::ValueType::WEIGHT), 1000.0f);
}

TEST_F(VehicleRosterTest, AStoredLockedSelectionFallsBackToVehicleZeroAndThatIsStored) {
    Engine::Store::SetInt("selectedCar", 2);
    WriteGarage();
    Start();
    EXPECT_EQ(LoadedName(), "CarA");
    EXPECT_EQ(Stored("selectedCar"), 0);
}

TEST_F(VehicleRosterTest, AStoredSelectionPastTheEndOfAShortenedRosterFallsBackToo) {
    Engine::Store::SetInt("selectedCar", 9);
    // With the unlock flag set for 9, a locked vehicle cannot be the reason for the fallback: the
    // list ends at 4, and only the missing entry turns the selection down.
    Engine::Store::SetInt("cu9", 1);
    WriteGarage();
    Start();
    EXPECT_EQ(LoadedName(), "CarA");
}

TEST_F(VehicleRosterTest, ChangingTheVehicleReplacesTheOldOneAndRemembersTheLastUnlockedSelection) {
    Engine::Store::SetInt("cu2", 1);
    WriteGarage();
    Start();
    ASSERT_TRUE(Garage().ChangeCar(2, true));
    // ChangeCar drops the old vehicle at once, while the new one arrives some frames later.
    // Callers have to cope with a null CarScript in between, even after a call that returned true.
    EXPECT_FALSE(Garage().IsCarLoaded()) << "not loaded until the template arrives";
    EXPECT_EQ(Garage().CarScript(), nullptr);
    RunFrames(3);
    EXPECT_EQ(LoadedName(), "CarC");
    EXPECT_EQ(selected, (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(Stored("selectedCar"), 2);
    // Both statics name the vehicle that was given up, not the new one. They start at -1 and
    // become 0 here because A, the vehicle left behind, is free and so counts as unlocked too.
    EXPECT_EQ(Roster::lastSelectedCar, 0);
    EXPECT_EQ(Roster::lastSelectedUnlockedCar, 0);
}

TEST_F(VehicleRosterTest, AChangeWhileALoadIsPendingCancelsThatLoad) {
    WriteGarage();
    Start();
    ASSERT_TRUE(Garage().ChangeCar(1, false));
    // No frame runs between the two calls, so B is still pending when S is asked for. The missing
    // "B" in the recorded events shows that a cancelled load announces nothing. Neither vehicle is
    // unlocked, so ChangeCar itself does not ask for that.
    ASSERT_TRUE(Garage().ChangeCar(3, false));
    RunFrames(4);
    EXPECT_EQ(LoadedName(), "CarS");
    EXPECT_EQ(selected, (std::vector<std::string>{"A", "S"}));
}

TEST_F(VehicleRosterTest, ChangeCarRefusals) {
    WriteGarage();
    Start();
    struct Case {
        const char* what;
        int id;
        bool fromClick;
        bool inGameplay;
        bool wasInGameplay;
    };
    // Valid ids run from 0 to 4, which makes 5 the first one past the end. The last three rows use
    // valid ids, so there only the click or the run flags can cause the refusal.
    const Case cases[] = {
        {"a negative id", -1, false, false, false},
        {"an id past the end", 5, false, false, false},
        {"a click on the selected vehicle", 0, true, false, false},
        {"during a run", 1, false, true, false},
        {"after a run started in this scene", 1, false, false, true},
    };
    for (const auto& c : cases) {
        // Both flags are written in every round, so no row inherits a run from the row before it.
        GameManager::inGameplay = c.inGameplay;
        GameManager::wasInGameplay = c.wasInGameplay;
        EXPECT_FALSE(Garage().ChangeCar(c.id, c.fromClick)) << c.what;
        // A load needs frames to finish, so a change that was started despite the false result
        // would show up only after these.
        RunFrames(3);
        EXPECT_EQ(LoadedName(), "CarA") << c.what;
        EXPECT_TRUE(Garage().IsCarLoaded()) << c.what;
    }
    // The last row leaves wasInGameplay true, which would refuse the next call as well.
    GameManager::inGameplay = false;
    GameManager::wasInGameplay = false;
    EXPECT_TRUE(Garage().ChangeCar(0, false)) << "a call that is not a click reloads the same vehicle";
}

TEST_F(VehicleRosterTest, AMissingTemplateLeavesTheSceneWithoutAVehicleAndNoEvent) {
    WriteGarage();
    // This replaces the garage written just above. SetUp writes templates for A, B, C, D and S
    // only, so the load of "Missing" finds nothing to instantiate.
    Write("Garage.yaml", "name: Garage\ncomponents:\n  - NewCarCounterManager: {carParameters: [{name: Missing}]}\n");
    Start();
    EXPECT_FALSE(Garage().IsCarLoaded());
    EXPECT_TRUE(selected.empty());
}

TEST_F(VehicleRosterTest, UnlockTest) {
    Engine::Store::SetInt("cu1", 1);
    Engine::Store::SetInt("cu2", 2);
    // This garage has its own list because vehicle 3 needs a social type here. The usual S is a
    // special vehicle without one and would not react to the review switch below.
    Write("Garage.yaml",
          "name: Garage\ncomponents:\n  - NewCarCounterManager:\n      carParameters:\n"
          "        - {name: A}\n        - {name: B}\n        - {name: C}\n        - {name: S, socialType: YOUTUBE}\n");
    Start();
    QSPluginsBinding::isInReview = false;
    EXPECT_TRUE(Garage().IsCarUnlocked(0)) << "the first vehicle is free";
    EXPECT_TRUE(Garage().IsCarUnlocked(1));
    EXPECT_FALSE(Garage().IsCarUnlocked(2)) << "only 1 marks an unlock";
    EXPECT_FALSE(Garage().IsCarUnlocked(3));
    EXPECT_FALSE(Garage().IsCarUnlocked(4)) << "past the end";
    EXPECT_FALSE(Garage().IsCarUnlocked(-1));
    QSPluginsBinding::isInReview = true;
    EXPECT_TRUE(Garage().IsCarUnlocked(3)) << "in review, social vehicles are free";
    EXPECT_EQ(Garage().SocialToUnlockCount(), 0) << "and none advertises itself";
    DebugController::SetDebugValue(DebugValueType::MARKETING_BUILD, true);
    EXPECT_TRUE(Garage().IsCarUnlocked(2));
    // The list has four entries, so 7 names no vehicle. A marketing build still answers true,
    // which means an unlocked id is not proof of a valid index.
    EXPECT_TRUE(Garage().IsCarUnlocked(7));
}

TEST_F(VehicleRosterTest, BonusesComeFromTheSpecialListAndOrdinaryVehiclesHaveNone) {
    Engine::Store::SetInt("cu3", 1);
    WriteGarage();
    Start();
    EXPECT_FALSE(Garage().CanAddMoreCoins());
    EXPECT_FALSE(Garage().CanAddMoreBoost());
    // A factor of 1 leaves a boost unchanged, so it can be applied without first asking
    // CanAddMoreBoost.
    EXPECT_EQ(Garage().AddMoreBoostFactor(), 1.0f);
    ASSERT_TRUE(Garage().ChangeCar(3, true));
    RunFrames(3);
    EXPECT_TRUE(Garage().CanAddMoreCoins());
    // The entry of S carries a factor of 1.5 but no boost flag of its own, so this has to hold
    // without one.
    EXPECT_TRUE(Garage().CanAddMoreBoost());
    EXPECT_EQ(Garage().AddMoreBoostFactor(), 1.5f);
}

TEST_F(VehicleRosterTest, AForcedLevelDrivesItsVehicleAndUnlocksItForGood) {
    WriteGarage();
    Start([] { AddLevels("", "C"); });
    EXPECT_EQ(LoadedName(), "CarC");
    EXPECT_EQ(Stored("cu2"), 1);
    // The fallback -12345 tells a key that was never written from one that holds -1, the value for
    // no override.
    EXPECT_EQ(Stored("overrideCar"), -12345) << "the override stays unwritten while it is -1";
    EXPECT_TRUE(unlocked.empty()) << "no unlock event for a forced vehicle";
}

// Runs the same test once with an empty name and once with a name no vehicle has, since both have
// to end in the same way.
class ForcedNameTest : public VehicleRosterTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ForcedNameTest, AForcedVehicleWithAnEmptyOrUnknownNameKeepsTheCurrentSelection) {
    Engine::Store::SetInt("cu1", 1);
    Engine::Store::SetInt("selectedCar", 1);
    WriteGarage();
    // The first level names a vehicle, so the played level counts as forced, but its own name finds none.
    const std::string played = GetParam();
    Start([played] { AddLevels("Nowhere", played); });
    EXPECT_EQ(LoadedName(), "CarB");
    EXPECT_EQ(Garage().SelectedCarID(), 1);
    // Asking for the forced vehicle again, after the load has settled, must find no match either
    // and leave B in place instead of dropping to vehicle 0.
    Garage().SelectForcedCar(true);
    RunFrames(3);
    EXPECT_EQ(LoadedName(), "CarB");
    EXPECT_EQ(Garage().SelectedCarID(), 1);
    EXPECT_EQ(Stored("selectedCar"), 1);
}

INSTANTIATE_TEST_SUITE_P(Names, ForcedNameTest, ::testing::Values("", "Nowhere"));

TEST_F(VehicleRosterTest, OnAForcedLevelASpecialPickIsKeptAndAClickOnItReturnsToTheForcedVehicle) {
    Engine::Store::SetInt("cu3", 1);
    WriteGarage();
    Start([] { AddLevels("", "C"); });
    ASSERT_TRUE(Garage().ChangeCar(3, true));
    RunFrames(3);
    EXPECT_EQ(Stored("overrideCar"), 3);
    // Reload builds the scene afresh, so the pick of S can come back only from what was kept
    // outside it, here the stored override 3.
    Reload();
    EXPECT_EQ(LoadedName(), "CarS") << "the next load of a forced level starts with the override";
    // A click on the selected vehicle is normally refused. On a forced level with a special pick
    // it is accepted instead: the override goes back to -1 and C, the level's own vehicle, loads.
    ASSERT_TRUE(Garage().ChangeCar(3, true));
    RunFrames(3);
    EXPECT_EQ(LoadedName(), "CarC");
    EXPECT_EQ(Stored("overrideCar"), -1);
}

TEST_F(VehicleRosterTest, AfterANewLevelTheForcedVehicleReturnsWhenTheGarageSaysSo) {
    Engine::Store::SetInt("cu3", 1);
    Engine::Store::SetInt("overrideCar", 3);
    Engine::Store::SetInt("_DFDCONL", 1);
    // WriteGarage appends the text as it stands, so the six spaces are needed to put the field
    // beside carParameters. The stored override 3 would otherwise bring S, but the level's own C
    // wins, and the flag is back at 0 afterwards.
    WriteGarage("      forceDefaultCarOnNewLevel: true\n");
    Start([] { AddLevels("", "C"); });
    EXPECT_EQ(LoadedName(), "CarC");
    EXPECT_EQ(Stored("_DFDCONL"), 0);
}

TEST_F(VehicleRosterTest, WithTheWholeRosterOnForcedLevelsTheForcedVehiclesComeFirstInLevelOrder) {
    WriteGarage("      useDefaultWithForcedVehicles: true\n");
    Start([] { AddLevels("D", "B"); });
    std::vector<std::string> order;
    for (const auto& entry : Garage().CarParameters()) {
        order.push_back(entry.name);
    }
    // Level 0 forces D and level 1 forces B, so they lead; level 2 forces nothing and adds no
    // entry. The others keep their garage order. Ids follow the new list, which moves D from 4 to
    // 0 and A from 0 to 2.
    EXPECT_EQ(order, (std::vector<std::string>{"D", "B", "A", "C", "S"}));
    EXPECT_EQ(LoadedName(), "CarB");
    EXPECT_EQ(Garage().SelectedCarID(), 1);
}

TEST_F(VehicleRosterTest, ATryByVideoLastsOneRunAndTheRosterFallsBackAfterIt) {
    WriteGarage();
    Start();
    auto& binding = Engine::SceneObject::Create("Binding").AddComponent<QSPluginsBinding>();
    // With the ad framework up the video waits to be shown; without it the try would fail at once.
    QSPluginsBinding::IsInitialized = true;
    Garage().TryCarByVideo(2);
    EXPECT_EQ(Garage().tryCarVideoID, 2);
    EXPECT_EQ(binding.lastShownVideo, QSPluginsBinding::BonusType::try_car);
    // Called by hand in place of the ad's own callback. It acts on the id that TryCarByVideo left
    // pending, and the call at the end of the test shows that the id is used up.
    Garage().TryCarByVideoSuccess();
    RunFrames(3);
    EXPECT_EQ(LoadedName(), "CarC");
    EXPECT_TRUE(Garage().IsCarUnlockedTemporary(2));
    EXPECT_FALSE(Garage().CanTryCarByVideo(2));
    // The start of a run ends the temporary unlock at once, yet the vehicle is replaced only at
    // the next load, so the run itself can still be driven with it.
    Garage().GameStarted();
    EXPECT_FALSE(Garage().IsCarUnlockedTemporary(2));
    Reload();
    EXPECT_EQ(LoadedName(), "CarA") << "the tried vehicle is locked again";
    EXPECT_TRUE(Garage().CanTryCarByVideo(2));
    Garage().TryCarByVideoSuccess();
    RunFrames(3);
    EXPECT_EQ(LoadedName(), "CarA") << "a success without a pending try does nothing";
}

TEST_F(VehicleRosterTest, AVehicleSeatedOnALevelOutlivesThatLevelAndIsSeatedAgainOnTheNext) {
    // A race seats the vehicle on its own start, an object of the level. Picking a level from the list before the
    // first run swaps the level in place: the vehicle must stay with the roster, not go with the old level.
    for (const char* name : {"L0", "L1"}) {
        Engine::Scenes::Register(name, [name](Engine::Scene&) {
            Engine::SceneObject::Create(std::string(name) + " start").transform().SetPosition({0, 5, 40});
        });
    }
    WriteGarage();
    Start([] {
        auto& holder = Engine::SceneObject::Create("Levels");
        // The holder stays inactive until both levels are listed, so the controller first becomes
        // active with a complete list.
        holder.SetActive(false);
        auto& levels = holder.AddComponent<LevelSelectController>();
        for (int i = 0; i < 2; ++i) {
            LevelSelectController::LevelSettings level;
            level.sceneName = "L" + std::to_string(i);
            level.prefsID = i;
            levels.levelParameters.push_back(level);
        }
        holder.SetActive(true);
    });
    RunFrames(2);
    auto* firstStart = Engine::SceneObject::FindNamed("L0 start");
    ASSERT_NE(firstStart, nullptr);
    ASSERT_EQ(LoadedName(), "CarA");
    Garage().UpdateTemplateLoaderParent(firstStart, {1, 0, 2}, true);
    ASSERT_EQ(Engine::SceneObject::FindNamed("CarA")->Parent(), firstStart);

    // The raw pointer must not be used once the level is gone. This reference turns empty when the
    // object is destroyed, and it is also what tells the old start from the new one, since level 0
    // is loaded again and both are named "L0 start".
    const Engine::Ref<Engine::SceneObject> oldStart(*firstStart);
    LevelSelectController::Instance()->ButtonLevel(0);
    RunFrames(3);
    ASSERT_FALSE(oldStart) << "the old level is gone";
    auto* nextStart = Engine::SceneObject::FindNamed("L0 start");
    ASSERT_EQ(LoadedName(), "CarA") << "the vehicle went with the level it sat on";
    EXPECT_TRUE(Garage().IsCarLoaded());
    ASSERT_NE(nextStart, nullptr);
    Garage().UpdateTemplateLoaderParent(nextStart, {1, 0, 2}, true);
    auto* car = Engine::SceneObject::FindNamed("CarA");
    EXPECT_EQ(car->Parent(), nextStart);
    // The offset is local to the start. As the start stands at {0, 5, 40}, a world position would
    // read {1, 5, 42} here.
    EXPECT_EQ(car->transform().LocalPosition(), (Engine::Vec3{1, 0, 2}));
}

}  // namespace
