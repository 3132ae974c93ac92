/*
 * Flattens a dialog's translatable texts into plain strings for storage. Validate runs the title,
 * the text and then each button through CopyInto, which takes the key or raw text untranslated.
 */
#include "framework/localization/message_dialog_content.hpp"

#include <stdexcept>

#include "engine/core/type.hpp"

namespace Vantorel::UI::PredefinedWindows {
namespace {

/// The text's key (or raw text) and those of its parameters.
void CopyInto(const std::shared_ptr<Localization::LocalizedText>& content, std::string& key,
              std::vector<std::string>& parameters) {
    // Checked before anything is written, so a missing text leaves its own two fields as they
    // were.
    if (!content) {
        throw std::invalid_argument("Value cannot be null. (Parameter 'content')");
    }
    const auto& entry = content->localizedEntry;
    // Only the string is copied; whether it was a key or raw text is not recorded in the plain
    // fields.
    key = entry.isValueLocalizedStringKey ? entry.localizedStringKey : entry.rawString;
    // Cleared so that repeated validation replaces the parameters instead of appending to them.
    parameters.clear();
    if (content->localizedTextParams) {
        for (const auto& parameter : *content->localizedTextParams) {
            parameters.push_back(parameter.isValueLocalizedStringKey ? parameter.localizedStringKey
                                                                     : parameter.rawString);
        }
    }
}

}  // namespace

// Stops at the first missing text: if the second button is null, the title, text and first button
// are already updated.
void MessageDialogContent::Validate() {
    CopyInto(titleContent, title, titleParams);
    CopyInto(textContent, text, textParams);
    // Both lists follow the button count, so going from three buttons to two drops the third one's
    // stored strings.
    buttons.resize(buttonsContent.size());
    buttonParams.resize(buttonsContent.size());
    for (size_t i = 0; i < buttonsContent.size(); ++i) {
        CopyInto(buttonsContent[i], buttons[i], buttonParams[i]);
    }
}

}  // namespace Vantorel::UI::PredefinedWindows

ENGINE_TYPE(Vantorel::UI::PredefinedWindows::MessageDialogContent, Engine::NoBase,
            FIELDS(buttonToPressWhenHiding, title, titleParams, text, textParams, buttons, buttonParams));
ENGINE_TYPE(Vantorel::UI::DefinedWindows::MessageDialogContent, Vantorel::UI::PredefinedWindows::MessageDialogContent);
