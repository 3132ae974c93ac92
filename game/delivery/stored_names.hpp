#pragma once
// Two small storage helpers of the delivery games: scrambled setting names, and an array of integers whose
// elements live in the settings store, one key each.

#include <string>
#include <string_view>

/// Hides the meaning of a few setting names (the upgrade levels, the daily wheel's date). The values stay plain.
/// The key only makes the names unreadable at a glance; it protects nothing and is no secret.
class EncryptionUtility {
public:
    static constexpr std::string_view key = "freight-yard-ledger-023";  ///< 23 characters; never change it.

    static std::string EncryptString(std::string_view input);
    /// Throws std::invalid_argument for text that is not Base64.
    static std::string DecryptString(std::string_view input);
};

/// A fixed-length array of integers stored as "{prefix}_{index}"; absent elements read 0.
class PrefsBackedArray {
public:
    PrefsBackedArray() = default;
    PrefsBackedArray(std::string keyPrefix, int length) : keyPrefix_(std::move(keyPrefix)), length_(length) {}

    int Length() const { return length_; }
    /// Throws std::out_of_range("Index out of range") outside 0..Length-1.
    int Get(int index) const;
    void Set(int index, int value);
    std::string Key(int index) const;

private:
    void Check(int index) const;

    std::string keyPrefix_;
    int length_ = 0;
};
