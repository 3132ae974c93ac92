#pragma once
// One tab of the store, and the menu button that opens the store.

#include <vector>

#include "engine/core/color.hpp"
#include "engine/scene/component.hpp"
#include "game/economy/store/store_tabs.hpp"

namespace Engine {
class Button;
class Image;
class SceneObject;
class Text;
class Transform;
}  // namespace Engine
class AnimatedObject;
class GuiRectAnim;
class GuiImageAnim;

/// A tab of the store: the tab's own button look and the panel of things it sells, shown while it is selected.
class StoreTabButton : public Engine::Component {
public:
    StoreTabEnum storeTabType = StoreTabEnum::None;
    std::vector<Engine::Ref<Engine::SceneObject>> enabledTabObjects;  ///< Active only while selected.
    Engine::Color inactiveIconColor{0.5f, 0.5f, 0.5f, 1};             ///< Tint of `tabImages` while not selected.
    std::vector<Engine::Ref<Engine::Image>> tabImages;
    std::vector<Engine::Ref<AnimatedObject>> tabAnims;  ///< Forwards when selected, backwards when left.
    std::vector<bool> tabAnimsLoop;                     ///< Each tween's authored loop flag, copied at `Init`.
    Engine::Ref<Engine::Transform> panelContaigner;     ///< Root of the tab's panel.
    std::vector<Engine::Ref<GuiRectAnim>> guiAnims;     ///< Found under the panel at `Init`.
    std::vector<Engine::Ref<GuiImageAnim>> guiImageAnims;
    Engine::Ref<Engine::SceneObject> notificationContent;
    Engine::Ref<Engine::Text> notificationCountText;

    bool TabState() const { return tabState; }

    void Init();
    void Show(float delay, bool showWithoutAnim);
    void Hide(float delay, bool hideWithoutAnim);
    void Show() { Show(0, false); }
    void Hide() { Hide(0, false); }
    void ShowPanel();
    void HidePanel();
    /// The tab's button.
    void Clicked();
    void RefreshNotification();

private:
    void SwitchLater(float delay, bool show);

    bool tabState = false;
    bool switchWithoutAnim = false;
};

/// The menu's store button, with the dot that counts what the store has new.
class ButtonOpenStoreTabs : public Engine::Component {
public:
    Engine::Ref<Engine::SceneObject> notificationContent;
    Engine::Ref<Engine::Text> notificationCountText;

    void Clicked();
    void NotificationDotChanged(int count);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    Engine::Ref<Engine::Button> button;
};

/// Shows a dot with a count: hidden at 0, the number otherwise.
void ShowNotificationCount(const Engine::Ref<Engine::SceneObject>& dot, const Engine::Ref<Engine::Text>& label,
                           int count);
