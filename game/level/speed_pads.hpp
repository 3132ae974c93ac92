#pragma once
// Track pieces that change the vehicle's speed once as it passes: glowing speed pads and slow-down strips.

#include <memory>
#include <vector>

#include "engine/core/color.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/scene/component.hpp"
#include "game/vehicles/roster/new_car_counter_manager.hpp"

namespace Engine {
class Collider;
class Material;
class MeshRenderer;
class Renderer;
class SceneObject;
struct Collision;
}  // namespace Engine

class RearWheelDrive;

/// What both speed pads share: the launch along the pad and the two looks of its arrows.
class SpeedPad : public Engine::Component {
public:
    float powerFactor = 10;          ///< Multiple of the vehicle's speed it leaves with.
    float minVelocityMagnitude = 0;  ///< m/s, the lowest speed after the pad.
    Engine::Color defaultColor{0.2f, 0.5f, 1, 1};
    Engine::Color highlightColor{1, 0.9f, 0.3f, 1};

    /// The velocity a vehicle moving at `velocity` leaves a pad facing `forward` with.
    static Engine::Vec3 LaunchVelocity(Engine::Vec3 velocity, Engine::Vec3 forward, float powerFactor,
                                       float minVelocityMagnitude);

protected:
    void OnTriggerEnter(Engine::Collider& other) override;
    /// Gives the first renderer's own material copy to all, and makes the lit copy of it.
    void SetUpLooks(const std::vector<Engine::Renderer*>& renderers);
    void Light(Engine::Renderer& renderer, bool lit) const;
    virtual void Launched() {}

    Engine::Ref<Engine::Collider> collider_;
    Engine::Ref<Engine::Material> defaultMat_;
    std::shared_ptr<Engine::Material> highlightMat_;
};

/// A pad of two arrow rows that fill up and empty in game time.
class BoostScript : public SpeedPad {
public:
    std::vector<Engine::Ref<Engine::MeshRenderer>> renderers1;
    std::vector<Engine::Ref<Engine::MeshRenderer>> renderers2;
    std::vector<Engine::Ref<Engine::SceneObject>> halos1;  ///< Entry i glows with arrow i of row 1.
    std::vector<Engine::Ref<Engine::SceneObject>> halos2;
    std::vector<Engine::Ref<Engine::SceneObject>> arrows;  ///< Not read.
    float animSpeed = 1;  ///< The arrows' step is animSpeed × 0.3 game seconds.

    static constexpr float kStepSeconds = 0.3f;

protected:
    void OnCreate() override;
    void Launched() override;

private:
    Engine::Routine AnimCoro(std::vector<Engine::Ref<Engine::MeshRenderer>> renderers,
                             std::vector<Engine::Ref<Engine::SceneObject>> halos);
};

/// A pad with one lit arrow running along it in real time; all arrows flash at the launch.
class SpeedArrowsTrigger : public SpeedPad {
public:
    float animStepInterval = 0.066f;  ///< Real seconds per step of the chaser.

    static constexpr float kFlashSeconds = 0.5f;  ///< Game time.

    void NextAnimStep();

protected:
    void OnStart() override;
    void OnFrame() override;
    void Launched() override;

private:
    Engine::Routine ArrowsCor();

    std::vector<Engine::Ref<Engine::Renderer>> renderers_;
    double nextAnimStepTime_ = 0;
    size_t animIndex_ = 0;
    bool chasing_ = true;
};

/// A strip or obstacle that takes a share off the vehicle's velocity once, and may lower the launch power.
class SlowDownTrigger : public Engine::Component {
public:
    bool useVibrations = false;
    float slowDownPercent = 0.05f;  ///< Share of the velocity taken off.
    bool decreasePower = false;
    bool decreaseAutoCalculate = true;  ///< The share of power from the number of such triggers.
    float decreasePowerPercent = 0.1f;

    /// Active slow-down triggers of the first scene that asked; kept for the whole process.
    static int AllSlowDownTrigger();
    /// 1 / that count, within [0.001, 0.9]; kept for the whole process.
    static float calculatedDecreasePowerPercent();
    void SlowDown();
    void SelectedCar(const NewCarCounterManager::CarSettings& settings);

protected:
    void OnStart() override;
    void OnDestroy() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnCollisionEnter(const Engine::Collision& collision) override;

private:
    void Touched(Engine::Collider& other);

    Engine::Ref<RearWheelDrive> rwd_;
    bool wasTriggered_ = false;
    static inline int asdt_ = -1;
    static inline float cdpp_ = -1;
};
