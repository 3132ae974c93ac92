#pragma once
// The projectile of the gun that some levels mount on the player's vehicle: once shot, an ordinary physics body.

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class Body;
class Transform;
}  // namespace Engine

class Bullet : public Engine::Component {
public:
    /// Places the bullet and launches it backwards along its own forward axis at `power` m/s.
    void Shoot(Engine::Quat rotation, Engine::Vec3 position, float power);

protected:
    void OnCreate() override;

private:
    Engine::Ref<Engine::Body> rigid;
    Engine::Ref<Engine::Transform> trans;
};
