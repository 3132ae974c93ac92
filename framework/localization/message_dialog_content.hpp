#pragma once
// What a message dialog of the UI says: a title, a text and its buttons, each a translatable text, and the button
// that counts as pressed when the dialog is closed without a choice. The plain key and parameter fields are what
// stored data keeps; `Validate` fills them from the texts, as the editing tools do on every change.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/localization/localized_text.hpp"

namespace Vantorel::UI::PredefinedWindows {

class MessageDialogContent {
public:
    std::shared_ptr<Localization::LocalizedText> titleContent;
    std::shared_ptr<Localization::LocalizedText> textContent;
    std::vector<std::shared_ptr<Localization::LocalizedText>> buttonsContent;
    int32_t buttonToPressWhenHiding = 0;  ///< Index into the buttons.

    std::string title;
    std::vector<std::string> titleParams;
    std::string text;
    std::vector<std::string> textParams;
    std::vector<std::string> buttons;
    std::vector<std::vector<std::string>> buttonParams;

    virtual ~MessageDialogContent() = default;
    /// Copies every text into its key and parameter fields; a missing text throws `std::invalid_argument`.
    void Validate();
};

}  // namespace Vantorel::UI::PredefinedWindows

namespace Vantorel::UI::DefinedWindows {
/// The older name.
class MessageDialogContent : public PredefinedWindows::MessageDialogContent {};
}  // namespace Vantorel::UI::DefinedWindows
