#pragma once
// Small components that turn objects: toward a target or the main camera, along their own movement, a sky sphere that
// stays centred on the player, a camera slider that springs back, and two editor markers.

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class Scrollbar;
class Transform;
}  // namespace Engine

/// Turns its object toward a target, or toward the main camera without one.
class LookAtTarget : public Engine::Component {
public:
    Engine::Ref<Engine::Transform> customTarget;
    Engine::Vec3 rotateOffset;        ///< Degrees, in its own axes, after looking.
    float objectActivationDelay = 0;  ///< Game seconds the object stays hidden first.
    Engine::Ref<Engine::Transform> trans;
    Engine::Ref<Engine::Transform> lookAtTrans;

    Engine::Transform* CustomTarget() const { return customTarget.Get(); }
    void SetCustomTarget(Engine::Transform* target);
    void EnableObject();

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    void Initialise();
};

/// Turns its object, gently, along the way it moves.
class LookAtDirection : public Engine::Component {
public:
    Engine::Vec3 lastPos;
    Engine::Vec3 dir;
    Engine::Quat newRot;

protected:
    void OnCreate() override;
    void OnFrame() override;
};

/// Keeps a sky sphere centred on the player until the level is won.
class SkyboxSphere : public Engine::Component {
public:
    Engine::Ref<Engine::Transform> target;
    Engine::Ref<Engine::Transform> trans;

protected:
    void OnStart() override;
    void OnFrame() override;
};

/// Lets a camera slider spring back to zero when the finger lifts.
class CameraScrollbar : public Engine::Component {
public:
    float returnSpeed = 4;  ///< Value per second.
    Engine::Ref<Engine::Scrollbar> scrollbar;

protected:
    void OnStart() override;
    void OnFrame() override;
};

/// A look-at marker for the editor: its object switches off when the game runs.
class LookAtTargetEditorOnly : public Engine::Component {
protected:
    void OnStart() override;
};

/// A marker for the editor's camera; the game does nothing with it.
class CameraLookAtEditor : public Engine::Component {};
