#pragma once
// The player picks a language from a menu wired in a scene: the button's event calls `SetActiveLanguage` on a
// `LanguageParam` beside it, which hands itself to `LocalizationCommands::SetActiveLanguage`.

#include <string>

#include "framework/core/event_commands.hpp"
#include "framework/foundation/selector_attributes.hpp"

namespace Vantorel::Localization {

/// The language a wired event switches to.
class LanguageParam : public EventParameterComponent {
public:
    std::string language;  ///< A language identifier, such as "Spanish".

    /// What a wired event calls.
    void SetActiveLanguage();
};

class LocalizationCommands {
public:
    /// Makes the parameter's language the active one; nothing happens without a localization service.
    static void SetActiveLanguage(const LanguageParam& param);
};

/// The older name of the commands; it says so each time.
class LocaleCommands {
public:
    static void SetActiveLanguage(const LanguageParam& param);
};

/// A field that holds a language identifier.
struct LanguageSelectorAttribute : EditorListSelectorAttribute {};
/// A field that holds a translation key; a key that is not in the list yet may be typed in.
struct LocalizedStringIdentifierSelectorAttribute : EditorListSelectorAttribute {
    LocalizedStringIdentifierSelectorAttribute() { AllowManualInput = true; }
};
/// The older name of the key selector.
struct LocaleSelectorAttribute : LocalizedStringIdentifierSelectorAttribute {};

}  // namespace Vantorel::Localization
