#pragma once
// A spinning piece of scenery or obstacle that the player can knock loose, paying hit points.

#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"
#include "game/economy/rewards/points_add_script.hpp"

namespace Engine {
class Body;
struct Collision;
}  // namespace Engine

class Rotate : public Engine::Component {
public:
    Engine::Vec3 rotateSpeed;  ///< Degrees a second about x, y, z.
    bool random = false;       ///< Scale the speed by one random factor in [-1, 1] on the first frame.
    bool local = true;         ///< Turn about its own axes; cleared, about the world's.
    bool useScaledTime = false;
    bool useSpeedMultiplier = false;
    float speerMultiplier = 1;  ///< Also written by the dashboard's gauge.
    bool rotateOnlyInGameplay = false;
    bool stopInGameplay = false;
    bool disableAtFirstAttemptPerLevel = false;
    bool disableIfLowQuality = false;
    bool enableOnInput = false;
    Engine::Vec3 rotateSpeedOnInputDown;
    bool useRandomRotationOnAwake = false;
    Engine::Vec3 randomRotationOnAwake;
    bool disableOnCollision = false;
    float disableDelay = -1;  ///< Game seconds after the knock; 0.001 or less: at once.
    bool slowDownOnCollision = false;
    bool disableRigidKinematicOnCollision = false;
    float vehicleVelocityFactorOnCollision = 0;
    float vehicleAngularVelocityValueOnCollision = 0;
    bool unparentOnCollision = false;
    std::vector<Engine::Ref<Rotate>> disableWithCollision;  ///< Knocked loose along with this one.
    PointsRange pointsToAdd{0, 0};
    float addConstantForceZAxisOnCollision = 0;

    /// Knocks it loose as if hit at its own position.
    void DoCollision();
    void DisableScript() { SetEnabled(false); }
    void UpdateScriptEnabled(bool highQualityEnabled) { SetEnabled(highQualityEnabled); }
    bool IsKnockedLoose() const { return isCollision; }

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;
    void OnCollisionEnter(const Engine::Collision& collision) override;

private:
    void Turn(Engine::Vec3 degrees);
    void AwardPoints(Engine::Vec3 point);
    void GiveSteeringPush();
    void KnockLoose(Engine::Vec3 point);

    Engine::Ref<Engine::Body> rigid;
    Engine::Vec3 rotateSpeedOnInputUp;
    bool isCollision = false;
    bool canAddConstantForce = false;
    bool pointsAdded = false;
    bool knocking = false;  ///< Inside its own knock, so that a list leading back here ends.
    bool listening = false;
    Engine::EulerTurn turn;  ///< The frame's turn, which holds while its speed and the frame's time do.
};
