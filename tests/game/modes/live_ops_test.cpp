// The bonus level: its missions and their stored progress, the cool-down, the result board and the slow motion.

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/core/store.hpp"
#include "engine/core/time.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/scene/transform.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/flow/game_manager.hpp"
#include "game/modes/live_ops/live_ops_manager.hpp"
#include "game/modes/live_ops/live_ops_result_screen_controller.hpp"
#include "game/modes/live_ops/live_ops_scene.hpp"
#include "game/modes/live_ops/live_ops_timer.hpp"
#include "game/screens/rate_me_controller.hpp"
#include "tests/game/game_content.hpp"
#include "tests/support/engine_test.hpp"

namespace {

using Engine::SceneObject;
using Engine::Store;
using MultiProject::MultiProjectTypeEnum;

class LiveOpsTest : public Engine::Testing::EngineTest {
protected:
    // The flag is static and would carry over into the next test. The folder goes after the engine
    // is down, and the error code keeps a failed removal from throwing.
    void TearDown() override {
        GameManager::liveOps = false;
        EngineTest::TearDown();
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

    /// A slingshot bonus level of three missions paying 100, 200 and 300.
    void Start(MultiProjectTypeEnum type) {
        // The process id keeps test processes running side by side out of each other's folder.
        root_ = std::filesystem::temp_directory_path() / ("live_ops_" + std::to_string(getpid()));
        GameTesting::UseBareGame(root_, type);
        StartWithScene("Main", [] {
            auto& manager = SceneObject::Create("LiveOps").AddComponent<LiveOpsManager>();
            manager.liveOpsType = LiveOpsManager::LiveOpsEnumType::Slingshot2D;
            // In each entry the second number is the boost upgrade and the third the reward, so
            // the first mission reads 1 and 100.
            manager.missionsParameters = {{0, 1, 100}, {2, 3, 200}, {4, 5, 300}};
            auto& result = SceneObject::Create("Result").AddComponent<LiveOpsResultScreenController>();
            result.nextRewardObject = &SceneObject::Create("Next Reward");
            result.missionsCompletedObject = &SceneObject::Create("Completed");
            // Showing on a win alone is what lets the tests tell a won variant from a lost one by
            // the rating request.
            SceneObject::Create("Rate Me").AddComponent<RateMeController>().SHOW_ONLY_ON_WIN = true;
        });
        RunFrames(1);
    }

    // Both accessors dereference the instance unchecked, so Start must have run first.
    static LiveOpsManager& Manager() { return *LiveOpsManager::Instance(); }
    static LiveOpsResultScreenController& Result() { return *LiveOpsResultScreenController::Instance(); }
    // False for a hidden object and for one not found alike. It looks at the object's own flag,
    // not at its parents'.
    static bool Shown(const char* name) {
        const auto* object = SceneObject::FindNamed(name);
        return object && object->ActiveSelf();
    }

    std::filesystem::path root_;
};

// With three missions the valid indices are 0 to 2. A stored 7 falls back to 0, not to the nearest
// valid index, hence the reward of 100 and not 300.
TEST_F(LiveOpsTest, AStoredMissionOutsideTheListPlaysTheFirst) {
    Store::SetInt("lomi", 7);
    Start(MultiProjectTypeEnum::Dravello);
    Manager().InitMissions(false);
    EXPECT_EQ(Manager().currentMissionIndex, 0);
    EXPECT_EQ(Manager().currentParameters.rewardValue, 100);
    EXPECT_EQ(Manager().currentParameters.boostUpgrade, 1);
}

TEST_F(LiveOpsTest, WinningAVariantsLastMissionStartsTheCoolDownWithoutATimerInTheScene) {
    // Index 2 is the last of the three missions, so one success completes the variant.
    Store::SetInt("lomi", 2);
    Start(MultiProjectTypeEnum::Dravello);
    ASSERT_EQ(LiveOpsTimer::Instance(), nullptr);
    Manager().InitMissions(false);
    Manager().LiveOpsSuccess();
    EXPECT_TRUE(Manager().allMissionsDone);
    // The mission index returns to 0 and the count of completed variants goes up to 1. The
    // defaults of -1 and -2 are values the checks reject, so a key that was not written fails
    // them.
    EXPECT_EQ(Store::GetInt("lomi", -1), 0);
    EXPECT_EQ(Store::GetInt("lovi", -1), 1);
    EXPECT_GT(Store::GetInt("LiveOpsTimer", -2), 0) << "the cool-down's start is stamped all the same";
    Manager().LiveOpsSuccess();
    EXPECT_EQ(Store::GetInt("lovi", -1), 1) << "a second success in the same mission changes nothing";
}

// A spoilt stored start of the cool-down at either end of the int range: the wait is reckoned without wrapping, so
// a cool-down started long ago is over and opens the bonus level, and one stamped far ahead waits as long as it says.
TEST_F(LiveOpsTest, AStoredCoolDownStartAtEitherEndOfTheRangeGivesTheWaitWithoutWrapping) {
    Start(MultiProjectTypeEnum::Dravello);
    auto& timer = SceneObject::Create("Timer").AddComponent<LiveOpsTimer>();
    // The wait with no variant completed yet, in seconds; the sums below rest on it.
    ASSERT_EQ(timer.TimeIntervalForNextLiveOps(), 300);
    Store::SetInt("LiveOpsTimer", INT32_MIN);
    EXPECT_TRUE(timer.LiveOpsUnlocked()) << "over since long before the clock began";
    // The start plus 300 less the present time lies below what an int can hold, so the answer
    // stays at the lowest int.
    EXPECT_EQ(timer.TimeToUnlock(), INT32_MIN);
    Store::SetInt("LiveOpsTimer", INT32_MAX);
    EXPECT_FALSE(timer.LiveOpsUnlocked());
    // The 64-bit 300 makes the whole sum 64-bit; added as ints, 300 and INT32_MAX would overflow.
    // Taking off the present time brings the result back into range.
    EXPECT_EQ(timer.TimeToUnlock(), int64_t{300} + INT32_MAX - GameManager::GetNowSeconds());
    // Start plus 300 is exactly now, so nothing is left to wait, and zero already counts as
    // unlocked.
    Store::SetInt("LiveOpsTimer", GameManager::GetNowSeconds() - 300);
    EXPECT_TRUE(timer.LiveOpsUnlocked()) << "the cool-down is over on its last second";
    EXPECT_EQ(timer.TimeToUnlock(), 0);
}

// A spoilt stored count of completed variants at either end of the int range: one at the bottom waits the first
// cool-down, and a variant completed on one at the top keeps it there, where it wrapped to the bottom.
TEST_F(LiveOpsTest, AStoredVariantCountAtEitherEndOfTheRangeNeitherWrapsNorPicksAWrongCoolDown) {
    Store::SetInt("lomi", 2);
    Store::SetInt("lovi", INT32_MIN);
    Start(MultiProjectTypeEnum::Dravello);
    auto& timer = SceneObject::Create("Timer").AddComponent<LiveOpsTimer>();
    // A count below zero is treated like none completed and gets the shortest wait seen here.
    EXPECT_EQ(timer.TimeIntervalForNextLiveOps(), 300);
    Store::SetInt("lovi", INT32_MAX);
    EXPECT_EQ(timer.TimeIntervalForNextLiveOps(), 1800) << "the slingshot kind's longest";
    Manager().InitMissions(false);
    Manager().LiveOpsSuccess();
    // Without this the next check would prove nothing: the count would also still be INT32_MAX if
    // no variant had been completed.
    ASSERT_TRUE(Manager().allMissionsDone);
    EXPECT_EQ(Store::GetInt("lovi", 0), INT32_MAX);
    EXPECT_EQ(timer.TimeIntervalForNextLiveOps(), 1800);
}

TEST_F(LiveOpsTest, TheSlingshotGamesLostLastMissionIsNoCompletedVariant) {
    Store::SetInt("lomi", 2);
    Start(MultiProjectTypeEnum::Ombrix);
    Manager().InitMissions(false);
    // The result page is shown without a success reported first, which is how a loss looks to it.
    Result().ShowResultPage();
    EXPECT_FALSE(Shown("Completed"));
    EXPECT_TRUE(Shown("Next Reward"));
    EXPECT_FALSE(RateMeController::forceShowRateMe) << "no rating asked after a loss";
    EXPECT_EQ(Result().TotalGetReward(), 100) << "a lost mission pays a third of 300, with no earnings bonus here";
}

TEST_F(LiveOpsTest, TheSlingshotGamesWonLastMissionCompletesTheVariant) {
    Store::SetInt("lomi", 2);
    Start(MultiProjectTypeEnum::Ombrix);
    Manager().InitMissions(false);
    // The one step that differs from the lost mission above. It comes before the page is shown,
    // since the page goes by the result already recorded, and it turns the third of the reward
    // into the full 300.
    Manager().LiveOpsSuccess();
    Result().ShowResultPage();
    EXPECT_TRUE(Shown("Completed"));
    EXPECT_FALSE(Shown("Next Reward"));
    EXPECT_TRUE(RateMeController::forceShowRateMe);
    EXPECT_EQ(Result().TotalGetReward(), 300);
}

TEST_F(LiveOpsTest, SlowMotionEndsAtOneEvenAtTheBonusLevelsPace) {
    GameManager::liveOps = true;
    Start(MultiProjectTypeEnum::Dravello);
    auto& trigger = SceneObject::Create("Slow").AddComponent<LiveOpsSlowMotionTrigger>();
    RunFrames(1);
    // The scale in force before the slow motion is the bonus level's own, so the final check shows
    // that the way out leads to 1 and not back to the scale found on entry.
    Engine::Time::SetScale(LiveOpsManager::liveOpsTimeScale());
    trigger.EnableSlowMotion();
    // The scale is read after 30 frames, by which time it has come down to 0.2.
    RunFrames(30);
    EXPECT_FLOAT_EQ(Engine::Time::Scale(), 0.2f);
    trigger.DisableSlowMotion();
    RunSeconds(2);
    EXPECT_FLOAT_EQ(Engine::Time::Scale(), 1);
}

// A drawn-ramp mission's target: its blocks stand still as ghosts until the car strikes it, then fall as solid
// bodies. They once stayed triggers in the physics world and sank through the ground as they fell.
TEST_F(LiveOpsTest, AStruckTargetsBlocksFallAsSolidBodiesAndTheMissionIsWon) {
    GameManager::liveOps = true;
    Start(MultiProjectTypeEnum::Quillon);
    // Start builds a slingshot level, so the kind is changed here, before InitMissions sets the
    // mission up.
    Manager().liveOpsType = LiveOpsManager::LiveOpsEnumType::DrawMode;
    Manager().InitMissions(false);
    auto& ground = SceneObject::Create("Ground");
    // One metre thick and centred at -0.5, so its top lies at height 0.
    ground.AddComponent<Engine::BoxCollider>().size = {40, 1, 40};
    ground.transform().SetPosition({0, -0.5f, 0});
    auto& targetObject = SceneObject::Create("Target");
    targetObject.AddComponent<Engine::BoxCollider>().trigger = true;
    auto& target = targetObject.AddComponent<LiveOpsTarget>();
    auto& pieces = SceneObject::Create("Pieces", &targetObject);
    target.shatterParent = pieces.transform();
    std::vector<Engine::SceneObject*> blocks;
    for (int i = 0; i < 2; ++i) {
        auto& block = SceneObject::Create("Block " + std::to_string(i), &pieces);
        // The centres start 3 m up and 2 m apart, so the one-metre cubes do not touch as they
        // fall.
        block.transform().SetPosition({2.0f * static_cast<float>(i), 3, 0});
        auto& collider = block.AddComponent<Engine::MeshCollider>();
        collider.convex = true;
        // Trigger and kinematic together make the ghost: it neither blocks anything nor falls
        // until the target is struck.
        collider.trigger = true;
        for (float x : {-0.5f, 0.5f}) {
            for (float y : {-0.5f, 0.5f}) {
                for (float z : {-0.5f, 0.5f}) {
                    // The nesting fixes the numbering the triangles rely on: 4 for the upper x, 2
                    // for the upper y and 1 for the upper z. Corner 5 is thus {0.5, -0.5, 0.5}.
                    collider.vertices.push_back({x, y, z});
                }
            }
        }
        // Two triangles for each of the six faces, in the order -x, +x, -y, +y, -z, +z, wound so
        // that the normals point outwards. Changing the loops above would scramble the cube.
        collider.triangles = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                              2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
        auto& body = block.AddComponent<Engine::Body>();
        body.kinematic = true;
        blocks.push_back(&block);
    }
    auto& car = SceneObject::Create("Car");
    // Kept 30 m away and kinematic, so the car itself pushes no block; the strike is delivered by
    // the direct call to HitTarget.
    car.transform().SetPosition({0, 3, -30});
    auto& carBody = car.AddComponent<Engine::Body>();
    carBody.kinematic = true;
    RunFrames(2);
    target.HitTarget(carBody);
    EXPECT_TRUE(Manager().win);
    // No mission was stored, so play began at 0 and the win moves it on to 1.
    EXPECT_EQ(Store::GetInt("lomi", -1), 1);
    EXPECT_FALSE(targetObject.GetComponent<Engine::BoxCollider>()->Enabled()) << "the target fires once";
    // The centres drop 2.5 m, from 3 to 0.5, which takes about 0.7 s at ordinary gravity; the rest
    // of the time lets the blocks settle.
    RunSeconds(2);
    for (auto* block : blocks) {
        EXPECT_FALSE(block->GetComponent<Engine::Body>()->Kinematic());
        // Half the cube's height above the ground's top. A block still hanging would read 3, and
        // one that passed through the ground would be well below 0.5.
        EXPECT_NEAR(block->transform().Position().y, 0.5f, 0.1f) << block->Name() << " rests on the ground";
    }
}

}  // namespace
