#pragma once
// A zone of the 2D track that reacts to the car.

#include <vector>

#include "engine/core/authored_event.hpp"
#include "engine/core/event.hpp"
#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class Body2D;
class ParticleSystem;
}  // namespace Engine

/// A zone or surface of the 2D track: it fires its events when the car first arrives, leaves or touches it, can set
/// listed bodies moving, and while the car is inside may hold off the car's too-slow or on-its-roof end.
class Collider2DTriggerEvent : public Engine::Component {
public:
    Engine::AuthoredEvent<> onEnter;
    Engine::AuthoredEvent<> onExit;
    Engine::AuthoredEvent<> onCollisionEnter;
    bool ignoreGameOverVelocity = false;
    bool ignoreGameOverUpsideDown = false;
    std::vector<Engine::Ref<Engine::Body2D>> rigidToAddVelocity;
    float velocityAddTime = 10;                ///< Game seconds of pushing.
    Engine::Vec2 velocityLocalAddSpeed{0, 1};  ///< m/s a frame, as factors of each body's up direction.
    Engine::Vec2 velocityLimit{10, 10};        ///< m/s.
    std::vector<Engine::Ref<Engine::ParticleSystem>> velocityParticles;

    /// True when a zone suspends the too-slow end, false when it lifts it again.
    static inline Engine::Event<bool> IgnoreGameOverVelocityEvent;
    /// The same for the on-its-roof end.
    static inline Engine::Event<bool> IgnoreGameOverUpsideDownEvent;

    void StopAddVelocity();
    int EnterCount() const { return enterCount; }
    bool AddingVelocity() const { return addingVelocity; }

protected:
    void OnCreate() override;
    void OnFrame() override;
    void OnTriggerEnter2D(Engine::Collider2D& other) override;
    void OnTriggerExit2D(Engine::Collider2D& other) override;
    void OnCollisionEnter2D(const Engine::Collision2D& contact) override;

private:
    void TryStartAddVelocity();

    bool addingVelocity = false;
    bool wasEnter = false;
    bool wasExit = false;
    bool wasCollisionEnter = false;
    int enterCount = 0;

    static inline int carLayer_ = -1;
};
