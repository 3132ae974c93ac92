/*
 * Fills the character tab from the roster, with the original button serving the first character
 * and copies serving the rest. Buttons read price and state from their roster entry at every
 * refresh and hand taps to CharacterManager. Its selected and unlocked events come back to the
 * panel, which then redraws the tab's buttons and the first-choice ones together. Objects a button
 * has no use for are moved under a shared inactive holder.
 */
#include "game/economy/store/characters_panel.hpp"

#include "engine/core/format.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"
#include "game/screens/animated_object.hpp"

ENGINE_TYPE(CharacterSelectButton::CurrencyView, Engine::NoBase, FIELDS(currencyType, content, price));
ENGINE_TYPE(CharacterSelectButton::SourceObjectGroup, Engine::NoBase, FIELDS(crossPromoType, objects));
ENGINE_TYPE(CharacterSelectButton, Engine::Component,
            FIELDS(button, icon, buttonClipUnlocked, buttonClipLocked, iconAnim, iconShadowAnim, lockedButtonGraphics,
                   selectedButtonGraphics, unselectedButtonGraphics, availableObjects, lockedObjects, unlockedObjects,
                   selectedObjects, unselectedObjects, currencyViews, badgesParent, badgesMoreCoins, sourceGroups,
                   lockedCrossPromoContent, crossPromoObjects),
            METHODS(ButtonClicked));
ENGINE_TYPE(CharactersPanel, Engine::Component, FIELDS(originButton, characterManager));

namespace {

constexpr int kFirstChoiceCount = 2;

void Park(Engine::SceneObject* object) {
    if (object) {
        object->transform().SetParent(&CharactersPanel::TrashParent(), true);
    }
}

void Park(std::vector<Engine::Ref<Engine::SceneObject>>& objects) {
    for (auto& object : objects) {
        Park(object.Get());
    }
}

}  // namespace

// Called on every view of the button, so the one whose currency matches shows the price and the
// others are told not to.
void CharacterSelectButton::CurrencyView::RefreshPrice(const CharacterManager::CharaterParameters& character) {
    ShowPrice(character.currency == currencyType && !character.ItsCrossPromo(), character.price);
}

// A group whose own type is NONE is parked whatever the source, so a group left unset in the scene
// doesn't appear.
void CharacterSelectButton::SourceObjectGroup::EnableForSource(DisplayAppEnumType source) {
    if (crossPromoType != DisplayAppEnumType::NONE && crossPromoType == source) {
        SetActive(objects, true);
    } else {
        Park(objects);
    }
}

void CharacterSelectButton::SourceObjectGroup::DisableObjects() {
    SetActive(objects, false);
}

void CharacterSelectButton::SourceObjectGroup::CleanUp() {
    Park(objects);
}

// Binds the button to one roster entry and sets up the parts that depend on whether it is
// promoted. What can change later, such as lock, price and selection, is left to RefreshButton.
void CharacterSelectButton::Init(int index, CharacterManager::CharaterParameters& character) {
    BindItem(index, character.Icon());
    for (auto& view : currencyViews) {
        // Reset before the RefreshButton call below, so the first ShowPrice starts from -1 and not
        // from a state left by an earlier Init.
        view.currentState = -1;
    }
    // The entry's address is kept, not a copy, so the roster entry must stay where it is for as
    // long as the button uses it.
    characterParams_ = &character;
    object().SetName(character.prefsName);  // Told from its copies by the character it shows.
    const bool promoted = character.ItsCrossPromo();
    if (badgesParent) {
        badgesParent->SetActive(promoted);
    }
    SetActive(badgesMoreCoins, promoted && character.addMoreCoins);
    SetActive(crossPromoObjects, promoted);
    // All groups go off first; a promoted character then gets its matching group back, while an
    // ordinary one keeps them off until CleanUp parks them.
    for (auto& group : sourceGroups) {
        group.DisableObjects();
    }
    if (promoted) {
        if (!crossPromoObjects.empty() && crossPromoObjects.front()) {
            PhaseTween(crossPromoObjects.front()->GetComponent<AnimatedObject>(), index);
        }
        for (auto& group : sourceGroups) {
            group.EnableForSource(character.crossPromoType);
        }
    }
    RefreshButton();
    ListenToTaps();
}

// Strips the promotion parts from an ordinary button. A button that has no character yet counts as
// ordinary here.
void CharacterSelectButton::CleanUp() {
    if (characterParams_ && characterParams_->ItsCrossPromo()) {
        return;
    }
    Park(crossPromoObjects);
    for (auto& group : sourceGroups) {
        group.CleanUp();
    }
}

// Does nothing before Init. The unlocked value is read once and used for both the general state
// and the promotion lock, which shows just while a promoted character is still locked (0).
void CharacterSelectButton::RefreshButton() {
    if (!characterParams_) {
        return;
    }
    auto& character = *characterParams_;
    const int unlocked = character.IsUnlockedInt();
    ShowState(character.IsAvailableToBuy(), unlocked, character.IsSelectedInt());
    for (auto& view : currencyViews) {
        view.RefreshPrice(character);
    }
    if (lockedCrossPromoContent) {
        lockedCrossPromoContent->SetActive(character.ItsCrossPromo() && unlocked == 0);
    }
}

// Redraws nothing itself: the new look comes when the manager's events reach CharactersPanel.
void CharacterSelectButton::ButtonClicked() {
    auto* manager = CharacterManager::Instance();
    if (!characterParams_ || !manager) {
        return;
    }
    // A tap on a locked character only tries to unlock it. The return keeps the same tap from also
    // running the selection below.
    if (!characterParams_->IsUnlocked()) {
        PlayTapClip(false);
        manager->TryUnlockCharacter(characterParams_);
        return;
    }
    // A refused selection is answered with the inactive sound in place of the usual tap sound.
    if (!manager->SelectCharacter(characterParams_)) {
        PlayClip(SfxManager::ClipType::buttonInactive);
    } else {
        PlayTapClip(true);
    }
}

bool CharacterSelectButton::ItemAvailableToBuy() const {
    return characterParams_ && characterParams_->IsAvailableToBuy();
}

// Makes the holder on first need and turns it off before anything is parked under it. Without a
// panel instance it is created with no parent.
Engine::Transform& CharactersPanel::TrashParent() {
    if (!trashParent_) {
        auto* panel = Instance();
        auto& trash = Engine::SceneObject::Create("Trash", panel ? &panel->object() : nullptr);
        trash.SetActive(false);
        trashParent_ = Engine::Ref<Engine::SceneObject>(trash);
    }
    return trashParent_->transform();
}

void CharactersPanel::OnCreate() {
    // The base runs first because BuildButtons can reach TrashParent, which asks for Instance().
    SceneSingleton::OnCreate();
    if (auto* scroll = FindInChildren<Engine::ScrollRect>(true)) {
        scrollRect = Engine::Ref<Engine::ScrollRect>(*scroll);
    }
    // A manager assigned in the scene wins; the global one is only a fallback.
    if (!characterManager) {
        if (auto* manager = CharacterManager::Instance()) {
            characterManager = Engine::Ref<CharacterManager>(*manager);
        }
    }
    BuildButtons();
    // Subscribed after the buttons are built, so no refresh from these events runs on a
    // half-filled list.
    CharacterManager::CharacterSelectedStateEvent.Add(*this, &CharactersPanel::CharacterSelected);
    CharacterManager::CharacterUnlockedEvent.Add(*this, &CharactersPanel::CharacterUnlocked);
}

// The events are static and can outlive the panel, so its handlers have to be taken off here.
void CharactersPanel::OnDestroy() {
    CharacterManager::CharacterSelectedStateEvent.Remove(*this, &CharactersPanel::CharacterSelected);
    CharacterManager::CharacterUnlockedEvent.Remove(*this, &CharactersPanel::CharacterUnlocked);
}

void CharactersPanel::BuildButtons() {
    if (!originButton || !characterManager) {
        return;
    }
    // With an empty roster the loop never turns it back on, so the template stays hidden.
    originButton->object().SetActive(false);
    auto& roster = characterManager->Characters();
    Engine::SceneObject* parent = originButton->object().Parent();
    for (size_t i = 0; i < roster.size(); ++i) {
        // Entry 0 takes the original itself: a roster of three gives the original and two copies.
        CharacterSelectButton* made = originButton.Get();
        if (i > 0) {
            made = Engine::SceneObject::Copy(originButton->object(), parent).GetComponent<CharacterSelectButton>();
        }
        made->Init(static_cast<int>(i), roster[i]);
        made->object().SetActive(true);
        characterButtons.emplace_back(*made);
    }
    // Cleaning waits until the last copy is made. The original is also the template, and parking
    // its promotion objects earlier would take them away from copies still to come.
    for (auto& made : characterButtons) {
        made->CleanUp();
    }
}

void CharactersPanel::RefreshButtons() {
    RefreshItemButtons(characterButtons);
    RefreshItemButtons(characterButtonsOnFirstChooseScreen);
}

// Counts the tab's buttons alone; the first-choice buttons show the same characters and would be
// counted twice.
int CharactersPanel::GetAvailableCount() const {
    return CountItemsAvailableToBuy(characterButtons);
}

// Walks the roster in order and stops at two: promoted, A, B, C gives A and B. A shorter roster
// gives what it has. Once the list is filled, later calls change nothing.
void CharactersPanel::InitTwoFirstCharacters() {
    if (!charactersForFirstChooseScreen.empty() || !characterManager) {
        return;
    }
    for (auto& character : characterManager->Characters()) {
        if (character.ItsCrossPromo()) {
            continue;
        }
        character.isDefaultUnlocked = true;  // In memory only: the choice itself is stored when it is made.
        charactersForFirstChooseScreen.push_back(&character);
        if (static_cast<int>(charactersForFirstChooseScreen.size()) == kFirstChoiceCount) {
            break;
        }
    }
}

// Later calls return the buttons already made and ignore their `parent`. With a null parent the
// copies go beside the original button.
std::vector<Engine::Ref<Engine::Transform>> CharactersPanel::GetInstanceOfTwoFirstButtons(Engine::Transform* parent) {
    if (!characterButtonsOnFirstChooseScreenTrans.empty() || !originButton) {
        return characterButtonsOnFirstChooseScreenTrans;
    }
    InitTwoFirstCharacters();
    Engine::SceneObject* holder = parent ? &parent->object() : originButton->object().Parent();
    for (size_t k = 0; k < charactersForFirstChooseScreen.size(); ++k) {
        auto& copy = Engine::SceneObject::Copy(originButton->object(), holder);
        copy.SetActive(true);
        auto* made = copy.GetComponent<CharacterSelectButton>();
        // The index here is the place in the choice, 0 or 1, not the place in the roster.
        made->Init(static_cast<int>(k), *charactersForFirstChooseScreen[k]);
        made->CleanUp();
        characterButtonsOnFirstChooseScreen.emplace_back(*made);
        characterButtonsOnFirstChooseScreenTrans.emplace_back(copy.transform());
    }
    return characterButtonsOnFirstChooseScreenTrans;
}

// Everything is redrawn, since choosing one character also changes the look of the one chosen
// before.
void CharactersPanel::CharacterSelected(CharacterManager::CharaterParameters& /*character*/, bool /*selected*/) {
    RefreshButtons();
}

void CharactersPanel::CharacterUnlocked(CharacterManager::CharaterParameters& /*character*/) {
    RefreshButtons();
}
