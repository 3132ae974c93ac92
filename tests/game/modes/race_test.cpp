// The path race run by its real controllers on a straight route: standings against progress, the result rows, and
// the faults that a video, a reload or a short names list used to cause.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/animation/animation_player.hpp"
#include "engine/core/time.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "framework/core/core.hpp"
#include "framework/localization/label.hpp"
#include "framework/localization/localize_string.hpp"
#include "game/flow/game_manager.hpp"
#include "game/modes/gameplay_anim_controller.hpp"
#include "game/modes/opponent_indicator_controller.hpp"
#include "game/modes/race/opponent_names.hpp"
#include "game/modes/race/opponent_racers.hpp"
#include "game/modes/race/player_anim_controller.hpp"
#include "game/modes/race/player_name_label.hpp"
#include "game/modes/transform_move_on_input.hpp"
#include "game/vehicles/roster/new_car_counter_manager.hpp"
#include "tests/game/flow/shipped_framework.hpp"
#include "tests/support/engine_test.hpp"

namespace {

using Engine::SceneObject;

constexpr float kRouteMetres = 200;
constexpr float kRouteSeconds = 20;

/// One opponent of the test race: its speed against the player's target and where it is taken out.
struct Rival {
    const char* name;
    float speedFactor;
    float crashAt = -1;  ///< Progress at which its rider is hit; -1 never.
};

class RaceTest : public Engine::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        route = std::make_unique<Engine::AnimationClip>();
        route->SetName("Scene");
        route->AddCurve("", "Transform", "localPosition.z", Engine::Curve::Linear(0, 0, kRouteSeconds, kRouteMetres));
        route->AddCurve("", "Transform", "localPosition.y", Engine::Curve::Linear(0, 0, kRouteSeconds, -40));
    }

    /// A racer object that plays the route on itself, with a rider below it.
    SceneObject& RacerObject(const std::string& name, SceneObject* parent) {
        auto& racer = SceneObject::Create(name, parent);
        SceneObject::Create("Rider", &racer);
        auto& player = racer.AddComponent<Engine::AnimationPlayer>();
        player.playAutomatically = false;
        player.clip = route.get();
        player.AddClip(*route, "Scene");
        return racer;
    }

    void BuildRace(const std::vector<Rival>& rivals, bool start = true) {
        StartWithScene("Main", [this, rivals] {
            manager = &SceneObject::Create("GameManager").AddComponent<GameManager>();
            auto& sampler = SceneObject::Create("Sampler");
            auto& playerObject = RacerObject("Player", nullptr);
            playerObject.GetComponent<Engine::AnimationPlayer>()->SetEnabled(true);
            player = &playerObject.AddComponent<GameplayAnimController>();
            player->gameAnimSampler = &sampler;
            auto& pack = SceneObject::Create("Opponents");
            for (const auto& rival : rivals) {
                auto& racer = RacerObject(rival.name, &pack);
                auto& opponent = racer.AddComponent<OpponentGameplayAnimController>();
                opponent.gameAnim = racer.GetComponent<Engine::AnimationPlayer>();
                opponent.speedUpgradeLevel = 0;
                opponent.speedMultiplierFactor = rival.speedFactor;
                opponents[rival.name] = &opponent;
            }
            standings = &pack.AddComponent<OpponentIndicatorController>();
        });
        RunFrames(2);
        if (start) {
            manager->StartGameplay();
        }
    }

    /// The order the racers' own state calls for: finishers by finishing time, then the racing ones by progress,
    /// then the ones out of the race. Equal progress keeps the pair in either order.
    static bool Ahead(const BaseAnimController& a, const BaseAnimController& b) {
        const auto rank = [](const BaseAnimController& r) {
            return r.IsLevelEnd() ? 2 : (r.IsDestroyed() ? 0 : 1);
        };
        if (rank(a) != rank(b)) {
            return rank(a) > rank(b);
        }
        if (rank(a) == 2) {
            return a.endRaceTime < b.endRaceTime;
        }
        return a.CurrentNormalizedTime() > b.CurrentNormalizedTime();
    }

    std::vector<BaseAnimController*> Racers() const {
        std::vector<BaseAnimController*> all{player};
        for (const auto& [name, opponent] : opponents) {
            all.push_back(opponent);
        }
        return all;
    }

    void ExpectPlacesFollowProgress() {
        const auto racers = Racers();
        std::set<int> places;
        for (auto* a : racers) {
            places.insert(a->CurrentPlaceIndex());
            for (auto* b : racers) {
                if (a != b && Ahead(*a, *b)) {
                    ASSERT_LT(a->CurrentPlaceIndex(), b->CurrentPlaceIndex())
                        << a->object().Name() << " at " << a->CurrentNormalizedTime() << " is ahead of "
                        << b->object().Name() << " at " << b->CurrentNormalizedTime();
                }
            }
        }
        ASSERT_EQ(places, (std::set<int>{1, 2, 3, 4, 5})) << "every racer has its own place";
    }

    /// Races frame by frame until everyone is through or out, checking the standings after each frame.
    void RaceToTheEnd(const std::vector<Rival>& rivals) {
        for (int frame = 0; frame < 60 * 40; ++frame) {
            RunFrames(1);
            ExpectPlacesFollowProgress();
            // A hit between frames, as a rider's trigger does; the next frame ranks it.
            for (const auto& rival : rivals) {
                auto* opponent = opponents[rival.name];
                if (rival.crashAt >= 0 && opponent->IsPlayingAnim() && opponent->CurrentNormalizedTime() >= rival.crashAt) {
                    opponent->OnPlayerCrashed();
                }
            }
            playerPassedSlow = playerPassedSlow ||
                               (opponents.contains("Slow") && player->CurrentPlaceIndex() < opponents["Slow"]->CurrentPlaceIndex() &&
                                player->IsPlayingAnim());
            if (HasFatalFailure()) {
                return;
            }
            bool anyRacing = false;
            for (auto* racer : Racers()) {
                anyRacing = anyRacing || racer->IsPlayingAnim();
            }
            if (!anyRacing) {
                return;
            }
        }
        FAIL() << "the race never ended";
    }

    std::unique_ptr<Engine::AnimationClip> route;
    bool playerPassedSlow = false;
    GameManager* manager = nullptr;
    GameplayAnimController* player = nullptr;
    OpponentIndicatorController* standings = nullptr;
    std::map<std::string, OpponentGameplayAnimController*> opponents;
};

TEST_F(RaceTest, PlacesFollowProgressThroughOvertakesACrashAndATieAndTheResultRowsShowThem) {
    // Speeds against the player's target: Slow is overtaken by the player, Fast leads until it is hit, Twin1 and
    // Twin2 start together at the same speed and stay level to the line.
    const std::vector<Rival> rivals{{"Slow", 0.8f}, {"Fast", 1.6f, 0.4f}, {"Twin1", 1.3f}, {"Twin2", 1.3f}};
    BuildRace(rivals);
    EXPECT_NEAR(player->AnimDistance(), std::hypot(kRouteMetres, 40.0f), 0.01f);
    RunFrames(10);
    EXPECT_EQ(player->CurrentPlaceIndex(), 5) << "the player starts from standstill behind the pack";
    RaceToTheEnd(rivals);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(playerPassedSlow);

    auto* twin1 = opponents["Twin1"];
    auto* twin2 = opponents["Twin2"];
    EXPECT_EQ(twin1->endRaceTime, twin2->endRaceTime) << "the tie is a true tie";
    EXPECT_EQ((std::set<int>{twin1->CurrentPlaceIndex(), twin2->CurrentPlaceIndex()}), (std::set<int>{1, 2}));
    EXPECT_EQ(player->CurrentPlaceIndex(), 3);
    EXPECT_EQ(opponents["Slow"]->CurrentPlaceIndex(), 4);
    EXPECT_EQ(opponents["Fast"]->CurrentPlaceIndex(), 5) << "a racer out of the race ranks last";

    // The result page makes one row a racer, in the standings' order.
    const auto& order = OpponentIndicatorController::PlyersOrderList;
    ASSERT_EQ(order.size(), 5u);
    for (size_t i = 0; i < order.size(); ++i) {
        auto& row = SceneObject::Create("Row");
        auto& indicator = row.AddComponent<PlaceListIndicator>();
        indicator.placeIndexTitle = &SceneObject::Create("Place", &row).AddComponent<Engine::Text>();
        indicator.distanceTitle = &SceneObject::Create("Distance", &row).AddComponent<Engine::Text>();
        indicator.Init(order[i].Get());
        EXPECT_EQ(indicator.placeIndexTitle->GetText(), std::to_string(i + 1));
        EXPECT_EQ(indicator.itsFirstPlace, i == 0);
        EXPECT_EQ(indicator.itsPlayer, order[i].Get() == player);
        const bool out = order[i].Get() == opponents["Fast"];
        EXPECT_EQ(indicator.distanceTitle->GetText(), out ? "NA" : "204m") << order[i]->object().Name();
    }
}

// The player's vehicle is placed among the pack on the start line, and after a revive where the pack stood a moment
// before the crash: a rider it touches there is not thrown off until its race runs.
TEST_F(RaceTest, ARiderIsThrownOffOnlyOnceItsRaceRuns) {
    BuildRace({{"Slow", 0.8f}, {"Fast", 1.6f}}, false);
    auto* racer = opponents["Slow"];
    auto& riderObject = racer->object().Child(0);
    auto& rider = riderObject.AddComponent<OpponentAnimController>();
    RunFrames(2);
    rider.DoTrigger(nullptr);
    EXPECT_FALSE(rider.wasTriggered) << "on the start line";
    EXPECT_FALSE(racer->IsDestroyed());
    EXPECT_EQ(riderObject.Parent(), &racer->object());
    manager->StartGameplay();
    RunFrames(10);
    ASSERT_TRUE(racer->IsPlayingAnim());
    rider.DoTrigger(nullptr);
    EXPECT_TRUE(rider.wasTriggered) << "in the race";
    EXPECT_TRUE(racer->IsDestroyed());
    EXPECT_EQ(riderObject.Parent(), nullptr) << "the rider flies off its racer";
}

TEST_F(RaceTest, AVideoThatStopsTheClockLeavesTheMeasuredVelocitiesFinite) {
    BuildRace({{"Slow", 0.8f}, {"Fast", 1.6f}, {"Twin1", 1}, {"Twin2", 1}});
    RunFrames(30);
    Engine::Time::SetScale(0);
    RunFrames(30);
    Engine::Time::SetScale(1);
    RunFrames(30);
    for (auto* racer : Racers()) {
        for (const auto& v : {racer->PlayerVelocity, racer->GameplayVelocity, racer->GameplayAngularVelocity,
                              racer->PlayerAngularVelocity}) {
            EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) << racer->object().Name();
        }
    }
    EXPECT_GT(player->GameplayVelocity.Length(), 1) << "the measurement goes on after the video";
}

TEST_F(RaceTest, TheStandingsForgetTheRacersOfAnUnloadedRace) {
    BuildRace({{"Slow", 0.8f}, {"Fast", 1.6f}, {"Twin1", 1}, {"Twin2", 1}});
    RunFrames(10);
    ASSERT_EQ(OpponentIndicatorController::PlyersOrderList.size(), 5u);
    Engine::Scenes::Register("Plain", [](Engine::Scene&) { SceneObject::Create("Ground"); });
    Engine::Scenes::Load("Plain");
    RunFrames(3);
    EXPECT_TRUE(OpponentIndicatorController::PlyersOrderList.empty());
    EXPECT_FALSE(GameplayAnimController::IsInstanceNotNull());
}

TEST_F(RaceTest, FinishersPastTheLastEndPointShareIt) {
    StartWithScene("Main", [] {
        auto& ends = SceneObject::Create("Ends").AddComponent<GameplayEndPositions>();
        for (float x : {1.0f, 2.0f}) {
            auto& point = SceneObject::Create("Point");
            point.transform().SetPosition({x, 0, 0});
            ends.positionPoints.emplace_back(&point.transform());
        }
    });
    RunFrames(1);
    auto* ends = GameplayEndPositions::Instance();
    ASSERT_TRUE(GameplayEndPositions::IsAvailable);
    std::vector<float> xs;
    for (int i = 0; i < 4; ++i) {
        xs.push_back(ends->GetPositionForOpponent(false).x);
    }
    EXPECT_EQ(xs, (std::vector<float>{1, 2, 2, 2}));
}

TEST_F(RaceTest, SteeringPartsLeaveTheStaticEventsWhenDestroyed) {
    StartWithScene("Main", [] {
        auto& ui = SceneObject::Create("Slider");
        ui.AddComponent<TransformMoveSliderUI>();
        ui.AddComponent<TransformMoveCustomPerLevel>();
        ui.AddComponent<SingleAnimSpeedController>();
    });
    RunFrames(2);
    EXPECT_EQ(TransformMoveOnInput::OnTargetAndCurrentAndRotateFactorsEvent.Count(), 1u);
    EXPECT_EQ(NewCarCounterManager::SelectedCarEvent.Count(), 1u);
    Engine::Scenes::Register("Plain", [](Engine::Scene&) { SceneObject::Create("Ground"); });
    Engine::Scenes::Load("Plain");
    RunFrames(2);
    EXPECT_EQ(TransformMoveOnInput::OnTargetAndCurrentAndRotateFactorsEvent.Count(), 0u);
    EXPECT_EQ(TransformMoveOnInput::OnInitEvent.Count(), 0u);
    EXPECT_EQ(NewCarCounterManager::SelectedCarEvent.Count(), 0u);
}

/// A rider on a racer that stands still with a sideways velocity, so that the rider leans into its tilt clip.
class RaceRiderTest : public Engine::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        for (const char* name : {"RideLoop", "RideFastRight", "RideFastLeft", "Dance1", "Dance2", "Idle"}) {
            auto& clip = *clips.emplace_back(std::make_unique<Engine::AnimationClip>());
            clip.SetName(name);
            clip.AddCurve("Body", "Transform", "localPosition.y", Engine::Curve::Linear(0, 0, 4, 1));
        }
        StartWithScene("Main", [this] {
            auto& racerObject = SceneObject::Create("Player");
            racer = &racerObject.AddComponent<GameplayAnimController>();
            auto& riderObject = SceneObject::Create("Rider", &racerObject);
            SceneObject::Create("Body", &riderObject);
            anim = &riderObject.AddComponent<Engine::AnimationPlayer>();
            anim->playAutomatically = false;
            for (auto& clip : clips) {
                anim->AddClip(*clip);
            }
            rider = &riderObject.AddComponent<PlayerAnimController>();
            rider->playerAnim = anim;
        });
        RunFrames(2);
        // The racer keeps its own step switched off until a run starts: what it measured stays as set here.
        racer->isPlayingAnim = true;
        racer->PlayerLocalVelocity = {5, 0, 0};
    }

    std::vector<std::unique_ptr<Engine::AnimationClip>> clips;
    GameplayAnimController* racer = nullptr;
    Engine::AnimationPlayer* anim = nullptr;
    PlayerAnimController* rider = nullptr;
};

TEST_F(RaceRiderTest, ALeaningRiderStandsStillWhileAVideoHoldsTheGame) {
    RunFrames(20);
    ASSERT_TRUE(rider->isRightTilt);
    const float before = anim->State("RideLoop")->Time();
    EXPECT_GT(before, 0) << "the ride clip runs under the lean";
    Engine::Time::SetScale(0);
    RunFrames(5);
    // The smoothed frame time is still dying away here; the clip follows the frame's own, which is 0.
    EXPECT_EQ(anim->State("RideLoop")->Time(), before);
    Engine::Time::SetScale(1);
    RunFrames(5);
    EXPECT_GT(anim->State("RideLoop")->Time(), before);
}

TEST_F(RaceRiderTest, ARiderThatIdledBeforeTheRaceRidesOnceItGoesStraight) {
    // As an opponent's rider waits on the start line: idling, with the idle as its last ride clip.
    anim->Play("Idle");
    rider->lastRideLoopAnim = "Idle";
    racer->PlayerLocalVelocity = {};
    RunFrames(30);
    EXPECT_EQ(rider->lastRideLoopAnim, "RideLoop");
    EXPECT_TRUE(anim->IsPlaying("RideLoop"));
    EXPECT_FALSE(anim->IsPlaying("Idle")) << "the idle has faded out";
}

TEST_F(RaceRiderTest, TheEndPoseReplacesTheRideAtOnce) {
    RunFrames(5);
    rider->PlayMetaAnim(true, 1);
    ASSERT_TRUE(rider->endAnimName == "Dance1" || rider->endAnimName == "Dance2") << rider->endAnimName;
    EXPECT_TRUE(anim->IsPlaying(rider->endAnimName));
    EXPECT_FALSE(anim->IsPlaying("RideLoop")) << "no fade: the winner dances from the first frame";
    rider->PlayMetaAnim(false, 2);
    EXPECT_TRUE(anim->IsPlaying(rider->endAnimName)) << "the end pose is chosen once";
}

struct NamesCase {
    const char* what;
    std::vector<std::string> names;
    std::vector<OpponentNames::FlagParams> countries;
    int count;
    size_t distinctAtLeast;
};

class OpponentNamesTest : public Engine::Testing::EngineTest, public ::testing::WithParamInterface<NamesCase> {};

TEST_P(OpponentNamesTest, PreparesOneCardAnOpponentWithNamesAsDistinctAsTheListAllows) {
    const auto& c = GetParam();
    StartWithScene("Main", [&c] {
        auto& names = SceneObject::Create("Names").AddComponent<OpponentNames>();
        names.flagParams = c.countries;
    });
    RunFrames(1);
    auto* names = OpponentNames::Instance();
    names->names = c.names;
    names->GenerateOpponentParamsAndCache(c.count);
    ASSERT_EQ(names->CachedOpponentParams.size(), static_cast<size_t>(c.count));
    std::set<std::string> distinct;
    for (const auto& card : names->CachedOpponentParams) {
        distinct.insert(card.nick);
        EXPECT_FALSE(card.flag.empty());
    }
    EXPECT_GE(distinct.size(), c.distinctAtLeast);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, OpponentNamesTest,
    ::testing::Values(
        NamesCase{"enough names", {"Ada", "Bo", "Cy", "Di", "Ed", "Flo"}, {{"Default", 0, 6, {"Flags/a"}, false}}, 5, 5},
        NamesCase{"fewer names than racers", {"Ada", "Bo"}, {{"Default", 0, 2, {"Flags/a"}, false}}, 5, 2},
        NamesCase{"one name", {"Ada"}, {{"Default", 0, 1, {"Flags/a"}, false}}, 4, 1},
        NamesCase{"a country's small range borrows the whole list",
                  {"Ada", "Bo", "Cy", "Di", "Ed"},
                  {{"Default", 0, 4, {"Flags/a"}, true}, {"Other", 4, 5, {"Flags/b", "Flags/c"}, false}},
                  4,
                  4},
        NamesCase{"a single country", {"Ada", "Bo", "Cy", "Di"}, {{"Default", 0, 4, {"Flags/a"}, false}}, 40, 4}),
    [](const auto& info) {
        std::string name = info.param.what;
        for (auto& ch : name) {
            ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        }
        return name;
    });

// The player's nick on the labels that show it, the standings row of the result page and the name card over the car,
// in Arabic: each label is handed the nick as its own text, so it is shaped and ordered like every other text of the
// page, and it stays when the label is laid out again.
class RacerNickTest : public FlowTesting::ShippedFrameworkTest {
protected:
    /// A label in a box of the canvas, sized as the shipped rows' names are.
    static Vantorel::UI::Label& NickLabel(const char* name, SceneObject& canvas) {
        auto& object = SceneObject::Create(name, &canvas);
        object.AddComponent<Engine::RectTransform>().sizeDelta = {200, 28};
        auto& label = object.AddComponent<Vantorel::UI::Label>();
        label.SetDefaultFontSize(21);
        label.SetUseNonLocalizedTextInput(true);
        return label;
    }

    /// The opponents' names, and on a canvas the two labels that show the player's nick, the standings' row and the
    /// name card over the car, with the racer that lends the nick: asleep unless `racing`, so that it never starts.
    void StartWithNickLabels(bool racing) {
        StartWithScene("Main", [this, racing] {
            auto& namesObject = SceneObject::Create("Names");
            namesObject.SetActive(false);  // Its names are read as it first wakes.
            auto& names = namesObject.AddComponent<OpponentNames>();
            names.namesFile = "Racers/names.txt";
            names.flagParams = {{"Default", 0, 1, {"Flags/a"}, false}};
            namesObject.SetActive(true);
            auto& canvas = SceneObject::Create("Canvas");
            canvas.AddComponent<Engine::RectTransform>();
            canvas.AddComponent<Engine::Canvas>();
            standings = &NickLabel("Standings", canvas);
            row = &standings->object().AddComponent<PlaceListIndicator>();
            row->nameTitle = standings;
            card = &NickLabel("Card", canvas);
            card->object().AddComponent<PlayerNameLabel>().labels = {card};
            auto& racerObject = SceneObject::Create("Racer");
            racerObject.SetActive(racing);
            racer = &racerObject.AddComponent<BaseAnimController>();
        });
    }

    Vantorel::UI::Label* standings = nullptr;
    Vantorel::UI::Label* card = nullptr;
    PlaceListIndicator* row = nullptr;
    BaseAnimController* racer = nullptr;
};

TEST_F(RacerNickTest, ThePlayersNickIsShapedOnTheStandingsAndTheNameCardAndStaysThroughARebuild) {
    Write("Racers/names.txt", "Ada");
    StartFramework();
    Core::Localization()->SetActiveLanguage("Arabic");
    const std::string you = Utils::Localizations::LocalizeString::GetLocalize("you", "you");
    ASSERT_NE(you, "you") << "the shipped translations have the player's nick";
    const std::string drawn = Vantorel::Localization::Internal::LocalizedLabelController::ApplyBidiToText(you);
    ASSERT_NE(drawn, you) << "Arabic letters are joined and turned for drawing";

    StartWithNickLabels(false);
    racer->playerParams.nick = you;  // The racer of the result row only lends its card: it never races.
    RunFrames(1);
    row->Init(racer);
    RunFrames(1);
    for (auto* label : {standings, card}) {
        EXPECT_EQ(label->DisplayedText(), drawn) << label->object().Name();
        label->SetDefaultFontSize(20);  // Laid out again from what the label holds.
        EXPECT_EQ(label->DisplayedText(), drawn) << label->object().Name() << " after a rebuild";
    }
}

// The player's nick was taken in the language of the race's start: after a change of language the first standings
// still read "YOU", and so did the name card over the car. The racer and the card take it again at every change,
// and the row reads it in the new language.
TEST_F(RacerNickTest, ThePlayersNickFollowsAChangeOfLanguage) {
    Write("Racers/names.txt", "Ada");
    StartFramework();
    Core::Localization()->SetActiveLanguage("English");
    StartWithNickLabels(true);
    RunFrames(1);
    ASSERT_FALSE(racer->itsOpponent());
    const auto you = [] { return Utils::Localizations::LocalizeString::GetLocalize("you", "you"); };
    ASSERT_EQ(racer->PlayerParams().nick, you());
    const std::string english = you();
    for (const char* language : {"Spanish", "Russian", "English"}) {
        Core::Localization()->SetActiveLanguage(language);
        RunFrames(1);
        if (std::string_view(language) != "English") {
            ASSERT_NE(you(), english) << language;
        }
        EXPECT_EQ(racer->PlayerParams().nick, you()) << language;
        row->Init(racer);
        RunFrames(1);
        EXPECT_EQ(standings->DisplayedText(), you()) << language;
        EXPECT_EQ(card->DisplayedText(), you()) << language << ": the name card";
    }
}

}  // namespace
