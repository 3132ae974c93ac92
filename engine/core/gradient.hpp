#pragma once
// Colour over a 0..1 range: a trail fading out, a sky from horizon to zenith, a bar from red to green. Colour
// and alpha have keys of their own.

#include <vector>

#include "engine/core/color.hpp"

namespace Engine {

struct GradientColorKey {
    Color color = Color::White();  ///< Its alpha is not used.
    float time = 0;                ///< 0..1.

    constexpr bool operator==(const GradientColorKey&) const = default;
};

struct GradientAlphaKey {
    float alpha = 1;
    float time = 0;  ///< 0..1.

    constexpr bool operator==(const GradientAlphaKey&) const = default;
};

enum class GradientMode {
    Blend,  ///< Linear between neighbouring keys.
    Fixed,  ///< Steps: each key's value holds from the key before it up to the key itself.
};

class Gradient {
public:
    /// White, opaque, from 0 to 1. Sorted by time; `SetKeys` sorts.
    std::vector<GradientColorKey> colorKeys = {{Color::White(), 0}, {Color::White(), 1}};
    std::vector<GradientAlphaKey> alphaKeys = {{1, 0}, {1, 1}};
    GradientMode mode = GradientMode::Blend;

    /// Before the first key the first value holds, after the last the last. Without colour keys the colour is
    /// white, without alpha keys the alpha is 1.
    Color Evaluate(float time) const;
    void SetKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas);

    bool operator==(const Gradient&) const = default;
};

}  // namespace Engine
