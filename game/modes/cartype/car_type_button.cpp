/*
 * Copies one template button per offered vehicle and keeps the shop badge up to date, both driven
 * by the shared events of CarTypeController. LevelCreated fills the row with buttons that can't be
 * tapped yet, and LevelStarted opens them. A tap goes to ChangeCar, and the highlight then waits
 * for the CarTypeChangedEvent that answers it, so a refused switch changes nothing on screen. The
 * events belong to the class and not to a race object, so each listener takes its handlers off
 * again when it is destroyed.
 */
#include "game/modes/cartype/car_type_button.hpp"

#include <algorithm>

#include "engine/core/format.hpp"
#include "engine/core/type.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/selectable.hpp"
#include "game/economy/store/car_select_button.hpp"
#include "game/economy/wallet/coins_manager.hpp"
#include "game/modes/cartype/car_type.hpp"

ENGINE_TYPE(CarTypeButton, Engine::Component,
            FIELDS(carTypeEnum, button, selectedObject, image, imageTall, carTypeEnumTall, carTrans),
            METHODS(ButtonClick));
ENGINE_TYPE(CarTypeButtonController, Engine::Component, FIELDS(originalButton, buttonsParent), METHODS(SetZeroPos));
ENGINE_TYPE(CarShopBadge, Engine::Component, FIELDS(badgeObjects));

// One button

Engine::Sprite CarTypeButton::ButtonSprite() const {
    return image ? image->sprite : Engine::Sprite{};
}

// Both images take the sprite, whichever of them Init left visible. The sprite is a plain field,
// so SetVerticesDirty has to follow to have the image rebuilt.
void CarTypeButton::SetButtonSprite(const Engine::Sprite& sprite) {
    if (image) {
        image->sprite = sprite;
        image->SetVerticesDirty();
    }
    if (imageTall) {
        imageTall->sprite = sprite;
        imageTall->SetVerticesDirty();
    }
}

void CarTypeButton::OnCreate() {
    if (!button) {
        button = GetComponent<Engine::Button>();
    }
    if (button) {
        button->onClick.Handlers().Add(*this, &CarTypeButton::ButtonClick);
    }
    CarTypeController::CarTypeChangedEvent.Add(*this, &CarTypeButton::CarTypeChanged);
}

void CarTypeButton::OnDestroy() {
    if (button) {
        button->onClick.Handlers().RemoveAllOf(*this);
    }
    CarTypeController::CarTypeChangedEvent.RemoveAllOf(*this);
}

void CarTypeButton::Init(CarType* car) {
    if (button) {
        button->SetInteractable(false);
    }
    // Copies come from a template that the row has switched off, so each one has to be switched on
    // here.
    object().SetActive(true);
    // CreateLevel raises CarTypeChangedEvent before LevelCreatedEvent, so the starting vehicle
    // gets no highlight at this point; EnableButton sets it when the race starts.
    ShowSelection(false);
    carTypeEnum = car ? car->MyCarType() : CarTypeEnum::None;
    auto* race = CarTypeController::Instance();
    const auto sprite = race ? race->GetSprite(carTypeEnum) : Engine::Sprite{};
    if (image) {
        image->sprite = sprite;
        image->SetVerticesDirty();
    }
    if (imageTall) {
        imageTall->sprite = sprite;
        imageTall->SetVerticesDirty();
        // With a tall image at hand exactly one of the two images stays enabled: a type listed in
        // carTypeEnumTall shows the tall one, another type the normal one.
        const bool tall = std::find(carTypeEnumTall.begin(), carTypeEnumTall.end(), carTypeEnum) != carTypeEnumTall.end();
        if (image) {
            image->SetEnabled(!tall);
        }
        imageTall->SetEnabled(tall);
    }
}

void CarTypeButton::EnableButton(bool selected) {
    if (button) {
        button->SetInteractable(true);
    }
    ShowSelection(selected);
}

namespace {

/// Stores a shown state kept as -1 (never set), 0 or 1; whether it changed.
bool Changes(int& shown, bool value) {
    const int state = value ? 1 : 0;
    if (state == shown) {
        return false;
    }
    shown = state;
    return true;
}

}  // namespace

void CarTypeButton::ShowSelection(bool selected) {
    // The -1 start makes the first call count as a change even for false, so whatever state the
    // scene was saved with is overwritten once.
    if (!Changes(selected_, selected)) {
        return;
    }
    if (selectedObject) {
        selectedObject->SetActive(selected);
    }
}

// Every button hears the same event, so one raise clears the old highlight and sets the new one.
void CarTypeButton::CarTypeChanged(CarType* car, bool /*perfect*/, int /*count*/) {
    ShowSelection(car && car->MyCarType() == carTypeEnum);
}

void CarTypeButton::ButtonClick() {
    if (auto* race = CarTypeController::Instance()) {
        // Unforced, so the race turns it down while no game runs or when this type is already
        // driven.
        race->ChangeCar(carTypeEnum, false);
    }
}

// The row

void CarTypeButtonController::OnCreate() {
    if (originalButton) {
        if (!buttonsParent) {
            buttonsParent = originalButton->transform().Parent();
        }
        originalButton->object().SetActive(false);
    }
    buttons_.clear();
    buttons_.reserve(8);
    CarTypeController::LevelCreatedEvent.Add(*this, &CarTypeButtonController::LevelCreated);
    CarTypeController::LevelStartedEvent.Add(*this, &CarTypeButtonController::LevelStarted);
}

void CarTypeButtonController::OnDestroy() {
    CarTypeController::LevelCreatedEvent.RemoveAllOf(*this);
    CarTypeController::LevelStartedEvent.RemoveAllOf(*this);
}

void CarTypeButtonController::LevelCreated(CarType* /*player*/, CarType* /*opponent*/,
                                           const std::vector<Engine::Ref<CarType>>& cars) {
    if (!originalButton) {
        return;
    }
    for (size_t i = 0; i < cars.size(); ++i) {
        // Buttons of an earlier level are used again: with two in the row and three vehicles
        // offered, one copy is made and all three go through Init.
        if (i >= buttons_.size()) {
            auto* parent = buttonsParent ? &buttonsParent->object() : originalButton->object().Parent();
            auto& copy = Engine::SceneObject::Copy(originalButton->object(), parent);
            copy.SetName(Engine::Format("{0}{1}", originalButton->object().Name(), i));  // One name a slot.
            buttons_.emplace_back(copy.GetComponent<CarTypeButton>());
        }
        if (buttons_[i]) {
            buttons_[i]->Init(cars[i].Get());
        }
    }
}

void CarTypeButtonController::LevelStarted(CarType* player, CarType* /*opponent*/,
                                           const std::vector<Engine::Ref<CarType>>& cars) {
    // A level may offer fewer vehicles than there are buttons left from an earlier one.
    for (size_t i = 0; i < buttons_.size() && i < cars.size(); ++i) {
        if (buttons_[i]) {
            buttons_[i]->EnableButton(player != nullptr && player == cars[i].Get());
        }
    }
}

void CarTypeButtonController::SetZeroPos() {
    transform().SetLocalPosition(Engine::Vec3::Zero());
}

// The shop badge

void CarShopBadge::OnStart() {
    CarTypeController::CarUnlockedEvent.Add(*this, &CarShopBadge::CarUnlocked);
    if (auto* shopButton = GetComponent<UI::CarSelect::CarSelectButton>()) {
        onShopButton_ = true;
        if (auto* race = CarTypeController::Instance()) {
            for (const auto& entry : race->CarParams()) {
                if (entry.carType == shopButton->carTypeEnum()) {
                    // This is a copy of the race's entry, which is why CarUnlocked has to set the
                    // unlocked flag on it separately.
                    carButtonParam_ = entry;
                }
            }
        }
    }
    ready_ = true;
    Refresh();
}

// Nothing here listens to the wallet, so a changed balance shows after the next enabling, unlock
// or outside call of Refresh.
void CarShopBadge::OnEnable() {
    Refresh();
}

void CarShopBadge::OnDestroy() {
    CarTypeController::CarUnlockedEvent.RemoveAllOf(*this);
}

void CarShopBadge::CarUnlocked(CarTypeEnum type) {
    if (onShopButton_ && carButtonParam_.carType == type) {
        carButtonParam_.SetIsUnlocked(true);
    }
    Refresh();
}

bool CarShopBadge::CanShow(const CarTypeParams& entry) const {
    auto* wallet = CoinsManager::Instance();
    return !entry.IsUnlocked() && wallet && wallet->HasCoins(entry.coinsPrice, false, false);
}

void CarShopBadge::Refresh() {
    // OnEnable can come before OnStart, when it isn't yet known whether this badge sits on a shop
    // button; refreshing then would judge all types instead of one.
    if (!ready_) {
        return;
    }
    if (onShopButton_) {
        ShowBadge(CanShow(carButtonParam_));
        return;
    }
    auto* race = CarTypeController::Instance();
    const bool any = race && std::any_of(race->CarParams().begin(), race->CarParams().end(),
                                         [&](const CarTypeParams& entry) { return CanShow(entry); });
    ShowBadge(any);
}

void CarShopBadge::ShowBadge(bool shown) {
    if (!Changes(shown_, shown)) {
        return;
    }
    for (const auto& badge : badgeObjects) {
        if (badge) {
            badge->SetActive(shown);
        }
    }
}
