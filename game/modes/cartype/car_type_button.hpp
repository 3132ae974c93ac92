#pragma once
// The row of vehicle-type buttons of the car-type race, rebuilt for every level from one template, and the badge
// that marks the vehicle shop while a locked type can be bought with the coins at hand.

#include <vector>

#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"
#include "engine/ui/graphic.hpp"
#include "game/modes/car_type_controller.hpp"

namespace Engine {
class Button;
class SceneObject;
class Transform;
}  // namespace Engine

/// One vehicle type: tapping it asks the race for the switch; it shows which type is driven.
class CarTypeButton : public Engine::Component {
public:
    CarTypeEnum carTypeEnum = CarTypeEnum::None;
    Engine::Ref<Engine::Button> button;  ///< The one on this object when unset.
    Engine::Ref<Engine::SceneObject> selectedObject;
    Engine::Ref<Engine::Image> image;
    Engine::Ref<Engine::Image> imageTall;  ///< For the types of `carTypeEnumTall`.
    std::vector<CarTypeEnum> carTypeEnumTall;
    Engine::Ref<Engine::Transform> carTrans;

    Engine::Image* ButtonImage() const { return image.Get(); }
    Engine::Image* ButtonImageTall() const { return imageTall.Get(); }
    Engine::Sprite ButtonSprite() const;
    void SetButtonSprite(const Engine::Sprite& sprite);
    bool IsSelected() const { return selected_ == 1; }

    void Init(CarType* car);
    void EnableButton(bool selected);
    void ButtonClick();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void ShowSelection(bool selected);
    void CarTypeChanged(CarType* car, bool perfect, int count);

    int selected_ = -1;
};

/// Makes one button per vehicle type of the level from a template, and enables them when the race starts.
class CarTypeButtonController : public Engine::Component {
public:
    Engine::Ref<CarTypeButton> originalButton;
    Engine::Ref<Engine::Transform> buttonsParent;

    const std::vector<Engine::Ref<CarTypeButton>>& Buttons() const { return buttons_; }
    void SetZeroPos();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void LevelCreated(CarType* player, CarType* opponent, const std::vector<Engine::Ref<CarType>>& cars);
    void LevelStarted(CarType* player, CarType* opponent, const std::vector<Engine::Ref<CarType>>& cars);

    std::vector<Engine::Ref<CarTypeButton>> buttons_;
};

/// Shown while some locked type is affordable; on one shop button, while that button's type is.
class CarShopBadge : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::SceneObject>> badgeObjects;

    bool IsShown() const { return shown_ == 1; }
    void Refresh();

protected:
    void OnStart() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void CarUnlocked(CarTypeEnum type);
    bool CanShow(const CarTypeParams& entry) const;
    void ShowBadge(bool shown);

    bool ready_ = false;
    int shown_ = -1;
    bool onShopButton_ = false;
    CarTypeParams carButtonParam_;
};
