// The wheels' part of a physics step: a cast down each suspension, the spring and damper, and the tyre's grip.

#include <algorithm>
#include <cmath>

#include "engine/physics3d/body.hpp"
#include "engine/physics3d/queries.hpp"
#include "engine/physics3d/wheel_collider.hpp"
#include "engine/physics3d/world.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"

namespace Engine::Physics3D {
namespace {

btTransform PoseOf(const Transform& t, Vec3 localPoint) {
    return btTransform(ToBt(t.Rotation().Normalized()), ToBt(t.TransformPoint(localPoint)));
}

/// 1 / effective mass of a body at `r` (from its centre of mass) along the unit direction `d`.
float InverseMassAlong(const btRigidBody& rigid, const btVector3& r, const btVector3& d) {
    const btVector3 rd = r.cross(d);
    const btVector3 linear = rigid.getLinearFactor();
    const float linearPart = rigid.getInvMass() * (d * linear).dot(d);
    const float angularPart = (rigid.getInvInertiaTensorWorld() * rd * rigid.getAngularFactor()).dot(rd);
    return linearPart + angularPart;
}

struct WheelFrame {
    btVector3 top, down, forward, right;
};

}  // namespace

void World::StepWheels(float dt) {
    for (auto& bodyPtr : bodies_) {
        BodyState& body = *bodyPtr;
        if (body.wheels.empty() || !body.rigid) {
            continue;
        }
        int enabled = 0;
        for (ColliderState* w : body.wheels) {
            enabled += w->owner->IsActiveAndEnabled() ? 1 : 0;
        }
        // First pass: which wheels touch, so the grip can be shared among them.
        int grounded = 0;
        for (ColliderState* w : body.wheels) {
            WheelCollider& wheel = *w->wheel;
            wheel.sprungMass_ = enabled > 0 ? body.owner->mass / float(enabled) : 0;
            if (!wheel.IsActiveAndEnabled() || body.rigid->isStaticOrKinematicObject()) {
                wheel.grounded_ = false;
                wheel.hit_ = {};
                continue;
            }
            StepWheel(body, *w, dt, -1);
            grounded += wheel.grounded_ ? 1 : 0;
        }
        if (grounded == 0) {
            continue;
        }
        for (ColliderState* w : body.wheels) {
            if (w->wheel->grounded_ && w->owner->IsActiveAndEnabled()) {
                StepWheel(body, *w, dt, grounded);
            }
        }
    }
}

void World::StepWheel(BodyState& body, ColliderState& state, float dt, int grounded) {
    WheelCollider& wheel = *state.wheel;
    btRigidBody& rigid = *body.rigid;
    const Transform& bodyTransform = body.owner->transform();
    const Transform& t = wheel.transform();

    // The wheel's frame from the body's physics pose (the transforms may show an interpolated pose).
    const btTransform bodyShown(ToBt(bodyTransform.Rotation().Normalized()), ToBt(bodyTransform.Position()));
    const btTransform local = bodyShown.inverse() * PoseOf(t, wheel.center);
    const btTransform pose = BodyObjectPose(body) * local;
    const btMatrix3x3& basis = pose.getBasis();
    WheelFrame frame;
    frame.top = pose.getOrigin();
    frame.down = -basis.getColumn(1);
    const btQuaternion steer(basis.getColumn(1), wheel.steerAngle * kDegToRad);
    frame.forward = quatRotate(steer, basis.getColumn(2));
    frame.right = quatRotate(steer, basis.getColumn(0));

    const float radius = std::max(wheel.radius, 0.01f);
    const float travel = std::max(wheel.suspensionDistance, 0.0f);
    const float reach = travel + radius;

    if (grounded < 0) {
        QueryFilter filter;
        filter.hitTriggers = false;
        filter.self = &state;
        filter.layerMask = kAllLayers;
        QueryHit hit;
        Collider* before = wheel.hit_.collider;
        if (!CastRay(*this, frame.top, frame.top + frame.down * reach, filter, hit)) {
            wheel.grounded_ = false;
            wheel.hit_ = {};
            wheel.compression_ = 0;
            const float inertia = 0.5f * std::max(wheel.wheelMass, 0.1f) * radius * radius;
            wheel.spin_ += wheel.motorTorque / inertia * dt;
            const float brake = std::max(wheel.brakeTorque, 0.0f) / inertia * dt;
            wheel.spin_ = std::fabs(wheel.spin_) <= brake ? 0 : wheel.spin_ - std::copysign(brake, wheel.spin_);
            wheel.spinAngle_ = std::fmod(wheel.spinAngle_ + wheel.spin_ * dt * kRadToDeg, 360.0f);
            return;
        }
        (void)before;
        wheel.grounded_ = true;
        wheel.hit_ = {};
        wheel.hit_.collider = hit.collider->owner;
        wheel.hit_.point = FromBt(hit.point);
        btVector3 n = hit.normal;
        if (n.dot(frame.down) > 0) {
            n = -n;  // Seen from below a one-sided surface.
        }
        wheel.hit_.normal = FromBt(n.normalized());
        wheel.compression_ = std::clamp(reach - hit.fraction * reach, 0.0f, travel);
        return;
    }

    const btVector3 point = ToBt(wheel.hit_.point);
    const btVector3 normal = ToBt(wheel.hit_.normal);
    const btVector3 up = -frame.down;
    const btVector3 com = rigid.getCenterOfMassPosition();
    const btVector3 r = point - com;

    // The ground may move: grip acts on the difference of the two velocities.
    btVector3 groundVelocity(0, 0, 0);
    BodyState* groundBody =
        wheel.hit_.collider && wheel.hit_.collider->state_ ? wheel.hit_.collider->state_->body : nullptr;
    if (groundBody && groundBody->rigid) {
        groundVelocity =
            groundBody->rigid->getVelocityInLocalPoint(point - groundBody->rigid->getCenterOfMassPosition());
    }
    const btVector3 velocity = rigid.getVelocityInLocalPoint(r) - groundVelocity;

    // Suspension: spring on the compression, damper on its speed, never pulling.
    const SuspensionSpring& spring = wheel.suspensionSpring;
    const float compressionSpeed = -velocity.dot(up);
    const float load = std::max(0.0f, spring.spring * wheel.compression_ + spring.damper * compressionSpeed);

    // Tyre axes along the ground.
    btVector3 forward = frame.forward - normal * frame.forward.dot(normal);
    if (forward.length2() < 1e-8f) {
        forward = frame.forward;
    }
    forward.normalize();
    btVector3 sideways = normal.cross(forward);
    sideways.normalize();

    const float vForward = velocity.dot(forward);
    const float vSideways = velocity.dot(sideways);
    const btVector3 g = body.owner->useGravity ? ToBt(gravity) : btVector3(0, 0, 0);

    const float inertia = 0.5f * std::max(wheel.wheelMass, 0.1f) * radius * radius;
    wheel.spin_ += wheel.motorTorque / inertia * dt;
    const float brake = std::max(wheel.brakeTorque, 0.0f);
    const float brakeStep = brake / inertia * dt;
    bool locked = false;
    if (brake > 0) {
        if (std::fabs(wheel.spin_) <= brakeStep) {
            wheel.spin_ = 0;
            locked = true;
        } else {
            wheel.spin_ -= std::copysign(brakeStep, wheel.spin_);
        }
    }
    const float rimSpeed = wheel.spin_ * radius;

    Tyre::Axis along;
    along.groundSpeed = vForward;
    along.knownAcceleration = g.dot(forward);
    const float inverseForward = InverseMassAlong(rigid, r, forward);
    along.effectiveMass = inverseForward > 0 ? 1.0f / inverseForward / float(grounded) : 0;
    float forwardForce = Tyre::GripForce(along, rimSpeed, locked ? 0.0f : radius * radius / inertia, dt);
    if (locked) {
        forwardForce = std::clamp(forwardForce, -brake / radius, brake / radius);  // What the brake can hold.
    }

    Tyre::Axis across;
    across.groundSpeed = vSideways;
    across.knownAcceleration = g.dot(sideways);
    const float inverseSideways = InverseMassAlong(rigid, r, sideways);
    across.effectiveMass = inverseSideways > 0 ? 1.0f / inverseSideways / float(grounded) : 0;
    float sidewaysForce = Tyre::GripForce(across, 0.0f, 0.0f, dt);

    const float forwardSlip = Tyre::ForwardSlip(rimSpeed, vForward);
    const float sidewaysSlip = Tyre::SidewaysSlip(vSideways, vForward);
    const float forwardLimit = wheel.forwardFriction.Available(forwardSlip) * load;
    const float sidewaysLimit = wheel.sidewaysFriction.Available(sidewaysSlip) * load;
    Tyre::ClampToEllipse(forwardForce, forwardLimit, sidewaysForce, sidewaysLimit);

    if (!locked) {
        wheel.spin_ -= forwardForce * radius / inertia * dt;
    }
    wheel.spinAngle_ = std::fmod(wheel.spinAngle_ + wheel.spin_ * dt * kRadToDeg, 360.0f);

    const btVector3 grip = forward * forwardForce + sideways * sidewaysForce;
    const btVector3 total = up * load + grip;
    const btVector3 at = point + up * wheel.forceAppPointDistance;
    if (std::isfinite(total.x()) && std::isfinite(total.y()) && std::isfinite(total.z())) {
        body.force += total;
        body.torque += r.cross(up * load) + (at - com).cross(grip);
        if (groundBody && groundBody->rigid && !groundBody->rigid->isStaticOrKinematicObject()) {
            groundBody->force -= total;
            groundBody->torque -= (point - groundBody->rigid->getCenterOfMassPosition()).cross(total);
            groundBody->rigid->activate(true);
        }
    }

    WheelHit& hit = wheel.hit_;
    hit.forwardDir = FromBt(forward);
    hit.sidewaysDir = FromBt(sideways);
    hit.force = load;
    hit.forwardSlip = forwardSlip;
    hit.sidewaysSlip = sidewaysSlip;
}

}  // namespace Engine::Physics3D
