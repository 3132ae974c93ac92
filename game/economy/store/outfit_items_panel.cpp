/*
 * Builds the store's outfit tab and keeps its buttons in step with the outfit manager. On creation
 * the panel gathers the items slot by slot, lays out containers and buttons for them, and then
 * listens for selection and unlock events. A tap asks the manager to switch or unlock the item and
 * does not touch the button's look; the panel's event handlers refresh the buttons. Buttons point
 * at the manager's items instead of copying them, so a refresh reads their present state.
 */
#include "game/economy/store/outfit_items_panel.hpp"

#include "engine/core/format.hpp"
#include "engine/core/type.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"
#include "game/screens/animated_object.hpp"

using Game::Character::Outfit::OutfitManager;

ENGINE_TYPE(OutfitSelectButton::CurrencyView, Engine::NoBase, FIELDS(currencyType, content, price));
ENGINE_TYPE(OutfitSelectButton, Engine::Component,
            FIELDS(button, icon, buttonClipUnlocked, buttonClipLocked, iconAnim, iconShadowAnim, lockedButtonGraphics,
                   selectedButtonGraphics, unselectedButtonGraphics, availableObjects, lockedObjects, unlockedObjects,
                   selectedObjects, unselectedObjects, currencyViews),
            METHODS(ButtonClicked));
ENGINE_TYPE(OutfitItemsPanel, Engine::Component, FIELDS(groupOrders, groupContaigner, originButton, outfitManager));

// An item has a single currency, so a view of any other currency hides its content.
void OutfitSelectButton::CurrencyView::RefreshPrice(const Item& item) {
    ShowPrice(item.currency == currencyType, item.price);
}

void OutfitSelectButton::Init(int index, Item& item) {
    BindItem(index, item.Icon());
    for (auto& view : currencyViews) {
        // A copied button brings along the price state of the one it was copied from. Resetting it
        // to -1 makes the next `ShowPrice` apply, even if the new item is paid in the same
        // currency.
        view.currentState = -1;
    }
    // The pointer is kept for later refreshes and taps, so the item must outlive the button and
    // must not move in memory.
    itemParams_ = &item;
    // Named for its item, so that a button can be told from its copies.
    const auto& items = Engine::TypeOf<OutfitEnums::OutfitItemEnum>();
    if (const auto* entry = items.FindEnum(static_cast<int64_t>(item.itemType))) {
        object().SetName(entry->name);
    }
    RefreshButton();
    ListenToTaps();
}

void OutfitSelectButton::RefreshButton() {
    if (!itemParams_) {
        return;
    }
    auto& item = *itemParams_;
    ShowState(item.IsAvailableToBuy(), item.IsUnlockedInt(), item.IsSelectedInt());
    for (auto& view : currencyViews) {
        view.RefreshPrice(item);
    }
}

void OutfitSelectButton::ButtonClicked() {
    auto* manager = OutfitManager::Instance();
    if (!itemParams_ || !manager) {
        return;
    }
    // Read once before the manager is called, since unlocking may change it; the clip and the
    // action then agree on the state that was tapped.
    const bool unlocked = itemParams_->IsUnlocked();
    PlayTapClip(unlocked);
    if (unlocked) {
        manager->SwitchSelectionOutfitItem(itemParams_);
    } else {
        manager->TryUnlockOutfitItem(itemParams_);
    }
}

bool OutfitSelectButton::ItemAvailableToBuy() const {
    return itemParams_ && itemParams_->IsAvailableToBuy();
}

void OutfitItemsPanel::OnCreate() {
    SceneSingleton::OnCreate();
    if (auto* scroll = FindInChildren<Engine::ScrollRect>(true)) {
        scrollRect = Engine::Ref<Engine::ScrollRect>(*scroll);
    }
    // A manager assigned in the scene takes precedence over the shared instance.
    if (!outfitManager) {
        if (auto* manager = OutfitManager::Instance()) {
            outfitManager = Engine::Ref<OutfitManager>(*manager);
        }
    }
    // The buttons are built before the panel subscribes, so no event arrives while the list is
    // half made.
    BuildButtons();
    OutfitManager::OutfitItemSelectedEvent.Add(*this, &OutfitItemsPanel::OutfitItemSelected);
    OutfitManager::OutfitItemUnlockedEvent.Add(*this, &OutfitItemsPanel::OutfitItemUnlocked);
}

// The events belong to the manager's class and not to this panel, so its handlers must be taken
// off when it goes.
void OutfitItemsPanel::OnDestroy() {
    OutfitManager::OutfitItemSelectedEvent.Remove(*this, &OutfitItemsPanel::OutfitItemSelected);
    OutfitManager::OutfitItemUnlockedEvent.Remove(*this, &OutfitItemsPanel::OutfitItemUnlocked);
}

void OutfitItemsPanel::BuildButtons() {
    if (!originButton || !outfitManager || !groupContaigner) {
        return;
    }
    originButton->object().SetActive(false);
    std::vector<OutfitSelectButton::Item*> list;
    // `groupOrders` decides both the order of the slots and which are shown; a group missing from
    // it gets no buttons.
    for (auto group : groupOrders) {
        const auto& members = outfitManager->GetOutfitItemsByGroup(group);
        list.insert(list.end(), members.begin(), members.end());
    }
    Engine::SceneObject* parent = groupContaigner->Parent();
    // Slots are copied from the authored container; the pattern button leaves it first, so copies hold no twin.
    originButton->object().SetParent(parent, false);
    // The authored container is kept as a hidden pattern, which is why each copy has to be
    // switched on.
    groupContaigner->SetActive(false);
    auto newContainer = [&]() -> Engine::SceneObject& {
        auto& made = Engine::SceneObject::Copy(*groupContaigner, parent);
        made.SetActive(true);
        containers_.emplace_back(made);
        return made;
    };
    Engine::SceneObject* container = &newContainer();
    auto group = groupOrders.empty() ? OutfitEnums::OutfitGroupEnum::head : groupOrders.front();
    for (size_t i = 0; i < list.size(); ++i) {
        // A change of group starts a new container, so items of a slot must be adjacent. Head,
        // head, chest gives two containers, with the third item opening the second.
        if (list[i]->groupType != group) {
            group = list[i]->groupType;
            container = &newContainer();
        }
        // The pattern button becomes the first item's button. Later copies are thus taken from one
        // already bound and active, and `Init` has to clear the state they inherit.
        OutfitSelectButton* made = originButton.Get();
        if (i == 0) {
            originButton->object().SetParent(container, false);
        } else {
            made = Engine::SceneObject::Copy(originButton->object(), container).GetComponent<OutfitSelectButton>();
        }
        made->Init(static_cast<int>(i), *list[i]);
        made->object().SetActive(true);
        outfitButtons.emplace_back(*made);
    }
}

void OutfitItemsPanel::RefreshButtons() {
    RefreshItemButtons(outfitButtons);
}

int OutfitItemsPanel::GetAvailableCount() const {
    return CountItemsAvailableToBuy(outfitButtons);
}

void OutfitItemsPanel::OutfitItemSelected(OutfitSelectButton::Item& /*item*/, bool /*selected*/) {
    // All buttons are refreshed, not just that of the item reported, so a change to another item's
    // state shows too.
    RefreshButtons();
}

void OutfitItemsPanel::OutfitItemUnlocked(OutfitSelectButton::Item& /*item*/) {
    RefreshButtons();
}
