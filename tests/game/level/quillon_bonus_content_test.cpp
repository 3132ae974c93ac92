// Quillon's bonus level as shipped: each scene variant lays out one mission at a time, and each mission is a wall
// of blocks that stand still until struck, farther out than the mission before; the playthrough plays only the
// first variant.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/resources.hpp"
#include "engine/core/store.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/level/scene_target.hpp"
#include "game/modes/drawed_ramp_controller.hpp"
#include "game/modes/live_ops/live_ops_scene.hpp"
#include "tests/support/engine_test.hpp"

namespace {

using Engine::SceneObject;

class QuillonBonusContentTest : public Engine::Testing::EngineTest {
protected:
    // The base set-up comes first; root and variant must then be in place before a scene is
    // loaded, since they decide which content the load finds.
    void SetUp() override {
        EngineTest::SetUp();
        Engine::Resources::SetRoot(VANTOREL_CONTENT_ROOT);
        Engine::Resources::SetVariant("Quillon");
    }
};

TEST_F(QuillonBonusContentTest, EachMissionIsOneStillWallFartherOutThanTheOneBefore) {
    for (int variant = 0; variant < 2; ++variant) {
        // Starts again at 0 for each variant, so walls are compared only within their own variant.
        float previousZ = 0;
        for (int mission = 0; mission < 3; ++mission) {
            SCOPED_TRACE("variant " + std::to_string(variant) + ", mission " + std::to_string(mission));
            // These two stored numbers select the scene variant and the mission; they are written
            // before the load, whose layout depends on them.
            Engine::Store::SetInt("lovi", variant);
            Engine::Store::SetInt("lomi", mission);
            StartWithScene("Empty", [] {});
            Engine::Scenes::Load("BonusLevel");
            RunFrames(2);
            ASSERT_NE(SceneObject::FindFirst<DrawedRampController>(), nullptr) << "the drawn ramp";
            EXPECT_EQ(SceneObject::FindFirst<SceneTarget>(), nullptr) << "the level's own target is put away";
            const auto targets = SceneObject::FindAll<LiveOpsTarget>();
            ASSERT_EQ(targets.size(), 1u) << "only the mission reached is laid out";
            const auto& target = *targets.front();
            const float z = target.transform().Position().z;
            // The first wall must stand beyond z 15, and each later one more than 15 past the
            // last: after a wall at 40 the next must lie beyond 55.
            EXPECT_GT(z, previousZ + 15);
            previousZ = z;
            ASSERT_TRUE(target.GetComponent<Engine::Collider>()->Enabled());
            std::vector<Engine::Body*> blocks;
            target.object().FindAllInChildren<Engine::Body>(blocks);
            EXPECT_GE(blocks.size(), 20u);
            for (const auto* block : blocks) {
                // A kinematic body is not moved by forces or gravity, so the blocks stay stacked
                // until something releases them.
                EXPECT_TRUE(block->Kinematic()) << block->object().Name();
                EXPECT_TRUE(block->GetComponent<Engine::MeshCollider>()->IsTrigger()) << block->object().Name();
            }
            const auto slowMotion = SceneObject::FindAll<LiveOpsSlowMotionTrigger>();
            ASSERT_EQ(slowMotion.size(), 1u);
            // The vehicle travels toward larger z, so a smaller z puts the trigger on its way to
            // the wall.
            EXPECT_LT(slowMotion.front()->transform().Position().z, z) << "time slows before the wall";
        }
    }
}

}  // namespace
