#include "engine/render/shadow_footprints.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Engine {

bool TexelRect::Overlaps(const TexelRect& other) const {
    return !Empty() && !other.Empty() && x0 < other.x1 && other.x0 < x1 && y0 < other.y1 && other.y0 < y1;
}

void TexelRect::Add(const TexelRect& other) {
    if (other.Empty()) {
        return;
    }
    if (Empty()) {
        *this = other;
        return;
    }
    x0 = std::min(x0, other.x0);
    y0 = std::min(y0, other.y0);
    x1 = std::max(x1, other.x1);
    y1 = std::max(y1, other.y1);
}

void ShadowFootprints::Begin(const Mat4& viewProjection, int size) {
    ++looks_;
    dirty_ = {};
    whole_ = size != size_ || std::memcmp(&viewProjection, &viewProjection_, sizeof viewProjection) != 0;
    if (whole_) {
        viewProjection_ = viewProjection;
        size_ = size;
        records_.clear();
    }
}

void ShadowFootprints::Caster(uint64_t id, uint64_t version, const Bounds& worldBounds) {
    auto [found, made] = records_.try_emplace(id);
    Record& record = found->second;
    record.seen = looks_;
    if (!made && record.version == version) {
        return;
    }
    dirty_.Add(record.rect);  // Where its shadow was; empty for a new caster.
    record.version = version;
    record.rect = Footprint(worldBounds);
    dirty_.Add(record.rect);
}

void ShadowFootprints::End() {
    std::erase_if(records_, [&](const auto& entry) {
        if (entry.second.seen == looks_) {
            return false;
        }
        dirty_.Add(entry.second.rect);
        return true;
    });
    if (whole_) {
        dirty_ = {0, 0, size_, size_};
    }
}

TexelRect ShadowFootprints::Dirty() const {
    return dirty_;
}

bool ShadowFootprints::Touches(uint64_t id) const {
    const auto found = records_.find(id);
    return found != records_.end() && found->second.rect.Overlaps(dirty_);
}

void ShadowFootprints::Forget() {
    records_.clear();
    size_ = 0;
    whole_ = true;
}

TexelRect ShadowFootprints::Footprint(const Bounds& worldBounds) const {
    // The box's corners in the map's texels; a caster's triangles lie inside the box, so its depth does too.
    float lowX = INFINITY, lowY = INFINITY, highX = -INFINITY, highY = -INFINITY;
    for (int corner = 0; corner < 8; ++corner) {
        const Vec3 offset{corner & 1 ? 1.0f : -1.0f, corner & 2 ? 1.0f : -1.0f, corner & 4 ? 1.0f : -1.0f};
        const Vec3 point = viewProjection_.MultiplyPoint(worldBounds.center + Vec3::Scale(worldBounds.extents, offset));
        lowX = std::min(lowX, point.x);
        lowY = std::min(lowY, point.y);
        highX = std::max(highX, point.x);
        highY = std::max(highY, point.y);
    }
    if (!std::isfinite(lowX) || !std::isfinite(lowY) || !std::isfinite(highX) || !std::isfinite(highY)) {
        return {0, 0, size_, size_};
    }
    const float half = 0.5f * static_cast<float>(size_);
    auto toTexels = [&](float ndc) { return std::clamp((ndc + 1.0f) * half, 0.0f, static_cast<float>(size_)); };
    // A texel of margin on each side, for the rasteriser's rounding at the edges.
    auto low = [&](float ndc) { return std::max(0, static_cast<int>(std::floor(toTexels(ndc))) - 1); };
    auto high = [&](float ndc) { return std::min(size_, static_cast<int>(std::ceil(toTexels(ndc))) + 1); };
    return {low(lowX), low(lowY), high(highX), high(highY)};
}

}  // namespace Engine
