#pragma once
// The outfit roster: the hats, guards, chest and back pieces of the rider, one worn per body slot, unlocked for
// coins or gems. Unlocks and what each slot wears live in the settings store.

#include <array>
#include <string>
#include <vector>

#include "engine/core/event.hpp"
#include "engine/ui/graphic.hpp"
#include "game/characters/outfit_enums.hpp"
#include "game/flow/scene_singleton.hpp"

namespace Game::Character::Outfit {

/// The items of the store's outfit tab and what the rider wears of them.
class OutfitManager : public SceneSingleton<OutfitManager> {
public:
    /// One item. Two entries are the same item when their item types are equal.
    class OutfitItemParameters {
    public:
        std::string name;  ///< Shown name.
        OutfitEnums::OutfitGroupEnum groupType = OutfitEnums::OutfitGroupEnum::head;
        OutfitEnums::OutfitItemEnum itemType = OutfitEnums::OutfitItemEnum::crown;
        bool isDefaultUnlocked = false;
        OutfitEnums::OutfitCurrencyEnum currency = OutfitEnums::OutfitCurrencyEnum::coins;
        int price = 0;
        Engine::Sprite icon;  ///< Drawn from `picture` when a card first shows it (see Icon), unless set already.
        std::string picture;  ///< The card's picture, a path without ".svg": "UI/Pictures/Outfits/crown".

        /// The card's picture, drawn from `picture` the first time: the store's cards are the only ones to show
        /// it, and drawing every item's at start took a fifth of the time to the menu.
        const Engine::Sprite& Icon();

        bool Equals(const OutfitItemParameters& other) const { return itemType == other.itemType; }
        bool IsUnlocked() const;
        /// Any value unlocks it for good.
        void SetIsUnlocked(bool value);
        bool IsSelected() const;
        int IsUnlockedInt() const { return IsUnlocked() ? 1 : 0; }
        int IsSelectedInt() const { return IsSelected() ? 1 : 0; }
        bool IsAvailableToBuy() const;
        int GroupPrefsID() const { return static_cast<int>(groupType); }
        int ItemPrefsID() const { return static_cast<int>(itemType); }
        /// Pays and unlocks; false, with the wallet's not-enough animation and store, when short.
        bool TryUnlock();
    };

    static constexpr const char* SelectedKeyScheme = "it_s_{0}";
    static constexpr const char* UnlockedKeyScheme = "it_u_{0}";
    static constexpr int kNone = -1;            ///< No item worn in a slot.
    static constexpr int kPicturePixels = 256;  ///< Width the card pictures are drawn at.

    static inline Engine::Event<OutfitItemParameters&> OutfitItemUnlockedEvent;
    static inline Engine::Event<OutfitItemParameters&, bool> OutfitItemSelectedEvent;  ///< The item, worn.

    std::vector<OutfitItemParameters> items;
    std::string spriteDirectoryPath = "Assets/png/LRQ/MenuCompressed/store/_outfits";  ///< For authoring only.
    bool useAfterUnlock = true;  ///< An unlocked item is worn at once.

    std::vector<OutfitItemParameters>& Items() { return items; }
    /// The items of one slot, sorted once and then shared.
    const std::vector<OutfitItemParameters*>& GetOutfitItemsByGroup(OutfitEnums::OutfitGroupEnum group);
    OutfitItemParameters* GetOutfitItem(OutfitEnums::OutfitItemEnum type);
    int GetSelectedOutfitItemID(OutfitEnums::OutfitGroupEnum group);
    bool IsOutfitItemSelected(const OutfitItemParameters* item);
    void SetSelectedOutfitItemID(OutfitItemParameters* item, bool deselect);
    void SelectOutfitItem(OutfitItemParameters* item) { SetSelectedOutfitItemID(item, false); }
    void SelectOutfitItem(OutfitEnums::OutfitItemEnum type) { SelectOutfitItem(GetOutfitItem(type)); }
    void UnselectOutfitItem(OutfitItemParameters* item) { SetSelectedOutfitItemID(item, true); }
    void UnselectOutfitItem(OutfitEnums::OutfitItemEnum type) { UnselectOutfitItem(GetOutfitItem(type)); }
    void SwitchSelectionOutfitItem(OutfitItemParameters* item);
    void SwitchSelectionOutfitItem(OutfitEnums::OutfitItemEnum type) { SwitchSelectionOutfitItem(GetOutfitItem(type)); }
    bool TryUnlockOutfitItem(OutfitItemParameters* item);
    bool TryUnlockOutfitItem(OutfitEnums::OutfitItemEnum type) { return TryUnlockOutfitItem(GetOutfitItem(type)); }
    void UpdateUsedOutfitItems();
    void UpdateUsedOutfitItemsByGroup(OutfitEnums::OutfitGroupEnum group);

private:
    static constexpr int kUnread = -2;  ///< A slot whose stored item was not read yet.

    std::array<std::vector<OutfitItemParameters*>, OutfitEnums::kGroupCount> itemsByGroup;
    std::array<bool, OutfitEnums::kGroupCount> itemsByGroupBuilt_{};
    std::array<int, OutfitEnums::kGroupCount> selectedByGroup{kUnread, kUnread, kUnread, kUnread, kUnread};
};

}  // namespace Game::Character::Outfit
