/*
 * Converts between float colours, byte colours and hex texts, and blends them. Floats become bytes
 * through one helper that clamps, scales and rounds, so a byte survives the trip to float and
 * back. The hex parser produces floats directly and returns nothing for a wrong length or digit
 * instead of throwing.
 */
#include "engine/core/color.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/type.hpp"

namespace Engine {

ENGINE_TYPE(Color, Engine::NoBase, FIELDS(r, g, b, a));
ENGINE_TYPE(Color32, Engine::NoBase, FIELDS(r, g, b, a));

namespace {

uint8_t ToByte(float component) {
    return static_cast<uint8_t>(Math::RoundToInt(Math::Clamp01(component) * 255.0f));
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

}  // namespace

Color::Color(Color32 c) : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}

Color Color::Lerp(Color a, Color b, float t) {
    return LerpUnclamped(a, b, Math::Clamp01(t));
}

std::optional<Color> Color::FromHex(std::string_view text) {
    if (!text.empty() && text.front() == '#') {
        text.remove_prefix(1);
    }
    const bool shortForm = text.size() == 3 || text.size() == 4;
    if (!shortForm && text.size() != 6 && text.size() != 8) {
        return std::nullopt;
    }
    // Three or six digits never write the fourth entry, so its starting 1 makes those colours
    // opaque.
    float channels[4] = {1, 1, 1, 1};
    const size_t width = shortForm ? 1 : 2;
    for (size_t i = 0; i * width < text.size(); ++i) {
        int value = 0;
        for (size_t k = 0; k < width; ++k) {
            const int digit = HexDigit(text[i * width + k]);
            if (digit < 0) {
                return std::nullopt;
            }
            value = value * 16 + digit;
        }
        // The factor 17 doubles a digit: "8" gives 8 * 17 = 136, which is 0x88.
        channels[i] = (shortForm ? value * 17 : value) / 255.0f;  // "F" stands for "FF".
    }
    return Color(channels[0], channels[1], channels[2], channels[3]);
}

Color32::Color32(Color c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

Color32 Color32::Lerp(Color32 a, Color32 b, float t) {
    // Clamping first keeps each mix between its two bytes, so the narrowing cast cannot wrap.
    t = Math::Clamp01(t);
    auto mix = [t](uint8_t from, uint8_t to) {
        return static_cast<uint8_t>(Math::RoundToInt(Math::LerpUnclamped(from, to, t)));
    };
    return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), mix(a.a, b.a)};
}

}  // namespace Engine
