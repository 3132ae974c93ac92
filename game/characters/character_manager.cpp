/*
 * Keeps the roster of riders, with unlocks and the chosen id in the settings store. Selecting a
 * character stores its id, resets the loaded state and raises the events that make the loader
 * fetch the model; the loader reports back through CharacterLoaded or CharacterLoadedFail. Coins
 * and gems unlock at once through the wallet, a promoted app only when its displayed event
 * arrives. Pointers into `characters` are handed out and kept, so the list must not be reordered
 * or resized after its one sort.
 */
#include "game/characters/character_manager.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/store.hpp"
#include "engine/render/texture.hpp"
#include "game/bindings/qs_plugins_binding.hpp"
#include "game/characters/character_contaigner.hpp"
#include "game/economy/wallet/owned_items.hpp"
#include "game/screens/ui_picture.hpp"
#include "game/bindings/display_app_controller.hpp"

ENGINE_ENUM(OutfitEnums::OutfitCurrencyEnum, coins, gems);
ENGINE_TYPE(OutfitEnums, Engine::Component);
ENGINE_TYPE(CharacterManager::CharaterParameters, Engine::NoBase,
            FIELDS(name, prefsName, isDefaultUnlocked, currency, price, icon, picture, crossPromoType, addMoreCoins));
ENGINE_TYPE(CharacterManager, Engine::Component, FIELDS(characters, useAfterUnlock, crossPromoOrder, itemsNeedSort));

namespace {

using Parameters = CharacterManager::CharaterParameters;

// The id "racer" gives the key "char_u_racer"; changing an id therefore loses the player's unlock.
std::string UnlockedKey(const Parameters& character) {
    return fmt::format(CharacterManager::UnlockedKeyScheme, character.prefsName);
}

/// Promoted-app characters first, then the store's order.
int CharaterParametersAscendingComparer(const Parameters& x, const Parameters& y) {
    if (x.ItsCrossPromo() != y.ItsCrossPromo()) {
        return x.ItsCrossPromo() ? -1 : 1;
    }
    return OwnedItems::ComparePrices(x, y);
}

}  // namespace

bool Parameters::IsUnlocked() const {
    return OwnedItems::IsUnlocked(isDefaultUnlocked, UnlockedKey(*this));
}

void Parameters::SetIsUnlocked(bool /*value*/) {
    // An unlocked character stops here, so the unlock event is not raised for it again.
    if (IsUnlocked()) {
        return;
    }
    Engine::Store::SetInt(UnlockedKey(*this), 1);
    CharacterManager::CharacterUnlockedEvent.Raise(*this);
}

bool Parameters::IsSelected() const {
    return CharacterManager::IsInstanceNotNull() && CharacterManager::Instance()->IsCharacterSelected(this);
}

bool Parameters::IsAvailableToBuy() const {
    if (IsUnlocked() || isDefaultUnlocked) {
        return false;
    }
    // A promoted-app character skips the wallet check, because its price is only a sort key.
    return ItsCrossPromo() || OwnedItems::CanAfford(currency, price);
}

bool Parameters::IsCrossPromoAvailable() const {
    return ItsCrossPromo() && DisplayAppCrossPromo::IsUrlIconAvailable(crossPromoType) && !QSPluginsBinding::isInReview;
}

bool Parameters::TryUnlock() {
    if (ItsCrossPromo()) {
        // It stays locked until the player comes back from the app's page.
        DisplayAppController::DisplayAppPage(crossPromoType, "character_unlock");
        // True here means that the page was opened, not that the character is unlocked;
        // UnlockCharacterByCrossPromo does that later.
        return true;
    }
    return OwnedItems::Buy(currency, price, [this] { SetIsUnlocked(true); });
}

const Engine::Sprite& Parameters::Icon() {
    // A texture set beforehand wins over `picture`. If loading yields no texture, the next call
    // tries again.
    if (!icon.texture && !picture.empty()) {
        icon.texture = UiPicture::Load(picture, CharacterManager::kPicturePixels);
    }
    return icon;
}

void CharacterManager::OnCreate() {
    SceneSingleton::OnCreate();
    // Sorts the roster now, so that front() below is the first entry in the final order.
    Characters();
    const bool anyDefault = std::any_of(characters.begin(), characters.end(),
                                        [](const Parameters& character) { return character.isDefaultUnlocked; });
    if (!anyDefault && !characters.empty()) {
        characters.front().isDefaultUnlocked = true;  // In memory only: the roster always has a free rider.
    }
    DisplayAppController::AppDisplayedEvent.Add(*this, &CharacterManager::UnlockCharacterByCrossPromo);
}

void CharacterManager::OnDestroy() {
    DisplayAppController::AppDisplayedEvent.Remove(*this, &CharacterManager::UnlockCharacterByCrossPromo);
}

std::vector<Parameters>& CharacterManager::Characters() {
    if (itemsNeedSort) {
        SortCharacters();
    }
    return characters;
}

void CharacterManager::SortCharacters() {
    for (auto& character : characters) {
        if (character.ItsCrossPromo()) {
            // Replaces the authored price with the app's place in `crossPromoOrder`, before the
            // sort reads it. An app listed second gives 1, so its character follows that of the
            // app listed first.
            character.price = CrossPromoOrderIndex(character.crossPromoType);
        }
    }
    std::sort(characters.begin(), characters.end(),
              [](const Parameters& x, const Parameters& y) { return CharaterParametersAscendingComparer(x, y) < 0; });
    itemsNeedSort = false;
}

Parameters* CharacterManager::GetSelectedCharacter() {
    auto& roster = Characters();
    if (roster.empty()) {
        return nullptr;
    }
    // A stored id that is no longer in the roster matches nothing and leads to the fallbacks. They
    // are only returned here; SelectCharacter is what stores them.
    const std::string& selected = SelectedCharacterPrefsName();
    for (auto& character : roster) {
        if (character.prefsName == selected) {
            return &character;
        }
    }
    if (auto* fallback = FirstDefaultUnlocked()) {
        return fallback;
    }
    return &roster.front();
}

// Null as well when no entry has the flag, which OnCreate prevents for a filled roster by setting
// it on the first one.
Parameters* CharacterManager::FirstDefaultUnlocked() {
    for (auto& character : Characters()) {
        if (character.isDefaultUnlocked) {
            return &character;
        }
    }
    return nullptr;
}

bool CharacterManager::SelectCharacter(Parameters* character, bool force) {
    if (!character) {
        return false;
    }
    // After a failed load there is no current character, so the same one can be chosen again
    // without force.
    if (!force && currentCharacterParameters_ && currentCharacterParameters_->Equals(*character)) {
        return false;
    }
    // A forced choice of the current character raises both events for it, false and then true.
    if (currentCharacterParameters_) {
        CharacterSelectedStateEvent.Raise(*currentCharacterParameters_, false);
    }
    SetSelectedCharacterPrefsName(character->prefsName);
    // The loaded state is reset before the event: a subscriber may finish loading inside Raise,
    // and a later reset would wipe its result.
    isCharacterContaignerLoaded_ = false;
    currentCharacterContaigner_ = {};
    currentCharacterParameters_ = character;
    CharacterSelectedStateEvent.Raise(*character, true);
    return true;
}

// Compares with the stored choice, not with the character now riding; after a failed load the two
// differ.
bool CharacterManager::IsCharacterSelected(const Parameters* character) {
    return character && character->prefsName == SelectedCharacterPrefsName();
}

const std::string& CharacterManager::SelectedCharacterPrefsName() {
    // The store is read once, and later calls use the copy kept here.
    if (!selectedPrefsNameRead_) {
        selectedPrefsName_ = Engine::Store::GetString(SelectedKey, "");
        selectedPrefsNameRead_ = true;
    }
    return selectedPrefsName_;
}

void CharacterManager::SetSelectedCharacterPrefsName(const std::string& prefsName) {
    if (prefsName == selectedPrefsName_) {
        return;
    }
    selectedPrefsName_ = prefsName;
    selectedPrefsNameRead_ = true;
    Engine::Store::SetString(SelectedKey, prefsName);
}

bool CharacterManager::TryUnlockCharacter(Parameters* character) {
    if (!character) {
        return false;
    }
    const bool ok = character->TryUnlock();
    // For a promoted app, success only means that its page opened, so selecting here would put a
    // locked character on the rider.
    if (ok && useAfterUnlock && !character->ItsCrossPromo()) {
        SelectCharacter(character, false);
    }
    return ok;
}

void CharacterManager::UnlockCharacterByCrossPromo(DisplayAppEnumType app) {
    // Ordinary characters carry NONE as their app, so without this check the first of them would
    // be unlocked for free.
    if (app == DisplayAppEnumType::NONE) {
        return;
    }
    for (auto& character : Characters()) {
        if (character.crossPromoType == app) {
            character.UnlockByCrossPromo();
            if (useAfterUnlock) {
                SelectCharacter(&character, false);
            }
            // Stops at the first match: one visit unlocks one character, even if several share the
            // app.
            return;
        }
    }
}

bool CharacterManager::CanAddMoreCoins() {
    const auto* selected = GetSelectedCharacter();
    if (!selected || !selected->ItsCrossPromo()) {
        return false;
    }
    for (const auto& character : Characters()) {
        // The answer comes from the first entry in roster order with the rider's app, which need
        // not be the rider's own entry.
        if (character.crossPromoType == selected->crossPromoType) {
            return character.addMoreCoins;
        }
    }
    return false;
}

int CharacterManager::CrossPromoOrderIndex(DisplayAppEnumType app) {
    auto found = std::find(crossPromoOrder.begin(), crossPromoOrder.end(), app);
    if (found == crossPromoOrder.end()) {
        // An unlisted app joins the end and keeps that place: with two apps listed, it gets 2.
        crossPromoOrder.push_back(app);
        return static_cast<int>(crossPromoOrder.size()) - 1;
    }
    return static_cast<int>(found - crossPromoOrder.begin());
}

void CharacterManager::CharacterLoaded(CharacterContaigner* container) {
    // The flag and the container are set before the event, so subscribers can read both from the
    // roster.
    isCharacterContaignerLoaded_ = true;
    currentCharacterContaigner_ =
        container ? Engine::Ref<CharacterContaigner>(*container) : Engine::Ref<CharacterContaigner>{};
    CharacterLoadedEvent.Raise(container);
}

void CharacterManager::CharacterLoadedFail() {
    isCharacterContaignerLoaded_ = false;
    currentCharacterContaigner_ = {};
    // Leaves the way open for the loader's fallback, which acts only while no character is
    // current. The stored choice stays until another character is selected.
    currentCharacterParameters_ = nullptr;
}

CharacterContaigner* CharacterManager::CurrentCharacterContaigner() const {
    return currentCharacterContaigner_.Get();
}

// Changes only the reference; the loaded flag stays as it is and no event is raised.
void CharacterManager::SetCurrentCharacterContaigner(CharacterContaigner* value) {
    currentCharacterContaigner_ = value ? Engine::Ref<CharacterContaigner>(*value) : Engine::Ref<CharacterContaigner>{};
}
