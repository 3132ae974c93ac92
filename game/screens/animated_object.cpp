/*
 * Turns one clock, animTime_, into a pose. Enable starts the clock, OnFrame advances it and
 * SetAnimation writes every switched-on channel from curves and the rest pose that Init recorded.
 * The clock counts upwards in both directions; a reverse play is mirrored only when it is posed.
 * Init has to come before any pose, which is why Enable, SetStartPosition and SetEndPosition call
 * it first, while SetAnimation does not. Linked animations are started, posed and stopped along
 * with this one.
 */
#include "game/screens/animated_object.hpp"

#include <cmath>

#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/input/input.hpp"
#include "engine/physics2d/physics2d.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/text_mesh.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/screens/ui_pose.hpp"
#include "game/vehicles/car_part.hpp"

using Engine::Vec2;
using Engine::Vec3;

ENGINE_TYPE(AnimatedObject, Engine::Component,
            FIELDS(delayInitForInstantiateObjects, canDelayInitForInstantiateObjects, speed, globalCurveMultiplier,
                   showOnActivation, startOnlyWhenNotPlaying, animateWhenDisabled, animateOnlyOnInput, animDuration,
                   useRandomDeltaStartTime, deltaStartTime, loop, useIndependentTime, additionalTransforms,
                   additionalRects, animsToEnableDisable, usePosition, useOppositePosition, xPositionCurveAdd,
                   yPositionCurveAdd, positionCurveMultiplier, lastLocalPositionPoint, useRotation, useRotateX,
                   useRotateY, useRotateZ, useOppositeRotation, useRadomAxisRotation, rotationCurveAdd,
                   rotationCurveMultiplier, useScale, useOppositeScale, useScaleX, useScaleY, useScaleZ, scaleCurve,
                   scaleCurveMultiplier, useSizeDelta, useOppositeSizeDelta, useSizeDeltaX, useSizeDeltaY,
                   sizeDeltaCurveX, sizeDeltaCurveY, sizeDeltaCurveMultiplier, useAlpha, useOppositeAlpha, alphaCurve,
                   alphaCurveMultiplier, spritesParent, useCanvasGroup, canvasGroup, sprites, worldTexts,
                   useObjectState, stateObject, stateObjectOpposite, stateCurve, graphics, useExplosionState,
                   explosionPositionObject, explostionAlsoKinematics, explostionUnparentObjects, explostionSetConvex,
                   explosionThrowObjects2D, explosionThrowObjects, explosionThrowCarParts, explosionForce,
                   explosionRadius, explosionStateCurve, OnAnimationStartEvent, OnAnimationEndEvent,
                   OnAnimationRevertStartEvent, OnAnimationRevertEndEvent),
            METHODS(SetStartPosition, SetEndPosition, EnableLoop, DisableLoop, CollectAnimsToEnableDisableFromChilds,
                    CollectObjectStateFromChilds));

namespace {

/// The deferred first set-up waits one frame of game time.
constexpr float kDeferredInitSeconds = 0.016666666f;

template <class T>
bool Contains(const std::vector<Engine::Ref<T>>& list, const T* item) {
    for (const auto& entry : list) {
        if (entry.Get() == item) {
            return true;
        }
    }
    return false;
}

}  // namespace

Engine::Curve AnimatedObject::StepCurve() {
    return Engine::Curve({{0, 0, 0, 0}, {0.5f, 0, 0, 0}, {0.51f, 1, 0, 0}, {2, 1, 0, 0}});
}

// Folds a time into one play: 2.5 with a duration of 2 gives 0.5. A duration of zero gives 0,
// where fmod would return NaN. A negative time keeps its sign.
float AnimatedObject::Wrap(float t) const {
    return animDuration > 0 ? std::fmod(t, animDuration) : 0.0f;
}

// Runs its body once. The pose the object has at that first call becomes the rest pose for good,
// so moving the object later does not shift an animated channel: the next SetAnimation writes from
// the recorded values again.
void AnimatedObject::Init() {
    if (isReady_) {
        return;
    }
    isReady_ = true;
    isAnimating_ = false;
    defPos_ = UiPose::LocalPosition(object());
    defRot_ = transform().LocalEulerAngles();
    defScale_ = transform().LocalScale();
    rectTrans_ = Engine::RectTransform::Of(object());
    if (rectTrans_) {
        defSizeDelta_ = rectTrans_->sizeDelta;
    } else {
        useSizeDelta = false;
    }
    // The number of followers is fixed here; transforms appended later are not posed.
    additionalTransformsLength_ = additionalTransforms.size();
    // Phases for useRadomAxisRotation, kept off both ends of the play: from 0.05 to 1.9 for a
    // duration of 2.
    const float most = 0.95f * animDuration;
    axisRandomizer = {Engine::Random::Range(0.05f, most), Engine::Random::Range(0.05f, most),
                      Engine::Random::Range(0.05f, most)};
    if (useRandomDeltaStartTime) {
        deltaStartTime = Engine::Random::Range(0.0f, animDuration);
    }
    // The point's local coordinates become the value of the last key, which is still an offset
    // like the other keys. With a rest x of 10, a point x of 50 and multipliers of 1, the curve
    // ends at 60.
    if (lastLocalPositionPoint) {
        const Vec3 point = UiPose::LocalPosition(lastLocalPositionPoint->object());
        if (!xPositionCurveAdd.keys.empty()) {
            xPositionCurveAdd.keys.back().value = point.x;
        }
        if (!yPositionCurveAdd.keys.empty()) {
            yPositionCurveAdd.keys.back().value = point.y;
        }
    }
    // Alpha goes either to the sprites and texts under spritesParent or to a CanvasGroup. The
    // parent wins when it is set, and its search results replace the authored lists. With neither
    // a parent nor a group given, the object's own group is used, or one is added.
    if (useAlpha) {
        if (spritesParent) {
            std::vector<Engine::SpriteRenderer*> foundSprites;
            std::vector<Engine::TextMesh*> foundTexts;
            spritesParent->object().FindAllInChildren(foundSprites);
            spritesParent->object().FindAllInChildren(foundTexts);
            sprites.assign(foundSprites.begin(), foundSprites.end());
            worldTexts.assign(foundTexts.begin(), foundTexts.end());
            useCanvasGroup = false;
        } else if (!canvasGroup) {
            useCanvasGroup = true;
            canvasGroup = GetComponent<Engine::CanvasGroup>();
            if (!canvasGroup) {
                canvasGroup = &object().AddComponent<Engine::CanvasGroup>();
            }
        }
    }
    // Graphics below the two state objects are left out because those objects are switched as a
    // whole. PoseState disables the listed graphics in the off state, which would otherwise hide
    // the ones under stateObjectOpposite just when it is shown.
    if (useObjectState) {
        std::vector<Engine::Graphic*> below;
        object().FindAllInChildren(below);
        std::vector<Engine::Graphic*> excluded;
        std::vector<Engine::Graphic*> underState;
        for (const auto& state : {stateObject, stateObjectOpposite}) {
            if (state) {
                state->FindAllInChildren(underState, true);
                excluded.insert(excluded.end(), underState.begin(), underState.end());
            }
        }
        graphics.clear();
        for (Engine::Graphic* graphic : below) {
            if (std::find(excluded.begin(), excluded.end(), graphic) == excluded.end()) {
                graphics.emplace_back(graphic);
            }
        }
    }
    // Takes the starting pose at once, so the object does not stay in its authored pose until the
    // first play.
    SetAnimation(deltaStartTime);
}

// Position and rotation are computed from the recorded rest values, not from the current ones, so
// calling this repeatedly with the same time does not add up. The time is used as given, without
// clamping; only randomised rotation wraps it.
void AnimatedObject::SetAnimation(float t) {
    Engine::SceneObject& self = object();
    if (usePosition) {
        // The opposite switch flips the sign of the offset. A multiplier of 2, a global one of 0.5
        // and the switch on give -1, so a curve value of 30 moves the object 30 below its rest
        // coordinate.
        const float m = positionCurveMultiplier * globalCurveMultiplier * (useOppositePosition ? -1.0f : 1.0f);
        UiPose::SetLocalPosition(self, {defPos_.x + xPositionCurveAdd.Evaluate(t) * m,
                                        defPos_.y + yPositionCurveAdd.Evaluate(t) * m, defPos_.z});
    }
    if (useRotation) {
        const float m = rotationCurveMultiplier * globalCurveMultiplier * (useOppositeRotation ? -1.0f : 1.0f);
        // Each axis reads the same curve shifted by its phase and wrapped back into the play:
        // phase 1.5 at time 1 with a duration of 2 reads the curve at 0.5.
        const auto axisTime = [&](float phase) { return useRadomAxisRotation ? Wrap(phase + t) : t; };
        Vec3 angles = defRot_;
        if (useRotateX) {
            angles.x += rotationCurveAdd.Evaluate(axisTime(axisRandomizer.x)) * m;
        }
        if (useRotateY) {
            angles.y += rotationCurveAdd.Evaluate(axisTime(axisRandomizer.y)) * m;
        }
        if (useRotateZ) {
            angles.z += rotationCurveAdd.Evaluate(axisTime(axisRandomizer.z)) * m;
        }
        transform().SetLocalEulerAngles(angles);
    }
    // Unlike position and rotation, the result replaces the rest scale instead of adding to it.
    // Axes that are switched off keep their rest scale. Size below works the same way.
    if (useScale) {
        const float v =
            scaleCurve.Evaluate(t) * scaleCurveMultiplier * globalCurveMultiplier * (useOppositeScale ? -1.0f : 1.0f);
        transform().SetLocalScale(
            {useScaleX ? v : defScale_.x, useScaleY ? v : defScale_.y, useScaleZ ? v : defScale_.z});
    }
    if (useSizeDelta && rectTrans_) {
        const float m = sizeDeltaCurveMultiplier * globalCurveMultiplier * (useOppositeSizeDelta ? -1.0f : 1.0f);
        rectTrans_->sizeDelta = {useSizeDeltaX ? sizeDeltaCurveX.Evaluate(t) * m : defSizeDelta_.x,
                                 useSizeDeltaY ? sizeDeltaCurveY.Evaluate(t) * m : defSizeDelta_.y};
    }
    // Followers copy the finished local pose, so this has to stay after the object's own channels.
    // The second bound covers a list that has shrunk since Init.
    for (size_t i = 0; i < additionalTransformsLength_ && i < additionalTransforms.size(); ++i) {
        Engine::Transform* follower = additionalTransforms[i].Get();
        if (follower == nullptr) {
            continue;
        }
        if (usePosition) {
            UiPose::SetLocalPosition(follower->object(), UiPose::LocalPosition(self));
        }
        if (useRotation) {
            follower->SetLocalRotation(transform().LocalRotation());
        }
        if (useScale) {
            follower->SetLocalScale(transform().LocalScale());
        }
    }
    if (rectTrans_ && useSizeDelta) {
        for (const auto& follower : additionalRects) {
            if (follower) {
                follower->sizeDelta = rectTrans_->sizeDelta;
            }
        }
    }
    // Opposite here means 1 - a, taken before the multiplier: a curve value of 0.25 with a
    // multiplier of 0.8 gives 0.6.
    if (useAlpha) {
        float a = alphaCurve.Evaluate(t);
        if (useOppositeAlpha) {
            a = 1 - a;
        }
        a *= alphaCurveMultiplier;
        if (useCanvasGroup) {
            if (canvasGroup) {
                canvasGroup->alpha = a;
            }
        } else {
            for (const auto& sprite : sprites) {
                if (sprite) {
                    sprite->color.a = a;
                }
            }
            for (const auto& text : worldTexts) {
                if (text) {
                    text->color.a = a;
                }
            }
        }
    }
    if (useObjectState) {
        PoseState(t);
    }
    if (useExplosionState && explosionPositionObject) {
        PoseExplosion(t);
    }
}

// The initial -1 matches neither state, so the first pose always applies one. After that, objects
// and graphics are touched only when the curve crosses 0.5, and changes made to them elsewhere in
// between are left alone.
void AnimatedObject::PoseState(float t) {
    const bool on = stateCurve.Evaluate(t) >= 0.5f;
    if (lastObjectState == (on ? 1 : 0)) {
        return;  // The state changes only on a crossing.
    }
    lastObjectState = on ? 1 : 0;
    if (stateObject) {
        stateObject->SetActive(on);
    }
    if (stateObjectOpposite) {
        stateObjectOpposite->SetActive(!on);
    }
    for (const auto& graphic : graphics) {
        if (graphic) {
            graphic->SetEnabled(on);
        }
    }
}

// Bursts when the curve is first found at or above 0.5 and arms again once it is found below, so a
// loop bursts once per pass. Any pose counts, not just a running play: with the default curve and
// duration, SetEndPosition on an armed object sets it off too.
void AnimatedObject::PoseExplosion(float t) {
    if (explosionStateCurve.Evaluate(t) >= 0.5f) {
        if (lastExplosionState != 1) {
            lastExplosionState = 1;
            Explode();
        }
    } else if (lastExplosionState != 0) {
        lastExplosionState = 0;  // Armed again.
    }
}

void AnimatedObject::Explode() {
    const Vec3 centre = explosionPositionObject->Position();
    for (const auto& body : explosionThrowObjects2D) {
        if (!body) {
            continue;
        }
        // A kinematic body does not react to forces, so it has to be released before the push.
        if (body->kinematic && explostionAlsoKinematics) {
            body->SetKinematic(false);
        }
        if (explostionUnparentObjects) {
            body->object().SetParent(nullptr);
        }
        body->simulated = true;
        const Vec3 at = body->transform().Position();
        // The 2D push grows with distance from the centre and ignores explosionRadius: with a
        // force of 10000, a body 0.5 to the right gets 5000 and one 2 to the right gets 20000.
        const Vec2 push(explosionForce * (at.x - centre.x), explosionForce * (at.y - centre.y));
        body->AddForceAtPosition(push, {at.x, at.y}, Engine::ForceKind2D::Impulse);
    }
    for (const auto& body : explosionThrowObjects) {
        if (!body) {
            continue;
        }
        if (body->Kinematic() && explostionAlsoKinematics) {
            body->SetKinematic(false);
        }
        if (explostionUnparentObjects) {
            body->object().SetParent(nullptr);
        }
        body->AddExplosionForce(explosionForce, centre, explosionRadius, 0, Engine::ForceKind::Force);
        if (explostionSetConvex) {
            std::vector<Engine::MeshCollider*> meshes;
            body->object().GetComponents(meshes);
            for (Engine::MeshCollider* mesh : meshes) {
                mesh->convex = true;
            }
        }
    }
    for (const auto& part : explosionThrowCarParts) {
        if (!part) {
            continue;
        }
        // A part that yields no body gets no push but is still detached below.
        if (Engine::Body* body = part->EnableAndGetRigid()) {
            body->AddExplosionForce(explosionForce, centre, explosionRadius, 0, Engine::ForceKind::Force);
        }
        if (explostionUnparentObjects) {
            part->object().SetParent(nullptr);
        }
    }
}

// Starts a play, restarts it or turns it around. Turning mirrors the clock so that the pose does
// not jump: at 0.5 of 2 going forward, the clock becomes 1.5, and a reverse play poses that as 2 -
// 1.5 = 0.5. A start time of 0.001 or more skips the turn and begins from that time plus
// deltaStartTime.
void AnimatedObject::Enable(bool revers, float startAnimTime) {
    Init();
    // Only a repeat in the same direction is ignored; a call for the other direction still turns
    // the play around.
    if (startOnlyWhenNotPlaying && isAnimating_ && isReversing_ == revers) {
        return;
    }
    // The state channel may have switched off this very object, so it is brought back before it
    // plays.
    if (useObjectState && !object().ActiveSelf()) {
        object().SetActive(true);
    }
    const bool wasPlaying = isAnimating_;
    isReversing_ = revers;
    if (revers) {
        if (startAnimTime < 0.001f && wasPlaying) {
            // Turns back where it stands; a reverse under way starts again from the end.
            animTime_ = wasReversing_ ? 0.0f : animDuration - animTime_;
        } else {
            isAnimating_ = true;
            animTime_ = deltaStartTime + startAnimTime;
        }
        for (const auto& linked : animsToEnableDisable) {
            if (linked) {
                linked->Enable(true, 0);
            }
        }
        OnAnimationRevertStartEvent.Invoke();
        wasReversing_ = true;
        return;
    }
    // Only a running reverse play is turned around. Calling this during a forward play starts it
    // again from deltaStartTime.
    if (wasPlaying && startAnimTime < 0.001f && wasReversing_) {
        animTime_ = animDuration - animTime_;
    } else {
        isAnimating_ = true;
        animTime_ = deltaStartTime + startAnimTime;
    }
    wasReversing_ = false;
    for (const auto& linked : animsToEnableDisable) {
        if (linked) {
            linked->Enable(false, 0);
        }
    }
    OnAnimationStartEvent.Invoke();
}

// Stops without raising an end event. The object's own pose stays where it is unless setStartPos
// is given, whereas linked animations jump to the end of their own duration.
void AnimatedObject::Disable(bool setStartPos) {
    isAnimating_ = false;
    isReversing_ = false;
    // Links must not form a cycle, since each Disable passes the call on to its own list.
    for (const auto& linked : animsToEnableDisable) {
        if (linked) {
            linked->SetAnimation(linked->animDuration);
            linked->Disable(false);
        }
    }
    if (setStartPos) {
        SetStartPosition();
    }
}

// Stops the play and poses the start offset. Linked animations are posed at this object's offset,
// not their own, and their play state is not changed.
void AnimatedObject::SetStartPosition() {
    Init();
    isAnimating_ = isReversing_ = wasReversing_ = false;
    animTime_ = deltaStartTime;
    SetAnimation(deltaStartTime);
    for (const auto& linked : animsToEnableDisable) {
        if (linked) {
            linked->SetAnimation(animTime_);
        }
    }
}

// Only the pose goes to the end; the clock returns to the start offset. Linked animations are
// posed at this object's duration, whereas Disable uses each one's own.
void AnimatedObject::SetEndPosition() {
    Init();
    isAnimating_ = isReversing_ = wasReversing_ = false;
    animTime_ = deltaStartTime;
    SetAnimation(animDuration);
    for (const auto& linked : animsToEnableDisable) {
        if (linked) {
            linked->SetAnimation(animDuration);
        }
    }
}

// The clock is folded before the loop ends. A time of 4.5 with a duration of 2 becomes 0.5, so the
// current pass plays out; left at 4.5, the next advance would end the play at once.
void AnimatedObject::DisableLoop() {
    ClampAnimTime();
    loop = false;
}

void AnimatedObject::ClampAnimTime() {
    animTime_ = Wrap(animTime_);
}

void AnimatedObject::SetLoop(bool value) {
    if (!value && loop) {
        DisableLoop();
    } else {
        loop = value;
    }
}

// Takes effect at the next start or start pose; the present pose and clock stay as they are.
void AnimatedObject::SetDeltaStartTime(float value) {
    deltaStartTime = Wrap(value);
}

// Replaces the list. The object itself is skipped, because a link to itself would make Disable
// call itself endlessly.
void AnimatedObject::CollectAnimsToEnableDisableFromChilds() {
    std::vector<AnimatedObject*> found;
    object().FindAllInChildren(found, true);
    animsToEnableDisable.clear();
    for (AnimatedObject* anim : found) {
        if (anim != this) {
            animsToEnableDisable.emplace_back(anim);
        }
    }
}

// The first child becomes the on state and the second its opposite. With fewer children, the
// references already set are kept.
void AnimatedObject::CollectObjectStateFromChilds() {
    if (object().ChildCount() > 0) {
        stateObject = &object().Child(0);
    }
    if (object().ChildCount() > 1) {
        stateObjectOpposite = &object().Child(1);
    }
}

// The deferral is used up by the first activation, so later ones go straight to Activated. Waiting
// a frame means Init records the rest pose after whoever created the object has had time to place
// it.
void AnimatedObject::OnEnable() {
    if (delayInitForInstantiateObjects && canDelayInitForInstantiateObjects) {
        canDelayInitForInstantiateObjects = false;
        if (!isReady_) {
            CallLater("Activated", kDeferredInitSeconds, [this] { Activated(); });
            return;
        }
    }
    Activated();
}

void AnimatedObject::Activated() {
    Init();
    if (showOnActivation) {
        Enable(false, 0);
    }
}

void AnimatedObject::OnDisable() {
    if (showOnActivation) {
        // Returning to the start poses the state channel, which could call SetActive on this
        // object while it is being switched off. An object that is its own state object is
        // therefore only stopped.
        const bool ownsState =
            useObjectState && (stateObject.Get() == &object() || stateObjectOpposite.Get() == &object());
        Disable(!ownsState);
        return;
    }
    // With animateWhenDisabled the playing flag and the clock are left untouched, which is what
    // lets the play carry on later.
    if (isAnimating_ && !animateWhenDisabled) {
        Disable(false);
    }
}

void AnimatedObject::OnFrame() {
    if (!isAnimating_ || (animateOnlyOnInput && !Engine::Input::GetMouseButton(0))) {
        return;
    }
    const bool realTime = useIndependentTime && !isReversing_;
    const float dt = realTime ? Engine::Time::UnscaledDelta() : Engine::Time::Delta();
    animTime_ += dt * speed;
    if (animTime_ > animDuration) {
        if (loop) {
            // Wrapping keeps the overshoot, so loops do not drift: 2.1 with a duration of 2
            // continues at 0.1.
            animTime_ = Wrap(animTime_);
        } else {
            // The exact final pose is set before the event, so listeners see the finished state. A
            // reverse play finishes at deltaStartTime, where a forward one begins.
            if (isReversing_) {
                SetAnimation(deltaStartTime);
                OnAnimationRevertEndEvent.Invoke();
            } else {
                SetAnimation(animDuration);
                OnAnimationEndEvent.Invoke();
            }
            // Runs after the event, so a play that a listener starts on this same object is
            // stopped here as well.
            Disable(false);
            return;
        }
    }
    // The clock of a reverse play also rises, so it is mirrored here: 0.5 of 2 shows the pose at
    // 1.5.
    SetAnimation(isReversing_ ? animDuration - animTime_ : animTime_);
}
