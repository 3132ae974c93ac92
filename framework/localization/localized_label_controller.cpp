/*
 * Builds the string, font and scale that a label draws. A new text, parameter or font passed to a
 * setter goes through MarkDirty, which rebuilds at once if the label is active, has a font and the
 * localization service is reached; otherwise isDirty keeps the work for a later UpdateIfDirty. A
 * rebuild fetches the text, applies the letter case, picks the font, cuts the text into measured
 * words, then wraps and scales them to the box. Text stays in logical order until the lines are
 * final. Initialize must come first, and Deinitialize ends the use of the label.
 */
#include "framework/localization/localized_label_controller.hpp"

#include <unicode/uchar.h>

#include <algorithm>
#include <limits>
#include <regex>

#include "engine/core/format.hpp"
#include "engine/text/bidi.hpp"
#include "framework/core/core.hpp"
#include "framework/core/exceptions.hpp"
#include "engine/text/utf.hpp"
#include "framework/foundation/font_utility.hpp"
#include "framework/foundation/log.hpp"
#include "framework/foundation/text_utility.hpp"
#include "framework/localization/localization_service.hpp"

namespace Vantorel::Localization::Internal {

// The event callbacks added below capture `this`, so they and the service's observer entry have to
// go before the object does.
LocalizedLabelController::~LocalizedLabelController() {
    Deinitialize();
}

// Keeps a plain pointer, so the target must stay alive until Deinitialize. The font it holds at
// this moment becomes the label's own font, the one ChooseFont prefers.
void LocalizedLabelController::Initialize(ILocalizedLabel& target) {
    label = &target;
    initialFont = target.Font();
    usingReplacementFont = false;
    Register();
    MarkDirty();
}

void LocalizedLabelController::SetUseLanguageFontForNonLocalized(bool value) {
    if (value != useLanguageFontForNonLocalized) {
        useLanguageFontForNonLocalized = value;
        MarkDirty();
    }
}

void LocalizedLabelController::SetInitialFont(Engine::Font* font) {
    // A null font suspends rebuilding: UpdateIfDirty returns until another font is set.
    initialFont = font;
    MarkDirty();
}

// May run more than once, since each step does nothing when there is nothing left to undo. With
// `label` null, later setters still store their values, but UpdateIfDirty returns early.
void LocalizedLabelController::Deinitialize() {
    Unregister();
    Core::InitializationSucceeded().RemoveAllOf(*this);
    Core::WillDeinitialize().RemoveAllOf(*this);
    waitingForCore_ = false;
    label = nullptr;
}

void LocalizedLabelController::WaitForCore() {
    // Register comes here on every rebuild tried before the framework runs; the flag keeps that to
    // one waiting callback.
    if (waitingForCore_) {
        return;
    }
    waitingForCore_ = true;
    Core::InitializationSucceeded().Add(static_cast<const Engine::Tracked&>(*this), Engine::Event<>::Callback([this] {
                                            // Flag and callback are cleared before Register
                                            // because Register may have to wait again. Cleared
                                            // afterwards, they would wipe out that new wait and
                                            // the label would never wake.
                                            waitingForCore_ = false;
                                            Core::InitializationSucceeded().RemoveAllOf(*this);
                                            Register();
                                            MarkDirty();
                                        }));
}

// Does nothing when already registered, so UpdateIfDirty can call it on each rebuild. It does not
// set `registered_` itself: OnRegisteredToLanguageChanges does, and UpdateIfDirty checks the flag
// after this returns.
void LocalizedLabelController::Register() {
    if (registered_) {
        return;
    }
    if (!Core::IsInitialized() || Core::IsDeinitializing()) {
        WaitForCore();  // The service does not exist yet: register and rebuild once the framework has started.
        return;
    }
    if (auto* service = Core::Localization()) {
        service_ = service;
        service->RegisterILanguageChangeObserver(*this);
        // A restart of the framework makes a new service: let this one go and wait for the next.
        Core::WillDeinitialize().Add(static_cast<const Engine::Tracked&>(*this), Engine::Event<>::Callback([this] {
                                         Core::WillDeinitialize().RemoveAllOf(*this);
                                         Unregister();
                                         // Set directly rather than through MarkDirty, so that no
                                         // rebuild is tried while the framework is shutting down.
                                         // The callback added by WaitForCore does the rebuild.
                                         isDirty = true;
                                         if (label) {
                                             WaitForCore();
                                         }
                                     }));
    }
}

// Clears both fields even when there was no registration, so TranslatedString and ChooseFont
// cannot reach a service that has gone.
void LocalizedLabelController::Unregister() {
    if (registered_ && service_) {
        service_->UnregisterILanguageChangeObserver(*this);
    }
    registered_ = false;
    service_ = nullptr;
}

// Parameters from an earlier call stay and are used to format the new key's text.
void LocalizedLabelController::SetText(std::string_view key) {
    compose_ = nullptr;
    useNonLocalizedTextInput = false;
    localizedStringKey = std::string(key);
    MarkDirty();
}

void LocalizedLabelController::SetText(std::string_view key, const std::vector<std::string>& values) {
    compose_ = nullptr;
    useNonLocalizedTextInput = false;
    localizedStringKey = std::string(key);
    // SetParameters ends in MarkDirty, so key and values lead to a single rebuild; marking dirty
    // before it would build the new key with the old values.
    SetParameters(values);
}

void LocalizedLabelController::SetNonLocalizedText(std::string_view text) {
    // The text it shows already: nothing to lay out again (a gauge writes its value at every step). What else
    // shapes the label (its size, font, language or parameters) marks it dirty when it changes.
    if (useNonLocalizedTextInput && !compose_ && !isDirty && label && text == nonLocalizedText) {
        return;
    }
    compose_ = nullptr;
    useNonLocalizedTextInput = true;
    nonLocalizedText = std::string(text);
    MarkDirty();
}

// Has no shortcut for an unchanged text, because the values may differ while the pattern stays the
// same.
void LocalizedLabelController::SetNonLocalizedText(std::string_view text, const std::vector<std::string>& values) {
    compose_ = nullptr;
    useNonLocalizedTextInput = true;
    nonLocalizedText = std::string(text);
    SetParameters(values);
}

void LocalizedLabelController::SetComposedText(std::function<std::string()> compose) {
    compose_ = std::move(compose);
    useNonLocalizedTextInput = true;
    // Asked right away so that `nonLocalizedText` is filled even if the label cannot be rebuilt
    // yet. A rebuild asks again in TranslatedString, so `compose` can run twice in this call. An
    // empty function gives an empty text.
    nonLocalizedText = compose_ ? compose_() : std::string();
    MarkDirty();
}

// Overwrites from the front and never shortens the list: {"a", "b", "c"} given {"x"} becomes {"x",
// "b", "c"}. An empty list changes nothing but still rebuilds.
void LocalizedLabelController::SetParameters(const std::vector<std::string>& values) {
    for (size_t i = 0; i < values.size(); ++i) {
        if (i < parameters.size()) {
            parameters[i] = values[i];
        } else {
            parameters.push_back(values[i]);
        }
    }
    MarkDirty();
}

void LocalizedLabelController::SetParameterValue(int index, std::string value) {
    if (index < 0) {
        Exceptions::Throw(std::invalid_argument("Index has to be greater than 0"));
        return;
    }
    const auto at = static_cast<size_t>(index);
    if (at < parameters.size()) {
        parameters[at] = std::move(value);
    } else {
        // Fills the gap with empty strings. With 2 parameters and index 4, the resize adds entries
        // 2 and 3, and the push puts the value at 4.
        parameters.resize(at);
        parameters.push_back(std::move(value));
    }
    MarkDirty();
}

void LocalizedLabelController::MarkDirty() {
    isDirty = true;
    UpdateIfDirty();
}

// Gives the text in logical order before the letter case is applied. Raw text is formatted here
// with the current culture, while a key is left to the service.
std::string LocalizedLabelController::TranslatedString() {
    auto* service = registered_ ? service_ : nullptr;
    try {
        if (useNonLocalizedTextInput) {
            if (compose_) {
                nonLocalizedText = compose_();
            }
            // Without parameters the text skips the formatter, so braces in it are shown as they
            // are.
            if (parameters.empty()) {
                return nonLocalizedText;
            }
            const std::vector<Engine::FormatArg> arguments(parameters.begin(), parameters.end());
            return Engine::FormatList(nonLocalizedText, arguments, Engine::Culture::Current());
        }
        if (!service) {
            return localizedStringKey;
        }
        return parameters.empty() ? service->GetString(localizedStringKey)
                                  : service->GetStringFormat(localizedStringKey, parameters);
    } catch (const Engine::FormatError& error) {
        Log::ErrorFormat(label ? label->Context() : nullptr,
                         "Incorrect parameters count ({0}) in label using translated string key \"{1}\". "
                         "FormatException message: {2}",
                         parameters.size(), localizedStringKey, error.what());
        // A pattern that does not match its parameters is shown unformatted, so the label still
        // draws something and the rebuild goes on.
        return useNonLocalizedTextInput ? nonLocalizedText
                                        : (service ? service->GetString(localizedStringKey) : localizedStringKey);
    }
}

// The rebuild itself. The early returns leave `isDirty` as it was, so a label that is inactive,
// has no font or has no service yet is rebuilt by a later call.
void LocalizedLabelController::UpdateIfDirty() {
    if (!isDirty || !label || !label->IsActive() || !initialFont) {
        return;
    }
    Register();
    if (!Core::IsInitialized() || !registered_) {
        return;  // Stays dirty: rebuilt once the framework has started.
    }
    const ILanguage* language = service_->ActiveLanguage();
    const Engine::Culture& culture = language ? language->CultureInfo() : Engine::Culture::Current();
    // Two forms are needed from here on. Font choice and glyph loading use the visual one, whose
    // characters are those drawn; word cutting and wrapping use the logical one, because lines
    // must break in reading order.
    const std::string logical = TextUtility::ToCase(TranslatedString(), caseFormat, culture.Name());
    const bool rightToLeft = TextUtility::IsAnyCharacterRightToLeft(logical);
    const std::string visual = rightToLeft ? ApplyBidiToText(logical) : logical;
    if (!visual.empty()) {
        ChooseFont(visual);
    }
    // Read again, since ChooseFont may just have replaced it. All measuring below has to use the
    // font that will draw.
    Engine::Font* font = label->Font();
    if (!font) {
        return;
    }
    PrepareGlyphs(*font, visual);
    const int32_t spaceWidth = SpaceWidth(*font);
    const Paragraph structure = GetLogicalTextStructure(logical, spaceWidth);
    const float realLineHeight = GetRealLineHeight(font);
    // `fit` only points at a paragraph: `structure` here or one of `scratch_` after WrapText. Both
    // stay valid to the end of this rebuild.
    Fit fit{&structure, 1};
    if (label->Resize() && !logical.empty()) {
        const float scale = GetResizeScale(structure, spaceWidth, realLineHeight);
        if (scale < 1) {
            fit = WrapText(structure, scale, spaceWidth, realLineHeight);
        }
    }
    // Measured with the chosen line breaks but at full font size, so a text shrunk to 0.5 still
    // reports its unshrunk width and height.
    const Bounds bounds = CalculateBounds(*font, *fit.paragraph, label->LineSpacing(), label->FontSize(), 1,
                                          spaceWidth, realLineHeight);
    preferredWidth = bounds.width;
    preferredHeight = bounds.height;
    std::string text = BuildText(*fit.paragraph);
    if (rightToLeft) {
        // Reordering waits until the breaks are in the text. Done before wrapping, it would put
        // the end of a right-to-left sentence on the first line.
        text = ApplyBidiToText(text);
    }
    label->ApplyScale(fit.scale);
    label->SetText(text);
    label->Updated();
    isDirty = false;
}

void LocalizedLabelController::ChooseFont(const std::string& visualText) {
    Engine::Font* own = initialFont.Get();
    const ILanguage* language = service_ ? service_->ActiveLanguage() : nullptr;
    Engine::Font* chosen = nullptr;
    // Raw text can be in any language, so the font is checked against its characters. Otherwise
    // the font is judged by the active language as a whole, and one that does not support it gives
    // way to the default font.
    if ((useNonLocalizedTextInput && !useLanguageFontForNonLocalized) || !language) {
        chosen = Utility::FontUtility::ValidateText(own, visualText);
    } else {
        chosen = service_->FontSupportsLanguage(own, language) ? own : Utility::FontUtility::DefaultFont();
    }
    // Without a usable choice the label keeps its present font. Setting the font only when it
    // differs spares the label a needless change.
    if (chosen && label->Font() != chosen) {
        usingReplacementFont = chosen != own;
        label->SetFont(chosen);
    }
}

// Has to run before SpaceWidth and the Word constructor, which ask a dynamic font for glyphs of
// this size and style. A failure is logged and the rebuild continues.
void LocalizedLabelController::PrepareGlyphs(Engine::Font& font, const std::string& visualText) {
    if (!font.Dynamic()) {
        return;
    }
    if (!font.RequestCharactersInTexture(Engine::Utf::ToUtf32(visualText), label->FontSize(), label->FontStyle())) {
        Log::Error("Could not fetch characters in font. Requested string in next log.", label->Context());
        Log::Error(visualText, label->Context());
    }
}

int32_t LocalizedLabelController::SpaceWidth(Engine::Font& font) {
    Engine::CharacterInfo info;
    // A font that is not dynamic is measured at its own size and in normal style; CalculateBounds
    // converts to the label's size later. The Word constructor follows the same rule, so widths of
    // spaces and words can be added.
    const int size = font.Dynamic() ? label->FontSize() : font.FontSize();
    const auto style = font.Dynamic() ? label->FontStyle() : Engine::FontStyle::Normal;
    return font.GetCharacterInfo(U' ', info, size, style) ? info.advance : 0;
}

// ---------------------------------------------------------------------------------------------------------------
// Words and lines.

const LocalizedLabelController::Word LocalizedLabelController::Word::NewLine = [] {
    // The other fields keep their defaults: no text, no width and no space after it.
    Word word;
    word.isNewLine = true;
    return word;
}();

// Measures the word once, so the wrap search can try many widths without asking the font again.
// Tags stay in `rawLogicalString` for drawing but are not measured. An empty or all-whitespace
// word keeps an advance of 0.
LocalizedLabelController::Word::Word(std::string rawWord, bool supportRichText, Engine::Font& font, int32_t fontSize,
                                     Engine::FontStyle style, bool appendSpace)
    : rawLogicalString(std::move(rawWord)), appendSpace(appendSpace) {
    isNonWhitespace = std::ranges::any_of(Engine::Utf::ToUtf32(rawLogicalString), [](char32_t c) {
        return !u_isUWhiteSpace(static_cast<UChar32>(c));
    });
    if (!isNonWhitespace) {
        return;
    }
    std::string measured = supportRichText ? WithoutRichTextTags(rawLogicalString) : rawLogicalString;
    if (TextUtility::IsAnyCharacterRightToLeft(measured)) {
        measured = ApplyBidiToText(measured);  // Shaping changes the glyphs.
    }
    const int size = font.Dynamic() ? fontSize : font.FontSize();
    const auto glyphStyle = font.Dynamic() ? style : Engine::FontStyle::Normal;
    for (const char32_t character : Engine::Utf::ToUtf32(measured)) {
        Engine::CharacterInfo info;
        // A character the font has no glyph for adds no width.
        if (font.GetCharacterInfo(character, info, size, glyphStyle)) {
            advance += info.advance;
            maxHeight = std::max(maxHeight, info.GlyphHeight());
        }
    }
}

// Splits the text first into lines, then into words. An empty text gives one line without words,
// and a text ending in a line break gives an empty last line.
LocalizedLabelController::Paragraph LocalizedLabelController::GetLogicalTextStructure(const std::string& text,
                                                                                     int32_t spaceWidth) {
    Paragraph paragraph;
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t i = 0; i <= text.size();) {
        // The first match wins, so "\r\n" must come before "\r" in the list or it would count as
        // two breaks. In "a\r\nb" the match at 1 stores "a" and moves to 3; the end of the text
        // then stores "b".
        const auto separator = i < text.size() ? std::ranges::find_if(linesSplitStrings,
                                                                      [&](const std::string& candidate) {
                                                                          return text.compare(i, candidate.size(),
                                                                                              candidate) == 0;
                                                                      })
                                               : linesSplitStrings.end();
        if (i == text.size() || separator != linesSplitStrings.end()) {
            lines.push_back(text.substr(start, i - start));
            if (i == text.size()) {
                break;
            }
            i += separator->size();
            start = i;
        } else {
            ++i;
        }
    }
    paragraph.lines = static_cast<int32_t>(lines.size());
    Engine::Font& font = *label->Font();
    const bool richText = label->SupportRichText();
    const auto contains = [](const std::vector<char32_t>& set, char32_t c) { return std::ranges::find(set, c) != set.end(); };
    for (size_t lineIndex = 0; lineIndex < lines.size(); ++lineIndex) {
        if (lineIndex > 0) {
            paragraph.words.push_back(Word::NewLine);
        }
        const std::u32string line = Engine::Utf::ToUtf32(lines[lineIndex]);
        int32_t lineWidth = 0;
        int32_t wordsInLine = 0;
        const auto addWord = [&](size_t from, size_t to, bool appendSpace) {
            Word word(Engine::Utf::ToUtf8(line.substr(from, to - from)), richText, font, label->FontSize(),
                      label->FontStyle(), appendSpace);
            lineWidth += word.advance;
            ++wordsInLine;
            paragraph.longestWordLength = std::max(paragraph.longestWordLength, word.advance);
            paragraph.words.push_back(std::move(word));
        };
        size_t wordStart = 0;
        for (size_t i = 0; i < line.size(); ++i) {
            // These characters stay at the end of their word and allow a break after them without
            // adding a space, as Chinese and Japanese punctuation needs.
            if (contains(inclusiveWordSplitChars, line[i])) {
                addWord(wordStart, i + 1, false);
                wordStart = i + 1;
            } else if (contains(exclusiveWordSplitChars, line[i])) {
                // A space right after another, or at the start of the line, ends no word, so "a
                // b" comes out as "a b".
                if (i > wordStart) {
                    addWord(wordStart, i, true);
                }
                wordStart = i + 1;
            } else if (i + 1 == line.size()) {
                addWord(wordStart, i + 1, true);
            }
        }
        if (wordsInLine > 0) {
            // One space fits between two neighbours: words of 30, 20 and 40 with a space of 5 give
            // 90 + 5 * 2 = 100.
            lineWidth += spaceWidth * (wordsInLine - 1);
            paragraph.longestLineLength = std::max(paragraph.longestLineLength, lineWidth);
        }
    }
    return paragraph;
}

// The line height at the font's own size, with the offset configured for its name. A line height
// of 40 and an offset of -2.5 give 37.5; without an entry it is 41. The first entry with the name
// counts.
float LocalizedLabelController::GetRealLineHeight(const Engine::Font* font) const {
    if (!font) {
        return 0;
    }
    // The configuration is reached through the concrete service. Any other implementation, or no
    // service, makes the cast null and leads to the default below.
    const auto* service = dynamic_cast<const LocalizationService*>(service_);
    const auto node = service ? service->ConfigNode() : nullptr;
    if (node) {
        for (const auto& configured : node->fontsConfiguration) {
            if (configured.fontName == font->Name()) {
                return static_cast<float>(font->LineHeight()) + configured.lineHeightOffset;
            }
        }
    }
    return static_cast<float>(font->LineHeight()) + 1;
}

LocalizedLabelController::Bounds LocalizedLabelController::CalculateBounds(Engine::Font& font,
                                                                           const Paragraph& paragraph,
                                                                           float lineSpacing, int32_t fontSize,
                                                                           float characterSize, int32_t spaceWidth,
                                                                           float realLineHeight) const {
    if (!label) {
        return {};
    }
    int32_t widest = 0;
    int32_t line = 0;
    for (const Word& word : paragraph.words) {
        if (word.isNewLine) {
            widest = std::max(widest, line);
            line = 0;
        } else if (word.isNonWhitespace) {
            // The space is counted in front of a word, and only once the line has some width, so a
            // line neither starts nor ends with one.
            line += word.advance + (line >= 1 ? spaceWidth : 0);
        }
    }
    widest = std::max(widest, line);
    const float pixelScale = label->FontPixelScale() * characterSize;
    const auto ownSize = static_cast<float>(font.FontSize());
    const auto lines = static_cast<float>(paragraph.lines);
    // Advances of a dynamic font were taken at `fontSize`, so the width needs no ratio. The line
    // height belongs to the font's own size and does: height 20 at size 16, drawn at 32 on 2 lines
    // with spacing 1, gives 20 / 16 * 32 * 2 = 80.
    if (font.Dynamic()) {
        return {pixelScale * static_cast<float>(widest),
                pixelScale * (realLineHeight / ownSize) * static_cast<float>(fontSize) * lines * lineSpacing};
    }
    // Here the widths too were measured at the font's own size, so both sides take the ratio: a
    // font of size 32 drawn at 16 halves them.
    const float ratio = static_cast<float>(fontSize) / ownSize;
    return {pixelScale * ratio * static_cast<float>(widest),
            pixelScale * ratio * static_cast<float>(font.LineHeight()) * lines * lineSpacing};
}

float LocalizedLabelController::GetResizeScale(const Paragraph& paragraph, int32_t spaceWidth,
                                               float realLineHeight) const {
    if (paragraph.lines == 0) {
        return 0;
    }
    const Bounds bounds = CalculateBounds(*label->Font(), paragraph, label->LineSpacing(), label->FontSize(), 1,
                                          spaceWidth, realLineHeight);
    // The tighter side decides, and a text is never enlarged. A text of 400 by 40 in a box of 200
    // by 50 gives min(0.5, 1.25, 1) = 0.5.
    return std::min({label->MaximumWidth() / bounds.width, label->MaximumHeight() / bounds.height, 1.0f});
}

// Searches for the line breaks that allow the largest scale: it wraps to ever narrower widths,
// from just under the longest line down to near the longest word, and keeps the best result. The
// returned paragraph may lie in `scratch_`, so it holds only until the next call.
LocalizedLabelController::Fit LocalizedLabelController::WrapText(const Paragraph& unwrapped, float firstScale,
                                                                 int32_t spaceWidth, float realLineHeight) {
    if (wrapMode == WrapMode::NotAllowed) {
        return {&unwrapped, firstScale};
    }
    const Paragraph* best = &unwrapped;
    float bestScale = GetResizeScale(unwrapped, spaceWidth, realLineHeight);
    if (bestScale >= 1) {
        return {&unwrapped, 1};
    }
    for (Paragraph& scratch : scratch_) {
        scratch.words.reserve(unwrapped.words.size() + 10);
    }
    int current = 0;
    int32_t target = unwrapped.longestLineLength - 6;
    // No room to search when one word nearly fills the longest line. A line of 100 with a word of
    // 90 starts at 94, which is not above 96, so the text is only scaled.
    if (target <= unwrapped.longestWordLength + 6) {
        return {&unwrapped, bestScale};
    }
    // Drops since the last improvement that the search tolerates. A longest word of 60 allows 60 /
    // 6 + 1 = 11, and the 12th ends it. Equal scales do not count.
    const int32_t failureLimit = unwrapped.longestWordLength / 6 + 1;
    int32_t failures = 0;
    while (true) {
        Paragraph& wrapped = scratch_[current];
        GetWrappedText(unwrapped, target, wrapped, spaceWidth);
        // A narrower width cannot need fewer lines, so going on is pointless. The rejected
        // paragraph is not `best`, which lies elsewhere.
        if (maxWrapLines > 0 && wrapped.lines > maxWrapLines) {
            break;
        }
        const float scale = GetResizeScale(wrapped, spaceWidth, realLineHeight);
        // Widths between the longest line reached and the target would wrap the same way, so they
        // are skipped: a target of 294 whose longest line is 250 goes on with 244. The minimum
        // makes the target shrink on every pass.
        const int32_t next = std::min(wrapped.longestLineLength, target);
        if (scale < bestScale && bestScale - scale >= std::numeric_limits<float>::denorm_min()) {
            if (++failures > failureLimit) {
                break;
            }
        } else if (scale > bestScale && scale - bestScale >= std::numeric_limits<float>::denorm_min()) {
            best = &wrapped;
            // The best paragraph must survive the next attempt, so that one is written into the
            // other scratch paragraph.
            current = 1 - current;
            failures = 0;
            if (scale >= 1) {
                return {best, 1};
            }
            bestScale = scale;
        }
        target = next - 6;
        if (target <= unwrapped.longestWordLength + 6) {
            break;
        }
    }
    return {best, bestScale};
}

// Fills each line with as many words as fit and keeps the text's own breaks. `target` must be at
// least the longest word, as WrapText ensures; a wider word at the start of a line would get an
// empty line before it.
void LocalizedLabelController::GetWrappedText(const Paragraph& source, int32_t target, Paragraph& into,
                                              int32_t spaceWidth) const {
    into.words.clear();
    into.longestLineLength = 0;
    into.longestWordLength = source.longestWordLength;
    into.lines = source.words.empty() ? 0 : 1;
    int32_t lineLength = 0;
    int32_t pendingSpace = 0;
    for (const Word& word : source.words) {
        if (word.isNewLine) {
            into.words.push_back(word);
            into.longestLineLength = std::max(into.longestLineLength, lineLength);
            ++into.lines;
            lineLength = 0;
            pendingSpace = 0;
            continue;
        }
        if (!word.isNonWhitespace) {
            continue;
        }
        // The space after the previous word counts only if this word stays on the line. With
        // target 100, space 5 and words 40, 50 and 30, the line reaches 40 + 5 + 50 = 95; the
        // third would make 130, so it starts a new line at 0.
        int32_t start = lineLength + pendingSpace;
        if (start + word.advance > target) {
            into.words.push_back(Word::NewLine);
            ++into.lines;
            into.longestLineLength = std::max(into.longestLineLength, lineLength);
            start = 0;
        }
        into.words.push_back(word);
        lineLength = start + word.advance;
        pendingSpace = word.appendSpace ? spaceWidth : 0;
    }
    into.longestLineLength = std::max(into.longestLineLength, lineLength);
}

std::string LocalizedLabelController::BuildText(const Paragraph& paragraph) const {
    // ApplyBidiToText marks only the start of the whole text, yet each line after a break takes
    // its own direction. If the text starts right-to-left, the later lines get the mark too, or
    // one starting with a Latin word would run left to right.
    const bool mark = !paragraph.words.empty() &&
                      !paragraph.words.front().rawLogicalString.empty() &&
                      TextUtility::IsCharacterRAndAlCat(paragraph.words.front().rawLogicalString, 0);
    std::string text;
    bool lineStart = true;
    const Word* previous = nullptr;
    for (const Word& word : paragraph.words) {
        if (word.isNewLine) {
            text += '\n';
            if (mark) {
                text += "\xE2\x80\x8F";
            }
            lineStart = true;
            previous = &word;
            continue;
        }
        // The space belongs to the word before it and is written only when another word follows on
        // the same line, so no line ends in one.
        if (!lineStart && previous && previous->appendSpace) {
            text += ' ';
        }
        text += word.rawLogicalString;
        lineStart = false;
        previous = &word;
    }
    return text;
}

namespace {

/// The end of a tag of RichTextRegex's pattern that starts at `at` (a '<'), or npos. Each part of the pattern
/// can match in one way only, so no backtracking is needed.
size_t RichTextTagEnd(std::string_view text, size_t at) {
    const auto closes = [&](size_t end) {
        return end < text.size() && text[end] == '>' ? end + 1 : std::string_view::npos;
    };
    // "<b>", "</b>"
    const size_t name = at + 1 < text.size() && text[at + 1] == '/' ? at + 2 : at + 1;
    // For "</b>" the name starts at 2 and its run ends at 3, where the '>' is, so the result is 4.
    // An empty name falls through and is refused below.
    const size_t nameEnd = TextUtility::RunEnd(text, name, TextUtility::IsAsciiWordCharacter);
    if (nameEnd > name && nameEnd < text.size() && text[nameEnd] == '>') {
        return nameEnd + 1;
    }
    // "<color=#ff0000>", "<color=\"#ff0000\">", "<size=20>"
    const size_t keyEnd = TextUtility::RunEnd(text, at + 1, TextUtility::IsAsciiWordCharacter);
    if (keyEnd == at + 1 || keyEnd >= text.size() || text[keyEnd] != '=') {
        return std::string_view::npos;
    }
    size_t value = keyEnd + 1;
    // For "<size=20>" the key ends at 5, the digits run from 6 to 8, and the result is 9. Digits
    // followed by anything but '>' are no tag, since the other form of value needs a '#'.
    if (value < text.size() && TextUtility::IsAsciiDigit(text[value])) {
        return closes(TextUtility::RunEnd(text, value, TextUtility::IsAsciiDigit));
    }
    if (value < text.size() && text[value] == '"') {
        ++value;
    }
    if (value >= text.size() || text[value] != '#') {
        return std::string_view::npos;
    }
    size_t valueEnd = TextUtility::RunEnd(text, value + 1, TextUtility::IsAsciiWordCharacter);
    if (valueEnd == value + 1) {
        return std::string_view::npos;
    }
    // The opening and closing quotes are each optional on their own, as in the pattern, so a tag
    // with just one of them matches too.
    if (valueEnd < text.size() && text[valueEnd] == '"') {
        ++valueEnd;
    }
    return closes(valueEnd);
}

}  // namespace

std::string LocalizedLabelController::WithoutRichTextTags(std::string_view text) {
    return TextUtility::WithoutParts(text, '<', RichTextTagEnd);
}

// Compiled at the first call and then shared. WithoutRichTextTags does not use it, so a change to
// the pattern needs the same change in RichTextTagEnd, or measured widths stop agreeing with it.
const std::regex& LocalizedLabelController::RichTextRegex() {
    static const std::regex pattern(R"((<\/?\w+>)|(<\w+=("?#\w+"?|\d+)>))");
    return pattern;
}

// Serves both single words being measured and the finished text, so widths are taken from the same
// shaping that is drawn. An empty text has no first character to test and gets no mark.
std::string LocalizedLabelController::ApplyBidiToText(std::string_view text) {
    std::string logical(text);
    if (!logical.empty() && TextUtility::IsCharacterRAndAlCat(logical, 0)) {
        logical.insert(0, "\xE2\x80\x8F");  // A right-to-left mark sets the paragraph's direction.
    }
    return Engine::Bidi::ToVisual(logical);
}

}  // namespace Vantorel::Localization::Internal
