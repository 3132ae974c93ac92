#include "framework/localization/localized_label_controller.hpp"

#include <unicode/ubidi.h>
#include <unicode/unistr.h>
#include <unicode/ushape.h>

#include <algorithm>
#include <regex>

#include "engine/core/format.hpp"
#include "framework/core/core.hpp"
#include "framework/core/exceptions.hpp"
#include "framework/foundation/log.hpp"
#include "framework/localization/localization_service.hpp"

namespace Vantorel::Localization::Internal {
namespace {

const std::regex& RichTextPattern() {
    static const std::regex pattern(R"((<\/?\w+>)|(<\w+=("?#\w+"?|\d+)>))");
    return pattern;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            lines.push_back(text.substr(start, i - start));
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
            start = i + 1;
        }
    }
    lines.push_back(text.substr(start));
    return lines;
}

/// Shaping and reordering of one line (no paragraph separators in it).
std::string ReorderLine(const std::string& line) {
    const icu::UnicodeString logical = icu::UnicodeString::fromUTF8(line);
    std::vector<UChar> shaped(static_cast<size_t>(logical.length()) * 2 + 1);
    UErrorCode status = U_ZERO_ERROR;
    const int32_t shapedLength =
        u_shapeArabic(logical.getBuffer(), logical.length(), shaped.data(), static_cast<int32_t>(shaped.size()),
                      U_SHAPE_LETTERS_SHAPE | U_SHAPE_TEXT_DIRECTION_LOGICAL | U_SHAPE_LENGTH_GROW_SHRINK, &status);
    const icu::UnicodeString text = U_SUCCESS(status) ? icu::UnicodeString(shaped.data(), shapedLength) : logical;
    status = U_ZERO_ERROR;
    UBiDi* bidi = ubidi_openSized(text.length(), 0, &status);
    ubidi_setPara(bidi, text.getBuffer(), text.length(), UBIDI_DEFAULT_LTR, nullptr, &status);
    std::vector<UChar> visual(static_cast<size_t>(text.length()) + 1);
    const int32_t length = U_SUCCESS(status)
                               ? ubidi_writeReordered(bidi, visual.data(), static_cast<int32_t>(visual.size()),
                                                      UBIDI_DO_MIRRORING, &status)
                               : 0;
    ubidi_close(bidi);
    std::string out;
    (U_SUCCESS(status) ? icu::UnicodeString(visual.data(), length) : text).toUTF8String(out);
    return out;
}

}  // namespace

LocalizedLabelController::~LocalizedLabelController() {
    Deinitialize();
}

void LocalizedLabelController::Initialize(ILocalizedLabel& label) {
    label_ = &label;
    Register();
    MarkDirty();
}

void LocalizedLabelController::Deinitialize() {
    Unregister();
    Core::InitializationSucceeded().RemoveAllOf(*this);
    Core::WillDeinitialize().RemoveAllOf(*this);
    waitingForCore_ = false;
    label_ = nullptr;
}

void LocalizedLabelController::WaitForCore() {
    if (waitingForCore_) {
        return;
    }
    waitingForCore_ = true;
    Core::InitializationSucceeded().Add(static_cast<const Engine::Tracked&>(*this), Engine::Event<>::Callback([this] {
                                            waitingForCore_ = false;
                                            Core::InitializationSucceeded().RemoveAllOf(*this);
                                            Register();
                                            MarkDirty();
                                        }));
}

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
                                         isDirty_ = true;
                                         if (label_) {
                                             WaitForCore();
                                         }
                                     }));
    }
}

void LocalizedLabelController::Unregister() {
    if (registered_ && service_) {
        service_->UnregisterILanguageChangeObserver(*this);
    }
    registered_ = false;
    service_ = nullptr;
}

void LocalizedLabelController::SetText(std::string_view key) {
    useNonLocalizedTextInput = false;
    localizedStringKey = std::string(key);
    MarkDirty();
}

void LocalizedLabelController::SetText(std::string_view key, const std::vector<std::string>& values) {
    useNonLocalizedTextInput = false;
    localizedStringKey = std::string(key);
    SetParameters(values);
}

void LocalizedLabelController::SetNonLocalizedText(std::string_view text) {
    useNonLocalizedTextInput = true;
    nonLocalizedText = std::string(text);
    MarkDirty();
}

void LocalizedLabelController::SetNonLocalizedText(std::string_view text, const std::vector<std::string>& values) {
    useNonLocalizedTextInput = true;
    nonLocalizedText = std::string(text);
    SetParameters(values);
}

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
        parameters.resize(at);
        parameters.push_back(std::move(value));
    }
    MarkDirty();
}

void LocalizedLabelController::MarkDirty() {
    isDirty_ = true;
    UpdateIfDirty();
}

std::string LocalizedLabelController::TranslatedString() {
    auto* service = registered_ ? service_ : nullptr;
    try {
        if (useNonLocalizedTextInput) {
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
        Log::ErrorFormat(label_ ? label_->Context() : nullptr,
                         "Incorrect parameters count ({0}) in label using translated string key \"{1}\". "
                         "FormatException message: {2}",
                         parameters.size(), localizedStringKey, error.what());
        return useNonLocalizedTextInput ? nonLocalizedText
                                        : (service ? service->GetString(localizedStringKey) : localizedStringKey);
    }
}

void LocalizedLabelController::UpdateIfDirty() {
    if (!isDirty_ || !label_ || !label_->IsActive()) {
        return;
    }
    Register();
    if (!Core::IsInitialized() || !registered_) {
        return;  // Stays dirty: rebuilt once the framework has started.
    }
    const ILanguage* language = service_->ActiveLanguage();
    const Engine::Culture& culture = language ? language->CultureInfo() : Engine::Culture::Current();
    const std::string logical = TextUtility::ToCase(TranslatedString(), caseFormat, culture.Name());
    const bool rightToLeft = TextUtility::IsAnyCharacterRightToLeft(logical);
    std::string drawn = rightToLeft ? ApplyBidiToText(logical) : logical;

    const std::string measured = label_->SupportRichText() ? std::regex_replace(drawn, RichTextPattern(), "") : drawn;
    preferredWidth_ = label_->MeasureWidth(measured);
    preferredHeight_ = label_->MeasureHeight(measured);
    float scale = 1;
    if (label_->Resize() && !logical.empty() && preferredWidth_ > 0 && preferredHeight_ > 0) {
        scale = std::min({label_->MaximumWidth() / preferredWidth_, label_->MaximumHeight() / preferredHeight_, 1.0f});
    }
    label_->ApplyScale(scale);
    label_->SetText(drawn);
    label_->Updated();
    isDirty_ = false;
}

std::string LocalizedLabelController::ApplyBidiToText(std::string_view text) {
    std::string logical(text);
    if (!logical.empty() && TextUtility::IsCharacterRAndAlCat(logical, 0)) {
        logical.insert(0, "\xE2\x80\x8F");
    }
    const auto lines = Lines(logical);
    std::string visual;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            visual += '\n';
        }
        visual += ReorderLine(lines[i]);
    }
    return visual;
}

}  // namespace Vantorel::Localization::Internal
