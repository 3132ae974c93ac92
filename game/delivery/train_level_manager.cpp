/*
 * Pairs cargo panels with unloading stations by index and reports the level complete once the
 * paired panels are completed. InitLevel builds both lists and must run before UpdateCargoPreview
 * has any effect; each refresh then ends in the completion check.
 */
#include "game/delivery/train_level_manager.hpp"

#include <algorithm>

#include "engine/core/type.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/delivery/delivery_displays.hpp"
#include "game/delivery/train_stop_trigger.hpp"

ENGINE_TYPE(TrainLevelManager, Engine::Component, FIELDS(previewCargoParent, cargoInfoPanelsMaxCount));

void TrainLevelManager::InitLevel() {
    cargoInfoPanels.clear();
    if (previewCargoParent && previewCargoParent->ChildCount() > 0) {
        auto& parent = *previewCargoParent;
        // Runs backwards so that removals do not shift the indexes still to visit. Child 0 stays
        // as the template: with four children, 3, 2 and 1 go.
        for (size_t i = parent.ChildCount(); i-- > 1;) {
            auto& extra = parent.Child(i);
            // Detached first, so that the old panel is no longer counted among the children when
            // the copies are collected below.
            extra.SetParent(nullptr);
            Engine::Destroy(extra);
        }
        auto& first = parent.Child(0);
        // Starts at 1 because the template is itself a panel: a maximum of 4 makes three copies.
        for (int i = 1; i < cargoInfoPanelsMaxCount; ++i) {
            Engine::SceneObject::Copy(first, &parent);
        }
        for (size_t i = 0; i < parent.ChildCount(); ++i) {
            cargoInfoPanels.emplace_back(parent.Child(i).GetComponent<CargoInfoPanel>());
        }
    }
    // Must be set before UpdateCargoPreview below, which returns early without it.
    levelInitialized = true;
    // Every unloading station gets a place in the list, whatever the number of loading stations.
    trainStopTriggers.clear();
    for (auto* stop : Engine::SceneObject::FindAll<TrainStopTrigger>(false)) {
        if (!stop->loadAnimation) {
            trainStopTriggers.emplace_back(stop);
        }
    }
    for (size_t i = 0; i < cargoInfoPanels.size(); ++i) {
        // Panels without a station are switched off: with five panels and three stations, 3 and 4
        // go.
        if (cargoInfoPanels[i] && i >= trainStopTriggers.size()) {
            cargoInfoPanels[i]->object().SetActive(false);
        }
    }
    UpdateCargoPreview();
}

void TrainLevelManager::UpdateCargoPreview() {
    if (!levelInitialized) {
        return;
    }
    for (size_t i = 0; i < cargoInfoPanels.size() && i < trainStopTriggers.size(); ++i) {
        if (cargoInfoPanels[i] && trainStopTriggers[i]) {
            cargoInfoPanels[i]->SetValues(*trainStopTriggers[i]);
        }
    }
    CheckDeliveryStatus();
}

void TrainLevelManager::CheckDeliveryStatus() {
    if (completionStarted_) {
        return;  // One report per scene, however many refreshes find the level complete.
    }
    for (size_t i = 0; i < cargoInfoPanels.size() && i < trainStopTriggers.size(); ++i) {
        if (cargoInfoPanels[i] && !cargoInfoPanels[i]->isCompleted) {
            return;
        }
    }
    // Set before the routine starts, so a refresh during its one-second wait cannot start a second
    // report.
    completionStarted_ = true;
    StartRoutine(LevelCompletedDelayed());
}

Engine::Routine TrainLevelManager::LevelCompletedDelayed() {
    co_await Engine::GameSeconds(1);
    if (auto* manager = TrainGameManager::Instance()) {
        manager->CurrentLevelCompleted();
    }
}

bool TrainLevelManager::IsCargoOccur(TrainGameManager::CargoType cargo) const {
    return std::any_of(trainStopTriggers.begin(), trainStopTriggers.end(),
                       [cargo](const auto& stop) { return stop && stop->cargoTypeToInteraction == cargo; });
}

bool TrainLevelManager::IsCargoCompleted(TrainGameManager::CargoType cargo) const {
    // Tells "all full" from "no such station": a cargo that no station takes is not completed.
    bool any = false;
    for (const auto& stop : trainStopTriggers) {
        if (!stop || stop->cargoTypeToInteraction != cargo) {
            continue;
        }
        any = true;
        if (!stop->isFull) {
            return false;
        }
    }
    return any;
}
