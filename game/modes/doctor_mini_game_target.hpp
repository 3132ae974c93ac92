#pragma once
// A spot on the clinic's patient that a doctor mini-game's tool works on (a mark to remove, a thing to pick or take
// out, an electrode's place): it keeps its own progress and done flag and shows both, and two small pose animators
// that blend objects between two authored poses, by a spot's progress or by the tool's action in hand.

#include <string>
#include <vector>

#include "engine/core/authored_event.hpp"
#include "engine/core/curve.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/scene_object.hpp"

namespace Engine {
class AnimationPlayer;
class SpriteRenderer;
}  // namespace Engine
class AnimatedObject;
class Animatrix;

/// One object's two poses.
struct AnimationParams {
    Engine::Ref<Engine::SceneObject> animatedObject;
    Engine::Ref<Engine::SpriteRenderer> sprite;  ///< Found on the object on first use when not set.
    bool useLocRotation = false;
    bool useLocalPosition = false;
    bool useScale = false;
    bool useAlpha = false;
    Engine::Quat startLocRotation = Engine::Quat::Identity();
    Engine::Quat endLocRotation = Engine::Quat::Identity();
    Engine::Vec3 startLocPosition;
    Engine::Vec3 endLocPosition;
    Engine::Vec3 startScale{1, 1, 1};
    Engine::Vec3 endScale{1, 1, 1};
    float startAlpha = 1;
    float endAlpha = 1;
    bool useAnimCurve = false;
    Engine::Curve animCurve = Engine::Curve::Linear(0, 0, 1, 1);

    Engine::SpriteRenderer* GetSprite();
    float Alpha();
    void SetAlpha(float alpha);
    float GetCurveValue(float v) const { return useAnimCurve ? animCurve.Evaluate(v) : v; }
    /// Poses the object; `k` shapes position, rotation and scale, `c` the alpha.
    void Pose(float k, float c);
    void SaveStart();
    void SaveEnd();
    void LoadStart();
    void LoadEnd();
    void Clear();
};

/// A list of objects posed between two authored poses, with the authoring operations.
class PoseAnimator : public Engine::Component {
public:
    std::vector<AnimationParams> animatedObjects;

    void SaveStartParameters();
    void SaveEndParameters();
    void LoadStartParameters();
    void LoadEndParameters();
    void Clear();
};

/// Poses its objects by its own `Progress`, clamped to the two poses.
class Animatrix : public PoseAnimator {
public:
    float Progress = 0;

    void Animation(float progress);

protected:
    void OnFrame() override { Animation(Progress); }
};

/// Poses the tool by the progress of the action in hand, through each entry's curve and past the end pose.
class DoctorToolAnimation : public PoseAnimator {
public:
    void Animation(float progress);

protected:
    void OnFrame() override;
};

class DoctorMiniGameTarget : public Engine::Component {
public:
    static constexpr float kMinScrubbedActionTime = 0.4f;

    float animSpeed = 1;
    std::vector<Engine::Ref<Engine::AnimationPlayer>> anims;  ///< Each plays its "Anim".
    bool animByProgress = false;
    bool disableAfterAnimationEnd = false;
    std::vector<Engine::Ref<AnimatedObject>> animationWhenActive;
    std::vector<Engine::Ref<DoctorMiniGameTarget>> neigborTargets;
    bool vibrationWhenAllNeigh = false;
    bool done = false;
    float progress = 0;  ///< 0..1.
    Engine::Ref<Engine::SceneObject> marker;
    std::vector<Engine::Ref<Engine::SceneObject>> objectsToEnable;
    std::vector<Engine::Ref<Engine::SceneObject>> objectsToDisableOnEnd;
    Engine::Ref<Engine::SceneObject> target;
    Engine::Ref<Engine::SceneObject> movableElement;
    Engine::AuthoredEvent<> OnDoneEvent;
    float actionTime = 0;
    bool animRoutineStarted = false;
    Engine::Ref<Engine::SpriteRenderer> movableSprite;
    bool Use2DProgressAnim = false;
    Engine::Ref<Animatrix> anim;

    void BeginAnimations(float actionTime);
    void PlayFinishAnimations();
    void TargetIsActive();
    /// Mean progress of the group; 0 for none.
    float NeighborProgress() const;

private:
    Engine::Routine ScrubClips();
    Engine::Routine PoseByProgress();
    Engine::Routine HideAfterClips();
    bool AnyClipPlaying() const;
};

/// Mean progress of the spots; 0 for none.
float MeanTargetProgress(const std::vector<Engine::Ref<DoctorMiniGameTarget>>& targets);
