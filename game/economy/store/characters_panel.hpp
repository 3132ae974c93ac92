#pragma once
// The store's character tab: one button per character of the roster, showing whether it is locked, affordable,
// unlocked or riding, and buying or choosing it on a tap. It also makes the two buttons of the first-run choice.

#include <vector>

#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"
#include "game/characters/character_manager.hpp"
#include "game/economy/store/selectable_item_button.hpp"
#include "game/flow/scene_singleton.hpp"

namespace Engine {
class ScrollRect;
class SceneObject;
class Transform;
}  // namespace Engine

/// One character of the store: its icon, price, badges and state, and what a tap on it does.
class CharacterSelectButton : public SelectableItemButton {
public:
    /// The price shown in one currency; a promoted app's character shows none.
    class CurrencyView : public StoreItemPriceView {
    public:
        void RefreshPrice(const CharacterManager::CharaterParameters& character);
    };
    /// Objects that belong to one promoted app.
    class SourceObjectGroup {
    public:
        DisplayAppEnumType crossPromoType = DisplayAppEnumType::NONE;
        std::vector<Engine::Ref<Engine::SceneObject>> objects;

        void EnableForSource(DisplayAppEnumType source);
        void DisableObjects();
        void CleanUp();
    };

    std::vector<CurrencyView> currencyViews;
    Engine::Ref<Engine::SceneObject> badgesParent;
    std::vector<Engine::Ref<Engine::SceneObject>> badgesMoreCoins;
    std::vector<SourceObjectGroup> sourceGroups;
    Engine::Ref<Engine::SceneObject> lockedCrossPromoContent;
    std::vector<Engine::Ref<Engine::SceneObject>> crossPromoObjects;

    void Init(int index, CharacterManager::CharaterParameters& character);
    void RefreshButton();
    void CleanUp();
    void ButtonClicked() override;
    bool ItemAvailableToBuy() const override;
    CharacterManager::CharaterParameters* characterParams() const { return characterParams_; }

private:
    CharacterManager::CharaterParameters* characterParams_ = nullptr;
};

/// The character tab of the store.
class CharactersPanel : public SceneSingleton<CharactersPanel> {
public:
    Engine::Ref<CharacterSelectButton> originButton;  ///< The first button, copied for the others.
    Engine::Ref<CharacterManager> characterManager;

    /// Where objects taken out of buttons are parked, never destroyed.
    static Engine::Transform& TrashParent();

    void RefreshButtons();
    /// Characters that can be bought now.
    int GetAvailableCount() const;
    /// The first two characters that are not promoted apps' become free, in memory only.
    void InitTwoFirstCharacters();
    /// The first-run choice buttons, made under `parent` on the first call.
    std::vector<Engine::Ref<Engine::Transform>> GetInstanceOfTwoFirstButtons(Engine::Transform* parent);

    void CharacterSelected(CharacterManager::CharaterParameters& character, bool selected);
    void CharacterUnlocked(CharacterManager::CharaterParameters& character);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void BuildButtons();

    std::vector<Engine::Ref<CharacterSelectButton>> characterButtons;
    Engine::Ref<Engine::ScrollRect> scrollRect;
    std::vector<CharacterManager::CharaterParameters*> charactersForFirstChooseScreen;
    std::vector<Engine::Ref<CharacterSelectButton>> characterButtonsOnFirstChooseScreen;
    std::vector<Engine::Ref<Engine::Transform>> characterButtonsOnFirstChooseScreenTrans;
    static inline Engine::Ref<Engine::SceneObject> trashParent_;
};
