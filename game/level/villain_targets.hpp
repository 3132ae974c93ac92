#pragma once
// A character at the level's target: the villain who reacts to the hit, and a hostage freed when the run starts.

#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/scene/component.hpp"
#include "game/vehicles/roster/new_car_counter_manager.hpp"

namespace Engine {
class AnimationPlayer;
class SceneObject;
class Transform;
}  // namespace Engine

class SceneTarget;

/// Plays a character's "hit" at a quarter of real-time speed, whatever slow motion runs.
struct VillainHit {
    static constexpr const char* kClip = "hit";
    static constexpr float kRealTimeShare = 0.25f;
    /// The clip speed that gives a quarter of real-time pace at `timeScale`; undivided while time stands.
    static float ClipSpeed(float timeScale);
    static void Play(Engine::AnimationPlayer* animation);
    /// A copy of one of `templates`, chosen at random, at `at`, unrotated, of uniform scale `scale`.
    static void ShowParticles(const std::vector<Engine::Ref<Engine::SceneObject>>& templates, Engine::Vec3 at,
                              float scale);
};

/// Puts the villain (or, for a player driving the villain, the level's hero) at the target, and makes it react
/// when the target is hit.
class VillainContainer : public Engine::Component {
public:
    Engine::Ref<Engine::Transform> hitTarget;  ///< Where the hit particles appear.
    std::vector<Engine::Ref<Engine::SceneObject>> hitParticles;
    Engine::Ref<Engine::AnimationPlayer> villainAnim;
    Engine::Ref<Engine::SceneObject> instaniatedTarget;
    Engine::Ref<SceneTarget> st;
    float scale = 1;
    float particleScale = 1.3f;

    static constexpr const char* kTemplateFolder = "Cars/Villain targets/";
    static constexpr const char* kDefaultVillain = "Villain";

    void InstantiateVillainTarget();
    void SelectedCar(const NewCarCounterManager::CarSettings& settings);
    void SceneWin(Engine::SceneObject* hitter);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    Engine::Routine WinCor();
};

/// Makes a character authored at the target react when the rider hits the target.
class VillainTrigger : public Engine::Component {
public:
    Engine::Ref<Engine::Transform> hitTarget;
    std::vector<Engine::Ref<Engine::SceneObject>> hitParticles;
    Engine::Ref<Engine::AnimationPlayer> targetAnim;

    static constexpr float kParticleScale = 1.3f;

    void SceneWin(Engine::SceneObject* hitter);

protected:
    void OnStart() override;
};

/// A figure held at the target: when the run starts it leaves its holder, turns and walks to a pose of its own.
class HostageObject : public Engine::Component {
public:
    Engine::Ref<Engine::Transform> trans;
    bool unparent = true;
    bool rotate = true;
    Engine::Vec3 targetRotation;  ///< Euler degrees, world.
    bool translate = true;
    Engine::Vec3 targetDeltaPosition;  ///< World offset of the end from the start.
    bool stopAnimation = true;
    float lerpSpeed = 1;  ///< Progress per game second.

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    Engine::Routine TransformCor();
};
