#pragma once
// Short-lived effects: sparks, dust, splashes, showers. Particles are emitted over time, over distance or on
// demand from a cone or a sphere, fly with gravity, and fade over their life. They run on game time whether or
// not anything is drawn, and draw as quads turned towards the main camera.

#include <vector>

#include "engine/core/color.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/renderer.hpp"

namespace Engine {

enum class SimulationSpace { Local, World };
enum class EmitterShape { Cone, Sphere };
enum class StopBehavior { StopEmittingAndClear, StopEmitting };

class ParticleSystem : public Renderer {
public:
    // Main
    float duration = 5;  ///< Seconds of one cycle.
    bool looping = true;
    float startLifetime = 5;  ///< Seconds.
    float startSpeed = 5;     ///< Metres a second.
    float startSize = 1;      ///< Metres.
    Color startColor = Color::White();
    float gravityModifier = 0;  ///< Of 9.81 m/s² down.
    int maxParticles = 1000;
    SimulationSpace simulationSpace = SimulationSpace::Local;
    bool playOnAwake = true;
    // Emission
    bool emissionEnabled = true;
    float rateOverTime = 10;     ///< Particles a second.
    float rateOverDistance = 0;  ///< Particles a metre the emitter moves.
    // Shape
    EmitterShape shape = EmitterShape::Cone;
    float angle = 25;  ///< Degrees, cone.
    float radius = 1;  ///< Metres.
    // Over lifetime
    bool fadeOut = true;  ///< Alpha falls to 0 over each particle's life.

    /// With its children's systems too, by default.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, StopBehavior behavior = StopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    /// Emits `count` now, whether or not it plays.
    void Emit(int count);
    bool IsPlaying() const { return playing_; }
    bool IsEmitting() const { return playing_ && emitting_; }
    /// Playing, or particles left from before.
    bool StillRunning() const { return playing_ || !particles_.empty(); }
    int ParticleCount() const { return static_cast<int>(particles_.size()); }
    /// Seconds into the current cycle.
    float Time() const { return time_; }

    void Simulate(float seconds);

    void Collect(std::vector<DrawItem>& out) override;
    bool DrawsShadow() const override { return false; }
    Bounds LocalBounds() const override;
    bool WorldSpace() const override { return simulationSpace == SimulationSpace::World; }

protected:
    void OnEnable() override;
    void OnFrame() override;

private:
    struct Particle {
        Vec3 position;
        Vec3 velocity;
        float age;
        float lifetime;
        float size;
        Color color;
    };
    void Spawn();
    /// Moves the particles on by `seconds` and lets go of those past their lifetime.
    void Age(float seconds);

    std::vector<Particle> particles_;
    Mesh mesh_;
    float time_ = 0;
    float owedTime_ = 0;
    float owedDistance_ = 0;
    Vec3 lastPosition_;
    bool playing_ = false;
    bool emitting_ = true;
    bool paused_ = false;
    bool started_ = false;
};

}  // namespace Engine
