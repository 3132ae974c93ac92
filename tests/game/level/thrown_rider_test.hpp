#pragma once
// A thrown-rider game's shipped content on the scene "Main": a fresh start on one of its levels, and throws of its
// rider off the launcher, as the tap sends the level's punch.

#include <optional>
#include <string>

#include "engine/content/resources.hpp"
#include "engine/core/store.hpp"
#include "engine/input/input.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/scene/loop.hpp"
#include "game/characters/ragdoll_controller.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/level_versions/level_upgrades.hpp"
#include "game/flow/multi_project_type_config.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"
#include "tests/support/engine_test.hpp"

/// Where one throw of the rider ended.
struct Throw {
    float releaseZ = 0;  ///< Where the rider became a ragdoll, m along the level.
    float restZ = 0;     ///< Where his body lay when the run ended, m along the level.
    float restY = 0;     ///< How high it lay, m.
    bool tumbled = false;
    bool runEnded = false;
    bool won = false;
};

class ThrownRiderTest : public Engine::Testing::EngineTest {
protected:
    /// A fresh start of `game` on the level with `prefsID`.
    void StartAt(const char* game, int prefsID) {
        EngineTest::SetUp();
        Engine::Store::SetInt("currentSelectedLevelPrefsID", prefsID);
        Engine::Store::SetInt("lu" + std::to_string(prefsID), 1);
        Engine::Resources::SetRoot(VANTOREL_CONTENT_ROOT);
        Engine::Resources::SetVariant(game);
        MultiProject::MultiProjectTypeConfig::ForgetInstance();
        Engine::Frame::Start("Main");
        RunSeconds(3);  // The first screen waits for the start logo to go.
    }

    /// One run: the tap that starts it, and the tap that sends the level's punch; with `strongest` the level throws as
    /// hard as its upgrades ever allow, else as hard as it does at the average upgrade level `upgrades`. A `toss`
    /// sets the whole body's velocity, in m/s and world axes, as soon as he tumbles.
    Throw Launch(bool strongest, float upgrades = 0, std::optional<Engine::Vec3> toss = std::nullopt) {
        if (auto* level = LevelUpgrades::Ins()) {
            level->startVelocityMin = strongest ? level->startVelocityMax : level->GetStartingVelocity(upgrades);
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
                if (toss) {
                    rider->SetWholeRagdollVelocity(*toss);
                }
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
