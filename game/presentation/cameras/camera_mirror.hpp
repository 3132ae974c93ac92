#pragma once
// The player's "mirror the picture" setting: the game can be shown flipped left to right, and the choice is kept
// from one play to the next. The controller holds the setting; the components below apply it to a camera and to scene
// objects, and a button flips it.

#include <vector>

#include "engine/core/event.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class Camera;
class SceneObject;
class Transform;
}  // namespace Engine

/// Holds whether the picture is mirrored, and tells the scene when it flips.
class CameraMirrorController {
public:
    static constexpr const char* CameraMirrorVerticalPrefs = "CameraMirrorVertical";  ///< 1 mirrored, 0 normal.

    /// Raised with the new value after every flip.
    static inline Engine::Event<bool> CameraVerticallyMirrorEvent;
    /// A scale of (-1, 1, 1).
    static const Engine::Mat4& VerticalScaleMatrix();

    /// Read from the store once a process; written only when it changes.
    static bool CameraMirrorVerticalEnabled();
    static void SetCameraMirrorVerticalEnabled(bool enabled);
    static void FlipMirrorCameraInVertically();

    /// Forgets the cached value (a new process in tests).
    static void ForgetCache() { _cmve = -1; }

private:
    static void ReadOnce();
    static inline int _cmve = -1;  ///< -1: not read yet.
};

/// Mirrors the picture of the camera on its object while the setting is on.
class CameraMirror : public Engine::Component {
public:
    Engine::Ref<Engine::Camera> cam;

    void RefreshCameraView(bool verticalMirrorEnabled);

protected:
    void OnCreate() override;
    void OnDestroy() override;
};

/// Shows one set of objects in the normal picture and another in the mirrored one (texts that must stay
/// readable, arrows that point the other way).
class CameraMirrorObjectEnabler : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::SceneObject>> normalMirrorVerticallyObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> flippedMirrorVerticallyObjects;

    void RefreshObjects(bool verticalMirrorEnabled);

protected:
    void OnCreate() override;
    void OnDestroy() override;
};

/// Mirrors the scale of objects while the setting is on, so that they read the right way round again.
class CameraMirrorObjectScaler : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::Transform>> mirrorVerticallyObjects;
    std::vector<Engine::Vec3> defaultScale;   ///< Filled when created.
    std::vector<Engine::Vec3> verticalScale;  ///< The same with x negated.

    void RefreshObjects(bool verticalMirrorEnabled);

protected:
    void OnCreate() override;
    void OnDestroy() override;
};

/// The settings button that flips the picture.
class CameraMirrorButton : public Engine::Component {
public:
    void VerticalCameraMirrorClicked();
};
