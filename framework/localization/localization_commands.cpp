/*
 * Three entry points lead to one call on the localization service: a wired LanguageParam and the
 * older LocaleCommands both forward to LocalizationCommands, which alone checks that the service
 * exists.
 */
#include "framework/localization/localization_commands.hpp"

#include "framework/core/core.hpp"
#include "framework/foundation/log.hpp"

namespace Vantorel::Localization {

void LocalizationCommands::SetActiveLanguage(const LanguageParam& param) {
    if (auto* localization = Core::Localization()) {
        localization->SetActiveLanguage(param.language);
    }
}

void LanguageParam::SetActiveLanguage() {
    LocalizationCommands::SetActiveLanguage(*this);
}

void LocaleCommands::SetActiveLanguage(const LanguageParam& param) {
    // Logged before forwarding, so the notice appears even when there is no service to switch.
    Log::Warning("LocaleCommands is obsolete and will be removed in the future. Use LocalizationCommands instead.");
    LocalizationCommands::SetActiveLanguage(param);
}

}  // namespace Vantorel::Localization

ENGINE_TYPE(Vantorel::Localization::LanguageParam, Vantorel::EventParameterComponent, FIELDS(language),
            METHODS(SetActiveLanguage));
