/*
 * Turns sprites, lines and trails into draw items. A sprite is one shared quad stretched by its
 * matrix, while lines and trails rebuild a mesh of their own through `BuildStrip` whenever they
 * are collected, because the strip has to face the camera. Materials and loaded pictures sit in
 * static stores and are shared by all renderers that use them. The draw items hold bare pointers,
 * so a line's or trail's renderer must outlive the items it put out.
 */
#include "engine/render/sprite_renderer.hpp"

#include <algorithm>
#include <map>

#include "engine/content/resources.hpp"
#include "engine/core/console.hpp"
#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/draw_item.hpp"
#include "engine/render/material.hpp"
#include "engine/render/shapes.hpp"
#include "engine/render/texture.hpp"
#include "engine/scene/loop.hpp"
#include "engine/scene/scene_object.hpp"

namespace Engine {

ENGINE_TYPE(SpriteRenderer, Renderer, FIELDS(color, size, flipX, flipY, picture, pixelWidth));
ENGINE_TYPE(LineRenderer, Renderer, FIELDS(positions, useWorldSpace, loop, startWidth, endWidth, startColor, endColor));
ENGINE_TYPE(TrailRenderer, Renderer,
            FIELDS(time, minVertexDistance, startWidth, endWidth, startColor, endColor, emitting));

namespace {

// Built on first use and then shared; the sprite's size and flips go into the matrix, so this mesh
// must not be changed for one sprite.
const Mesh& UnitQuad() {
    static const std::unique_ptr<Mesh> quad = Shapes::Quad({1, 1});
    return *quad;
}

/// One blended material per picture, so that sprites of one picture draw in one batch.
Material& SpriteMaterial(Texture* texture) {
    static std::map<Texture*, std::unique_ptr<Material>> materials;
    // A null texture is a key like any other: sprites without a picture share one material too.
    auto& slot = materials[texture];
    if (!slot) {
        slot = std::make_unique<Material>(Shader::Find("Sprites/Default"));
        slot->SetMainTexture(texture);
    }
    return *slot;
}

// One material serves strips of every colour, since the colours are stored in the vertices.
Material& StripMaterial() {
    static Material material(Shader::Find("Sprites/Default"));
    return material;
}

Vec3 Eye() {
    const Camera* camera = Camera::Main();
    return camera ? camera->transform().Position() : Vec3{0, 0, -10};
}

// Two points in the same place give a zero direction, and `BuildStrip` then makes the strip zero
// wide there instead of filling it with invalid numbers.
Vec3 Unit(Vec3 v) {
    const float length = v.Length();
    return length > 1e-6f ? v / length : Vec3::Zero();
}

}  // namespace

Texture* SpriteRenderer::LoadPicture(const std::string& picture, int pixelWidth) {
    static std::map<std::pair<std::string, int>, std::unique_ptr<Texture2D>> drawn;
    // The width is part of the key, so one picture asked for at two widths is loaded twice.
    const auto key = std::make_pair(picture, pixelWidth);
    if (const auto found = drawn.find(key); found != drawn.end()) {
        return found->second.get();
    }
    std::unique_ptr<Texture2D> texture;
    if (const auto file = Resources::Locate(picture + ".svg")) {
        // Only drawing reads the pixels; a frame without it needs the size alone.
        texture = Frame::Drawing() ? Texture2D::Load(*file, pixelWidth) : Texture2D::LoadUndecoded(*file, pixelWidth);
    } else {
        Console::Error("No picture '{}'", picture);
    }
    // A missing picture is stored as null, so its error is logged once and later calls find the
    // null. The store owns the texture; callers only borrow it.
    return (drawn[key] = std::move(texture)).get();
}

void SpriteRenderer::OnCreate() {
    // A sprite set before creation takes precedence over the named picture.
    if (!picture.empty() && !sprite_) {
        SetSprite(LoadPicture(picture, pixelWidth));
    }
}

void SpriteRenderer::SetSprite(Texture* texture) {
    sprite_ = texture;
    // Kept beside the bare pointer so that `Collect` can tell whether the texture still exists
    // without touching the texture itself.
    spriteLife_ = texture ? texture->Life() : nullptr;
}

void SpriteRenderer::Collect(std::vector<DrawItem>& out) {
    Texture* texture = spriteLife_ && spriteLife_->alive ? sprite_ : nullptr;
    DrawItem item;
    item.mesh = &UnitQuad();
    Material* own = SharedMaterial();
    // A material set on the renderer replaces the picture's shared one.
    item.material = own ? own : &SpriteMaterial(texture);
    // The scale acts first, in the sprite's own axes, and a flip is a negative scale: a size of
    // (2, 1) with `flipX` gives (-2, 1, 1), mirrored about the sprite's centre.
    item.model =
        transform().LocalToWorld() * Mat4::Scale({size.x * (flipX ? -1.0f : 1.0f), size.y * (flipY ? -1.0f : 1.0f), 1});
    item.tint = color;
    item.sortingOrder = sortingOrder;
    item.castShadows = false;
    item.receiveShadows = false;
    item.renderer = this;
    out.push_back(item);
}

Bounds SpriteRenderer::LocalBounds() const {
    // Half sizes about the centre, which a flip leaves unchanged; the small depth keeps the box
    // from being flat.
    return {{}, {size.x * 0.5f, size.y * 0.5f, 0.01f}};
}

// Lays a ribbon along the points, two vertices to a point, turned towards `eye`. The points and
// `eye` must be in the same space, and `widths` and `colors` need an entry for each point.
void BuildStrip(Mesh& mesh, const std::vector<Vec3>& points, const std::vector<float>& widths,
                const std::vector<Color>& colors, Vec3 eye, bool closed) {
    std::vector<Vec3> vertices;
    std::vector<Color> tints;
    std::vector<Vec2> uvs;
    std::vector<uint32_t> triangles;
    const size_t n = points.size();
    if (n >= 2) {
        // A closed strip visits its first point again at the end. Four points make 8 vertices and
        // 6 triangles when open, 10 and 8 when closed.
        const size_t count = closed ? n + 1 : n;
        for (size_t i = 0; i < count; ++i) {
            const Vec3 p = points[i % n];
            const Vec3 ahead = points[std::min(i + 1, count - 1) % n];
            const Vec3 behind = points[i == 0 ? (closed ? n - 1 : 0) : (i - 1) % n];
            const Vec3 along = Unit(ahead - behind);
            // Square to both the line and the sight line, so the flat side faces the eye. Half the
            // width goes to each side. Where the line points straight at the eye, the product is
            // zero and the strip narrows to nothing.
            const Vec3 side = Unit(Vec3::Cross(along, eye - p)) * (widths[i % n] * 0.5f);
            vertices.push_back(p - side);
            vertices.push_back(p + side);
            tints.push_back(colors[i % n]);
            tints.push_back(colors[i % n]);
            // Runs from 0 to 1 by the number of points passed, not by distance. `count` is at
            // least 2 here, so the divisor is never zero.
            const float v = static_cast<float>(i) / static_cast<float>(count - 1);
            uvs.push_back({v, 0});
            uvs.push_back({v, 1});
        }
        for (uint32_t i = 0; i + 1 < count; ++i) {
            const uint32_t a = 2 * i;
            // Each step joins its pair of vertices to the next: the first makes (0, 1, 3) and (0,
            // 3, 2), the second (2, 3, 5) and (2, 5, 4).
            triangles.insert(triangles.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
        }
    }
    // With fewer than two points the arrays are empty, so the mesh loses its earlier strip.
    mesh.Clear();
    mesh.SetVertices(std::move(vertices));
    mesh.SetColors(std::move(tints));
    mesh.SetUvs(std::move(uvs));
    mesh.SetTriangles(std::move(triangles));
}

void LineRenderer::SetPositionCount(int count) {
    positions.resize(static_cast<size_t>(std::max(0, count)));
}

void LineRenderer::SetPosition(int index, Vec3 position) {
    // An index outside the list is ignored and does not lengthen it, so `SetPositionCount` comes
    // first.
    if (index >= 0 && index < PositionCount()) {
        positions[static_cast<size_t>(index)] = position;
    }
}

void LineRenderer::SetPositions(std::vector<Vec3> points) {
    positions = std::move(points);
}

void LineRenderer::Simplify(float tolerance) {
    if (positions.size() < 3) {
        return;
    }
    // Douglas-Peucker: keep the farthest point from each chord while it is farther than the tolerance.
    std::vector<bool> keep(positions.size(), false);
    keep.front() = keep.back() = true;
    // Spans still to be looked at, as a stack instead of recursion. Their order does not matter,
    // since the results are only marks in `keep`, read in index order at the end.
    std::vector<std::pair<size_t, size_t>> spans{{0, positions.size() - 1}};
    while (!spans.empty()) {
        const auto [first, last] = spans.back();
        spans.pop_back();
        const Vec3 a = positions[first];
        const Vec3 chord = positions[last] - a;
        // A span without inner points stays at -1 and is not split for any tolerance of zero or
        // more.
        float farthest = -1;
        size_t at = first;
        for (size_t i = first + 1; i < last; ++i) {
            const Vec3 offset = positions[i] - a;
            const float length = chord.SquaredLength();
            // Clamping measures to the piece between the ends, not to the endless line through
            // them. If both ends coincide, the distance is taken to that point. For (0, 0, 0), (1,
            // 0.1, 0), (2, 0, 0) the middle is 0.1 away: dropped at a tolerance of 0.2, kept at
            // 0.05.
            const float t = length > 0 ? std::clamp(Vec3::Dot(offset, chord) / length, 0.0f, 1.0f) : 0.0f;
            const float distance = (offset - chord * t).Length();
            if (distance > farthest) {
                farthest = distance;
                at = i;
            }
        }
        if (farthest > tolerance) {
            keep[at] = true;
            spans.emplace_back(first, at);
            spans.emplace_back(at, last);
        }
    }
    std::vector<Vec3> kept;
    for (size_t i = 0; i < positions.size(); ++i) {
        if (keep[i]) {
            kept.push_back(positions[i]);
        }
    }
    positions = std::move(kept);
}

void LineRenderer::Collect(std::vector<DrawItem>& out) {
    std::vector<float> widths;
    std::vector<Color> colors;
    const size_t n = positions.size();
    for (size_t i = 0; i < n; ++i) {
        // Width and colour change evenly by index: three points from 0.4 to 0.2 get 0.4, 0.3 and
        // 0.2. A single point would divide by zero, hence the test.
        const float t = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0;
        widths.push_back(startWidth + (endWidth - startWidth) * t);
        colors.push_back(Color::Lerp(startColor, endColor, t));
    }
    // Points in the object's own space need the eye brought into that space too, or the strip
    // would turn the wrong way. The matrix chosen below follows the same switch.
    const Vec3 eye = useWorldSpace ? Eye() : transform().InverseTransformPoint(Eye());
    BuildStrip(mesh_, positions, widths, colors, eye, loop);
    if (!SharedMaterial()) {
        DrawItem item;
        item.mesh = &mesh_;
        item.material = &StripMaterial();
        item.model = useWorldSpace ? Mat4::Identity() : transform().LocalToWorld();
        item.sortingOrder = sortingOrder;
        item.castShadows = false;
        item.renderer = this;
        out.push_back(item);
        return;
    }
    CollectMesh(out, mesh_);
}

Bounds LineRenderer::LocalBounds() const {
    if (positions.empty()) {
        return {};
    }
    Bounds bounds{positions.front(), {}};
    for (const Vec3& p : positions) {
        bounds.Encapsulate(p);
    }
    // The strip may turn in any direction as the eye moves, so every axis is padded. It reaches
    // half its width from the line, so the larger full width is ample.
    const float pad = std::max(startWidth, endWidth);
    bounds.extents += Vec3(pad, pad, pad);
    return bounds;
}

void TrailRenderer::OnLateFrame() {
    const double now = Time::GameTime();
    // Points are added at the back, so the oldest are in front and the loop can stop at the first
    // one young enough. This runs before the test of `emitting`, so a trail that stopped emitting
    // still runs out.
    while (!points_.empty() && now - points_.front().born > time) {
        points_.pop_front();
    }
    if (!emitting) {
        return;
    }
    const Vec3 here = transform().Position();
    if (points_.empty() || Vec3::Distance(points_.back().position, here) >= minVertexDistance) {
        points_.push_back({here, now});
    } else {
        points_.back().position = here;  // The head follows the object between recorded points.
    }
}

void TrailRenderer::Collect(std::vector<DrawItem>& out) {
    std::vector<Vec3> positions;
    std::vector<float> widths;
    std::vector<Color> colors;
    const double now = Time::GameTime();
    // Newest first: the strip starts wide at the object.
    for (auto it = points_.rbegin(); it != points_.rend(); ++it) {
        // The share of its life a point has used: born 0.5 s ago with a `time` of 2, it is 0.25,
        // and a width going from 0.4 to 0 is then 0.3. A `time` of zero or less counts as fully
        // aged, which avoids the division.
        const float age = time > 0 ? static_cast<float>((now - it->born) / time) : 1;
        positions.push_back(it->position);
        widths.push_back(startWidth + (endWidth - startWidth) * std::clamp(age, 0.0f, 1.0f));
        colors.push_back(Color::Lerp(startColor, endColor, age));
    }
    BuildStrip(mesh_, positions, widths, colors, Eye(), false);
    DrawItem item;
    item.mesh = &mesh_;
    Material* own = SharedMaterial();
    item.material = own ? own : &StripMaterial();
    item.sortingOrder = sortingOrder;
    item.castShadows = false;
    item.renderer = this;
    out.push_back(item);
}

Bounds TrailRenderer::LocalBounds() const {
    if (points_.empty()) {
        // Without points the bounds shrink to the object's position.
        return {transform().Position(), {}};
    }
    Bounds bounds{points_.front().position, {}};
    for (const auto& p : points_) {
        bounds.Encapsulate(p.position);
    }
    bounds.extents += Vec3(startWidth, startWidth, startWidth);
    return bounds;
}

}  // namespace Engine
