#pragma once
// The orders of the loaded delivery level: its unloading stations, one cargo panel each, and the report that the
// level is complete once every panel is.

#include <vector>

#include "engine/core/object.hpp"
#include "game/delivery/train_game_manager.hpp"
#include "game/flow/scene_singleton.hpp"

namespace Engine {
class SceneObject;
}
class CargoInfoPanel;
class TrainStopTrigger;

class TrainLevelManager : public SceneSingleton<TrainLevelManager> {
public:
    Engine::Ref<Engine::SceneObject> previewCargoParent;  ///< Its first child is the cargo panel template.
    int cargoInfoPanelsMaxCount = 4;
    std::vector<Engine::Ref<CargoInfoPanel>> cargoInfoPanels;
    std::vector<Engine::Ref<TrainStopTrigger>> trainStopTriggers;  ///< The level's unloading stations.
    bool levelInitialized = false;

    void InitLevel();
    void UpdateCargoPreview();
    void CheckDeliveryStatus();
    bool IsCargoOccur(TrainGameManager::CargoType cargo) const;
    bool IsCargoCompleted(TrainGameManager::CargoType cargo) const;
    /// The level's completion has been reported in this scene.
    bool CompletionStarted() const { return completionStarted_; }

private:
    Engine::Routine LevelCompletedDelayed();

    bool completionStarted_ = false;
};
