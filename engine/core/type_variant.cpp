// Conversions between loosely typed values and registered types, for methods called by name.

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/core/type.hpp"

namespace Engine {

namespace {

// Names a value for error messages. Text is quoted, so "1" as text can be told from the number 1.
std::string Describe(const Variant& value) {
    struct Describer {
        std::string operator()(std::monostate) const { return "nothing"; }
        std::string operator()(bool v) const { return v ? "true" : "false"; }
        std::string operator()(int64_t v) const { return std::to_string(v); }
        std::string operator()(double v) const { return std::to_string(v); }
        std::string operator()(const std::string& v) const { return "\"" + v + "\""; }
        std::string operator()(const Ref<Object>& v) const {
            if (!v) {
                return "an absent object";
            }
            const Object& object = *v.Get();
            // Dereferencing first makes typeid report the object's real class and not Object. An
            // unregistered class is simply left out of the text.
            const TypeInfo* type = TypeRegistry::Find(std::type_index(typeid(object)));
            return "the object " + v->Name() + (type ? " (" + type->FullName() + ")" : std::string());
        }
    };
    return std::visit(Describer{}, value);
}

// Never returns, so the converters below need no return after it and can treat the value as good
// from there on. A typical message reads: cannot convert "abc" to int: not a whole number.
[[noreturn]] void Refuse(const Variant& value, const TypeInfo& type, std::string_view why = {}) {
    std::string message = "cannot convert " + Describe(value) + " to " + type.FullName();
    if (!why.empty()) {
        message += ": ";
        message += why;
    }
    throw std::invalid_argument(message);
}

// Trims spaces, but not tabs, and one leading plus, which from_chars doesn't accept. The whole
// remaining text must be used: "12x" gives none, as do empty text and a number too large for N.
template <class N>
std::optional<N> ParseNumber(std::string_view text) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    N value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

/// Whether `value` fits an integer of this type's width and sign.
bool Fits(const TypeInfo& type, int64_t value, bool fromUnsigned = false) {
    const size_t bits = type.Size() * 8;
    if (type.IsSigned()) {
        if (fromUnsigned && value < 0) {
            return false;
        }
        // Full-width types return before the shift below. For int8_t the limit is 128, which
        // admits -128 to 127.
        if (bits >= 64) {
            return true;
        }
        const int64_t limit = int64_t{1} << (bits - 1);
        return value >= -limit && value < limit;
    }
    // The text "18446744073709551615" arrives as -1 with `fromUnsigned` set: it fits a uint64_t
    // but not a uint32_t.
    if (value < 0) {
        return fromUnsigned && bits >= 64;
    }
    // The width test must come first, since shifting a 64-bit value by 64 is undefined. For
    // uint8_t the bound is 256.
    return bits >= 64 || static_cast<uint64_t>(value) < (uint64_t{1} << bits);
}

// Takes integers, whole doubles and text; booleans, objects and nothing are refused.
void ToInteger(const Variant& value, const TypeInfo& type, void* target) {
    int64_t result = 0;
    bool fromUnsigned = false;
    if (const auto* i = std::get_if<int64_t>(&value)) {
        result = *i;
    } else if (const auto* d = std::get_if<double>(&value)) {
        // Infinities and NaN, fractions such as 2.5 and large magnitudes are turned away before
        // the cast below, because casting a double outside the int64_t range is undefined.
        if (!std::isfinite(*d) || std::trunc(*d) != *d || std::fabs(*d) >= 9.2233720368547758e18) {
            Refuse(value, type, "not a whole number in range");
        }
        result = static_cast<int64_t>(*d);
    } else if (const auto* s = std::get_if<std::string>(&value)) {
        if (const auto parsed = ParseNumber<int64_t>(*s)) {
            // Signed parsing goes first, so "-5" is read here and then fails Fits for an unsigned
            // type. The unsigned attempt matters only for text above the int64_t maximum.
            result = *parsed;
        } else if (const auto big = ParseNumber<uint64_t>(*s); big && !type.IsSigned()) {
            result = static_cast<int64_t>(*big);
            fromUnsigned = true;
        } else {
            Refuse(value, type, "not a whole number");
        }
    } else {
        Refuse(value, type);
    }
    // SetInteger narrows without checking, so this must come before it: 300 would otherwise land
    // in a uint8_t as 44.
    if (!Fits(type, result, fromUnsigned)) {
        Refuse(value, type, "out of range");
    }
    type.SetInteger(target, result);
}

// Integers above 2^53 may round on the way to double, and a float target narrows again in SetReal.
void ToReal(const Variant& value, const TypeInfo& type, void* target) {
    double result = 0;
    if (const auto* i = std::get_if<int64_t>(&value)) {
        result = static_cast<double>(*i);
    } else if (const auto* d = std::get_if<double>(&value)) {
        result = *d;
    } else if (const auto* s = std::get_if<std::string>(&value)) {
        const auto parsed = ParseNumber<double>(*s);
        if (!parsed) {
            Refuse(value, type, "not a number");
        }
        result = *parsed;
    } else {
        Refuse(value, type);
    }
    type.SetReal(target, result);
}

// Strict on purpose of meaning: only 0, 1 and the exact words "true" and "false" convert. The text
// "1", the integer 2 and any double are refused.
void ToBool(const Variant& value, const TypeInfo& type, void* target) {
    bool result = false;
    if (const auto* b = std::get_if<bool>(&value)) {
        result = *b;
    } else if (const auto* i = std::get_if<int64_t>(&value); i && (*i == 0 || *i == 1)) {
        result = *i == 1;
    } else if (const auto* s = std::get_if<std::string>(&value); s && (*s == "true" || *s == "false")) {
        result = *s == "true";
    } else {
        Refuse(value, type);
    }
    type.SetInteger(target, result ? 1 : 0);
}

void ToString(const Variant& value, const TypeInfo& type, void* target) {
    std::string& result = *static_cast<std::string*>(target);
    if (const auto* s = std::get_if<std::string>(&value)) {
        result = *s;
    } else if (const auto* b = std::get_if<bool>(&value)) {
        result = *b ? "true" : "false";
    } else if (const auto* i = std::get_if<int64_t>(&value)) {
        result = std::to_string(*i);
    } else if (const auto* d = std::get_if<double>(&value)) {
        char buffer[32];
        // Writes the shortest text that reads back as the same double, so 0.1 gives "0.1". That
        // takes at most 24 characters, so the buffer can't run out and the error code needs no
        // test.
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, *d).ptr;
        result.assign(buffer, end);
    } else {
        Refuse(value, type);
    }
}

void ToEnum(const Variant& value, const TypeInfo& type, void* target) {
    const EnumEntry* entry = nullptr;
    if (const auto* s = std::get_if<std::string>(&value)) {
        // An entry's name takes precedence; text is tried as a number only when no name matches.
        entry = type.FindEnum(*s);
        if (!entry) {
            if (const auto number = ParseNumber<int64_t>(*s)) {
                entry = type.FindEnum(*number);
            }
        }
    } else if (const auto* i = std::get_if<int64_t>(&value)) {
        entry = type.FindEnum(*i);
    } else {
        Refuse(value, type);
    }
    // A number needs an entry just as a name does, so an enum never receives a value that isn't
    // listed.
    if (!entry) {
        Refuse(value, type, "no such value");
    }
    type.SetEnumValue(target, entry->value);
}

// Nothing and an absent object both empty the handle. RefSet returns false for an object of the
// wrong class, which becomes an error here.
void ToRef(const Variant& value, const TypeInfo& type, void* target) {
    Object* object = nullptr;
    if (const auto* ref = std::get_if<Ref<Object>>(&value)) {
        object = ref->Get();
    } else if (!std::holds_alternative<std::monostate>(value)) {
        Refuse(value, type);
    }
    if (!type.RefSet(target, object)) {
        Refuse(value, type, "the object is of another type");
    }
}

}  // namespace

namespace {

/// A decimal of few digits written plainly ("12", "-0.375"), as the library reads it, or none for any other text.
/// Such a number's digits and its power of ten are both exact doubles, so the one division rounds the decimal
/// itself, as the library's conversion does: a scene's content is thousands of these, built again at every load.
std::optional<double> ParsePlainDecimal(std::string_view text) {
    static constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    constexpr size_t kMostDigits = 15;  ///< Below 2^53 whatever they are.
    size_t at = 0;
    const bool negative = !text.empty() && text[0] == '-';
    at += negative ? 1 : 0;
    uint64_t digits = 0;
    size_t count = 0;
    size_t whole = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at, ++whole) {
        // Long texts may wrap around here, which is defined for unsigned numbers and harmless: the
        // count check below rejects them before the result is used.
        digits = digits * 10 + static_cast<uint64_t>(text[at] - '0');
    }
    size_t decimals = 0;
    if (at < text.size() && text[at] == '.') {
        for (++at; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at, ++decimals) {
            digits = digits * 10 + static_cast<uint64_t>(text[at] - '0');
        }
        if (decimals == 0) {
            return std::nullopt;
        }
    }
    count = whole + decimals;
    // Leading zeros count as digits too. Forms such as ".5" and "1e3" are left to the caller's
    // fallback.
    if (at != text.size() || whole == 0 || count > kMostDigits) {
        return std::nullopt;
    }
    // With at least one whole digit and at most 15 in all, `decimals` is 14 or less and stays
    // inside the table. For "-0.375" this is 375 / 1000, negated below.
    const double value = static_cast<double>(digits) / kPowersOfTen[decimals];
    return negative ? -value : value;
}

}  // namespace

// Tries the quick path first and falls back to ParseNumber, which also handles exponents,
// surrounding spaces and a leading plus. The emptiness test must precede front() and back().
std::optional<double> Detail::ParseReal(std::string_view text) {
    if (!text.empty() && text.front() != ' ' && text.back() != ' ' && text.front() != '+') {
        if (const auto plain = ParsePlainDecimal(text)) {
            return plain;
        }
    }
    return ParseNumber<double>(text);
}

// `target` must be the address of a live value of the described type, since the converters assign
// into it. A value that doesn't convert throws std::invalid_argument.
void Detail::FromVariant(const Variant& value, const TypeInfo& type, void* target) {
    switch (type.Kind()) {
        case TypeKind::Bool:
            return ToBool(value, type, target);
        case TypeKind::Integer:
            return ToInteger(value, type, target);
        case TypeKind::Real:
            return ToReal(value, type, target);
        case TypeKind::String:
            return ToString(value, type, target);
        case TypeKind::Enum:
            return ToEnum(value, type, target);
        case TypeKind::Ref:
            return ToRef(value, type, target);
        case TypeKind::Optional:
            // Nothing empties the optional itself, even when it holds a handle that could also be
            // empty. Any other value is converted straight into the optional's storage.
            if (std::holds_alternative<std::monostate>(value)) {
                type.OptionalReset(target);
                return;
            }
            return FromVariant(value, type.Element(), type.OptionalEmplace(target));
        default:
            Refuse(value, type, "a method called by name takes only plain values and objects");
    }
}

Variant Detail::ToVariantResult(const TypeInfo& type, const void* value) {
    switch (type.Kind()) {
        case TypeKind::Void:
            return {};
        case TypeKind::Bool:
            return type.GetInteger(value) != 0;
        case TypeKind::Integer:
            return type.GetInteger(value);
        case TypeKind::Real:
            return type.GetReal(value);
        case TypeKind::String:
            return *static_cast<const std::string*>(value);
        case TypeKind::Enum: {
            const int64_t number = type.GetEnumValue(value);
            // A listed value goes out by name, which ToEnum can read back; an unlisted one goes
            // out as its number.
            if (const EnumEntry* entry = type.FindEnum(number)) {
                return entry->name;
            }
            return number;
        }
        case TypeKind::Ref:
            // RefGet yields the Object part whatever the handle's own type, so a handle to an
            // interface also comes back as a Ref<Object>.
            return Ref<Object>(type.RefGet(value));
        case TypeKind::Optional:
            if (!type.OptionalHasValue(value)) {
                return {};
            }
            // The const_cast changes nothing: the value is known to be present, so OptionalEmplace
            // only returns its address.
            return ToVariantResult(type.Element(), type.OptionalEmplace(const_cast<void*>(value)));
        default:
            throw std::invalid_argument("a result of type " + type.FullName() + " cannot be returned by name");
    }
}

}  // namespace Engine
