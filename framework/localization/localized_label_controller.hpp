#pragma once
// The part of every label that decides what it draws: its translation key or raw text and parameters, the
// letter case, right-to-left order and shaping, and the scale that fits its box. It watches the player's
// language and rebuilds on every change; until the framework has started it waits, and rebuilds once it has.
// It talks to its label only through `ILocalizedLabel`, so canvas and 3D labels share it.

#include <string>
#include <vector>

#include "engine/core/event.hpp"
#include "engine/core/object.hpp"
#include "framework/core/service_interfaces.hpp"
#include "framework/foundation/text_utility.hpp"

namespace Vantorel::Localization::Internal {

/// What a label offers its controller.
class ILocalizedLabel {
public:
    virtual ~ILocalizedLabel() = default;
    /// The box the text must fit, in the label's units.
    virtual float MaximumWidth() const = 0;
    virtual float MaximumHeight() const = 0;
    /// The controller may shrink the text to fit the box.
    virtual bool Resize() const = 0;
    /// Inactive labels are rebuilt when they are shown again.
    virtual bool IsActive() const = 0;
    virtual bool SupportRichText() const = 0;
    /// The size of `text` drawn at scale 1, in the label's units.
    virtual float MeasureWidth(const std::string& text) const = 0;
    virtual float MeasureHeight(const std::string& text) const = 0;
    virtual const Engine::Object* Context() const = 0;
    virtual void ApplyScale(float scale) = 0;
    /// Draw exactly this text.
    virtual void SetText(const std::string& text) = 0;
    /// A rebuild has finished.
    virtual void Updated() = 0;
};

class LocalizedLabelController : public Engine::Tracked, public ILanguageChangeObserver {
public:
    enum class WrapMode : int32_t { NotAllowed = 0, Allowed = 1 };

    WrapMode wrapMode = WrapMode::NotAllowed;
    bool useNonLocalizedTextInput = false;
    std::string nonLocalizedText;
    bool useLanguageFontForNonLocalized = false;
    std::string localizedStringKey;
    std::vector<std::string> parameters;
    int maxWrapLines = 0;  ///< 0: no limit.
    TextCaseFormat caseFormat = TextCaseFormat::Raw;

    ~LocalizedLabelController() override;

    void Initialize(ILocalizedLabel& label);
    void Deinitialize();

    /// Key mode with `key`.
    void SetText(std::string_view key);
    void SetText(std::string_view key, const std::vector<std::string>& values);
    /// Raw-text mode with `text`.
    void SetNonLocalizedText(std::string_view text);
    void SetNonLocalizedText(std::string_view text, const std::vector<std::string>& values);
    /// Replaces parameters 0.. with `values`; later ones stay.
    void SetParameters(const std::vector<std::string>& values);
    void SetParameterValue(int index, std::string value);

    void MarkDirty();
    /// Rebuilds when something changed, the label is shown and the framework runs.
    void UpdateIfDirty();
    bool IsDirty() const { return isDirty_; }
    bool RegisteredInLocalizationService() const { return registered_; }
    float PreferredWidth() const { return preferredWidth_; }
    float PreferredHeight() const { return preferredHeight_; }

    /// A right-to-left mark before a leading right-to-left letter, then drawing order, line by line.
    static std::string ApplyBidiToText(std::string_view text);

    void OnRegisteredToLanguageChanges() override { registered_ = true; }
    void OnUnregisteredFromLanguageChanges() override { registered_ = false; }
    void OnLanguageChanged(const ILanguage&) override { MarkDirty(); }

private:
    void Register();
    void Unregister();
    void WaitForCore();
    std::string TranslatedString();

    ILocalizedLabel* label_ = nullptr;
    ILocalizationService* service_ = nullptr;
    bool registered_ = false;
    bool isDirty_ = true;
    bool waitingForCore_ = false;
    float preferredWidth_ = 0;
    float preferredHeight_ = 0;
};

}  // namespace Vantorel::Localization::Internal
