/*
 * Feeds a text's fields to the text generator, for measuring and for drawing alike. Settings
 * gathers the fields, the box and the canvas scale, and both preferred sizes and Populate pair
 * that with the cached UTF-32 form of the string. The setters dirty the vertices and let the UI
 * system decide whether layout must run again; a write straight to a field does neither.
 */
#include "engine/ui/text.hpp"

#include "engine/core/type.hpp"
#include "engine/scene/loop.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/text/utf.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_system.hpp"

namespace Engine {

ENGINE_ENUM(FontStyle, Normal, Bold, Italic, BoldAndItalic);
ENGINE_ENUM(TextAnchor, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft,
            LowerCenter, LowerRight);
ENGINE_ENUM(HorizontalWrapMode, Wrap, Overflow);
ENGINE_ENUM(VerticalWrapMode, Truncate, Overflow);
ENGINE_TYPE(Text, Graphic,
            FIELDS(text, fontSize, fontStyle, lineSpacing, supportRichText, alignment, horizontalOverflow,
                   verticalOverflow, resizeTextForBestFit, resizeTextMinSize, resizeTextMaxSize));

// The first scene's texts are laid out while it is built: the default font's files are looked up meanwhile. The
// lookup is over before the first frame, so that its worker never runs beside a frame.
ENGINE_ON_LOAD(LoadStage::BeforeFirstScene) {
    Font::PrepareDefault();
}
ENGINE_ON_LOAD(LoadStage::AfterFirstScene) {
    Font::FinishPreparing();
}

Text::Text() {
    // UiSystem::Raycast skips graphics without this, so a text can take pointer hits unless it is
    // cleared.
    raycastTarget = true;
}

void Text::SetText(std::string value) {
    if (value == text) {
        return;
    }
    text = std::move(value);
    SetVerticesDirty();
    UiSystem::ContentChanged(*this);
}

const std::u32string& Text::Codepoints() const {
    // Compares the strings themselves, since `text` is public and may be written without SetText.
    if (converted_ != text) {
        converted_ = text;
        Utf::ToUtf32(text, codepoints_);
    }
    return codepoints_;
}

// Keeps the pointer without owning the font; null goes back to the default one.
void Text::SetFont(Font* value) {
    if (font != value) {
        font = value;
        SetVerticesDirty();
        UiSystem::ContentChanged(*this);
    }
}

void Text::SetFontSize(int size) {
    if (fontSize != size) {
        fontSize = size;
        SetVerticesDirty();
        UiSystem::ContentChanged(*this);
    }
}

TextSettings Text::Settings() const {
    TextSettings s;
    s.font = &GetFont();
    s.fontSize = fontSize;
    s.style = fontStyle;
    s.lineSpacing = lineSpacing;
    s.richText = supportRichText;
    s.alignment = alignment;
    s.horizontalOverflow = horizontalOverflow;
    s.verticalOverflow = verticalOverflow;
    s.bestFit = resizeTextForBestFit;
    s.minSize = resizeTextMinSize;
    s.maxSize = resizeTextMaxSize;
    s.color = Shown();
    // This is the size last laid out, so LayoutNode applies a fitter's new width before it asks
    // for the height.
    const RectTransform* rect = RectTransform::Of(object());
    s.box = rect ? rect->Size() : Vec2{};
    // The outermost canvas sets the scale; glyphs are made at the pixels they cover.
    const Canvas* canvas = nullptr;
    // Runs on to the root, so the last canvas found wins. At a scale of 2, a size of 14 covers 28
    // pixels.
    for (const SceneObject* at = &object(); at; at = at->Parent()) {
        if (const Canvas* found = at->GetComponent<Canvas>()) {
            canvas = found;
        }
    }
    s.pixelsPerUnit = canvas ? canvas->ScaleFactor() : 1.0f;
    return s;
}

float Text::PreferredWidth() const {
    return TextGenerator::PreferredWidth(Codepoints(), Settings());
}
float Text::PreferredHeight() const {
    return TextGenerator::PreferredHeight(Codepoints(), Settings());
}

void Text::Populate(std::vector<UiVertex>& out) const {
    const TextSettings settings = Settings();
    // FontSizeUsed and LineCount read this result; measuring leaves it alone.
    TextGenerator::Generate(Codepoints(), settings, layout_);
    const Engine::Rect& r = Rect().GetRect();
    // Quads are relative to the box's minimum corner: with that at (-50, -10), a quad at (5, 2)
    // lands at (-45, -8).
    const Vec2 origin = r.Min();
    for (const auto& quad : layout_.quads) {
        Quad(out, origin + quad.min, origin + quad.max, quad.uvMin, quad.uvMax, quad.color);
    }
}

}  // namespace Engine
