#pragma once
// A translatable text kept in stored data: a key or raw text, with parameters that are keys or raw texts
// themselves. Its value is worked out when something changes (or on the next read while a batch edit is open).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.hpp"
#include "framework/foundation/semaphore.hpp"

namespace Vantorel::Localization {

/// One text: a translation key, or raw text shown as it is.
class LocalizedEntry {
public:
    bool isValueLocalizedStringKey = true;
    std::string localizedStringKey;
    std::string rawString;

    LocalizedEntry() = default;
    explicit LocalizedEntry(std::string key) : localizedStringKey(std::move(key)) {}
    LocalizedEntry(std::string text, bool isKey);
    virtual ~LocalizedEntry() = default;

    /// The translation of the key while a localization service runs, else the key; raw text as it is.
    std::string Value() const { return GetTranslatedString(); }
    std::string GetTranslatedString() const;
};

class LocalizedText {
public:
    LocalizedEntry localizedEntry;
    /// Shared, not copied, when handed in.
    std::shared_ptr<std::vector<LocalizedEntry>> localizedTextParams;
    bool isDirty = true;
    Semaphore batchEditingSemaphore;
    std::string value;

    LocalizedText();
    explicit LocalizedText(std::string key);
    LocalizedText(std::string value, bool isKey);
    LocalizedText(std::string key, std::shared_ptr<std::vector<LocalizedEntry>> parameters);
    LocalizedText(std::string value, bool isKey, std::shared_ptr<std::vector<LocalizedEntry>> parameters);
    explicit LocalizedText(LocalizedEntry entry);
    LocalizedText(LocalizedEntry entry, std::shared_ptr<std::vector<LocalizedEntry>> parameters);
    virtual ~LocalizedText() = default;

    /// Recomputed first when dirty.
    const std::string& Value();
    /// The stored value, as it was last computed.
    const std::string& ToString() const { return value; }
    /// The value of every parameter entry.
    std::vector<std::string> Parameters() const;

    void SetLocalizedStringKey(const char* key);
    void SetLocalizedStringKey(std::string_view key);
    void SetLocaleKey(std::string_view key) { SetLocalizedStringKey(key); }
    void SetRawString(const char* text);
    void SetRawString(std::string_view text);
    void SetLocalizedStringParameter(int index, std::string_view key);
    void SetLocaleKeyParameter(int index, std::string_view key) { SetLocalizedStringParameter(index, key); }
    void SetRawStringParameter(int index, std::string_view text);

    void MarkDirty();
    void BeginBatchEdit() { batchEditingSemaphore.Raise(); }
    void EndBatchEdit();

    Engine::Event<> BecameDirty;
    Engine::Event<> ValueUpdated;

private:
    void SetParameter(int index, std::string_view text, bool isKey);
    void Recompute();
};

}  // namespace Vantorel::Localization

namespace Vantorel::UI {

/// The former name of a stored entry.
class LabelText : public Localization::LocalizedEntry {
public:
    using LocalizedEntry::LocalizedEntry;
};

/// The former name of a stored localized text, with its entries as `LabelText`.
class LabelContent : public Localization::LocalizedText {
public:
    using LocalizedText::LocalizedText;
    /// The main entry as a `LabelText`.
    LabelText labelText() const;
    void SetLabelText(const LabelText& entry) { localizedEntry = entry; }
    /// The parameters; each must be a `LabelText`.
    std::vector<LabelText> labelTextParams() const;
    void SetLabelTextParams(const std::vector<LabelText>& entries);
};

}  // namespace Vantorel::UI
