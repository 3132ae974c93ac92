/*
 * Switches the objects of an outfit item on or off by one of two routes. The rider's items
 * subscribe to the manager's selection event in OnCreate and follow it until destroyed. Opponent
 * items enter a static registry in OnCreate, and each OnStart draws anew which of them show.
 * OutfitLoader makes the manager announce the whole outfit again when a model starts, so the
 * model's items need to have subscribed by then.
 */
#include "game/characters/outfit_item.hpp"

#include <algorithm>

#include "engine/core/random.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"

using Game::Character::Outfit::OpponentOutfitGroups;
using Game::Character::Outfit::OutfitItem;
using Game::Character::Outfit::OutfitLoader;
using Game::Character::Outfit::OutfitManager;

ENGINE_TYPE(Game::Character::Outfit::OutfitItem, Engine::Component, NAME("Game.Character.Outfit.OutfitItem"),
            FIELDS(itsOpponentItem, itemType, enableOnSelected, disableOnSelected));
ENGINE_TYPE(Game::Character::Outfit::OutfitLoader, Engine::Component, NAME("Game.Character.Outfit.OutfitLoader"),
            FIELDS(skinnedMesh, skinnedRootBone, skinnedMesh2, skinnedRootBone2));

// A separate flag marks the lookup as done, so a missing entry is not searched for again. A null
// found while there is no manager is kept too, so the manager must exist before the first call.
// The pointer refers into the manager's items, which must not be reallocated afterwards.
OutfitManager::OutfitItemParameters* OutfitItem::outfitItem() {
    if (!entryLookedUp_) {
        auto* manager = OutfitManager::Instance();
        entry_ = manager ? manager->GetOutfitItem(itemType) : nullptr;
        entryLookedUp_ = true;
    }
    return entry_;
}

// An item without a roster entry counts as head, so an opponent's unknown item takes part in the
// draw for the head slot.
OutfitEnums::OutfitGroupEnum OutfitItem::groupType() {
    auto* entry = outfitItem();
    return entry ? entry->groupType : OutfitEnums::OutfitGroupEnum::head;
}

void OutfitItem::OnCreate() {
    if (itsOpponentItem) {
        OpponentOutfitGroups::RegisterOpponentItem(object(), *this);
        return;
    }
    OutfitManager::OutfitItemSelectedEvent.Add(*this, &OutfitItem::OutfitItemSelected);
    auto* entry = outfitItem();
    // Without an entry, or when the item is not worn, the object starts switched off.
    RefreshObjectState(entry && entry->IsSelected());
}

void OutfitItem::OnStart() {
    if (itsOpponentItem) {
        OpponentOutfitGroups::EnableOpponentItemPerGroup();
    }
}

void OutfitItem::OnDestroy() {
    if (itsOpponentItem) {
        OpponentOutfitGroups::Clear();
        return;
    }
    OutfitManager::OutfitItemSelectedEvent.Remove(*this, &OutfitItem::OutfitItemSelected);
}

void OutfitItem::OutfitItemSelected(OutfitManager::OutfitItemParameters& item, bool state) {
    // Matched by type, not by entry address, so the parts of several models that show the same
    // item all respond.
    if (item.itemType == itemType) {
        RefreshObjectState(state);
    }
}

void OutfitItem::RefreshObjectState(bool on) {
    object().SetActive(on);
    for (auto& shown : enableOnSelected) {
        if (shown) {
            shown->SetActive(on);
        }
    }
    for (auto& hidden : disableOnSelected) {
        if (hidden) {
            hidden->SetActive(!on);
        }
    }
}

void OpponentOutfitGroups::RegisterOpponentItem(const Engine::SceneObject& key, OutfitItem& item) {
    // The object's address serves only as an identity and is never dereferenced. A second item
    // under the same key joins the existing list and leaves order_ alone.
    auto [entry, added] = registry_.try_emplace(&key);
    if (added) {
        order_.push_back(&key);
    }
    entry->second.emplace_back(item);
}

void OpponentOutfitGroups::EnableOpponentItemPerGroup() {
    if (registry_.empty()) {
        return;
    }
    std::map<OutfitEnums::OutfitGroupEnum, std::vector<OutfitItem*>> byGroup;
    // Walks order_ because the map sorts by address, which can differ between runs; registration
    // order keeps the meaning of a drawn index steady.
    for (const auto* key : order_) {
        for (auto& item : registry_[key]) {
            if (item) {
                byGroup[item->groupType()].push_back(item.Get());
            }
        }
    }
    for (auto& [group, members] : byGroup) {
        // One more outcome than items: none of them shown.
        const int shown = Engine::Random::Range(0, static_cast<int>(members.size()) + 1);
        // With three items the draw gives 0 to 3. A 3 matches no index, so all three are switched
        // off.
        for (size_t i = 0; i < members.size(); ++i) {
            members[i]->RefreshObjectState(static_cast<int>(i) == shown);
        }
    }
}

void OpponentOutfitGroups::Clear() {
    registry_.clear();
    order_.clear();
}

void OutfitLoader::OnStart() {
    if (auto* manager = OutfitManager::Instance()) {
        manager->UpdateUsedOutfitItems();
    }
}

void OutfitLoader::EDITOR_SetAllItemsState(bool state) {
    std::vector<OutfitItem*> parts;
    object().FindAllInChildren(parts, true);
    // Only the items' own objects change; their enableOnSelected and disableOnSelected lists are
    // left alone.
    for (auto* part : parts) {
        part->object().SetActive(state);
    }
}

void OutfitLoader::EDITOR_FixSkinnedMesh() {
    if (skinnedMesh && skinnedRootBone) {
        skinnedMesh->rootBone = skinnedRootBone;
    }
    if (skinnedMesh2 && skinnedRootBone2) {
        skinnedMesh2->rootBone = skinnedRootBone2;
    }
}
