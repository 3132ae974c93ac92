/*
 * Connects a label controller to a TextMesh in the scene. The controller works against the nested
 * Drawing, which answers its questions from the component and writes text, font and scale back to
 * the mesh. Box sizes are kept in local units but reach the controller divided by the default
 * character scale, and the scale it picks is multiplied by that same value. Enabling the component
 * first fills the unset defaults from the mesh, then starts the controller and lets it update if
 * dirty. Destruction detaches the controller again.
 */
#include "framework/localization/localized_mesh_label.hpp"

#include <cfloat>
#include <cmath>

#include "engine/core/type.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/text/utf.hpp"
#include "framework/foundation/log.hpp"

ENGINE_TYPE(Vantorel::Localization::LocalizedMeshLabel, Engine::Component,
            FIELDS(maximumWidth, maximumHeight, defaultCharacterScale, defaultFontSize, labelController));

namespace Vantorel::Localization {
namespace {

constexpr float kFontPixelScale = 0.1f;  ///< Metres a font pixel at character size 1.

}  // namespace

/// The label as its controller sees it: metres at character size 1.
class LocalizedMeshLabel::Drawing : public Internal::ILocalizedLabel {
public:
    explicit Drawing(LocalizedMeshLabel& label) : label_(label) {}

    Engine::Event<ILocalizedLabel&>& FontChanged() override { return fontChanged_; }
    // Dividing here and multiplying in ApplyScale cancel out. With maximumWidth 3 and
    // defaultCharacterScale 0.5 the controller sees a width of 6; if it then applies scale 0.8,
    // the mesh gets character size 0.4.
    float MaximumWidth() const override { return label_.maximumWidth / label_.defaultCharacterScale; }
    float MaximumHeight() const override { return label_.maximumHeight / label_.defaultCharacterScale; }
    float LineSpacing() const override { return label_.LineSpacing(); }
    int32_t FontSize() const override { return label_.FontSize(); }
    bool Resize() const override { return true; }
    bool IsActive() const override { return label_.IsActiveAndEnabled(); }
    bool SupportRichText() const override {
        auto* mesh = label_.MeshText();
        return mesh && mesh->richText;
    }
    bool AlwaysApplyBiDi() const override { return label_.labelController.AlwaysApplyBiDi(); }
    void SetAlwaysApplyBiDi(bool value) override { label_.labelController.SetAlwaysApplyBiDi(value); }
    Engine::Font* Font() const override {
        auto* mesh = label_.MeshText();
        return mesh ? &mesh->GetFont() : nullptr;
    }
    void SetFont(Engine::Font* font) override {
        // Used for fonts the controller picks, so unlike LocalizedMeshLabel::SetFont it leaves the
        // initial font alone. Both events run before the switch, so a handler that reads the font
        // still gets the previous one.
        if (font != Font()) {
            fontChanged_.Raise(*this);
            label_.FontChanged.Raise(label_);
            label_.SwitchFont(font);
        }
    }
    Engine::FontStyle FontStyle() const override {
        auto* mesh = label_.MeshText();
        return mesh ? mesh->fontStyle : Engine::FontStyle::Normal;
    }
    const Engine::Object* Context() const override { return &label_.object(); }
    float FontPixelScale() const override { return kFontPixelScale; }
    void ApplyScale(float scale) override {
        if (auto* mesh = label_.MeshText()) {
            mesh->characterSize = label_.defaultCharacterScale * scale;
        }
    }
    void SetText(const std::string& text) override {
        if (auto* mesh = label_.MeshText()) {
            mesh->text = text;
        }
    }
    void Updated() override { label_.UpdatedInternal(); }

private:
    LocalizedMeshLabel& label_;
    Engine::Event<ILocalizedLabel&> fontChanged_;
};

LocalizedMeshLabel::LocalizedMeshLabel() : drawing_(std::make_unique<Drawing>(*this)) {}

LocalizedMeshLabel::~LocalizedMeshLabel() {
    // drawing_ is declared after labelController and is therefore destroyed before it.
    // Deinitializing in the destructor body detaches the controller while the drawing still
    // exists.
    labelController.Deinitialize();
}

Engine::TextMesh* LocalizedMeshLabel::MeshText() {
    // The search runs once and its result is kept, even when nothing was found, so a TextMesh
    // added after the first call is not picked up.
    if (!lookedUp_) {
        lookedUp_ = true;
        textMesh_ = GetComponent<Engine::TextMesh>();
    }
    return textMesh_.Get();
}

Engine::Font* LocalizedMeshLabel::GetFont() {
    auto* mesh = MeshText();
    return mesh ? mesh->font : nullptr;
}

void LocalizedMeshLabel::SetFont(Engine::Font* font) {
    if (font == GetFont()) {
        return;
    }
    FontChanged.Raise(*this);
    SwitchFont(font);
    if (auto* mesh = MeshText()) {
        labelController.SetInitialFont(&mesh->GetFont());  // The label's own font from now on; rebuilds.
    }
}

void LocalizedMeshLabel::SwitchFont(Engine::Font* font) {
    auto* mesh = MeshText();
    if (!mesh) {
        return;
    }
    // Size and style are reset first and restored only when the new font is dynamic, so a static
    // font is left with size 0 and Normal style. The font is assigned before Dynamic() is asked,
    // because the answer has to concern the new font.
    mesh->fontSize = 0;
    mesh->fontStyle = Engine::FontStyle::Normal;
    mesh->font = font;
    if (mesh->GetFont().Dynamic()) {
        mesh->fontSize = defaultFontSize;
        mesh->fontStyle = defaultFontStyle;
    }
}

int LocalizedMeshLabel::FontSize() {
    auto* mesh = MeshText();
    if (!mesh) {
        return 0;
    }
    // A mesh size of 0 means no explicit size, and a static font ignores the mesh size; in both
    // cases the font's own size is reported. A dynamic font with mesh size 40 reports 40.
    return mesh->fontSize != 0 && mesh->GetFont().Dynamic() ? mesh->fontSize : mesh->GetFont().FontSize();
}

float LocalizedMeshLabel::LineSpacing() {
    auto* mesh = MeshText();
    return mesh ? mesh->lineSpacing : 1.0f;
}

void LocalizedMeshLabel::SetMaxWidth(float width) {
    // The threshold is the smallest positive float, so this is in effect an inequality test:
    // setting the same width again leaves the label clean. A NaN fails the comparison and is
    // ignored.
    if (std::fabs(width - maximumWidth) >= FLT_TRUE_MIN) {
        maximumWidth = width;
        labelController.MarkDirty();
    }
}

void LocalizedMeshLabel::SetMaxHeight(float height) {
    if (std::fabs(height - maximumHeight) >= FLT_TRUE_MIN) {
        maximumHeight = height;
        labelController.MarkDirty();
    }
}

bool LocalizedMeshLabel::Initialize() {
    if (isInitialized_) {
        return true;
    }
    auto* mesh = MeshText();
    // Must end up positive, because Drawing divides the box by it. It is settled before the mesh
    // check, so it holds a usable value even when initialization fails.
    if (defaultCharacterScale <= 0) {
        defaultCharacterScale = mesh && mesh->characterSize > 0 ? mesh->characterSize : 1.0f;
    }
    if (!mesh) {
        Log::ErrorFormat(this, "{0} has no TextMesh to draw into", Describe());
        return false;
    }
    if (defaultFontSize <= 1) {
        defaultFontSize = mesh->fontSize;
    }
    if (defaultFontStyle == FontStyleNone) {
        defaultFontStyle = mesh->fontStyle;
    }
    const bool dynamic = mesh->GetFont().Dynamic();
    mesh->fontSize = dynamic ? defaultFontSize : 0;
    // Normal gives way to a style set on the mesh: with a stored Normal and a Bold mesh, the
    // default becomes Bold. This has to be read before the mesh style is overwritten below.
    if (defaultFontStyle == Engine::FontStyle::Normal && mesh->fontStyle != Engine::FontStyle::Normal) {
        defaultFontStyle = mesh->fontStyle;
    }
    mesh->fontStyle = dynamic ? defaultFontStyle : Engine::FontStyle::Normal;
    // Comes last because the controller can query the drawing from here on, and its answers depend
    // on the defaults settled above.
    labelController.Initialize(*drawing_);
    isInitialized_ = true;
    return true;
}

void LocalizedMeshLabel::Deinitialize() {
    if (isInitialized_) {
        labelController.Deinitialize();
        isInitialized_ = false;
    }
}

void LocalizedMeshLabel::OnEnable() {
    if (Initialize()) {
        labelController.UpdateIfDirty();
    }
}

void LocalizedMeshLabel::OnDestroy() {
    Deinitialize();
}

}  // namespace Vantorel::Localization
