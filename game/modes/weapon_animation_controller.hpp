#pragma once
// The weapons of the shooter game: each weapon model answers one choice button of the pre-run board, comes up
// when it is chosen, goes away when another is, and fires when the run starts; the shot is what throws the rider.

#include <string>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class AnimationPlayer;
class AudioClip;
class AudioSource;
class ParticleSystem;
class Renderer;
}  // namespace Engine

/// A weapon the player can pick on the pre-run board to launch the rider with.
class WeaponAnimationController : public Engine::Component {
public:
    /// One move of the weapon: clips played in turn, sounds played in turn, and a burst of particles.
    struct WeaponAnimationInfo {
        std::vector<int> animSequence;  ///< Indices into `animNames`.
        std::vector<Engine::Ref<Engine::AudioClip>> sfxSequence;
        Engine::Ref<Engine::ParticleSystem> particle;  ///< Optional.
        float particleDelay = 0;                       ///< Real seconds.

        void PlayParticle() const;
    };

    static inline bool firstShow = true;    ///< No weapon has been shown in this scene yet.
    static inline bool playShoot = false;   ///< The run was started from the board: the chosen weapon fires.

    int myIndex = 0;                         ///< The board's choice button that picks this weapon.
    float startGameplayAdditionalDelay = 0;  ///< Real seconds the run start waits for its shot.
    float hitDelay = 0;                      ///< Real seconds from the shot until the rider is thrown.
    int awakeAnimLastFrame = 0;              ///< The clip whose last frame is the resting pose.
    WeaponAnimationInfo showAnimInfo;
    WeaponAnimationInfo hideAnimInfo;
    WeaponAnimationInfo aimAnimInfo;
    WeaponAnimationInfo shootAnimInfo;
    std::vector<std::string> animNames;  ///< The animation's clips, in order.
    bool selected = false;               ///< The player's chosen weapon.
    bool showed = false;

    void PlayShowWeapon();
    void PlayHideWeapon();
    void PlayAiming();
    void PlayShoot();
    /// The renderers are on: the weapon can be seen.
    bool Visible() const;

protected:
    void OnCreate() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    void HandleButtonDown(int buttonIndex);
    void PlayWeaponAnimationInfo(const WeaponAnimationInfo& info, bool hideAtEnd);
    float PlayAnimSequence(const std::vector<int>& sequence);
    void SetRenderersEnabled(bool enabled);
    Engine::Routine PendingShow();
    Engine::Routine PlaySfxSequence(std::vector<Engine::Ref<Engine::AudioClip>> clips);
    Engine::Routine PlayParticleAfter(Engine::Ref<Engine::ParticleSystem> particle, float seconds);

    Engine::Ref<Engine::AnimationPlayer> anim_;
    Engine::Ref<Engine::AudioSource> audio_;
    std::vector<Engine::Ref<Engine::Renderer>> renderers_;
};
