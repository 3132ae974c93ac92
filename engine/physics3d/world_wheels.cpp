// The wheels' part of a physics step: a cast down each suspension, the spring and damper, and the tyres' grip.
//
// The grip of all grounded wheels of a body is solved together, a few sweeps of sequential impulses over a
// prediction of the body's velocity at the end of the step (gravity and the suspension included): each tyre asks
// for what stops its contact sliding, within what its friction curve allows. Solving them together keeps a car
// still on a slope and stable on its springs, where wheels that each pushed on their own would fight.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>

#include "engine/physics3d/body.hpp"
#include "engine/physics3d/queries.hpp"
#include "engine/physics3d/wheel_collider.hpp"
#include "engine/physics3d/world.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"

namespace Engine::Physics3D {

/// A wheel's cast down its suspension, from the top of its travel to a radius below the bottom.
struct WheelRay {
    btTransform pose;  ///< The wheel's frame in the body's physics pose.
    btVector3 top, down;
    float radius = 0, travel = 0, reach = 0;
    bool active = false;  ///< The wheel is active and enabled this step; the rest is set only then.
};

namespace {

constexpr int kSweeps = 8;

btTransform PoseOf(const Transform& t, Vec3 localPoint) {
    return btTransform(ToBt(t.Rotation().Normalized()), ToBt(t.TransformPoint(localPoint)));
}

/// The wheel's frame from the body's physics pose `bodyPose`; `shownInverse` undoes the pose the body's transform
/// shows (which may be an interpolated one), worked out once for all of its wheels.
WheelRay RayOf(const btTransform& bodyPose, const btTransform& shownInverse, const WheelCollider& wheel) {
    const btTransform pose = bodyPose * (shownInverse * PoseOf(wheel.transform(), wheel.center));
    WheelRay ray;
    ray.pose = pose;
    ray.top = pose.getOrigin();
    ray.down = -pose.getBasis().getColumn(1);
    ray.radius = std::max(wheel.radius, 0.01f);
    ray.travel = std::max(wheel.suspensionDistance, 0.0f);
    ray.reach = ray.travel + ray.radius;
    ray.active = true;
    return ray;
}

/// What a body's wheels cast against this step: the broadphase's leaves around all of their rays, gathered once
/// for the body.
thread_local std::vector<const btDbvtNode*> bodyLeaves;
/// The body's wheels' rays this step, by the wheel's place in the body's list; only the enabled wheels' are set.
/// It only grows, so that bodies with fewer wheels than the last one do not set it up again.
thread_local std::vector<WheelRay> bodyRays;

/// What a wheel's cast may hit: anything solid but its own body, by its layer and ignored pairs.
QueryFilter WheelFilter(const ColliderState& wheel) {
    QueryFilter filter;
    filter.hitTriggers = false;
    filter.self = &wheel;
    return filter;
}

/// 1 / effective mass of a body at `r` (from its centre of mass) along the unit direction `d`. A direction that
/// the body's frozen axes lock leaves only rounding residue; it reads as exactly 0 (no motion possible), so that
/// the tyre does not spend its grip pushing against the lock.
float InverseMassAlong(const btRigidBody& rigid, const btVector3& r, const btVector3& d) {
    const btVector3 rd = r.cross(d);
    const float linearPart = rigid.getInvMass() * (d * rigid.getLinearFactor()).dot(d);
    const float angularPart = (rigid.getInvInertiaTensorWorld() * rd * rigid.getAngularFactor()).dot(rd);
    const float inverse = linearPart + angularPart;
    return inverse > rigid.getInvMass() * 1e-6f ? inverse : 0.0f;
}

/// One grounded tyre while its grip is solved.
struct Tyre3 {
    WheelCollider* wheel = nullptr;
    BodyState* ground = nullptr;
    btVector3 point, at, normal, forward, sideways, groundVelocity;
    btVector3 r;                                ///< From the centre of mass to where grip acts.
    float forwardSpeed = 0, sidewaysSpeed = 0;  ///< Of the contact after the solve, m/s.
    float forwardSlip = 0, sidewaysSlip = 0;    ///< From those speeds and the rim's.
    float load = 0;                             ///< N.
    float inertiaTerm = 0;                      ///< r²/I of the wheel; 0 when locked.
    float rimStart = 0;                         ///< m/s before the solve.
    float rim = 0;
    float massForward = 0, massSideways = 0;
    float limitForward = 0, limitSideways = 0;  ///< Impulses, N·s.
    float jForward = 0, jSideways = 0;
    bool locked = false;
};

/// Whether every axis of `v` is +0 to the bit.
bool AllPlusZero(const btVector3& v) {
    return (std::bit_cast<uint32_t>(v.x()) | std::bit_cast<uint32_t>(v.y()) | std::bit_cast<uint32_t>(v.z())) == 0;
}

/// Whether every axis of `factor` is exactly one.
bool AllOne(const btVector3& factor) {
    return factor.x() == 1 && factor.y() == 1 && factor.z() == 1;
}

/// The grip's sweeps of sequential impulses over the tyres, from the body's velocity `v`, `w`. `Plain` where the
/// body's linear and angular factors are one on every axis and every tyre's ground stands still: the products by
/// the factors and the ground's velocity taken away are left out, every other operation made in the same order.
template <bool Plain>
void Sweeps(std::vector<Tyre3>& tyres, btVector3& v, btVector3& w, float inverseMass,
            const btMatrix3x3& inverseInertia, const btVector3& linearFactor, const btVector3& angularFactor) {
    for (int sweep = 0; sweep < kSweeps; ++sweep) {
        for (Tyre3& tyre : tyres) {
            btVector3 vp = v + w.cross(tyre.r);
            if constexpr (!Plain) {
                vp -= tyre.groundVelocity;
            }
            const float vf = vp.dot(tyre.forward);
            const float vs = vp.dot(tyre.sideways);
            float jf = tyre.jForward + (tyre.rim - vf) * tyre.massForward;
            float js = tyre.jSideways - vs * tyre.massSideways;
            Tyre::ClampToEllipse(jf, tyre.limitForward, js, tyre.limitSideways);
            const float df = jf - tyre.jForward;
            const float ds = js - tyre.jSideways;
            tyre.jForward = jf;
            tyre.jSideways = js;
            const btVector3 impulse = tyre.forward * df + tyre.sideways * ds;
            if constexpr (Plain) {
                v += impulse * inverseMass;
                w += inverseInertia * tyre.r.cross(impulse);
            } else {
                v += impulse * inverseMass * linearFactor;
                w += inverseInertia * tyre.r.cross(impulse) * angularFactor;
            }
            tyre.rim -= df * tyre.inertiaTerm;
        }
    }
}

}  // namespace

void World::StepWheels(float dt) {
    thread_local std::vector<Tyre3> tyres;
    // The bodies with wheels, in the order of all bodies: most of a level's bodies have none.
    FindBodyLists();
    for (BodyState* bodyPtr : wheeledBodies_) {
        BodyState& body = *bodyPtr;
        if (!body.rigid) {
            continue;
        }
        btRigidBody& rigid = *body.rigid;
        // Whether each wheel takes part, asked once a step: nothing in the step turns a wheel on or off.
        if (bodyRays.size() < body.wheels.size()) {
            bodyRays.resize(body.wheels.size());
        }
        int enabled = 0;
        for (size_t i = 0; i < body.wheels.size(); ++i) {
            bodyRays[i].active = body.wheels[i]->owner->IsActiveAndEnabled();
            enabled += bodyRays[i].active ? 1 : 0;
        }
        tyres.clear();
        // Every wheel's ray first, and what lies around them all, in one walk of the broadphase for the body.
        if (enabled > 0 && !rigid.isStaticOrKinematicObject()) {
            const btTransform bodyPose = body.ObjectPose();
            const Transform& shown = body.owner->transform();
            const btTransform shownInverse =
                btTransform(ToBt(shown.Rotation().Normalized()), ToBt(shown.Position())).inverse();
            btVector3 lowest(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
            btVector3 highest = -lowest;
            for (size_t i = 0; i < body.wheels.size(); ++i) {
                const WheelCollider& wheel = *body.wheels[i]->wheel;
                if (!bodyRays[i].active) {
                    continue;
                }
                const WheelRay& ray = bodyRays[i] = RayOf(bodyPose, shownInverse, wheel);
                for (const btVector3& end : {ray.top, ray.top + ray.down * ray.reach}) {
                    lowest.setMin(end);
                    highest.setMax(end);
                }
            }
            const btVector3 slack(0.01f, 0.01f, 0.01f);
            GatherLeaves(*this, lowest - slack, highest + slack, bodyLeaves, &body.wheelLeaves);
            // The body's own leaf and the triggers around it (its parts' and the level's zones) are most of what
            // lies there, and no wheel's cast may hit them: each wheel looks only at the rest.
            DropLeavesNoneMayHit(*this, WheelFilter(*body.wheels.front()), bodyLeaves);
        }
        for (size_t i = 0; i < body.wheels.size(); ++i) {
            WheelCollider& wheel = *body.wheels[i]->wheel;
            wheel.sprungMass_ = enabled > 0 ? body.owner->mass / float(enabled) : 0;
            if (!bodyRays[i].active || rigid.isStaticOrKinematicObject()) {
                wheel.grounded_ = false;
                wheel.hit_ = {};
                continue;
            }
            CastWheel(*body.wheels[i], bodyRays[i], dt);
        }
        // Second pass: the grounded wheels, their loads and their tyres.
        const btVector3 com = rigid.getCenterOfMassPosition();
        // Whether every tyre's ground stands still: its velocity at the contact +0 to the bit on every axis.
        bool stillGround = true;
        btVector3 force = body.force;
        btVector3 torque = body.torque;
        for (size_t i = 0; i < body.wheels.size(); ++i) {
            WheelCollider& wheel = *body.wheels[i]->wheel;
            if (!wheel.grounded_ || !bodyRays[i].active) {
                continue;
            }
            // Set up where it is kept, rather than copied there.
            Tyre3& tyre = tyres.emplace_back();
            tyre.wheel = &wheel;
            tyre.point = ToBt(wheel.hit_.point);
            tyre.normal = ToBt(wheel.hit_.normal);
            // A grounded wheel was cast this step, from the frame its ray was worked out in.
            const btMatrix3x3& basis = bodyRays[i].pose.getBasis();
            const btVector3 up = basis.getColumn(1);
            const btQuaternion steer(up, wheel.steerAngle * kDegToRad);
            btVector3 forward = quatRotate(steer, basis.getColumn(2));
            forward -= tyre.normal * forward.dot(tyre.normal);
            if (forward.length2() < 1e-8f) {
                forward = quatRotate(steer, basis.getColumn(2));
            }
            tyre.forward = forward.normalized();
            tyre.sideways = tyre.normal.cross(tyre.forward).normalized();
            tyre.at = tyre.point + up * wheel.forceAppPointDistance;
            tyre.r = tyre.at - com;

            Collider* groundCollider = wheel.hit_.collider;
            tyre.ground = groundCollider && groundCollider->state_ ? groundCollider->state_->body : nullptr;
            tyre.groundVelocity = btVector3(0, 0, 0);
            if (tyre.ground && tyre.ground->rigid) {
                tyre.groundVelocity = tyre.ground->rigid->getVelocityInLocalPoint(
                    tyre.point - tyre.ground->rigid->getCenterOfMassPosition());
                stillGround = stillGround && AllPlusZero(tyre.groundVelocity);
            }
            // Suspension: spring on the compression, damper on its speed, never pulling.
            const btVector3 pointVelocity = rigid.getVelocityInLocalPoint(tyre.point - com) - tyre.groundVelocity;
            // How fast the cast shortens: the mount's speed toward the ground's plane, along the suspension.
            const float compressionSpeed = -pointVelocity.dot(tyre.normal) / std::max(up.dot(tyre.normal), 0.1f);
            const SuspensionSpring& spring = wheel.suspensionSpring;
            tyre.load = std::max(0.0f, spring.spring * wheel.compression_ + spring.damper * compressionSpeed);
            if (!std::isfinite(tyre.load)) {
                tyres.pop_back();
                continue;
            }
            force += tyre.normal * tyre.load;
            torque += (tyre.point - com).cross(tyre.normal * tyre.load);

            // Motor and brake turn the wheel first; a brake that can stop it locks it.
            const float radius = std::max(wheel.radius, 0.01f);
            const float inertia = 0.5f * std::max(wheel.wheelMass, 0.1f) * radius * radius;
            wheel.spin_ += wheel.motorTorque / inertia * dt;
            const float brake = std::max(wheel.brakeTorque, 0.0f);
            const float brakeStep = brake / inertia * dt;
            if (brake > 0 && std::fabs(wheel.spin_) <= brakeStep) {
                wheel.spin_ = 0;
                tyre.locked = true;
            } else if (brake > 0) {
                wheel.spin_ -= std::copysign(brakeStep, wheel.spin_);
            }
            tyre.inertiaTerm = tyre.locked ? 0.0f : radius * radius / inertia;
            tyre.rimStart = tyre.rim = wheel.spin_ * radius;
            const float inverseForward = InverseMassAlong(rigid, tyre.r, tyre.forward);
            const float inverseSideways = InverseMassAlong(rigid, tyre.r, tyre.sideways);
            const float forwardTerm = tyre.inertiaTerm + inverseForward;
            tyre.massForward = forwardTerm > 0 ? 1.0f / forwardTerm : 0;
            tyre.massSideways = inverseSideways > 0 ? 1.0f / inverseSideways : 0;
            tyre.limitForward = wheel.forwardFriction.Available(0) * tyre.load * dt;
            tyre.limitSideways = wheel.sidewaysFriction.Available(0) * tyre.load * dt;
            if (tyre.locked) {
                tyre.limitForward = std::min(tyre.limitForward, brake / radius * dt);
            }
        }
        if (tyres.empty()) {
            continue;
        }

        // The body's velocity at the end of the step, before grip.
        const btVector3 g = body.owner->useGravity ? ToBt(gravity) : btVector3(0, 0, 0);
        const btVector3 linearFactor = rigid.getLinearFactor();
        const btVector3 angularFactor = rigid.getAngularFactor();
        // Copied out of the body, which the tyres' writes might otherwise be taken to change at every sweep.
        const btMatrix3x3 inverseInertia = rigid.getInvInertiaTensorWorld();
        const float inverseMass = rigid.getInvMass();
        const btVector3 v0 = rigid.getLinearVelocity() + (g + force * rigid.getInvMass()) * dt * linearFactor +
                             body.deltaV * linearFactor;
        const btVector3 w0 = rigid.getAngularVelocity() + (inverseInertia * torque * dt + body.deltaW) * angularFactor;

        // Multiplying by a factor of one and taking away a ground speed of +0 leave every value as it was: where
        // the body is free on every axis and every tyre's ground stands still, the sweeps leave both out.
        const bool plain = stillGround && AllOne(linearFactor) && AllOne(angularFactor);
        auto solve = [&] {
            btVector3 v = v0;
            btVector3 w = w0;
            for (Tyre3& tyre : tyres) {
                tyre.jForward = tyre.jSideways = 0;
                tyre.rim = tyre.rimStart;
            }
            if (plain) {
                Sweeps<true>(tyres, v, w, inverseMass, inverseInertia, linearFactor, angularFactor);
            } else {
                Sweeps<false>(tyres, v, w, inverseMass, inverseInertia, linearFactor, angularFactor);
            }
            return std::make_pair(v, w);
        };
        auto [v, w] = solve();
        // A tyre that hit its peak slides: its grip falls along the curve with the slip that is left.
        bool sliding = false;
        // The contact's speeds and slips at the velocity the solve ended with.
        const auto measure = [](Tyre3& tyre, const btVector3& v, const btVector3& w) {
            const btVector3 vp = v + w.cross(tyre.r) - tyre.groundVelocity;
            tyre.forwardSpeed = vp.dot(tyre.forward);
            tyre.sidewaysSpeed = vp.dot(tyre.sideways);
            tyre.forwardSlip = Tyre::ForwardSlip(tyre.rim, tyre.forwardSpeed);
            tyre.sidewaysSlip = Tyre::SidewaysSlip(tyre.sidewaysSpeed, tyre.forwardSpeed);
        };
        for (Tyre3& tyre : tyres) {
            measure(tyre, v, w);
            const float forwardSlip = tyre.forwardSlip;
            const float sidewaysSlip = tyre.sidewaysSlip;
            const WheelFrictionCurve& fc = tyre.wheel->forwardFriction;
            const WheelFrictionCurve& sc = tyre.wheel->sidewaysFriction;
            if (std::fabs(forwardSlip) > fc.extremumSlip || std::fabs(sidewaysSlip) > sc.extremumSlip) {
                sliding = true;
                tyre.limitForward = std::min(tyre.limitForward, fc.Available(forwardSlip) * tyre.load * dt);
                tyre.limitSideways = std::min(tyre.limitSideways, sc.Available(sidewaysSlip) * tyre.load * dt);
            }
        }
        // Without a second solve, the speeds and slips just measured are those the step ends with.
        if (sliding) {
            std::tie(v, w) = solve();
            for (Tyre3& tyre : tyres) {
                measure(tyre, v, w);
            }
        }

        for (Tyre3& tyre : tyres) {
            WheelCollider& wheel = *tyre.wheel;
            const float radius = std::max(wheel.radius, 0.01f);
            wheel.spin_ = tyre.locked ? 0.0f : tyre.rim / radius;
            wheel.spinAngle_ = std::fmod(wheel.spinAngle_ + wheel.spin_ * dt * kRadToDeg, 360.0f);
            const btVector3 grip = (tyre.forward * tyre.jForward + tyre.sideways * tyre.jSideways) / dt;
            const btVector3 load = tyre.normal * tyre.load;
            if (!std::isfinite(grip.x()) || !std::isfinite(grip.y()) || !std::isfinite(grip.z())) {
                continue;
            }
            body.force += load + grip;
            body.hasPush = true;
            body.torque += (tyre.point - com).cross(load) + tyre.r.cross(grip);
            if (tyre.ground && tyre.ground->rigid && !tyre.ground->rigid->isStaticOrKinematicObject()) {
                const btVector3 groundCom = tyre.ground->rigid->getCenterOfMassPosition();
                tyre.ground->hasPush = true;
                tyre.ground->force -= load + grip;
                tyre.ground->torque -= (tyre.point - groundCom).cross(load + grip);
                tyre.ground->rigid->activate(true);
            }
            WheelHit& hit = wheel.hit_;
            hit.forwardDir = FromBt(tyre.forward);
            hit.sidewaysDir = FromBt(tyre.sideways);
            hit.force = tyre.load;
            hit.forwardSlip = tyre.locked ? Tyre::ForwardSlip(0.0f, tyre.forwardSpeed) : tyre.forwardSlip;
            hit.sidewaysSlip = tyre.sidewaysSlip;
        }
        rigid.activate(true);
    }
}

void World::CastWheel(ColliderState& state, const WheelRay& ray, float dt) {
    WheelCollider& wheel = *state.wheel;
    const btVector3& top = ray.top;
    const btVector3& down = ray.down;
    const float radius = ray.radius;
    const float travel = ray.travel;
    const float reach = ray.reach;

    QueryHit hit;
    if (!CastRayAmong(*this, bodyLeaves, top, top + down * reach, WheelFilter(state), hit)) {
        // In the air the wheel spins free, driven up to its top speed and braked.
        wheel.grounded_ = false;
        wheel.hit_ = {};
        wheel.compression_ = 0;
        const float inertia = 0.5f * std::max(wheel.wheelMass, 0.1f) * radius * radius;
        const float before = std::fabs(wheel.spin_);
        wheel.spin_ += wheel.motorTorque / inertia * dt;
        if (wheel.topRimSpeed > 0) {
            const float ceiling = std::max(wheel.topRimSpeed / radius, before);
            wheel.spin_ = std::clamp(wheel.spin_, -ceiling, ceiling);
        }
        const float brake = std::max(wheel.brakeTorque, 0.0f) / inertia * dt;
        wheel.spin_ = std::fabs(wheel.spin_) <= brake ? 0 : wheel.spin_ - std::copysign(brake, wheel.spin_);
        wheel.spinAngle_ = std::fmod(wheel.spinAngle_ + wheel.spin_ * dt * kRadToDeg, 360.0f);
        return;
    }
    wheel.grounded_ = true;
    wheel.hit_ = {};
    wheel.hit_.collider = hit.collider->owner;
    wheel.hit_.point = FromBt(hit.point);
    btVector3 n = hit.normal;
    if (n.dot(down) > 0) {
        n = -n;  // Seen from below a one-sided surface.
    }
    wheel.hit_.normal = FromBt(n.normalized());
    wheel.compression_ = std::clamp(reach - hit.fraction * reach, 0.0f, travel);
}

}  // namespace Engine::Physics3D
