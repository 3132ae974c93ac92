#pragma once
// Text in the world (signs, labels over objects): glyphs from the shared atlas on a mesh, a tenth of a metre a
// font pixel at character size 1.

#include <string>

#include "engine/render/mesh.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/texture.hpp"
#include "engine/text/font.hpp"
#include "engine/text/text_layout.hpp"

namespace Engine {

/// The glyph atlas as a texture: white, with the glyphs' coverage as alpha.
class GlyphAtlasTexture : public Texture {
public:
    static GlyphAtlasTexture& Get();
    uint32_t NativeHandle() override;

private:
    uint64_t uploaded_ = 0;
};

class TextMesh : public Renderer {
public:
    std::string text;
    Font* font = nullptr;  ///< The default font when null.
    int fontSize = 0;      ///< Pixels; 0 takes the font's own size.
    FontStyle fontStyle = FontStyle::Normal;
    float characterSize = 1;
    float lineSpacing = 1;
    TextAnchor anchor = TextAnchor::MiddleCenter;
    bool richText = true;
    Color color = Color::White();

    Font& GetFont() const { return font ? *font : Font::Default(); }
    /// The laid-out size in metres.
    Vec2 Size();

    void Collect(std::vector<DrawItem>& out) override;
    bool DrawsShadow() const override { return false; }
    Bounds LocalBounds() const override;
    uint64_t DrawVersion() const override { return mesh_.Version(); }

private:
    void Rebuild();

    Mesh mesh_;
    TextLayout layout_;
    std::string built_;
    uint64_t builtKey_ = 0;
};

}  // namespace Engine
