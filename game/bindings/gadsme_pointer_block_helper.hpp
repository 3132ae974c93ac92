#pragma once
// Keeps a tap that began on the interface, or on something standing in front of a billboard, from reaching the
// billboard: the press is blocked until the finger is lifted.

#include "engine/core/event.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/physics3d/physics_types.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class Camera;
class EventSystem;
}  // namespace Engine

/// Tells the billboard bindings whether the current press may reach a billboard.
class GadsmePointerBlockHelper : public Engine::Component {
public:
    static inline Engine::Ref<GadsmePointerBlockHelper> instance;  ///< The blocker in use.
    static inline Engine::Ref<Engine::EventSystem> eventSystem;    ///< Found on first use.
    /// The press is blocked (true) or free again (false).
    static inline Engine::Event<bool> IsPointerBlockEvent;

    Engine::Ref<Engine::Camera> gadsmeCamera;           ///< Ray source for the billboards; none when orthographic.
    Engine::Ref<Engine::Camera> googleImmersiveCamera;  ///< Ray source for the immersive placements.
    bool wasDownAndBlock = false;
    Engine::Ray ray;
    Engine::RaycastHit hitInfo;
    bool statusGadsme = false;           ///< The billboards want presses checked.
    bool statusGoogleImmersive = false;  ///< The immersive placements want presses checked.

    static GadsmePointerBlockHelper* Instance() { return instance.Get(); }
    static bool IsPointerOverUI();

    /// Makes `newInstance` (or the scene's blocker) the one in use, and rests this one until checks are asked.
    void SetInstance(GadsmePointerBlockHelper* newInstance);
    void EnableCheckingInput(bool state, bool itsGadsme);
    void UpdateGadsmeCamera(Engine::Camera* camera);
    void UpdateGoogleImmersiveCamera(Engine::Camera* camera);

protected:
    void OnFrame() override;
    void OnDestroy() override;

private:
    void CastBlockingRay(const Engine::Camera& camera);
    void Block();
};
