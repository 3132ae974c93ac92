#pragma once
// Moments of impact stretched by slowing time: the rider's hit on the target, a marked volume, and a crash into a
// building whose inside is then shown.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class Collider;
class SceneObject;
class Transform;
}  // namespace Engine

/// A component that can run the slow phase: time at a slow scale for a while of real time, then back to 1.
class SlowPhaseHost : public Engine::Component {
public:
    bool SlowPhaseRunning() const { return slowPhase_; }

protected:
    void OnPhysicsStep() override;
    /// Starts the phase anew under `name`, stopping one of that name still running.
    void StartSlowPhase(std::string name, float timeScale, float duration);

private:
    Engine::Routine SlowPhase(float timeScale, float duration);

    bool slowPhase_ = false;
    float slowScale_ = 1;
};

/// Beside the level's target: the rider's winning hit puts the camera close and slows time for a moment.
class SlowMotionTimerTrigger : public SlowPhaseHost {
public:
    float duration = 1;  ///< Real seconds.
    float newTimeScale = 0.1f;
    bool slowMotion = false;

    static constexpr const char* kRoutineName = "EnableSloMoCor";

    void EnableSlowMotion();
    void SceneWin(Engine::SceneObject* hitter);

protected:
    void OnStart() override;
    void OnPhysicsStep() override;
};

/// A volume that throws a hit effect and a splash where a collider of one layer enters, and may slow time.
class HitParticle : public SlowPhaseHost {
public:
    Engine::Ref<Engine::SceneObject> hitParticle;    ///< Template, may be empty.
    Engine::Ref<Engine::SceneObject> waterParticle;  ///< Template, may be empty.
    bool once = true;
    bool activateSlowMotion = false;
    float slowMotionDuration = 1;  ///< Real seconds.
    float slowMotionTS = 0.1f;
    std::string triggerLayer = "Car";
    bool hit = false;
    bool slowMotionActivated = false;

protected:
    void OnTriggerEnter(Engine::Collider& other) override;
};

enum class BuildingType : int32_t { blok = 0, house = 1, LENGTH = 2 };

/// The scene's prepared interiors, waiting hidden, handed out once each by building type.
class BuildingsInsideBuffer : public Engine::Component {
public:
    struct InsideBuffer {
        std::vector<Engine::Ref<Engine::Transform>> insideTemplateTrans;
        int bufferIndex = 0;

        Engine::Transform* GetTemplateTransform();
    };

    std::vector<InsideBuffer> insidesBuffer;  ///< Indexed by building type.

    static BuildingsInsideBuffer* Instance();
    Engine::Transform* GetInside(BuildingType type);

protected:
    void OnDestroy() override;

private:
    static inline Engine::Ref<BuildingsInsideBuffer> instance_;
};

/// A building volume: the vehicle crashing in gets the slow-motion side camera, the inside shown and a burst of
/// wall.
class BuildingFloorsController : public Engine::Component {
public:
    BuildingType myBuildingType = BuildingType::blok;

    static constexpr float kSideCameraSeconds = 5;
    static constexpr float kBurstAhead = 2;  ///< m in front of the vehicle.

protected:
    void OnStart() override;
    void OnTriggerEnter(Engine::Collider& other) override;

private:
    Engine::Ref<Engine::Collider> collider_;
};
