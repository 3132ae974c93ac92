/*
 * Turns a key or raw text, plus optional parameters, into one display string and caches it. The
 * setters change the stored entry and end in MarkDirty, which recomputes at once unless a batch
 * edit is open. In that case the work waits for the end of the batch or the next Value call.
 * Recompute asks the localization service for the pattern, formats the resolved parameters into it
 * and announces the result. Without a service, the key or raw text itself becomes the value. The
 * LabelContent functions convert the same data to and from the LabelText entry type.
 */
#include "framework/localization/localized_text.hpp"

#include "engine/core/format.hpp"
#include "engine/core/type.hpp"
#include "framework/core/core.hpp"
#include "framework/core/exceptions.hpp"
#include "framework/foundation/log.hpp"
#include "framework/localization/localization_commands.hpp"

ENGINE_TYPE(Vantorel::Localization::LocalizedEntry, Engine::NoBase,
            FIELDS(isValueLocalizedStringKey, localizedStringKey, rawString),
            FIELD_ATTRIBUTES(localizedStringKey, Vantorel::Localization::LocalizedStringIdentifierSelectorAttribute()));
ENGINE_TYPE(Vantorel::UI::LabelText, Vantorel::Localization::LocalizedEntry);

namespace Vantorel::Localization {
namespace {

// Null before the core is initialized, so callers need a fallback. It is asked anew on each use
// and not stored, so a service replaced by a restart is not kept here.
ILocalizationService* RunningService() {
    return Core::IsInitialized() ? Core::Localization() : nullptr;
}

}  // namespace

LocalizedEntry::LocalizedEntry(std::string text, bool isKey) : isValueLocalizedStringKey(isKey) {
    (isKey ? localizedStringKey : rawString) = std::move(text);
}

std::string LocalizedEntry::GetTranslatedString() const {
    if (!isValueLocalizedStringKey) {
        return rawString;
    }
    if (auto* service = RunningService()) {
        std::string translated;
        // The success flag is not used: the caller gets whatever the service wrote, or an empty
        // string if it wrote nothing.
        service->TryGetString(localizedStringKey, translated);
        return translated;
    }
    return localizedStringKey;
}

LocalizedText::LocalizedText() : localizedTextParams(std::make_shared<std::vector<LocalizedEntry>>()) {}
LocalizedText::LocalizedText(std::string key) : LocalizedText(LocalizedEntry(std::move(key))) {}
LocalizedText::LocalizedText(std::string text, bool isKey) : LocalizedText(LocalizedEntry(std::move(text), isKey)) {}
LocalizedText::LocalizedText(std::string key, std::shared_ptr<std::vector<LocalizedEntry>> parameters)
    : LocalizedText(LocalizedEntry(std::move(key)), std::move(parameters)) {}
LocalizedText::LocalizedText(std::string text, bool isKey, std::shared_ptr<std::vector<LocalizedEntry>> parameters)
    : LocalizedText(LocalizedEntry(std::move(text), isKey), std::move(parameters)) {}
LocalizedText::LocalizedText(LocalizedEntry entry)
    : localizedEntry(std::move(entry)), localizedTextParams(std::make_shared<std::vector<LocalizedEntry>>()) {}
// The vector is shared with the caller and may be null. Entries changed through another owner do
// not mark this text dirty; call MarkDirty after such a change. A null vector counts as no
// parameters and is created by the first SetParameter call.
LocalizedText::LocalizedText(LocalizedEntry entry, std::shared_ptr<std::vector<LocalizedEntry>> parameters)
    : localizedEntry(std::move(entry)), localizedTextParams(std::move(parameters)) {}

const std::string& LocalizedText::Value() {
    // Reading inside an open batch edit recomputes too and clears the flag, so the end of the
    // batch does no further work unless something changed after the read.
    if (isDirty) {
        Recompute();
    }
    return value;
}

std::vector<std::string> LocalizedText::Parameters() const {
    std::vector<std::string> values;
    if (localizedTextParams) {
        for (const auto& entry : *localizedTextParams) {
            values.push_back(entry.Value());
        }
    }
    return values;
}

void LocalizedText::SetLocalizedStringKey(const char* key) {
    // Null has to be replaced before the string_view is built, since constructing one from a null
    // pointer is undefined.
    if (!key) {
        Log::Warning("Setting null reference as a key. Make sure this was intended!");
        key = "";
    }
    SetLocalizedStringKey(std::string_view(key));
}

void LocalizedText::SetLocalizedStringKey(std::string_view key) {
    // Only the flag selects which string counts. The raw string stays stored, and SetRawString
    // likewise leaves the key in place.
    localizedEntry.isValueLocalizedStringKey = true;
    localizedEntry.localizedStringKey = std::string(key);
    MarkDirty();
}

void LocalizedText::SetRawString(const char* text) {
    if (!text) {
        Log::Warning("Setting null reference as a text. Make sure this was intended!");
        text = "";
    }
    SetRawString(std::string_view(text));
}

void LocalizedText::SetRawString(std::string_view text) {
    localizedEntry.isValueLocalizedStringKey = false;
    localizedEntry.rawString = std::string(text);
    MarkDirty();
}

void LocalizedText::SetLocalizedStringParameter(int index, std::string_view key) {
    SetParameter(index, key, true);
}

void LocalizedText::SetRawStringParameter(int index, std::string_view text) {
    SetParameter(index, text, false);
}

void LocalizedText::SetParameter(int index, std::string_view text, bool isKey) {
    if (index < 0) {
        Exceptions::Throw(std::invalid_argument("Index has to be greater than 0"));
    } else {
        if (!localizedTextParams) {
            localizedTextParams = std::make_shared<std::vector<LocalizedEntry>>();
        }
        auto& entries = *localizedTextParams;
        const auto at = static_cast<size_t>(index);
        if (at < entries.size()) {
            entries[at].isValueLocalizedStringKey = isKey;
            (isKey ? entries[at].localizedStringKey : entries[at].rawString) = std::string(text);
        } else {
            // Fills the gap with default entries, which are empty keys, so the new entry lands
            // exactly at its index. With one entry and index 3, the list grows to 3 and the new
            // entry becomes the fourth.
            entries.resize(at);
            entries.emplace_back(std::string(text), isKey);
        }
    }
    MarkDirty();
}

void LocalizedText::MarkDirty() {
    isDirty = true;
    // Raised on each change, also inside a batch, and before the new value exists. Two setters in
    // one batch raise BecameDirty twice but, with no read in between, ValueUpdated once.
    BecameDirty.Raise();
    if (batchEditingSemaphore.IsUnlocked()) {
        Recompute();
    }
}

void LocalizedText::EndBatchEdit() {
    batchEditingSemaphore.Release();
    // With nested batches only the release that unlocks the semaphore recomputes.
    if (isDirty && batchEditingSemaphore.IsUnlocked()) {
        Recompute();
    }
}

void LocalizedText::Recompute() {
    const bool isKey = localizedEntry.isValueLocalizedStringKey;
    if (auto* service = RunningService()) {
        const std::vector<std::string> parameters = Parameters();
        // Serves both the case without parameters and the fallback after a failed format; being a
        // lambda, it looks the key up only when one of them applies.
        const auto unformatted = [&] {
            return isKey ? service->GetString(localizedEntry.localizedStringKey) : localizedEntry.rawString;
        };
        // Without parameters the text skips formatting, so braces in it stay literal: a raw "{0}"
        // is shown as "{0}".
        if (parameters.empty()) {
            value = unformatted();
        } else {
            try {
                if (isKey) {
                    value = service->GetStringFormat(localizedEntry.localizedStringKey, parameters);
                } else {
                    const std::vector<Engine::FormatArg> arguments(parameters.begin(), parameters.end());
                    value = Engine::FormatList(localizedEntry.rawString, arguments, Engine::Culture::Current());
                }
            } catch (const Engine::FormatError& error) {
                // A pattern that does not fit its parameters is shown unformatted, so the text
                // still gets a value and the error goes to the log.
                value = unformatted();
                Log::ErrorFormat(
                    "Incorrect parameters count ({0}) in LocalizedText using localized string key \"{1}\". "
                    "FormatException message: {2}",
                    parameters.size(), localizedEntry.localizedStringKey, error.what());
            }
        }
    } else {
        // Parameters are not applied here; a raw "Level {0}" appears with its placeholder until a
        // recompute finds a service.
        value = isKey ? localizedEntry.localizedStringKey : localizedEntry.rawString;
    }
    // Cleared before the event, because handlers may call Value. With the flag still set, that
    // call would recompute and raise the event again without end.
    isDirty = false;
    ValueUpdated.Raise();
}

}  // namespace Vantorel::Localization

namespace Vantorel::UI {

LabelText LabelContent::labelText() const {
    LabelText entry;
    // Assigned through the base type, since a LabelText cannot be assigned from a plain
    // LocalizedEntry.
    static_cast<Localization::LocalizedEntry&>(entry) = localizedEntry;
    return entry;
}

std::vector<LabelText> LabelContent::labelTextParams() const {
    std::vector<LabelText> entries;
    if (localizedTextParams) {
        for (const auto& entry : *localizedTextParams) {
            LabelText copy;
            static_cast<Localization::LocalizedEntry&>(copy) = entry;
            entries.push_back(copy);
        }
    }
    return entries;
}

void LabelContent::SetLabelTextParams(const std::vector<LabelText>& entries) {
    // Builds a new vector instead of editing the current one, so other texts sharing the old
    // vector keep their entries.
    localizedTextParams = std::make_shared<std::vector<Localization::LocalizedEntry>>(entries.begin(), entries.end());
}

}  // namespace Vantorel::UI
