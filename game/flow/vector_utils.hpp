#pragma once
// Vector helpers: directions with the noise cut off, NaN checks, and copies with one component replaced.

#include "engine/core/math.hpp"

namespace GameCore::Utils {

class Vector3Utils {
public:
    /// Components below `Approx` in size become 0; then the unit vector, or zero when the rest is 1e-5 or shorter.
    static Engine::Vec3 NormalizeApproximately(Engine::Vec3 v, float Approx);
    static bool IsNaN(Engine::Vec3 v);
};

}  // namespace GameCore::Utils

class VectorExtensionMethods {
public:
    static Engine::Vec3 WithX(Engine::Vec3 v, float x) { return {x, v.y, v.z}; }
    static Engine::Vec3 WithY(Engine::Vec3 v, float y) { return {v.x, y, v.z}; }
    static Engine::Vec3 WithZ(Engine::Vec3 v, float z) { return {v.x, v.y, z}; }
    /// Per component in [a.c, b.c], drawn x, y, z.
    static Engine::Vec3 RandomVector3(Engine::Vec3 a, Engine::Vec3 b);
};
