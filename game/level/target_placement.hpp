#pragma once
// The approach to a level's target: where the target stands this time, a pull toward it, and a sign over the
// finish that shrinks as the player comes near.

#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class Body;
class Collider;
class SceneObject;
class Transform;
}  // namespace Engine

/// Moves the target to one of its authored placements: one per loop through the levels, or one per mode.
class TargetController : public Engine::Component {
public:
    bool changeTargetOnGameLoop = true;
    bool changeTargetOnExtremeMode = false;
    bool useLastTargetInsteadLoop = false;  ///< Beyond the last placement keep it, instead of wrapping.
    Engine::Ref<Engine::Transform> target;
    bool useParentAndLocalPos = false;
    std::vector<Engine::Ref<Engine::Transform>> targetSettings;  ///< The placements.

    /// The placement taken for `index` among `count`; -1 when there are none.
    static int PlacementIndex(int index, int count, bool useLast);
    void LoadSettings(int index);
    /// Stores the target's current placement at `index`; for the level's authors only.
    void SaveSettings(int index);
    void ModeChanged();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    bool subscribed_ = false;
};

/// Once the player's body has entered the zone, pulls it toward the zone's centre every frame until the win.
class TargetTriggerForce : public Engine::Component {
public:
    Engine::Ref<Engine::Transform> targetTrans;
    Engine::Ref<Engine::Body> playerRigid;
    float force = 1;  ///< m/s added toward the centre each frame.

protected:
    void OnStart() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnFrame() override;
};

/// A large sign over the finish: it shrinks from `maxScale` to `minScale` as the player approaches.
class ArrowFinish : public Engine::Component {
public:
    bool dontUnparent = false;
    float minScale = 2;
    float maxScale = 25;
    bool lookAtPlayer = false;
    float maxDistance = 0;  ///< m, the player's distance when the run started.
    Engine::Vec3 s1;
    Engine::Vec3 s0;
    Engine::Ref<Engine::Transform> trans;
    Engine::Ref<Engine::Transform> playerTrans;
    bool initialized = false;

    /// The uniform scale at `distance` from the player for a start distance `maxDistance`.
    static float ScaleAt(float distance, float maxDistance, float minScale, float maxScale);
    void Init();

protected:
    void OnCreate() override;
    void OnFrame() override;
};
