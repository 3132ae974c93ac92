#pragma once
// Two fighters that spar with each other for show: each faces the other, keeps its distance, attacks now and then
// while in range and answers the other's attacks with a flinch or a dodge. No life, no run.

#include <cstdint>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class AnimationClip;
class AnimationPlayer;
class AudioClip;
class AudioSource;
class ParticleSystem;
class SkinnedMeshRenderer;
class Transform;
}  // namespace Engine

/// A sparring fighter: the tutorial's pair trade blows by themselves, whatever the run does.
class OpponentController : public Engine::Component {
public:
    enum class State : int32_t { none = 0, idle = 1, walking = 2, attacking = 3, takingDamage = 4, dodging = 5 };

    /// One action: its clip, its sound and a particle that plays when it lands.
    struct AnimationInfo {
        Engine::Ref<Engine::AnimationClip> animClip;
        Engine::Ref<Engine::AudioClip> sfxClip;          ///< Optional.
        Engine::Ref<Engine::ParticleSystem> particle;    ///< Optional.
        float actionDelay = 0;                           ///< Seconds from the clip's start to the landing.

        void PlayParticle() const;
        std::string Name() const;
        bool operator==(const AnimationInfo& other) const;
    };

    bool movingByKeys = false;
    bool controlsByKeys = false;
    bool shapeByKeys = false;
    float changeShapeFactor = 10;
    Engine::Ref<Engine::AnimationPlayer> anim;
    Engine::Ref<OpponentController> targetOpponent;
    Engine::Ref<Engine::SkinnedMeshRenderer> skinnedMesh;
    bool useBlendShapes = true;
    bool autoPlay = false;
    float optimalDistanceMin = 1.6f;         ///< Metres.
    float optimalDistanceMax = 2.1f;         ///< Metres.
    float optimalDistanceShiftSpeed = 1;     ///< Metres a second.
    Engine::Ref<Engine::Transform> trans;
    float distanceRange = 2.3f;  ///< Metres.
    State state = State::none;
    std::vector<AnimationInfo> hitAnimInfo;
    std::vector<AnimationInfo> dodgeAnimInfo;
    std::vector<AnimationInfo> damageAnimInfo;
    AnimationInfo specialHitAnimInfo;
    AnimationInfo idleAnimInfo;
    AnimationInfo idleWalkAnimInfo;
    AnimationInfo currentAnimInfo;
    float startCurrentAnimInfo = 0;  ///< Game time.
    float damageShiftSpeed = 1;        ///< Metres a second.
    float damageShiftDistance = 0.3f;  ///< Metres.

    float currentBlendFactor = 0;
    float tmpDist = 0;
    bool blockToKeepOptimalDistance = false;
    float lastOpponentHitStartTime = -1;  ///< Start time of the partner's attack already answered.
    bool waitForHit = false;
    Engine::Vec3 moveVector;
    float allowNextAutoPlay = 0;  ///< Game time.

    void DoIdle();
    void DoAHit(int hitIndex);
    void DoASpecialHit();
    void DoADodge(int dodgeIndex);
    void DoADamage(int damageIndex);
    void DoWalking();
    bool OpponentIsInRange() const;
    void PlayAnimationInfo(const AnimationInfo& info);

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    /// Where the partner stands against the distance band, as of the last correction step.
    enum class DistanceBand { inside, tooFar, tooClose };

    Engine::Routine DamageTranslate();
    Engine::Routine PlayParticleLater(AnimationInfo info, float delay);
    void KeepOptimalDistance();
    void ChangeBlendShape(float delta);
    void AnswerPartner();
    void HandleControlls();
    void ReadMoveKeys();

    Engine::Ref<Engine::AudioSource> audio_;
    DistanceBand distanceBand_ = DistanceBand::inside;
};
