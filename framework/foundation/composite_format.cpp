/*
 * Turns a message template and its arguments into text. `FormatComposite` scans the template once,
 * copies literal characters, and for each placeholder picks the argument by number, asks it for
 * its text under the specifier and pads the result to the requested width.
 * `FormatArgument::ToText` chooses the form by the kind of value held and then by the specifier's
 * letter, with the helpers above it doing the rounding and grouping. Malformed templates and
 * unsupported specifiers end in std::invalid_argument, so no partial text is returned.
 */
#include "framework/foundation/composite_format.hpp"

#include <fmt/core.h>

#include <cctype>
#include <cmath>
#include <stdexcept>

namespace Vantorel {
namespace {

/// Groups the integer digits of `digits` (an optional '-' and digits, maybe a fraction) by thousands.
std::string GroupThousands(const std::string& digits) {
    size_t start = digits.starts_with('-') ? 1 : 0;
    size_t end = digits.find('.');
    if (end == std::string::npos) {
        end = digits.size();
    }
    std::string result = digits.substr(0, start);
    for (size_t i = start; i < end; ++i) {
        // A comma goes in wherever a multiple of three digits is still to come, except before the
        // first digit. "-1234567.50" has start 1 and end 8, so commas fall before indices 2 and 5:
        // "-1,234,567.50".
        if (i > start && (end - i) % 3 == 0) {
            result += ',';
        }
        result += digits[i];
    }
    result += digits.substr(end);
    return result;
}

/// Rounds half to even at `decimals` places and writes the number with that many decimals.
std::string Fixed(double value, int decimals) {
    // Scaling moves the wanted decimals in front of the point: 0.125 at two places becomes 12.5,
    // rounds to 12 and gives "0.12".
    const double scale = std::pow(10.0, decimals);
    const double rounded = std::nearbyint(value * scale) / scale;  // The default rounding mode is half to even.
    // Negative zero also compares equal to 0, so -0.001 at two places is written "0.00" and not
    // "-0.00".
    return fmt::format("{:.{}f}", rounded == 0 ? 0.0 : rounded, decimals);
}

double AsReal(const FormatArgument::Value& value) {
    if (const auto* i = std::get_if<int64_t>(&value)) {
        return static_cast<double>(*i);
    }
    if (const auto* u = std::get_if<uint64_t>(&value)) {
        return static_cast<double>(*u);
    }
    if (const auto* d = std::get_if<double>(&value)) {
        return *d;
    }
    throw std::invalid_argument("a numeric format was given a value that is not a number");
}

}  // namespace

std::string FormatArgument::ToText(std::string_view specifier) const {
    // Null, text and bool return before the specifier is looked at, so a specifier on them has no
    // effect and raises no error.
    if (std::holds_alternative<std::monostate>(value_)) {
        return {};
    }
    if (const auto* text = std::get_if<std::string>(&value_)) {
        return *text;
    }
    if (const auto* flag = std::get_if<bool>(&value_)) {
        return *flag ? "True" : "False";
    }
    // From here on the value is an int64_t, a uint64_t or a double. The std::get calls below and
    // the `isInteger` test rely on that, so a new alternative in the variant needs its own branch
    // above.
    if (specifier.empty()) {
        if (const auto* d = std::get_if<double>(&value_)) {
            return fmt::format("{}", *d);
        }
        return std::holds_alternative<int64_t>(value_) ? fmt::format("{}", std::get<int64_t>(value_))
                                                       : fmt::format("{}", std::get<uint64_t>(value_));
    }
    const char kind = static_cast<char>(std::toupper(static_cast<unsigned char>(specifier[0])));
    // -1 means that no digits followed the letter: F, N and P then use two decimals, X and D at
    // least one digit. An explicit 0, as in "N0", stays distinct and gives no decimals.
    int precision = -1;
    if (specifier.size() > 1) {
        precision = 0;
        for (const char c : specifier.substr(1)) {
            if (!std::isdigit(static_cast<unsigned char>(c))) {
                throw std::invalid_argument(fmt::format("the format specifier '{}' is not supported", specifier));
            }
            precision = precision * 10 + (c - '0');
        }
    }
    const bool isInteger = !std::holds_alternative<double>(value_);
    switch (kind) {
        case 'X': {
            if (!isInteger) {
                throw std::invalid_argument("a hexadecimal format needs an integer");
            }
            // A negative number keeps its two's-complement bits in 64 bits, so -1 is written as
            // sixteen F digits whatever the precision.
            const uint64_t bits = std::holds_alternative<int64_t>(value_)
                                      ? static_cast<uint64_t>(std::get<int64_t>(value_))
                                      : std::get<uint64_t>(value_);
            // `kind` was upper-cased for the switch, so the original letter decides the case of
            // the digits: 10 is "0A" under "X2" and "0a" under "x2".
            const bool upper = specifier[0] == 'X';
            return upper ? fmt::format("{:0{}X}", bits, std::max(precision, 1))
                         : fmt::format("{:0{}x}", bits, std::max(precision, 1));
        }
        case 'D': {
            if (!isInteger) {
                throw std::invalid_argument("a decimal format needs an integer");
            }
            const bool negative = std::holds_alternative<int64_t>(value_) && std::get<int64_t>(value_) < 0;
            // The magnitude in unsigned arithmetic, so that the most negative value does not overflow.
            const uint64_t magnitude = std::holds_alternative<int64_t>(value_)
                                           ? (negative ? 0 - static_cast<uint64_t>(std::get<int64_t>(value_))
                                                       : static_cast<uint64_t>(std::get<int64_t>(value_)))
                                           : std::get<uint64_t>(value_);
            // The precision counts digits without the sign: -5 under "D3" is padded to "005" and
            // then becomes "-005".
            const std::string padded = fmt::format("{:0{}}", magnitude, std::max(precision, 1));
            return negative ? "-" + padded : padded;
        }
        case 'F':
            return Fixed(AsReal(value_), precision < 0 ? 2 : precision);
        case 'N':
            return GroupThousands(Fixed(AsReal(value_), precision < 0 ? 2 : precision));
        case 'P':
            // Multiplies before rounding, so the precision applies to the percentage: 12.5 under
            // "P0" gives "1,250 %".
            return GroupThousands(Fixed(AsReal(value_) * 100.0, precision < 0 ? 2 : precision)) + " %";
        default:
            throw std::invalid_argument(fmt::format("the format specifier '{}' is not supported", specifier));
    }
}

std::string FormatComposite(std::string_view format, std::span<const FormatArgument> arguments) {
    std::string result;
    result.reserve(format.size() + 16 * arguments.size());
    for (size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c == '}') {
            if (i + 1 < format.size() && format[i + 1] == '}') {
                result += '}';
                ++i;
                continue;
            }
            throw std::invalid_argument("input string was not in a correct format: a lone '}'");
        }
        if (c != '{') {
            result += c;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '{') {
            result += '{';
            ++i;
            continue;
        }
        // The first closing brace ends the placeholder, so a specifier cannot contain one. In
        // "{0}}}" the placeholder ends at index 2 and the remaining pair becomes a literal brace.
        const size_t close = format.find('}', i);
        if (close == std::string_view::npos) {
            throw std::invalid_argument("input string was not in a correct format: an unclosed '{'");
        }
        const std::string_view inside = format.substr(i + 1, close - i - 1);
        const size_t colon = inside.find(':');
        // The colon is split off before the comma is searched, so a comma inside the specifier is
        // not taken for an alignment. "1,5:X2" yields index 1, width 5 and specifier "X2".
        const std::string_view head = inside.substr(0, colon);
        const std::string_view specifier =
            colon == std::string_view::npos ? std::string_view() : inside.substr(colon + 1);
        const size_t comma = head.find(',');
        const std::string_view indexText = head.substr(0, comma);
        size_t index = 0;
        if (indexText.empty()) {
            throw std::invalid_argument("input string was not in a correct format: a placeholder without a number");
        }
        for (const char d : indexText) {
            if (!std::isdigit(static_cast<unsigned char>(d))) {
                throw std::invalid_argument("input string was not in a correct format: a placeholder number");
            }
            index = index * 10 + static_cast<size_t>(d - '0');
        }
        if (index >= arguments.size()) {
            throw std::invalid_argument(
                fmt::format("index {} (zero based) must be less than the size of the argument list", index));
        }
        std::string text = arguments[index].ToText(specifier);
        if (comma != std::string_view::npos) {
            int width = 0;
            bool left = false;
            // A minus sign means left alignment: "ab" becomes "   ab" under "{0,5}" and "ab   "
            // under "{0,-5}".
            for (const char d : head.substr(comma + 1)) {
                if (d == '-') {
                    left = true;
                } else if (std::isdigit(static_cast<unsigned char>(d))) {
                    width = width * 10 + (d - '0');
                } else if (d != ' ') {
                    throw std::invalid_argument("input string was not in a correct format: an alignment");
                }
            }
            // Longer text is kept whole. The test also protects the subtraction below, which is
            // unsigned and would wrap to a huge count.
            if (static_cast<int>(text.size()) < width) {
                const std::string pad(width - text.size(), ' ');
                text = left ? text + pad : pad + text;
            }
        }
        // The argument's text is appended without being scanned again, so braces inside it stay as
        // they are.
        result += text;
        i = close;
    }
    return result;
}

}  // namespace Vantorel
