/*
 * Sends words and numbers to a text according to its runtime type: a dynamic_cast tells a Label
 * from other texts, and an absent text is skipped. SetAmount formats through Grouped and hands
 * over to SetPlain when there is no label parameter to fill. The translation helpers return
 * strings and touch no text.
 */
#include "game/screens/result_screen_texts.hpp"

#include "engine/core/format.hpp"
#include "engine/ui/text.hpp"
#include "framework/core/core.hpp"
#include "framework/foundation/text_utility.hpp"
#include "framework/localization/label.hpp"
#include "framework/localization/localize_string.hpp"

namespace ResultTexts {

using Vantorel::UI::Label;

void SetPlain(Engine::Text* text, std::string_view words) {
    if (text == nullptr) {
        return;
    }
    if (auto* label = dynamic_cast<Label*>(text)) {
        label->SetTextDirectly(words);
    } else {
        text->SetText(std::string(words));
    }
}

void SetKey(Engine::Text* text, std::string_view key, std::string_view plainFallback) {
    if (text == nullptr) {
        return;
    }
    if (auto* label = dynamic_cast<Label*>(text)) {
        // The flag is cleared before the key goes in. On this path plainFallback is ignored, even
        // when the key has no translation.
        label->SetUseNonLocalizedTextInput(false);
        label->SetText(key);
    } else {
        text->SetText(std::string(plainFallback));
    }
}

void SetAmount(Engine::Text* text, int value) {
    if (text == nullptr) {
        return;
    }
    const std::string shown = Grouped(value);
    auto* label = dynamic_cast<Label*>(text);
    // A label with parameters keeps its key and receives just the number, so 12500 arrives as
    // "12,500" where the culture groups with commas.
    if (label && !label->Parameters().empty()) {
        label->SetParameter(0, shown);
    } else {
        SetPlain(text, shown);
    }
}

std::string Translation(std::string_view key) {
    if (!Core::IsInitialized() || Core::Localization() == nullptr) {
        return {};
    }
    std::string translated;
    // On a miss, whatever the lookup left in the string is dropped, so callers can test for empty.
    return Core::Localization()->TryGetString(key, translated) ? translated : std::string();
}

std::string Formatted(std::string_view key, std::string_view fallbackPattern, const std::string& value) {
    return Utils::Localizations::LocalizeString::GetStringFormat(key, fallbackPattern, {value});
}

std::string Upper(std::string_view text) {
    return Vantorel::TextUtility::ToCase(text, Vantorel::TextCaseFormat::UpperCase);
}

std::string Grouped(int value) {
    return Engine::Format("{0:N0}", value);
}

}  // namespace ResultTexts
