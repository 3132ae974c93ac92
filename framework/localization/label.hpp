#pragma once
// The UI's text: every text a screen shows goes through a label, which takes a translation key or ready text
// and leaves translating, parameters, letter case, right-to-left order and fitting to its controller. A label
// enabled before the framework has started waits and is drawn as soon as it has.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.hpp"
#include "engine/core/math.hpp"
#include "engine/ui/text.hpp"
#include "framework/foundation/text_utility.hpp"
#include "framework/localization/localized_label_controller.hpp"

namespace Vantorel::UI::Internal {

/// How game code sets a label's text: a key or ready text, with up to three parameters or a list.
class ILabel {
public:
    virtual ~ILabel() = default;
    virtual void SetText(std::string_view key) = 0;
    virtual void SetText(std::string_view key, const std::vector<std::string>& parameters) = 0;
    virtual void SetText(std::string_view key, std::string_view param1) = 0;
    virtual void SetText(std::string_view key, std::string_view param1, std::string_view param2) = 0;
    virtual void SetText(std::string_view key, std::string_view param1, std::string_view param2,
                         std::string_view param3) = 0;
    virtual void SetTextDirectly(std::string_view text) = 0;
    virtual void SetTextDirectly(std::string_view text, const std::vector<std::string>& parameters) = 0;
    virtual void SetTextDirectly(std::string_view text, std::string_view param1) = 0;
    virtual void SetTextDirectly(std::string_view text, std::string_view param1, std::string_view param2) = 0;
    virtual void SetTextDirectly(std::string_view text, std::string_view param1, std::string_view param2,
                                 std::string_view param3) = 0;
    /// Ready text that `compose` puts together from translations, put together again whenever the label is
    /// rebuilt (a change of language above all).
    virtual void SetTextComposed(std::function<std::string()> compose) = 0;
    virtual void SetParameter(int index, std::string_view value) = 0;
    virtual void SetParameters(const std::vector<std::string>& parameters) = 0;
    virtual void SetParameters(std::string_view param1) = 0;
    virtual void SetParameters(std::string_view param1, std::string_view param2) = 0;
    virtual void SetParameters(std::string_view param1, std::string_view param2, std::string_view param3) = 0;
};

/// The `ILabel` family and the controller's settings, written once over a controller; `Owner` provides
/// `Controller()`. Changing a setting redraws the label.
template <class Owner>
class LabelTextSetters : public ILabel {
public:
    using WrapMode = Localization::Internal::LocalizedLabelController::WrapMode;

    WrapMode Wrapping() const { return Settings().wrapMode; }
    void SetWrapping(WrapMode mode) { Change(Controller().wrapMode, mode); }
    bool UseNonLocalizedTextInput() const { return Settings().useNonLocalizedTextInput; }
    void SetUseNonLocalizedTextInput(bool value) { Change(Controller().useNonLocalizedTextInput, value); }
    TextCaseFormat CaseFormat() const { return Settings().caseFormat; }
    void SetCaseFormat(TextCaseFormat format) { Change(Controller().caseFormat, format); }
    const std::string& LocalizedStringKey() const { return Settings().localizedStringKey; }
    void SetLocalizedStringKey(std::string_view key) {
        if (key != Settings().localizedStringKey) {
            Controller().localizedStringKey = std::string(key);
            Controller().MarkDirty();
        }
    }
    const std::string& LocaleKey() const { return LocalizedStringKey(); }
    void SetLocaleKey(std::string_view key) { SetLocalizedStringKey(key); }
    /// The live list; writing replaces it and always redraws.
    std::vector<std::string>& Parameters() { return Controller().parameters; }
    void SetParameterList(std::vector<std::string> parameters) {
        Controller().parameters = std::move(parameters);
        Controller().MarkDirty();
    }

    void SetText(std::string_view key) override { Controller().SetText(key); }
    void SetText(std::string_view key, const std::vector<std::string>& parameters) override {
        Controller().SetText(key, parameters);
    }
    void SetText(std::string_view key, std::string_view p1) override { Controller().SetText(key, List({p1})); }
    void SetText(std::string_view key, std::string_view p1, std::string_view p2) override {
        Controller().SetText(key, List({p1, p2}));
    }
    void SetText(std::string_view key, std::string_view p1, std::string_view p2, std::string_view p3) override {
        Controller().SetText(key, List({p1, p2, p3}));
    }
    void SetTextDirectly(std::string_view text) override { Controller().SetNonLocalizedText(text); }
    void SetTextDirectly(std::string_view text, const std::vector<std::string>& parameters) override {
        Controller().SetNonLocalizedText(text, parameters);
    }
    void SetTextDirectly(std::string_view text, std::string_view p1) override {
        Controller().SetNonLocalizedText(text, List({p1}));
    }
    void SetTextDirectly(std::string_view text, std::string_view p1, std::string_view p2) override {
        Controller().SetNonLocalizedText(text, List({p1, p2}));
    }
    void SetTextDirectly(std::string_view text, std::string_view p1, std::string_view p2,
                         std::string_view p3) override {
        Controller().SetNonLocalizedText(text, List({p1, p2, p3}));
    }
    void SetTextComposed(std::function<std::string()> compose) override {
        Controller().SetComposedText(std::move(compose));
    }
    void SetParameter(int index, std::string_view value) override {
        Controller().SetParameterValue(index, std::string(value));
    }
    void SetParameters(const std::vector<std::string>& parameters) override { Controller().SetParameters(parameters); }
    void SetParameters(std::string_view p1) override { Controller().SetParameters(List({p1})); }
    void SetParameters(std::string_view p1, std::string_view p2) override {
        Controller().SetParameters(List({p1, p2}));
    }
    void SetParameters(std::string_view p1, std::string_view p2, std::string_view p3) override {
        Controller().SetParameters(List({p1, p2, p3}));
    }

private:
    Localization::Internal::LocalizedLabelController& Controller() { return static_cast<Owner&>(*this).Controller(); }
    const Localization::Internal::LocalizedLabelController& Settings() const {
        return static_cast<const Owner&>(*this).labelController;
    }
    template <class T>
    void Change(T& setting, T value) {
        if (setting != value) {
            setting = std::move(value);
            Controller().MarkDirty();
        }
    }
    static std::vector<std::string> List(std::initializer_list<std::string_view> values) {
        return {values.begin(), values.end()};
    }
};

}  // namespace Vantorel::UI::Internal

namespace Vantorel::UI {

class Label : public Engine::Text, public Internal::LabelTextSetters<Label> {
public:
    /// Decides what is drawn; authored with the label (key or text, parameters, case, wrapping).
    Localization::Internal::LocalizedLabelController labelController;
    bool fitToTransform = true;  ///< The label shrinks its text itself to fit its rectangle.
    int defaultFontSize = 32;    ///< The font size at scale 1, in canvas units.
    /// The font is about to change; with the label.
    Engine::Event<Label&> FontChanged;

    Label();
    ~Label() override;

    using Internal::LabelTextSetters<Label>::SetText;
    using Internal::LabelTextSetters<Label>::SetTextDirectly;
    using Internal::LabelTextSetters<Label>::SetTextComposed;
    using Internal::LabelTextSetters<Label>::SetParameter;
    using Internal::LabelTextSetters<Label>::SetParameters;

    /// What is drawn: after translation, letter case and reordering.
    const std::string& DisplayedText() const { return text; }

    int DefaultFontSize() const { return defaultFontSize; }
    void SetDefaultFontSize(int size);
    Engine::Font* GetLabelFont() const { return font; }
    void SetLabelFont(Engine::Font* value);

    /// Content as text, integer or float: read from what is shown, written as ready text.
    std::string ContentText() const { return text; }
    void SetContentText(std::string_view value) { SetTextDirectly(value); }
    int32_t ContentInt() const;
    void SetContentInt(int32_t value);
    float ContentFloat() const;
    void SetContentFloat(float value);

    /// Only the controller sizes the text: it overflows its box and best fit is off.
    void DisableAutoResize();
    bool Initialize();
    void Deinitialize();
    bool IsInitialized() const { return isInitialized_; }

    float PreferredWidth() const override;
    float PreferredHeight() const override;
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void OnRectTransformDimensionsChange() override;

    Localization::Internal::LocalizedLabelController& Controller() { return labelController; }
    const Localization::Internal::ILocalizedLabel& AsLocalizedLabel() const { return *drawing_; }

protected:
    void OnEnable() override;
    void OnDestroy() override;
    /// After every rebuild.
    virtual void UpdatedInternal() {}

private:
    class Drawing;
    friend class Drawing;


    std::unique_ptr<Localization::Internal::ILocalizedLabel> drawing_;
    Engine::Vec2 size_;
    bool isInitialized_ = false;
};

}  // namespace Vantorel::UI
