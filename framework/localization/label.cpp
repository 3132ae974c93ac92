/*
 * Shows UI text whose content a controller decides. The label hands that controller a Drawing,
 * through which it reads the rectangle's size, the font and the flags, and writes back the
 * finished text, font and font size. Changes to size, font or content made here go to the
 * controller, which is marked dirty or given the new value. The label refreshes size_ from its
 * rectangle and Drawing reports it as the limit. Enabling attaches the controller once, and
 * destroying detaches it.
 */
#include "framework/localization/label.hpp"

#include <charconv>
#include <cmath>

#include "engine/core/type.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/text/utf.hpp"
#include "engine/ui/rect_transform.hpp"

ENGINE_ENUM(Vantorel::TextCaseFormat, Raw, UpperCase, LowerCase, SentenceCase, TitleCase);
ENGINE_ENUM(Vantorel::Localization::Internal::LocalizedLabelController::WrapMode, NotAllowed, Allowed);
ENGINE_TYPE(Vantorel::Localization::Internal::LocalizedLabelController, Engine::NoBase,
            FIELDS(wrapMode, useNonLocalizedTextInput, nonLocalizedText, useLanguageFontForNonLocalized,
                   localizedStringKey, parameters, maxWrapLines, caseFormat));
ENGINE_TYPE(Vantorel::UI::Label, Engine::Text, FIELDS(labelController, fitToTransform, defaultFontSize));

namespace Vantorel::UI {
namespace {

// Returns a view into the argument, so that text must outlive the result. For " 42\n" the first
// kept index is 1 and the last is 2, which gives "42"; blank text gives an empty view.
std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

}  // namespace

/// The label as its controller sees it: canvas units, in which a font pixel is one unit.
class Label::Drawing : public Localization::Internal::ILocalizedLabel {
public:
    explicit Drawing(Label& label) : label_(label) {}

    Engine::Event<ILocalizedLabel&>& FontChanged() override { return fontChanged_; }
    float MaximumWidth() const override { return label_.size_.x; }
    float MaximumHeight() const override { return label_.size_.y; }
    float LineSpacing() const override { return label_.lineSpacing; }
    int32_t FontSize() const override { return label_.defaultFontSize; }
    bool Resize() const override { return label_.fitToTransform; }
    bool IsActive() const override { return label_.IsActiveAndEnabled(); }
    bool SupportRichText() const override { return label_.supportRichText; }
    // The flag is kept in the controller itself, so these two calls lead straight back to it.
    bool AlwaysApplyBiDi() const override { return label_.labelController.AlwaysApplyBiDi(); }
    void SetAlwaysApplyBiDi(bool value) override { label_.labelController.SetAlwaysApplyBiDi(value); }
    Engine::Font* Font() const override { return &label_.GetFont(); }
    void SetFont(Engine::Font* font) override {
        // Both events go out before the font is replaced, so listeners run while the label still
        // has the old one. Setting the same font raises nothing.
        if (font != &label_.GetFont()) {
            fontChanged_.Raise(*this);
            label_.FontChanged.Raise(label_);
            label_.Engine::Text::SetFont(font);
        }
    }
    Engine::FontStyle FontStyle() const override { return label_.fontStyle; }
    const Engine::Object* Context() const override { return &label_.object(); }
    float FontPixelScale() const override { return 1; }
    void ApplyScale(float scale) override {
        // Scales from defaultFontSize, not from the current size, so repeated calls do not
        // compound. Rounding down keeps the text within the scale asked for: 32 at 0.7 is 22.4 and
        // becomes 22.
        label_.SetFontSize(static_cast<int>(std::floor(static_cast<float>(label_.defaultFontSize) * scale)));
    }
    // The base class is named on purpose: the label's own SetText takes a translation key and
    // would send the finished text back into the controller.
    void SetText(const std::string& text) override { label_.Engine::Text::SetText(text); }
    void Updated() override { label_.UpdatedInternal(); }

private:
    Label& label_;
    Engine::Event<ILocalizedLabel&> fontChanged_;
};

Label::Label() : drawing_(std::make_unique<Drawing>(*this)) {
    supportRichText = false;
    raycastTarget = false;
}

Label::~Label() {
    // Members are destroyed in reverse order, so drawing_ goes before labelController. The
    // controller has to let go of it here, while both still exist.
    labelController.Deinitialize();
}

void Label::SetDefaultFontSize(int size) {
    if (size != defaultFontSize) {
        defaultFontSize = size;
        labelController.MarkDirty();
    }
}

// GetFont is passed on instead of value because it yields a font even when the label has none of
// its own.
void Label::SetLabelFont(Engine::Font* value) {
    if (value == font) {
        return;
    }
    FontChanged.Raise(*this);
    SetFont(value);
    labelController.SetInitialFont(&GetFont());  // The label's own font from now on; rebuilds.
}

// The whole trimmed text must be a number that fits: "+12" gives 12, while "12 pts", an empty text
// or an overflow gives 0. The plus sign is skipped by hand because from_chars does not accept one.
int32_t Label::ContentInt() const {
    const std::string_view shown = Trimmed(text);
    int32_t value = 0;
    const char* begin = shown.data();
    const char* end = begin + shown.size();
    if (begin != end && *begin == '+') {
        ++begin;
    }
    const auto [at, error] = std::from_chars(begin, end, value);
    return error == std::errc() && at == end && begin != end ? value : 0;
}

void Label::SetContentInt(int32_t value) {
    SetTextDirectly(std::to_string(value));
}

float Label::ContentFloat() const {
    // Any number style under invariant rules: signs, group separators, decimals and exponents.
    std::string plain;
    // Group separators are dropped wherever they stand, so "1,234.5" is parsed as 1234.5.
    for (const char c : Trimmed(text)) {
        if (c != ',') {
            plain += c;
        }
    }
    const char* begin = plain.data();
    const char* end = begin + plain.size();
    if (begin != end && *begin == '+') {
        ++begin;
    }
    float value = 0;
    const auto [at, error] = std::from_chars(begin, end, value);
    return error == std::errc() && at == end && begin != end ? value : 0.0f;
}

void Label::SetContentFloat(float value) {
    char buffer[32];
    // Writes the shortest form that reads back as the same float, whatever the locale. No
    // terminator is added, so the length comes from result.ptr.
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    SetTextDirectly(std::string_view(buffer, static_cast<size_t>(result.ptr - buffer)));
}

void Label::DisableAutoResize() {
    // A label that does not fit itself keeps its authored overflow and best-fit settings.
    if (fitToTransform) {
        horizontalOverflow = Engine::HorizontalWrapMode::Overflow;
        verticalOverflow = Engine::VerticalWrapMode::Overflow;
        resizeTextForBestFit = false;
    }
}

bool Label::Initialize() {
    if (isInitialized_) {
        return true;
    }
    // A label without a font of its own draws in the game's default face.
    const Engine::RectTransform* rect = Engine::RectTransform::Of(object());
    // The size and overflow modes are settled before the controller is attached, so it finds them
    // ready whenever it asks. Without a rectangle the size is zero.
    size_ = rect ? rect->Size() : Engine::Vec2{};
    DisableAutoResize();
    labelController.Initialize(*drawing_);
    isInitialized_ = true;
    return true;
}

void Label::Deinitialize() {
    if (isInitialized_) {
        labelController.Deinitialize();
        isInitialized_ = false;
    }
}

float Label::PreferredWidth() const {
    const float own = Engine::Text::PreferredWidth();
    return fitToTransform ? std::max(labelController.PreferredWidth(), own) : own;
}

float Label::PreferredHeight() const {
    const float own = Engine::Text::PreferredHeight();
    return fitToTransform ? std::max(labelController.PreferredHeight(), own) : own;
}

void Label::CalculateLayoutInputHorizontal() {
    Engine::Text::CalculateLayoutInputHorizontal();
    if (fitToTransform && isInitialized_) {
        labelController.MarkDirty();
    }
}

void Label::CalculateLayoutInputVertical() {
    Engine::Text::CalculateLayoutInputVertical();
    if (fitToTransform && isInitialized_) {
        labelController.MarkDirty();
    }
}

void Label::OnRectTransformDimensionsChange() {
    Engine::Text::OnRectTransformDimensionsChange();
    if (!isInitialized_) {
        return;  // The size is taken when the label is first enabled.
    }
    const Engine::RectTransform* rect = Engine::RectTransform::Of(object());
    // Stored before the controller is marked dirty, so that a rebuild measures against the new
    // rectangle.
    size_ = rect ? rect->Size() : Engine::Vec2{};
    labelController.MarkDirty();
}

void Label::OnEnable() {
    Engine::Text::OnEnable();
    Initialize();
    // Initialize does nothing from the second enabling on, so this call is what picks up changes
    // left pending since then.
    labelController.UpdateIfDirty();
}

void Label::OnDestroy() {
    Engine::Text::OnDestroy();
    Deinitialize();
}

}  // namespace Vantorel::UI
