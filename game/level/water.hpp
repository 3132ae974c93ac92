#pragma once
// Water of the levels: streaming surfaces, foam, the volume that brakes what falls in, the under-water overlay,
// and floating bodies.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/curve.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/physics3d/physics_types.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class Body;
class Collider;
class Material;
class Renderer;
class SpriteRenderer;
struct Collision;
}  // namespace Engine

/// Scrolls the texture of up to three groups of water surfaces, optionally along curves and faster with the
/// vehicle, and lets the stream die down once the run starts.
class WaterUVAnim : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::Renderer>> renderers;
    std::vector<Engine::Ref<Engine::Renderer>> renderers2;
    std::vector<Engine::Ref<Engine::Renderer>> renderers3;
    Engine::Vec2 speed;  ///< Texture units per second.
    Engine::Vec2 rendererOffset;
    Engine::Vec2 rendererOffset2;
    Engine::Vec2 rendererOffset3;
    Engine::Vec2 uvV2;  ///< The running offset, within -1..1.
    bool useMatInstance = false;
    bool useMatInstance2 = false;
    bool useMatInstance3 = false;
    Engine::Ref<Engine::Material> materialInstance;
    Engine::Ref<Engine::Material> materialInstance2;
    Engine::Ref<Engine::Material> materialInstance3;
    bool useCurve = false;
    float speedCurve = 1;
    float speedCurveLength = 1;
    Engine::Curve speedAnimCurve{{{0, 1}, {0.33f, 1.25f}, {0.66f, 0.75f}, {1, 1}}};
    bool useCurveForX = false;
    Engine::Curve xAnimCurve{{{0, 0}, {0.33f, 1}, {0.66f, -1}, {1, 0}}};
    bool useCurveForY = false;
    Engine::Curve yAnimCurve{{{0, 0}, {0.33f, 1}, {0.66f, -1}, {1, 0}}};
    float animCurveFactor = 0;
    bool stopOnGameplay = false;
    float speedDownFactor = 1;
    Engine::Vec2 stopSpeedTarget;
    bool useVehicleSpeed = false;
    bool dontSlowDown = false;
    float vehicleSpeedMultiplier = 1;
    float minSpeed = 1;

    float SpeedMultiplier();

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    void Stream(float delta);
    void StopStreaming(float delta);
};

/// Animates the tiling and offset of one surface's texture along curves of time.
class WaterFoamAnim : public Engine::Component {
public:
    float speed = 1;
    bool useTilingXAnim = false;
    Engine::Curve tilingXCurve;
    bool useTilingYAnim = false;
    Engine::Curve tilingYCurve;
    bool useOffsetXAnim = false;
    Engine::Curve offsetXCurve;
    bool useOffsetYAnim = false;
    Engine::Curve offsetYCurve;

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    Engine::Ref<Engine::Material> material_;
    Engine::Vec2 tiling_;
    Engine::Vec2 offset_;
};

/// A water volume that brakes what falls in or hits it, gives it water drag and throws a splash.
class WaterSlowDownTrigger : public Engine::Component {
public:
    bool checkCarLayout = false;  ///< Also brake bodies on the vehicle layer.
    bool usePartciles = true;
    float velocityMultiplier = 0.25f;
    float dragValue = 2;
    float angularVelocityMultiplier = 0.5f;
    float angularDragValue = 2;

    static constexpr int kFreeSplashesNeeded = 2;

    void EnableWaterVelocity(Engine::Body& body);

protected:
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnCollisionEnter(const Engine::Collision& collision) override;

private:
    void Touched(Engine::Body* body);
};

/// Shows the under-water overlay once anything enters its volume.
class WaterLayerOnCamera : public Engine::Component {
public:
    Engine::Ref<Engine::SpriteRenderer> spriteRenderer;

protected:
    void OnTriggerEnter(Engine::Collider& other) override;
};

/// A water volume whose surface the simple buoyancy lifts toward.
class WaterBody : public Engine::Component {
public:
    bool customSurfaceLevel = false;
    float surfaceLevel = 0;  ///< World y of the surface; the top of the collider unless custom.

    float GetYBound();
    /// The same surface, from the bounds `bounds` just read of `collider`, when that is the collider the surface
    /// is taken from: a floating body asks at each of its stays, with the water's bounds in hand.
    float GetYBound(const Engine::Collider& collider, const Engine::Bounds& bounds);

protected:
    void OnStart() override;

private:
    Engine::Ref<Engine::Collider> collider_;
};

/// A simple lift toward the surface of the water volume a body floats in.
class Buoyancy : public Engine::Component {
public:
    float buoyantForce = 8;  ///< N per kg at the surface.
    float depthPower = 1;    ///< 0..1: how fast the lift grows with depth.
    float offsetY = 0;       ///< m added to the body's reference height.
    std::string waterVolumeTag = "Water";
    Engine::Ref<WaterBody> waterBody;
    bool isWaterBodySet = false;
    float yBound = 0;

    void SetDepthPower(float value);
    float GetDepthPower() const { return depthPower; }
    bool IsUnderWater() const;
    bool IsFloating() const;
    /// The upward force on a body of `mass` whose reference height is `height` under a surface at `surface`.
    static float Lift(float buoyantForce, float mass, float depthPower, float surface, float height);

protected:
    void OnStart() override;
    void OnTriggerStay(Engine::Collider& other) override;

private:
    Engine::Ref<Engine::Body> rigid_;
    Engine::Ref<Engine::Collider> collider_;
};

/// Floating from sample points that probe the water with rays, with water drag, its own gravity and rest.
class StableFloatingRigidbody : public Engine::Component {
public:
    bool floatToSleep = false;
    bool safeFloating = false;
    float submergenceOffset = 0.5f;  ///< m above each point where its ray starts.
    float submergenceRange = 1;      ///< m of depth from 0 to full submergence.
    float buoyancy = 1;              ///< Multiple of gravity at full submergence of all points.
    std::vector<Engine::Vec3> buoyancyOffsets;  ///< Local sample points.
    float waterDrag = 1;
    uint32_t waterMask = 0;
    float floatDelay = 0;  ///< Seconds at rest.
    std::vector<float> submergence;
    Engine::Vec3 gravity;

    static constexpr float kRestSpeedSquared = 0.0001f;
    static constexpr float kRestSeconds = 1;

    void EvaluateSubmergence();

protected:
    void OnCreate() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerStay(Engine::Collider& other) override;
    void OnPhysicsStep() override;

private:
    bool IsWater(const Engine::Collider& other) const;

    Engine::Ref<Engine::Body> body_;
};
