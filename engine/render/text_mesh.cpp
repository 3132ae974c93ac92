/*
 * Turns a string into a mesh of textured glyph quads and hands it to the renderer as one draw
 * item. Collect and Size both go through Rebuild, which lays the text out again only when a
 * remembered key or the text has changed. The quads sample the shared glyph atlas, whose CPU copy
 * is sent to the GL when the texture's handle is asked for and the atlas version has moved on.
 */
#include "engine/render/text_mesh.hpp"

#include <cstring>

#include "engine/core/type.hpp"
#include "engine/render/draw_item.hpp"
#include "engine/render/gl.hpp"
#include "engine/render/material.hpp"
#include "engine/text/utf.hpp"

namespace Engine {

ENGINE_TYPE(TextMesh, Renderer, FIELDS(text, fontSize, fontStyle, characterSize, lineSpacing, anchor, richText, color));

namespace {
constexpr float kMetresPerFontPixel = 0.1f;

// Built on first use and shared by each TextMesh without a material of its own. The atlas texture
// is constructed inside the initialiser, so at exit it outlives the material that points to it.
Material& TextMaterial() {
    static Material material = [] {
        Material made(Shader::Find("GUI/Text Shader"));
        made.SetMainTexture(&GlyphAtlasTexture::Get());
        return made;
    }();
    return material;
}
}  // namespace

GlyphAtlasTexture& GlyphAtlasTexture::Get() {
    static GlyphAtlasTexture texture;
    return texture;
}

uint32_t GlyphAtlasTexture::NativeHandle() {
    if (!Gl::Ready()) {
        return 0;
    }
    const GlyphAtlas& atlas = GlyphAtlas::Get();
    if (!handle_) {
        GLuint id = 0;
        glGenTextures(1, &id);
        handle_ = id;
    }
    // The texture must be bound before the upload and ApplySampling, since both act on the bound
    // texture; it stays bound on return.
    glBindTexture(GL_TEXTURE_2D, handle_);
    if (uploaded_ != atlas.Version()) {
        width_ = height_ = atlas.Size();
        std::vector<uint8_t> rows(atlas.Coverage().size());
        // The atlas keeps its rows from the top; textures start at the bottom.
        for (int y = 0; y < atlas.Size(); ++y) {
            // With an atlas 512 texels a side, row 0 lands in row 511.
            std::memcpy(&rows[static_cast<size_t>(atlas.Size() - 1 - y) * atlas.Size()],
                        &atlas.Coverage()[static_cast<size_t>(y) * atlas.Size()], static_cast<size_t>(atlas.Size()));
        }
        // Rows are one byte a texel and tightly packed; the default alignment of 4 would misread
        // sizes that are not multiples of 4.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.Size(), atlas.Size(), 0, GL_RED, GL_UNSIGNED_BYTE, rows.data());
        // White, with the coverage as alpha, so that any textured shader draws glyphs.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
        samplingDirty_ = true;
        uploaded_ = atlas.Version();
    }
    ApplySampling();
    return handle_;
}

void TextMesh::Rebuild() {
    // The factor 3 keeps equal line spacing and character size, such as the default 1 and 1, from
    // cancelling out under XOR. The text is not in the key and is compared in full.
    const uint64_t key = (static_cast<uint64_t>(fontSize) << 40) ^ (static_cast<uint64_t>(fontStyle) << 36) ^
                         static_cast<uint64_t>(anchor) ^ (GlyphAtlas::Get().Generation() << 8) ^
                         reinterpret_cast<uintptr_t>(font) ^ (richText ? 1ull << 60 : 0) ^
                         std::hash<float>()(lineSpacing) ^ std::hash<float>()(characterSize) * 3;
    if (built_ == text && builtKey_ == key && mesh_.VertexCount() > 0) {
        return;
    }
    TextSettings settings;
    settings.font = &GetFont();
    settings.fontSize = fontSize > 0 ? fontSize : GetFont().FontSize();
    settings.style = fontStyle;
    settings.lineSpacing = lineSpacing;
    settings.richText = richText;
    settings.alignment = anchor;
    // With overflow both ways, the box set for the second pass only aligns the text and does not
    // wrap or cut it.
    settings.horizontalOverflow = HorizontalWrapMode::Overflow;
    settings.verticalOverflow = VerticalWrapMode::Overflow;
    settings.color = color;
    const std::u32string codepoints = Utf::ToUtf32(text);
    // A first pass for the size, then the layout in a box of that size, anchored on the object's origin.
    TextGenerator::Generate(codepoints, settings, layout_);
    settings.box = layout_.size;
    TextGenerator::Generate(codepoints, settings, layout_);
    const float scale = kMetresPerFontPixel * characterSize;
    const int column = static_cast<int>(anchor) % 3;
    const int row = static_cast<int>(anchor) / 3;
    // Anchor value 4 gives column 1 and row 1, so a 40 by 10 pixel layout starts at (-20, -5) and
    // is centred. Row 0 hangs the text below the origin, row 2 stands it above.
    const Vec2 origin(-layout_.size.x * 0.5f * static_cast<float>(column),
                      -layout_.size.y * (1 - 0.5f * static_cast<float>(row)));
    std::vector<Vec3> vertices;
    std::vector<Vec2> uvs;
    std::vector<Color> colors;
    std::vector<uint32_t> triangles;
    for (const auto& q : layout_.quads) {
        const auto base = static_cast<uint32_t>(vertices.size());
        const Vec2 a = (origin + q.min) * scale;
        const Vec2 b = (origin + q.max) * scale;
        vertices.insert(vertices.end(), {{a.x, a.y, 0}, {a.x, b.y, 0}, {b.x, b.y, 0}, {b.x, a.y, 0}});
        uvs.insert(uvs.end(), {q.uvMin, {q.uvMin.x, q.uvMax.y}, q.uvMax, {q.uvMax.x, q.uvMin.y}});
        colors.insert(colors.end(), {q.color, q.color, q.color, q.color});
        triangles.insert(triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    mesh_.Clear();
    mesh_.SetVertices(std::move(vertices));
    mesh_.SetUvs(std::move(uvs));
    mesh_.SetColors(std::move(colors));
    mesh_.SetTriangles(std::move(triangles));
    built_ = text;
    // The key was taken before the layout ran, so if generating glyphs moves the atlas to a new
    // generation, the next call rebuilds.
    builtKey_ = key;
}

Vec2 TextMesh::Size() {
    Rebuild();
    return layout_.size * (kMetresPerFontPixel * characterSize);
}

void TextMesh::Collect(std::vector<DrawItem>& out) {
    Rebuild();
    if (mesh_.VertexCount() == 0) {
        return;
    }
    DrawItem item;
    // The item points into this component, so it must not be used after the component is gone.
    item.mesh = &mesh_;
    Material* own = SharedMaterial();
    item.material = own ? own : &TextMaterial();
    item.model = transform().LocalToWorld();
    item.sortingOrder = sortingOrder;
    item.castShadows = false;
    item.receiveShadows = false;
    item.renderer = this;
    out.push_back(item);
}

// Being const, this cannot rebuild: it reports the mesh of the last Collect or Size, and a
// placeholder box while there is none.
Bounds TextMesh::LocalBounds() const {
    return mesh_.VertexCount() > 0 ? mesh_.GetBounds() : Bounds{{}, {1, 1, 0.01f}};
}

}  // namespace Engine
