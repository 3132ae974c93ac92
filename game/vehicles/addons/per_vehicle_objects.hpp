#pragma once
// Objects, positions and sizes that change with the vehicle the player picked.

#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"
#include "game/vehicles/roster/new_car_counter_manager.hpp"

namespace Engine {
class SceneObject;
class Transform;
}  // namespace Engine

/// Shows the one child named after the selected vehicle, or the children named "Other" when none is.
class SuperheroActivator : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::SceneObject>> childs;

protected:
    void OnEnable() override;
};

/// Moves a node and switches objects for the vehicles named in its lists, so that one template fits them all.
class CustomCarAction : public Engine::Component {
public:
    struct CustomAction {
        std::vector<std::string> triggerOnCarNames;
        Engine::Vec3 customLocPos;
        Engine::Vec3 customLocRot;  ///< Euler degrees.
        Engine::Vec3 customLocScale = Engine::Vec3::One();
    };
    struct CustomObjectAction {
        bool itsDefault = false;  ///< Applied when no action names the vehicle.
        std::vector<std::string> triggerOnCarNames;
        std::vector<Engine::Ref<Engine::SceneObject>> enableObjects;
        std::vector<Engine::Ref<Engine::SceneObject>> disableObjects;
        void SetObject(bool state);
    };

    std::vector<CustomAction> customActions;
    std::vector<CustomObjectAction> customObjectActions;

    void SelectedCar(const NewCarCounterManager::CarSettings& carSettings);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    Engine::Vec3 defLocPos;
    Engine::Vec3 defLocRot;
    Engine::Vec3 defLocScale = Engine::Vec3::One();
};

/// Hides objects that a wide vehicle would not fit through, and shows their wide replacements.
class DisableOnWideVehicles : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::SceneObject>> toDisable;
    std::vector<Engine::Ref<Engine::SceneObject>> toEnable;

    void SelectedCar(const NewCarCounterManager::CarSettings& carSettings);
    void SetObject(bool itsWide);

protected:
    void OnCreate() override;
    void OnDestroy() override;
};
