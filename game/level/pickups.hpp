#pragma once
// Small pickups on the track: a handful of points, and a crate that unlocks an option of the pre-run board.

#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class Collider;
class SceneObject;
class Transform;
}  // namespace Engine

class ParticlesEnabler;

/// Points hanging over the track: the car that drives through them during a run collects a random handful once,
/// and the pickup vanishes in a puff of particles.
class CoinsTriggerAdd : public Engine::Component {
public:
    Engine::Vec2Int pointsToAdd;  ///< From x included to y excluded; nothing unless both are above 0.
    Engine::Ref<Engine::Transform> notifPosition;  ///< Where the points show; the car's position when not set.
    std::vector<Engine::Ref<Engine::SceneObject>> disableOnCollect;
    std::vector<Engine::Ref<ParticlesEnabler>> showOnCollect;
    bool pointsAdded = false;
    std::vector<Engine::Ref<Engine::Collider>> collTab;  ///< Every collider of the pickup, made triggers.

    /// Gives the points, once, shown at `position`.
    void AddPoints(Engine::Vec3 position);

protected:
    void OnCreate() override;
    void OnTriggerEnter(Engine::Collider& other) override;

private:
    void HideAndSparkle();
};

/// A crate in the level that stands for a locked option of the pre-run board: collect it and the option is open for
/// good. Once the option is open the crate is gone.
class UnlockHitCrate : public Engine::Component {
public:
    int hitIndex = 1;  ///< The pre-run board's option this crate unlocks.
    Engine::Ref<Engine::SceneObject> hitParticles;   ///< Shown when collected.
    Engine::Ref<Engine::SceneObject> glowParticles;  ///< Hidden when collected.
    bool waitForGameplay = false;  ///< Looks at its option again when the run starts.
    bool collected = false;

    /// Called by the level's own events.
    void Collect();
    /// Hides the crate once its option is open.
    void UpdateVisibility();

protected:
    void OnStart() override;
    void OnFrame() override;
};
