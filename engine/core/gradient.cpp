/*
 * Evaluates a gradient by sampling its color keys and alpha keys as two separate tracks, then
 * joining the results. Sampling takes the first key at or after the time, so both lists must
 * ascend in time; SetKeys sorts them, and Evaluate relies on that without checking.
 */
#include "engine/core/gradient.hpp"

#include <algorithm>

#include "engine/core/type.hpp"

namespace Engine {

ENGINE_ENUM(GradientMode, Blend, Fixed);
ENGINE_TYPE(GradientColorKey, Engine::NoBase, FIELDS(color, time));
ENGINE_TYPE(GradientAlphaKey, Engine::NoBase, FIELDS(alpha, time));
ENGINE_TYPE(Gradient, Engine::NoBase, FIELDS(colorKeys, alphaKeys, mode));

namespace {

template <class Key, class Value, class Read>
Value Sample(const std::vector<Key>& keys, float time, GradientMode mode, Value fallback, Read read) {
    if (keys.empty()) {
        return fallback;
    }
    // Written as a negation so that a NaN time also gives the first key.
    if (!(time > keys.front().time)) {
        return read(keys.front());
    }
    const auto next = std::find_if(keys.begin(), keys.end(), [time](const Key& key) { return key.time >= time; });
    if (next == keys.end()) {
        return read(keys.back());
    }
    // Fixed takes the later key: between keys at 0.25 and 0.75, time 0.5 reads the one at 0.75.
    if (mode == GradientMode::Fixed || next == keys.begin()) {
        return read(*next);
    }
    const Key& previous = *(next - 1);
    const float span = next->time - previous.time;
    // Keys at 0.2 and 0.6 with time 0.3 give t = 0.25.
    const float t = span > 0 ? (time - previous.time) / span : 1.0f;
    return read(previous) + (read(*next) - read(previous)) * t;
}

// Keys at the same time keep their order; a gradient has a handful of keys.
template <class Key>
void SortByTime(std::vector<Key>& keys) {
    for (size_t i = 1; i < keys.size(); ++i) {
        // The strict comparison leaves equal times unswapped, so their order decides which key
        // Sample meets first.
        for (size_t j = i; j > 0 && keys[j].time < keys[j - 1].time; --j) {
            std::swap(keys[j], keys[j - 1]);
        }
    }
}

}  // namespace

Color Gradient::Evaluate(float time) const {
    const Color rgb = Sample(colorKeys, time, mode, Color::White(),
                             [](const GradientColorKey& key) { return key.color.WithAlpha(0); });
    // Without alpha keys the result is opaque.
    const float alpha = Sample(alphaKeys, time, mode, 1.0f, [](const GradientAlphaKey& key) { return key.alpha; });
    return rgb.WithAlpha(alpha);
}

void Gradient::SetKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas) {
    SortByTime(colors);
    SortByTime(alphas);
    colorKeys = std::move(colors);
    alphaKeys = std::move(alphas);
}

}  // namespace Engine
