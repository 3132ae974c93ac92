#pragma once
// Hazard volumes: spikes that impale the vehicle, zones that destroy it, and zones that shield it.

#include <vector>

#include "engine/core/authored_event.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"
#include "game/presentation/sfx_manager.hpp"

namespace Engine {
class Collider;
struct Collision;
class SceneObject;
}  // namespace Engine

class RearWheelDrive;

/// Spikes: the vehicle's parts fly off, it is braked to a standstill and held there, then the run ends.
class SpikesTrigger : public Engine::Component {
public:
    static inline bool IsOnSpikes = false;  ///< A vehicle is held by spikes.

    bool forceEnd = false;  ///< Leaving the zone does not free the vehicle.
    bool reparentVehicle = true;
    bool destroyVehicleAtEnd = false;
    std::vector<SfxManager::ClipType> clipsOnTrigger;
    Engine::Vec2 clipsPitchRandom{0.9f, 1.1f};
    bool isOnTrigger = false;
    float gameEndDelay = -1;  ///< Game seconds the vehicle is held; set from a moving obstacle it rides on.

    Engine::Routine SpikesCor(Engine::Ref<RearWheelDrive> rwd);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;
};

/// Destroys the vehicle that enters, once.
class DestroyTrigger : public Engine::Component {
public:
    bool disableRenderer = false;  ///< An invisible volume.
    bool wasTriggered = false;
    Engine::AuthoredEvent<> OnDestroyEvent;

    void DoTrigger(Engine::SceneObject& other);

protected:
    void OnCreate() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnCollisionEnter(const Engine::Collision& collision) override;
};

/// While the vehicle is inside, its crashes neither end nor destroy the run.
class UndestroyTrigger : public Engine::Component {
protected:
    void OnStart() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;
};
