#pragma once
// One key of the settings store with a cached, typed value and a default. It reads the store once and writes it
// only when the value changes, so a field or static of this type is the whole of a stored setting:
//
//     static inline PlayerPrefsValue soundOn{"sfxEnabled", true};
//     if (soundOn.ValueBool()) { ... }
//     soundOn.SetBool(false);  // written once; setting false again writes nothing
//
// The caches use sentinels for "not read yet": -1 for numbers, empty for text. A stored -1 or empty text is
// therefore read from the store again on each access. A store emptied or opened on another file (the tester's
// "Clear Player Prefs", a key deleted) leaves no cache: the value is read again after it.

#include <cstdint>
#include <string>

class PlayerPrefsValue {
public:
    PlayerPrefsValue() = default;
    PlayerPrefsValue(std::string prefsName, int defaultValue);
    PlayerPrefsValue(std::string prefsName, bool defaultValue);  ///< Stored as 1 or 0.
    PlayerPrefsValue(std::string prefsName, float defaultValue);
    PlayerPrefsValue(std::string prefsName, std::string defaultValue);
    PlayerPrefsValue(std::string prefsName, const char* defaultValue);

    std::string PrefsName;
    int DefaultIntValue = 0;
    float DefaultFloatValue = 0;
    std::string DefaultStringValue;

    // Int and bool share one cache.
    int ValueInt();
    void SetInt(int value);
    bool ValueBool();
    void SetBool(bool value);
    float ValueFloat();
    void SetFloat(float value);
    const std::string& ValueString();
    void SetString(const std::string& value);

    /// Replace the default, then read.
    int GetInt(int defaultValue);
    bool GetBool(bool defaultValue);
    float GetFloat(float defaultValue);
    const std::string& GetString(std::string defaultValue);

private:
    /// Forgets the caches when the store has changed other than by writes since they were read.
    void Refresh();

    uint64_t storeGeneration_ = 0;
    int intValue_ = -1;
    float floatValue_ = -1;
    std::string stringValue_;
};
