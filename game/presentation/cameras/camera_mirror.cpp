/*
 * Keeps one mirror setting in a static cache backed by the store and spreads its changes through a
 * static event. A click on the button flips the setting, which saves it and then raises the event;
 * cameras, object sets and scaled objects respond in their own refresh methods. Each of these
 * components also applies the current setting when created, since the event reports flips only,
 * and stops listening when destroyed.
 */
#include "game/presentation/cameras/camera_mirror.hpp"

#include "engine/core/store.hpp"
#include "engine/core/type.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"

ENGINE_TYPE(CameraMirror, Engine::Component, FIELDS(cam), METHODS(RefreshCameraView));
ENGINE_TYPE(CameraMirrorObjectEnabler, Engine::Component,
            FIELDS(normalMirrorVerticallyObjects, flippedMirrorVerticallyObjects), METHODS(RefreshObjects));
ENGINE_TYPE(CameraMirrorObjectScaler, Engine::Component, FIELDS(mirrorVerticallyObjects), METHODS(RefreshObjects));
ENGINE_TYPE(CameraMirrorButton, Engine::Component, METHODS(VerticalCameraMirrorClicked));

const Engine::Mat4& CameraMirrorController::VerticalScaleMatrix() {
    static const Engine::Mat4 matrix = Engine::Mat4::Scale({-1, 1, 1});
    return matrix;
}

void CameraMirrorController::ReadOnce() {
    // A value of -1 marks an unread cache; a store with no entry gives 0, the normal picture.
    if (_cmve == -1) {
        _cmve = Engine::Store::GetInt(CameraMirrorVerticalPrefs, 0);
    }
}

bool CameraMirrorController::CameraMirrorVerticalEnabled() {
    ReadOnce();
    return _cmve == 1;
}

void CameraMirrorController::SetCameraMirrorVerticalEnabled(bool enabled) {
    // The stored value must be known before the comparison: an unread -1 differs from both 0 and 1
    // and would cause a needless write. Setting the value here raises no event; only the flip
    // does.
    ReadOnce();
    const int value = enabled ? 1 : 0;
    if (value != _cmve) {
        _cmve = value;
        Engine::Store::SetInt(CameraMirrorVerticalPrefs, value);
    }
}

void CameraMirrorController::FlipMirrorCameraInVertically() {
    const bool mirrored = !CameraMirrorVerticalEnabled();
    // Saved before the event is raised, so a listener that asks the controller already gets the
    // new value.
    SetCameraMirrorVerticalEnabled(mirrored);
    CameraVerticallyMirrorEvent.Raise(mirrored);
}

void CameraMirror::OnCreate() {
    cam = GetComponent<Engine::Camera>();
    RefreshCameraView(CameraMirrorController::CameraMirrorVerticalEnabled());
    CameraMirrorController::CameraVerticallyMirrorEvent.Add(*this, &CameraMirror::RefreshCameraView);
}

void CameraMirror::OnDestroy() {
    // The event is static and outlives the component, so the listener has to be taken off here.
    CameraMirrorController::CameraVerticallyMirrorEvent.Remove(*this, &CameraMirror::RefreshCameraView);
}

void CameraMirror::RefreshCameraView(bool verticalMirrorEnabled) {
    if (!cam) {
        return;
    }
    if (verticalMirrorEnabled) {
        // The mirror goes after the lens, not over a copy of it: the follow cameras ease their field of view all
        // through a run, and a projection kept from the moment of the flip stayed zoomed as the menu had left it.
        cam->SetProjectionFactor(CameraMirrorController::VerticalScaleMatrix());
    } else {
        cam->ResetProjectionMatrix();
    }
}

void CameraMirrorObjectEnabler::OnCreate() {
    RefreshObjects(CameraMirrorController::CameraMirrorVerticalEnabled());
    CameraMirrorController::CameraVerticallyMirrorEvent.Add(*this, &CameraMirrorObjectEnabler::RefreshObjects);
}

void CameraMirrorObjectEnabler::OnDestroy() {
    CameraMirrorController::CameraVerticallyMirrorEvent.Remove(*this, &CameraMirrorObjectEnabler::RefreshObjects);
}

// An object listed in both sets ends up as the second loop leaves it, active only in the mirrored
// picture.
void CameraMirrorObjectEnabler::RefreshObjects(bool verticalMirrorEnabled) {
    for (const auto& object : normalMirrorVerticallyObjects) {
        if (object) {
            object->SetActive(!verticalMirrorEnabled);
        }
    }
    for (const auto& object : flippedMirrorVerticallyObjects) {
        if (object) {
            object->SetActive(verticalMirrorEnabled);
        }
    }
}

void CameraMirrorObjectScaler::OnCreate() {
    // Both lists are rebuilt from empty so that their indexes match those of the object list.
    defaultScale.clear();
    verticalScale.clear();
    for (const auto& object : mirrorVerticallyObjects) {
        // An empty entry still gets a placeholder scale; with a list of A, empty, B, the scale of
        // B stays at index 2.
        const Engine::Vec3 scale = object ? object->LocalScale() : Engine::Vec3::One();
        defaultScale.push_back(scale);
        // Negating x cancels the flip of the picture: a scale of (2, 1, 1) becomes (-2, 1, 1).
        verticalScale.push_back({-scale.x, scale.y, scale.z});
    }
    RefreshObjects(CameraMirrorController::CameraMirrorVerticalEnabled());
    CameraMirrorController::CameraVerticallyMirrorEvent.Add(*this, &CameraMirrorObjectScaler::RefreshObjects);
}

void CameraMirrorObjectScaler::OnDestroy() {
    CameraMirrorController::CameraVerticallyMirrorEvent.Remove(*this, &CameraMirrorObjectScaler::RefreshObjects);
}

void CameraMirrorObjectScaler::RefreshObjects(bool verticalMirrorEnabled) {
    // Objects added after creation have no recorded scale and are passed over.
    for (size_t i = 0; i < mirrorVerticallyObjects.size() && i < defaultScale.size(); ++i) {
        if (mirrorVerticallyObjects[i]) {
            // Writes a recorded scale instead of negating the present one, so repeated calls with
            // the same value change nothing. A scale changed elsewhere since creation is
            // overwritten.
            mirrorVerticallyObjects[i]->SetLocalScale(verticalMirrorEnabled ? verticalScale[i] : defaultScale[i]);
        }
    }
}

void CameraMirrorButton::VerticalCameraMirrorClicked() {
    CameraMirrorController::FlipMirrorCameraInVertically();
}
