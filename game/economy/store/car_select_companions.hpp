#pragma once
// Small companions of the vehicle tab elsewhere on the screens.

#include <vector>

#include "engine/scene/component.hpp"
#include "game/screens/board_manager.hpp"

namespace Engine {
class SceneObject;
class Text;
}  // namespace Engine

namespace UI::CarSelect {

/// A badge on the play menu counting the rare vehicles that a follow or another game would unlock now.
class NewCarNotifBadge : public Engine::Component {
public:
    Engine::Ref<Engine::SceneObject> notificationContent;
    Engine::Ref<Engine::Text> notificationCountText;

    void NotificationDotChanged(int count);
    void BoardShow(BoardManager::Board board);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void BindingReady();
};

/// Hides its objects while the vehicle tab has no vehicle to show.
class CarSelectButtonHider : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::SceneObject>> consent;

    void UpdateContent();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    bool isReady = false;
};

}  // namespace UI::CarSelect
