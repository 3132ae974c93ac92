// Talvessa's shipped game: the scene "Main" with its first level, the quarry, and the stuntman on his spring plate.
#include <gtest/gtest.h>

#include "engine/content/resources.hpp"
#include "engine/input/input.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/scene/loop.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/characters/ragdoll_controller.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/level_versions/level_upgrades.hpp"
#include "game/flow/multi_project_type_config.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"
#include "tests/support/engine_test.hpp"

namespace {

constexpr float kQuarryFloor = -22;  ///< Height of the quarry floor, m.

/// Where one throw of the stuntman ended.
struct Throw {
    float releaseZ = 0;  ///< Where the rider became a ragdoll, m along the level.
    float restZ = 0;     ///< Where his body lay when the run ended, m along the level.
    float restY = 0;     ///< How high it lay, m.
    bool tumbled = false;
    bool runEnded = false;
    bool won = false;
};

class TalvessaContentTest : public Engine::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Engine::Resources::SetRoot(VANTOREL_CONTENT_ROOT);
        Engine::Resources::SetVariant("Talvessa");
        MultiProject::MultiProjectTypeConfig::ForgetInstance();
        Engine::Frame::Start("Main");
        RunSeconds(3);  // The first screen waits for the start logo to go.
    }

    /// One run: the tap that starts it, and the tap that sends the punch glove; with `strongest` the level throws as
    /// hard as its upgrades ever allow.
    Throw Launch(bool strongest) {
        if (auto* level = LevelUpgrades::Ins(); level && strongest) {
            level->startVelocityMin = level->startVelocityMax;
        }
        GameManager::Instance()->StartGameplay();
        RunFrames(20);
        auto* rider = RagdollController::Ins();
        EXPECT_NE(rider, nullptr);
        if (!rider) {
            return {};
        }
        Engine::Input::PressAt({0.5f, 0.5f});
        RunFrames(2);
        Engine::Input::Release();
        Throw thrown;
        for (int frame = 0; frame < 60 * 40 && !RearWheelDrive::carStopped; ++frame) {
            RunFrames(1);
            if (rider->physicRagdollEnabled && !thrown.tumbled) {
                thrown.tumbled = true;
                thrown.releaseZ = rider->position().z;
            }
            thrown.won = thrown.won || GameManager::win;
        }
        if (rider->ragdollMainRigid) {
            thrown.restZ = rider->ragdollMainRigid->Position().z;
            thrown.restY = rider->ragdollMainRigid->Position().y;
        }
        thrown.runEnded = RearWheelDrive::carStopped;
        return thrown;
    }
};

TEST_F(TalvessaContentTest, APunchWithoutUpgradesFallsShortOnTheQuarryFloorAndTheStrongestReachesTheTarget) {
    const Throw weakest = Launch(false);
    TearDown();
    SetUp();
    const Throw strongest = Launch(true);
    for (const Throw& thrown : {weakest, strongest}) {
        EXPECT_TRUE(thrown.tumbled) << "the stuntman leaves the plate as a body";
        EXPECT_LT(thrown.releaseZ, 1.5f) << "and turns into it on the plate, where the glove hits him";
        EXPECT_TRUE(thrown.runEnded) << "the run ends once he lies still";
    }
    EXPECT_FALSE(weakest.won) << "a first throw never reaches the target";
    EXPECT_GT(weakest.restZ, 15) << "but it clears the foot of the pillar";
    EXPECT_GT(weakest.restY, kQuarryFloor - 0.5f) << "and he lies on the floor, not under it";
    EXPECT_TRUE(strongest.won) << "the top of the upgrades carries him into the target";
}

}  // namespace
