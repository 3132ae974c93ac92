#pragma once
// The part of every label that decides what it draws: its translation key or raw text and parameters, the
// letter case, right-to-left order and shaping, and the scale that fits its box. It watches the player's
// language and rebuilds on every change; until the framework has started it waits, and rebuilds once it has.
// It talks to its label only through `ILocalizedLabel`, so canvas and 3D labels share it.

#include <cstdint>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/event.hpp"
#include "engine/core/object.hpp"
#include "engine/text/font.hpp"
#include "framework/core/service_interfaces.hpp"
#include "framework/foundation/text_utility.hpp"

namespace Vantorel::Localization::Internal {

/// What a label offers its controller. Sizes are in the label's measuring units unless they say pixels.
class ILocalizedLabel {
public:
    virtual ~ILocalizedLabel() = default;
    /// Raised with the label before its font changes.
    virtual Engine::Event<ILocalizedLabel&>& FontChanged() = 0;
    /// The box the text must fit.
    virtual float MaximumWidth() const = 0;
    virtual float MaximumHeight() const = 0;
    virtual float LineSpacing() const = 0;
    /// Pixels at scale 1.
    virtual int32_t FontSize() const = 0;
    /// The controller may shrink and wrap the text to fit the box.
    virtual bool Resize() const = 0;
    /// Inactive labels are rebuilt when they are shown again.
    virtual bool IsActive() const = 0;
    /// Rich-text tags are drawn as styles, and not measured.
    virtual bool SupportRichText() const = 0;
    virtual bool AlwaysApplyBiDi() const = 0;
    virtual void SetAlwaysApplyBiDi(bool value) = 0;
    /// The font drawn with.
    virtual Engine::Font* Font() const = 0;
    virtual void SetFont(Engine::Font* font) = 0;
    virtual Engine::FontStyle FontStyle() const = 0;
    /// The label's object, for messages.
    virtual const Engine::Object* Context() const = 0;
    /// One font pixel in measuring units.
    virtual float FontPixelScale() const = 0;
    /// Draw at this scale of the default size.
    virtual void ApplyScale(float scale) = 0;
    /// Draw exactly this text.
    virtual void SetText(const std::string& text) = 0;
    /// A rebuild has finished.
    virtual void Updated() = 0;
};

class LocalizedLabelController : public Engine::Tracked, public ILanguageChangeObserver {
public:
    enum class WrapMode : int32_t { NotAllowed = 0, Allowed = 1 };

    /// One word as measured in the label's font.
    class Word {
    public:
        std::string rawLogicalString;  ///< As in the text, in logical order, tags included.
        bool isNonWhitespace = false;
        int32_t advance = 0;  ///< Pixels.
        bool isNewLine = false;
        int32_t maxHeight = 0;  ///< The tallest glyph, in pixels.
        bool appendSpace = false;

        Word() = default;
        Word(std::string rawWord, bool supportRichText, Engine::Font& font, int32_t fontSize, Engine::FontStyle style,
             bool appendSpace);
        /// The one line break every paragraph shares.
        static const Word NewLine;
    };

    /// A text cut into words, with line breaks between its lines.
    class Paragraph {
    public:
        std::vector<Word> words;
        int32_t lines = 0;
        int32_t longestLineLength = 0;  ///< Pixels, spaces included.
        int32_t longestWordLength = 0;
    };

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
    /// Raw-text mode with a text that the caller puts together from translations (two sentences around a number,
    /// a translation in capitals): `compose` is asked again at every rebuild, so that the text follows a change of
    /// language as a key does. Any other text given later replaces it.
    void SetComposedText(std::function<std::string()> compose);
    /// Whether the label shows a composed text: only raw-text mode asks `compose`, so a label switched back to its
    /// key (a value written into its pattern) shows the key's translation, whatever composer it still holds.
    bool HasComposedText() const { return useNonLocalizedTextInput && static_cast<bool>(compose_); }
    /// Replaces parameters 0.. with `values`; later ones stay.
    void SetParameters(const std::vector<std::string>& values);
    void SetParameterValue(int index, std::string value);

    bool UseLanguageFontForNonLocalized() const { return useLanguageFontForNonLocalized; }
    void SetUseLanguageFontForNonLocalized(bool value);
    /// The label's own font; others replace it only for texts it cannot draw.
    Engine::Font* InitialFont() const { return initialFont.Get(); }
    void SetInitialFont(Engine::Font* font);
    /// The label draws with another font than its own, which lacks glyphs of the text.
    bool UsingReplacementFont() const { return usingReplacementFont; }
    bool AlwaysApplyBiDi() const { return alwaysApplyBiDi; }
    void SetAlwaysApplyBiDi(bool value) { alwaysApplyBiDi = value; }
    /// Text direction comes from the characters themselves.
    bool ApplyBiDi() const { return false; }

    void MarkDirty();
    /// Rebuilds when something changed, the label is shown and the framework runs.
    void UpdateIfDirty();
    bool IsDirty() const { return isDirty; }
    bool RegisteredInLocalizationService() const { return registered_; }
    /// The size of the last built text at scale 1.
    float PreferredWidth() const { return preferredWidth; }
    float PreferredHeight() const { return preferredHeight; }

    /// A right-to-left mark before a leading right-to-left letter, then drawing order, line by line.
    static std::string ApplyBidiToText(std::string_view text);
    /// Rich-text tags: "<b>", "</i>", "<color=#ff0000>", "<size=20>".
    static const std::regex& RichTextRegex();
    /// The text with every match of RichTextRegex taken out, found by hand: the pattern was compiled in every
    /// process that measured a word with tags, and each word measured ran a search of its own.
    static std::string WithoutRichTextTags(std::string_view text);

    void OnRegisteredToLanguageChanges() override { registered_ = true; }
    void OnUnregisteredFromLanguageChanges() override { registered_ = false; }
    void OnLanguageChanged(const ILanguage&) override { MarkDirty(); }
    void OnLanguageChanged(std::string_view) override { MarkDirty(); }

private:
    struct Bounds {
        float width = 0;
        float height = 0;
    };
    struct Fit {
        const Paragraph* paragraph = nullptr;
        float scale = 1;
    };

    void Register();
    void Unregister();
    void WaitForCore();
    std::string TranslatedString();
    void ChooseFont(const std::string& visualText);
    void PrepareGlyphs(Engine::Font& font, const std::string& visualText);
    int32_t SpaceWidth(Engine::Font& font);
    Paragraph GetLogicalTextStructure(const std::string& text, int32_t spaceWidth);
    float GetRealLineHeight(const Engine::Font* font) const;
    Bounds CalculateBounds(Engine::Font& font, const Paragraph& paragraph, float lineSpacing, int32_t fontSize,
                           float characterSize, int32_t spaceWidth, float realLineHeight) const;
    float GetResizeScale(const Paragraph& paragraph, int32_t spaceWidth, float realLineHeight) const;
    Fit WrapText(const Paragraph& unwrapped, float firstScale, int32_t spaceWidth, float realLineHeight);
    void GetWrappedText(const Paragraph& source, int32_t target, Paragraph& into, int32_t spaceWidth) const;
    std::string BuildText(const Paragraph& paragraph) const;

    Engine::Ref<Engine::Font> initialFont;
    bool usingReplacementFont = false;
    float preferredWidth = 0;
    float preferredHeight = 0;
    bool isDirty = true;
    bool alwaysApplyBiDi = false;
    ILocalizedLabel* label = nullptr;
    std::vector<char32_t> inclusiveWordSplitChars{U'\uFF0C', U'\u3002', U'\u3001'};
    std::vector<char32_t> exclusiveWordSplitChars{U' ', U'\n', U'\r', U'\f'};
    std::vector<std::string> linesSplitStrings{"\r\n", "\n", "\r"};

    std::function<std::string()> compose_;
    ILocalizationService* service_ = nullptr;
    bool registered_ = false;
    bool waitingForCore_ = false;
    Paragraph scratch_[2];  ///< The wrap search's paragraphs, kept between rebuilds.
};

}  // namespace Vantorel::Localization::Internal
