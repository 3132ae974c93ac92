#pragma once
// TODO(unbuilt): the racers of the animation-path race; only what the follow camera, the vehicle, its roster, the
// result page and the level objects call so far.

#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/transform.hpp"
#include "game/flow/scene_singleton.hpp"

/// One racer on the race's animation path.
class BaseAnimController : public Engine::Component {
public:
    int CurrentPlaceIndex() const { return currentPlaceIndex; }
    /// Stops the racer's path animation, as a finisher with `gameWinStatus`.
    void OnAnimStop(bool /*gameWinStatus*/) {}
    int currentPlaceIndex = 0;  ///< 1 is first; 0 not yet ranked.
};

/// The player's racer along the animation path.
class GameplayAnimController : public SceneSingleton<GameplayAnimController> {
public:
    bool isPlayingAnim = false;
    Engine::Vec3 PlayerVelocity;
    float CurrentDistance = 0;  ///< Along the path.
    float AnimDistance = 0;     ///< Length of the animation path, world units.
    int currentPlaceIndex = 0;

    int CurrentPlaceIndex() const { return currentPlaceIndex; }
    float currentTime = 0;            ///< Race seconds.
    float currentNormalizedTime = 0;  ///< 0 at the start, 1 at the finish.
    bool isDestroyed = false;         ///< The player crashed.
    float CurrentTime() const { return currentTime; }
    float CurrentNormalizedTime() const { return currentNormalizedTime; }
    bool IsDestroyed() const { return isDestroyed; }
    /// The racer's position plus `offset` in its own axes.
    Engine::Vec3 GetPositionForCamera(Engine::Vec3 offset) const { return transform().TransformPoint(offset); }
    /// The world position of the racer's player object.
    Engine::Vec3 GetCurrentPlayerPos() const { return transform().Position(); }
    /// A local force turned into world space along the racer's axes.
    Engine::Vec3 ConvertCurrentPlayerPosToForce(Engine::Vec3 localForce) const { return localForce; }
};
