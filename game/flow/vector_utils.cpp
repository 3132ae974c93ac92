/*
 * Normalises directions after cutting small components, tests for NaN, and draws random vectors
 * through `Extensions`.
 */
#include "game/flow/vector_utils.hpp"

#include <cmath>

#include "game/flow/extensions.hpp"

namespace GameCore::Utils {

Engine::Vec3 Vector3Utils::NormalizeApproximately(Engine::Vec3 v, float Approx) {
    const auto cut = [Approx](float c) { return std::fabs(c) < Approx ? 0.0f : c; };
    const Engine::Vec3 kept{cut(v.x), cut(v.y), cut(v.z)};
    const float length = kept.Length();
    // With `Approx` 0.1, (0.05, 0, 2) becomes (0, 0, 1); a NaN component fails this test and gives
    // zero.
    if (length > 0.00001f) {
        return kept / length;
    }
    return {};
}

bool Vector3Utils::IsNaN(Engine::Vec3 v) {
    return std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z);
}

}  // namespace GameCore::Utils

Engine::Vec3 VectorExtensionMethods::RandomVector3(Engine::Vec3 a, Engine::Vec3 b) {
    return Extensions::Random(a, b);
}
