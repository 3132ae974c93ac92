// Quillon's levels as shipped: the drawn ramp takes the whole list of parts the drawing panel hands it, and the
// take-off stands just past the ramp's far end, wherever the drawn line leaves it. A car that never meets the
// take-off rolls on with no flight: its run counts no distance and the camera never follows it up.

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/content/resources.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/modes/drawed_ramp_controller.hpp"
#include "game/modes/line_creator.hpp"
#include "game/vehicles/jump_triggers.hpp"
#include "tests/support/engine_test.hpp"

namespace {

using Engine::SceneObject;

class QuillonRampContentTest : public Engine::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Engine::Resources::SetRoot(VANTOREL_CONTENT_ROOT);
        Engine::Resources::SetVariant("Quillon");
    }
};

TEST_F(QuillonRampContentTest, TheTakeOffStandsJustPastTheFarEndOfEveryDrawnRamp) {
    // Lines as the panel measures their parts: 270 runs level to the right, less dives, more climbs.
    const std::vector<std::pair<const char*, std::vector<std::pair<float, int>>>> lines = {
        {"the prepared line", {{240, 4}, {260, 2}, {285, 1}}},
        {"a dive almost to the ground", {{225, 5}, {270, 3}}},
        {"a climb at the end", {{240, 3}, {300, 5}}},
        {"the most parts a player owns, level", {{270, 20}}},
    };
    for (const char* scene : {"Level1", "Level2", "Level3", "BonusLevel"}) {
        for (const auto& [name, parts] : lines) {
            SCOPED_TRACE(std::string(scene) + ", " + name);
            StartWithScene("Empty", [] {});
            Engine::Scenes::Load(scene);
            RunFrames(2);
            auto* ramp = SceneObject::FindFirst<DrawedRampController>();
            auto* jump = SceneObject::FindFirst<JumpTrigger>();
            ASSERT_TRUE(ramp && jump);
            std::vector<float> angles(LineCreator::kPartCount, std::numeric_limits<float>::lowest());
            size_t drawn = 0;
            for (const auto& [angle, count] : parts) {
                for (int i = 0; i < count; ++i) {
                    angles[drawn++] = angle;
                }
            }
            ramp->InitRamp(angles);
            ASSERT_GE(ramp->rampParts.size(), drawn);
            const Engine::Vec3 end = ramp->rampParts[drawn - 1]->transform().TransformPoint({0, 0, 4});
            const Engine::Bounds takeOff = jump->GetComponent<Engine::BoxCollider>()->WorldBounds();
            EXPECT_GT(takeOff.Min().z, end.z) << "past the ramp's end";
            EXPECT_LT(takeOff.Min().z, end.z + 6) << "close enough that the car leaving the ramp flies into it";
            EXPECT_LT(takeOff.Min().y, end.y) << "at the height the car leaves the ramp";
            EXPECT_GT(takeOff.Max().y, end.y + 4);
        }
    }
}

}  // namespace
