/*
 * Evaluates and edits keyed curves, relying on the keys being sorted by time. Evaluation settles
 * the ends first, then finds the surrounding pair by binary search and blends it as a cubic. The
 * factories only choose tangents and pass two keys through the sorting constructor.
 */
#include "engine/core/curve.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/type.hpp"

namespace Engine {

ENGINE_TYPE(Keyframe, Engine::NoBase, FIELDS(time, value, inTangent, outTangent));
ENGINE_TYPE(Curve, Engine::NoBase, FIELDS(keys));

namespace {

bool Earlier(const Keyframe& a, const Keyframe& b) {
    return a.time < b.time;
}

float Hermite(const Keyframe& from, const Keyframe& to, float time) {
    const float span = to.time - from.time;
    // Written as a negation so that a NaN span is caught along with zero and negative ones before
    // the division.
    if (!(span > 0)) {
        return to.value;
    }
    // Must come before the blend: at s = 0 an infinite slope would be multiplied by 0 and give
    // NaN.
    if (!std::isfinite(from.outTangent) || !std::isfinite(to.inTangent)) {
        return from.value;
    }
    const float s = (time - from.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    // Slopes are per time unit while s runs from 0 to 1, hence the factor `span` on both tangents.
    return h00 * from.value + h10 * from.outTangent * span + h01 * to.value + h11 * to.inTangent * span;
}

}  // namespace

float Curve::Evaluate(float time) const {
    if (keys.empty()) {
        return 0;
    }
    if (time <= keys.front().time || keys.size() == 1) {
        return keys.front().value;
    }
    if (time >= keys.back().time) {
        return keys.back().value;
    }
    // NaN passes both comparisons above, and the search below would then return end(), which must
    // not be dereferenced.
    if (std::isnan(time)) {
        return keys.front().value;
    }
    // The first key strictly later than `time`; the checks above ensure that it exists and has a
    // key before it.
    const auto next = std::upper_bound(keys.begin(), keys.end(), Keyframe{time}, Earlier);
    return Hermite(*(next - 1), *next, time);
}

int Curve::AddKey(Keyframe key) {
    const auto at = std::lower_bound(keys.begin(), keys.end(), key, Earlier);
    if (at != keys.end() && at->time == key.time) {
        return -1;
    }
    return static_cast<int>(keys.insert(at, key) - keys.begin());
}

void Curve::RemoveKey(int index) {
    if (index >= 0 && index < Length()) {
        keys.erase(keys.begin() + index);
    }
}

// Unlike AddKey, this keeps several keys at one time, which makes a jump in the value.
void Curve::SetKeys(std::vector<Keyframe> newKeys) {
    // Keys at the same time keep their order. Curves are short, so insertion is quick enough.
    for (size_t i = 1; i < newKeys.size(); ++i) {
        for (size_t j = i; j > 0 && Earlier(newKeys[j], newKeys[j - 1]); --j) {
            std::swap(newKeys[j], newKeys[j - 1]);
        }
    }
    keys = std::move(newKeys);
}

Curve Curve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    const float span = timeEnd - timeStart;
    // With both facing tangents equal to the slope the cubic becomes a line: (0, 0) to (2, 10) has
    // slope 5 and gives 5 at time 1.
    const float slope = span == 0 ? 0.0f : (valueEnd - valueStart) / span;
    return Curve({{timeStart, valueStart, 0, slope}, {timeEnd, valueEnd, slope, 0}});
}

Curve Curve::Constant(float timeStart, float timeEnd, float value) {
    return Curve({{timeStart, value, 0, 0}, {timeEnd, value, 0, 0}});
}

Curve Curve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    // Zero tangents leave only the value terms: a quarter of the way in, about 15.6% of the change
    // is done.
    return Curve({{timeStart, valueStart, 0, 0}, {timeEnd, valueEnd, 0, 0}});
}

}  // namespace Engine
