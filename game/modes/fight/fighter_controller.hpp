#pragma once
// The fighters of a fight: the player's fighter, driven by the fight buttons, and the opponent, who attacks by
// itself. Each plays its actions as named clips, keeps its distance to the other, takes hits, dodges, blocks and
// falls as its jointed ragdoll copy at the knock-out.

#include <cstdint>
#include <string>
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
class Body;
class SceneObject;
class SkinnedMeshRenderer;
class Transform;
}  // namespace Engine

class FighterLifeController;
class FighterParameters;

/// One of the two fighters of a fight level: punches and kicks, flinches, dodges and blocks, and is knocked out.
class FighterController : public Engine::Component {
public:
    enum class State : int32_t { none = 0, idle = 1, walking = 2, attacking = 3, takingDamage = 4, dodging = 5, block = 6 };
    /// The fighter's look; some scene objects show only with one of them.
    enum class Skin : int32_t { bright = 0, dark = 1, glove_or_shoe = 2 };

    /// One action: its clip, its sound and the moment and place where it lands.
    struct AnimationInfo {
        Engine::Ref<Engine::AnimationClip> animClip;
        Engine::Ref<Engine::AudioClip> sfxClip;          ///< Optional.
        Engine::Ref<Engine::Transform> actionPosition;   ///< The fist or foot that lands; optional.
        float actionDelay = 0;                           ///< Seconds from the clip's start to the landing.
        bool isAHit = false;

        /// The clip's name; empty without a clip.
        std::string Name() const;
        bool operator==(const AnimationInfo& other) const;
    };

    Skin fighterSkin = Skin::bright;
    bool movingByKeys = false;
    bool controlsByKeys = false;
    bool shapeByKeys = false;
    float changeShapeFactor = 10;  ///< Blend-shape weight of one shape key step.
    Engine::Ref<Engine::AnimationPlayer> anim;
    Engine::Ref<FighterController> targetOpponent;  ///< Searched at the start when empty.
    Engine::Ref<Engine::SkinnedMeshRenderer> skinnedMesh;
    bool useBlendShapes = true;
    bool autoPlay = false;  ///< Attacks by itself: the opponent.
    float optimalDistanceMin = 1.6f;  ///< Metres.
    float optimalDistanceMax = 2.1f;  ///< Metres.
    Engine::Ref<FighterParameters> fighterParameters;  ///< The player's fighter only; its own when not set.
    Engine::Ref<FighterLifeController> fighterHealthController;  ///< Its own when not set.
    std::vector<Engine::Ref<Engine::SceneObject>> particlesContainer;  ///< Hit effects, a particle system each.
    Engine::Ref<Engine::Transform> blockParticleTrans;
    std::vector<Engine::Ref<Engine::AudioClip>> blockClips;
    float distanceRange = 2.3f;  ///< Metres of the striking range; a knock-back stops beyond 1.5 times it.
    State state = State::none;
    std::vector<AnimationInfo> hitAnimInfo;
    std::vector<AnimationInfo> hit2AnimInfo;
    std::vector<AnimationInfo> dodgeAnimInfo;
    std::vector<AnimationInfo> damageAnimInfo;
    AnimationInfo specialHitAnimInfo;
    AnimationInfo idleAnimInfo;
    AnimationInfo idleWalkAnimInfo;
    AnimationInfo winAnimInfo;
    AnimationInfo blockEnableAnimInfo;
    AnimationInfo blockDisableAnimInfo;
    AnimationInfo currentAnimInfo;
    AnimationInfo lastHitAnimInfo;
    float startCurrentAnimInfo = 0;  ///< Game time at which the current action started.
    float autoDodgeChance = 0.5f;    ///< 0..1; set at the start from the player's strength.
    Engine::Ref<Engine::SceneObject> ragdollObject;
    Engine::Ref<Engine::Body> ragdollMainRigid;
    bool useHitShakeAnim = true;
    Engine::Ref<Engine::AnimationClip> hitShake1AnimClip;
    float hitShakeSeparationPositionY = 2.4f;  ///< Metres: a hit landing above it shakes with the second clip.
    Engine::Ref<Engine::AnimationClip> hitShake2AnimClip;
    float damageShiftSpeed = 1;        ///< Metres a second of the knock-back.
    float damageShiftDistance = 0.3f;  ///< Metres.
    bool translateCor = false;         ///< A knock-back is running.

    float currentBlendFactor = 0;
    float startAutoPlayDelay = 1.5f;  ///< Game seconds before the first attack of a run.
    float allowNextAutoPlay = 0;      ///< Game time.
    bool bypassFirstAutoHit = true;
    float optimalDistanceShiftSpeed = 2.2f;  ///< Metres a second.
    std::vector<Engine::Ref<Engine::Transform>> ragdollChilds;
    std::vector<Engine::Ref<Engine::Transform>> animationChilds;
    std::vector<Engine::Ref<Engine::Body>> ragdollChildsRigids;
    int lastRandomParticleIndex = -1;
    int lastDamageIndex = -1;
    int forceHitCounter = 0;
    bool forcedHit = false;  ///< The opponent is in its counter-attack.
    bool evenHit = false;
    bool evenHit2 = false;
    bool forceQueueBlockAnim = false;  ///< A block asked for, entered on the next frame of the run.
    float shiftFactor = 1;
    float currentDamageShiftDistance = 0;
    float currentDamageShiftSpeed = 0;
    float tmpDist = 0;
    bool blockToKeepOptimalDistance = false;
    Engine::Vec3 moveVector;
    float moveSpeed = 5;  ///< Metres a second of keyboard walking.
    bool forceWinAnim = false;
    bool physicRagdollEnabled = false;

    /// The scene holds a fight: two fighters. The vehicle then stays parked and the fighters' lives end the run.
    static bool IsFightScene();

    Engine::Transform& Trans();
    bool IsPlayer() const;

    void Button_DoAHit();
    void Button_DoAHit2();
    void Button_DoASpecialHit();
    void Button_DoABlockStart();
    void Button_DoABlockEnd();

    void DoAHit(int hitIndex);
    void DoAHit2(int hitIndex);
    void DoASpecialHit();
    void DoADodge(int dodgeIndex);
    /// A damage reaction of the fighter's choosing.
    void DoADamage();
    void DoADamage(int damageIndex);
    void DoIdle();
    void DoWalking();
    void PlayAnimationInfo(const AnimationInfo& info);

    /// Checks, `hitActionDelay` game seconds from now, whether the opponent's attack lands on this fighter.
    void TryToTakeHit(float hitActionDelay);
    /// A random index from 0 to `maxIndex` of the wanted parity, when one comes up in time.
    static int GetRandomIndex(bool even, int maxIndex);
    bool IsBlocking() const;
    void BackForceTranslate(float factor);
    void PlayBlockParticle(Engine::Transform& node);
    void PlayBlockSfx();
    void QueueWinAnim();
    void EnableRagdoll();
    bool OpponentIsInRange() const;
    bool Dodging() const;
    /// Whether at least `threshold` of the current clip has played, on the game clock.
    bool IsCurrentAnimationProgressReached(float threshold) const;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnTriggerStay(Engine::Collider& other) override;

private:
    Engine::Routine StartCoro();
    Engine::Routine TakeHitCoro(float hitActionDelay);
    Engine::Routine ActionEffectsCoro(AnimationInfo info, float delay);
    Engine::Routine ClearForcedHitCoro(float delay);
    Engine::Routine BackForceTranslateCoro();
    void ActionEffects(const AnimationInfo& info);
    void PlayHitParticle(Engine::Transform& node);
    void PlayHitSHake();
    void RegisterClip(const Engine::Ref<Engine::AnimationClip>& clip);
    void RegisterClips();
    void CollectRagdollChildren();
    bool FindOpponent();
    void KeepOptimalDistance();
    void ChangeBlendShape(float delta);
    void HandleControlls();
    void ReadMoveKeys();
    void SetRigidRagdoll();
    void PlaySfx(Engine::AudioClip& clip, float pitch);

    Engine::Ref<Engine::Transform> trans_;
    Engine::Ref<Engine::AudioSource> audio_;
    bool opponentSearchedThisFrame_ = false;
};
