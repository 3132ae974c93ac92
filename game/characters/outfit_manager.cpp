/*
 * Keeps the outfit roster's unlocks and the item worn in each slot, with the settings store behind
 * them. A purchase goes through the wallet, marks the item unlocked and may put it on. A change of
 * selection updates the cached slot, writes the store and then raises an event for each item of
 * that slot. Slot lists and stored selections are loaded on first use and kept, so later changes
 * to the roster or the store from elsewhere are not seen.
 */
#include "game/characters/outfit_manager.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/store.hpp"
#include "engine/render/texture.hpp"
#include "game/economy/wallet/owned_items.hpp"
#include "game/screens/ui_picture.hpp"

using Game::Character::Outfit::OutfitManager;
using Item = OutfitManager::OutfitItemParameters;

ENGINE_ENUM(OutfitEnums::OutfitGroupEnum, head, elbow, chest, back, knee);
ENGINE_ENUM(OutfitEnums::OutfitItemEnum, crown, baseballCap, astronautHelmet, winterHat, motocycleHelmet, armorHelmet,
            horseHelmet, mickeyEars, elbowProtector, swimmingArmRing, baseballShirt, armorChest, pizzaAd, flaming,
            barrel, bulletproof, swimmingRing, dragonTail, capeRed, kneeProtector);
ENGINE_TYPE(Game::Character::Outfit::OutfitManager::OutfitItemParameters, Engine::NoBase,
            FIELDS(name, groupType, itemType, isDefaultUnlocked, currency, price, icon, picture));
ENGINE_TYPE(Game::Character::Outfit::OutfitManager, Engine::Component, NAME("Game.Character.Outfit.OutfitManager"),
            FIELDS(items, spriteDirectoryPath, useAfterUnlock));

namespace {

// Item type 104 gives the key "it_u_104", so renumbering an item would lose its stored unlock.
std::string UnlockedKey(const Item& item) {
    return fmt::format(OutfitManager::UnlockedKeyScheme, item.ItemPrefsID());
}

// Group values double as array indices and must run from 0 to kGroupCount - 1; the callers' at()
// throws for anything beyond.
size_t Slot(OutfitEnums::OutfitGroupEnum group) {
    return static_cast<size_t>(group);
}

}  // namespace

bool Item::IsUnlocked() const {
    return OwnedItems::IsUnlocked(isDefaultUnlocked, UnlockedKey(*this));
}

void Item::SetIsUnlocked(bool /*value*/) {
    // An item that is already unlocked, by default or by purchase, neither writes the store nor
    // raises the event again.
    if (IsUnlocked()) {
        return;
    }
    Engine::Store::SetInt(UnlockedKey(*this), 1);
    OutfitManager::OutfitItemUnlockedEvent.Raise(*this);
}

bool Item::IsSelected() const {
    return OutfitManager::IsInstanceNotNull() && OutfitManager::Instance()->IsOutfitItemSelected(this);
}

bool Item::IsAvailableToBuy() const {
    return !IsUnlocked() && !isDefaultUnlocked && OwnedItems::CanAfford(currency, price);
}

bool Item::TryUnlock() {
    return OwnedItems::Buy(currency, price, [this] { SetIsUnlocked(true); });
}

const Engine::Sprite& Item::Icon() {
    // A sprite that already has a texture is kept. If loading leaves the texture null, the next
    // call tries again.
    if (!icon.texture && !picture.empty()) {
        icon.texture = UiPicture::Load(picture, OutfitManager::kPicturePixels);
    }
    return icon;
}

const std::vector<Item*>& OutfitManager::GetOutfitItemsByGroup(OutfitEnums::OutfitGroupEnum group) {
    const size_t slot = Slot(group);
    // The flag, not an empty list, tells whether the slot was built, so a slot without items is
    // scanned only once. The list holds pointers into items, so that vector must not be
    // reallocated afterwards.
    if (!itemsByGroupBuilt_.at(slot)) {
        for (auto& item : items) {
            if (item.groupType == group) {
                itemsByGroup[slot].push_back(&item);
            }
        }
        std::sort(itemsByGroup[slot].begin(), itemsByGroup[slot].end(),
                  [](const Item* x, const Item* y) { return OwnedItems::ComparePrices(*x, *y) < 0; });
        itemsByGroupBuilt_[slot] = true;
    }
    return itemsByGroup[slot];
}

Item* OutfitManager::GetOutfitItem(OutfitEnums::OutfitItemEnum type) {
    auto found = std::find_if(items.begin(), items.end(), [type](const Item& item) { return item.itemType == type; });
    return found == items.end() ? nullptr : &*found;
}

int OutfitManager::GetSelectedOutfitItemID(OutfitEnums::OutfitGroupEnum group) {
    int& selected = selectedByGroup.at(Slot(group));
    // Three kinds of value share this int: -2 for not read yet, -1 for nothing worn, and item
    // types from 0 up.
    if (selected == kUnread) {
        selected = Engine::Store::GetInt(fmt::format(SelectedKeyScheme, static_cast<int>(group)), kNone);
    }
    return selected;
}

bool OutfitManager::IsOutfitItemSelected(const Item* item) {
    return item && GetSelectedOutfitItemID(item->groupType) == item->ItemPrefsID();
}

void OutfitManager::SetSelectedOutfitItemID(Item* item, bool deselect) {
    if (!item) {
        return;
    }
    int& selected = selectedByGroup.at(Slot(item->groupType));
    if (selected == kUnread) {
        selected = kNone;  // Compared with "none": the stored value is not read here.
    }
    const int worn = deselect ? kNone : item->ItemPrefsID();
    if (worn == selected) {
        return;
    }
    // Set before the update below, which reads the slot back to decide which item to announce as
    // worn.
    selected = worn;
    Engine::Store::SetInt(fmt::format(SelectedKeyScheme, item->GroupPrefsID()), worn);
    UpdateUsedOutfitItemsByGroup(item->groupType);
}

void OutfitManager::SwitchSelectionOutfitItem(Item* item) {
    if (item) {
        // The current state is passed as the deselect flag: a worn item comes off, any other goes
        // on in place of what the slot held.
        SetSelectedOutfitItemID(item, item->IsSelected());
    }
}

bool OutfitManager::TryUnlockOutfitItem(Item* item) {
    if (!item) {
        return false;
    }
    const bool ok = item->TryUnlock();
    // A failed purchase leaves the slot as it was.
    if (ok && useAfterUnlock) {
        SetSelectedOutfitItemID(item, false);
    }
    return ok;
}

void OutfitManager::UpdateUsedOutfitItems() {
    for (int group = 0; group < OutfitEnums::kGroupCount; ++group) {
        UpdateUsedOutfitItemsByGroup(static_cast<OutfitEnums::OutfitGroupEnum>(group));
    }
}

void OutfitManager::UpdateUsedOutfitItemsByGroup(OutfitEnums::OutfitGroupEnum group) {
    const int worn = GetSelectedOutfitItemID(group);
    Item* wornItem = nullptr;
    for (Item* item : GetOutfitItemsByGroup(group)) {
        if (item->ItemPrefsID() != worn) {
            OutfitItemSelectedEvent.Raise(*item, false);
        } else {
            wornItem = item;
        }
    }
    // The worn item is announced last. If two items hide the same object, the unworn one's event
    // switches that object on, and the worn one's must follow to switch it off again.
    if (wornItem) {
        OutfitItemSelectedEvent.Raise(*wornItem, true);
    }
}
