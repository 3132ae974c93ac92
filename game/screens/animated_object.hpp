#pragma once
// The game's general tween: authored curves drive an object's local position, rotation, scale, UI size, alpha, an
// on/off state and a one-time burst over a fixed duration, forwards or backwards, once or looping. Pulsing
// buttons, bouncing icons, result-page stars and bars, HUD pop-ups and level flags are all made of it.

#include <vector>

#include "engine/core/authored_event.hpp"
#include "engine/core/curve.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class Body;
class Body2D;
class CanvasGroup;
class Graphic;
class RectTransform;
class SceneObject;
class SpriteRenderer;
class TextMesh;
class Transform;
}  // namespace Engine
class CarPart;

class AnimatedObject : public Engine::Component {
public:
    // Start-up
    bool delayInitForInstantiateObjects = false;  ///< Defers the first set-up by a frame when activated.
    bool canDelayInitForInstantiateObjects = true;
    // Timing
    float speed = 1;                  ///< Multiplies the frame time.
    float globalCurveMultiplier = 1;  ///< Scales position, rotation, scale and size, not alpha.
    bool showOnActivation = false;    ///< Plays whenever its object is activated.
    bool startOnlyWhenNotPlaying = false;
    bool animateWhenDisabled = false;  ///< A play resumes when the object comes back.
    bool animateOnlyOnInput = false;   ///< Advances only while the screen is held.
    float animDuration = 2;            ///< Curve seconds of one play.
    bool useRandomDeltaStartTime = false;
    float deltaStartTime = 0;  ///< Start offset, curve seconds.
    bool loop = false;
    bool useIndependentTime = false;  ///< Forward plays run on real time.
    // Followers
    std::vector<Engine::Ref<Engine::Transform>> additionalTransforms;  ///< Copy its local pose.
    std::vector<Engine::Ref<Engine::RectTransform>> additionalRects;   ///< Copy its size.
    std::vector<Engine::Ref<AnimatedObject>> animsToEnableDisable;     ///< Started and stopped with it.
    // Position
    bool usePosition = false;
    bool useOppositePosition = false;
    Engine::Curve xPositionCurveAdd = Engine::Curve::Constant(0, 2, 0);  ///< Added to the rest x.
    Engine::Curve yPositionCurveAdd = Engine::Curve::Constant(0, 2, 0);
    float positionCurveMultiplier = 1;
    Engine::Ref<Engine::Transform> lastLocalPositionPoint;  ///< Where the position curves end, when set.
    // Rotation
    bool useRotation = false;
    bool useRotateX = false;
    bool useRotateY = false;
    bool useRotateZ = true;
    bool useOppositeRotation = false;
    bool useRadomAxisRotation = false;                                  ///< Each axis runs the curve at its own phase.
    Engine::Curve rotationCurveAdd = Engine::Curve::Constant(0, 2, 0);  ///< Degrees.
    float rotationCurveMultiplier = 1;
    Engine::Vec3 axisRandomizer = Engine::Vec3::One();
    // Scale
    bool useScale = false;
    bool useOppositeScale = false;
    bool useScaleX = true;
    bool useScaleY = true;
    bool useScaleZ = true;
    Engine::Curve scaleCurve = Engine::Curve::Linear(0, 0, 2, 1);  ///< The scale itself.
    float scaleCurveMultiplier = 1;
    // UI size
    bool useSizeDelta = false;
    bool useOppositeSizeDelta = false;
    bool useSizeDeltaX = true;
    bool useSizeDeltaY = true;
    Engine::Curve sizeDeltaCurveX = Engine::Curve::Linear(0, 0, 2, 1);
    Engine::Curve sizeDeltaCurveY = Engine::Curve::Linear(0, 0, 2, 1);
    float sizeDeltaCurveMultiplier = 1;
    // Alpha
    bool useAlpha = false;
    bool useOppositeAlpha = false;
    Engine::Curve alphaCurve = Engine::Curve::EaseInOut(0, 0, 2, 1);
    float alphaCurveMultiplier = 1;
    Engine::Ref<Engine::Transform> spritesParent;
    bool useCanvasGroup = false;
    Engine::Ref<Engine::CanvasGroup> canvasGroup;
    std::vector<Engine::Ref<Engine::SpriteRenderer>> sprites;
    std::vector<Engine::Ref<Engine::TextMesh>> worldTexts;
    // On/off state
    bool useObjectState = false;
    Engine::Ref<Engine::SceneObject> stateObject;          ///< On while the state curve is at or above 0.5.
    Engine::Ref<Engine::SceneObject> stateObjectOpposite;  ///< Off then.
    Engine::Curve stateCurve = StepCurve();
    std::vector<Engine::Ref<Engine::Graphic>> graphics;
    int lastObjectState = -1;  ///< -1 none yet, 0 off, 1 on.
    // Explosion
    bool useExplosionState = false;
    Engine::Ref<Engine::Transform> explosionPositionObject;  ///< The burst's centre.
    bool explostionAlsoKinematics = true;
    bool explostionUnparentObjects = true;
    bool explostionSetConvex = false;
    std::vector<Engine::Ref<Engine::Body2D>> explosionThrowObjects2D;
    std::vector<Engine::Ref<Engine::Body>> explosionThrowObjects;
    std::vector<Engine::Ref<CarPart>> explosionThrowCarParts;
    float explosionForce = 10000;
    float explosionRadius = 10;  ///< Metres.
    Engine::Curve explosionStateCurve = StepCurve();
    int lastExplosionState = -1;  ///< -1 none yet, 0 armed, 1 done.
    // Events
    Engine::AuthoredEvent<> OnAnimationStartEvent;
    Engine::AuthoredEvent<> OnAnimationEndEvent;
    Engine::AuthoredEvent<> OnAnimationRevertStartEvent;
    Engine::AuthoredEvent<> OnAnimationRevertEndEvent;

    /// Keys (0, 0), (0.5, 0), (0.51, 1), (2, 1), flat: passes 0.5 at 0.505.
    static Engine::Curve StepCurve();

    void Enable() { Enable(false, 0); }
    void Enable(bool revers) { Enable(revers, 0); }
    void Enable(float startAnimTime) { Enable(false, startAnimTime); }
    void Enable(bool revers, float startAnimTime);
    void EnableRewers() { Enable(true, 0); }
    void EnableRewers(float startAnimTime) { Enable(true, startAnimTime); }
    void Disable() { Disable(false); }
    void Disable(bool setStartPos);
    void SetStartPosition();
    void SetEndPosition();
    /// Poses every channel at curve time `t`.
    void SetAnimation(float t);
    void EnableLoop() { loop = true; }
    void DisableLoop();
    void ClampAnimTime();
    void CollectAnimsToEnableDisableFromChilds();
    void CollectObjectStateFromChilds();

    bool Loop() const { return loop; }
    void SetLoop(bool value);
    float Speed() const { return speed; }
    void SetSpeed(float value) { speed = value; }
    float GlobalCurveMultiplier() const { return globalCurveMultiplier; }
    void SetGlobalCurveMultiplier(float value) { globalCurveMultiplier = value; }
    float AnimDuration() const { return animDuration; }
    float DeltaStartTime() const { return deltaStartTime; }
    void SetDeltaStartTime(float value);
    float PositionCurveMultiplier() const { return positionCurveMultiplier * globalCurveMultiplier; }
    void SetPositionCurveMultiplier(float value) { positionCurveMultiplier = value; }
    float RotationCurveMultiplier() const { return rotationCurveMultiplier * globalCurveMultiplier; }
    void SetRotationCurveMultiplier(float value) { rotationCurveMultiplier = value; }
    float ScaleCurveMultiplier() const { return scaleCurveMultiplier * globalCurveMultiplier; }
    void SetScaleCurveMultiplier(float value) { scaleCurveMultiplier = value; }
    float SizeDeltaCurveMultiplier() const { return sizeDeltaCurveMultiplier * globalCurveMultiplier; }
    void SetSizeDeltaCurveMultiplier(float value) { sizeDeltaCurveMultiplier = value; }
    float AlphaCurveMultiplier() const { return alphaCurveMultiplier; }
    void SetAlphaCurveMultiplier(float value) { alphaCurveMultiplier = value; }
    bool ShowOnActivation() const { return showOnActivation; }
    void SetShowOnActivation(bool value) { showOnActivation = value; }
    bool AnimateWhenDisabled() const { return animateWhenDisabled; }
    void SetAnimateWhenDisabled(bool value) { animateWhenDisabled = value; }
    bool AnimateOnlyOnInput() const { return animateOnlyOnInput; }
    void SetAnimateOnlyOnInput(bool value) { animateOnlyOnInput = value; }
    bool isAnimating() const { return isAnimating_; }
    void SetIsAnimating(bool value) { isAnimating_ = value; }
    bool isReversing() const { return isReversing_; }
    void SetIsReversing(bool value) { isReversing_ = value; }
    bool IsReady() const { return isReady_; }
    float AnimTime() const { return animTime_; }
    void SetAnimTime(float value) { animTime_ = value; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

private:
    void Init();
    void Activated();
    void PoseState(float t);
    void PoseExplosion(float t);
    void Explode();
    float Wrap(float t) const;

    Engine::Ref<Engine::RectTransform> rectTrans_;
    Engine::Vec3 defPos_;
    Engine::Vec3 defRot_;  ///< Euler degrees.
    Engine::Vec3 defScale_;
    Engine::Vec2 defSizeDelta_;
    size_t additionalTransformsLength_ = 0;
    float animTime_ = 0;
    bool isReady_ = false;
    bool isAnimating_ = false;
    bool isReversing_ = false;
    bool wasReversing_ = false;
};
