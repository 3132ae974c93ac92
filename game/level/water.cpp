/*
 * Moves water textures and applies the effects of water to bodies. The two animators take a
 * material copy when they start, work out a texture offset or tiling in each frame and write it
 * back. The trigger volumes act on contact: one cuts a body's speed and sets its drag, the other
 * switches a sprite on. Floating comes in two independent forms. Buoyancy works from trigger stays
 * and asks the WaterBody it has found for the surface height. StableFloatingRigidbody samples
 * depths in its trigger callbacks and spends them in its physics step, where it also adds gravity,
 * having turned the body's own gravity off.
 */
#include "game/level/water.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/math.hpp"
#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/physics3d/physics.hpp"
#include "engine/render/material.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/flow/game_manager.hpp"
#include "game/presentation/effect_maker.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"

ENGINE_TYPE(WaterUVAnim, Engine::Component,
            FIELDS(renderers, renderers2, renderers3, speed, rendererOffset, rendererOffset2, rendererOffset3, useCurve,
                   speedCurve, speedCurveLength, speedAnimCurve, useCurveForX, xAnimCurve, useCurveForY, yAnimCurve,
                   stopOnGameplay, speedDownFactor, stopSpeedTarget, useVehicleSpeed, dontSlowDown,
                   vehicleSpeedMultiplier, minSpeed));
ENGINE_TYPE(WaterFoamAnim, Engine::Component,
            FIELDS(speed, useTilingXAnim, tilingXCurve, useTilingYAnim, tilingYCurve, useOffsetXAnim, offsetXCurve,
                   useOffsetYAnim, offsetYCurve));
ENGINE_TYPE(WaterSlowDownTrigger, Engine::Component,
            FIELDS(checkCarLayout, usePartciles, velocityMultiplier, dragValue, angularVelocityMultiplier,
                   angularDragValue));
ENGINE_TYPE(WaterLayerOnCamera, Engine::Component, FIELDS(spriteRenderer));
ENGINE_TYPE(WaterBody, Engine::Component, FIELDS(customSurfaceLevel, surfaceLevel));
ENGINE_TYPE(Buoyancy, Engine::Component, FIELDS(buoyantForce, depthPower, offsetY, waterVolumeTag));
ENGINE_TYPE(StableFloatingRigidbody, Engine::Component,
            FIELDS(floatToSleep, safeFloating, submergenceOffset, submergenceRange, buoyancy, buoyancyOffsets,
                   waterDrag, waterMask));

namespace {

constexpr const char* kMainTexture = "_MainTex";
// Gravity no longer than this counts as having no direction, which avoids normalizing a vector of
// almost no length.
constexpr float kNoDirection = 1e-5f;
constexpr float kSafeProbeRadius = 0.01f;  ///< m.

// Drops the whole repeats so the offset stays small and keeps its precision however long the
// stream runs. fmod keeps the sign: 1.25 becomes 0.25 and -1.25 becomes -0.25.
Engine::Vec2 Wrap(Engine::Vec2 offset) {
    return {std::fmod(offset.x, 1.0f), std::fmod(offset.y, 1.0f)};
}

/// Gives the group's surfaces the first one's own material copy; null for an empty group.
Engine::Material* ShareCopy(const std::vector<Engine::Ref<Engine::Renderer>>& group) {
    Engine::Material* shared = nullptr;
    for (const auto& renderer : group) {
        if (!renderer) {
            continue;
        }
        if (shared == nullptr) {
            // Taken from the first non-null entry, so empty slots at the front of the list do no
            // harm. One later write to this copy then moves the whole group.
            shared = &renderer->GetMaterial();
        } else {
            renderer->SetSharedMaterial(shared);
        }
    }
    return shared;
}

// Covers a share of the way from value to target, whatever the target is. The clamp stops a long
// frame from overshooting: a share of 1.5 lands on the target exactly.
float TowardZero(float value, float target, float share) {
    return value + (target - value) * std::clamp(share, 0.0f, 1.0f);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// Streaming surfaces

void WaterUVAnim::OnCreate() {
    uvV2 = Engine::Vec2::Zero();
    useMatInstance = !renderers.empty();
    useMatInstance2 = !renderers2.empty();
    useMatInstance3 = !renderers3.empty();
    materialInstance = ShareCopy(renderers);
    materialInstance2 = ShareCopy(renderers2);
    materialInstance3 = ShareCopy(renderers3);
    if (materialInstance) {
        // The stream continues from the offset set in the first group's material, and the other
        // groups are aligned to it. The per-group extras are added from the first Stream on.
        uvV2 = materialInstance->GetTextureOffset(kMainTexture);
    }
    for (const auto* copy : {&materialInstance, &materialInstance2, &materialInstance3}) {
        if (*copy) {
            (*copy)->SetTextureOffset(kMainTexture, uvV2);
        }
    }
}

// Gives the factor on the stream's pace, 1 when the vehicle is ignored. With a forward speed of 20
// and a vehicleSpeedMultiplier of 0.1 it is 20 * 0.1 + 1 = 3. The result never drops below
// minSpeed, which also covers a vehicle rolling backwards.
float WaterUVAnim::SpeedMultiplier() {
    if (!useVehicleSpeed) {
        return 1;
    }
    const float v = RearWheelDrive::Velocity().z * vehicleSpeedMultiplier + 1;
    if (dontSlowDown && v > minSpeed) {
        // Raising the floor itself is what holds the pace: after a peak of 3, a vehicle that now
        // gives 1.5 still yields 3. This overwrites the configured minSpeed.
        minSpeed = v;
    }
    return std::max(v, minSpeed);
}

void WaterUVAnim::OnFrame() {
    const float delta = Engine::Time::Delta();
    // Streaming comes before braking, so this frame still moves at the speed left by the previous
    // one.
    Stream(delta);
    if (stopOnGameplay && GameManager::inGameplay) {
        StopStreaming(delta);
    }
}

void WaterUVAnim::Stream(float delta) {
    if (useCurve) {
        // animCurveFactor is the position on the curves and loops over speedCurveLength: with a
        // length of 1, 0.9 plus a step of 0.2 wraps to 0.1. The length must not be zero, since
        // fmod by zero gives NaN.
        animCurveFactor = std::fmod(animCurveFactor + delta * speedCurve * SpeedMultiplier(), speedCurveLength);
        const float pace = speedAnimCurve.Evaluate(animCurveFactor);
        uvV2 = uvV2 + speed * (delta * pace);
        if (useCurveForX) {
            // The curve replaces the offset gathered on this axis instead of adding to it, so
            // speed.x has no effect here. An axis without its own curve keeps accumulating.
            uvV2.x = xAnimCurve.Evaluate(animCurveFactor) * pace;
        }
        if (useCurveForY) {
            uvV2.y = yAnimCurve.Evaluate(animCurveFactor) * pace;
        }
    } else {
        uvV2 = uvV2 + speed * (delta * SpeedMultiplier());
    }
    uvV2 = Wrap(uvV2);
    const std::pair<Engine::Material*, Engine::Vec2> groups[] = {{materialInstance.Get(), rendererOffset},
                                                                 {materialInstance2.Get(), rendererOffset2},
                                                                 {materialInstance3.Get(), rendererOffset3}};
    for (const auto& [copy, extra] : groups) {
        if (copy != nullptr) {
            // The extra goes into the written value and not into uvV2; otherwise it would add up
            // frame after frame and the groups would drift apart.
            copy->SetTextureOffset(kMainTexture, uvV2 + extra);
        }
    }
}

// Eases the speed toward stopSpeedTarget by a share of the remaining gap. With a factor of 1 and
// frames of 0.1 s, a speed of 1 goes to 0.9, then 0.81. The component switches itself off only
// near zero, so a target other than zero leaves a slow stream running.
void WaterUVAnim::StopStreaming(float delta) {
    const float share = delta * speedDownFactor;
    if (useCurve) {
        // In curve mode the pace lies in speedCurve, a single number, so only the x of the target
        // counts.
        speedCurve = TowardZero(speedCurve, stopSpeedTarget.x, share);
        if (Engine::Math::Approximately(speedCurve, 0)) {
            SetEnabled(false);
        }
        return;
    }
    speed = {TowardZero(speed.x, stopSpeedTarget.x, share), TowardZero(speed.y, stopSpeedTarget.y, share)};
    if (Engine::Math::Approximately(speed.x, 0) && Engine::Math::Approximately(speed.y, 0)) {
        SetEnabled(false);
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Foam

void WaterFoamAnim::OnStart() {
    if (!useTilingXAnim && !useTilingYAnim && !useOffsetXAnim && !useOffsetYAnim) {
        // With no curve switched on there is nothing to animate, so no material copy is requested
        // either.
        SetEnabled(false);
        return;
    }
    if (auto* renderer = GetComponent<Engine::Renderer>()) {
        material_ = &renderer->GetMaterial();
        // The material's own values are kept as the base, so an axis without a curve holds its
        // setting when the pair is written back.
        tiling_ = material_->GetTextureScale(kMainTexture);
        offset_ = material_->GetTextureOffset(kMainTexture);
    }
}

void WaterFoamAnim::OnFrame() {
    if (!material_) {
        return;
    }
    // The phase comes from game time and not from a running sum, so surfaces with equal speed stay
    // in step. At 3.5 s and a speed of 0.5 it is 1.75, wrapped to 0.75.
    const float phase = std::fmod(static_cast<float>(Engine::Time::GameTime()) * speed, 1.0f);
    if (useTilingXAnim) {
        tiling_.x = tilingXCurve.Evaluate(phase);
    }
    if (useTilingYAnim) {
        tiling_.y = tilingYCurve.Evaluate(phase);
    }
    if (useOffsetXAnim) {
        offset_.x = offsetXCurve.Evaluate(phase);
    }
    if (useOffsetYAnim) {
        offset_.y = offsetYCurve.Evaluate(phase);
    }
    if (useTilingXAnim || useTilingYAnim) {
        material_->SetTextureScale(kMainTexture, tiling_);
    }
    if (useOffsetXAnim || useOffsetYAnim) {
        material_->SetTextureOffset(kMainTexture, offset_);
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Braking water and the overlay

void WaterSlowDownTrigger::OnTriggerEnter(Engine::Collider& other) {
    Touched(other.AttachedBody());
}

void WaterSlowDownTrigger::OnCollisionEnter(const Engine::Collision& collision) {
    Touched(collision.body);
}

void WaterSlowDownTrigger::Touched(Engine::Body* body) {
    if (body == nullptr) {
        return;
    }
    const int layer = body->object().Layer();
    // Bodies on the default layer are braked in either case; those on the car layer need
    // checkCarLayout as well.
    if (layer == RearWheelDrive::DefaultLayerValue() || (checkCarLayout && layer == RearWheelDrive::CarLayerValue())) {
        EnableWaterVelocity(*body);
    }
}

// Scales the speeds once per call but sets the drags to fixed values. A repeated contact therefore
// slows the body further, 20 m/s to 5 and then 1.25 with the default 0.25, while the drag stays
// the same.
void WaterSlowDownTrigger::EnableWaterVelocity(Engine::Body& body) {
    // Kinematic bodies are not driven by their velocity, and bodies without gravity do not fall
    // in. The second test also passes over those whose gravity StableFloatingRigidbody has turned
    // off.
    if (!body.UseGravity() || body.Kinematic()) {
        return;
    }
    body.SetVelocity(body.Velocity() * velocityMultiplier);
    body.SetDrag(dragValue);
    body.SetAngularVelocity(body.AngularVelocity() * angularVelocityMultiplier);
    body.SetAngularDrag(angularDragValue);
    if (!usePartciles) {
        return;
    }
    auto* effects = Effects::EffectMaker::Instance();
    if (effects != nullptr && effects->CanShow(Effects::EffectTypeEnum::WaterSplash, kFreeSplashesNeeded)) {
        effects->Show(Effects::EffectTypeEnum::WaterSplash, body.Position());
    }
}

void WaterLayerOnCamera::OnTriggerEnter(Engine::Collider& /*other*/) {
    if (spriteRenderer) {
        // There is no matching exit handler in this class, so the overlay stays on after the
        // visitor has left.
        spriteRenderer->SetEnabled(true);
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Simple buoyancy

void WaterBody::OnStart() {
    collider_ = GetComponent<Engine::Collider>();
}

float WaterBody::GetYBound() {
    if (!customSurfaceLevel) {
        if (!collider_) {
            // A floating body may ask before OnStart has run, so the collider is looked up on
            // demand. Without one, the last stored surfaceLevel is returned.
            collider_ = GetComponent<Engine::Collider>();
        }
        if (collider_) {
            surfaceLevel = collider_->WorldBounds().Max().y;
        }
    }
    return surfaceLevel;
}

float WaterBody::GetYBound(const Engine::Collider& collider, const Engine::Bounds& bounds) {
    if (!customSurfaceLevel && !collider_) {
        collider_ = GetComponent<Engine::Collider>();
    }
    // The given bounds are of use only if they belong to the collider that defines the surface. A
    // custom level or another collider of the same object takes the general path.
    if (customSurfaceLevel || collider_.Get() != &collider) {
        return GetYBound();
    }
    surfaceLevel = bounds.Max().y;
    return surfaceLevel;
}

void Buoyancy::OnStart() {
    rigid_ = GetComponent<Engine::Body>();
    collider_ = GetComponent<Engine::Collider>();
}

void Buoyancy::SetDepthPower(float value) {
    // Values outside 0..1 are ignored, not clamped, and the previous setting stays. NaN fails both
    // comparisons and is ignored too.
    if (value >= 0 && value <= 1) {
        depthPower = value;
    }
}

// The force sets in at full buoyantForce * mass just below the surface and at most doubles with
// depth. With 8, 10 kg and a depthPower of 1, half a metre down gives 8 * 10 * 1.5 = 120 N, and
// from one metre on 160 N. At or above the surface it is zero.
float Buoyancy::Lift(float buoyantForce, float mass, float depthPower, float surface, float height) {
    if (surface <= height) {
        return 0;
    }
    return buoyantForce * mass * (1 + std::clamp((surface - height) * depthPower, 0.0f, 1.0f));
}

bool Buoyancy::IsUnderWater() const {
    // Compares the top of the body with the surface height stored by the last stay that reached
    // the lift, so the answer is as old as that stay.
    return waterBody && collider_ && yBound > collider_->WorldBounds().Max().y;
}

bool Buoyancy::IsFloating() const {
    return waterBody && collider_ && yBound <= collider_->WorldBounds().Max().y;
}

void Buoyancy::OnTriggerStay(Engine::Collider& other) {
    if (!Enabled() || !rigid_ || !collider_ || !other.object().CompareTag(waterVolumeTag)) {
        return;
    }
    const Engine::Bounds water = other.WorldBounds();
    const Engine::Vec3 position = rigid_->Position();
    // The body's position has to lie within the water's footprint; touching the volume with an
    // edge gives no lift. Height is left to the surface test in Lift.
    const bool inside = position.x > water.Min().x && position.x < water.Max().x && position.z > water.Min().z &&
                        position.z < water.Max().z;
    if (!inside) {
        return;
    }
    // The body has moved into another volume. The old surface is dropped, and the lookup below
    // binds the new one in the same call.
    if (waterBody && &waterBody->object() != &other.object()) {
        waterBody = nullptr;
        isWaterBodySet = false;
    }
    if (!waterBody) {
        waterBody = other.GetComponent<WaterBody>();
        isWaterBodySet = static_cast<bool>(waterBody);
        return;  // The lift begins with the next step.
    }
    const float height = collider_->WorldBounds().center.y + offsetY;
    yBound = waterBody->GetYBound(other, water);
    const float lift = Lift(buoyantForce, rigid_->Mass(), depthPower, yBound, height);
    if (lift > 0) {
        rigid_->AddForce(Engine::Vec3::Up() * lift, Engine::ForceKind::Force);
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Floating by sample points

void StableFloatingRigidbody::OnCreate() {
    body_ = GetComponent<Engine::Body>();
    // OnPhysicsStep adds gravity by hand; with the body's own left on, it would act twice.
    if (body_) {
        body_->SetUseGravity(false);
    }
    submergence.assign(buoyancyOffsets.size(), 0);
    const int ground = RearWheelDrive::DefaultLayerValue();
    const int water = RearWheelDrive::WaterLayerValue();
    // A negative index means the layer could not be resolved. Passing false for ignore lets the
    // two layers meet, which the trigger callbacks rely on.
    if (ground >= 0 && water >= 0) {
        Engine::Physics::IgnoreLayerCollision(ground, water, false);
    }
}

bool StableFloatingRigidbody::IsWater(const Engine::Collider& other) const {
    // The mask holds one bit per layer: layer 4 is tested against 1 << 4 = 16.
    return (waterMask & (1u << other.object().Layer())) != 0;
}

void StableFloatingRigidbody::OnTriggerEnter(Engine::Collider& other) {
    if (IsWater(other)) {
        EvaluateSubmergence();
    }
}

void StableFloatingRigidbody::OnTriggerStay(Engine::Collider& other) {
    if (body_ && !body_->IsSleeping() && IsWater(other)) {
        EvaluateSubmergence();
    }
}

void StableFloatingRigidbody::EvaluateSubmergence() {
    const Engine::Vec3 g = Engine::Physics::Gravity();
    const Engine::Vec3 down = g.Length() <= kNoDirection ? Engine::Vec3::Zero() : g.Normalized();
    submergence.resize(buoyancyOffsets.size(), 0);
    for (size_t i = 0; i < buoyancyOffsets.size(); ++i) {
        const Engine::Vec3 start = transform().TransformPoint(buoyancyOffsets[i]) - down * submergenceOffset;
        Engine::RaycastHit hit;
        if (Engine::Physics::Raycast(start, down, hit, submergenceRange + 1, waterMask, true)) {
            // The ray is longer than the range, so a far surface gives a negative value: a hit at
            // 1.5 with a range of 1 stores -0.5. OnPhysicsStep skips such points.
            submergence[i] = 1 - hit.distance / submergenceRange;
        } else if (safeFloating && !Engine::Physics::OverlapSphere(start, kSafeProbeRadius, waterMask, true).empty()) {
            // A ray that starts inside the water may not report its surface. The tiny sphere then
            // tells a submerged start from one with no water at all, and the point counts as fully
            // under.
            submergence[i] = 1;
        }
    }
}

// Applies the stored samples as drag and lift, then gravity. With floatToSleep, a body slower than
// 0.01 m/s for a second gets no more forces, gravity included, until it moves faster again.
void StableFloatingRigidbody::OnPhysicsStep() {
    if (!body_) {
        return;
    }
    const float step = Engine::Time::FixedDelta();
    if (floatToSleep) {
        if (body_->IsSleeping()) {
            floatDelay = 0;
            return;
        }
        if (body_->Velocity().SquaredLength() < kRestSpeedSquared) {
            floatDelay += step;
            if (floatDelay >= kRestSeconds) {
                return;  // Let it fall asleep.
            }
        } else {
            floatDelay = 0;
        }
    }
    gravity = Engine::Physics::Gravity();
    const size_t n = buoyancyOffsets.size();
    if (n > 0) {
        const float dragStep = waterDrag * step / static_cast<float>(n);
        // Lift is split among the points and points against gravity. With a buoyancy of 2 and four
        // points, full submergence gives twice gravity upward, and half submergence just balances
        // the gravity added below.
        const float liftFactor = -buoyancy / static_cast<float>(n);
        // buoyancyOffsets is public and may have grown since the last evaluation, hence the second
        // bound.
        for (size_t i = 0; i < n && i < submergence.size(); ++i) {
            if (submergence[i] <= 0) {
                continue;
            }
            // The floor at 0 keeps strong drag from reversing the motion. With a waterDrag of 1, a
            // step of 0.02 and four points, a full point keeps 0.995 of the speed.
            const float keep = std::max(0.0f, 1 - dragStep * submergence[i]);
            body_->SetVelocity(body_->Velocity() * keep);
            body_->SetAngularVelocity(body_->AngularVelocity() * keep);
            body_->AddForceAtPosition(gravity * (liftFactor * submergence[i]),
                                      transform().TransformPoint(buoyancyOffsets[i]), Engine::ForceKind::Acceleration);
            // A sample is good for one step. Once the trigger callbacks stop, no lift remains and
            // the body falls.
            submergence[i] = 0;
        }
    }
    // Added with or without points in the water, as this is the gravity the body has left.
    body_->AddForce(gravity, Engine::ForceKind::Acceleration);
}
