#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "engine/content/resources.hpp"
#include "engine/content/template.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/physics3d/physics_types.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/text_mesh.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/text.hpp"
#include "game/level/particle_triggers.hpp"
#include "game/level/pickups.hpp"
#include "game/level/race_path.hpp"
#include "game/level/scene_target.hpp"
#include "game/level/starting_player_location.hpp"
#include "game/level/traffic.hpp"
#include "game/level/trigger_reset.hpp"
#include "game/modes/math_multiplier_controller.hpp"
#include "game/screens/result_screen_manager.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"
#include "game/vehicles/roster/new_car_counter_manager.hpp"
#include "tests/game/level/level_test.hpp"
#include "tests/support/engine_test.hpp"

namespace {

using Engine::SceneObject;

/// A ramp game and what its levels must hold besides the ramp and the target.
struct Game {
    const char* name;
    bool steeredInFlight;  ///< Coins hang beside the flight; every vehicle is steered in the air.
    bool road;             ///< The vehicle drives on after its landing along a race road past traffic.
};

void PrintTo(const Game& game, std::ostream* out) { *out << game.name; }

class RampGamesContentTest : public Engine::Testing::EngineTest, public ::testing::WithParamInterface<Game> {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Engine::Resources::SetRoot(VANTOREL_CONTENT_ROOT);
        Engine::Resources::SetVariant(GetParam().name);
        if (Engine::Layers::NameToLayer("Car") == -1) {
            Engine::Layers::SetName(8, "Car");
        }
    }
};

TEST_P(RampGamesContentTest, EveryLevelSlotRunsFromTheStartOverTheRampToATargetWithItsOwnObjects) {
    const Game& game = GetParam();
    for (const char* slot : {"Level1", "Level2", "Level3"}) {
        StartWithScene("Empty", [] {});
        Engine::Scenes::Load(slot);
        RunFrames(2);
        auto* start = StartingPlayerLocation::Instance();
        auto* edge = SceneObject::FindFirst<ShowParticleTrigger>();
        auto* target = SceneTarget::Ins();
        ASSERT_TRUE(start && edge && target) << game.name << " " << slot;
        const float edgeZ = edge->transform().Position().z;
        EXPECT_LT(start->transform().Position().z, edgeZ) << game.name << " " << slot;
        EXPECT_LT(edgeZ + 60, target->EndPos().z) << game.name << " " << slot << ": a real flight to the target";
        EXPECT_GE(SceneObject::FindAll<TriggerReset>().size(), 4u) << game.name << " " << slot;
        if (game.steeredInFlight) {
            EXPECT_GE(SceneObject::FindAll<CoinsTriggerAdd>().size(), 2u) << game.name << " " << slot;
        }
        if (game.road) {
            EXPECT_NE(SceneObject::FindFirst<RacePath>(), nullptr) << game.name << " " << slot;
            EXPECT_GE(SceneObject::FindAll<Traffic>().size(), 2u) << game.name << " " << slot;
        }
    }
}

TEST_P(RampGamesContentTest, TheGarageHoldsTwoVehiclesOrMoreAndTheSteeredGamesSteerEveryOneInTheAir) {
    std::vector<std::string> cars;
    StartWithScene("Garage", [&] { cars = LevelTesting::GarageCarNames(); });
    ASSERT_GE(cars.size(), 2u);
    for (const std::string& name : cars) {
        StartWithScene("Car " + name, [&] { Engine::Resources::LoadTemplate("Cars/" + name)->Instantiate(); });
        RunFrames(1);
        auto* vehicle = SceneObject::FindFirst<RearWheelDrive>();
        ASSERT_NE(vehicle, nullptr) << name;
        EXPECT_EQ(vehicle->CanUseRotateOnInput(), GetParam().steeredInFlight) << name;
    }
}

// Ruskell's second level: its gate rows are found under the controller, every gate has its sign and its glass, the
// first row only adds, no gate is spent by the track or its rails before a vehicle comes, and the value display
// starts at 0.
class GateLevelContentTest : public RampGamesContentTest {};

TEST_P(GateLevelContentTest, TheGateLevelRollsEveryGateOfItsRowsAtLoad) {
    StartWithScene("Empty", [] {});
    Engine::Scenes::Load("Level2");
    RunFrames(10);
    auto* gates = SceneObject::FindFirst<MathMultiplierController>();
    ASSERT_NE(gates, nullptr);
    EXPECT_EQ(MathMultiplierController::MultiplierValue(), 0);
    ASSERT_EQ(gates->wallRows.size(), 3u);
    for (size_t r = 0; r < gates->wallRows.size(); ++r) {
        const MathWallRow& row = *gates->wallRows[r];
        ASSERT_EQ(row.walls.size(), 2u) << "row " << r;
        for (const auto& wall : row.walls) {
            const auto& params = wall->mathActionParams;
            ASSERT_TRUE(wall->isInited && wall->wallIndicator && wall->rend) << "row " << r;
            EXPECT_FALSE(wall->isTriggered) << "row " << r << ": spent by the level itself";
            EXPECT_EQ(wall->wallIndicator->text, params.mathActionSign + std::to_string(params.mathValue));
            EXPECT_EQ(wall->rend->SharedMaterial(), gates->MathMaterial(params.mathAction));
            if (r == 0) {
                EXPECT_EQ(params.mathAction, MathMultiplierController::MathActionEnum::add);
            }
        }
    }
    auto* display = SceneObject::FindFirst<MathMultiplierIndicator>();
    ASSERT_TRUE(display && display->indicator);
    EXPECT_EQ(display->indicator->GetText(), "0");
}

// The sea round a level's islands: seen from above it shows everywhere beside them and lies nowhere under them,
// where their tops hide it and the depth test would turn its pixels away one by one. Its parts may reach a metre
// and a half under an island's edge. Every level of each game with islands and a sea, checked on a grid of half a
// metre over the sea's whole extent.
class IslandSeaTest : public RampGamesContentTest {};

TEST_P(IslandSeaTest, TheSeaShowsBesideTheIslandsAndLiesNowhereUnderThem) {
    struct Area {
        float x0, z0, x1, z1;
        bool Holds(float x, float z) const { return x >= x0 && x <= x1 && z >= z0 && z <= z1; }
    };
    auto area = [](const Engine::Renderer& renderer, float inset) {
        const Engine::Bounds box = renderer.WorldBounds();
        return Area{box.Min().x + inset, box.Min().z + inset, box.Max().x - inset, box.Max().z - inset};
    };
    const auto scenes = std::filesystem::path(VANTOREL_CONTENT_ROOT) / "variants" / GetParam().name / "scenes";
    int levels = 0;
    for (const char* slot : {"Level1", "Level2", "Level3"}) {
        if (!std::filesystem::exists(scenes / (std::string(slot) + ".yaml"))) {
            continue;
        }
        SCOPED_TRACE(slot);
        ++levels;
        StartWithScene("Empty", [] {});
        Engine::Scenes::Load(slot);
        RunFrames(2);
        std::vector<Area> sea;
        std::vector<Area> islands;
        std::vector<Area> underIslands;
        for (auto* renderer : SceneObject::FindAll<Engine::MeshRenderer>()) {
            const SceneObject& object = renderer->object();
            const SceneObject* parent = object.Parent();
            if (object.Name() == "Sea" || (parent && parent->Name() == "Sea")) {
                sea.push_back(area(*renderer, 0));
            } else if (object.Name().starts_with("Island ")) {
                islands.push_back(area(*renderer, 0));
                underIslands.push_back(area(*renderer, 1.5f));
            }
        }
        ASSERT_FALSE(sea.empty());
        ASSERT_FALSE(islands.empty());
        Area extent = sea.front();
        for (const Area& part : sea) {
            extent = {std::min(extent.x0, part.x0), std::min(extent.z0, part.z0), std::max(extent.x1, part.x1),
                      std::max(extent.z1, part.z1)};
        }
        EXPECT_GE(extent.x1 - extent.x0, 1000);
        EXPECT_GE(extent.z1 - extent.z0, 1500);
        auto within = [](const std::vector<Area>& areas, float x, float z) {
            return std::any_of(areas.begin(), areas.end(), [&](const Area& a) { return a.Holds(x, z); });
        };
        int bare = 0;
        int hidden = 0;
        std::string first;
        for (float x = extent.x0 + 0.25f; x < extent.x1; x += 0.5f) {
            for (float z = extent.z0 + 0.25f; z < extent.z1; z += 0.5f) {
                const bool water = within(sea, x, z);
                const bool isBare = !water && !within(islands, x, z);
                const bool isHidden = water && within(underIslands, x, z);
                if ((isBare || isHidden) && first.empty()) {
                    first = (isBare ? "nothing at x " : "sea under an island at x ") + std::to_string(x) + ", z " +
                            std::to_string(z);
                }
                bare += isBare ? 1 : 0;
                hidden += isHidden ? 1 : 0;
            }
        }
        EXPECT_EQ(bare, 0) << first;
        EXPECT_EQ(hidden, 0) << first;
    }
    EXPECT_GE(levels, 2);
}

// The end of the track, which the result page tells the way left to and fills its bar toward: on every level with a
// ramp, of every game, it lies a real flight beyond the ramp's edge, whatever ends the level (a target, a finish or a
// wall of bricks). A level whose end the page cannot find reads as the track ending at -1, behind the start.
class RampTrackEndTest : public Engine::Testing::EngineTest {};

TEST_F(RampTrackEndTest, EveryRampLevelOfEveryGameEndsAFlightBeyondTheEdgeWhereTheResultPageMeasures) {
    std::vector<std::string> games;
    const auto variants = std::filesystem::path(VANTOREL_CONTENT_ROOT) / "variants";
    for (const auto& entry : std::filesystem::directory_iterator(variants)) {
        games.push_back(entry.path().filename().string());
    }
    std::sort(games.begin(), games.end());
    int rampGames = 0;
    for (const std::string& game : games) {
        Engine::Resources::SetRoot(VANTOREL_CONTENT_ROOT);
        Engine::Resources::SetVariant(game);
        if (Engine::Layers::NameToLayer("Car") == -1) {
            Engine::Layers::SetName(8, "Car");
        }
        bool ramps = false;
        for (const char* slot : {"Level1", "Level2", "Level3"}) {
            StartWithScene("Empty", [] {});
            Engine::Scenes::Load(slot);
            RunFrames(2);
            auto* edge = SceneObject::FindFirst<ShowParticleTrigger>();
            if (!edge) {
                continue;
            }
            ramps = true;
            auto& page = SceneObject::Create("Result Page").AddComponent<ResultScreenManager>();
            EXPECT_LT(edge->transform().Position().z + 60, page.endPos()) << game << " " << slot;
        }
        rampGames += ramps ? 1 : 0;
    }
    EXPECT_GE(rampGames, 16) << "the ramp games were found";
}

INSTANTIATE_TEST_SUITE_P(Games, GateLevelContentTest, ::testing::Values(Game{"Ruskell", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Games, RampGamesContentTest,
                         ::testing::Values(Game{"Ostrevin", true, false}, Game{"Feldrin", true, false},
                                           Game{"Ulvarin", true, false}, Game{"Wexlian", true, false},
                                           Game{"Yarrowen", false, true}, Game{"Ruskell", false, false},
                                           Game{"Kaspern", false, false}, Game{"Brennick", false, false},
                                           Game{"Cadriel", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Games, IslandSeaTest,
                         ::testing::Values(Game{"Ellandor", false, false}, Game{"Feldrin", true, false},
                                           Game{"Yarrowen", false, true}, Game{"Marvesh", false, false},
                                           Game{"Torvik", false, false}, Game{"Corvanth", false, false},
                                           Game{"Gastellan", false, false}, Game{"Krosswen", false, false},
                                           Game{"Kaspern", false, false}, Game{"Wexlian", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A bike's wheel casts down along the bike, and where two pieces of a track meet it must meet the top of one of
// them. Torvik's hills joined their pieces at the centres of their thickness, so at every crest the tops parted by a
// notch of some centimetres, and a cast into it met the next piece's end face, nearly upright: on its second pass,
// engine and boost bought, the bike hit the notch after the table top at over 80 MPH and was thrown up off the side
// of the track. Casts straight down and along either piece's down, a millimetre apart across every seam, must each
// meet a piece's top.
class TrackSeamsTest : public Engine::Testing::EngineTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Engine::Resources::SetRoot(VANTOREL_CONTENT_ROOT);
        Engine::Resources::SetVariant(GetParam());
        if (Engine::Layers::NameToLayer("Car") == -1) {
            Engine::Layers::SetName(8, "Car");
        }
    }
};

TEST_P(TrackSeamsTest, ACastDownAtEverySeamOfTheTrackMeetsTheTopOfAPiece) {
    // The hills laid by their own script; the ridge of the third slot runs on the shared track.
    for (const char* slot : {"Level1", "Level2"}) {
        StartWithScene("Empty", [] {});
        Engine::Scenes::Load(slot);
        RunFrames(2);
        auto* track = SceneObject::FindNamed("Track");
        ASSERT_NE(track, nullptr) << slot;
        ASSERT_GE(track->ChildCount(), 2u) << slot;
        int casts = 0;
        std::vector<std::string> wrong;
        for (size_t i = 0; i + 1 < track->ChildCount(); ++i) {
            SceneObject* pieces[] = {&track->Child(i), &track->Child(i + 1)};
            Engine::BoxCollider* boxes[2];
            for (int k = 0; k < 2; ++k) {
                boxes[k] = pieces[k]->GetComponent<Engine::BoxCollider>();
                ASSERT_NE(boxes[k], nullptr) << slot << " " << pieces[k]->Name();
            }
            const auto& before = boxes[0]->transform();
            const Engine::Vec3 seam = before.TransformPoint({0, boxes[0]->size.y / 2, boxes[0]->size.z / 2});
            const Engine::Vec3 downs[] = {{0, -1, 0}, -pieces[0]->transform().Up(), -pieces[1]->transform().Up()};
            // Half a millimetre off the seam's own edge, where a cast may name either face.
            for (int step = -150; step < 150; ++step) {
                const Engine::Vec3 over = seam + Engine::Vec3{0, 0, (step + 0.5f) * 0.001f};
                for (const auto& down : downs) {
                    const Engine::Ray ray{over - down * 2.0f, down};
                    Engine::RaycastHit best;
                    bool any = false;
                    for (auto* box : boxes) {
                        Engine::RaycastHit hit;
                        if (box->Raycast(ray, hit, 4.0f) && (!any || hit.distance < best.distance)) {
                            best = hit;
                            any = true;
                        }
                    }
                    ++casts;
                    const bool onTop = any && std::max(Engine::Vec3::Dot(best.normal, pieces[0]->transform().Up()),
                                                       Engine::Vec3::Dot(best.normal, pieces[1]->transform().Up())) >
                                                  0.9998f;  // 1 degree
                    if (!onTop) {
                        wrong.push_back(pieces[0]->Name() + " / " + pieces[1]->Name() + " at z " +
                                        std::to_string(over.z) + (any ? ", normal y " + std::to_string(best.normal.y)
                                                                      : ", nothing"));
                    }
                }
            }
        }
        EXPECT_GT(casts, 900) << slot;
        EXPECT_TRUE(wrong.empty()) << GetParam() << " " << slot << ": " << wrong.size()
                                   << " casts meet no top, the first: " << (wrong.empty() ? "" : wrong.front());
    }
}

INSTANTIATE_TEST_SUITE_P(Games, TrackSeamsTest, ::testing::Values("Torvik", "TorvikChinese"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
