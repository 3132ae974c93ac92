#pragma once
// The store's outfit tab: the rider's items slot by slot, bought or put on and taken off with a tap.

#include <vector>

#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"
#include "game/characters/outfit_manager.hpp"
#include "game/economy/store/selectable_item_button.hpp"
#include "game/flow/scene_singleton.hpp"

namespace Engine {
class ScrollRect;
class SceneObject;
}  // namespace Engine

/// One outfit item of the store: its icon, price and state, and what a tap on it does.
class OutfitSelectButton : public SelectableItemButton {
public:
    using Item = Game::Character::Outfit::OutfitManager::OutfitItemParameters;

    /// The price shown in one currency.
    class CurrencyView : public StoreItemPriceView {
    public:
        void RefreshPrice(const Item& item);
    };

    std::vector<CurrencyView> currencyViews;

    void Init(int index, Item& item);
    void RefreshButton();
    void ButtonClicked() override;
    bool ItemAvailableToBuy() const override;
    Item* itemParams() const { return itemParams_; }

private:
    Item* itemParams_ = nullptr;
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
