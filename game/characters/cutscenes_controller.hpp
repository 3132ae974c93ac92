#pragma once
// The short cutscene after a won run, seen through a camera of the level's own.

#include <vector>

#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class AnimationPlayer;
class Body;
class Camera;
class LineRenderer;
class SceneObject;
class SpringJoint;
class Transform;
}  // namespace Engine
class LookAtTarget;

/// After a win, shows the rider dangling on a spring or its figure waving, through the level's cutscene camera,
/// and holds the end of the run until it is over.
class CutscenesController : public Engine::Component {
public:
    Engine::Ref<Engine::Camera> camera;  ///< Its object is off except during the cutscene.
    bool dontDisableCamera = false;
    std::vector<Engine::Ref<Engine::AnimationPlayer>> animationsToEnable;  ///< Off until the cutscene shows.
    bool useRagdoll = false;
    Engine::Ref<Engine::SpringJoint> springJoint;  ///< Holds the ragdoll copy.
    Engine::Ref<Engine::Transform> startRagdollPosition;
    float duration = 3;  ///< Game seconds that the cutscene shows.
    float delay = 0.5f;  ///< Game seconds from the call to the cutscene.
    bool useLine = false;
    Engine::Ref<Engine::Transform> startLine;
    Engine::Ref<Engine::Transform> endLine;
    bool lookAtCamera = false;  ///< Turns the camera towards the rider's ragdoll.
    bool wavingAnimation = false;
    Engine::Ref<Engine::Transform> anchor;  ///< Parent of the waving figure.

    static inline bool IsPlaying = false;

    /// The scene's controller; null when there is none.
    static CutscenesController* Ins() { return ins_.Get(); }
    /// A controller is in the scene and the remote switch allows cutscenes.
    static bool IsAvailable();
    /// The run was won.
    static bool IsAllowed();
    void PlayCutscene();
    void Initialize();

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    Engine::Routine CutsceneRoutine();
    void ShowRagdollOnSpring();
    void LookAtRider();
    void ShowWavingFigure();

    Engine::Ref<LookAtTarget> lookAt_;
    Engine::Ref<Engine::LineRenderer> line_;
    static inline Engine::Ref<CutscenesController> ins_;
};

/// Marks the ragdoll that the cutscene copies and hangs on its spring.
class CutscenesTarget : public Engine::Component {
public:
    Engine::Ref<Engine::Body> rigidAnchor;  ///< The body the spring holds.
    Engine::Ref<Engine::SceneObject> ragdoll;
    Engine::Ref<Engine::Body> pelvis;

    static CutscenesTarget* Ins() { return ins_.Get(); }

protected:
    void OnCreate() override;

private:
    static inline Engine::Ref<CutscenesTarget> ins_;
};
