#pragma once
// Colours: `Color` holds linear-blend floats (0..1, more for bright HDR values), `Color32` the bytes a texture or
// vertex keeps. Content writes colours as hex texts, "#RRGGBB" or "#RRGGBBAA".

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/math.hpp"

namespace Engine {

struct Color32;

struct Color {
    float r = 0, g = 0, b = 0, a = 0;

    constexpr Color() = default;
    constexpr Color(float r, float g, float b, float a = 1.0f) : r(r), g(g), b(b), a(a) {}
    Color(Color32 c);  // NOLINT(google-explicit-constructor): bytes widen to floats without loss.

    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    /// Component by component, as a tint.
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator/(float s) const { return {r / s, g / s, b / s, a / s}; }
    constexpr Color& operator+=(Color o) { return *this = *this + o; }
    constexpr Color& operator*=(Color o) { return *this = *this * o; }
    constexpr Color& operator*=(float s) { return *this = *this * s; }
    constexpr bool operator==(const Color&) const = default;
    float& operator[](int i) { return (&r)[i]; }
    float operator[](int i) const { return (&r)[i]; }

    /// The same colour with another alpha.
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

    /// t clamped to [0, 1].
    static Color Lerp(Color a, Color b, float t);
    static constexpr Color LerpUnclamped(Color a, Color b, float t) { return a + (b - a) * t; }

    /// "#RRGGBB" (alpha 1), "#RRGGBBAA", or the short "#RGB" and "#RGBA"; the '#' may be left out, letters are
    /// either case. Anything else gives nothing.
    static std::optional<Color> FromHex(std::string_view text);

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
    static constexpr Color Yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
    static constexpr Color Cyan() { return {0, 1, 1, 1}; }
    static constexpr Color Magenta() { return {1, 0, 1, 1}; }
    static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1}; }
    static constexpr Color Grey() { return Gray(); }
    /// Transparent black.
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};
constexpr Color operator*(float s, Color c) {
    return c * s;
}

/// Eight bits a channel.
struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 0;

    constexpr Color32() = default;
    constexpr Color32(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) : r(r), g(g), b(b), a(a) {}
    /// Each component clamped to 0..1 and rounded to the nearest byte.
    Color32(Color c);  // NOLINT(google-explicit-constructor)

    constexpr bool operator==(const Color32&) const = default;
    /// t clamped to [0, 1].
    static Color32 Lerp(Color32 a, Color32 b, float t);
};

}  // namespace Engine
