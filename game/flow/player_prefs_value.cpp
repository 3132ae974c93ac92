/*
 * Each read first drops caches that belong to an older store generation, then fills an unread
 * cache from the store. Each setter goes through the matching read, so it compares against the
 * current value before it writes. The int, float and string caches are separate but share one key
 * and one generation number, so a generation change clears all three together.
 */
#include "game/flow/player_prefs_value.hpp"

#include <cmath>
#include <limits>

#include "engine/core/store.hpp"

namespace {
// The smallest positive float: the float cache counts as unread within it of -1, and a write needs a larger change.
constexpr float kTiny = std::numeric_limits<float>::denorm_min();
}  // namespace

PlayerPrefsValue::PlayerPrefsValue(std::string prefsName, int defaultValue)
    : PrefsName(std::move(prefsName)), DefaultIntValue(defaultValue) {}

PlayerPrefsValue::PlayerPrefsValue(std::string prefsName, bool defaultValue)
    : PrefsName(std::move(prefsName)), DefaultIntValue(defaultValue ? 1 : 0) {}

PlayerPrefsValue::PlayerPrefsValue(std::string prefsName, float defaultValue)
    : PrefsName(std::move(prefsName)), DefaultFloatValue(defaultValue) {}

PlayerPrefsValue::PlayerPrefsValue(std::string prefsName, std::string defaultValue)
    : PrefsName(std::move(prefsName)), DefaultStringValue(std::move(defaultValue)) {}

// Without this overload a string literal would become a bool, because a pointer converts to bool
// ahead of any conversion to std::string. Null becomes empty text, since std::string must not be
// built from a null pointer.
PlayerPrefsValue::PlayerPrefsValue(std::string prefsName, const char* defaultValue)
    : PlayerPrefsValue(std::move(prefsName), std::string(defaultValue ? defaultValue : "")) {}

void PlayerPrefsValue::Refresh() {
    const uint64_t generation = Engine::Store::Generation();
    if (generation != storeGeneration_) {
        storeGeneration_ = generation;
        intValue_ = -1;
        floatValue_ = -1;
        stringValue_.clear();
    }
}

int PlayerPrefsValue::ValueInt() {
    Refresh();
    if (intValue_ == -1) {
        intValue_ = Engine::Store::GetInt(PrefsName, DefaultIntValue);
    }
    return intValue_;
}

void PlayerPrefsValue::SetInt(int value) {
    // An absent key reads as its default, so setting the default on it writes nothing and the key
    // stays absent.
    if (ValueInt() != value) {
        intValue_ = value;
        Engine::Store::SetInt(PrefsName, value);
    }
}

bool PlayerPrefsValue::ValueBool() {
    // Only 1 is true: a stored 2 or -1 reads as false.
    return ValueInt() == 1;
}

void PlayerPrefsValue::SetBool(bool value) {
    SetInt(value ? 1 : 0);
}

float PlayerPrefsValue::ValueFloat() {
    Refresh();
    // This amounts to equality: the floats next to -1 lie about 6e-8 away, far beyond kTiny.
    if (std::fabs(floatValue_ - -1.0f) <= kTiny) {
        floatValue_ = Engine::Store::GetFloat(PrefsName, DefaultFloatValue);
    }
    return floatValue_;
}

void PlayerPrefsValue::SetFloat(float value) {
    // A NaN fails this comparison, so it is neither cached nor written.
    if (std::fabs(ValueFloat() - value) > kTiny) {
        floatValue_ = value;
        Engine::Store::SetFloat(PrefsName, value);
    }
}

// The reference points into the cache, so a later SetString() or a refresh changes the text behind
// it.
const std::string& PlayerPrefsValue::ValueString() {
    Refresh();
    if (stringValue_.empty()) {
        stringValue_ = Engine::Store::GetString(PrefsName, DefaultStringValue);
    }
    return stringValue_;
}

void PlayerPrefsValue::SetString(const std::string& value) {
    if (ValueString() != value) {
        stringValue_ = value;
        Engine::Store::SetString(PrefsName, value);
    }
}

int PlayerPrefsValue::GetInt(int defaultValue) {
    // The new default matters only while the cache is unread: once an absent key has cached its
    // default 5, GetInt(9) still returns 5.
    DefaultIntValue = defaultValue;
    return ValueInt();
}

bool PlayerPrefsValue::GetBool(bool defaultValue) {
    DefaultIntValue = defaultValue ? 1 : 0;
    return ValueBool();
}

float PlayerPrefsValue::GetFloat(float defaultValue) {
    DefaultFloatValue = defaultValue;
    return ValueFloat();
}

const std::string& PlayerPrefsValue::GetString(std::string defaultValue) {
    DefaultStringValue = std::move(defaultValue);
    return ValueString();
}
