#pragma once
// A roller on the vehicle that squashes small objects it runs over after the jump, and the release of what it
// squashed once the vehicle has left it behind.

#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class Body;
class Collider;
class Transform;
}  // namespace Engine

class RearWheelDrive;

/// The drum or blade of a vehicle: what it touches after the jump is flattened in place and frozen.
class RollerTrigger : public Engine::Component {
public:
    bool useObjectHelpers = true;                 ///< Release flattened objects later.
    std::vector<std::string> disableOnWheelDetach;  ///< Wheels whose loss ends the roller.
    Engine::Vec3 maxBoundSize{4, 3, 10};          ///< m, the largest object it flattens.
    Engine::Vec3 rollerScale{1, 0.15f, 1};        ///< The flattening, about the pivot.

    static constexpr const char* kPivotName = "[RollerTriggerObject]";

    void WheelDetachEvent(const std::string& wheelName);

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnTriggerEnter(Engine::Collider& other) override;

private:
    Engine::Ref<RearWheelDrive> car_;
    Engine::Ref<Engine::Transform> rollerObject_;
};

/// Added to a flattened object: it becomes a body again once the vehicle has left it.
class RolledObjectHelper : public Engine::Component {
public:
    static constexpr float kReleaseSeconds = 2.5f;  ///< Real time.

    void Init(RearWheelDrive* car, Engine::Collider& collider, Engine::Body& rigid);
    void DisableKinematic();

protected:
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;
    void OnFrame() override;

private:
    bool isInited_ = false;
    Engine::Ref<RearWheelDrive> car_;
    Engine::Ref<Engine::Collider> collider_;
    Engine::Ref<Engine::Body> rigid_;
    double timeToDisableKinematic_ = 0;
};
