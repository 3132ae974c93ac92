/*
 * Turns slip into a grip coefficient by a curve eased in two pieces, and speeds into the slip that
 * curve takes.
 */
#include "engine/physics3d/wheel_friction.hpp"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

/// Smooth 0..1 ramp with zero slope at both ends.
float Ease(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

constexpr float kSlipFloor = 1.0f;  ///< m/s: below this ground speed, slips are measured against 1 m/s.

}  // namespace

float WheelFrictionCurve::Evaluate(float slip) const {
    slip = std::fabs(slip);
    float value;
    if (slip <= extremumSlip) {
        // A peak at slip 0 would divide by zero, so it gives the full peak at once.
        value = extremumSlip > 0 ? extremumValue * Ease(slip / extremumSlip) : extremumValue;
    } else if (slip < asymptoteSlip) {
        // The branch ensures a positive divisor. With the defaults, slip 0.6 gives t = 0.5 and a
        // value of 0.75.
        const float t = (slip - extremumSlip) / (asymptoteSlip - extremumSlip);
        value = extremumValue + (asymptoteValue - extremumValue) * Ease(t);
    } else {
        value = asymptoteValue;
    }
    return std::max(0.0f, value * stiffness);
}

float WheelFrictionCurve::Available(float slip) const {
    // At slip 0.2 the default curve evaluates to 0.5, yet 1.0 is available.
    return std::fabs(slip) <= extremumSlip ? std::max(0.0f, extremumValue * stiffness) : Evaluate(slip);
}

namespace Tyre {

float ForwardSlip(float rimSpeed, float groundSpeed) {
    return (rimSpeed - groundSpeed) / std::max(std::fabs(groundSpeed), kSlipFloor);
}

float SidewaysSlip(float sidewaysSpeed, float forwardSpeed) {
    return sidewaysSpeed / std::max(std::fabs(forwardSpeed), kSlipFloor);
}

}  // namespace Tyre
}  // namespace Engine
