#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/content/resources.hpp"
#include "engine/content/template.hpp"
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

INSTANTIATE_TEST_SUITE_P(Games, GateLevelContentTest, ::testing::Values(Game{"Ruskell", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Games, RampGamesContentTest,
                         ::testing::Values(Game{"Ostrevin", true, false}, Game{"Feldrin", true, false},
                                           Game{"Ulvarin", true, false}, Game{"Wexlian", true, false},
                                           Game{"Yarrowen", false, true}, Game{"Ruskell", false, false},
                                           Game{"Kaspern", false, false}, Game{"Brennick", false, false},
                                           Game{"Cadriel", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
