#pragma once
// The thuds, groans, hit points and hit sparks of ragdoll bodies.

#include "engine/core/event.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"

class RagdollController;

/// Makes a ragdoll body thud and sometimes groan when it slams into the world, and pay hit points in the games
/// that count them. The rider puts one on its ragdoll's main body.
class RagdollSoundController : public Engine::Component {
public:
    static inline Engine::Event<const Engine::Collision&> OnRagollHitEvent;  ///< Every hit but the vehicle's.

    float maxHitSoundInterval = 0.15f;  ///< Game seconds between two counted hits.
    float allowNextHitSoundTime = 0;    ///< Game time.
    Engine::Vec2 ughRandomPitch{0.95f, 1.05f};
    bool firstHit = true;       ///< The metal clang of the first counted hit is still due.
    bool addHitPoints = false;  ///< Counted hits pay hit points.

    /// The rider this body belongs to, looked up among the parents on first use.
    RagdollController* MyRagdollController();
    void SetMyRagdollController(RagdollController* rider);

    /// The whole reaction to one collision.
    void PlayHitSound(const Engine::Collision& collision);

protected:
    void OnStart() override;
    void OnCollisionEnter(const Engine::Collision& collision) override;

private:
    void PlayThud();
    void AddHitPoints(const Engine::Collision& collision);

    Engine::Ref<RagdollController> myRagdollController_;
};

/// Throws a small burst of sparks where a ragdoll part hits the world; one burst at most every 0.1 s in the game.
class RagdollHitParticlesHelper : public Engine::Component {
public:
    static inline float nextParticleTimeDelta = 0.1f;  ///< Game seconds between two bursts anywhere.
    static inline float nextParticleTime = 0;          ///< Game time before which no burst plays.

    static void ShowParticles(Engine::Vec3 position, int layer);

protected:
    void OnCollisionEnter(const Engine::Collision& collision) override;
};
