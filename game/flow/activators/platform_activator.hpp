#pragma once
// Objects kept or removed by operating system. This build is the Android one, so objects marked for the other
// system go and those marked for Android stay.

#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class SceneObject;
}

/// Removes its object on a system it is not marked for.
class PlatformActivator : public Engine::Component {
public:
    bool iOS = true;
    bool Android = true;
    bool checkedActivation = false;

    /// Decides once.
    void CheckActivation();

protected:
    void OnStart() override;
};

/// Makes every platform activator of the scene decide on its first frame, before their own.
class PlatfromActivatorChecker : public Engine::Component {
protected:
    void OnStart() override;
};

/// Activates the Android objects and removes the others when created.
class PlatformEnabler : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::SceneObject>> enableOnIOS;
    std::vector<Engine::Ref<Engine::SceneObject>> enableOnAndroid;
    bool destroyOther = true;  ///< Kept for the scenes; the other system's objects are always removed.

protected:
    void OnCreate() override;
};

/// Places its object at an authored local position when created.
class SetLocalPositionOnCreate : public Engine::Component {
public:
    Engine::Vec3 localPositionOnCreate;

protected:
    void OnCreate() override;
};

/// Per-device pose overrides of the other system's notched phones; nothing on this build.
struct DeviceParameters {
    bool usePos = false;
    Engine::Vec3 newLocalPos;
    bool useRot = false;
    Engine::Vec3 newLocalRot;
    bool useScale = false;
    Engine::Vec3 newLocalScale = Engine::Vec3::One();
};

/// Moves objects clear of the other system's screen notches; nothing on this build.
class iPhoneNotchMoveinator : public Engine::Component {
public:
    std::vector<DeviceParameters> devices;
};
