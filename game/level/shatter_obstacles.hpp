#pragma once
// One-shot obstacles that come apart when the vehicle reaches them: pre-cut obstacles, explosion zones and brick
// walls.

#include <vector>

#include "engine/core/authored_event.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"
#include "game/presentation/sfx_manager.hpp"

namespace Engine {
class Body;
class Collider;
class SceneObject;
}  // namespace Engine

class RearWheelDrive;

/// An obstacle modelled whole and in pieces: the first hit swaps in the loose pieces, pushes what lies ahead of
/// the hitting body, pays hit points and cracks. Linked obstacles break together.
class LevelShatterObstacle : public Engine::Component {
public:
    Engine::AuthoredEvent<> TriggeredEvent;  ///< After every break.
    std::vector<SfxManager::ClipType> clipsOnTrigger;
    Engine::Vec2 clipsPitchRandom{0.9f, 1.1f};
    Engine::Vec2 clipsSoundRandom{0.4f, 0.6f};  ///< Volume range.
    bool addPointsOnHit = true;
    Engine::Ref<Engine::SceneObject> wholeObject;    ///< The intact model, optional.
    Engine::Ref<Engine::SceneObject> shatterParent;  ///< One piece per direct child; its own object when absent.
    float explosionForce = 3000;  ///< N, on the bodies ahead.
    float explosionRadius = 10;   ///< m.
    std::vector<Engine::Ref<LevelShatterObstacle>> relatedShatterObjects;

    void HitTarget(Engine::Body* hitRigid, RearWheelDrive* vehicle, bool itsRelatedObject);
    bool IsTriggered() const { return isTriggered_; }

protected:
    void OnCreate() override;
    void OnTriggerEnter(Engine::Collider& other) override;

private:
    void PushAhead(Engine::Body& hitRigid);

    bool isTriggered_ = false;
    int shatterCount_ = 0;
    Engine::Ref<Engine::Collider> collider_;
    bool disableMainCollider_ = true;
    std::vector<Engine::Ref<Engine::Body>> shatterRigids_;
    std::vector<Engine::Ref<Engine::Collider>> shatterMeshs_;
};

/// A zone that explodes when the vehicle drives in: it shows and hides objects, booms, and pushes every body
/// around it outward for a second.
class Explosion : public Engine::Component {
public:
    Engine::AuthoredEvent<> OnExplosionEvent;  ///< Raised only in the games that listen for it.
    float radius = 5;   ///< m.
    float power = 10;   ///< N per collider and step.
    float lift = 30;    ///< Upward modifier of the push.
    float speed = 10;   ///< Not read.
    bool explode = false;  ///< It went off; authored true disarms the zone.
    std::vector<Engine::Ref<Engine::SceneObject>> enableOnExplosion;
    std::vector<Engine::Ref<Engine::SceneObject>> disableOnExplosion;

    static constexpr float kPushSeconds = 1;  ///< Game time of physics steps.

    void Explode();

protected:
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnPhysicsStep() override;

private:
    float activeTime_ = -1;
};

/// A wall of kinematic bricks, released when a marked body first touches it; the bricks may fly on with the
/// vehicle's motion.
class WallController : public Engine::Component {
public:
    bool executeInAwake = false;
    Engine::Ref<Engine::SceneObject> noShutterParent;  ///< The intact model until the first contact.
    Engine::Ref<Engine::SceneObject> shutterParent;    ///< The bricks from the first contact.
    bool firstHit = true;
    bool addVehicleVelocity = false;
    Engine::Vec2 velocityFactorMinMax{0.8f, 1.2f};
    Engine::Vec2 velocityAngularFactorMinMax{0.15f, 0.3f};
    Engine::AuthoredEvent<> EnterEvent;

    void Init();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnTriggerEnter(Engine::Collider& other) override;

private:
    std::vector<Engine::Ref<Engine::Body>> wallRigids_;
    Engine::Ref<Engine::Collider> coll_;
    bool wasTriggered_ = false;
    bool initialised_ = false;
};
