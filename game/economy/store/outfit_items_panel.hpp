#pragma once
// The store's outfit tab: the rider's items slot by slot, bought or put on and taken off with a tap.

#include <vector>

#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"
#include "game/characters/outfit_manager.hpp"
#include "game/flow/scene_singleton.hpp"
#include "game/presentation/sfx_manager.hpp"

namespace Engine {
class Button;
class Graphic;
class Image;
class ScrollRect;
class SceneObject;
class Text;
}  // namespace Engine
class AnimatedObject;

/// One outfit item of the store: its icon, price and state, and what a tap on it does.
class OutfitSelectButton : public Engine::Component {
public:
    using Item = Game::Character::Outfit::OutfitManager::OutfitItemParameters;

    /// The price shown in one currency.
    class CurrencyView {
    public:
        OutfitEnums::OutfitCurrencyEnum currencyType = OutfitEnums::OutfitCurrencyEnum::coins;
        std::vector<Engine::Ref<Engine::SceneObject>> content;
        std::vector<Engine::Ref<Engine::Text>> price;
        int currentState = -1;

        void RefreshPrice(const Item& item);
    };

    Engine::Ref<Engine::Button> button;
    Engine::Ref<Engine::Image> icon;
    SfxManager::ClipType buttonClipUnlocked = SfxManager::ClipType::bounceCartoon;
    SfxManager::ClipType buttonClipLocked = SfxManager::ClipType::fanfare;
    Engine::Ref<AnimatedObject> iconAnim;
    Engine::Ref<AnimatedObject> iconShadowAnim;
    Engine::Ref<Engine::Graphic> lockedButtonGraphics;
    Engine::Ref<Engine::Graphic> selectedButtonGraphics;
    Engine::Ref<Engine::Graphic> unselectedButtonGraphics;
    std::vector<Engine::Ref<Engine::SceneObject>> availableObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> lockedObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> unlockedObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> selectedObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> unselectedObjects;
    std::vector<CurrencyView> currencyViews;

    void Init(int index, Item& item);
    void RefreshButton();
    void ButtonClicked();
    Item* itemParams() const { return itemParams_; }

private:
    Engine::Ref<Engine::Graphic> defaultButtonGraphics;
    int index_ = -1;
    Item* itemParams_ = nullptr;
    int lastUnlockedState = -1;
    int lastSelectedState = -1;
};

/// The outfit tab of the store, one container of buttons per body slot.
class OutfitItemsPanel : public SceneSingleton<OutfitItemsPanel> {
public:
    std::vector<OutfitEnums::OutfitGroupEnum> groupOrders{
        OutfitEnums::OutfitGroupEnum::head, OutfitEnums::OutfitGroupEnum::chest, OutfitEnums::OutfitGroupEnum::back,
        OutfitEnums::OutfitGroupEnum::elbow, OutfitEnums::OutfitGroupEnum::knee};
    Engine::Ref<Engine::SceneObject> groupContaigner;  ///< One slot's buttons, copied per slot.
    Engine::Ref<OutfitSelectButton> originButton;
    Engine::Ref<Game::Character::Outfit::OutfitManager> outfitManager;

    void RefreshButtons();
    int GetAvailableCount() const;
    void OutfitItemSelected(OutfitSelectButton::Item& item, bool selected);
    void OutfitItemUnlocked(OutfitSelectButton::Item& item);
    /// The slot containers made, in order.
    const std::vector<Engine::Ref<Engine::SceneObject>>& GroupContainers() const { return containers_; }

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void BuildButtons();

    std::vector<Engine::Ref<OutfitSelectButton>> outfitButtons;
    std::vector<Engine::Ref<Engine::SceneObject>> containers_;
    Engine::Ref<Engine::ScrollRect> scrollRect;
};
