#pragma once
// A rider's-eye camera for developers.

#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"
#include "game/vehicles/roster/new_car_counter_manager.hpp"

namespace Engine {
class Camera;
class Transform;
}  // namespace Engine
class RagdollController;

/// Rides in the rider's head, for looking at a run from the seat while developing. It works only inside a scene
/// editor, so a shipped game always switches it off.
class FirstPersonCamera : public Engine::Component {
public:
    bool ENABLE = false;
    Engine::Ref<Engine::Transform> trans;
    Engine::Ref<Engine::Camera> cam;
    Engine::Ref<RagdollController> ragdollController;
    Engine::Vec3 startPosition{0, -0.25f, 1};
    Engine::Vec3 startRotationEuler{75, 0, 0};
    Engine::Vec3 physicEnabledPosition;
    bool allowChangeCam = true;

    /// This build runs inside a scene editor. The engine has none, so never.
    static constexpr bool RunsInEditor() { return false; }

    void HandleSelectedCarEvent(const NewCarCounterManager::CarSettings& carSettings);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    bool nearClipSet_ = false;
};
