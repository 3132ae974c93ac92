#include "engine/render/shadow_footprints.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace Engine {

namespace {

/// Footprints are kept whole, beyond the map's edges too, so that a scroll brings their far parts into the map;
/// this far out, in texels, stands for no end.
constexpr int kFar = 1 << 24;

int Shifted(int edge, int by) {
    return std::abs(edge) >= kFar ? edge : edge + by;
}

TexelRect Joined(TexelRect a, const TexelRect& b) {
    a.Add(b);
    return a;
}

/// How many texels more the rectangle round both draws than the two by themselves.
long JoiningCost(const TexelRect& a, const TexelRect& b) {
    return Joined(a, b).Area() - a.Area() - b.Area();
}

}  // namespace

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

void ShadowFootprints::Scroll(const Mat4& viewProjection, int dx, int dy) {
    viewProjection_ = viewProjection;
    for (auto& [id, record] : records_) {
        TexelRect& r = record.rect;
        r = {Shifted(r.x0, dx), Shifted(r.y0, dy), Shifted(r.x1, dx), Shifted(r.y1, dy)};
    }
    uncovered_[0] = InMap(dx > 0 ? TexelRect{0, 0, dx, size_} : TexelRect{size_ + dx, 0, size_, size_});
    uncovered_[1] = InMap(dy > 0 ? TexelRect{0, 0, size_, dy} : TexelRect{0, size_ + dy, size_, size_});
    scrolledBefore_ = looks_ + 1;
}

void ShadowFootprints::Begin(const Mat4& viewProjection, int size) {
    ++looks_;
    dirty_.clear();
    if (scrolledBefore_ != looks_) {
        uncovered_[0] = uncovered_[1] = {};
    }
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
    MarkDirty(InMap(record.rect));  // Where its shadow was; empty for a new caster.
    record.version = version;
    record.rect = Footprint(worldBounds);
    if (made && Uncovers(InMap(record.rect))) {
        return;  // Came into the box with the scroll: drawn with the strip it came in by.
    }
    MarkDirty(InMap(record.rect));
}

void ShadowFootprints::MarkDirty(const TexelRect& rect) {
    if (rect.Empty()) {
        return;
    }
    TexelRect part = rect;
    for (;;) {
        // What the part overlaps or lies close to is taken into it; the grown part may then reach another.
        for (size_t i = 0; i < dirty_.size();) {
            if (dirty_[i].Overlaps(part) || JoiningCost(dirty_[i], part) <= kJoinSlack) {
                part.Add(dirty_[i]);
                dirty_[i] = dirty_.back();
                dirty_.pop_back();
                i = 0;
            } else {
                ++i;
            }
        }
        if (dirty_.size() < kMostParts) {
            dirty_.push_back(part);
            return;
        }
        // One part too many: the new one goes with the part that it adds least to, and the two are looked at again.
        size_t nearest = 0;
        for (size_t i = 1; i < dirty_.size(); ++i) {
            if (JoiningCost(dirty_[i], part) < JoiningCost(dirty_[nearest], part)) {
                nearest = i;
            }
        }
        part.Add(dirty_[nearest]);
        dirty_[nearest] = dirty_.back();
        dirty_.pop_back();
    }
}

TexelRect ShadowFootprints::InMap(const TexelRect& rect) const {
    const TexelRect in{std::clamp(rect.x0, 0, size_), std::clamp(rect.y0, 0, size_), std::clamp(rect.x1, 0, size_),
                       std::clamp(rect.y1, 0, size_)};
    return in.Empty() ? TexelRect{} : in;
}

bool ShadowFootprints::Uncovers(const TexelRect& rect) const {
    // Wholly inside: a caster that is new for another reason (it was just made or switched on) may reach past the
    // strip into texels that the scroll kept, and those must be drawn with it.
    for (const TexelRect& strip : uncovered_) {
        if (!strip.Empty() && rect.x0 >= strip.x0 && rect.y0 >= strip.y0 && rect.x1 <= strip.x1 &&
            rect.y1 <= strip.y1) {
            return true;
        }
    }
    return false;
}

void ShadowFootprints::End() {
    std::erase_if(records_, [&](const auto& entry) {
        if (entry.second.seen == looks_) {
            return false;
        }
        MarkDirty(InMap(entry.second.rect));
        return true;
    });
    if (whole_) {
        dirty_.assign(1, TexelRect{0, 0, size_, size_});
    }
}

TexelRect ShadowFootprints::Dirty() const {
    TexelRect all;
    for (const TexelRect& part : dirty_) {
        all.Add(part);
    }
    return all;
}

bool ShadowFootprints::Touches(uint64_t id) const {
    return std::any_of(dirty_.begin(), dirty_.end(), [&](const TexelRect& part) { return Touches(id, part); });
}

std::vector<TexelRect> ShadowFootprints::Regions() const {
    std::vector<TexelRect> regions = dirty_;
    if (whole_) {
        return regions;
    }
    for (const TexelRect& strip : uncovered_) {
        if (!strip.Empty()) {
            regions.push_back(strip);
        }
    }
    return regions;
}

bool ShadowFootprints::Touches(uint64_t id, const TexelRect& region) const {
    const auto found = records_.find(id);
    return found != records_.end() && found->second.rect.Overlaps(region);
}

void ShadowFootprints::Forget() {
    records_.clear();
    size_ = 0;
    whole_ = true;
}

DepthRange DepthWithin(const Bounds& worldBox, const SunSquare& square) {
    // A linear depth over the box cut by the square's four sides is least and greatest at a corner of what is left:
    // a corner of the box within the square, a point where an edge of the box crosses a side, or a point where an
    // edge of the square (a line along the rays) enters or leaves the box.
    DepthRange range;
    if (!worldBox.center.IsFinite() || !worldBox.extents.IsFinite()) {
        return {-INFINITY, INFINITY};
    }
    const float slack = 1e-4f * std::max({1.0f, square.x1 - square.x0, square.y1 - square.y0});
    auto within = [&](float x, float y) {
        return x >= square.x0 - slack && x <= square.x1 + slack && y >= square.y0 - slack && y <= square.y1 + slack;
    };
    auto take = [&](float depth) {
        range.low = std::min(range.low, depth);
        range.high = std::max(range.high, depth);
    };
    Vec3 corners[8];
    for (int i = 0; i < 8; ++i) {
        const Vec3 offset{i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f};
        const Vec3 world = worldBox.center + Vec3::Scale(worldBox.extents, offset);
        corners[i] = {Vec3::Dot(world, square.right), Vec3::Dot(world, square.up), Vec3::Dot(world, square.forward)};
        if (within(corners[i].x, corners[i].y)) {
            take(corners[i].z);
        }
    }
    for (int i = 0; i < 8; ++i) {
        for (int bit = 1; bit < 8; bit <<= 1) {
            if (i & bit) {
                continue;
            }
            const Vec3 a = corners[i];
            const Vec3 b = corners[i | bit];
            for (const auto [axis, side] : {std::pair{0, square.x0}, {0, square.x1}, {1, square.y0}, {1, square.y1}}) {
                const float from = a[axis] - side;
                const float to = b[axis] - side;
                if ((from < 0) == (to < 0)) {
                    continue;
                }
                const Vec3 point = Vec3::LerpUnclamped(a, b, from / (from - to));
                if (within(point.x, point.y)) {
                    take(point.z);
                }
            }
        }
    }
    const Vec3 low = worldBox.Min();
    const Vec3 high = worldBox.Max();
    for (const float x : {square.x0, square.x1}) {
        for (const float y : {square.y0, square.y1}) {
            // The line through (x, y) along the rays, in the world: base + t forward, t its depth.
            const Vec3 base = square.right * x + square.up * y;
            float enter = -INFINITY;
            float leave = INFINITY;
            bool beside = false;
            for (int axis = 0; axis < 3; ++axis) {
                const float along = square.forward[axis];
                if (std::abs(along) < 1e-7f) {
                    beside = beside || base[axis] < low[axis] || base[axis] > high[axis];
                    continue;
                }
                const float t0 = (low[axis] - base[axis]) / along;
                const float t1 = (high[axis] - base[axis]) / along;
                enter = std::max(enter, std::min(t0, t1));
                leave = std::min(leave, std::max(t0, t1));
            }
            if (!beside && enter <= leave) {
                take(enter);
                take(leave);
            }
        }
    }
    return range;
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
        return {-kFar, -kFar, kFar, kFar};
    }
    const float half = 0.5f * static_cast<float>(size_);
    const float far = static_cast<float>(kFar);
    auto toTexels = [&](float ndc) { return std::clamp((ndc + 1.0f) * half, -far, far); };
    // A texel of margin on each side, for the rasteriser's rounding at the edges.
    auto low = [&](float ndc) { return std::max(-kFar, static_cast<int>(std::floor(toTexels(ndc))) - 1); };
    auto high = [&](float ndc) { return std::min(kFar, static_cast<int>(std::ceil(toTexels(ndc))) + 1); };
    return {low(lowX), low(lowY), high(highX), high(highY)};
}

}  // namespace Engine
