#pragma once
// The player's fleet: how many railcars of each type are owned, and which make up the train, across levels and
// sessions. The manage-train board puts owned railcars into the train or takes them out, and applies the result.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.hpp"
#include "engine/core/object.hpp"
#include "game/delivery/stored_names.hpp"
#include "game/delivery/train_game_manager.hpp"
#include "game/flow/scene_singleton.hpp"

namespace Engine {
class Image;
class SceneObject;
class Text;
}  // namespace Engine
class GuiRectAnim;

/// One row of the manage-train board.
class TrainManagerButton : public Engine::Component {
public:
    Engine::Ref<Engine::SceneObject> buttonName;  ///< Its children 2 and 3 are the owned marks.
    Engine::Ref<Engine::SceneObject> buttonAdd;
    Engine::Ref<Engine::SceneObject> buttonDec;
    Engine::Ref<Engine::Image> railcarIcon;
    Engine::Ref<Engine::Text> railcarName;
    Engine::Ref<Engine::Text> railcarOwnedCounter;
    Engine::Ref<Engine::Text> railcarUsedCounter;
    Engine::Ref<Engine::SceneObject> buyButton;
    Engine::Ref<Engine::SceneObject> ownedObject;

    void SetOwnedState(bool isOwned);

private:
    std::vector<Engine::Ref<Engine::SceneObject>> usedOwned_;
    bool looked_ = false;
};

class TrainManager : public SceneSingleton<TrainManager> {
public:
    using RailcarType = TrainGameManager::RailcarType;
    static constexpr std::string_view kTrainKey = "trainString";

    Engine::Ref<Engine::SceneObject> addRailcarBoardTrans;
    Engine::Ref<GuiRectAnim> addRailcarBoardAnim;
    Engine::Ref<Engine::SceneObject> buttonsParent;
    Engine::Ref<Engine::SceneObject> previewParent;
    Engine::Ref<Engine::SceneObject> firstPreviewRailcarIcon;
    Engine::Ref<Engine::SceneObject> applyButton;
    std::string trainString;
    std::vector<int32_t> trainConfig;
    PrefsBackedArray ownedRailcars;
    std::array<int32_t, TrainGameManager::kRailcarTypeCount> usedRailcars{};
    std::vector<TrainManagerButton*> buttons;
    std::string defaultTrain = "3";
    Engine::Event<RailcarType> OnTruckSwitch;
    std::array<int32_t, TrainGameManager::kCargoTypeCount> cargoToRestoreTypeInfo{};

    /// Finds the scene's fleet and sets it up on first use.
    static TrainManager* Instance();
    /// The composition stored as `text`: types joined by ";". Empty, malformed or out-of-range text gives none.
    static std::optional<std::vector<int32_t>> ParseTrainString(std::string_view text, std::string* badElement = nullptr);
    static std::string JoinTrainString(const std::vector<int32_t>& config);
    /// The composition with the railcars this game's catalogue lacks left out, and such a lead the locomotive.
    static std::vector<int32_t> BuildableTrain(std::vector<int32_t> config);

    void Init();
    void AddNewRailcar(RailcarType type);
    void AddRailcarToTrain(RailcarType type);
    void DecRailcarToTrain(RailcarType type);
    void ButtonAddOwnedRailcarToTrainClicked(int row);
    void ButtonDecOwnedRailcarToTrainClicked(int row);
    void ShowBoard();
    void HideBoard();
    void ApplyButton();
    void CancelButton();
    void SwitchDefaultTruck(RailcarType type);
    void MoveLastOneToFirst();
    void CheckTruck();
    int GetRailcarTypeCount(RailcarType type) const;
    void CollectCargoInfo();
    void RestoreCargo();
    void UpdatePanelButtons();
    void UpdatePreview();
    void LoadSceneTrain();
    void SaveSceneTrain();

private:
    void InitButtons();
    void RebuildMainTrain(const std::vector<int32_t>& config);
    bool CanApply(const std::vector<int32_t>& config) const;
    RailcarType RowType(int row) const;

    bool initialised_ = false;
};
