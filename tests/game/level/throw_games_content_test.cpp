// Talvessa's seven siblings as shipped: on each of their level slots the rider is thrown off his launcher as a body,
// a throw without upgrades falls short and lies on the ground, and the strongest the upgrades allow breaks the target.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/scene.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/flow/level_versions/level_upgrades.hpp"
#include "game/flow/level_select_controller.hpp"
#include "tests/game/level/thrown_rider_test.hpp"

namespace {

constexpr float kFloor = -22;  ///< Height of every level's floor below the start tower, m.

class ThrowGamesContentTest : public ThrownRiderTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {}
};

TEST_P(ThrowGamesContentTest, EachLevelTakesAWeakThrowOnItsFloorAndTheStrongestIntoItsTarget) {
    bool started = false;
    size_t levels = 1;  // Every level of the game's list, learned at the first start.
    for (int level = 0; level < static_cast<int>(levels); ++level) {
        SCOPED_TRACE("level slot " + std::to_string(level + 1));
        Throw thrown[2];
        for (int strongest = 0; strongest < 2; ++strongest) {
            if (started) {
                TearDown();
            }
            StartAt(GetParam(), level);
            started = true;
            ASSERT_NE(LevelSelectController::Instance(), nullptr);
            levels = LevelSelectController::Instance()->LevelParameters().size();
            ASSERT_NE(LevelUpgrades::Ins(), nullptr);
            EXPECT_EQ(LevelUpgrades::Ins()->object().scene().Name(), "Level" + std::to_string(level + 1));
            thrown[strongest] = Launch(strongest == 1);
        }
        for (const Throw& t : thrown) {
            EXPECT_TRUE(t.tumbled) << "the rider leaves the launcher as a body";
            EXPECT_LT(t.releaseZ, 1.5f) << "and turns into it on the launcher, where the punch hits him";
            EXPECT_TRUE(t.runEnded) << "the run ends once he lies still";
        }
        EXPECT_FALSE(thrown[0].won) << "a throw without upgrades never reaches the target";
        EXPECT_GT(thrown[0].restZ, 12) << "but it clears the foot of the tower";
        EXPECT_GT(thrown[0].restY, kFloor - 0.5f) << "and he lies on the floor, not in it";
        EXPECT_TRUE(thrown[1].won) << "the top of the upgrades carries him into the target, not to " << thrown[1].restZ << " m";
    }
}

INSTANTIATE_TEST_SUITE_P(Games, ThrowGamesContentTest,
                         ::testing::Values("Mirobel", "Zephon", "Durnalt", "Olvenna", "Hestrel", "Bralvin", "Gravold",
                                           "Pemvaro"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
