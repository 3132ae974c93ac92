#pragma once
// Scene glue around the player's vehicle and the tap-to-start intro: keyed anchors, objects that follow them, and
// the camera of the giant creature's level.

#include <string>

#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"
#include "game/vehicles/roster/new_car_counter_manager.hpp"

namespace Engine {
class SceneObject;
class Transform;
}  // namespace Engine

/// Marks an object with a key so that others find it, also inside the vehicle loaded at run time.
class GOTarget : public Engine::Component {
public:
    std::string key;

    /// The first anchor of the scene with exactly this key, inactive ones included; null when there is none.
    static Engine::Transform* FindTarget(const std::string& key);
};

/// Keeps its object at a target's position, found again by key whenever a vehicle is selected.
class GOFollow : public Engine::Component {
public:
    Engine::Ref<Engine::Transform> target;
    bool findByKey = false;
    std::string key;

protected:
    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    void SelectedCar(const NewCarCounterManager::CarSettings& car);
    void FindByKey();
};

/// The giant creature's level: the camera watches an authored target before the intro, the rider from the intro's
/// start, and the happy-ending figure is squared with the world at its end.
class KingKongLevel : public Engine::Component {
public:
    Engine::Ref<Engine::SceneObject> kingKong;      ///< The camera's target at start.
    Engine::Ref<Engine::SceneObject> cameraTarget;  ///< The camera's target until the intro starts.

protected:
    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    void AnimationStarting();
    void AnimationEnded();

    bool animationEnded = false;  ///< The intro has started.
};
