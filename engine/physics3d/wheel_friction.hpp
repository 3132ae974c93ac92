#pragma once
// The grip of a tyre as a function of its slip, and the step of one tyre against the ground.

#include <algorithm>
#include <cmath>

namespace Engine {

/// Grip against slip: it rises smoothly from 0 to the peak at `extremumSlip`, falls to `asymptoteValue` at
/// `asymptoteSlip` and holds there. Values are friction coefficients: force = value × stiffness × load.
struct WheelFrictionCurve {
    float extremumSlip = 0.4f;
    float extremumValue = 1.0f;
    float asymptoteSlip = 0.8f;
    float asymptoteValue = 0.5f;
    float stiffness = 1.0f;

    /// The coefficient at `slip` (its sign is ignored), stiffness included.
    float Evaluate(float slip) const;
    /// What the tyre can hold at `slip`: the peak below the extremum (the tyre grips), the curve above it.
    float Available(float slip) const;
};

/// The spring of a suspension.
struct SuspensionSpring {
    float spring = 35000.0f;      ///< N/m.
    float damper = 4500.0f;       ///< N·s/m.
    float targetPosition = 0.5f;  ///< Rest point as a fraction of the travel, from full extension.
};

namespace Tyre {

/// Forward slip: (rim speed − ground speed) / max(|ground speed|, 1 m/s).
float ForwardSlip(float rimSpeed, float groundSpeed);
/// Sideways slip: sideways speed / max(|forward speed|, 1 m/s).
float SidewaysSlip(float sidewaysSpeed, float forwardSpeed);

/// Scales (forward, sideways) forces so that together they stay inside the friction ellipse of their limits.
/// Inline: the grip solve of a body's tyres clamps each tyre at every sweep.
inline void ClampToEllipse(float& forward, float forwardLimit, float& sideways, float sidewaysLimit) {
    if (forwardLimit <= 0 || sidewaysLimit <= 0) {
        forward = forwardLimit <= 0 ? 0 : std::clamp(forward, -forwardLimit, forwardLimit);
        sideways = sidewaysLimit <= 0 ? 0 : std::clamp(sideways, -sidewaysLimit, sidewaysLimit);
        return;
    }
    // Each direction asks for at most what the tyre holds that way: a wheel spinning far faster than the ground
    // asks for many times its forward grip, and weighed at that it would leave the tyre no sideways grip at all.
    const float a = std::clamp(forward / forwardLimit, -1.0f, 1.0f);
    const float b = std::clamp(sideways / sidewaysLimit, -1.0f, 1.0f);
    forward = a * forwardLimit;
    sideways = b * sidewaysLimit;
    const float length = std::sqrt(a * a + b * b);
    if (length > 1.0f) {
        forward /= length;
        sideways /= length;
    }
}

}  // namespace Tyre
}  // namespace Engine
