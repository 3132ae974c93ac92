/*
 * Writes a value into a text element, or clears it, treating localized labels and plain texts
 * differently. A label receives the value as parameter 0 of its translated text, while a plain
 * text is assembled from prefix, value and suffix.
 */
#include "framework/localization/set_text_parameter.hpp"

#include <string>

#include "engine/core/format.hpp"
#include "framework/localization/label.hpp"

namespace Utils::Localizations {
namespace {

bool Present(Engine::Text* text) {
    return text && Engine::Ref<Engine::Text>(text).Get();
}

}  // namespace

void SetTextParameter::ClearValueTxt(Engine::Text* text) {
    if (!Present(text)) {
        return;
    }
    if (auto* label = dynamic_cast<Vantorel::UI::Label*>(text)) {
        // Takes the label out of localized input before emptying it; the SetValueTxt overloads
        // switch it back.
        label->SetUseNonLocalizedTextInput(true);
        label->SetTextDirectly("");
    } else {
        text->SetText("");
    }
}

void SetTextParameter::SetValueTxt(Engine::Text* text, int32_t value, std::string_view defaultPrefix,
                                   std::string_view defaultSuffix) {
    if (!Present(text)) {
        return;
    }
    if (auto* label = dynamic_cast<Vantorel::UI::Label*>(text)) {
        // Needed after ClearValueTxt, which leaves the label on non-localized input. Prefix and
        // suffix are not used for labels.
        label->SetUseNonLocalizedTextInput(false);
        label->SetParameter(0, Engine::Format("{0:N0}", value));
    } else {
        // No digit grouping here, unlike the N0 format above: prefix "x", value 12500 and suffix "
        // pts" give "x12500 pts".
        text->SetText(std::string(defaultPrefix) + std::to_string(value) + std::string(defaultSuffix));
    }
}

void SetTextParameter::SetValueTxt(Engine::Text* text, std::string_view value, std::string_view defaultPrefix,
                                   std::string_view defaultSuffix) {
    if (!Present(text)) {
        return;
    }
    if (auto* label = dynamic_cast<Vantorel::UI::Label*>(text)) {
        label->SetUseNonLocalizedTextInput(false);
        label->SetParameter(0, value);
    } else {
        text->SetText(std::string(defaultPrefix) + std::string(value) + std::string(defaultSuffix));
    }
}

}  // namespace Utils::Localizations
