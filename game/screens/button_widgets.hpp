#pragma once
// Small pieces that make buttons feel alive: a wobble and a pulse for the upgrade buttons, a press squash, a
// blink, pressed and released looks, a keyboard shortcut, two label layouts, a level-up burst, and a button made
// of a collider in the world.

#include <string>
#include <vector>

#include "engine/core/authored_event.hpp"
#include "engine/core/color.hpp"
#include "engine/core/curve.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"
#include "engine/ui/event_system.hpp"

namespace Engine {
class Button;
class Graphic;
class Image;
class SceneObject;
class Transform;
}  // namespace Engine

/// A wobble about the local z axis from a curve of degrees.
class RotateButton : public Engine::Component {
public:
    float curveMultiplier = 1;
    Engine::Curve angleZ;  ///< Degrees over curve seconds.
    float curveDuration = 1.5f;
    float deltaStartTime = 0;
    float speed = 1;
    bool useIndependentTime = false;  ///< Runs on real time, endlessly.
    bool playOnce = false;            ///< One pass on game time, then it stops.
    bool flipRotation = false;

    int rotateDirection() const { return flipRotation ? -1 : 1; }
    float RotVal() const { return rotVal_; }

    void Enable();
    void Disable();
    /// Stops and puts back the rotation it had when created.
    void Reset();
    void SwitchRotateDirection() { flipRotation = !flipRotation; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnFrame() override;

private:
    void Prepare();

    Engine::Quat defRot_;
    float startTime_ = 0;  ///< Seconds into the current play.
    float rotVal_ = 0;
    bool isPrepared_ = false;
};

/// A pulse of the whole scale from a curve of factors.
class ScaleButton : public Engine::Component {
public:
    Engine::Curve animCurve;  ///< Scale factor over curve seconds.
    float curveDuration = 1.5f;
    float deltaStartTime = 0;
    bool useIndependentTime = false;
    float timeScaleFactor = 1;
    bool playOnce = false;

    void Enable();
    void Disable();
    void Reset();
    /// One pulse of `curveDuration` game seconds.
    void PlayOnce();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnFrame() override;

private:
    void Prepare();

    Engine::Vec3 defScale_ = Engine::Vec3::One();
    float startTime_ = 0;
    double playOnceStartTime_ = 0;  ///< Game seconds.
    bool isPrepared_ = false;
};

/// Snaps the button small on a press and lets it grow back over the next physics steps.
class ButtonAnimation : public Engine::Component {
public:
    float factor = 0.5f;  ///< Of the size, at the press.
    float speed = 1.15f;  ///< Growth a physics step.

    void Go();
    bool Going() const { return go_; }

protected:
    void OnCreate() override;
    void OnPhysicsStep() override;

private:
    float initialSizeX_ = 1;
    float initialSizeY_ = 1;
    bool go_ = false;
};

/// Switches its picture on and off.
class ButtonBlink : public Engine::Component {
public:
    float blinkInterval = 0.75f;  ///< Real seconds.

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    Engine::Ref<Engine::Graphic> image_;
    double nextBlinkTime_ = 0;
};

/// A pressed and a released look: position, scale and objects.
class ButtonState : public Engine::Component, public Engine::IPointerDownHandler, public Engine::IPointerUpHandler {
public:
    Engine::Ref<Engine::Transform> trans;  ///< Its own when unset.
    bool usePosition = false;
    Engine::Vec3 upPosition;
    Engine::Vec3 downPosition;
    bool useScale = false;
    Engine::Vec3 upScale = Engine::Vec3::One();
    Engine::Vec3 downScale = Engine::Vec3::One();
    std::vector<Engine::Ref<Engine::SceneObject>> upObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> downObjects;

    void OnPointerDown(Engine::PointerEventData& data) override;
    void OnPointerUp(Engine::PointerEventData& data) override;

protected:
    void OnEnable() override;

private:
    void Apply(bool down);
};

/// Clicks the button of its object from a key, for testing on a desktop.
class ButtonKey : public Engine::Component {
public:
    bool useOnlyInEditor = true;  ///< Off outside the editor, which this build never is.
    std::string key;              ///< A key name ("Space", "A"); empty: no shortcut.

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    Engine::Ref<Engine::Button> button_;
};

/// Places a button's label for a button with or without a second label beside it.
class ButtonLabels : public Engine::Component {
public:
    Engine::Vec3 symmetricLocalPos;
    Engine::Vec3 symmetricLocalScale = Engine::Vec3::One();
    Engine::Vec3 asymmetricLocalPos;
    Engine::Vec3 asymmetricLocalScale = Engine::Vec3::One();

    void SetSymmetrical(bool symmetrical);
};

/// A white flash with pictures flying out of it, when an upgrade levels up.
class ButtonLevelUpParticle : public Engine::Component {
public:
    Engine::Ref<Engine::Graphic> whitePlane;
    std::vector<Engine::Ref<Engine::Graphic>> whitePlanesTab;  ///< Take the flash's alpha.
    std::vector<Engine::Ref<Engine::Transform>> particles;
    std::vector<Engine::Vec3> particleLocalTargetPos;
    bool useRotation = false;
    std::vector<Engine::Vec3> particleLocalTargetRot;  ///< Euler degrees.
    float lerpSpeed = 2;                               ///< A game second.

    float Factor() const { return factor_; }
    void Show();

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    std::vector<Engine::Ref<Engine::Graphic>> particleImages_;
    Engine::Color c1_ = Engine::Color::White();
    Engine::Color c0_ = Engine::Color::White().WithAlpha(0);
    float factor_ = 0;
};

/// A button made of a collider in the world.
class ColliderButton : public Engine::Component,
                       public Engine::IPointerDownHandler,
                       public Engine::IPointerUpHandler,
                       public Engine::IPointerClickHandler {
public:
    bool useEventSystem = false;  ///< Ignores presses that land on the UI.
    bool disableObjectOnGameplay = false;
    float maxTimeToClick = 0.5f;  ///< Game seconds a press may last to count; 0 counts every one.
    std::vector<Engine::Ref<Engine::SceneObject>> onDownObjects;
    Engine::AuthoredEvent<> OnButtonDown;
    Engine::AuthoredEvent<> OnButtonUp;
    Engine::AuthoredEvent<> OnButtonUpAsButton;

    /// The pointer is over a UI element; false without a UI dispatcher.
    static bool IsPointerOverUi();

    void GameplayStart();
    void OnPointerDown(Engine::PointerEventData& data) override;
    void OnPointerUp(Engine::PointerEventData& data) override;
    void OnPointerClick(Engine::PointerEventData& data) override;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void SetDownObjects(bool active);
    bool Quick() const;

    double clickTime_ = 0;  ///< Game seconds of the press.
    bool canMouseUp_ = false;
    bool canMouseUpAsButton_ = false;
};
