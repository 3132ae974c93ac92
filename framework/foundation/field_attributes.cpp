/*
 * Supplies the computed parts of two field attributes: the type names a selector offers, and the
 * conversion of a header colour to and from hex text. `Elements` builds on `InsertElements`, which
 * gathers the names once and keeps them.
 */
#include "framework/foundation/field_attributes.hpp"

#include <fmt/core.h>

#include <charconv>
#include <cmath>

#include "framework/foundation/reflection_utility.hpp"

namespace Vantorel {

std::vector<std::string> TypeSelectorAttribute::InsertElements() const {
    if (allTypes_) {
        return *allTypes_;
    }
    std::vector<std::string> names;
    if (BaseType) {
        std::vector<const Engine::TypeInfo*> excluded;
        if (ExcludeDerivingFrom) {
            excluded.push_back(ExcludeDerivingFrom);
        }
        for (const auto* type :
             Utility::ReflectionUtility::GetInheritingTypes(*BaseType, false, false, excluded, IncludeBaseType)) {
            names.push_back(type->FullName());
        }
    }
    // Keeps the full names, and an empty list too when there is no `BaseType`. Changes to the
    // selection fields after the first call therefore have no effect.
    allTypes_ = names;
    return names;
}

std::vector<std::string> TypeSelectorAttribute::Elements() const {
    auto names = InsertElements();
    if (ShortenTypeNames) {
        for (auto& name : names) {
            // Works on the returned copy, so the kept list stays unshortened. "Game.Items.Pool`1"
            // becomes "Pool<>".
            name = name.substr(name.rfind('.') == std::string::npos ? 0 : name.rfind('.') + 1);
            for (size_t at = name.find("`1"); at != std::string::npos; at = name.find("`1")) {
                name.replace(at, 2, "<>");
            }
        }
    }
    return names;
}

std::string ColoredHeaderAttribute::HexColor() const {
    const auto channel = [](float value) {
        // Clamping holds each channel to two hex digits; 0.5 gives 127.5, rounded to 128, or "80".
        // Alpha is not written.
        return static_cast<unsigned>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
    };
    return fmt::format("{:02X}{:02X}{:02X}", channel(Color[0]), channel(Color[1]), channel(Color[2]));
}

void ColoredHeaderAttribute::SetHexColor(std::string_view text) {
    std::string_view given = text.starts_with('#') ? text.substr(1) : text;
    // The short forms "RGB" and "RGBA" stand for each digit written twice, as in HTML.
    std::string digits(given);
    if (given.size() == 3 || given.size() == 4) {
        digits.clear();
        for (const char digit : given) {
            digits += {digit, digit};
        }
    }
    unsigned value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    // Requiring the parse to reach the end rejects text such as "12G456". Rejected input sets
    // opaque black instead of keeping the former colour.
    if (error != std::errc() || end != digits.data() + digits.size() || (digits.size() != 6 && digits.size() != 8)) {
        Color = {0, 0, 0, 1};
        return;
    }
    // Six digits carry no alpha, so full opacity is appended: "#F80" expands to "FF8800" and
    // becomes 0xFF8800FF.
    if (digits.size() == 6) {
        value = (value << 8) | 0xFF;
    }
    Color = {static_cast<float>((value >> 24) & 0xFF) / 255.0f, static_cast<float>((value >> 16) & 0xFF) / 255.0f,
             static_cast<float>((value >> 8) & 0xFF) / 255.0f, static_cast<float>(value & 0xFF) / 255.0f};
}

}  // namespace Vantorel
