#pragma once
// Water, lava and other out-of-bounds volumes that end the attempt.

#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class Collider;
class Collider2D;
struct Collision;
struct Collision2D;
}  // namespace Engine

/// Where the player falls off the world, the "out of bounds" of water and lava: the attempt ends softly (the result still shows) or the level restarts.
/// Water and lava splash where the vehicle touches them.
class TriggerReset : public Engine::Component {
public:
    static inline bool isReseted = false;  ///< A reset zone has fired in this scene.

    bool hardReset = false;  ///< Restart the level instead of ending the attempt softly.
    bool playWaterSound = false;
    bool particleWater = false;
    bool particleLava = false;
    float lastWaterSoundPlayedTime = 0;  ///< Game seconds; the slingshot car's last splash sound.
    float watetParticleInterval = 0;     ///< Game seconds before which no further splash is made.
    bool useOnCollision = false;         ///< Also react to solid collisions.
    Engine::Ref<Engine::Collider> coll;
    Engine::Ref<Engine::Collider2D> coll2D;

    void DoReset();

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnCollisionEnter(const Engine::Collision& collision) override;
    void OnTriggerEnter2D(Engine::Collider2D& other) override;
    void OnCollisionEnter2D(const Engine::Collision2D& collision) override;

private:
    void Enter(Engine::Collider& other);
    void Splash(Engine::Collider& other);
    bool TurnsCameraAfterWin() const;
    bool ResetsTheRun(Engine::Collider& other) const;
    /// The bonus level's mission is won: its result page is up and nothing may reset the run under it.
    static bool BonusMissionWon();
    void Enter2D(Engine::Collider2D& other);
};
