#pragma once
// Numbered-placeholder formatting as the framework's message texts use it: "{0}", "{1,5}", "{0:X2}", and "{{"
// and "}}" for literal braces. Arguments are kept as they were given and turned into text only when the message
// is actually written.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace Vantorel {

/// One argument of a composite format, held by value.
class FormatArgument {
public:
    using Value = std::variant<std::monostate, bool, int64_t, uint64_t, double, std::string>;

    FormatArgument() = default;
    FormatArgument(std::nullptr_t) {}
    FormatArgument(bool value) : value_(value) {}
    FormatArgument(const char* value) : value_(value ? Value(std::string(value)) : Value()) {}
    FormatArgument(std::string_view value) : value_(std::string(value)) {}
    FormatArgument(const std::string& value) : value_(value) {}
    FormatArgument(std::string&& value) : value_(std::move(value)) {}
    FormatArgument(char value) : value_(std::string(1, value)) {}
    template <class T>
        requires(std::is_integral_v<T> && std::is_signed_v<T> && !std::is_same_v<T, char> && !std::is_same_v<T, bool>)
    FormatArgument(T value) : value_(static_cast<int64_t>(value)) {}
    template <class T>
        requires(std::is_integral_v<T> && std::is_unsigned_v<T> && !std::is_same_v<T, bool>)
    FormatArgument(T value) : value_(static_cast<uint64_t>(value)) {}
    template <class T>
        requires std::is_floating_point_v<T>
    FormatArgument(T value) : value_(static_cast<double>(value)) {}
    template <class T>
        requires std::is_enum_v<T>
    FormatArgument(T value) : value_(static_cast<int64_t>(value)) {}

    const Value& Get() const { return value_; }
    /// The text of the argument under a format specifier such as "X2", "N0", "F3", "D4" or "P0"; empty means the
    /// plain text form. A null argument is the empty text.
    std::string ToText(std::string_view specifier) const;

private:
    Value value_;
};

/// Fills `format` with `arguments`. A placeholder past the end of the arguments, or a brace that is not part of a
/// placeholder or a doubled pair, throws std::invalid_argument.
std::string FormatComposite(std::string_view format, std::span<const FormatArgument> arguments);

}  // namespace Vantorel
