#pragma once
// The targets of the slingshot scenes: cars that fall apart when hit hard enough, the containers that may hit them
// and the wooden scaffolds they stand on.

#include <vector>

#include "engine/core/authored_event.hpp"
#include "engine/physics2d/physics2d.hpp"
#include "engine/scene/component.hpp"

/// A target car of a slingshot scene: hit fast enough, it bursts into loose pieces, its wheels roll free and the
/// bonus level counts it.
class SceneCar2D : public Engine::Component {
public:
    float triggerVelocity = 8;  ///< m/s a hitting body must exceed.
    Engine::Event<> OnCarDestroy;

    void DestroyCar();
    bool IsDestroyed() const { return isDestroyed; }

protected:
    void OnStart() override;
    void OnTriggerEnter2D(Engine::Collider2D& other) override;

private:
    static Engine::Body2D* HittingBody(Engine::Collider2D& other);
    void BreakApart(float hitSpeed);

    std::vector<Engine::Ref<Engine::Body2D>> myRigids;
    Engine::Ref<Engine::Collider2D> myTrigger;
    std::vector<Engine::Ref<Engine::WheelJoint2D>> myWheelJoints;
    bool isDestroyed = false;
};

/// Marks a movable container of a slingshot scene: once it moves, it knocks target cars apart too.
class SceneContainer2D : public Engine::Component {};

/// A wooden piece of a scaffold: it stands still until a car, or another falling piece, hits it fast enough.
class WoodenContsruction2D : public Engine::Component {
public:
    bool debug = false;
    float carVelocityTrigger = 6;   ///< m/s.
    float woodVelocityTrigger = 4;  ///< m/s.

    void EnableRigid();
    Engine::Body2D* Rigid() const { return myRigid.Get(); }

protected:
    void OnStart() override;
    void OnCollisionEnter2D(const Engine::Collision2D& contact) override;

private:
    Engine::Ref<Engine::Body2D> myRigid;
};
