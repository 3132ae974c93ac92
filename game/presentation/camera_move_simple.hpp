#pragma once
// A simpler driver of the follow camera: when it sits on the follow camera's object it replaces the camera's own
// per-frame motion with a damped chase that looks at the vehicle (or its rider), with one offset per run state
// and a small drag-to-look after the jump.

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/scene/component.hpp"
#include "game/presentation/camera_move.hpp"

namespace Engine {
class Camera;
class Transform;
}  // namespace Engine

/// Drives the follow camera's rig in place of its own per-frame motion.
class CameraMoveSimple : public Engine::Component {
public:
    /// The offset and easing of one run state.
    class StateParaameters {
    public:
        Engine::Vec3 cameraDelta;     ///< Metres from the target.
        float positionLerpSpeed = 4;  ///< Per second.
    };

    Engine::Ref<CameraMove> legacyCameraMove;
    StateParaameters awakeParameters;
    StateParaameters startParameters;
    StateParaameters downhillParameters;
    StateParaameters jumpParameters;
    StateParaameters flyingParameters;
    StateParaameters landingParameters;
    StateParaameters finishParameters;
    StateParaameters closeToTargetParameters;
    Engine::Vec3 currentCameraDelta;
    Engine::Ref<Engine::Transform> trans;
    Engine::Ref<Engine::Transform> targetTrans;
    Engine::Ref<Engine::Transform> childTrans;
    Engine::Vec3 currentCameraPosition;
    Engine::Vec3 currentVelocityRef;
    float currentCameraMoveSmoothTime = 0.05f;  ///< Seconds.
    CameraMove::State currentCameraState = CameraMove::State::start;
    float positionLerpSpeed = 4;  ///< Per second.
    Engine::Ref<Engine::Camera> cam;
    float rotateInputSpeed = 1;  ///< Metres per pixel of drag.
    Engine::Vec2 rotateMinMaxX{-5, 5};
    Engine::Vec2 rotateMinMaxY{-5, 5};
    Engine::Vec3 lastMouseViewportPos;  ///< Pixels.
    Engine::Vec3 currentMouseViewportPos;
    Engine::Vec3 inputRotateAdd;
    Engine::Vec3 currentInputRotateAdd;
    bool fixFitstTouch = true;  ///< The first allowed frame records the pointer even without a press.

    void UpdateState(CameraMove::State toState, bool force);
    bool Running() const { return running_; }

protected:
    void OnStart() override;
    void OnLateFrame() override;

private:
    void Initialize();
    bool FindTarget();
    void ResetChild();
    void UpdateDragOffset(float dt);
    const StateParaameters* ParametersOf(CameraMove::State state) const;
    Engine::Routine StartSequence();

    bool running_ = false;  ///< Its per-frame work is on.
};
