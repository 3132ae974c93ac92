#pragma once
// The railcar board: the add-railcar upgrade opens it, and the player picks the type of the new railcar.

#include <vector>

#include "engine/core/object.hpp"
#include "game/flow/scene_singleton.hpp"

namespace Engine {
class SceneObject;
class Text;
}  // namespace Engine
class GuiRectAnim;

class AddRailcarManager : public SceneSingleton<AddRailcarManager> {
public:
    Engine::Ref<GuiRectAnim> addRailcarBoardAnim;
    /// One slot per catalogue entry: 0 name, 1 picture button (0 picture, 1 owned holder), 2 buy, 3 locked cover.
    Engine::Ref<Engine::SceneObject> buttonsParent;
    Engine::Ref<Engine::SceneObject> objectToEnableAtLevel0;
    Engine::Ref<Engine::SceneObject> objectToEnableAtLevel1_firstOpen;
    Engine::Ref<Engine::SceneObject> objectToEnableAtLevel3_firstOpen;
    bool enableRaycastButtonOnImages = true;
    std::vector<Engine::Ref<Engine::Text>> ownedRailcarsTxts;
    std::vector<Engine::Ref<Engine::SceneObject>> ownedRailcarsParents;
    std::vector<Engine::Ref<Engine::Text>> lockedRailcarsTxts;
    std::vector<Engine::Ref<Engine::SceneObject>> lockedRailcars;

    void ShowBoard();
    void ButtonAddRailcarClicked(int buttonIndex);
    void HideBoard();
    void ButtonCancel();
    void UpdatePanel();
    void InitButtons();

protected:
    void OnStart() override;
};
