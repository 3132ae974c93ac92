#pragma once
// Small switches that show, hide, fade in, detach or re-layer a level object at a given moment: at creation,
// after a time, at the run start, once the player has passed it or comes near, or when it leaves the screen.

#include <string>
#include <vector>

#include "engine/core/color.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class Material;
class Renderer;
class SceneObject;
class Transform;
}  // namespace Engine

/// Shows listed objects that are switched off, at creation or on the first frame.
class EnableObjectAtStart : public Engine::Component {
public:
    bool atAwake = false;
    std::vector<Engine::Ref<Engine::SceneObject>> objects;

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    void ShowAll();
};

/// Hides its object once the player has reached it along z (or, turned round, while the player is short of it).
class DisableObjectBehindPlayer : public Engine::Component {
public:
    float posThreshold = 0;  ///< m added to the object's z.
    bool checkInUpdate = false;
    bool useSavedPlayerPosAtStart = false;
    bool disableOnlyInGameplay = false;
    bool disableObjectFrontOfPlayer = false;
    Engine::Vec3 savedPlayerPos;

    void CheckObject();
    void CheckObject(Engine::Vec3 playerPosition);

protected:
    void OnStart() override;
    void OnFrame() override;
};

/// Keeps its renderers off until the player is near along z, then fades them in.
class ShowChildsAtDistance : public Engine::Component {
public:
    bool useRagdoll = false;  ///< Measure to the rider's body rather than the vehicle.
    float showAtDistanceZ = 50;  ///< m.
    float showSpeed = 1;         ///< Fade per game second.

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    std::vector<Engine::Ref<Engine::Renderer>> renderers_;
    Engine::Ref<Engine::Material> material_;
    Engine::Color fullColor_;
    Engine::Color hiddenColor_;
    float factor_ = 0;
    Engine::Ref<Engine::Transform> target_;
    float startZ_ = 0;
    bool showing_ = false;
};

/// Hides listed objects, and its own, once its renderer is seen by no camera.
class DisableObjectOnInvisible : public Engine::Component {
public:
    bool disableYourOwnObject = true;
    std::vector<Engine::Ref<Engine::SceneObject>> objectsToDisable;

protected:
    void OnBecameInvisible() override;
};

/// Hides its object a while after each time it is switched on.
class DisableAfterTime : public Engine::Component {
public:
    float disableTime = 3;  ///< Game seconds.

protected:
    void OnEnable() override;

private:
    Engine::Routine HideLater();
};

/// Leaves its parent in the first frame of a run, keeping its place, and may make its collider solid.
class UnparentAtGameplayStart : public Engine::Component {
public:
    bool setIsTriggerToFalse = true;

protected:
    void OnFrame() override;
};

/// Moves its object to another layer on its first frame, or a delay after it, and may detach it.
class ChangeLayer : public Engine::Component {
public:
    std::string newLayer;
    bool unparent = false;
    float delay = 0;  ///< Game seconds.

protected:
    void OnStart() override;

private:
    void Change();
};
