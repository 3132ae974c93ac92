#pragma once
// The notice of a newly unlocked vehicle, with its picture: a banner that hides after a while and opens the
// vehicle selection when tapped, or a small popup with a collect and a use button.

#include <string_view>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"
#include "engine/ui/graphic.hpp"

namespace Engine {
class SceneObject;
class Text;
}  // namespace Engine
class GuiRectAnim;

/// Tells the player a new vehicle is theirs, and lets them try it at once.
class UnlockCarNotification : public Engine::Component {
public:
    static constexpr std::string_view HideNotificationMethod = "HideNotification";

    Engine::Ref<GuiRectAnim> notificationAnim;
    Engine::Ref<Engine::Image> notificationImage;
    Engine::Ref<Engine::Text> notificationText;
    Engine::Ref<Engine::SceneObject> collectButtonContent;
    Engine::Ref<Engine::SceneObject> useButtonContent;
    std::vector<Engine::Ref<GuiRectAnim>> popupAnims;
    int currentUnlockedCarID = -1;

    static UnlockCarNotification* Instance();
    bool CanUseAsPopup() const;
    /// `displayTime` in game seconds; 0 keeps a banner until it is tapped.
    void ShowNotification(float displayTime, int carID, const Engine::Sprite& carSprite, bool showUseButton);
    void HideNotification();
    void NotificationClicked();
    void ButtonCollect();
    void ButtonUse();
    void ShowEnd() {}
    void HideEnd() {}

protected:
    void OnStart() override;

private:
    void ChooseCar(int carID);

    static inline Engine::Ref<UnlockCarNotification> instance;
};
