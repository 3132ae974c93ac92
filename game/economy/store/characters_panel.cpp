#include "game/economy/store/characters_panel.hpp"

#include <cmath>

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

constexpr float kIconPhaseStep = 0.25f;  ///< Seconds of tween phase between neighbouring buttons.
constexpr int kFirstChoiceCount = 2;

void SetActive(std::vector<Engine::Ref<Engine::SceneObject>>& objects, bool active) {
    for (auto& object : objects) {
        if (object) {
            object->SetActive(active);
        }
    }
}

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

/// Neighbouring buttons' tweens start a quarter second apart.
void PhaseTween(AnimatedObject* tween, int index) {
    if (tween) {
        const float duration = tween->AnimDuration();
        const float offset = duration > 0 ? std::fmod(static_cast<float>(index) * kIconPhaseStep, duration) : 0;
        tween->SetDeltaStartTime(duration - offset);
    }
}

void PlayClip(SfxManager::ClipType clip) {
    if (auto* sfx = SfxManager::Instance()) {
        sfx->PlaySound(clip);
    }
}

}  // namespace

void CharacterSelectButton::CurrencyView::RefreshPrice(const CharacterManager::CharaterParameters& character) {
    const int state = character.currency == currencyType && !character.ItsCrossPromo() ? 1 : 0;
    if (state == currentState) {
        return;
    }
    currentState = state;
    SetActive(content, state == 1);
    for (auto& text : price) {
        if (text) {
            text->SetText(Engine::Format("{0:N0}", character.price));
        }
    }
}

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

void CharacterSelectButton::Init(int index, CharacterManager::CharaterParameters& character) {
    index_ = index;
    // A button copied from a bound one starts afresh: every look is applied for its own item.
    lastUnlockedState = -1;
    lastSelectedState = -1;
    for (auto& view : currencyViews) {
        view.currentState = -1;
    }
    characterParams_ = &character;
    if (icon) {
        icon->sprite = character.icon;
        icon->SetVerticesDirty();
        icon->SetEnabled(character.icon.texture != nullptr);
        PhaseTween(iconAnim.Get(), index);
        PhaseTween(iconShadowAnim.Get(), index);
    }
    const bool promoted = character.ItsCrossPromo();
    if (badgesParent) {
        badgesParent->SetActive(promoted);
    }
    SetActive(badgesMoreCoins, promoted && character.addMoreCoins);
    SetActive(crossPromoObjects, promoted);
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
    if (button) {
        defaultButtonGraphics = button->targetGraphic;
        button->onClick.Handlers().Add(*this, &CharacterSelectButton::ButtonClicked);
    }
}

void CharacterSelectButton::CleanUp() {
    if (characterParams_ && characterParams_->ItsCrossPromo()) {
        return;
    }
    Park(crossPromoObjects);
    for (auto& group : sourceGroups) {
        group.CleanUp();
    }
}

void CharacterSelectButton::RefreshButton() {
    if (!characterParams_) {
        return;
    }
    auto& character = *characterParams_;
    SetActive(availableObjects, character.IsAvailableToBuy());
    const int unlocked = character.IsUnlockedInt();
    if (unlocked != lastUnlockedState) {
        lastUnlockedState = unlocked;
        SetActive(lockedObjects, unlocked == 0);
        SetActive(unlockedObjects, unlocked == 1);
    }
    const int selected = character.IsSelectedInt();
    if (selected != lastSelectedState) {
        lastSelectedState = selected;
        SetActive(unselectedObjects, selected == 0);
        SetActive(selectedObjects, selected == 1);
    }
    if (button) {
        Engine::Ref<Engine::Graphic> graphic =
            unlocked == 0 ? lockedButtonGraphics : (selected == 1 ? selectedButtonGraphics : unselectedButtonGraphics);
        button->targetGraphic = graphic ? graphic : defaultButtonGraphics;
    }
    for (auto& view : currencyViews) {
        view.RefreshPrice(character);
    }
    if (lockedCrossPromoContent) {
        lockedCrossPromoContent->SetActive(character.ItsCrossPromo() && unlocked == 0);
    }
}

void CharacterSelectButton::ButtonClicked() {
    auto* manager = CharacterManager::Instance();
    if (!characterParams_ || !manager) {
        return;
    }
    const bool sounds = buttonClipUnlocked != SfxManager::ClipType::flag;
    if (!characterParams_->IsUnlocked()) {
        if (sounds) {
            PlayClip(buttonClipLocked);
        }
        manager->TryUnlockCharacter(characterParams_);
        return;
    }
    if (!manager->SelectCharacter(characterParams_)) {
        PlayClip(SfxManager::ClipType::buttonInactive);
    } else if (sounds) {
        PlayClip(buttonClipUnlocked);
    }
}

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
    SceneSingleton::OnCreate();
    if (auto* scroll = FindInChildren<Engine::ScrollRect>(true)) {
        scrollRect = Engine::Ref<Engine::ScrollRect>(*scroll);
    }
    if (!characterManager) {
        if (auto* manager = CharacterManager::Instance()) {
            characterManager = Engine::Ref<CharacterManager>(*manager);
        }
    }
    BuildButtons();
    CharacterManager::CharacterSelectedStateEvent.Add(*this, &CharactersPanel::CharacterSelected);
    CharacterManager::CharacterUnlockedEvent.Add(*this, &CharactersPanel::CharacterUnlocked);
}

void CharactersPanel::OnDestroy() {
    CharacterManager::CharacterSelectedStateEvent.Remove(*this, &CharactersPanel::CharacterSelected);
    CharacterManager::CharacterUnlockedEvent.Remove(*this, &CharactersPanel::CharacterUnlocked);
}

void CharactersPanel::BuildButtons() {
    if (!originButton || !characterManager) {
        return;
    }
    originButton->object().SetActive(false);
    auto& roster = characterManager->Characters();
    Engine::SceneObject* parent = originButton->object().Parent();
    for (size_t i = 0; i < roster.size(); ++i) {
        CharacterSelectButton* made = originButton.Get();
        if (i > 0) {
            made = Engine::SceneObject::Copy(originButton->object(), parent).GetComponent<CharacterSelectButton>();
        }
        made->Init(static_cast<int>(i), roster[i]);
        made->object().SetActive(true);
        characterButtons.emplace_back(*made);
    }
    for (auto& made : characterButtons) {
        made->CleanUp();
    }
}

void CharactersPanel::RefreshButtons() {
    for (auto& made : characterButtons) {
        if (made) {
            made->RefreshButton();
        }
    }
    for (auto& made : characterButtonsOnFirstChooseScreen) {
        if (made) {
            made->RefreshButton();
        }
    }
}

int CharactersPanel::GetAvailableCount() const {
    int count = 0;
    for (const auto& made : characterButtons) {
        if (made && made->characterParams() && made->characterParams()->IsAvailableToBuy()) {
            ++count;
        }
    }
    return count;
}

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
        made->Init(static_cast<int>(k), *charactersForFirstChooseScreen[k]);
        made->CleanUp();
        characterButtonsOnFirstChooseScreen.emplace_back(*made);
        characterButtonsOnFirstChooseScreenTrans.emplace_back(copy.transform());
    }
    return characterButtonsOnFirstChooseScreenTrans;
}

void CharactersPanel::CharacterSelected(CharacterManager::CharaterParameters& /*character*/, bool /*selected*/) {
    RefreshButtons();
}

void CharactersPanel::CharacterUnlocked(CharacterManager::CharaterParameters& /*character*/) {
    RefreshButtons();
}
