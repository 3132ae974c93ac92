#include "game/economy/store/outfit_items_panel.hpp"

#include <cmath>

#include "engine/core/format.hpp"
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

namespace {

constexpr float kIconPhaseStep = 0.25f;  ///< Seconds of tween phase between neighbouring buttons.

void SetActive(std::vector<Engine::Ref<Engine::SceneObject>>& objects, bool active) {
    for (auto& object : objects) {
        if (object) {
            object->SetActive(active);
        }
    }
}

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

void OutfitSelectButton::CurrencyView::RefreshPrice(const Item& item) {
    const int state = item.currency == currencyType ? 1 : 0;
    if (state == currentState) {
        return;
    }
    currentState = state;
    SetActive(content, state == 1);
    for (auto& text : price) {
        if (text) {
            text->SetText(Engine::Format("{0:N0}", item.price));
        }
    }
}

void OutfitSelectButton::Init(int index, Item& item) {
    index_ = index;
    // A button copied from a bound one starts afresh: every look is applied for its own item.
    lastUnlockedState = -1;
    lastSelectedState = -1;
    for (auto& view : currencyViews) {
        view.currentState = -1;
    }
    itemParams_ = &item;
    if (icon) {
        icon->sprite = item.icon;
        icon->SetVerticesDirty();
        icon->SetEnabled(item.icon.texture != nullptr);
        PhaseTween(iconAnim.Get(), index);
        PhaseTween(iconShadowAnim.Get(), index);
    }
    RefreshButton();
    if (button) {
        defaultButtonGraphics = button->targetGraphic;
        button->onClick.Handlers().Add(*this, &OutfitSelectButton::ButtonClicked);
    }
}

void OutfitSelectButton::RefreshButton() {
    if (!itemParams_) {
        return;
    }
    auto& item = *itemParams_;
    SetActive(availableObjects, item.IsAvailableToBuy());
    const int unlocked = item.IsUnlockedInt();
    if (unlocked != lastUnlockedState) {
        lastUnlockedState = unlocked;
        SetActive(lockedObjects, unlocked == 0);
        SetActive(unlockedObjects, unlocked == 1);
    }
    const int selected = item.IsSelectedInt();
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
        view.RefreshPrice(item);
    }
}

void OutfitSelectButton::ButtonClicked() {
    auto* manager = OutfitManager::Instance();
    if (!itemParams_ || !manager) {
        return;
    }
    const bool sounds = buttonClipUnlocked != SfxManager::ClipType::flag;
    if (itemParams_->IsUnlocked()) {
        if (sounds) {
            PlayClip(buttonClipUnlocked);
        }
        manager->SwitchSelectionOutfitItem(itemParams_);
    } else {
        if (sounds) {
            PlayClip(buttonClipLocked);
        }
        manager->TryUnlockOutfitItem(itemParams_);
    }
}

void OutfitItemsPanel::OnCreate() {
    SceneSingleton::OnCreate();
    if (auto* scroll = FindInChildren<Engine::ScrollRect>(true)) {
        scrollRect = Engine::Ref<Engine::ScrollRect>(*scroll);
    }
    if (!outfitManager) {
        if (auto* manager = OutfitManager::Instance()) {
            outfitManager = Engine::Ref<OutfitManager>(*manager);
        }
    }
    BuildButtons();
    OutfitManager::OutfitItemSelectedEvent.Add(*this, &OutfitItemsPanel::OutfitItemSelected);
    OutfitManager::OutfitItemUnlockedEvent.Add(*this, &OutfitItemsPanel::OutfitItemUnlocked);
}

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
    for (auto group : groupOrders) {
        const auto& members = outfitManager->GetOutfitItemsByGroup(group);
        list.insert(list.end(), members.begin(), members.end());
    }
    Engine::SceneObject* parent = groupContaigner->Parent();
    // Slots are copied from the authored container; the pattern button leaves it first, so copies hold no twin.
    originButton->object().SetParent(parent, false);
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
        if (list[i]->groupType != group) {
            group = list[i]->groupType;
            container = &newContainer();
        }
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
    for (auto& made : outfitButtons) {
        if (made) {
            made->RefreshButton();
        }
    }
}

int OutfitItemsPanel::GetAvailableCount() const {
    int count = 0;
    for (const auto& made : outfitButtons) {
        if (made && made->itemParams() && made->itemParams()->IsAvailableToBuy()) {
            ++count;
        }
    }
    return count;
}

void OutfitItemsPanel::OutfitItemSelected(OutfitSelectButton::Item& /*item*/, bool /*selected*/) {
    RefreshButtons();
}

void OutfitItemsPanel::OutfitItemUnlocked(OutfitSelectButton::Item& /*item*/) {
    RefreshButtons();
}
