#pragma once
// The character roster: which riders the player can choose, which are unlocked, which one rides, and when its
// model is on the rider. Unlocks and the choice live in the settings store.

#include <string>
#include <vector>

#include "engine/core/event.hpp"
#include "engine/ui/graphic.hpp"
#include "game/bindings/display_app_cross_promo.hpp"
#include "game/characters/outfit_enums.hpp"
#include "game/flow/scene_singleton.hpp"

class CharacterContaigner;

/// The riders of the store's character tab. It sorts them once, unlocks them for coins, gems or a visit to a
/// promoted app, and tells the loader which one to put on the rider.
class CharacterManager : public SceneSingleton<CharacterManager> {
public:
    /// One character of the roster. Two entries are the same character when their ids (`prefsName`) are equal.
    class CharaterParameters {
    public:
        std::string name;       ///< Template under "Characters/".
        std::string prefsName;  ///< Id in stored keys.
        bool isDefaultUnlocked = false;
        OutfitEnums::OutfitCurrencyEnum currency = OutfitEnums::OutfitCurrencyEnum::coins;
        int price = 0;        ///< In `currency`; a promoted-app character's is its sort key.
        Engine::Sprite icon;  ///< Drawn from `picture` when a card first shows it (see Icon), unless set already.
        std::string picture;  ///< The card's picture, a path without ".svg": "UI/Pictures/Riders/racer".
        DisplayAppEnumType crossPromoType = DisplayAppEnumType::NONE;  ///< Whose store page unlocks it.
        bool addMoreCoins = false;  ///< A promoted-app character that grants the result page's coin bonus.

        /// The card's picture, drawn from `picture` the first time: only the store's cards show it.
        const Engine::Sprite& Icon();
        bool Equals(const CharaterParameters& other) const { return prefsName == other.prefsName; }
        bool IsUnlocked() const;
        /// Any value unlocks it for good; nothing locks it again.
        void SetIsUnlocked(bool value);
        int IsUnlockedInt() const { return IsUnlocked() ? 1 : 0; }
        bool IsSelected() const;
        int IsSelectedInt() const { return IsSelected() ? 1 : 0; }
        bool ItsCrossPromo() const { return crossPromoType != DisplayAppEnumType::NONE; }
        /// Locked and can be had now: a promoted app's, or one the wallet can pay.
        bool IsAvailableToBuy() const;
        bool IsCrossPromoAvailable() const;
        /// Pays and unlocks, or opens the promoted app's page; false when the wallet is short.
        bool TryUnlock();
        void UnlockByCrossPromo() { SetIsUnlocked(true); }
    };

    static constexpr int kPicturePixels = 256;  ///< Width the card pictures are drawn at.
    static constexpr const char* TemplatePathScheme = "Characters/{0}";
    static constexpr const char* SelectedKey = "char_s";
    static constexpr const char* UnlockedKeyScheme = "char_u_{0}";

    static inline Engine::Event<CharaterParameters&> CharacterUnlockedEvent;
    /// False for the character that stops riding, then true for the new one.
    static inline Engine::Event<CharaterParameters&, bool> CharacterSelectedStateEvent;
    static inline Engine::Event<CharacterContaigner*> CharacterLoadedEvent;

    std::vector<CharaterParameters> characters;  ///< As authored; sorted in place on the first read.
    bool useAfterUnlock = true;                  ///< A character rides as soon as it is unlocked.
    std::vector<DisplayAppEnumType> crossPromoOrder;
    bool itemsNeedSort = true;

    /// The roster, sorted on the first read.
    std::vector<CharaterParameters>& Characters();
    /// The stored choice, else the first default-unlocked, else the first; null for an empty roster.
    CharaterParameters* GetSelectedCharacter();
    bool SelectCharacter(CharaterParameters* character, bool force = false);
    void SelectDefaultOrLastCharacter() { SelectCharacter(GetSelectedCharacter(), true); }
    bool IsCharacterSelected(const CharaterParameters* character);
    const std::string& SelectedCharacterPrefsName();
    void SetSelectedCharacterPrefsName(const std::string& prefsName);
    bool TryUnlockCharacter(CharaterParameters* character);
    void UnlockCharacterByCrossPromo(DisplayAppEnumType app);
    bool CanAddMoreCoins();
    int CrossPromoOrderIndex(DisplayAppEnumType app);
    /// The first default-unlocked character; null for an empty roster.
    CharaterParameters* FirstDefaultUnlocked();

    void CharacterLoaded(CharacterContaigner* container);
    void CharacterLoadedFail();
    CharaterParameters* CurrentCharacterParameters() const { return currentCharacterParameters_; }
    void SetCurrentCharacterParameters(CharaterParameters* value) { currentCharacterParameters_ = value; }
    bool IsCharacterContaignerLoaded() const { return isCharacterContaignerLoaded_; }
    void SetIsCharacterContaignerLoaded(bool value) { isCharacterContaignerLoaded_ = value; }
    CharacterContaigner* CurrentCharacterContaigner() const;
    void SetCurrentCharacterContaigner(CharacterContaigner* value);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void SortCharacters();

    std::string selectedPrefsName_;
    bool selectedPrefsNameRead_ = false;
    CharaterParameters* currentCharacterParameters_ = nullptr;
    bool isCharacterContaignerLoaded_ = false;
    Engine::Ref<CharacterContaigner> currentCharacterContaigner_;
};
