// The shipped 2D tracks: wherever a car leaves the track, its run still ends.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

#include "engine/content/resources.hpp"
#include "engine/content/template.hpp"
#include "engine/physics2d/physics2d.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/flow/multi_project_type_config.hpp"
#include "game/level/trigger_reset.hpp"
#include "game/vehicles/car2d/car_controller.hpp"
#include "tests/support/engine_test.hpp"

namespace {

using Engine::SceneObject;
using Engine::Vec2;

class Tracks2DTest : public Engine::Testing::EngineTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Engine::Resources::SetRoot(VANTOREL_CONTENT_ROOT);
        Engine::Resources::SetVariant("Dravello");
        MultiProject::MultiProjectTypeConfig::ForgetInstance();
    }

    /// Where the track's ground begins and ends.
    static std::pair<float, float> GroundSpan() {
        float start = 1e9f;
        float end = -1e9f;
        for (auto* edge : SceneObject::FindAll<Engine::EdgeCollider2D>()) {
            for (const Vec2 point : edge->points) {
                const float x = edge->transform().TransformPoint(Engine::Vec3(point, 0)).x;
                start = std::min(start, x);
                end = std::max(end, x);
            }
        }
        return {start, end};
    }
};

// A car flung at speed off the track (here past the far end's wall, high over it, or back behind the start) found
// nothing to stop it: it fell for ever, too fast for its run to end, with nothing left to press but the skip.
TEST_P(Tracks2DTest, ACarThatLeavesTheTrackEndsItsRun) {
    struct Case {
        const char* what;
        bool fromEnd;  ///< `x` from the ground's far end, else from its start.
        float x;
        float y;
        Vec2 velocity;
    };
    const Case cases[] = {
        {"over the far end", true, 20, 30, {60, 15}},
        {"high over the far end", true, 5, 120, {90, 40}},
        {"back behind the start", false, -20, 40, {-50, 10}},
    };
    for (const auto& c : cases) {
        StartWithScene("Main", [] { Engine::Resources::LoadTemplate(GetParam())->Instantiate(); });
        RunFrames(2);
        auto* car = CarController::Instance();
        ASSERT_NE(car, nullptr);
        const auto [start, end] = GroundSpan();
        car->HandleGameplayStart();
        car->Jump();
        car->SetMyPosition({(c.fromEnd ? end : start) + c.x, c.y, 0});
        car->SetMyVelocity(c.velocity);
        for (int frame = 0; frame < 60 * 30 && car->Enabled(); ++frame) {
            RunFrames(1);
        }
        EXPECT_FALSE(car->Enabled()) << c.what << ": the run goes on at x " << car->carRigid->Position().x << ", y "
                                     << car->carRigid->Position().y;
        EXPECT_TRUE(TriggerReset::isReseted) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(Dravello, Tracks2DTest,
                         ::testing::Values("Levels/Meadow", "Levels/Canyon", "Levels/Glacier"));

}  // namespace
