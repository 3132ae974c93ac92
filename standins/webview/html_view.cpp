/*
 * Parses a small HTML page with litehtml, lays it out at a fixed CSS size and paints it on the CPU
 * into a texture. Loading hands the markup to the document, which calls back into the container
 * for fonts, text widths, style sheets and pictures; layout then walks the element tree to gather
 * the boxes that can be tapped and the boxes of videos. Drawing lends the container a canvas for
 * the length of one call, and the drawing callbacks turn CSS positions into scaled, scrolled
 * pixels on it. Network pictures are fetched on workers and handed over through the scheduler, and
 * each one that can be shown causes a new layout. Boxes, heights and scroll are in CSS pixels
 * throughout; only the canvas works in real pixels.
 */
#include "standins/webview/html_view.hpp"

#include <litehtml.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/color.hpp"
#include "engine/core/console.hpp"
#include "engine/core/scheduler.hpp"
#include "engine/net/http.hpp"
#include "engine/render/texture.hpp"
#include "engine/text/font.hpp"
#include "engine/text/utf.hpp"
#include "standins/webview/page_json.hpp"

namespace StandIns {

namespace {

using Engine::Color32;

// What every page starts from: the usual look of the elements a creative uses.
constexpr const char* kBaseStyle = R"(
html, address, blockquote, body, dd, div, dl, dt, fieldset, form, frame, frameset, h1, h2, h3, h4, h5, h6,
noframes, ol, p, ul, center, dir, hr, menu, pre, header, footer, section, article, nav, main, aside, figure,
figcaption { display: block; }
head, script, style, title, link, meta, noscript, template { display: none; }
html { font-size: 16px; color: #000; }
body { margin: 8px; line-height: 1.25; }
li { display: list-item; }
ul, ol { margin-top: 1em; margin-bottom: 1em; padding-left: 40px; }
ul { list-style-type: disc; }
ol { list-style-type: decimal; }
p { margin-top: 1em; margin-bottom: 1em; }
h1 { font-size: 2em; font-weight: bold; margin-top: 0.67em; margin-bottom: 0.67em; }
h2 { font-size: 1.5em; font-weight: bold; margin-top: 0.83em; margin-bottom: 0.83em; }
h3 { font-size: 1.17em; font-weight: bold; margin-top: 1em; margin-bottom: 1em; }
h4, h5, h6 { font-weight: bold; margin-top: 1.33em; margin-bottom: 1.33em; }
b, strong { font-weight: bold; }
i, em { font-style: italic; }
small { font-size: 0.83em; }
a { color: #0645ad; text-decoration: underline; }
img, video { display: inline-block; }
button { display: inline-block; }
table { display: table; border-spacing: 2px; }
tr { display: table-row; }
td, th { display: table-cell; padding: 1px; }
th { font-weight: bold; text-align: center; }
hr { border-top: 1px solid #888; margin-top: 0.5em; margin-bottom: 0.5em; }
br { display: block; }
)";

// What a litehtml font handle points to. There is no face name in it, because all text is set in
// the engine's default font; only size, style and the two decorations tell handles apart.
struct PageFont {
    int size = 16;  ///< CSS pixels.
    Engine::FontStyle style = Engine::FontStyle::Normal;
    bool underline = false;
    bool lineThrough = false;
};

/// The pixels being drawn: rows from the top, a rectangle of clipping, and the page's scale and scroll.
struct Canvas {
    // Row-major, exactly width * height entries. The drawing code indexes it without bounds
    // checks, so every caller has to cut its loops to the canvas first.
    std::vector<Color32> pixels;
    int width = 0;
    int height = 0;
    float scale = 1;
    float scroll = 0;
    std::vector<Engine::Rect> clips;  ///< In pixels.

    // The scroll moves things vertically only. With scale 2 and scroll 100, the CSS point (10,
    // 130) lands on pixel (20, 60).
    float X(float css) const { return css * scale; }
    float Y(float css) const { return (css - scroll) * scale; }
    Engine::Rect Box(const litehtml::position& p) const {
        return {X(static_cast<float>(p.x)), Y(static_cast<float>(p.y)), p.width * scale, p.height * scale};
    }
    // Intersects the canvas with every box on the stack, so a nested clip can only narrow the one
    // around it. Boxes that do not meet give a width or height of 0 rather than a negative one. It
    // is worked out afresh on each call, which is why the drawing code asks once per shape and not
    // once per pixel.
    Engine::Rect Clip() const {
        Engine::Rect clip{0, 0, static_cast<float>(width), static_cast<float>(height)};
        for (const auto& c : clips) {
            const float x0 = std::max(clip.x, c.x);
            const float y0 = std::max(clip.y, c.y);
            const float x1 = std::min(clip.x + clip.width, c.x + c.width);
            const float y1 = std::min(clip.y + clip.height, c.y + c.height);
            clip = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
        }
        return clip;
    }
    /// Blends `color` with `coverage` (0..1) over one pixel.
    void Blend(int x, int y, Color32 color, float coverage) {
        // The weight runs to 256, not 255, so that the shift by 8 below divides exactly and full
        // cover leaves nothing of what was underneath. Alpha 255 at coverage 1 gives 256 and takes
        // the plain copy; alpha 128 at coverage 1 gives 129, roughly half.
        const int a =
            static_cast<int>(std::clamp(coverage, 0.0f, 1.0f) * static_cast<float>(color.a) * (256.0f / 255.0f) + 0.5f);
        if (a <= 0) {
            return;
        }
        // No bounds check here: x and y must already lie on the canvas.
        Color32& p = pixels[static_cast<size_t>(y) * width + x];
        if (a >= 256) {
            p = color;
            return;
        }
        // The added 128 rounds to the nearest value instead of down. Going from 0 to 255 with a
        // weight of 129 gives (32895 + 128) >> 8 = 128.
        const auto mix = [a](uint8_t under, uint8_t over) {
            return static_cast<uint8_t>(under + (((over - under) * a + 128) >> 8));
        };
        p.r = mix(p.r, color.r);
        p.g = mix(p.g, color.g);
        p.b = mix(p.b, color.b);
        // Alpha only ever moves towards 255, so blending onto an opaque pixel leaves it opaque.
        p.a = static_cast<uint8_t>(p.a + (((255 - p.a) * a + 128) >> 8));
    }
};

Color32 ToColor(const litehtml::web_color& c) {
    return {c.red, c.green, c.blue, c.alpha};
}

/// Radii of a box's corners in pixels: top left, top right, bottom right, bottom left.
struct Corners {
    float r[4] = {0, 0, 0, 0};
    bool Any() const { return r[0] > 0 || r[1] > 0 || r[2] > 0 || r[3] > 0; }
};

// CSS allows elliptical corners; here each becomes a circle of the smaller of its two radii. A
// corner of 10 by 4 CSS pixels at scale 2 gets a radius of 8 pixels. The radii are not held to the
// box's size here; Inside and FillBox do that.
Corners CornersOf(const litehtml::border_radiuses& radius, float scale) {
    Corners c;
    c.r[0] = static_cast<float>(std::min(radius.top_left_x, radius.top_left_y)) * scale;
    c.r[1] = static_cast<float>(std::min(radius.top_right_x, radius.top_right_y)) * scale;
    c.r[2] = static_cast<float>(std::min(radius.bottom_right_x, radius.bottom_right_y)) * scale;
    c.r[3] = static_cast<float>(std::min(radius.bottom_left_x, radius.bottom_left_y)) * scale;
    return c;
}

/// How much of the pixel centred at (px, py) lies inside the rounded box, 0..1.
float Inside(const Engine::Rect& box, const Corners& corners, float px, float py) {
    // Takes the pixel as a unit square around its centre and multiplies the shares left by the
    // four edges. With the left edge at 10.25, the pixel centred at 10.5 gets 10.5 + 0.5 - 10.25 =
    // 0.75.
    const float x0 = box.x, y0 = box.y, x1 = box.x + box.width, y1 = box.y + box.height;
    // Edges: a pixel straddling an edge counts by how much of it is in.
    float cover = std::clamp(px + 0.5f - x0, 0.0f, 1.0f) * std::clamp(x1 - (px - 0.5f), 0.0f, 1.0f) *
                  std::clamp(py + 0.5f - y0, 0.0f, 1.0f) * std::clamp(y1 - (py - 0.5f), 0.0f, 1.0f);
    if (cover <= 0 || !corners.Any()) {
        return cover;
    }
    // No radius may exceed half the shorter side, or opposite corners would overlap. An oversized
    // radius, as in the usual way to make a pill shape, therefore ends in a clean half circle.
    const float limit = std::min(box.width, box.height) / 2;
    const auto corner = [&](float r, float cx, float cy, bool left, bool top) {
        r = std::min(r, limit);
        if (r <= 0) {
            return 1.0f;
        }
        // The centre of the corner's circle, one radius in from both sides. Only pixels beyond it
        // on both axes are in the corner's quadrant; all others are left to the edge shares above.
        const float ox = left ? cx + r : cx - r;
        const float oy = top ? cy + r : cy - r;
        const bool inCornerX = left ? px < ox : px > ox;
        const bool inCornerY = top ? py < oy : py > oy;
        if (!inCornerX || !inCornerY) {
            return 1.0f;
        }
        // A ramp one pixel wide across the arc smooths the curve: with r = 8, a centre at distance
        // 7.5 or less counts fully, at 8 by half, and at 8.5 or more not at all.
        const float d = std::hypot(px - ox, py - oy);
        return std::clamp(r - d + 0.5f, 0.0f, 1.0f);
    };
    cover *= corner(corners.r[0], x0, y0, true, true);
    cover *= corner(corners.r[1], x1, y0, false, true);
    cover *= corner(corners.r[2], x1, y1, false, false);
    cover *= corner(corners.r[3], x0, y1, true, false);
    return cover;
}

/// Fills a rounded box, within the canvas's clip.
void FillBox(Canvas& canvas, const Engine::Rect& box, const Corners& corners, Color32 color,
             const Engine::Rect* alsoWithin = nullptr) {
    // The optional second rectangle narrows the clip for this one fill. Backgrounds use it to keep
    // a colour inside its clip box while the corners still follow the border box.
    Engine::Rect clip = canvas.Clip();
    if (alsoWithin) {
        const float x0 = std::max(clip.x, alsoWithin->x), y0 = std::max(clip.y, alsoWithin->y);
        const float x1 = std::min(clip.x + clip.width, alsoWithin->x + alsoWithin->width);
        const float y1 = std::min(clip.y + clip.height, alsoWithin->y + alsoWithin->height);
        clip = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    // Bounds are rounded outwards, so pixels the box only partly covers are visited and blended by
    // their share. The clip gives no such shares: a pixel it cuts through is painted as if it were
    // wholly within. When box and clip do not meet, the loops usually have nothing to run over.
    const int ix0 = std::max(0, static_cast<int>(std::floor(std::max(box.x, clip.x))));
    const int iy0 = std::max(0, static_cast<int>(std::floor(std::max(box.y, clip.y))));
    const int ix1 =
        std::min(canvas.width, static_cast<int>(std::ceil(std::min(box.x + box.width, clip.x + clip.width))));
    const int iy1 =
        std::min(canvas.height, static_cast<int>(std::ceil(std::min(box.y + box.height, clip.y + clip.height))));
    // Only pixels on an edge or in a rounded corner need their share worked out; the rest are wholly inside.
    const float limit = std::min(box.width, box.height) / 2;
    // For each side the larger of its two corners counts, so the zone tested for rounding may be
    // larger than needed but never too small. Pixels in it merely take the slower path.
    const float top = std::min(std::max(corners.r[0], corners.r[1]), limit);
    const float bottom = std::min(std::max(corners.r[2], corners.r[3]), limit);
    const float left = std::min(std::max(corners.r[0], corners.r[3]), limit);
    const float right = std::min(std::max(corners.r[1], corners.r[2]), limit);
    const float x0 = box.x, y0 = box.y, x1 = box.x + box.width, y1 = box.y + box.height;
    for (int y = iy0; y < iy1; ++y) {
        const float py = static_cast<float>(y) + 0.5f;
        const bool rowEdge = py - y0 < 1 || y1 - py < 1;
        const bool cornerRow = py < y0 + top + 1 || py > y1 - bottom - 1;
        Color32* row = canvas.pixels.data() + static_cast<size_t>(y) * canvas.width;
        for (int x = ix0; x < ix1; ++x) {
            const float px = static_cast<float>(x) + 0.5f;
            const bool edge =
                rowEdge || px - x0 < 1 || x1 - px < 1 || (cornerRow && (px < x0 + left + 1 || px > x1 - right - 1));
            // Full cover of an opaque colour would make Blend copy the colour anyway, so the
            // interior skips the arithmetic. Translucent colours still need Blend, with a coverage
            // of 1 away from the edges.
            if (!edge && color.a == 255) {
                row[x] = color;
                continue;
            }
            canvas.Blend(x, y, color, edge ? Inside(box, corners, px, py) : 1.0f);
        }
    }
}

std::string ReadFile(const std::filesystem::path& file) {
    // Binary mode keeps the bytes as they are in the file. A file that cannot be opened gives the
    // same empty string as an empty one.
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        return {};
    }
    std::stringstream text;
    text << stream.rdbuf();
    return text.str();
}

/// A page's reference to a file beside it, as a path; empty for anything that is not a local file (a page may
/// not reach outside its folder, nor the network).
std::filesystem::path LocalFile(const std::filesystem::path& folder, std::string_view reference) {
    std::string ref(reference);
    if (ref.starts_with("file://")) {
        // A full local address, as the substitutions give for a downloaded creative.
        std::string path;
        // Starts after the seven characters of the scheme and undoes percent escapes byte by byte,
        // so a UTF-8 name written as several escapes comes together again.
        for (size_t i = 7; i < ref.size(); ++i) {
            const auto hex = [](char c) {
                return c >= '0' && c <= '9'   ? c - '0'
                       : c >= 'a' && c <= 'f' ? c - 'a' + 10
                       : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                              : -1;
            };
            // Only a percent sign with two hex digits after it is an escape; any other is kept as
            // an ordinary character. "%20" gives 2 * 16 + 0 = 32, a space, and the index then
            // steps over both digits.
            if (ref[i] == '%' && i + 2 < ref.size() && hex(ref[i + 1]) >= 0 && hex(ref[i + 2]) >= 0) {
                path.push_back(static_cast<char>(hex(ref[i + 1]) * 16 + hex(ref[i + 2])));
                i += 2;
            } else {
                path.push_back(ref[i]);
            }
        }
        return path;
    }
    // Other schemes, inline data and paths from the root have no place in the page's folder and
    // give an empty path, which the callers read as "no file".
    if (ref.empty() || ref.find("://") != std::string::npos || ref.starts_with("data:") || ref.front() == '/') {
        return {};
    }
    // Normalising first gathers all climbing at the front, so looking at the first part is enough:
    // "a/../../b" becomes "../b" and is refused, while "a/../b" becomes "b" and is accepted.
    const std::filesystem::path relative = std::filesystem::path(ref).lexically_normal();
    if (relative.empty() || *relative.begin() == "..") {
        return {};
    }
    return folder / relative;
}

}  // namespace

/// The document container: litehtml asks it for fonts, measures, pictures and drawing.
class PageContainer : public litehtml::document_container {
public:
    std::filesystem::path folder;
    // The view's size in CSS pixels. Layout width, media queries and the canvas size all come from
    // these two, so they have to be set before a document is created.
    int cssWidth = 360;
    int cssHeight = 640;
    // The drawing callbacks use it without a check, so the document may be drawn only while
    // HtmlView::Draw has it set.
    Canvas* canvas = nullptr;  ///< Set while drawing.
    // litehtml is given the bare addresses of these objects as font handles. Holding each by its
    // own pointer keeps the addresses steady while the vector grows.
    std::vector<std::unique_ptr<PageFont>> fonts;

    /// A picture of the page, with its size in CSS pixels. Drawings (SVG) are drawn at twice their size, so that
    /// they stay sharp on the screen's pixels.
    struct Picture {
        std::unique_ptr<Engine::Texture2D> texture;
        int width = 0;
        int height = 0;
    };
    // Keyed by the reference as the page writes it. An entry without a texture is meaningful: it
    // marks a picture still on its way or one that could not be had.
    std::map<std::string, Picture> images;
    // Copies at the exact pixel size they are drawn at, keyed by reference and size. They have to
    // go whenever the picture behind them changes.
    std::map<std::string, std::vector<Color32>> scaledImages;
    /// Starts fetching a picture of the network; it stays empty until it arrives.
    std::function<void(const std::string&)> fetch;

    // Looks a picture up, loading or requesting it the first time. The result is stored even when
    // it is empty, so a missing file is not tried again on every draw and a network picture is
    // requested once per page. References into a std::map survive later insertions, so the
    // returned one stays good until the map is cleared.
    const Picture& Image(const std::string& src) {
        if (const auto found = images.find(src); found != images.end()) {
            return found->second;
        }
        Picture picture;
        if (HtmlView::IsNetworkPicture(src)) {
            if (fetch) {
                fetch(src);
            }
        } else if (const auto file = LocalFile(folder, src); !file.empty() && std::filesystem::exists(file)) {
            picture.texture = Engine::Texture2D::Load(file);
            if (picture.texture) {
                picture.width = picture.texture->Width();
                picture.height = picture.texture->Height();
                if (file.extension() == ".svg" || file.extension() == ".SVG") {
                    // Width and height stay those of the first load, since they set the size in
                    // the layout. A drawing of 100 by 50 still takes up 100 by 50 CSS pixels
                    // though its texture is loaded at width 200. If the second load fails, the
                    // first texture remains.
                    if (auto sharper = Engine::Texture2D::Load(file, picture.width * 2)) {
                        picture.texture = std::move(sharper);
                    }
                }
            }
        }
        return images.emplace(src, std::move(picture)).first->second;
    }

    litehtml::uint_ptr create_font(const litehtml::tchar_t* /*faceName*/, int size, int weight,
                                   litehtml::font_style italic, unsigned int decoration,
                                   litehtml::font_metrics* fm) override {
        auto font = std::make_unique<PageFont>();
        // A size of 0 or less is raised to 1, so measuring and drawing always have a real size to
        // work with.
        font->size = std::max(1, size);
        // There is one bold cut only: weights from 600 up use it, and 500 is still drawn as
        // normal.
        const bool bold = weight >= 600;
        const bool slanted = italic == litehtml::fontStyleItalic;
        font->style = bold && slanted ? Engine::FontStyle::BoldAndItalic
                      : bold          ? Engine::FontStyle::Bold
                      : slanted       ? Engine::FontStyle::Italic
                                      : Engine::FontStyle::Normal;
        font->underline = (decoration & litehtml::font_decoration_underline) != 0;
        font->lineThrough = (decoration & litehtml::font_decoration_linethrough) != 0;
        // The line metrics are in CSS pixels at the unscaled size. draw_text works from the same
        // ascent, which is how the baseline drawn agrees with the one laid out. The x-height is
        // taken as half the font size.
        if (fm) {
            Engine::Font& face = Engine::Font::Default();
            fm->ascent = face.Ascent(font->size);
            fm->height = face.LineHeight(font->size);
            fm->descent = std::max(0, fm->height - fm->ascent);
            fm->x_height = std::max(1, font->size / 2);
            // Spaces have no ink, but an underline or strike-through has to run on beneath them,
            // so they are asked for only with a decorated font.
            fm->draw_spaces = font->underline || font->lineThrough;
        }
        fonts.push_back(std::move(font));
        return reinterpret_cast<litehtml::uint_ptr>(fonts.back().get());
    }

    void delete_font(litehtml::uint_ptr /*font*/) override {}  // Fonts live as long as the page.

    /// Width in pixels of `text` at `size` pixels.
    static float Measure(const std::u32string& text, int size, Engine::FontStyle style) {
        Engine::Font& face = Engine::Font::Default();
        float width = 0;
        for (const char32_t c : text) {
            Engine::CharacterInfo info;
            // A character the font cannot supply adds no width. draw_text passes over the same
            // characters, so measured and drawn text keep in step.
            if (face.GetCharacterInfo(c, info, size, style)) {
                width += static_cast<float>(info.advance);
            }
        }
        return width;
    }

    int text_width(const litehtml::tchar_t* text, litehtml::uint_ptr handle) override {
        // Measures at the CSS size, whatever scale the page is later drawn at, so line breaks do
        // not move when the scale changes.
        const auto* font = reinterpret_cast<const PageFont*>(handle);
        return static_cast<int>(std::lround(Measure(Engine::Utf::ToUtf32(text), font->size, font->style)));
    }

    void draw_text(litehtml::uint_ptr /*hdc*/, const litehtml::tchar_t* text, litehtml::uint_ptr handle,
                   litehtml::web_color color, const litehtml::position& pos) override {
        const auto* font = reinterpret_cast<const PageFont*>(handle);
        Canvas& c = *canvas;
        Engine::Font& face = Engine::Font::Default();
        // Glyphs are fetched at the size they will have on the canvas rather than stretched, which
        // needs a whole number of pixels and so brings in a small rounding error.
        const int pixels = std::max(1, static_cast<int>(std::lround(font->size * c.scale)));
        const float cssAscent = static_cast<float>(face.Ascent(font->size));
        float pen = c.X(static_cast<float>(pos.x));
        // The ascent is taken at the CSS size and then scaled along with the position, because
        // that is the ascent the layout was given.
        const float baseline = c.Y(static_cast<float>(pos.y) + cssAscent);
        const Color32 ink = ToColor(color);
        const Engine::Rect clip = c.Clip();
        const auto& atlas = Engine::GlyphAtlas::Get();
        const std::u32string glyphs = Engine::Utf::ToUtf32(text);
        // Pens advance by the laid-out widths, so that scaled text keeps the places the layout gave it.
        const float ratio = c.scale * static_cast<float>(font->size) / static_cast<float>(pixels);
        for (const char32_t glyph : glyphs) {
            Engine::CharacterInfo info;
            if (!face.GetCharacterInfo(glyph, info, pixels, font->style)) {
                continue;
            }
            const int size = atlas.Size();
            const int ax = static_cast<int>(std::lround(info.uvMin.x * size));
            // Texture coordinates count upwards while the coverage rows read here count downwards,
            // so the glyph's first row comes from its upper coordinate.
            const int ay = static_cast<int>(std::lround((1.0f - info.uvMax.y) * size));
            const int gw = info.GlyphWidth();
            const int gh = info.GlyphHeight();
            // The pen itself keeps its fraction and only the glyph's place is rounded, so rounding
            // errors do not add up along the line.
            const int left = static_cast<int>(std::lround(pen)) + info.minX;
            const int top = static_cast<int>(std::lround(baseline)) - info.maxY;
            // A glyph without a picture, such as a space, has nothing to copy but still moves the
            // pen below.
            if (info.uvMax.x > info.uvMin.x) {
                for (int y = 0; y < gh; ++y) {
                    const int py = top + y;
                    if (py < clip.y || py >= clip.y + clip.height || py < 0 || py >= c.height) {
                        continue;
                    }
                    for (int x = 0; x < gw; ++x) {
                        const int px = left + x;
                        if (px < clip.x || px >= clip.x + clip.width || px < 0 || px >= c.width) {
                            continue;
                        }
                        const uint8_t cover = atlas.Coverage()[static_cast<size_t>(ay + y) * size + ax + x];
                        // The atlas holds only coverage; the colour comes from the text, and its
                        // own alpha is multiplied in by Blend.
                        c.Blend(px, py, ink, static_cast<float>(cover) / 255.0f);
                    }
                }
            }
            pen += static_cast<float>(info.advance) * ratio;
        }
        // Lines grow with the text but never drop below one pixel: size 14 at scale 1 gives 1,
        // size 28 at scale 2 gives 4. They run from the start of the text to where the pen
        // stopped, so they match the glyphs drawn.
        const float thickness = std::max(1.0f, c.scale * static_cast<float>(font->size) / 14.0f);
        const float start = c.X(static_cast<float>(pos.x));
        if (font->underline) {
            FillBox(c, {start, baseline + thickness, pen - start, thickness}, {}, ink);
        }
        if (font->lineThrough) {
            FillBox(c, {start, baseline - cssAscent * c.scale * 0.35f, pen - start, thickness}, {}, ink);
        }
    }

    // Multiplies before dividing, since this is integer arithmetic: 12 points give 1152 / 72 = 16
    // pixels, and 10 points give 960 / 72 = 13, the fraction being dropped.
    int pt_to_px(int pt) const override { return pt * 96 / 72; }
    int get_default_font_size() const override { return 16; }
    const litehtml::tchar_t* get_default_font_name() const override { return "sans-serif"; }

    void draw_list_marker(litehtml::uint_ptr /*hdc*/, const litehtml::list_marker& marker) override {
        Canvas& c = *canvas;
        const Engine::Rect box = c.Box(marker.pos);
        const float r = std::min(box.width, box.height) / 2;
        Corners round;
        // A radius of half the shorter side turns the marker's box into a disc. Only the square
        // type keeps sharp corners; every other type that arrives here is drawn as a disc.
        std::fill(std::begin(round.r), std::end(round.r),
                  marker.marker_type == litehtml::list_style_type_square ? 0.0f : r);
        FillBox(c, box, round, ToColor(marker.color));
    }

    void load_image(const litehtml::tchar_t* src, const litehtml::tchar_t* /*baseurl*/, bool /*redraw*/) override {
        // Only warms the cache, so the file is read or the request is sent before the picture's
        // size or pixels are needed.
        Image(src);
    }

    void get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t* /*baseurl*/,
                        litehtml::size& sz) override {
        // A picture that has not arrived reports 0 by 0. When it does arrive, Arrived runs the
        // layout again with the true size.
        const Picture& picture = Image(src);
        sz.width = picture.width;
        sz.height = picture.height;
    }

    // Paints the colour first and then the picture over it. This is the only callback that puts
    // pictures on the canvas.
    void draw_background(litehtml::uint_ptr /*hdc*/, const litehtml::background_paint& bg) override {
        Canvas& c = *canvas;
        const Engine::Rect clip = c.Box(bg.clip_box);
        const Corners corners = CornersOf(bg.border_radius, c.scale);
        if (bg.color.alpha > 0) {
            // The shape and its corners follow the border box, while the clip box only limits
            // which pixels are touched.
            FillBox(c, c.Box(bg.border_box), corners, ToColor(bg.color), &clip);
        }
        if (bg.image.empty() || bg.image_size.width <= 0 || bg.image_size.height <= 0) {
            return;
        }
        const Engine::Texture2D* image = Image(bg.image).texture.get();
        if (!image || image->Width() <= 0 || image->Height() <= 0) {
            return;
        }
        const bool repeatX =
            bg.repeat == litehtml::background_repeat_repeat || bg.repeat == litehtml::background_repeat_repeat_x;
        const bool repeatY =
            bg.repeat == litehtml::background_repeat_repeat || bg.repeat == litehtml::background_repeat_repeat_y;
        const float w = bg.image_size.width * c.scale;
        const float h = bg.image_size.height * c.scale;
        const float x0 = c.X(static_cast<float>(bg.position_x));
        const float y0 = c.Y(static_cast<float>(bg.position_y));
        const Engine::Rect area = c.Box(bg.border_box);
        const Engine::Rect within = c.Clip();
        // The picture has two limits at once: the background's own clip box and the clip stack of
        // the canvas. The 0 and the canvas size in these bounds are what let the loop below write
        // rows directly.
        const int ix0 = std::max({0, static_cast<int>(std::floor(clip.x)), static_cast<int>(within.x)});
        const int iy0 = std::max({0, static_cast<int>(std::floor(clip.y)), static_cast<int>(within.y)});
        const int ix1 = std::min(
            {c.width, static_cast<int>(std::ceil(clip.x + clip.width)), static_cast<int>(within.x + within.width)});
        const int iy1 = std::min(
            {c.height, static_cast<int>(std::ceil(clip.y + clip.height)), static_cast<int>(within.y + within.height)});
        // Position and size are rounded to whole pixels once, so repeated tiles are all equally
        // wide and meet without seams.
        const int dw = std::max(1, static_cast<int>(std::lround(w)));
        const int dh = std::max(1, static_cast<int>(std::lround(h)));
        const std::vector<Color32>& scaled = Scaled(bg.image, *image, dw, dh);
        const int left = static_cast<int>(std::lround(x0));
        const int top = static_cast<int>(std::lround(y0));
        // The % operator keeps the sign of a negative value, so the size is added back: for -3 in
        // a tile of 10, -3 % 10 is -3, then 7, the right column of the tile to the left.
        const auto wrap = [](int value, int size) { return ((value % size) + size) % size; };
        for (int y = iy0; y < iy1; ++y) {
            int sy = y - top;
            if (repeatY) {
                sy = wrap(sy, dh);
            } else if (sy < 0 || sy >= dh) {
                continue;
            }
            const Color32* source = scaled.data() + static_cast<size_t>(sy) * dw;
            Color32* row = c.pixels.data() + static_cast<size_t>(y) * c.width;
            for (int x = ix0; x < ix1; ++x) {
                int sx = x - left;
                if (repeatX) {
                    sx = wrap(sx, dw);
                } else if (sx < 0 || sx >= dw) {
                    continue;
                }
                const Color32 pixel = source[sx];
                // Rounding is measured against the border box, so a picture is cut by the same
                // corners as the colour beneath it.
                const float cover = corners.Any() ? Inside(area, corners, x + 0.5f, y + 0.5f) : 1.0f;
                if (pixel.a == 255 && cover >= 1) {
                    row[x] = pixel;
                } else {
                    c.Blend(x, y, pixel, cover);
                }
            }
        }
    }

    /// A picture resampled to `width` × `height` pixels, rows from the top; made once for each size it is drawn at.
    const std::vector<Color32>& Scaled(const std::string& src, const Engine::Texture2D& image, int width, int height) {
        // Arrived drops entries by the part of this key up to and including the "@", so the two
        // places must agree on its form.
        const std::string key = src + "@" + std::to_string(width) + "x" + std::to_string(height);
        if (const auto found = scaledImages.find(key); found != scaledImages.end()) {
            return found->second;
        }
        const auto pixels = image.Pixels();  // Rows from the bottom.
        const int iw = image.Width();
        const int ih = image.Height();
        std::vector<Color32> out(static_cast<size_t>(width) * height);
        // Bilinear, weighted by coverage so that transparent pixels do not darken the edges.
        for (int y = 0; y < height; ++y) {
            // Maps pixel centres to pixel centres and turns the rows over. Shrinking 4 rows to 2,
            // the top output row gives (1 - 0.25) * 4 - 0.5 = 2.5, so it mixes rows 2 and 3 from
            // the bottom, the upper two. The clamp keeps the outermost samples on the picture.
            const float fy = std::clamp((1.0f - (static_cast<float>(y) + 0.5f) / height) * ih - 0.5f, 0.0f,
                                        static_cast<float>(ih - 1));
            const int y0 = static_cast<int>(fy);
            const int y1 = std::min(y0 + 1, ih - 1);
            const float ty = fy - static_cast<float>(y0);
            for (int x = 0; x < width; ++x) {
                const float fx =
                    std::clamp((static_cast<float>(x) + 0.5f) / width * iw - 0.5f, 0.0f, static_cast<float>(iw - 1));
                const int x0 = static_cast<int>(fx);
                const int x1 = std::min(x0 + 1, iw - 1);
                const float tx = fx - static_cast<float>(x0);
                const Color32 p[4] = {
                    pixels[static_cast<size_t>(y0) * iw + x0], pixels[static_cast<size_t>(y0) * iw + x1],
                    pixels[static_cast<size_t>(y1) * iw + x0], pixels[static_cast<size_t>(y1) * iw + x1]};
                // The four shares add up to 1. At the last row or column both neighbours are the
                // same pixel, so nothing is read past the end.
                const float weight[4] = {(1 - tx) * (1 - ty), tx * (1 - ty), (1 - tx) * ty, tx * ty};
                float alpha = 0, r = 0, g = 0, b = 0;
                for (int i = 0; i < 4; ++i) {
                    // Colours are summed by weight times alpha and later divided by the same sum.
                    // Mixing opaque red half and half with transparent black gives red 255 at
                    // alpha 128, where a plain average would give a dark red of about 128.
                    const float wa = weight[i] * p[i].a;
                    alpha += wa;
                    r += wa * p[i].r;
                    g += wa * p[i].g;
                    b += wa * p[i].b;
                }
                if (alpha > 0) {
                    out[static_cast<size_t>(y) * width + x] = {
                        static_cast<uint8_t>(std::clamp(r / alpha + 0.5f, 0.0f, 255.0f)),
                        static_cast<uint8_t>(std::clamp(g / alpha + 0.5f, 0.0f, 255.0f)),
                        static_cast<uint8_t>(std::clamp(b / alpha + 0.5f, 0.0f, 255.0f)),
                        static_cast<uint8_t>(std::clamp(alpha + 0.5f, 0.0f, 255.0f))};
                }
            }
        }
        return scaledImages.emplace(key, std::move(out)).first->second;
    }

    void draw_borders(litehtml::uint_ptr /*hdc*/, const litehtml::borders& borders, const litehtml::position& drawPos,
                      bool /*root*/) override {
        Canvas& c = *canvas;
        const Engine::Rect outer = c.Box(drawPos);
        const Corners corners = CornersOf(borders.radius, c.scale);
        // A side styled none or hidden counts as width 0, whatever width it states. All remaining
        // styles are painted as solid lines.
        const auto width = [&](const litehtml::border& b) {
            return b.style == litehtml::border_style_none || b.style == litehtml::border_style_hidden
                       ? 0.0f
                       : static_cast<float>(b.width) * c.scale;
        };
        const float wl = width(borders.left), wt = width(borders.top), wr = width(borders.right),
                    wb = width(borders.bottom);
        if (wl <= 0 && wt <= 0 && wr <= 0 && wb <= 0) {
            return;
        }
        const Engine::Rect inner{outer.x + wl, outer.y + wt, std::max(0.0f, outer.width - wl - wr),
                                 std::max(0.0f, outer.height - wt - wb)};
        // The inner curve is tighter than the outer one by the thicker of the two sides that meet
        // there: a radius of 8 between sides of 2 and 3 leaves 5. When the sides are thicker than
        // the radius, the inner corner is square.
        Corners innerCorners = corners;
        innerCorners.r[0] = std::max(0.0f, corners.r[0] - std::max(wl, wt));
        innerCorners.r[1] = std::max(0.0f, corners.r[1] - std::max(wr, wt));
        innerCorners.r[2] = std::max(0.0f, corners.r[2] - std::max(wr, wb));
        innerCorners.r[3] = std::max(0.0f, corners.r[3] - std::max(wl, wb));
        const Engine::Rect clip = c.Clip();
        const int ix0 = std::max({0, static_cast<int>(std::floor(outer.x)), static_cast<int>(clip.x)});
        const int iy0 = std::max({0, static_cast<int>(std::floor(outer.y)), static_cast<int>(clip.y)});
        const int ix1 = std::min(
            {c.width, static_cast<int>(std::ceil(outer.x + outer.width)), static_cast<int>(clip.x + clip.width)});
        const int iy1 = std::min(
            {c.height, static_cast<int>(std::ceil(outer.y + outer.height)), static_cast<int>(clip.y + clip.height)});
        // Well inside the inner box nothing of the border shows.
        const float round = std::max({innerCorners.r[0], innerCorners.r[1], innerCorners.r[2], innerCorners.r[3]}) + 1;
        for (int y = iy0; y < iy1; ++y) {
            const float py = static_cast<float>(y) + 0.5f;
            // Rows level with a rounded inner corner are left out, because there the border
            // reaches further in than its straight edge. Only in the other rows may the middle be
            // skipped.
            const bool innerRow = py > inner.y + round && py < inner.y + inner.height - round;
            for (int x = ix0; x < ix1; ++x) {
                const float px = static_cast<float>(x) + 0.5f;
                if (innerRow && px > inner.x + 1 && px < inner.x + inner.width - 1) {
                    // Jumps to just before the right side; the extra 1 makes up for the loop's own
                    // step. The max prevents going back: with the inner edge less 1 at 97.6, pixel
                    // 97 would otherwise be sent to 96, step to 97 again and never get on.
                    x = std::max(x, static_cast<int>(inner.x + inner.width - 1) - 1);
                    continue;
                }
                // What lies inside the outer shape but outside the inner one. Being a product of
                // shares, it smooths both rims of the border at once.
                const float ring = Inside(outer, corners, px, py) * (1.0f - Inside(inner, innerCorners, px, py));
                if (ring <= 0) {
                    continue;
                }
                // The side the pixel belongs to: the one whose inner edge it lies furthest beyond.
                const float dl = wl > 0 ? (inner.x - px) / wl : -1e9f;
                const float dt = wt > 0 ? (inner.y - py) / wt : -1e9f;
                const float dr = wr > 0 ? (px - inner.x - inner.width) / wr : -1e9f;
                const float db = wb > 0 ? (py - inner.y - inner.height) / wb : -1e9f;
                const float most = std::max({dl, dt, dr, db});
                const litehtml::border& side = most == dl   ? borders.left
                                               : most == dt ? borders.top
                                               : most == dr ? borders.right
                                                            : borders.bottom;
                c.Blend(x, y, ToColor(side.color), ring);
            }
        }
    }

    void set_caption(const litehtml::tchar_t* /*caption*/) override {}
    void set_base_url(const litehtml::tchar_t* /*base_url*/) override {}
    void link(const std::shared_ptr<litehtml::document>& /*doc*/, const litehtml::element::ptr& /*el*/) override {}
    void on_anchor_click(const litehtml::tchar_t* /*url*/, const litehtml::element::ptr& /*el*/) override {}
    void set_cursor(const litehtml::tchar_t* /*cursor*/) override {}

    // Changes the case of the ASCII letters only; accented and non-Latin letters pass through as
    // they are. For capitals at the start of words, only a space begins a new word, so
    // "well-known" becomes "Well-known".
    void transform_text(litehtml::tstring& text, litehtml::text_transform tt) override {
        std::u32string wide = Engine::Utf::ToUtf32(text);
        const auto upper = [](char32_t ch) { return ch >= U'a' && ch <= U'z' ? ch - 32 : ch; };
        const auto lower = [](char32_t ch) { return ch >= U'A' && ch <= U'Z' ? ch + 32 : ch; };
        bool wordStart = true;
        for (char32_t& ch : wide) {
            if (tt == litehtml::text_transform_uppercase) {
                ch = upper(ch);
            } else if (tt == litehtml::text_transform_lowercase) {
                ch = lower(ch);
            } else if (tt == litehtml::text_transform_capitalize && wordStart) {
                ch = upper(ch);
            }
            wordStart = ch == U' ';
        }
        text = Engine::Utf::ToUtf8(wide);
    }

    void import_css(litehtml::tstring& text, const litehtml::tstring& url, litehtml::tstring& /*baseurl*/) override {
        // A refused reference leaves the text as it was passed in, whereas an accepted file that
        // cannot be read makes it empty.
        if (const auto file = LocalFile(folder, url); !file.empty()) {
            text = ReadFile(file);
        }
    }

    void set_clip(const litehtml::position& pos, const litehtml::border_radiuses& /*radius*/, bool /*valid_x*/,
                  bool /*valid_y*/) override {
        // Turned into pixels at once, with the scale and scroll of the current draw. Each push is
        // undone by one del_clip, in reverse order.
        canvas->clips.push_back(canvas->Box(pos));
    }
    void del_clip() override {
        if (!canvas->clips.empty()) {
            canvas->clips.pop_back();
        }
    }

    // The view itself, from the page's origin: the scroll is applied only when drawing, so the
    // layout does not depend on it.
    void get_client_rect(litehtml::position& client) const override { client = {0, 0, cssWidth, cssHeight}; }

    std::shared_ptr<litehtml::element> create_element(const litehtml::tchar_t* /*tag*/,
                                                      const litehtml::string_map& /*attributes*/,
                                                      const std::shared_ptr<litehtml::document>& /*doc*/) override {
        return nullptr;  // The usual elements; a <video> is a plain box that the view fills.
    }

    void get_media_features(litehtml::media_features& media) const override {
        media.type = litehtml::media_type_screen;
        media.width = media.device_width = cssWidth;
        media.height = media.device_height = cssHeight;
        media.color = 8;
        media.monochrome = 0;
        media.color_index = 256;
        media.resolution = 96;
    }

    void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override {
        language = "en";
        culture.clear();
    }
};

// All the state behind the view. Members are destroyed in reverse order, so the document has to
// stay declared after the context and the container: it holds pointers to both and still calls the
// container while it is being taken down.
struct HtmlView::Impl {
    litehtml::context context;
    PageContainer container;
    litehtml::document::ptr document;
    // Both lists are rebuilt by every layout, in document order, and refer to nothing in the
    // document.
    std::vector<PageTarget> targets;
    std::vector<PageVideo> videos;
    int contentHeight = 0;

    // Pictures from the network. Their answers come back on the main thread, where the page also goes away, so
    // the life token tells them whether the page is still there; the load number, whether it is the same page.
    std::shared_ptr<int> life = std::make_shared<int>(0);
    // Goes up by one with each Load. A request carries the number it was started under, so an
    // answer can be matched to its page.
    uint64_t loadNumber = 0;
    // Counts requests started for the present page and is held against the limit; it does not go
    // down when they finish, unlike the count of those under way.
    int picturesAsked = 0;
    int picturesUnderWay = 0;
    std::function<void()> pictureArrived;

    // Starts one request on a worker. Image remembers each address it has asked for, so a refused
    // picture is warned about once and then stays empty for this page.
    void Fetch(const std::string& src) {
        if (picturesAsked >= kMaxNetworkPictures) {
            Engine::Console::Warning("The page asks for more than {} pictures from the network; {} stays empty.",
                                     kMaxNetworkPictures, src);
            return;
        }
        ++picturesAsked;
        ++picturesUnderWay;
        Engine::Net::HttpRequest request;
        request.url = src;
        request.maxBodyBytes = kMaxNetworkPictureBytes;
        request.timeoutMs = kNetworkPictureTimeoutMs;
        // The worker gets its own copy of the request and touches nothing of the page. It carries
        // the bare pointer along, but that is used only in the posted task, after the token shows
        // that the object still exists.
        Engine::Net::NetWorkers::Run([request, alive = std::weak_ptr<int>(life), self = this, load = loadNumber] {
            auto answer = std::make_shared<Engine::Net::HttpResponse>(Engine::Net::Http::Perform(request));
            Engine::Scheduler::Post([answer, alive, self, load, src = request.url] {
                if (!alive.expired()) {
                    self->Arrived(load, src, *answer);
                }
            });
        });
    }

    void Arrived(uint64_t load, const std::string& src, const Engine::Net::HttpResponse& answer) {
        // This test has to come before the count goes down: Load has already set the count to 0,
        // so a late answer for the former page would take it below zero.
        if (load != loadNumber) {
            return;  // For a page shown before this one.
        }
        --picturesUnderWay;
        // On failure the empty entry stays and the layout remains as it was, so the arrival
        // callback is not called either. The count of pictures under way has gone down all the
        // same.
        if (!answer.Ok()) {
            Engine::Console::Warning("The page's picture {} did not arrive: {}", src,
                                     answer.message.empty() ? "status " + std::to_string(answer.status)
                                                            : answer.message);
            return;
        }
        auto texture = std::make_unique<Engine::Texture2D>();
        const auto* bytes = reinterpret_cast<const uint8_t*>(answer.body.data());
        if (!texture->LoadImage({bytes, answer.body.size()})) {
            Engine::Console::Warning("The page's picture {} is no picture it can show.", src);
            return;
        }
        // Fills the empty entry that Image left under this address, from where layout and drawing
        // will now find it.
        PageContainer::Picture& picture = container.images[src];
        picture.width = texture->Width();
        picture.height = texture->Height();
        picture.texture = std::move(texture);
        std::erase_if(container.scaledImages, [&](const auto& entry) { return entry.first.starts_with(src + "@"); });
        // Its own size may move what follows it.
        Layout();
        // Called last, so that the callback already sees the new height, targets and count of
        // pictures under way.
        if (pictureArrived) {
            pictureArrived();
        }
    }

    // Needs a document. The order matters: rendering gives the elements their places, and only
    // then are the height and the boxes worth reading. Clearing the targets also makes pointers
    // got from TargetAt invalid.
    void Layout() {
        document->render(container.cssWidth);
        // A page shorter than the view still counts as one view high.
        contentHeight = std::max(container.cssHeight, document->height());
        targets.clear();
        videos.clear();
        Collect(document->root());
    }

    /// The element's border box: the content box that litehtml places, with padding and border.
    static Engine::Rect BorderBox(const litehtml::element::ptr& element) {
        const litehtml::position placed = element->get_placement();
        const int left = element->padding_left() + element->border_left();
        const int top = element->padding_top() + element->border_top();
        return {static_cast<float>(placed.x - left), static_cast<float>(placed.y - top),
                static_cast<float>(placed.width + left + element->padding_right() + element->border_right()),
                static_cast<float>(placed.height + top + element->padding_bottom() + element->border_bottom())};
    }

    /// Where a finger finds the element: its own box and those of everything inside it, for an inline link
    /// around a picture has no box of its own to speak of.
    static Engine::Rect TapBox(const litehtml::element::ptr& element) {
        // Grows the box over all visible descendants, level by level. Empty boxes are kept out of
        // the union, as their position would stretch it towards a place where nothing is shown; if
        // the element's own box is empty, the first real child box takes its place.
        Engine::Rect box = BorderBox(element);
        for (size_t i = 0; i < element->get_children_count(); ++i) {
            const auto child = element->get_child(static_cast<int>(i));
            if (!child->is_visible()) {
                continue;
            }
            const Engine::Rect inner = TapBox(child);
            if (inner.width <= 0 || inner.height <= 0) {
                continue;
            }
            if (box.width <= 0 || box.height <= 0) {
                box = inner;
                continue;
            }
            const float x0 = std::min(box.x, inner.x), y0 = std::min(box.y, inner.y);
            const float x1 = std::max(box.x + box.width, inner.x + inner.width);
            const float y1 = std::max(box.y + box.height, inner.y + inner.height);
            box = {x0, y0, x1 - x0, y1 - y0};
        }
        return box;
    }

    // Visits an element before its children, so targets end up in document order, on which
    // TargetAt depends. An element without a visible box adds nothing itself, but its children are
    // still looked at.
    void Collect(const litehtml::element::ptr& element) {
        const char* tag = element->get_tagName();
        const auto attribute = [&](const char* name) -> const char* { return element->get_attr(name); };
        const bool target = attribute("data-close") || attribute("data-platform-id") || attribute("data-href") ||
                            (tag && std::string_view(tag) == "a" && attribute("href"));
        const Engine::Rect box = target ? TapBox(element) : BorderBox(element);
        const char* id = attribute("id");
        if (element->is_visible() && box.width > 0 && box.height > 0) {
            // The first match wins, so each element gives at most one target: closing comes before
            // a game, a game before data-href, and data-href before the plain href of a link.
            if (attribute("data-close")) {
                targets.push_back({PageTarget::Kind::Close, {}, id ? id : "", box});
            } else if (const char* game = attribute("data-platform-id")) {
                targets.push_back({PageTarget::Kind::Game, game, id ? id : "", box});
            } else if (const char* href = attribute("data-href")) {
                targets.push_back({PageTarget::Kind::Link, href, id ? id : "", box});
            } else if (tag && std::string_view(tag) == "a" && attribute("href")) {
                targets.push_back({PageTarget::Kind::Link, attribute("href"), id ? id : "", box});
            }
            if (tag && std::string_view(tag) == "video") {
                const char* src = attribute("src");
                // loop and muted count by being present, as is usual in HTML: loop="false" still
                // loops.
                videos.push_back(
                    {src ? src : "", id ? id : "", attribute("loop") != nullptr, attribute("muted") != nullptr, box});
            }
        }
        for (size_t i = 0; i < element->get_children_count(); ++i) {
            Collect(element->get_child(static_cast<int>(i)));
        }
    }
};

HtmlView::HtmlView() : impl_(std::make_unique<Impl>()) {
    // The base style has to be in the context before the first document is created from it.
    impl_->context.load_master_stylesheet(kBaseStyle);
    // The bare pointer cannot outlive its object, because the container that holds this function
    // is itself part of Impl.
    impl_->container.fetch = [impl = impl_.get()](const std::string& src) { impl->Fetch(src); };
}

// Defined here, where Impl is a complete type; the unique_ptr could not delete it otherwise.
HtmlView::~HtmlView() = default;

// Replaces the page. Everything of the former one is dropped first, and folder and size are set
// before parsing, because the parser already asks the container for style sheets, fonts and
// pictures. On false there is no document, and Draw then gives a plain white view.
bool HtmlView::Load(std::string_view html, const std::filesystem::path& folder, int cssWidth, int cssHeight) {
    Impl& s = *impl_;
    s.container.folder = folder;
    s.container.cssWidth = cssWidth;
    s.container.cssHeight = cssHeight;
    s.container.images.clear();
    s.container.scaledImages.clear();
    s.targets.clear();
    s.videos.clear();
    s.document.reset();
    ++s.loadNumber;  // Pictures still on their way belong to the page before.
    s.picturesAsked = 0;
    s.picturesUnderWay = 0;
    // Text without a single tag, the empty string included, is turned down before it reaches the
    // parser.
    if (html.find('<') == std::string_view::npos) {
        return false;
    }
    // The parser wants a string that ends in a zero, which a string_view does not promise.
    const std::string text(html);
    s.document = litehtml::document::createFromUTF8(text.c_str(), &s.container, &s.context);
    if (!s.document || !s.document->root()) {
        s.document.reset();
        return false;
    }
    s.Layout();
    return true;
}

void HtmlView::SetPictureArrived(std::function<void()> arrived) {
    // Kept across loads, so it needs to be set only once; it reports pictures of whichever page is
    // then shown.
    impl_->pictureArrived = std::move(arrived);
}

int HtmlView::PicturesUnderWay() const {
    return impl_->picturesUnderWay;
}

int HtmlView::CssWidth() const {
    return impl_->container.cssWidth;
}

int HtmlView::CssHeight() const {
    return impl_->container.cssHeight;
}

int HtmlView::ContentHeight() const {
    return impl_->contentHeight;
}

// Paints the part of the page that starts at the given scroll. The texture takes its size from the
// view and the scale, not from the page's height: 360 by 640 at scale 2 gives 720 by 1280. Though
// const, it can add to the container's picture caches.
void HtmlView::Draw(Engine::Texture2D& into, float scale, float scroll) const {
    Impl& s = *impl_;
    Canvas canvas;
    canvas.scale = scale;
    canvas.scroll = scroll;
    canvas.width = std::max(1, static_cast<int>(std::lround(s.container.cssWidth * scale)));
    canvas.height = std::max(1, static_cast<int>(std::lround(s.container.cssHeight * scale)));
    // The page's own background (the root's, or else the body's) covers the whole view, below the page's end too.
    Color32 paper{255, 255, 255, 255};
    if (s.document) {
        // The root's colour counts unless it is missing or wholly transparent, and then the body's
        // is tried. With neither, the paper is white.
        const litehtml::background* back = s.document->root()->get_background(true);
        if (!back || back->m_color.alpha == 0) {
            if (const auto body = s.document->root()->select_one("body")) {
                back = body->get_background(true);
            }
        }
        if (back && back->m_color.alpha > 0) {
            paper = ToColor(back->m_color);
            // Even a translucent page colour becomes solid. Every pixel thus starts opaque and
            // blending keeps it so, which makes the finished picture opaque throughout.
            paper.a = 255;
        }
    }
    canvas.pixels.assign(static_cast<size_t>(canvas.width) * canvas.height, paper);
    if (s.document) {
        // The canvas is a local variable, so the container's pointer is taken back right after
        // drawing; left in place it would point to a dead object.
        s.container.canvas = &canvas;
        // The clip is in page coordinates, so it moves down with the scroll, while the document is
        // drawn at (0, 0): Canvas::Y subtracts the scroll, and an offset here would count it
        // twice.
        const litehtml::position clip(0, static_cast<int>(scroll), s.container.cssWidth, s.container.cssHeight);
        s.document->draw(0, 0, 0, &clip);
        s.container.canvas = nullptr;
    }
    // Our pictures keep their rows from the bottom.
    std::vector<Color32> flipped(canvas.pixels.size());
    // Row 0 of the canvas, the top, goes to the last row of the texture.
    for (int y = 0; y < canvas.height; ++y) {
        std::copy_n(canvas.pixels.begin() + static_cast<ptrdiff_t>(y) * canvas.width, canvas.width,
                    flipped.begin() + static_cast<ptrdiff_t>(canvas.height - 1 - y) * canvas.width);
    }
    into.Resize(canvas.width, canvas.height);
    into.SetPixels(std::move(flipped));
}

const std::vector<PageTarget>& HtmlView::Targets() const {
    return impl_->targets;
}

const std::vector<PageVideo>& HtmlView::Videos() const {
    return impl_->videos;
}

// The point is in CSS pixels of the page, not of the view, so the caller has to add the scroll.
// The result is null when nothing is hit, and otherwise points into the target list, so it is good
// only until the next layout or Load.
const PageTarget* HtmlView::TargetAt(Engine::Vec2 cssPoint) const {
    // Later targets in document order lie inside or over earlier ones.
    const PageTarget* hit = nullptr;
    for (const auto& target : impl_->targets) {
        if (target.box.Contains(cssPoint)) {
            hit = &target;
        }
    }
    return hit;
}

// Lists each game once, in the order of its first target that meets the view, even if several
// elements lead to it. A target only partly scrolled into view counts too.
std::vector<std::string> HtmlView::GamesInView(float scroll) const {
    const Engine::Rect view{0, scroll, static_cast<float>(CssWidth()), static_cast<float>(CssHeight())};
    std::vector<std::string> games;
    for (const auto& target : impl_->targets) {
        if (target.kind == PageTarget::Kind::Game && target.box.Overlaps(view) &&
            std::find(games.begin(), games.end(), target.address) == games.end()) {
            games.push_back(target.address);
        }
    }
    return games;
}

// Applies the same rule the page's own pictures and style sheets go by, so callers resolve a
// reference such as a video's to the same file.
std::filesystem::path HtmlView::PageFile(const std::filesystem::path& folder, std::string_view reference) {
    return LocalFile(folder, reference);
}

bool HtmlView::IsNetworkPicture(std::string_view reference) {
    const auto startsWith = [reference](std::string_view scheme) {
        return reference.size() > scheme.size() &&
               std::equal(scheme.begin(), scheme.end(), reference.begin(),
                          [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
    };
    return startsWith("http://") || startsWith("https://");
}

std::string HtmlView::Substitute(std::string page, std::string_view substitutions) {
    for (const auto& [key, value] : ParseFlatJson(substitutions)) {
        // An empty key is found at every position, so it would put its value in everywhere; it is
        // passed over.
        if (key.empty()) {
            continue;
        }
        // Searching goes on after the inserted value, so a value that contains its own key does
        // not loop for ever: replacing "A" by "AA" in "A-A" gives "AA-AA". Pairs are applied one
        // after another, so a later key is also replaced inside the values put in by earlier ones.
        for (size_t at = page.find(key); at != std::string::npos; at = page.find(key, at + value.size())) {
            page.replace(at, key.size(), value);
        }
    }
    return page;
}

}  // namespace StandIns
