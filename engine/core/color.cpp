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

float GammaToLinear(float c) {
    if (c <= 0.04045f) {
        return c / 12.92f;
    }
    return std::pow((c + 0.055f) / 1.055f, 2.4f);
}

float LinearToGamma(float c) {
    if (c <= 0.0031308f) {
        return c * 12.92f;
    }
    return 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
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

float Color::MaxComponent() const {
    return std::max({r, g, b});
}

Color Color::ToLinear() const {
    return {GammaToLinear(r), GammaToLinear(g), GammaToLinear(b), a};
}

Color Color::ToGamma() const {
    return {LinearToGamma(r), LinearToGamma(g), LinearToGamma(b), a};
}

void Color::ToHsv(Color color, float& hue, float& saturation, float& value) {
    const float max = color.MaxComponent();
    const float min = std::min({color.r, color.g, color.b});
    const float range = max - min;
    value = max;
    saturation = max > 0 ? range / max : 0;
    if (range <= 0) {
        hue = 0;
        return;
    }
    float sixths;
    if (max == color.r) {
        sixths = (color.g - color.b) / range;
    } else if (max == color.g) {
        sixths = 2.0f + (color.b - color.r) / range;
    } else {
        sixths = 4.0f + (color.r - color.g) / range;
    }
    hue = sixths / 6.0f;
    if (hue < 0) {
        hue += 1.0f;
    }
}

Color Color::FromHsv(float hue, float saturation, float value, bool hdr) {
    if (saturation <= 0) {
        const float v = hdr ? value : Math::Clamp01(value);
        return {v, v, v, 1};
    }
    const float h = Math::Repeat(hue, 1.0f) * 6.0f;
    const int sector = std::min(static_cast<int>(h), 5);
    const float f = h - static_cast<float>(sector);
    const float p = value * (1.0f - saturation);
    const float q = value * (1.0f - saturation * f);
    const float t = value * (1.0f - saturation * (1.0f - f));
    Color c;
    switch (sector) {
        case 0:
            c = {value, t, p, 1};
            break;
        case 1:
            c = {q, value, p, 1};
            break;
        case 2:
            c = {p, value, t, 1};
            break;
        case 3:
            c = {p, q, value, 1};
            break;
        case 4:
            c = {t, p, value, 1};
            break;
        default:
            c = {value, p, q, 1};
            break;
    }
    if (!hdr) {
        c = {Math::Clamp01(c.r), Math::Clamp01(c.g), Math::Clamp01(c.b), 1};
    }
    return c;
}

std::optional<Color> Color::FromHex(std::string_view text) {
    if (!text.empty() && text.front() == '#') {
        text.remove_prefix(1);
    }
    const bool shortForm = text.size() == 3 || text.size() == 4;
    if (!shortForm && text.size() != 6 && text.size() != 8) {
        return std::nullopt;
    }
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
        channels[i] = (shortForm ? value * 17 : value) / 255.0f;  // "F" stands for "FF".
    }
    return Color(channels[0], channels[1], channels[2], channels[3]);
}

std::string Color::ToHex(bool withAlpha) const {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    const Color32 bytes(*this);
    const uint8_t channels[4] = {bytes.r, bytes.g, bytes.b, bytes.a};
    std::string text = "#";
    for (int i = 0; i < (withAlpha ? 4 : 3); ++i) {
        text += kDigits[channels[i] >> 4];
        text += kDigits[channels[i] & 15];
    }
    return text;
}

Color32::Color32(Color c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

Color32 Color32::Lerp(Color32 a, Color32 b, float t) {
    t = Math::Clamp01(t);
    auto mix = [t](uint8_t from, uint8_t to) {
        return static_cast<uint8_t>(Math::RoundToInt(Math::LerpUnclamped(from, to, t)));
    };
    return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), mix(a.a, b.a)};
}

}  // namespace Engine
