#pragma once
// Obstacles that stand only while the vehicle is weak, and objects kept away from the first runs of the game.

#include <string>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class SceneObject;
}

/// Obstacles that block the way while the vehicle's upgrades are low; the threshold may come from a remote value.
class DisableObjectPerUpgrade : public Engine::Component {
public:
    static constexpr const char* REMOTE_KEY_CONST = "_GAME_DISABLE_OBJECT_";
    /// The remote threshold once read; -1 until then. One for the whole process, whatever key asked first.
    static inline int remoteValue = -1;

    std::string REMOTE_VALUE_KEY = "LEVEL_0";  ///< Suffix of the remote key; empty reads none.
    int disableFromSumUpgrades = 4;            ///< Sum of upgrade levels from which the obstacles go.
    int currentSumUpgradesLvl = 0;
    bool currentObjectState = false;  ///< The sum is below the threshold.
    std::vector<Engine::Ref<Engine::SceneObject>> objectsToDisable;  ///< Shown below the threshold.
    std::vector<Engine::Ref<Engine::SceneObject>> objectsToEnable;   ///< Shown from the threshold on.

    void UpdateObjects();
    void UpgradeListener(int level);
    void QSPluginsInitialization();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void SubscribeUpgrades();
    void UnsubscribeUpgrades();
};

/// Keeps an object out of the first runs of the game, counted by ended runs.
class DisableObjectAtAttempts : public Engine::Component {
public:
    int disableAtAttemptsEnd = -1;  ///< Hidden while fewer runs than this have ended.
    bool reenableAtGameplayStart = false;

    void HandleGameplayStart();

protected:
    void OnStart() override;
    void OnDestroy() override;
};
