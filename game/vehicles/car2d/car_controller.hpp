#pragma once
// TODO(unbuilt): the 2D car; only what its wheels' contact reporter, the game manager and the level objects need so
// far.

#include "engine/core/event.hpp"
#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/flow/scene_singleton.hpp"

namespace Engine {
class Body2D;
struct Collision2D;
class WheelJoint2D;
}  // namespace Engine

/// The car of the 2D tracks.
class CarController : public Engine::Component {
public:
    Engine::Ref<Engine::Body2D> carRigid;
    Engine::Ref<Engine::WheelJoint2D> frontwheel;
    Engine::Ref<Engine::WheelJoint2D> backwheel;
    bool airTimeReset = true;  ///< On the ground: the air time starts again.

    /// A game-over check fired while a zone suspends it: too slow, or on its roof.
    static inline Engine::Event<> TriggeredGameOverVelocityEvent;
    static inline Engine::Event<> TriggeredGameOverUpsideDownEvent;

    /// The scene's 2D car; null when there is none.
    static CarController* Instance() { return Engine::SceneObject::FindFirst<CarController>(); }
    /// The 2D car body's velocity and angular speed; zero without a car.
    static Engine::Vec2 Velocity() { return {}; }
    static float AngularVelocity() { return 0; }
    Engine::Vec2 MyVelocity() const { return myVelocity_; }
    void SetMyVelocity(Engine::Vec2 velocity) { myVelocity_ = velocity; }
    bool AnyWheelsTouchingSomething() const { return false; }
    /// After the jump ends the run as a game over; before it restarts the level.
    void TryGameOver() {}
    void OnWheelCollisionEnter2D(const Engine::Collision2D& /*contact*/) {}
    void OnWheelCollisionStay2D(const Engine::Collision2D& /*contact*/) {}

private:
    Engine::Vec2 myVelocity_;
};

/// TODO(unbuilt): the car fired from the slingshot.
class CarSlingshotController : public Engine::Component {
public:
    /// Ends the attempt as a game over with the car destroyed.
    void TryGameOver() {}
};

/// The slingshot that launches the cars of the bonus game.
class SlingshotController : public SceneSingleton<SlingshotController> {
public:
    Engine::Ref<CarSlingshotController> currentCar;
    CarSlingshotController* CurrentCar() const { return currentCar.Get(); }
};
