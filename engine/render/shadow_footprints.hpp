#pragma once
// Which part of the sun's shadow map a frame must draw again.

#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/math.hpp"

namespace Engine {

/// A rectangle of shadow-map texels, from the first corner up to (not including) the second.
struct TexelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    bool Overlaps(const TexelRect& other) const;
    /// Grows to cover `other` as well.
    void Add(const TexelRect& other);
    long Area() const { return Empty() ? 0 : static_cast<long>(x1 - x0) * (y1 - y0); }
};

/// How deep along the sun's rays something reaches, in metres along them.
struct DepthRange {
    float low = INFINITY;
    float high = -INFINITY;

    bool Empty() const { return !(low <= high); }
    /// Whether it reaches into the depths from `from` to `to`.
    bool Overlaps(float from, float to) const { return !Empty() && low <= to && from <= high; }
};

/// The sun's box across its rays: the sun's axes in the world, and the square of the map along the first two.
struct SunSquare {
    Vec3 right, up, forward;  ///< Unit and square to each other; the rays go along `forward`.
    float x0 = 0, x1 = 0;     ///< Along `right`.
    float y0 = 0, y1 = 0;     ///< Along `up`.
};

/// The depths along the sun's rays of the part of `worldBox` that lies within the square: exact, where the box's
/// own depths would take in corners that lie beside the map (a long ground under a low sun). Empty when no part
/// lies within.
DepthRange DepthWithin(const Bounds& worldBox, const SunSquare& square);

/// Remembers the texels each caster covered when the shadow map was last drawn. While the sun's box stands still,
/// a frame in which only the car and a few props moved draws only their old and new parts of the map again, not
/// the whole scenery: the map is a few million texels on a phone's budget of a frame. Places far apart (the car,
/// a truck in another lane, a windmill's sails) are drawn as parts of their own, not as the one rectangle round
/// them all, which took in the ground and scenery between them.
class ShadowFootprints {
public:
    /// The map's texels were moved by (`dx`, `dy`) for the new view `viewProjection`, as the sun's box stepped
    /// sideways: what the map holds stays, each caster's footprint moves with it, and only the strips the move
    /// uncovered are to be drawn. Comes before the frame's `Begin`.
    void Scroll(const Mat4& viewProjection, int dx, int dy);
    /// Starts a frame's look at the casters, for a map of `size` texels a side seen through `viewProjection`. A
    /// new view or size asks for the whole map, unless the map was scrolled to it.
    void Begin(const Mat4& viewProjection, int size);
    /// A caster inside the sun's box. `version` changes whenever its pose or what it draws changes.
    void Caster(uint64_t id, uint64_t version, const Bounds& worldBounds);
    /// Ends the look: casters not seen since `Begin` are gone, and the map must lose their shadows.
    void End();

    /// The whole map must be drawn.
    bool Whole() const { return whole_; }
    /// The most parts that changed casters are drawn in; one more is joined with the part it adds least to.
    static constexpr size_t kMostParts = 8;
    /// Two parts are joined when the rectangle round both is at most this many texels larger than the two: each
    /// part of its own draws again every caster that reaches into it, the ground under them among them.
    static constexpr long kJoinSlack = 64 * 64;

    /// The parts of the map to draw again where casters changed, none overlapping another: empty when nothing
    /// changed, the whole map when `Whole`.
    const std::vector<TexelRect>& DirtyParts() const { return dirty_; }
    /// The rectangle round all of `DirtyParts`.
    TexelRect Dirty() const;
    /// All the parts of the map to draw again: `DirtyParts` and the strips a scroll uncovered.
    std::vector<TexelRect> Regions() const;
    /// Whether a caster's shadow reaches into one of `DirtyParts`, so that it is drawn again with it.
    bool Touches(uint64_t id) const;
    /// Whether a caster's shadow reaches into `region`.
    bool Touches(uint64_t id, const TexelRect& region) const;
    /// Forgets what the map holds (it was not drawn, or was made anew): the next frame draws it whole.
    void Forget();

private:
    TexelRect Footprint(const Bounds& worldBounds) const;
    /// The part of `rect` inside the map.
    TexelRect InMap(const TexelRect& rect) const;
    /// Whether a footprint lies within a strip the last scroll uncovered.
    bool Uncovers(const TexelRect& rect) const;
    /// Adds a part of the map to draw again, joined with those it overlaps or lies close to.
    void MarkDirty(const TexelRect& rect);

    struct Record {
        uint64_t version = 0;
        uint64_t seen = 0;
        TexelRect rect;
    };
    std::unordered_map<uint64_t, Record> records_;
    Mat4 viewProjection_;
    int size_ = 0;
    uint64_t looks_ = 0;
    bool whole_ = true;
    std::vector<TexelRect> dirty_;
    TexelRect uncovered_[2];       ///< By the scroll before this look: a column and a row.
    uint64_t scrolledBefore_ = 0;  ///< The look that `uncovered_` belongs to.
};

}  // namespace Engine
