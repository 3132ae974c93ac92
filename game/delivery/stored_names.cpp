/*
 * Turns setting names into scrambled Base64 text and back, and keeps integer arrays in the
 * settings store. Encoding runs Scramble and then ToBase64; decoding undoes the two steps in
 * reverse order. The array class holds just a prefix and a length, so each read or write builds a
 * key and goes to the store.
 */
#include "game/delivery/stored_names.hpp"

#include <stdexcept>
#include <string>

#include "engine/core/store.hpp"

namespace {

// A character's position is its 6-bit value in both directions, so reordering this would change
// the names already stored.
constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// XOR with the repeating key is its own inverse, so this one function serves both directions. The
// length stays the same.
std::string Scramble(std::string_view bytes) {
    std::string out(bytes);
    for (size_t i = 0; i < out.size(); ++i) {
        out[i] = static_cast<char>(static_cast<unsigned char>(out[i]) ^
                                   (static_cast<unsigned char>(EncryptionUtility::key[i % EncryptionUtility::key.size()]) & 0xff));
    }
    return out;
}

std::string ToBase64(std::string_view bytes) {
    std::string out;
    // Rounds up to whole groups of three: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        uint32_t chunk = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) {
            chunk |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        }
        if (i + 2 < bytes.size()) {
            chunk |= static_cast<unsigned char>(bytes[i + 2]);
        }
        out += kAlphabet[(chunk >> 18) & 63];
        out += kAlphabet[(chunk >> 12) & 63];
        // A short last group is padded: the two bytes "AB" become "QUI=".
        out += i + 1 < bytes.size() ? kAlphabet[(chunk >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kAlphabet[chunk & 63] : '=';
    }
    return out;
}

std::string FromBase64(std::string_view text) {
    if (text.size() % 4 != 0) {
        throw std::invalid_argument("The input is not a valid Base-64 string.");
    }
    std::string out;
    for (size_t i = 0; i < text.size(); i += 4) {
        uint32_t chunk = 0;
        int padding = 0;
        for (size_t j = 0; j < 4; ++j) {
            const char c = text[i + j];
            uint32_t value = 0;
            // Padding is accepted just in the last two places of the final group, and nothing but
            // more padding may follow it.
            if (c == '=' && i + 4 == text.size() && j >= 2) {
                ++padding;
            } else if (const auto at = kAlphabet.find(c); at != std::string_view::npos && padding == 0) {
                value = static_cast<uint32_t>(at);
            } else {
                throw std::invalid_argument("The input is not a valid Base-64 string.");
            }
            chunk = (chunk << 6) | value;
        }
        out += static_cast<char>((chunk >> 16) & 0xff);
        // Each "=" drops one byte: "QUI=" has one, so two bytes come out.
        if (padding < 2) {
            out += static_cast<char>((chunk >> 8) & 0xff);
        }
        if (padding < 1) {
            out += static_cast<char>(chunk & 0xff);
        }
    }
    return out;
}

}  // namespace

std::string EncryptionUtility::EncryptString(std::string_view input) {
    return ToBase64(Scramble(input));
}

std::string EncryptionUtility::DecryptString(std::string_view input) {
    return Scramble(FromBase64(input));
}

std::string PrefsBackedArray::Key(int index) const {
    return keyPrefix_ + "_" + std::to_string(index);
}

void PrefsBackedArray::Check(int index) const {
    // A default-constructed array has length 0 and so refuses any index before the store is
    // touched.
    if (index < 0 || index >= length_) {
        throw std::out_of_range("Index out of range");
    }
}

int PrefsBackedArray::Get(int index) const {
    Check(index);
    return Engine::Store::GetInt(Key(index), 0);
}

void PrefsBackedArray::Set(int index, int value) {
    Check(index);
    Engine::Store::SetInt(Key(index), value);
}
