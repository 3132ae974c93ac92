#pragma once
// What a UI element shows: a colour over its box, a picture (plain, nine-sliced, or filled linearly or
// radially), a raw texture with a scrolling rectangle. Graphics build their vertices in their own frame when
// something they show changed.

#include <vector>

#include "engine/core/color.hpp"
#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"

namespace Engine {

class Texture;
class RectTransform;

struct UiVertex {
    Vec2 position;  ///< In the element's own frame.
    Vec2 uv;
    Color color;
};

/// What a graphic samples: a texture, or the glyph atlas (coverage in the red channel).
struct UiTexture {
    Texture* texture = nullptr;
    bool glyphAtlas = false;
    bool operator==(const UiTexture&) const = default;
};

class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    /// A tint set by buttons' transitions, multiplied with `color`.
    Color Tint() const { return tint_; }
    void SetTint(Color tint);
    void SetColor(Color value);

    RectTransform& Rect() const;
    /// Triangles, three vertices each, in the element's frame.
    virtual void Populate(std::vector<UiVertex>& out) const;
    virtual UiTexture GetTexture() const { return {}; }
    virtual float PreferredWidth() const { return 0; }
    virtual float PreferredHeight() const { return 0; }
    /// Layout is about to read the preferred width, then the height: a last chance to work them out.
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    /// Layout changed the size of its box.
    virtual void OnRectTransformDimensionsChange() {}
    /// What it shows changed: its vertices are built again (layout is not redone).
    void SetVerticesDirty();
    uint64_t Version() const { return version_; }

    /// Raycast targets in the screen point, topmost first.
    bool Raycast(Vec2 screen) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Quad(std::vector<UiVertex>& out, Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Color c) const;
    Color Shown() const { return color * tint_; }

private:
    Color tint_ = Color::White();
    uint64_t version_ = 1;
};

/// A picture on a sprite sheet: a texture, the part of it used, and the borders that a sliced image keeps.
struct Sprite {
    Texture* texture = nullptr;
    Engine::Rect region{0, 0, 1, 1};  ///< In uv.
    Vec4 border;                      ///< Left, bottom, right, top, in texture pixels.
    float pixelsPerUnit = 1;
    bool operator==(const Sprite&) const = default;
};

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
    /// Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right, 2 top, 3 left.
    enum class Origin { Origin0, Origin1, Origin2, Origin3 };

    Sprite sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    float fillAmount = 1;  ///< 0..1.
    bool fillClockwise = true;
    bool preserveAspect = false;

    void SetFillAmount(float amount);
    void Populate(std::vector<UiVertex>& out) const override;
    UiTexture GetTexture() const override { return {sprite.texture, false}; }
    float PreferredWidth() const override;
    float PreferredHeight() const override;

private:
    void PopulateSliced(std::vector<UiVertex>& out) const;
    void PopulateFilled(std::vector<UiVertex>& out) const;
};

/// A texture shown as it is, through a rectangle of uv that may scroll.
class RawImage : public Graphic {
public:
    Texture* texture = nullptr;
    Engine::Rect uvRect{0, 0, 1, 1};

    void SetUvRect(Engine::Rect rect);
    void Populate(std::vector<UiVertex>& out) const override;
    UiTexture GetTexture() const override { return {texture, false}; }
};

/// Draws its graphic's glyphs or picture again behind it, offset in four directions, as an outline.
class Outline : public Component {
public:
    Color effectColor{0, 0, 0, 0.5f};
    Vec2 effectDistance{1, -1};
};

/// Clips everything below it to its box.
class RectMask2D : public Component {};

}  // namespace Engine
