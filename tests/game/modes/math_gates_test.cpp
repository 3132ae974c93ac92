// Math gates: the arithmetic of a gate on the running value, the rolled gates, and a row passed by the vehicle.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/physics3d/collider.hpp"
#include "engine/render/material.hpp"
#include "engine/render/text_mesh.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/modes/math_multiplier_controller.hpp"
#include "tests/support/engine_test.hpp"

namespace {

using Engine::SceneObject;
using Action = MathMultiplierController::MathActionEnum;
using Params = MathMultiplierController::MathActionParams;

/// Hears every change of the running value.
struct Listener : Engine::Tracked {
    // Pairs of old and new value, in the order they were reported.
    std::vector<std::pair<int, int>> changes;
    void Heard(int oldValue, int newValue) { changes.emplace_back(oldValue, newValue); }
};

class MathGatesTest : public Engine::Testing::EngineTest {
protected:
    /// Rows of three gates, two metres apart across the track, ten metres apart along it.
    MathMultiplierController& Build(int rows) {
        MathMultiplierController* made = nullptr;
        StartWithScene("Main", [&made, rows] {
            auto& root = SceneObject::Create("Gates");
            // Kept inactive until the whole tree stands, so that rows, walls and controller first
            // wake together, with every gate and its text already in place.
            root.SetActive(false);
            for (int r = 0; r < rows; ++r) {
                auto& row = SceneObject::Create("Row " + std::to_string(r), &root);
                row.transform().SetLocalPosition({0, 0, 10.0f * static_cast<float>(r)});
                row.AddComponent<MathWallRow>();
                for (int g = 0; g < 3; ++g) {
                    auto& gate = SceneObject::Create("Gate " + std::to_string(g), &row);
                    // Gates 0, 1 and 2 stand at x = -2, 0 and 2.
                    gate.transform().SetLocalPosition({2.0f * static_cast<float>(g - 1), 0, 0});
                    SceneObject::Create("Text", &gate).AddComponent<Engine::TextMesh>();
                    gate.AddComponent<MathWall>();
                }
            }
            made = &root.AddComponent<MathMultiplierController>();
            root.SetActive(true);
        });
        RunFrames(1);
        // The event belongs to the class, not to one controller. Subscribing after the first frame
        // keeps whatever start-up reports out of the recorded changes.
        MathMultiplierController::MultiplierValueChangedEvent.Add(listener, &Listener::Heard);
        return *made;
    }

    Listener listener;
    // Another name for the listener's own vector, so clearing it here clears what was heard.
    std::vector<std::pair<int, int>>& changes = listener.changes;
};

TEST_F(MathGatesTest, AGateAppliesItsOperationAndTheValueNeverGoesBelowZero) {
    struct Case {
        int start;
        Action action;
        int number;
        int result;
    };
    // The halves pin the rounding: 7 / 2 = 3.5 gives 4, which truncation would miss, and 5 / 2 =
    // 2.5 gives 2, which rounding half up would miss, so a half goes to the even neighbour. 4 - 10
    // stops at 0.
    const Case cases[] = {
        {0, Action::add, 12, 12},       {7, Action::multiply, 3, 21},  {7, Action::multiply, 1, 7},
        {10, Action::subtract, 3, 7},   {4, Action::subtract, 10, 0},  {7, Action::divide, 2, 4},
        {5, Action::divide, 2, 2},      {9, Action::divide, 3, 3},     {8, Action::divide, 1, 8},
        {0, Action::multiply, 3, 0},
    };
    auto& gates = Build(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + Params::GetMathActionSign(c.action) + std::to_string(c.number));
        gates.multiplierValue = c.start;
        // Cleared after the start value is set, so that only the report made by DoMath is counted.
        changes.clear();
        gates.DoMath(Params(c.action, c.number));
        EXPECT_EQ(gates.multiplierValue, c.result);
        // One report is due even when the value stays the same, as in 7 x 1 or 0 x 3.
        ASSERT_EQ(changes.size(), 1u);
        EXPECT_EQ(changes[0], std::make_pair(c.start, c.result));
    }
}

TEST_F(MathGatesTest, TheFirstRowOffersOnlyAddGatesAndEveryGateShowsItsSignAndNumber) {
    auto& gates = Build(6);
    ASSERT_EQ(gates.wallRows.size(), 6u);
    EXPECT_EQ(gates.multiplierValue, 0);
    for (size_t r = 0; r < gates.wallRows.size(); ++r) {
        for (const auto& wall : gates.wallRows[r]->walls) {
            const auto& params = wall->mathActionParams;
            if (r == 0) {
                EXPECT_EQ(params.mathAction, Action::add);
            }
            // Both ends are allowed; multiply and divide share the range 1 to 3, so a gate never
            // divides by zero.
            const auto [low, high] = params.mathAction == Action::add        ? std::pair{5, 20}
                                     : params.mathAction == Action::subtract ? std::pair{3, 10}
                                                                             : std::pair{1, 3};
            EXPECT_GE(params.mathValue, low);
            EXPECT_LE(params.mathValue, high);
            EXPECT_EQ(wall->wallIndicator->text, params.mathActionSign + std::to_string(params.mathValue));
        }
    }
    // The loop compares the text with the gate's own sign and would accept any character; this
    // pins the sign itself, even if no divide gate was rolled.
    EXPECT_EQ(Params::GetMathActionSign(Action::divide), "÷");
}

TEST_F(MathGatesTest, ARowIsPassedOnceByTheGateNearestTheVehicle) {
    auto& gates = Build(1);
    auto& row = *gates.wallRows[0];
    // Distinct numbers replace the rolled ones, so the final value tells which gate was applied.
    row.walls[0]->mathActionParams = Params(Action::add, 5);
    row.walls[1]->mathActionParams = Params(Action::add, 10);
    row.walls[2]->mathActionParams = Params(Action::add, 20);
    auto& vehicle = SceneObject::Create("Vehicle");
    vehicle.transform().SetPosition({1.8f, 0, 0});  // Nearest the right-hand gate.
    // The calls hand over the middle and then the left gate, yet the right one must count: the
    // vehicle at 1.8 is 0.2 from it, against 1.8 and 3.8 from the others. The value becomes 0 +
    // 20; using the argument would give 10 first, and a second pass would add to the total.
    row.DoMath(row.walls[1]->mathActionParams, vehicle.transform());
    row.DoMath(row.walls[0]->mathActionParams, vehicle.transform());
    EXPECT_EQ(gates.multiplierValue, 20);
    EXPECT_FALSE(row.object().ActiveSelf());
    EXPECT_EQ(changes.size(), 1u);
}

}  // namespace
