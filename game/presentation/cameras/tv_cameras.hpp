#pragma once
// TV viewpoints on the followed vehicle: a set of fixed or chasing cameras the player can pick with a toggle and
// step through with a button.

#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class Camera;
class Text;
class Toggle;
class Transform;
}  // namespace Engine

/// One camera that either rides on the followed object or chases a point in its space.
class TVCamera : public Engine::Component {
public:
    Engine::Ref<Engine::Transform> trans;
    Engine::Ref<Engine::Camera> cam;
    float lerpSpeed = 12;  ///< Per second.
    Engine::Vec3 lerpTargetPos;
    Engine::Vec3 lerpTargetDelta;  ///< In the followed object's space.

    /// With `lerp` it chases `delta` at `speed`; without, it rides on the followed object at `delta`.
    void SetCamera(bool lerp, Engine::Vec3 delta, float speed);
    bool Chasing() const { return chasing_; }

protected:
    void OnCreate() override;
    void OnLateFrame() override;

private:
    bool chasing_ = false;
};

/// The table of viewpoints, the toggle that turns them on for a run and the button that steps through them.
class TVCamerasController : public Engine::Component {
public:
    std::vector<Engine::Vec3> cameraDeltaPos;
    std::vector<uint8_t> lerp;  ///< 1: the viewpoint chases.
    std::vector<float> lerpSpeed;
    std::vector<std::string> cameraName;
    int currentCameraIndex = 0;
    Engine::Ref<TVCamera> tvCamera;
    Engine::Ref<Engine::Toggle> toggle;
    Engine::Ref<Engine::Text> cameraNameText;

    void SwitchCamera();
    /// Also -1: back to the follow camera.
    void SwitchCameraInEditor();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    int Count() const;
    void ShowName();
    void HandleStartGameplay();
    void ApplyTVCamera();
};
