/*
 * Computes the vector, rotation, matrix, box and scalar arithmetic declared in the header.
 * Rotations pass between Euler degrees, quaternions and 3x3 bases: the helpers in the unnamed
 * namespace do the conversion in double, and results are narrowed to float at the end. Degenerate
 * input mostly gets a fixed answer instead of a division by zero: short vectors normalise to zero,
 * and rotation builders test for that zero and return the identity. Functions keep no state
 * between calls, except that `EulerTurn` remembers its last turn and `SmoothDamp` updates the
 * velocity its caller holds.
 */
#include "engine/core/math.hpp"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>

namespace Engine {

namespace {

// Rotation matrix entries of a unit quaternion, in double so that angles read back cleanly.
struct Basis {
    double m[3][3];  // m[row][column]
};

// The formula gives a pure rotation only for a unit quaternion, so both callers normalise before
// calling.
Basis ToBasis(Quat q) {
    const double x = q.x, y = q.y, z = q.z, w = q.w;
    Basis b;
    b.m[0][0] = 1 - 2 * (y * y + z * z);
    b.m[0][1] = 2 * (x * y - w * z);
    b.m[0][2] = 2 * (x * z + w * y);
    b.m[1][0] = 2 * (x * y + w * z);
    b.m[1][1] = 1 - 2 * (x * x + z * z);
    b.m[1][2] = 2 * (y * z - w * x);
    b.m[2][0] = 2 * (x * z - w * y);
    b.m[2][1] = 2 * (y * z + w * x);
    b.m[2][2] = 1 - 2 * (x * x + y * y);
    return b;
}

// Columns are the rotated right, up and forward axes; they must be orthonormal.
Quat FromBasis(Vec3 right, Vec3 up, Vec3 forward) {
    const double m00 = right.x, m10 = right.y, m20 = right.z;
    const double m01 = up.x, m11 = up.y, m21 = up.z;
    const double m02 = forward.x, m12 = forward.y, m22 = forward.z;
    const double trace = m00 + m11 + m22;
    double x, y, z, w;
    // Each branch divides by four times one component, so the branch is picked to keep that
    // component at least 0.5 and the divisor at least 2. A half turn about y has the diagonal -1,
    // 1, -1 and trace -1: the y branch gets s = 4 and y = 1, where the w formula would have
    // divided by zero.
    if (trace > 0) {
        const double s = std::sqrt(trace + 1.0) * 2;
        w = 0.25 * s;
        x = (m21 - m12) / s;
        y = (m02 - m20) / s;
        z = (m10 - m01) / s;
    } else if (m00 > m11 && m00 > m22) {
        const double s = std::sqrt(1.0 + m00 - m11 - m22) * 2;
        w = (m21 - m12) / s;
        x = 0.25 * s;
        y = (m01 + m10) / s;
        z = (m02 + m20) / s;
    } else if (m11 > m22) {
        const double s = std::sqrt(1.0 + m11 - m00 - m22) * 2;
        w = (m02 - m20) / s;
        x = (m01 + m10) / s;
        y = 0.25 * s;
        z = (m12 + m21) / s;
    } else {
        const double s = std::sqrt(1.0 + m22 - m00 - m11) * 2;
        w = (m10 - m01) / s;
        x = (m02 + m20) / s;
        y = (m12 + m21) / s;
        z = 0.25 * s;
    }
    return Quat(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z), static_cast<float>(w))
        .Normalized();
}

// Degrees folded into [0, 360).
float WrapDegrees(double degrees) {
    double d = std::fmod(degrees, 360.0);
    // `fmod` keeps the sign of its input, so -30 stays -30 and becomes 330 here.
    if (d < 0) {
        d += 360.0;
    }
    float f = static_cast<float>(d);
    // A tiny negative angle such as -1e-10 becomes just under 360 in double and rounds to 360 as a
    // float, which would fall outside the half-open range.
    return f >= 360.0f ? 0.0f : f;
}

// Rounding can push a cosine slightly past 1, where `acos` returns NaN.
double Clamp1(double v) {
    return std::clamp(v, -1.0, 1.0);
}

// Spherical blend of two unit quaternions that takes t as given; `Quat::Slerp` clamps it first.
Quat SlerpUnclamped(Quat a, Quat b, float t) {
    double dot = Quat::Dot(a, b);
    // q and -q are the same rotation. Flipping one when the dot product is negative makes the
    // blend take the shorter way round.
    if (dot < 0) {
        b = Quat(-b.x, -b.y, -b.z, -b.w);
        dot = -dot;
    }
    double wa, wb;
    // For nearly equal rotations sin(theta) approaches zero and the division below loses its
    // precision. Linear weights are close enough there, and the final normalisation restores unit
    // length.
    if (dot > 0.9995) {
        wa = 1.0 - t;
        wb = t;
    } else {
        const double theta = std::acos(Clamp1(dot));
        const double sinTheta = std::sin(theta);
        wa = std::sin((1.0 - t) * theta) / sinTheta;
        wb = std::sin(t * theta) / sinTheta;
    }
    return Quat(static_cast<float>(wa * a.x + wb * b.x), static_cast<float>(wa * a.y + wb * b.y),
                static_cast<float>(wa * a.z + wb * b.z), static_cast<float>(wa * a.w + wb * b.w))
        .Normalized();
}

// Any unit vector at right angles to `v` (which must not be zero).
Vec3 AnyPerpendicular(Vec3 v) {
    Vec3 axis = Vec3::Cross(Vec3::Right(), v);
    // `v` lies along x, so its cross product with x vanishes; y is then certain to be well away
    // from it. The threshold is absolute, which suits the unit vectors both callers pass.
    if (axis.SquaredLength() < 1e-6f) {
        axis = Vec3::Cross(Vec3::Up(), v);
    }
    return axis.Normalized();
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// Vectors

Vec2 Vec2::Normalized() const {
    // Callers use the zero result as the sign that there is no direction. A NaN length also fails
    // the comparison and gives zero.
    const float length = Length();
    return length > kNormalizeEpsilon ? *this / length : Zero();
}

Vec2 Vec2::Lerp(Vec2 a, Vec2 b, float t) {
    t = Math::Clamp01(t);
    return a + (b - a) * t;
}

Vec3 Vec3::Normalized() const {
    const float length = Length();
    return length > kNormalizeEpsilon ? *this / length : Zero();
}

Vec3 Vec3::Lerp(Vec3 a, Vec3 b, float t) {
    return LerpUnclamped(a, b, Math::Clamp01(t));
}

// Steps at most `maxDelta` along the straight line and lands exactly on the target once it is
// within reach. A negative `maxDelta` moves away from the target.
Vec3 Vec3::MoveTowards(Vec3 current, Vec3 target, float maxDelta) {
    const Vec3 delta = target - current;
    const float distance = delta.Length();
    // The test for zero distance still matters when `maxDelta` is negative: without it the
    // division below would be 0 / 0.
    if (distance <= maxDelta || distance == 0) {
        return target;
    }
    return current + delta / distance * maxDelta;
}

float Vec3::Angle(Vec3 a, Vec3 b) {
    // The squared lengths are multiplied in double, where the product of two floats can neither
    // overflow nor vanish, and one square root then gives |a||b|. The cutoff is far below
    // `kNormalizeEpsilon`, so vectors that normalise to zero can still have an angle between them.
    const double lengths = std::sqrt(static_cast<double>(a.SquaredLength()) * b.SquaredLength());
    if (lengths < 1e-15) {
        return 0;
    }
    return static_cast<float>(std::acos(Clamp1(Dot(a, b) / lengths)) * kRadToDeg);
}

Vec3 Vec3::ClampMagnitude(Vec3 v, float maxLength) {
    const float squared = v.SquaredLength();
    // Comparing squares saves the square root for vectors already short enough. An infinite
    // `maxLength` lets every finite vector through, which is what `SmoothDamp` relies on with its
    // default `maxSpeed`.
    if (squared > maxLength * maxLength) {
        return v / std::sqrt(squared) * maxLength;
    }
    return v;
}

Vec3 Vec3::Min(Vec3 a, Vec3 b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
}

Vec3 Vec3::Max(Vec3 a, Vec3 b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}

// Follows a critically damped spring for one step. The caller must pass the same `velocity` back
// at each step, since it is the only memory of the motion. The scalar version in `Math` uses the
// same formula, so a change to one belongs in the other too.
Vec3 Vec3::SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime, float maxSpeed) {
    // Written as a negation so that a NaN step also returns here, along with zero and negative
    // ones; the overshoot branch divides by `deltaTime`.
    if (!(deltaTime > 0)) {
        return current;  // A paused frame moves nothing and keeps the velocity.
    }
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // A rational approximation of exp(-x), which stays between 0 and 1 for any positive x, so that
    // even a very long step stays stable.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const Vec3 originalTarget = target;
    // Limiting the remaining distance limits the speed. The working target is then pulled in to
    // match, while `originalTarget` is kept for the overshoot test.
    const Vec3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
    target = current - change;
    const Vec3 temp = (velocity + change * omega) * deltaTime;
    velocity = (velocity - temp * omega) * decay;
    Vec3 output = target + (change + temp) * decay;
    // A positive dot product means the output lies beyond the target as seen from the start.
    // Snapping to the target also sets the velocity to zero, so the next step does not carry on
    // past it.
    if (Dot(originalTarget - current, output - originalTarget) > 0) {
        output = originalTarget;  // Never overshoot.
        velocity = (output - originalTarget) / deltaTime;
    }
    return output;
}

// Turns the direction at a steady rate and blends the length linearly. From (1, 0, 0) to (0, 3, 0)
// at t = 0.5 it turns 45° and has length 2, about (1.41, 1.41, 0).
Vec3 Vec3::Slerp(Vec3 a, Vec3 b, float t) {
    t = Math::Clamp01(t);
    const float lengthA = a.Length();
    const float lengthB = b.Length();
    // A vector this short has no usable direction to turn from or to, so the blend is a straight
    // line.
    if (lengthA <= kNormalizeEpsilon || lengthB <= kNormalizeEpsilon) {
        return LerpUnclamped(a, b, t);
    }
    const Vec3 ua = a / lengthA;
    const Vec3 ub = b / lengthB;
    const float angle = Angle(ua, ub);
    Vec3 axis = Cross(ua, ub);
    if (axis.SquaredLength() < 1e-12f) {
        if (Dot(ua, ub) > 0) {
            return LerpUnclamped(a, b, t);  // Same direction: only the length changes.
        }
        // Opposite vectors have no single plane to turn in, so one is picked; the path is
        // arbitrary but the same for the same input.
        axis = AnyPerpendicular(ua);
    }
    const Vec3 direction = Quat::AngleAxis(angle * t, axis) * ua;
    return direction * Math::LerpUnclamped(lengthA, lengthB, t);
}

// ---------------------------------------------------------------------------------------------------------------
// Rotations

Quat Quat::Euler(Vec3 degrees) {
    // Quaternions hold the sine and cosine of half the angle, hence the 0.5.
    const double hx = degrees.x * kDegToRad * 0.5;
    const double hy = degrees.y * kDegToRad * 0.5;
    const double hz = degrees.z * kDegToRad * 0.5;
    const double sx = std::sin(hx), cx = std::cos(hx);
    const double sy = std::sin(hy), cy = std::cos(hy);
    const double sz = std::sin(hz), cz = std::cos(hz);
    // y * x * z: z is applied first, then x, then y.
    const double x = cy * sx * cz + sy * cx * sz;
    const double y = sy * cx * cz - cy * sx * sz;
    const double z = cy * cx * sz - sy * sx * cz;
    const double w = cy * cx * cz + sy * sx * sz;
    return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z), static_cast<float>(w)};
}

// Remembers one set of degrees only, so an object fed alternating angles recomputes at every call.
// A call may write the members, so an object shared between threads needs a lock.
Quat EulerTurn::Of(Vec3 degrees) {
    // Comparing bits rather than floats lets a NaN match itself and keeps 0 and -0 apart, so the
    // stored turn is exactly what `Quat::Euler` would return for this input.
    const uint32_t bits[3] = {std::bit_cast<uint32_t>(degrees.x), std::bit_cast<uint32_t>(degrees.y),
                              std::bit_cast<uint32_t>(degrees.z)};
    if (!known_ || bits[0] != bits_[0] || bits[1] != bits_[1] || bits[2] != bits_[2]) {
        turn_ = Quat::Euler(degrees);
        std::copy_n(bits, 3, bits_);
        known_ = true;
    }
    return turn_;
}

// Reads the angles from the matrix of y * x * z, where m[1][2] is -sin x and the entries used for
// y and z are their sines and cosines multiplied by cos x. Both `atan2` arguments share that
// factor, so it cancels. The angles may differ from those given to `Euler` yet describe the same
// rotation.
Vec3 Quat::EulerAngles() const {
    const Basis b = ToBasis(Normalized());
    // atan2 of sine and cosine keeps x exact near ±90°, where asin would lose half the digits.
    const double cosX = std::hypot(b.m[1][0], b.m[1][1]);
    const double x = std::atan2(-b.m[1][2], cosX);
    double y, z;
    // This is within about 0.03° of vertical. The entries for y and z both shrink with cos x, so
    // their ratios would be mostly rounding noise.
    if (cosX < 5e-4) {
        // Looking straight up or down: y and z turn about the same axis, so all of it goes to y.
        y = std::atan2(-b.m[2][0], b.m[0][0]);
        z = 0;
    } else {
        y = std::atan2(b.m[0][2], b.m[2][2]);
        z = std::atan2(b.m[1][0], b.m[1][1]);
    }
    return {WrapDegrees(x * kRadToDeg), WrapDegrees(y * kRadToDeg), WrapDegrees(z * kRadToDeg)};
}

// The axis may have any length above `kNormalizeEpsilon`; a shorter one gives the identity. 90°
// about up gives about (0, 0.707, 0, 0.707).
Quat Quat::AngleAxis(float degrees, Vec3 axis) {
    const Vec3 unit = axis.Normalized();
    if (unit == Vec3::Zero()) {
        return Identity();
    }
    const double half = degrees * kDegToRad * 0.5;
    const float s = static_cast<float>(std::sin(half));
    return {unit.x * s, unit.y * s, unit.z * s, static_cast<float>(std::cos(half))};
}

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
    const Vec3 f = forward.Normalized();
    if (f == Vec3::Zero()) {
        return Identity();
    }
    // The order of the operands sets the handedness: up × forward is +x here. Swapping them would
    // mirror the basis, and `FromBasis` needs a proper rotation.
    Vec3 right = Vec3::Cross(up, f);
    if (right.SquaredLength() < 1e-12f) {
        return FromToRotation(Vec3::Forward(), f);  // `up` is along `forward`: any roll will do.
    }
    right = right.Normalized();
    // `up` need not be at right angles to `forward`, so it is rebuilt from the two unit axes,
    // which makes the basis orthonormal.
    const Vec3 trueUp = Vec3::Cross(f, right);
    return FromBasis(right, trueUp, f);
}

// Gives the shortest turn that takes one direction to the other; the lengths do not matter.
Quat Quat::FromToRotation(Vec3 from, Vec3 to) {
    const Vec3 a = from.Normalized();
    const Vec3 b = to.Normalized();
    if (a == Vec3::Zero() || b == Vec3::Zero()) {
        return Identity();
    }
    const float dot = Vec3::Dot(a, b);
    // Directions closer than about 0.08° count as equal and give no turn.
    if (dot >= 1.0f - 1e-6f) {
        return Identity();
    }
    // For opposite directions both the cross product and 1 + dot vanish, so a half turn about any
    // perpendicular axis is built directly; w = cos 90° = 0.
    if (dot <= -1.0f + 1e-6f) {
        const Vec3 axis = AnyPerpendicular(a);
        return {axis.x, axis.y, axis.z, 0};
    }
    const Vec3 axis = Vec3::Cross(a, b);
    // The cross product has length sin θ and w is 1 + cos θ, which are in the ratio of sin(θ/2) to
    // cos(θ/2), so normalising yields the half angle without trigonometry. From +x to +y this is
    // (0, 0, 1, 1), normalised to a 90° turn about z.
    return Quat(axis.x, axis.y, axis.z, 1.0f + dot).Normalized();
}

Quat Quat::Slerp(Quat a, Quat b, float t) {
    return SlerpUnclamped(a, b, Math::Clamp01(t));
}

// Blends the components and normalises, which follows the same arc as `Slerp` without the
// trigonometry, but at a speed that is not quite even.
Quat Quat::Lerp(Quat a, Quat b, float t) {
    t = Math::Clamp01(t);
    if (Dot(a, b) < 0) {
        b = Quat(-b.x, -b.y, -b.z, -b.w);
    }
    return Quat(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t)
        .Normalized();
}

float Quat::Angle(Quat a, Quat b) {
    // The dot product is the cosine of half the angle between the rotations. Its absolute value
    // treats q and -q as equal, so the result stays within 0 to 180. Just below 1, float rounding
    // would show up as a small false angle, so anything under about 0.05° reads as 0.
    const double dot = std::min(std::abs(static_cast<double>(Dot(a.Normalized(), b.Normalized()))), 1.0);
    return dot > 1.0 - 1e-7 ? 0.0f : static_cast<float>(std::acos(dot) * 2.0 * kRadToDeg);
}

Quat Quat::Inverse(Quat q) {
    const float squared = Dot(q, q);
    if (squared == 0) {
        return Identity();
    }
    // Dividing the conjugate by the squared length makes this the true inverse for quaternions
    // that are not unit length too.
    return {-q.x / squared, -q.y / squared, -q.z / squared, q.w / squared};
}

Quat Quat::Normalized() const {
    const float length = std::sqrt(Dot(*this, *this));
    // NaN and infinite components also end as the identity, so a broken rotation does not spread
    // through `Rotate` or `EulerAngles`.
    if (length <= kNormalizeEpsilon || !std::isfinite(length)) {
        return Identity();
    }
    return {x / length, y / length, z / length, w / length};
}

// The right operand is applied first, as with matrices. The product is not normalised, so long
// chains drift from unit length until someone calls `Normalized`.
Quat Quat::operator*(Quat o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
            w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
}

// Cheaper than building a matrix, but it expects a unit quaternion and does not normalise; any
// other length distorts the result.
Vec3 Quat::operator*(Vec3 v) const {
    // v + 2w(q × v) + 2 q × (q × v), with q the vector part.
    const Vec3 q(x, y, z);
    const Vec3 t = Vec3::Cross(q, v) * 2.0f;
    return v + t * w + Vec3::Cross(q, t);
}

// ---------------------------------------------------------------------------------------------------------------
// Matrices

Mat4 Mat4::TRS(Vec3 position, Quat rotation, Vec3 scale) {
    Mat4 r = Rotate(rotation);
    for (int row = 0; row < 3; ++row) {
        r.m[0][row] *= scale.x;
        r.m[1][row] *= scale.y;
        r.m[2][row] *= scale.z;
    }
    r.m[3][0] = position.x;
    r.m[3][1] = position.y;
    r.m[3][2] = position.z;
    return r;
}

Mat4 Mat4::Translate(Vec3 position) {
    Mat4 r;
    r.m[3][0] = position.x;
    r.m[3][1] = position.y;
    r.m[3][2] = position.z;
    return r;
}

Mat4 Mat4::Scale(Vec3 scale) {
    Mat4 r;
    r.m[0][0] = scale.x;
    r.m[1][1] = scale.y;
    r.m[2][2] = scale.z;
    return r;
}

Mat4 Mat4::Rotate(Quat rotation) {
    const Basis b = ToBasis(rotation.Normalized());
    Mat4 r;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            // `Basis` is indexed by row first and `Mat4` by column first, so the indices swap
            // here.
            r.m[column][row] = static_cast<float>(b.m[row][column]);
        }
    }
    return r;
}

// Needs a nonzero aspect and different near and far planes. With near 1 and far 3 the depth row is
// 2z - 3: z = 1 gives -1 / 1 = -1 and z = 3 gives 3 / 3 = 1.
Mat4 Mat4::Perspective(float fovDegrees, float aspect, float nearPlane, float farPlane) {
    const float f = 1.0f / std::tan(fovDegrees * kDegToRad * 0.5f);
    Mat4 r;
    r.Set(0, 0, f / aspect);
    r.Set(1, 1, f);
    r.Set(2, 2, (farPlane + nearPlane) / (farPlane - nearPlane));
    r.Set(2, 3, -2.0f * farPlane * nearPlane / (farPlane - nearPlane));
    // Copies view z into w, so that the later divide by w shrinks distant things. The 1 that the
    // identity left at (3, 3) must be cleared as well, or w would be z + 1.
    r.Set(3, 2, 1.0f);
    r.Set(3, 3, 0.0f);
    return r;
}

// Maps each range linearly to [-1, 1] and leaves w at 1. With left 0 and right 800, x becomes x /
// 400 - 1. Opposite sides must differ, since their difference is a divisor.
Mat4 Mat4::Orthographic(float left, float right, float bottom, float top, float nearPlane, float farPlane) {
    Mat4 r;
    r.Set(0, 0, 2.0f / (right - left));
    r.Set(1, 1, 2.0f / (top - bottom));
    r.Set(2, 2, 2.0f / (farPlane - nearPlane));
    r.Set(0, 3, -(right + left) / (right - left));
    r.Set(1, 3, -(top + bottom) / (top - bottom));
    r.Set(2, 3, -(farPlane + nearPlane) / (farPlane - nearPlane));
    return r;
}

// The result applies `o` first and then this matrix. It is built in a separate matrix, so `a = a *
// b` reads no half-written values.
Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) {
                sum += m[k][row] * o.m[column][k];
            }
            r.m[column][row] = sum;
        }
    }
    return r;
}

Vec4 Mat4::operator*(Vec4 v) const {
    Vec4 r;
    for (int row = 0; row < 4; ++row) {
        r[row] = m[0][row] * v.x + m[1][row] * v.y + m[2][row] * v.z + m[3][row] * v.w;
    }
    return r;
}

Vec3 Mat4::MultiplyPoint(Vec3 p) const {
    const Vec4 r = *this * Vec4(p, 1.0f);
    // With w = 0 the point is at infinity and the undivided coordinates are returned.
    return r.w == 0 ? r.XYZ() : r.XYZ() / r.w;
}

// Skips the bottom row and the divide, so it matches `MultiplyPoint` only for matrices whose
// bottom row is 0, 0, 0, 1, such as those from `TRS`, not for a perspective one.
Vec3 Mat4::MultiplyPoint3x4(Vec3 p) const {
    return {m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0],
            m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1],
            m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2]};
}

// Leaves out the translation, for directions and offsets. Scale still applies, so a unit vector
// may come out with another length.
Vec3 Mat4::MultiplyVector(Vec3 v) const {
    return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z, m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z,
            m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z};
}

Mat4 Mat4::Inverse() const {
    // Cofactors in double; a singular matrix gives the zero matrix. Each cofactor is six products of three entries
    // summed in a fixed order; two cofactors whose sums take the same signs are worked out side by side, one in each
    // lane, with the same operations in the same order, so that each has the bits it has on its own. A product of
    // two floats is exact in double, so that a product of three is one rounding whichever two come first.
    using Lanes = double __attribute__((vector_size(16)));
    double a[16];
    for (int i = 0; i < 16; ++i) {
        // Flattens in storage order, column after column. Inverting a transpose gives the
        // transposed inverse, so writing the result back in the same order is correct.
        a[i] = m[i / 4][i % 4];
    }
    double inv[16];
    // The numbers in each name are the entries of `inv` it yields: lane 0 here becomes inv[0] and
    // lane 1 inv[8].
    Lanes c0_8 = Lanes{a[5], a[4]} * Lanes{a[10] * a[15], a[9] * a[15]};
    c0_8 = c0_8 - Lanes{a[5], a[4]} * Lanes{a[11] * a[14], a[11] * a[13]};
    c0_8 = c0_8 - Lanes{a[9], a[8]} * Lanes{a[6] * a[15], a[5] * a[15]};
    c0_8 = c0_8 + Lanes{a[9], a[8]} * Lanes{a[7] * a[14], a[7] * a[13]};
    c0_8 = c0_8 + Lanes{a[13], a[12]} * Lanes{a[6] * a[11], a[5] * a[11]};
    c0_8 = c0_8 - Lanes{a[13], a[12]} * Lanes{a[7] * a[10], a[7] * a[9]};
    inv[0] = c0_8[0];
    inv[8] = c0_8[1];
    // Cofactors at odd positions carry a minus sign. It is worked into the terms, with the first
    // factor negated and the later signs reversed, so no separate sign pass is needed.
    Lanes c4_12 = Lanes{-a[4], -a[4]} * Lanes{a[10] * a[15], a[9] * a[14]};
    c4_12 = c4_12 + Lanes{a[4], a[4]} * Lanes{a[11] * a[14], a[10] * a[13]};
    c4_12 = c4_12 + Lanes{a[8], a[8]} * Lanes{a[6] * a[15], a[5] * a[14]};
    c4_12 = c4_12 - Lanes{a[8], a[8]} * Lanes{a[7] * a[14], a[6] * a[13]};
    c4_12 = c4_12 - Lanes{a[12], a[12]} * Lanes{a[6] * a[11], a[5] * a[10]};
    c4_12 = c4_12 + Lanes{a[12], a[12]} * Lanes{a[7] * a[10], a[6] * a[9]};
    inv[4] = c4_12[0];
    inv[12] = c4_12[1];
    Lanes c5_13 = Lanes{a[0], a[0]} * Lanes{a[10] * a[15], a[9] * a[14]};
    c5_13 = c5_13 - Lanes{a[0], a[0]} * Lanes{a[11] * a[14], a[10] * a[13]};
    c5_13 = c5_13 - Lanes{a[8], a[8]} * Lanes{a[2] * a[15], a[1] * a[14]};
    c5_13 = c5_13 + Lanes{a[8], a[8]} * Lanes{a[3] * a[14], a[2] * a[13]};
    c5_13 = c5_13 + Lanes{a[12], a[12]} * Lanes{a[2] * a[11], a[1] * a[10]};
    c5_13 = c5_13 - Lanes{a[12], a[12]} * Lanes{a[3] * a[10], a[2] * a[9]};
    inv[5] = c5_13[0];
    inv[13] = c5_13[1];
    Lanes c1_9 = Lanes{-a[1], -a[0]} * Lanes{a[10] * a[15], a[9] * a[15]};
    c1_9 = c1_9 + Lanes{a[1], a[0]} * Lanes{a[11] * a[14], a[11] * a[13]};
    c1_9 = c1_9 + Lanes{a[9], a[8]} * Lanes{a[2] * a[15], a[1] * a[15]};
    c1_9 = c1_9 - Lanes{a[9], a[8]} * Lanes{a[3] * a[14], a[3] * a[13]};
    c1_9 = c1_9 - Lanes{a[13], a[12]} * Lanes{a[2] * a[11], a[1] * a[11]};
    c1_9 = c1_9 + Lanes{a[13], a[12]} * Lanes{a[3] * a[10], a[3] * a[9]};
    inv[1] = c1_9[0];
    inv[9] = c1_9[1];
    Lanes c2_10 = Lanes{a[1], a[0]} * Lanes{a[6] * a[15], a[5] * a[15]};
    c2_10 = c2_10 - Lanes{a[1], a[0]} * Lanes{a[7] * a[14], a[7] * a[13]};
    c2_10 = c2_10 - Lanes{a[5], a[4]} * Lanes{a[2] * a[15], a[1] * a[15]};
    c2_10 = c2_10 + Lanes{a[5], a[4]} * Lanes{a[3] * a[14], a[3] * a[13]};
    c2_10 = c2_10 + Lanes{a[13], a[12]} * Lanes{a[2] * a[7], a[1] * a[7]};
    c2_10 = c2_10 - Lanes{a[13], a[12]} * Lanes{a[3] * a[6], a[3] * a[5]};
    inv[2] = c2_10[0];
    inv[10] = c2_10[1];
    Lanes c6_14 = Lanes{-a[0], -a[0]} * Lanes{a[6] * a[15], a[5] * a[14]};
    c6_14 = c6_14 + Lanes{a[0], a[0]} * Lanes{a[7] * a[14], a[6] * a[13]};
    c6_14 = c6_14 + Lanes{a[4], a[4]} * Lanes{a[2] * a[15], a[1] * a[14]};
    c6_14 = c6_14 - Lanes{a[4], a[4]} * Lanes{a[3] * a[14], a[2] * a[13]};
    c6_14 = c6_14 - Lanes{a[12], a[12]} * Lanes{a[2] * a[7], a[1] * a[6]};
    c6_14 = c6_14 + Lanes{a[12], a[12]} * Lanes{a[3] * a[6], a[2] * a[5]};
    inv[6] = c6_14[0];
    inv[14] = c6_14[1];
    Lanes c7_15 = Lanes{a[0], a[0]} * Lanes{a[6] * a[11], a[5] * a[10]};
    c7_15 = c7_15 - Lanes{a[0], a[0]} * Lanes{a[7] * a[10], a[6] * a[9]};
    c7_15 = c7_15 - Lanes{a[4], a[4]} * Lanes{a[2] * a[11], a[1] * a[10]};
    c7_15 = c7_15 + Lanes{a[4], a[4]} * Lanes{a[3] * a[10], a[2] * a[9]};
    c7_15 = c7_15 + Lanes{a[8], a[8]} * Lanes{a[2] * a[7], a[1] * a[6]};
    c7_15 = c7_15 - Lanes{a[8], a[8]} * Lanes{a[3] * a[6], a[2] * a[5]};
    inv[7] = c7_15[0];
    inv[15] = c7_15[1];
    Lanes c3_11 = Lanes{-a[1], -a[0]} * Lanes{a[6] * a[11], a[5] * a[11]};
    c3_11 = c3_11 + Lanes{a[1], a[0]} * Lanes{a[7] * a[10], a[7] * a[9]};
    c3_11 = c3_11 + Lanes{a[5], a[4]} * Lanes{a[2] * a[11], a[1] * a[11]};
    c3_11 = c3_11 - Lanes{a[5], a[4]} * Lanes{a[3] * a[10], a[3] * a[9]};
    c3_11 = c3_11 - Lanes{a[9], a[8]} * Lanes{a[2] * a[7], a[1] * a[7]};
    c3_11 = c3_11 + Lanes{a[9], a[8]} * Lanes{a[3] * a[6], a[3] * a[5]};
    inv[3] = c3_11[0];
    inv[11] = c3_11[1];
    // Expands along the first four stored entries, reusing cofactors already worked out. For a
    // uniform scale of 2, inv[0] is 2 * 2 * 1 = 4 and det is 2 * 4 = 8, which gives 4 / 8 = 0.5.
    const double det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Mat4 r;
    // Only an exact zero counts as singular; a nearly singular matrix is still divided and can
    // give very large entries.
    if (det == 0) {
        for (auto& column : r.m) {
            for (float& value : column) {
                value = 0;
            }
        }
        return r;
    }
    const Lanes by = {det, det};
    for (int i = 0; i < 16; i += 2) {
        const Lanes q = Lanes{inv[i], inv[i + 1]} / by;
        r.m[i / 4][i % 4] = static_cast<float>(q[0]);
        r.m[(i + 1) / 4][(i + 1) % 4] = static_cast<float>(q[1]);
    }
    return r;
}

// ---------------------------------------------------------------------------------------------------------------
// Shapes

void Bounds::Encapsulate(Vec3 point) {
    *this = FromMinMax(Vec3::Min(Min(), point), Vec3::Max(Max(), point));
}

// The box is held as centre and half size, so it is rebuilt from its corners. A default `Bounds`
// is the point at the origin and counts as content: start from the first real box to keep the
// origin out.
void Bounds::Encapsulate(const Bounds& other) {
    *this = FromMinMax(Vec3::Min(Min(), other.Min()), Vec3::Max(Max(), other.Max()));
}

// Points on any face count as inside, unlike `Rect::Contains`, which leaves out the far edges.
bool Bounds::Contains(Vec3 point) const {
    const Vec3 lo = Min();
    const Vec3 hi = Max();
    return point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y && point.z >= lo.z &&
           point.z <= hi.z;
}

// Clamps each axis on its own, so a point already inside comes back unchanged.
Vec3 Bounds::ClosestPoint(Vec3 point) const {
    return Vec3::Max(Min(), Vec3::Min(Max(), point));
}

// Solves Dot(origin + direction * t, normal) + distance = 0 for t, from either side of the plane.
// For the plane y = 0 and a ray from (0, 5, 0) straight down, along is -1 and toPlane is -5, so
// `enter` is 5.
bool Plane::Raycast(const Ray& ray, float& enter) const {
    const float along = Vec3::Dot(ray.direction, normal);
    const float toPlane = -Vec3::Dot(ray.origin, normal) - distance;
    if (Math::Approximately(along, 0.0f)) {
        enter = 0;
        return false;  // Parallel.
    }
    enter = toPlane / along;
    // A plane behind the origin gives false with a negative `enter`, and a ray starting on the
    // plane gives false with 0.
    return enter > 0;
}

bool Rect::Overlaps(const Rect& o) const {
    // Strict comparisons, so rectangles that merely share an edge do not overlap.
    return o.Max().x > x && o.x < Max().x && o.Max().y > y && o.y < Max().y;
}

// ---------------------------------------------------------------------------------------------------------------
// Scalars

namespace Math {

float Clamp(float value, float min, float max) {
    // A NaN value fails both comparisons and comes back as NaN.
    return value < min ? min : (value > max ? max : value);
}

float Clamp01(float value) {
    return Clamp(value, 0.0f, 1.0f);
}

int Clamp(int value, int min, int max) {
    return value < min ? min : (value > max ? max : value);
}

float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}

float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) {
        return target;
    }
    return current + Sign(target - current) * maxDelta;
}

// Finds the shorter signed turn: from 350 to 10 the difference -340 wraps to 20, and from 10 to
// 350 it is 340, which becomes -20.
float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) {
        delta -= 360.0f;
    }
    return delta;
}

float Repeat(float t, float length) {
    // `floor` makes negative input wrap upwards: -30 with length 360 gives 330. The clamp catches
    // rounding at the ends, so a tiny negative t can return `length` itself.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float PingPong(float t, float length) {
    // Folds a sawtooth of twice the length into a triangle: with length 2, t = 3 gives 2 - |3 - 2|
    // = 1, on the way back down.
    return length - std::abs(Repeat(t, length * 2.0f) - length);
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime, float maxSpeed) {
    if (!(deltaTime > 0)) {
        return current;  // A paused frame moves nothing and keeps the velocity.
    }
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // From 0 towards 10 with no velocity, `smoothTime` 1 and `deltaTime` 0.1: omega is 2, x is 0.2
    // and decay about 0.819. Then change is -10 and temp is -2, so the output is 10 - 12 * 0.819,
    // about 0.17, and the velocity about 3.28.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float originalTarget = target;
    const float maxChange = maxSpeed * smoothTime;
    const float change = Clamp(current - target, -maxChange, maxChange);
    target = current - change;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
        output = originalTarget;  // Never overshoot.
        velocity = (output - originalTarget) / deltaTime;
    }
    return output;
}

float Sign(float value) {
    return value >= 0.0f ? 1.0f : -1.0f;
}

bool Approximately(float a, float b) {
    // The tolerance grows with the larger value. Against zero the relative part can never be
    // enough, so only magnitudes below 8 * FLT_MIN match; `Plane::Raycast` therefore treats just
    // such tiny slopes as parallel.
    return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), FLT_MIN * 8.0f);
}

float Round(float value) {
    if (!std::isfinite(value)) {
        return value;
    }
    const float floor = std::floor(value);
    const float fraction = value - floor;  // Exact: both are floats of the same binade or smaller.
    if (fraction > 0.5f) {
        return floor + 1.0f;
    }
    if (fraction < 0.5f) {
        return floor;
    }
    // Exactly halfway, the even neighbour wins: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2.
    return std::fmod(floor, 2.0f) == 0.0f ? floor : floor + 1.0f;
}

int RoundToInt(float value) {
    return ToInt(Round(value));
}

int FloorToInt(float value) {
    return ToInt(std::floor(value));
}

int CeilToInt(float value) {
    return ToInt(std::ceil(value));
}

// Casting NaN or an out-of-range value to int is undefined in C++, so those cases are handled
// before the cast. Taking a double lets every int and both limits be compared exactly.
int ToInt(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= 2147483648.0) {
        return INT_MAX;
    }
    // Values between -2147483649 and -2147483648 still truncate to INT_MIN, so the cast may handle
    // them.
    if (value <= -2147483649.0) {
        return INT_MIN;
    }
    return static_cast<int>(value);  // Toward zero; in range here.
}

int64_t ToInt64(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= 9223372036854775808.0) {
        return std::numeric_limits<int64_t>::max();
    }
    // Doubles near this limit are more than 1 apart, so the limit itself can be compared; it is a
    // valid int64 and goes on to the cast.
    if (value < -9223372036854775808.0) {
        return std::numeric_limits<int64_t>::min();
    }
    return static_cast<int64_t>(value);
}

int AddSaturated(int a, int b) {
    int result;
    if (__builtin_add_overflow(a, b, &result)) {
        // A sum overflows only when both operands have the same sign, so the sign of `b` tells the
        // direction.
        return b > 0 ? INT_MAX : INT_MIN;
    }
    return result;
}

int SubtractSaturated(int a, int b) {
    int result;
    if (__builtin_sub_overflow(a, b, &result)) {
        // Subtracting a negative number is what overflows upwards, so the test is the reverse of
        // the one for addition.
        return b < 0 ? INT_MAX : INT_MIN;
    }
    return result;
}

int MultiplySaturated(int a, int b) {
    int result;
    if (__builtin_mul_overflow(a, b, &result)) {
        // Neither factor can be zero after an overflow, so equal signs mean the true product was
        // positive.
        return (a < 0) == (b < 0) ? INT_MAX : INT_MIN;
    }
    return result;
}

int64_t AddSaturated(int64_t a, int64_t b) {
    int64_t result;
    if (__builtin_add_overflow(a, b, &result)) {
        return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    }
    return result;
}

}  // namespace Math

}  // namespace Engine
