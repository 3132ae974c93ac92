/*
 * A set of small components that give buttons motion, press states and other ways of being
 * pressed. They work independently of each other and share only the local helpers and `UiPose`.
 * `RotateButton` and `ScaleButton` play a curve over time, remember the rest pose before moving
 * anything, and stop by disabling themselves. The others answer engine callbacks: pointer events
 * switch poses or raise events, and frame or physics steps run blinking, key presses and short
 * effects.
 */
#include "game/screens/button_widgets.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/input/input.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/selectable.hpp"
#include "game/flow/game_manager.hpp"
#include "game/screens/ui_pose.hpp"

using Engine::Vec3;

ENGINE_TYPE(RotateButton, Engine::Component,
            FIELDS(curveMultiplier, angleZ, curveDuration, deltaStartTime, speed, useIndependentTime, playOnce,
                   flipRotation),
            METHODS(Enable, Disable, Reset, SwitchRotateDirection));
ENGINE_TYPE(ScaleButton, Engine::Component,
            FIELDS(animCurve, curveDuration, deltaStartTime, useIndependentTime, timeScaleFactor, playOnce),
            METHODS(Enable, Disable, Reset, PlayOnce));
ENGINE_TYPE(ButtonAnimation, Engine::Component, FIELDS(factor, speed), METHODS(Go));
ENGINE_TYPE(ButtonBlink, Engine::Component, FIELDS(blinkInterval));
ENGINE_TYPE(ButtonState, Engine::Component,
            FIELDS(trans, usePosition, upPosition, downPosition, useScale, upScale, downScale, upObjects, downObjects));
ENGINE_TYPE(ButtonKey, Engine::Component, FIELDS(useOnlyInEditor, key));
ENGINE_TYPE(ButtonLabels, Engine::Component,
            FIELDS(symmetricLocalPos, symmetricLocalScale, asymmetricLocalPos, asymmetricLocalScale),
            METHODS(SetSymmetrical));
ENGINE_TYPE(ButtonLevelUpParticle, Engine::Component,
            FIELDS(whitePlane, whitePlanesTab, particles, particleLocalTargetPos, useRotation, particleLocalTargetRot,
                   lerpSpeed),
            METHODS(Show));
ENGINE_TYPE(ColliderButton, Engine::Component,
            FIELDS(useEventSystem, disableObjectOnGameplay, maxTimeToClick, onDownObjects, OnButtonDown, OnButtonUp,
                   OnButtonUpAsButton));

namespace {

/// `t` wrapped into one curve duration; 0 for a curve without length.
float WrapTime(float t, float duration) {
    // Wrapping makes the curve repeat: 2.5 seconds into a curve of 2 gives 0.5. The test also
    // avoids `fmod` by zero, which yields NaN and would end up in the transform.
    return duration > 0 ? std::fmod(t, duration) : 0.0f;
}

void SetActive(const std::vector<Engine::Ref<Engine::SceneObject>>& objects, bool active) {
    for (const auto& object : objects) {
        if (object) {
            object->SetActive(active);
        }
    }
}

}  // namespace

// Saves the rest rotation on the first call only. `Enable` and `Disable` call it too, since other
// code may use them before `OnCreate`; saving again later would take a half-turned pose for the
// rest pose.
void RotateButton::Prepare() {
    if (!isPrepared_) {
        isPrepared_ = true;
        defRot_ = transform().LocalRotation();
    }
}

void RotateButton::OnCreate() {
    Prepare();
}

// `startTime_` holds the time played so far, not a moment on the clock, so 0 restarts the curve.
void RotateButton::OnEnable() {
    startTime_ = 0;
}

void RotateButton::Enable() {
    Prepare();
    startTime_ = 0;
    SetEnabled(true);
}

// Leaves the button at the angle it had reached; `Reset` also turns it back.
void RotateButton::Disable() {
    Prepare();
    startTime_ = 0;
    SetEnabled(false);
}

void RotateButton::Reset() {
    Disable();
    transform().SetLocalRotation(defRot_);
}

// Runs on one of three clocks. A single play adds up scaled frame time, the independent mode adds
// up unscaled time and so keeps turning while the game is paused, and otherwise the global game
// time is used, which keeps buttons with equal settings in step.
void RotateButton::OnFrame() {
    float t = 0;
    if (playOnce || useIndependentTime) {
        t = WrapTime(deltaStartTime + startTime_, curveDuration);
    } else {
        t = WrapTime(deltaStartTime + static_cast<float>(Engine::Time::GameTime()) * speed, curveDuration);
    }
    rotVal_ = angleZ.Evaluate(t) * static_cast<float>(rotateDirection());
    // Replaces the whole local rotation, x and y included; the saved rest rotation is not mixed
    // in.
    transform().SetLocalEulerAngles({0, 0, rotVal_ * curveMultiplier});
    if (playOnce) {
        startTime_ += Engine::Time::Delta() * speed;
        // The end is measured without `deltaStartTime`, so an offset shifts where the curve
        // begins, not how long it plays. With a duration of 1 and an offset of 0.25, it runs from
        // 0.25 past the wrap and back to about 0.25. A `speed` of 2 halves the playing time.
        if (startTime_ >= curveDuration) {
            Disable();
        }
    } else if (useIndependentTime) {
        startTime_ += Engine::Time::UnscaledDelta() * speed;
    }
}

void ScaleButton::Prepare() {
    if (!isPrepared_) {
        isPrepared_ = true;
        defScale_ = transform().LocalScale();
    }
}

void ScaleButton::OnCreate() {
    Prepare();
}

void ScaleButton::OnEnable() {
    startTime_ = 0;
}

void ScaleButton::Enable() {
    Prepare();
    startTime_ = 0;
    SetEnabled(true);
}

void ScaleButton::Disable() {
    Prepare();
    startTime_ = 0;
    SetEnabled(false);
}

// `Disable` comes first because it also makes sure that the rest scale has been saved before it is
// written back.
void ScaleButton::Reset() {
    Disable();
    transform().SetLocalScale(defScale_);
}

// Plays for one curve duration of game time from this call, whichever clock drives the curve
// itself.
void ScaleButton::PlayOnce() {
    playOnce = true;
    playOnceStartTime_ = Engine::Time::GameTime();
    Enable();
}

void ScaleButton::OnFrame() {
    float t = 0;
    if (useIndependentTime) {
        startTime_ += Engine::Time::UnscaledDelta() * timeScaleFactor;
        t = startTime_ + deltaStartTime;
    } else {
        t = deltaStartTime + static_cast<float>(Engine::Time::GameTime()) * timeScaleFactor;
    }
    // The curve value is a factor on the rest scale: 1 is the normal size, and 1.1 on a rest scale
    // of 2 gives 2.2.
    transform().SetLocalScale(defScale_ * animCurve.Evaluate(WrapTime(t, curveDuration)));
    if (playOnce && Engine::Time::GameTime() - playOnceStartTime_ > curveDuration) {
        // Cleared so that a later plain `Enable` loops again instead of stopping after one round.
        playOnce = false;
        Disable();
    }
}

void ButtonAnimation::OnCreate() {
    const Vec3 scale = transform().LocalScale();
    initialSizeX_ = scale.x;
    initialSizeY_ = scale.y;
}

// Shrinks the button at once and leaves the growing back to `OnPhysicsStep`. This needs a `factor`
// below 1 and a `speed` above 1: a larger factor is undone at the next step, and a smaller speed
// never reaches the initial height.
void ButtonAnimation::Go() {
    go_ = true;
    transform().SetLocalScale({initialSizeX_ * factor, initialSizeY_ * factor, 1});
}

void ButtonAnimation::OnPhysicsStep() {
    if (!go_) {
        return;
    }
    const Vec3 scale = transform().LocalScale();
    // Only the height is compared. From 0.8 with a speed of 1.05, five steps lead to about 1.02,
    // and the sixth sets the exact initial size, which removes the overshoot.
    if (scale.y < initialSizeY_) {
        transform().SetLocalScale({scale.x * speed, scale.y * speed, 1});
    } else {
        transform().SetLocalScale({initialSizeX_, initialSizeY_, 1});
        go_ = false;
    }
}

void ButtonBlink::OnStart() {
    image_ = GetComponent<Engine::Graphic>();
    nextBlinkTime_ = Engine::Time::RealTime() + blinkInterval;
}

// Uses real time, so it blinks on while the game is paused. The next moment is counted from now,
// so a long frame causes one toggle, not a burst to catch up.
void ButtonBlink::OnFrame() {
    const double now = Engine::Time::RealTime();
    if (now <= nextBlinkTime_) {
        return;
    }
    nextBlinkTime_ = now + blinkInterval;
    if (image_) {
        image_->SetEnabled(!image_->Enabled());
    }
}

// Starts from the raised state, so a button switched off while held does not come back pressed.
void ButtonState::OnEnable() {
    Apply(false);
}

void ButtonState::OnPointerDown(Engine::PointerEventData& /*data*/) {
    Apply(true);
}

void ButtonState::OnPointerUp(Engine::PointerEventData& /*data*/) {
    Apply(false);
}

void ButtonState::Apply(bool down) {
    Engine::Transform& target = trans ? *trans : transform();
    if (usePosition) {
        UiPose::SetLocalPosition(target.object(), down ? downPosition : upPosition);
    }
    if (useScale) {
        target.SetLocalScale(down ? downScale : upScale);
    }
    // The down list is applied last, so an object in both lists follows the pressed state.
    SetActive(upObjects, !down);
    SetActive(downObjects, down);
}

void ButtonKey::OnCreate() {
    if (useOnlyInEditor) {
        SetEnabled(false);  // The desktop build is a player's build, never the editor.
    }
    button_ = GetComponent<Engine::Button>();
}

void ButtonKey::OnFrame() {
    if (key.empty() || !button_) {
        return;
    }
    // The name is looked up each frame, so a changed `key` takes effect at once; one that maps to
    // no key is ignored.
    const Engine::KeyCode code = Engine::Input::KeyFromName(key);
    if (code != Engine::KeyCode::None && Engine::Input::GetKeyDown(code)) {
        button_->onClick.Invoke();
    }
}

void ButtonLabels::SetSymmetrical(bool symmetrical) {
    UiPose::SetLocalPosition(object(), symmetrical ? symmetricLocalPos : asymmetricLocalPos);
    transform().SetLocalScale(symmetrical ? symmetricLocalScale : asymmetricLocalScale);
}

// Keeps one image entry per particle, null where there is none. The visible colour comes from the
// white plane, and the faded one differs only in alpha, so fading does not shift the hue. The
// object then stays inactive until `Show`.
void ButtonLevelUpParticle::OnCreate() {
    particleImages_.clear();
    for (const auto& particle : particles) {
        particleImages_.emplace_back(particle ? particle->object().GetComponent<Engine::Graphic>() : nullptr);
    }
    if (whitePlane) {
        c1_ = whitePlane->color;
    }
    c0_ = c1_.WithAlpha(0);
    if (auto* own = GetComponent<Engine::Image>()) {
        own->SetColor(own->color.WithAlpha(1));
    }
    object().SetActive(false);
}

// Puts the particles back at the centre in full colour and sets the progress to 0, so a call
// during a running effect starts it over.
void ButtonLevelUpParticle::Show() {
    object().SetActive(true);
    for (const auto& particle : particles) {
        if (!particle) {
            continue;
        }
        UiPose::SetLocalPosition(particle->object(), {});
        if (useRotation) {
            particle->SetLocalRotation(Engine::Quat());
        }
    }
    for (const auto& image : particleImages_) {
        if (image) {
            image->SetColor(c1_);
        }
    }
    if (whitePlane) {
        whitePlane->SetColor(c1_);
    }
    factor_ = 0;
}

void ButtonLevelUpParticle::OnFrame() {
    const float dt = Engine::Time::Delta();
    // Each frame covers this share of the way that is left, so the particles start fast and slow
    // down. The clamp makes a very long frame land on the target instead of beyond it.
    const float step = std::clamp(lerpSpeed * dt, 0.0f, 1.0f);
    for (size_t i = 0; i < particles.size(); ++i) {
        Engine::Transform* particle = particles[i].Get();
        if (particle == nullptr) {
            continue;
        }
        if (i < particleLocalTargetPos.size()) {
            const Vec3 at = UiPose::LocalPosition(particle->object());
            UiPose::SetLocalPosition(particle->object(), at + (particleLocalTargetPos[i] - at) * step);
        }
        if (useRotation && i < particleLocalTargetRot.size()) {
            particle->SetLocalRotation(
                Engine::Quat::Slerp(particle->LocalRotation(), Engine::Quat::Euler(particleLocalTargetRot[i]), step));
        }
    }
    // One progress value times the whole effect. With a `lerpSpeed` of 4 it grows by 2 a second:
    // the plane fades during the first 0.5 s, the images from 0.25 s to 0.75 s, and then the
    // object switches itself off.
    factor_ += lerpSpeed * 0.5f * dt;
    if (factor_ <= 1 && whitePlane) {
        whitePlane->SetColor(c1_ + (c0_ - c1_) * factor_);
        for (const auto& plane : whitePlanesTab) {
            if (plane) {
                plane->SetColor(plane->color.WithAlpha(whitePlane->color.a));
            }
        }
    }
    if (factor_ >= 0.5f) {
        const Engine::Color faded = c1_ + (c0_ - c1_) * std::clamp(factor_ - 0.5f, 0.0f, 1.0f);
        for (const auto& image : particleImages_) {
            if (image) {
                image->SetColor(faded);
            }
        }
    }
    if (factor_ > 1.5f) {
        object().SetActive(false);
    }
}

bool ColliderButton::IsPointerOverUi() {
    return Engine::EventSystem::Current() != nullptr && Engine::EventSystem::IsPointerOverUi();
}

void ColliderButton::OnCreate() {
    if (disableObjectOnGameplay) {
        if (GameManager* game = GameManager::Instance()) {
            game->OnGameplayStart.Add(*this, &ColliderButton::GameplayStart);
        }
    }
    SetDownObjects(false);
}

// `disableObjectOnGameplay` has to be the same here as in `OnCreate`, or adding and removing the
// handler no longer pair up.
void ColliderButton::OnDestroy() {
    if (disableObjectOnGameplay) {
        if (GameManager* game = GameManager::Instance()) {
            game->OnGameplayStart.Remove(*this, &ColliderButton::GameplayStart);
        }
    }
}

void ColliderButton::GameplayStart() {
    if (disableObjectOnGameplay) {
        object().SetActive(false);
        SetDownObjects(false);
    }
}

void ColliderButton::SetDownObjects(bool active) {
    SetActive(onDownObjects, active);
}

void ColliderButton::OnPointerDown(Engine::PointerEventData& /*data*/) {
    // A press that lands on the interface in front also disarms the release and the click that
    // follow it.
    if (useEventSystem && IsPointerOverUi()) {
        canMouseUp_ = false;
        canMouseUpAsButton_ = false;
        return;
    }
    SetDownObjects(true);
    clickTime_ = Engine::Time::GameTime();
    canMouseUp_ = true;
    canMouseUpAsButton_ = true;
    OnButtonDown.Invoke();
}

// A limit of practically 0 means no limit. With 0.3, a press held for 0.5 s invokes neither
// release event, though the pressed look is still removed.
bool ColliderButton::Quick() const {
    return maxTimeToClick <= 0.00001f || Engine::Time::GameTime() - clickTime_ <= maxTimeToClick;
}

void ColliderButton::OnPointerUp(Engine::PointerEventData& /*data*/) {
    if (!canMouseUp_) {
        return;
    }
    canMouseUp_ = false;
    SetDownObjects(false);
    if (Quick()) {
        OnButtonUp.Invoke();
    }
}

// Has its own flag because a release and a click can both follow one press; with a shared one,
// whichever came first would swallow the other.
void ColliderButton::OnPointerClick(Engine::PointerEventData& /*data*/) {
    if (!canMouseUpAsButton_) {
        return;
    }
    canMouseUpAsButton_ = false;
    SetDownObjects(false);
    if (Quick()) {
        OnButtonUpAsButton.Invoke();
    }
}
