/*
 * Switches scene objects according to the player's progress. One component compares the summed
 * upgrade levels with a threshold, which a remote value can replace, and listens for upgrades
 * until that threshold is reached. The other hides its own object while too few attempts have
 * ended, optionally bringing it back when gameplay starts.
 */
#include "game/level/upgrade_switches.hpp"

#include "engine/core/type.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/bindings/qs_plugins_binding.hpp"
#include "game/economy/wallet/car_parameter_manager.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/remote_value.hpp"

ENGINE_TYPE(DisableObjectPerUpgrade, Engine::Component,
            FIELDS(REMOTE_VALUE_KEY, disableFromSumUpgrades, objectsToDisable, objectsToEnable),
            METHODS(UpdateObjects, QSPluginsInitialization));
ENGINE_TYPE(DisableObjectAtAttempts, Engine::Component, FIELDS(disableAtAttemptsEnd, reenableAtGameplayStart),
            METHODS(HandleGameplayStart));

void DisableObjectPerUpgrade::OnCreate() {
    // A value of -1 means no remote threshold is held yet; any other is used straight away and the
    // fetch below is skipped.
    if (remoteValue != -1) {
        disableFromSumUpgrades = remoteValue;
    }
    // Must run before the subscription test, because it works out currentObjectState.
    UpdateObjects();
    if (currentObjectState) {
        SubscribeUpgrades();
    }
    if (REMOTE_VALUE_KEY.empty() || remoteValue != -1) {
        return;
    }
    // Fetches now if the plugins are ready, otherwise once they report that they are.
    if (QSPluginsBinding::IsReady) {
        QSPluginsInitialization();
    } else {
        QSPluginsBinding::InitializationEvent.Add(*this, &DisableObjectPerUpgrade::QSPluginsInitialization);
    }
}

void DisableObjectPerUpgrade::OnDestroy() {
    QSPluginsBinding::InitializationEvent.Remove(*this, &DisableObjectPerUpgrade::QSPluginsInitialization);
    UnsubscribeUpgrades();
}

void DisableObjectPerUpgrade::SubscribeUpgrades() {
    CarParameterManager::EngineUpgradeEvent.Add(*this, &DisableObjectPerUpgrade::UpgradeListener);
    CarParameterManager::BoostUpgradeEvent.Add(*this, &DisableObjectPerUpgrade::UpgradeListener);
}

void DisableObjectPerUpgrade::UnsubscribeUpgrades() {
    CarParameterManager::EngineUpgradeEvent.Remove(*this, &DisableObjectPerUpgrade::UpgradeListener);
    CarParameterManager::BoostUpgradeEvent.Remove(*this, &DisableObjectPerUpgrade::UpgradeListener);
}

void DisableObjectPerUpgrade::UpgradeListener(int /*level*/) {
    UpdateObjects();
}

void DisableObjectPerUpgrade::UpdateObjects() {
    auto* upgrades = CarParameterManager::Instance();
    if (upgrades == nullptr) {
        return;
    }
    currentSumUpgradesLvl = upgrades->SumUpgradesLvl();
    // With a threshold of 5, a sum of 4 keeps the obstacles active and the replacements off; a sum
    // of 5 swaps them. Without a parameter manager the function returns earlier and nothing
    // changes.
    currentObjectState = currentSumUpgradesLvl < disableFromSumUpgrades;
    for (const auto& obstacle : objectsToDisable) {
        if (obstacle) {
            obstacle->SetActive(currentObjectState);
        }
    }
    for (const auto& replacement : objectsToEnable) {
        if (replacement) {
            replacement->SetActive(!currentObjectState);
        }
    }
    if (!currentObjectState) {
        UnsubscribeUpgrades();  // Final for this load.
    }
}

void DisableObjectPerUpgrade::QSPluginsInitialization() {
    QSPluginsBinding::InitializationEvent.Remove(*this, &DisableObjectPerUpgrade::QSPluginsInitialization);
    // The current threshold doubles as the fallback, so getting the same number back means there
    // is nothing to redo.
    remoteValue = Utils::RemoteValue::GetParameter(std::string(REMOTE_KEY_CONST) + REMOTE_VALUE_KEY,
                                                   disableFromSumUpgrades);
    if (remoteValue == disableFromSumUpgrades) {
        return;
    }
    disableFromSumUpgrades = remoteValue;
    if (GameManager::wasInGameplay) {
        return;  // The new threshold shows at the next load.
    }
    // Dropping the handlers first avoids adding them twice. They may also need renewing: at a sum
    // of 6, a threshold of 5 had ended the listening, but a remote 8 makes further upgrades matter
    // again.
    UnsubscribeUpgrades();
    UpdateObjects();
    if (currentObjectState) {
        SubscribeUpgrades();
    }
}

void DisableObjectAtAttempts::OnStart() {
    auto* manager = GameManager::Instance();
    // With a setting of 3, the object is hidden after 0, 1 or 2 ended attempts and left alone from
    // the third on.
    if (manager == nullptr || manager->AttemptsEndCounter() >= disableAtAttemptsEnd) {
        return;
    }
    if (reenableAtGameplayStart) {
        manager->OnGameplayStart.Add(*this, &DisableObjectAtAttempts::HandleGameplayStart);
    }
    object().SetActive(false);
}

void DisableObjectAtAttempts::HandleGameplayStart() {
    object().SetActive(true);
    if (auto* manager = GameManager::Instance()) {
        // Removes itself, so the object is brought back only once.
        manager->OnGameplayStart.Remove(*this, &DisableObjectAtAttempts::HandleGameplayStart);
    }
}

void DisableObjectAtAttempts::OnDestroy() {
    // Covers an object destroyed before gameplay started, whose handler would otherwise stay
    // registered with the manager.
    if (reenableAtGameplayStart) {
        if (auto* manager = GameManager::Instance()) {
            manager->OnGameplayStart.Remove(*this, &DisableObjectAtAttempts::HandleGameplayStart);
        }
    }
}
