/*
 * Turns a graphic's box into a list of triangles, three vertices each, with texture coordinates
 * and colour. Populate appends to the caller's list: plain and raw images give one quad, sliced
 * ones up to nine, and filled ones a cut quad or a fan. The setters raise a version number when a
 * value really changes, which marks vertices built earlier as out of date. The box comes from the
 * rect transform on the same object, which must exist before anything is populated.
 */
#include "engine/ui/graphic.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/type.hpp"
#include "engine/render/texture.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_system.hpp"

namespace Engine {

ENGINE_TYPE(Graphic, Component, FIELDS(color, raycastTarget));
ENGINE_ENUM(Image::Type, Simple, Sliced, Tiled, Filled);
ENGINE_ENUM(Image::FillMethod, Horizontal, Vertical, Radial90, Radial180, Radial360);
ENGINE_TYPE(Image, Graphic, FIELDS(type, fillMethod, fillOrigin, fillAmount, fillClockwise, preserveAspect));
ENGINE_TYPE(RawImage, Graphic, FIELDS(uvRect));
ENGINE_TYPE(Outline, Component, FIELDS(effectColor, effectDistance));
ENGINE_TYPE(RectMask2D, Component);

namespace {
// Maps fractions of a rectangle to a point in it: 0.25 across a box at x 10 and 200 wide is 60.
// Used with the same fractions on the box and on the texture region, it keeps picture and shape
// aligned.
Vec2 LerpIn(const Rect& r, Vec2 t) {
    return {r.x + r.width * t.x, r.y + r.height * t.y};
}
}  // namespace

void Graphic::OnEnable() {
    SetVerticesDirty();
}
void Graphic::OnDisable() {
    SetVerticesDirty();
}

void Graphic::SetTint(Color tint) {
    if (tint_ != tint) {
        tint_ = tint;
        SetVerticesDirty();
    }
}

void Graphic::SetColor(Color value) {
    if (color != value) {
        color = value;
        SetVerticesDirty();
    }
}

// Writing a field directly doesn't pass through here, so whoever does that must call this too.
void Graphic::SetVerticesDirty() {
    ++version_;
}

// Building vertices without a rect transform is an error and throws, whereas Raycast treats the
// same case as a miss.
RectTransform& Graphic::Rect() const {
    RectTransform* rect = RectTransform::Of(object());
    if (!rect) {
        throw MissingObject(object().Path() + " shows a graphic without a rect transform");
    }
    return *rect;
}

bool Graphic::Raycast(Vec2 screen) const {
    const RectTransform* rect = RectTransform::Of(object());
    return rect && rect->ContainsScreenPoint(screen);
}

// Two triangles that share the diagonal from bottom left to top right. The corners are repeated,
// so each quad adds six vertices.
void Graphic::Quad(std::vector<UiVertex>& out, Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Color c) const {
    const UiVertex bl{min, uvMin, c};
    const UiVertex tl{{min.x, max.y}, {uvMin.x, uvMax.y}, c};
    const UiVertex tr{max, uvMax, c};
    const UiVertex br{{max.x, min.y}, {uvMax.x, uvMin.y}, c};
    out.insert(out.end(), {bl, tl, tr, bl, tr, br});
}

void Graphic::Populate(std::vector<UiVertex>& out) const {
    // Inside the class `Rect` names the method, so the type needs its namespace.
    const Engine::Rect& r = Rect().GetRect();
    Quad(out, r.Min(), r.Max(), {0, 0}, {1, 1}, Shown());
}

void Image::SetFillAmount(float amount) {
    // Clamped before the comparison, so setting 1.5 on a full image changes nothing and causes no
    // rebuild.
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (fillAmount != amount) {
        fillAmount = amount;
        SetVerticesDirty();
    }
}

// The region is a fraction of the texture: 512 pixels with a region 0.25 wide and 2 pixels per
// unit give 64 units. Without a texture the size is 0, which also turns off preserveAspect.
float Image::PreferredWidth() const {
    return sprite.texture ? static_cast<float>(sprite.texture->Width()) * sprite.region.width / sprite.pixelsPerUnit
                          : 0;
}

float Image::PreferredHeight() const {
    return sprite.texture ? static_cast<float>(sprite.texture->Height()) * sprite.region.height / sprite.pixelsPerUnit
                          : 0;
}

void Image::Populate(std::vector<UiVertex>& out) const {
    // Without a texture or a border there is nothing to slice, and the image falls through to the
    // plain quad.
    if (type == Type::Sliced && sprite.texture && sprite.border != Vec4()) {
        PopulateSliced(out);
        return;
    }
    if (type == Type::Filled) {
        PopulateFilled(out);
        return;
    }
    Engine::Rect r = Rect().GetRect();
    if (preserveAspect && PreferredHeight() > 0 && r.height > 0) {
        const float aspect = PreferredWidth() / PreferredHeight();
        // Shrinks the side that is too long and centres the result. A square sprite in a 200 by
        // 100 box has aspect 1; as 2 > 1 the width becomes 100 and x moves by 50.
        if (r.width / r.height > aspect) {
            const float w = r.height * aspect;
            r.x += (r.width - w) * 0.5f;
            r.width = w;
        } else {
            const float h = r.width / aspect;
            r.y += (r.height - h) * 0.5f;
            r.height = h;
        }
    }
    Quad(out, r.Min(), r.Max(), sprite.region.Min(), sprite.region.Max(), Shown());
}

void Image::PopulateSliced(std::vector<UiVertex>& out) const {
    const Engine::Rect& r = Rect().GetRect();
    const float tw = static_cast<float>(sprite.texture->Width());
    const float th = static_cast<float>(sprite.texture->Height());
    // Borders in units and in uv; they shrink together when the box is smaller than both borders.
    float left = sprite.border.x / sprite.pixelsPerUnit;
    float bottom = sprite.border.y / sprite.pixelsPerUnit;
    float right = sprite.border.z / sprite.pixelsPerUnit;
    float top = sprite.border.w / sprite.pixelsPerUnit;
    // Borders of 20 and 20 in a box 20 wide give a scale of 0.5, so each becomes 10 and the middle
    // column has no width left.
    const float sx = left + right > r.width && left + right > 0 ? r.width / (left + right) : 1;
    const float sy = bottom + top > r.height && bottom + top > 0 ? r.height / (bottom + top) : 1;
    left *= sx;
    right *= sx;
    bottom *= sy;
    top *= sy;
    const float xs[4] = {r.x, r.x + left, r.x + r.width - right, r.x + r.width};
    const float ys[4] = {r.y, r.y + bottom, r.y + r.height - top, r.y + r.height};
    const Engine::Rect& g = sprite.region;
    // The texture coordinates keep the full border even when the box shrinks it, so corners are
    // scaled down, not cropped. A border of 16 on a 64 pixel texture is 0.25.
    const float us[4] = {g.x, g.x + sprite.border.x / tw, g.x + g.width - sprite.border.z / tw, g.x + g.width};
    const float vs[4] = {g.y, g.y + sprite.border.y / th, g.y + g.height - sprite.border.w / th, g.y + g.height};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            // Empty strips, such as a missing border or a squeezed middle, add no vertices.
            if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) {
                continue;
            }
            Quad(out, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]}, Shown());
        }
    }
}

void Image::PopulateFilled(std::vector<UiVertex>& out) const {
    const Engine::Rect& r = Rect().GetRect();
    const Engine::Rect& g = sprite.region;
    // Clamped again because the field can be set without SetFillAmount.
    const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    if (amount <= 0) {
        return;
    }
    const Color c = Shown();
    if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
        Vec2 from(0, 0);
        Vec2 to(1, 1);
        const int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
        // Box and texture are cut by the same fractions, so the picture is uncovered, not
        // squeezed. With 0.3 filled, origin 0 keeps 0 to 0.3 and any other origin keeps 0.7 to 1.
        if (fillOrigin == 0) {
            to[axis] = amount;
        } else {
            from[axis] = 1 - amount;
        }
        Quad(out, LerpIn(r, from), LerpIn(r, to), LerpIn(g, from), LerpIn(g, to), c);
        return;
    }
    // Radial: a fan from the centre (a corner for 90°, an edge's middle for 180°) over the swept angle. Between
    // the corners the boundary is straight, so the fan is exact with the corners as extra points.
    Vec2 centre(0.5f, 0.5f);
    float span = 360;
    float start = 0;  // Degrees, counter-clockwise from +x, in the box's fractions.
    // Wraps any integer into 0 to 3, negatives included: -1 becomes 3 and 5 becomes 1.
    const int origin = ((fillOrigin % 4) + 4) % 4;
    if (fillMethod == FillMethod::Radial360) {
        const float starts[4] = {-90, 0, 90, 180};  // Bottom, right, top, left.
        start = starts[origin];
    } else if (fillMethod == FillMethod::Radial180) {
        span = 180;
        const Vec2 centres[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};  // Bottom, left, top, right.
        const float starts[4] = {180, 90, 0, -90};
        centre = centres[origin];
        start = starts[origin];
    } else {
        span = 90;
        const Vec2 centres[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};  // Corners from the bottom left, clockwise.
        const float starts[4] = {90, 0, -90, 180};
        centre = centres[origin];
        start = starts[origin];
    }
    // Clockwise is negative. A quarter fan at the bottom left, half filled, goes from 90 to 45
    // degrees clockwise; counter-clockwise it starts at 0 and goes to 45.
    const float sweep = span * amount * (fillClockwise ? -1.0f : 1.0f);
    if (!fillClockwise && span != 360) {
        start -= span;  // A counter-clockwise sweep starts from the span's other edge.
    }
    // The point where a ray from the centre at `degrees` leaves the unit box.
    auto boundary = [&](float degrees) {
        const float a = degrees * kDegToRad;
        const Vec2 d(std::cos(a), std::sin(a));
        // Takes the nearest wall the ray heads for. The small margin matters when the centre lies
        // on an edge: at the bottom left corner the cosine of 90 degrees comes out as a tiny
        // number, and dividing by it could give 0 and pull the point back to the centre.
        float t = INFINITY;
        if (d.x > 1e-6f) {
            t = std::min(t, (1 - centre.x) / d.x);
        } else if (d.x < -1e-6f) {
            t = std::min(t, -centre.x / d.x);
        }
        if (d.y > 1e-6f) {
            t = std::min(t, (1 - centre.y) / d.y);
        } else if (d.y < -1e-6f) {
            t = std::min(t, -centre.y / d.y);
        }
        return Vec2(std::clamp(centre.x + d.x * t, 0.0f, 1.0f), std::clamp(centre.y + d.y * t, 0.0f, 1.0f));
    };
    std::vector<float> angles{start};
    const float lo = std::min(start, start + sweep);
    const float hi = std::max(start, start + sweep);
    // The arctangent gives -180 to 180, but a sweep may lie outside that. A full clockwise fan
    // from the top runs from 90 to -270, and meets the top left corner, at 135, as -225.
    for (int k = -2; k <= 2; ++k) {
        for (const Vec2 cornerPoint : {Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 1)}) {
            const Vec2 toCorner = cornerPoint - centre;
            // The centre of a quarter fan is itself a corner and has no direction from there.
            if (toCorner.SquaredLength() < 1e-8f) {
                continue;
            }
            float degrees = std::atan2(toCorner.y, toCorner.x) * kRadToDeg + 360.0f * static_cast<float>(k);
            // Strict bounds, as both ends of the sweep are added separately.
            if (degrees > lo && degrees < hi) {
                angles.push_back(degrees);
            }
        }
    }
    angles.push_back(start + sweep);
    // Sorted because corners are found out of order; neighbouring angles then bound one triangle
    // each. Equal angles are dropped, as they would give triangles without area.
    std::sort(angles.begin(), angles.end());
    angles.erase(std::unique(angles.begin(), angles.end()), angles.end());
    const UiVertex mid{LerpIn(r, centre), LerpIn(g, centre), c};
    for (size_t i = 0; i + 1 < angles.size(); ++i) {
        const Vec2 a = boundary(angles[i]);
        const Vec2 b = boundary(angles[i + 1]);
        out.push_back(mid);
        out.push_back({LerpIn(r, a), LerpIn(g, a), c});
        out.push_back({LerpIn(r, b), LerpIn(g, b), c});
    }
}

void RawImage::SetUvRect(Engine::Rect rect) {
    if (!(uvRect == rect)) {
        uvRect = rect;
        SetVerticesDirty();
    }
}

// The coordinates are passed on unclamped, so a rectangle may reach outside the texture.
void RawImage::Populate(std::vector<UiVertex>& out) const {
    const Engine::Rect& r = Rect().GetRect();
    Quad(out, r.Min(), r.Max(), uvRect.Min(), uvRect.Max(), Shown());
}

}  // namespace Engine
