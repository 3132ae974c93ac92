// The car-type race on small authored tracks: the chunk generation over every shape of authored set, the perfect
// count and what it pays, the result page's arithmetic, and the faults the picker, the page and the buttons had.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/random.hpp"
#include "engine/core/store.hpp"
#include "engine/render/texture.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"
#include "game/bindings/event_manager.hpp"
#include "game/bindings/qs_plugins_binding.hpp"
#include "game/flow/remote_value.hpp"
#include "game/modes/car_type_controller.hpp"
#include "game/modes/cartype/car_type.hpp"
#include "game/modes/cartype/car_type_button.hpp"
#include "game/modes/cartype/chunk_finish.hpp"
#include "game/modes/cartype/chunk_type.hpp"
#include "game/modes/cartype/coins_perfect.hpp"
#include "game/modes/chunk_picker.hpp"
#include "game/modes/match_race_result_screen.hpp"
#include "game/screens/board_manager.hpp"
#include "game/screens/gui_rect_anim.hpp"
#include "tests/game/game_content.hpp"
#include "tests/support/engine_test.hpp"

namespace {

using Engine::SceneObject;
using T = CarTypeEnum;

// Distance between a chunk's start and end anchors. The chunk positions worked out in the tests
// below step by it, starting from -15.
constexpr float kChunkLength = 30;

/// One authored terrain kind: its best type (full speed), its alternatives, and whether it may lead.
struct Kind {
    const char* name;
    T best;
    std::vector<T> alternatives = {};
    bool dontUseAsFirst = false;
};

// Fixture that writes its own pictures to a temporary folder and builds a whole race from a few
// lists. A test that depends on the level stores it first, calls Build, then works the race, the
// page or the static events through the pointers below.
class CarTypeRaceTest : public Engine::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        root_ = std::filesystem::temp_directory_path() / ("car_type_race_" + std::to_string(getpid()));
        GameTesting::UseBareGame(root_, MultiProject::MultiProjectTypeEnum::Lunaveth);
        // These statics outlive a scene, so a value left by one test would change the lead or the
        // praise in the next.
        ChunkTypeController::LastUnlockedCarValue = T::None;
        PerfectLabel::lastTypeIndex = -1;
    }
    void TearDown() override {
        // The engine goes down before its files are removed. The error code overload keeps a
        // failed removal from throwing out of the teardown.
        EngineTest::TearDown();
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

    /// A race scene: one vehicle per type (all unlocked unless priced), the kinds as the pool, the pairs that
    /// exclude each other, a finish with three platforms.
    void Build(const std::vector<Kind>& kinds, const std::vector<T>& types,
               const std::vector<std::pair<int, int>>& pairs = {}, const std::vector<int>& prices = {}) {
        // Race and track stay inactive while their lists are filled, so their components do not
        // wake on a half-built set. Some tests call Build repeatedly; each call points the fields
        // at the new scene's objects, and pointers kept from an earlier call are stale.
        StartWithScene("Main", [&] {
            auto& raceObject = SceneObject::Create("Race");
            raceObject.SetActive(false);
            for (size_t i = 0; i < types.size(); ++i) {
                auto& vehicle = SceneObject::Create(CarTypeName(types[i]), &raceObject);
                vehicle.AddComponent<CarType>().carType = types[i];
            }
            auto& opponents = SceneObject::Create("Opponents");
            race = &raceObject.AddComponent<CarTypeController>();
            race->opponentParent = opponents.transform();
            for (size_t i = 0; i < types.size(); ++i) {
                CarTypeParams entry;
                entry.carType = types[i];
                entry.sprite = Picture(i);
                // A type without a price in the list costs nothing and counts as unlocked. With
                // prices {0, 400} the second type is the only locked one.
                entry.coinsPrice = i < prices.size() ? prices[i] : 0;
                race->carParams.push_back(entry);
            }

            auto& trackObject = SceneObject::Create("Track");
            trackObject.SetActive(false);
            std::vector<ChunkType*> pool;
            for (const auto& kind : kinds) {
                auto& chunkObject = SceneObject::Create(kind.name, &trackObject);
                auto& start = SceneObject::Create("Start", &chunkObject);
                auto& end = SceneObject::Create("End", &chunkObject);
                end.transform().SetLocalPosition({kChunkLength, 0, 0});
                auto& chunk = chunkObject.AddComponent<ChunkType>();
                chunk.startAnchor = start.transform();
                chunk.endAnchor = end.transform();
                chunk.dontUseAsFirst = kind.dontUseAsFirst;
                // Only the best type runs at full speed on a kind. The other vehicles get 0.4,
                // which is what makes a wrong choice measurably slow.
                chunk.vehicleParams.push_back({kind.best, kind.alternatives, {}, 1.0f, 0});
                for (const auto type : types) {
                    if (type != kind.best) {
                        chunk.vehicleParams.push_back({type, {}, {}, 0.4f, -0.5f});
                    }
                }
                pool.push_back(&chunk);
            }
            auto& finishObject = SceneObject::Create("Finish", &trackObject);
            for (int i = 0; i < 3; ++i) {
                auto& platform = SceneObject::Create("Platform", &finishObject);
                platform.transform().SetLocalPosition({20.0f + 10.0f * i, 0, 0});
            }
            track = &trackObject.AddComponent<ChunkTypeController>();
            auto& finish = finishObject.AddComponent<ChunkFinish>();
            for (size_t i = 0; i < finishObject.ChildCount(); ++i) {
                finish.platforms.emplace_back(finishObject.Child(i).transform());
            }
            track->finishChunk = finish;
            for (const auto& [a, b] : pairs) {
                // Indices into the list of kinds, whose order the pool keeps. They must lie within
                // it, as the subscript does not check them.
                track->ignoreChunkPairs.push_back({pool[a], pool[b]});
            }
            boards = &SceneObject::Create("Boards").AddComponent<BoardManager>();
            auto& canvas = SceneObject::Create("Canvas");
            canvas.AddComponent<Engine::Canvas>();
            canvas.AddComponent<Engine::RectTransform>().sizeDelta = {540, 960};
            pageObject = &SceneObject::Create("Result", &canvas);
            pageObject->AddComponent<Engine::RectTransform>();
            page = &pageObject->AddComponent<MatchRaceResultScreen>();
            // Track before race: the race lays its level on the track, so the track has to be
            // awake with its kinds and finish already set.
            trackObject.SetActive(true);
            raceObject.SetActive(true);
        });
        RunFrames(1);
    }

    /// A picture of its own per type, so that sprites can be told apart.
    std::string Picture(size_t index) {
        // Returns the name relative to the root and without its extension, which is the form the
        // sprite field is given. The file itself is written with .svg added, and a later Build
        // simply overwrites it.
        const auto name = "Pictures/type" + std::to_string(index);
        std::filesystem::create_directories(root_ / "Pictures");
        std::ofstream(root_ / (name + ".svg"))
            << R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"><rect width="8" height="8"/></svg>)";
        return name;
    }

    /// The kinds of the placed chunks, by their pool name.
    std::vector<std::string> TrackKinds() const {
        std::vector<std::string> names;
        for (const auto& chunk : track->Chunks()) {
            // A placed chunk's name carries a suffix after its kind, set off by a spaced dash;
            // cutting there gives Road, Mud and so on. If the separator is absent, find returns
            // npos and the whole name is kept.
            const auto& name = chunk->object().Name();
            names.push_back(name.substr(0, name.find(" - ")));
        }
        return names;
    }

    /// Drives the player's vehicle forward until its x reaches `x`.
    void DriveTo(float x) {
        // The frame limit ends the loop for a vehicle that is stuck or too slow, so a return does
        // not prove that x was reached. The current vehicle is read anew on each pass, and it may
        // end up to one frame's travel beyond x.
        for (int frame = 0; frame < 6000 && race->CurrentCar && race->CurrentCar->WorldPosition().x < x; ++frame) {
            RunFrames(1);
        }
    }

    CarTypeController* race = nullptr;
    ChunkTypeController* track = nullptr;
    MatchRaceResultScreen* page = nullptr;
    BoardManager* boards = nullptr;
    SceneObject* pageObject = nullptr;

private:
    std::filesystem::path root_;
};

// The order matters: the first type picks the kind that leads level 0, so Mustang first means Road
// first. The five kinds below follow the same order, one best kind for each type.
const std::vector<T> kTypes{T::Mustang, T::Jeep, T::Boat, T::Snowmobile, T::Cessna};
const std::vector<Kind> kFiveKinds{{"Road", T::Mustang},    {"Mud", T::Jeep},   {"Water", T::Boat},
                                   {"Snow", T::Snowmobile}, {"Gap", T::Cessna}};

// Generation

struct GenerationCase {
    const char* what;
    std::vector<Kind> kinds;
    std::vector<std::pair<int, int>> pairs;
    int level;
    size_t expectedKinds;
};

// Runs eight authored sets with six seeds each, so 48 levels, and checks rules rather than exact
// layouts, because the layout depends on the roll. The set with three kinds and all three pairs
// excluded is the tightest: no two kinds may meet, so one remains although level 2 asks for three.
TEST_F(CarTypeRaceTest, GenerationEndsAndKeepsItsRulesOnEveryAuthoredSet) {
    const std::vector<GenerationCase> cases = {
        {"five kinds, first level", kFiveKinds, {}, 0, 2},
        {"five kinds, third level", kFiveKinds, {}, 2, 3},
        {"five kinds, late level", kFiveKinds, {}, 12, 3},
        {"a pair excludes one kind", kFiveKinds, {{0, 1}, {2, 3}}, 2, 3},
        {"pairs leave fewer kinds than asked", {{"Road", T::Mustang}, {"Mud", T::Jeep}, {"Water", T::Boat}},
         {{0, 1}, {0, 2}, {1, 2}}, 2, 1},
        {"a single kind", {{"Road", T::Mustang}}, {}, 3, 1},
        {"no kind may lead", {{"Mud", T::Jeep, {}, true}, {"Water", T::Boat, {}, true}}, {}, 1, 2},
        {"only one kind may lead", {{"Mud", T::Jeep, {}, true}, {"Road", T::Mustang}}, {}, 1, 2},
    };
    for (const auto& c : cases) {
        for (uint64_t seed = 1; seed <= 6; ++seed) {
            SCOPED_TRACE(std::string(c.what) + ", seed " + std::to_string(seed));
            // Seed and stored level have to be in place before Build, which generates the track.
            // The seed in the trace lets a failing level be generated again.
            Engine::Random::Seed(seed);
            Engine::Store::SetInt(CarTypeController::CurrentPlayedLevelName, c.level);
            Build(c.kinds, kTypes, c.pairs);
            const auto placed = TrackKinds();
            ASSERT_EQ(track->AvailableChunks.size(), c.expectedKinds);
            ASSERT_GE(placed.size(), 3u);
            EXPECT_EQ(race->AvailableCarTypes.size(), c.expectedKinds);
            std::set<std::string> chosen;
            for (const auto& kind : track->AvailableChunks) {
                chosen.insert(kind->object().Name());
            }
            // Comparing sets works both ways: no chosen kind is left out and no unchosen one slips
            // in.
            EXPECT_EQ(std::set<std::string>(placed.begin(), placed.end()), chosen) << "every chosen kind is placed";
            // With a single kind the neighbours can only be equal, so the rule is asked only from
            // two kinds up.
            for (size_t i = 1; i < placed.size() && chosen.size() > 1; ++i) {
                EXPECT_NE(placed[i], placed[i - 1]) << "neighbours differ at " << i;
            }
            for (const auto& [a, b] : c.pairs) {
                EXPECT_FALSE(chosen.count(c.kinds[a].name) && chosen.count(c.kinds[b].name)) << "a pair shares a level";
            }
            // Judged on the kinds chosen for this level, not the whole pool. When none of them may
            // lead, one has to lead all the same and the rule is dropped.
            const bool someMayLead = std::any_of(track->AvailableChunks.begin(), track->AvailableChunks.end(),
                                                 [](const auto& kind) { return !kind->DontUseAsFirst(); });
            if (someMayLead) {
                EXPECT_FALSE(track->Chunks().front()->DontUseAsFirst());
            }
            if (c.level == 0) {
                EXPECT_EQ(placed.front(), "Road") << "the first level leads with the kind of the first vehicle";
                EXPECT_EQ(placed.size(), 3u);
            }
            // The first chunk starts half a chunk length behind the origin and the others follow
            // without a gap: -15, 15, 45. With three chunks the finish stands at 75.
            EXPECT_FLOAT_EQ(track->Chunks().front()->StartPosition().x, -15);
            for (size_t i = 1; i < track->Chunks().size(); ++i) {
                EXPECT_FLOAT_EQ(track->Chunks()[i]->StartPosition().x, track->Chunks()[i - 1]->EndPosition().x);
            }
            EXPECT_FLOAT_EQ(ChunkFinish::Instance()->transform().Position().x, track->Chunks().back()->EndPosition().x);
        }
    }
}

TEST_F(CarTypeRaceTest, ANewlyUnlockedTypeLeadsTheNextLevelAndLegendaryTypesComeWithTheLegendaryRoll) {
    Engine::Store::SetInt(CarTypeController::CurrentPlayedLevelName, 3);
    // Past the first levels a track takes three kinds, all that exist here, so Road is there for
    // the legendary roll further down.
    Build({{"Road", T::Mustang, {T::Porche, T::Lambo}}, {"Mud", T::Jeep}, {"Water", T::Boat}}, kTypes);
    race->UnlockCar(T::Boat);
    EXPECT_TRUE(ChunkPicker::ForceShowPickerAnimation);
    race->CreateLevel(false);
    EXPECT_EQ(TrackKinds().front(), "Water");
    EXPECT_EQ(ChunkTypeController::LastUnlockedCarValue, T::None) << "the lead is used once";
    // The legendary roll turns Road's best type into Lambo, one of its alternatives, though Lambo
    // is not among the types the race was built with.
    race->CreateLevel(true);
    const auto& types = race->AvailableCarTypes;
    const auto road = std::find_if(track->AvailableChunks.begin(), track->AvailableChunks.end(),
                                   [](const auto& kind) { return kind->object().Name() == "Road"; });
    ASSERT_NE(road, track->AvailableChunks.end());
    EXPECT_EQ((*road)->BestCarType(), T::Lambo) << "the legendary type, locked or not";
    EXPECT_EQ(std::count(types.begin(), types.end(), T::Lambo), 1);
}

// The perfect count and its coins

TEST_F(CarTypeRaceTest, APerfectSwitchAtABoundaryCountsAndAWrongOneStartsAgain) {
    Engine::Store::SetInt(CarTypeController::CurrentPlayedLevelName, 0);
    Build({{"Road", T::Mustang}, {"Mud", T::Jeep}}, {T::Mustang, T::Jeep});
    // The only layout possible here: level 0 places three chunks, Road leads because Mustang is
    // the first vehicle, and neighbours differ. The steps below depend on it.
    ASSERT_EQ(TrackKinds(), (std::vector<std::string>{"Road", "Mud", "Road"}));
    EXPECT_FALSE(race->ChangeCar(T::Jeep, false)) << "no switch before the race";
    race->ButtonPlay();
    EXPECT_EQ(race->CurrentPerfects, 1);
    EXPECT_FALSE(race->ChangeCar(T::Mustang, false)) << "the type already driven";
    const float boundary = track->Chunks()[0]->EndPosition().x;
    // The first chunk ends at x = 15, so the switch is made near 12, still on the road but with
    // mud coming next.
    DriveTo(boundary - 3);
    ASSERT_TRUE(race->ChangeCar(T::Jeep, false));
    EXPECT_EQ(race->CurrentPerfects, 2) << "the coming chunk's type, within the tolerance";
    const float second = track->Chunks()[1]->EndPosition().x;
    // The second chunk ends at 45 and the switch comes near 25, on the mud. Road does follow, but
    // 20 m is too far off to count.
    DriveTo(second - 20);
    ASSERT_TRUE(race->ChangeCar(T::Mustang, false));
    EXPECT_EQ(race->CurrentPerfects, 1) << "far from a boundary the count starts again from one";
    EXPECT_LT(race->CurrentCar->SpeedMultiplier(), 1) << "the road type is slow on mud";
}

// The first perfect switch pays entry 1 of the table, the second entry 2 and so on. A miss pays
// nothing and sends the index back, so {0, 10, 20, 30} with two perfects, a miss and a perfect
// gives 10 + 20 + 10 = 40. Past the end the last entry is repeated: {0, 10, 20} with four perfects
// gives 10 + 20 + 20 + 20 = 70.
struct StreakCase {
    const char* what;
    std::vector<int> table;
    std::vector<bool> switches;  ///< Perfect or not, in order.
    int coins;                   ///< Added to the result page, finish excluded.
};

TEST_F(CarTypeRaceTest, PerfectStreaksPayByTheirLength) {
    const std::vector<StreakCase> cases = {
        {"a streak of three", {0, 10, 20, 30}, {true, true, true}, 60},
        {"a miss starts the streak again", {0, 10, 20, 30}, {true, true, false, true}, 40},
        {"a streak past the table pays its last entry", {0, 10, 20}, {true, true, true, true}, 70},
        {"no perfect switch pays nothing", {0, 10, 20}, {false, false}, 0},
        {"a zero entry pays nothing", {0, 0, 25}, {true, true}, 25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Build({{"Road", T::Mustang}, {"Mud", T::Jeep}}, {T::Mustang, T::Jeep});
        auto& coins = pageObject->AddComponent<CoinsPerfect>();
        coins.coinsPerPerfect = c.table;
        RunFrames(1);
        const int before = page->CoinsTotal();
        for (const bool perfect : c.switches) {
            // The event carries a count of 2 every time, so the growing payments must come from
            // the component's own streak.
            CarTypeController::CarTypeChangedEvent.Raise(race->CurrentCar.Get(), perfect, 2);
        }
        EXPECT_EQ(page->CoinsTotal() - before, c.coins);
        CarTypeController::LevelEndedEvent.Raise(race->CurrentCar.Get(), race->OpponentCurrentCar.Get(), true, 4);
        EXPECT_EQ(page->CoinsTotal() - before - c.coins, 500 + 4 * 150) << "the finish of a won race at level 4";
    }
}

TEST_F(CarTypeRaceTest, APerfectLabelWithOnePraiseShowsItAgain) {
    Build({{"Road", T::Mustang}, {"Mud", T::Jeep}}, {T::Mustang, T::Jeep});
    auto& praise = SceneObject::Create("Praise");
    auto& label = pageObject->AddComponent<PerfectLabel>();
    label.labelTypes = {praise};
    RunFrames(1);
    // With one entry there is nothing different to switch to, so a choice that insists on changing
    // the praise would find none. Three events in a row have to end on index 0.
    for (int i = 0; i < 3; ++i) {
        CarTypeController::CarTypeChangedEvent.Raise(race->CurrentCar.Get(), true, i + 2);
    }
    EXPECT_TRUE(praise.ActiveSelf());
    EXPECT_EQ(PerfectLabel::lastTypeIndex, 0);
}

// The result page

struct RewardCase {
    // Get pays coins times perfects, and the video multiplies that again by the perfect count, but
    // at least by 2. So 100 coins with 3 perfects give 300, and 900 with the video; 1250 coins
    // with one perfect give 1250 and 2500.
    int coins;
    int perfects;
    int getPays;
    int videoMultiplier;
};

TEST_F(CarTypeRaceTest, TheResultPageMultipliesTheRaceCoinsByThePerfectCount) {
    const std::vector<RewardCase> cases = {
        {100, 1, 100, 2}, {100, 2, 200, 2}, {100, 3, 300, 3}, {100, 5, 500, 5}, {0, 4, 0, 4}, {1250, 1, 1250, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("coins " + std::to_string(c.coins) + ", perfects " + std::to_string(c.perfects));
        Build({{"Road", T::Mustang}, {"Mud", T::Jeep}}, {T::Mustang, T::Jeep});
        page->AddEarnedCoins(c.coins);
        race->CurrentPerfects = c.perfects;
        boards->OnBoardShow.Raise(BoardManager::Board::resultPage);
        EXPECT_EQ(page->RewardMultiplier(), std::max(1, c.perfects));
        EXPECT_EQ(page->CoinsTotal(), c.getPays);
        EXPECT_EQ(page->CoinsCurrentVideoMultiplier(), c.videoMultiplier);
        EXPECT_EQ(page->CoinsTotalVideoReward(), c.getPays * c.videoMultiplier);
    }
}

// A race at a stored level with a given fill of the bar. A win adds a share that depends on the
// level: the whole bar at level 0, half at level 1, a quarter at level 4. A bar that gets full
// unlocks the next type and goes back to 0; a loss adds nothing.
struct ProgressCase {
    int level;
    float progress;
    bool won;
    float stored;  ///< Progress after the page opened.
    bool unlocks;
};

TEST_F(CarTypeRaceTest, WinsFillTheUnlockBarByLevel) {
    const std::vector<ProgressCase> cases = {
        {0, 0, true, 0, true},         {1, 0, true, 0.5f, false}, {2, 0.5f, true, 0, true},
        {4, 0.5f, true, 0.75f, false}, {5, 0.9f, true, 0, true},  {3, 0.5f, false, 0.5f, false},
        {1, -5, true, 0.5f, false},  // A spoilt share below zero is an empty bar.
        {1, -5, false, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", progress " + std::to_string(c.progress));
        Engine::Store::SetInt(CarTypeController::CurrentPlayedLevelName, c.level);
        Engine::Store::SetFloat(CarTypeController::CarProgressToNextUnlockName, c.progress);
        // The store carries over from case to case, so this key is cleared while the two values
        // above are overwritten.
        Engine::Store::DeleteKey("cu1");
        // Prices follow the order of the types, so 400 belongs to Jeep, the one type left to
        // unlock.
        Build({{"Road", T::Mustang}, {"Mud", T::Jeep}, {"Water", T::Boat}}, {T::Mustang, T::Boat, T::Jeep},
              {}, {0, 0, 400});
        ASSERT_TRUE(race->CanUnlockAnyCar());
        // A race ends: the player wins or loses at once.
        race->ButtonPlay();
        if (c.won) {
            // Moving a vehicle far past the track decides the race without driving it; the ten
            // frames that follow let the finish be noticed.
            race->CurrentCar->SetWorldPosition({1000, 0, 0});
        } else {
            race->OpponentCurrentCar->SetWorldPosition({1000, 0, 0});
        }
        RunFrames(10);
        ASSERT_EQ(race->ItsVictory(), c.won);
        boards->OnBoardShow.Raise(BoardManager::Board::resultPage);
        EXPECT_FLOAT_EQ(race->CurrentProgress_0_1(), c.stored);
        EXPECT_EQ(page->WasUnlockedCar(), c.unlocks);
        EXPECT_EQ(race->IsCarUnlocked(T::Jeep), c.won && c.unlocks);
        RunSeconds(3);
        EXPECT_EQ(race->CurrentLevel(), c.level + (c.won ? 1 : 0)) << "a win moves the level on";
    }
}

// A win on a stored level at the top of the int range keeps the level there: one more wrapped below zero, and the
// next race came out as short as the first one and filled half the unlock bar instead of a tenth.
TEST_F(CarTypeRaceTest, AWinOnAStoredLevelAtTheTopOfTheRangeKeepsTheLevelThere) {
    Engine::Store::SetInt(CarTypeController::CurrentPlayedLevelName, INT32_MAX);
    Engine::Store::SetFloat(CarTypeController::CarProgressToNextUnlockName, 0.5f);
    Build({{"Road", T::Mustang}, {"Mud", T::Jeep}}, {T::Mustang, T::Jeep}, {}, {0, 400});
    race->ButtonPlay();
    race->CurrentCar->SetWorldPosition({1000, 0, 0});
    RunFrames(10);
    ASSERT_TRUE(race->ItsVictory());
    boards->OnBoardShow.Raise(BoardManager::Board::resultPage);
    EXPECT_FLOAT_EQ(race->CurrentProgress_0_1(), 0.6f) << "the tenth of the bar a late level adds";
    RunSeconds(3);
    EXPECT_EQ(race->CurrentLevel(), INT32_MAX);
    EXPECT_EQ(Engine::Store::GetInt(CarTypeController::CurrentPlayedLevelName, 0), INT32_MAX);
    EXPECT_FLOAT_EQ(CarTypeController::AddLevelProgress_0_1(race->CurrentLevel()), 0.1f);
}

// The analytics count the race's level from one; a stored level at the top of the int range is sent as it stands
// rather than wrapped below zero.
TEST_F(CarTypeRaceTest, TheAnalyticsSendAStoredLevelAtTheTopOfTheRangeAsItStands) {
    EventManager::ResetForTesting();
    QSPluginsBinding::IsReady = true;
    Utils::RemoteValue::RemoteConfigFetchedSuccess({});
    // Logs one coin event and reads the level back from the newest entry. A missing parameter
    // gives the text none, so the comparison fails with a readable value instead of dereferencing
    // the end iterator.
    const auto levelId = [] {
        EventManager::LogGetCoinsEvent(EventManager::EventType::RESULT_GET, 100, 1);
        const auto& parameters = EventManager::sentEvents.back().second;
        const auto found =
            std::ranges::find_if(parameters, [](const auto& entry) { return entry.first == "LEVEL_ID"; });
        return found == parameters.end() ? EventManager::Value::Text("none") : found->second;
    };
    // Stored levels count from 0, so 4 goes out as 5. The same step from INT32_MAX would overflow,
    // so the top value has to go out unchanged.
    Engine::Store::SetInt(CarTypeController::CurrentPlayedLevelName, 4);
    Build({{"Road", T::Mustang}}, {T::Mustang});
    EXPECT_EQ(levelId(), EventManager::Value::Text("5"));
    race->SetCurrentLevel(INT32_MAX);
    EXPECT_EQ(levelId(), EventManager::Value::Text("2147483647"));
}

TEST_F(CarTypeRaceTest, TenWinsOfATenthUnlockTheNextType) {
    Engine::Store::SetInt(CarTypeController::CurrentPlayedLevelName, 8);
    Build({{"Road", T::Mustang}, {"Mud", T::Jeep}}, {T::Mustang, T::Jeep}, {}, {0, 400});
    // The check comes before each win, so the type has to stay locked through nine of them. The
    // tenth must fill the bar even though 0.1 has no exact float value.
    for (int win = 0; win < 10; ++win) {
        EXPECT_FALSE(race->IsCarUnlocked(T::Jeep)) << "after " << win << " wins";
        race->SetCurrentProgress_0_1(race->CurrentProgress_0_1() + CarTypeController::AddLevelProgress_0_1(8));
    }
    EXPECT_TRUE(race->IsCarUnlocked(T::Jeep));
    EXPECT_EQ(race->CurrentProgress_0_1(), 0);
}

// Faults

TEST_F(CarTypeRaceTest, VideoOutcomesBringTheResultButtonsBack) {
    Build({{"Road", T::Mustang}, {"Mud", T::Jeep}}, {T::Mustang, T::Jeep});
    const auto panel = [&](const char* name) -> GuiRectAnim& {
        auto& object = SceneObject::Create(name, pageObject);
        object.AddComponent<Engine::RectTransform>();
        return object.AddComponent<GuiRectAnim>();
    };
    auto& get = panel("Get");
    auto& video = panel("CoinsVideo");
    auto& next = panel("Continue");
    page->getButtonAnim = get;
    page->coinsVideoButtonAnim = video;
    page->continueButtonAnim = next;
    RunFrames(1);
    page->AddEarnedCoins(100);
    boards->OnBoardShow.Raise(BoardManager::Board::resultPage);
    page->CoinsButtonVideoAd();  // Stops the reveal before Get came in.
    EXPECT_FALSE(get.show);
    page->CoinsVideoAdCancelOrFail();  // A failure that shows no board of its own.
    EXPECT_TRUE(get.show) << "Get comes back after a failed video";
    EXPECT_TRUE(video.show);
    // The second video takes the other path: it is paid, so Continue comes in and Get stays away.
    page->CoinsButtonVideoAd();
    page->CoinsAddVideoReward();  // Paid by a ticket: no board either.
    EXPECT_TRUE(next.show) << "Continue follows a paid video";
    EXPECT_FALSE(get.show);
}

TEST_F(CarTypeRaceTest, APickerWithTooFewPicturesStillSpinsAndAFailedLegendaryVideoForgetsItsKind) {
    Build({{"Road", T::Mustang}, {"Mud", T::Jeep}}, {T::Mustang, T::Jeep});
    auto& pickerObject = SceneObject::Create("Picker");
    // Inactive until its button parent is set, so the picker does not wake without its three
    // buttons.
    pickerObject.SetActive(false);
    auto& buttons = SceneObject::Create("Buttons", &pickerObject);
    for (int i = 0; i < 3; ++i) {
        auto& buttonObject = SceneObject::Create("Type", &buttons);
        auto& image = buttonObject.AddComponent<Engine::Image>();
        buttonObject.AddComponent<CarTypeButton>().image = image;
    }
    auto& picker = pickerObject.AddComponent<ChunkPicker>();
    picker.buttonsParent = buttons.transform();
    pickerObject.SetActive(true);
    RunFrames(3);
    // Two unlocked pictures for three buttons: no picture differs from both the shown one and the target.
    picker.ShowBoard();
    RunSeconds(2);
    EXPECT_FALSE(picker.IsPickingAnim()) << "the spin settles";
    for (size_t i = 0; i < race->AvailableCarSprites.size(); ++i) {
        EXPECT_EQ(picker.Buttons()[i]->ButtonSprite(), race->AvailableCarSprites[i]);
    }
    picker.ButtonLegendaryVideo();
    EXPECT_TRUE(picker.ItsLegendaryVideo());
    // The legendary mark is set when the video starts. If a failure left it set, the next paid
    // re-roll would count as legendary.
    picker.VideoFail();
    EXPECT_FALSE(picker.ItsLegendaryVideo()) << "the next coins re-roll is an ordinary one";
    EXPECT_EQ(picker.CoinsPrice(), 1000);
    picker.usedPrice = 4;
    EXPECT_EQ(picker.CoinsPrice(), 3000);
}

TEST_F(CarTypeRaceTest, ButtonsLeftFromALongerLevelAreSkippedAtTheStart) {
    // Level 2 makes three kinds and so three buttons; level 1, set further down, needs only two.
    Engine::Store::SetInt(CarTypeController::CurrentPlayedLevelName, 2);
    auto kinds = kFiveKinds;
    Build(kinds, kTypes);
    auto& row = SceneObject::Create("Row");
    row.SetActive(false);
    auto& templateObject = SceneObject::Create("Type", &row);
    templateObject.AddComponent<Engine::Button>();
    auto& origin = templateObject.AddComponent<CarTypeButton>();
    auto& controller = row.AddComponent<CarTypeButtonController>();
    controller.originalButton = origin;
    row.SetActive(true);
    // The level is made again now that the row is active, so that its buttons can be built from
    // the template.
    race->CreateLevel(false);
    ASSERT_EQ(controller.Buttons().size(), 3u);
    // Two kinds left: a level of two after a level of three.
    Engine::Store::SetInt(CarTypeController::CurrentPlayedLevelName, 1);
    race->SetCurrentLevel(1);
    race->CreateLevel(false);
    ASSERT_EQ(race->AvailableCars.size(), 2u);
    race->ButtonPlay();
    EXPECT_TRUE(controller.Buttons()[0]->IsSelected() || controller.Buttons()[1]->IsSelected());
    // The third button is still in the list although its type is gone, and the start must not pick
    // it.
    EXPECT_FALSE(controller.Buttons()[2]->IsSelected());
    // Buttons and available types share their order, so the second button drives the second type.
    controller.Buttons()[1]->ButtonClick();
    EXPECT_EQ(race->CurrentCarType, race->AvailableCarTypes[1]);
}

}  // namespace
