#pragma once
// What the store's character and outfit buttons share: an item's icon, the objects that show whether it is
// affordable, locked or unlocked, chosen or not, its price in each currency, and the clips of a tap.

#include <vector>

#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"
#include "game/characters/outfit_enums.hpp"
#include "game/presentation/sfx_manager.hpp"

namespace Engine {
class Button;
class Graphic;
class Image;
class SceneObject;
class Text;
struct Sprite;
}  // namespace Engine
class AnimatedObject;

/// The price of an item, shown only on the currency that pays it.
class StoreItemPriceView {
public:
    OutfitEnums::OutfitCurrencyEnum currencyType = OutfitEnums::OutfitCurrencyEnum::coins;
    std::vector<Engine::Ref<Engine::SceneObject>> content;
    std::vector<Engine::Ref<Engine::Text>> price;
    int currentState = -1;  ///< -1 until applied, then 0 or 1.

protected:
    /// Shows `content` when the item is paid in this view's currency, with its price written in.
    void ShowPrice(bool paidHere, int value);
};

/// A button of the store for one item that can be bought and then chosen. The looks of each state are applied only
/// when the state changes, so a refresh costs little.
class SelectableItemButton : public Engine::Component {
public:
    Engine::Ref<Engine::Button> button;
    Engine::Ref<Engine::Image> icon;
    SfxManager::ClipType buttonClipUnlocked = SfxManager::ClipType::bounceCartoon;  ///< `flag` keeps taps silent.
    SfxManager::ClipType buttonClipLocked = SfxManager::ClipType::fanfare;
    Engine::Ref<AnimatedObject> iconAnim;
    Engine::Ref<AnimatedObject> iconShadowAnim;
    Engine::Ref<Engine::Graphic> lockedButtonGraphics;
    Engine::Ref<Engine::Graphic> selectedButtonGraphics;
    Engine::Ref<Engine::Graphic> unselectedButtonGraphics;
    std::vector<Engine::Ref<Engine::SceneObject>> availableObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> lockedObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> unlockedObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> selectedObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> unselectedObjects;

    /// The item can be bought now.
    virtual bool ItemAvailableToBuy() const = 0;
    /// Buys or chooses the item.
    virtual void ButtonClicked() = 0;

    /// Sets or clears every object of `objects`.
    static void SetActive(std::vector<Engine::Ref<Engine::SceneObject>>& objects, bool active);
    /// Starts a tween of the button at `index` a quarter second of its phase after its neighbour's.
    static void PhaseTween(AnimatedObject* tween, int index);

protected:
    /// Starts afresh for the item at `index` of its tab: a button copied from a bound one carries its looks.
    void BindItem(int index, const Engine::Sprite& itemIcon);
    /// Remembers the button's own look and sends its taps to `ButtonClicked`.
    void ListenToTaps();
    /// Applies the looks of the item's state.
    void ShowState(bool available, int unlocked, int selected);
    /// The clip of a tap on a locked or unlocked item, unless the button is silent.
    void PlayTapClip(bool unlocked) const;
    static void PlayClip(SfxManager::ClipType clip);

    int index_ = -1;

private:
    Engine::Ref<Engine::Graphic> defaultButtonGraphics;
    int lastUnlockedState = -1;
    int lastSelectedState = -1;
};

/// Shows every button's item state again.
template <class ItemButton>
void RefreshItemButtons(std::vector<Engine::Ref<ItemButton>>& buttons) {
    for (auto& made : buttons) {
        if (made) {
            made->RefreshButton();
        }
    }
}

/// How many of the buttons' items can be bought now.
template <class ItemButton>
int CountItemsAvailableToBuy(const std::vector<Engine::Ref<ItemButton>>& buttons) {
    int count = 0;
    for (const auto& made : buttons) {
        if (made && made->ItemAvailableToBuy()) {
            ++count;
        }
    }
    return count;
}
