// Reading a real number from content's text: plain decimals come the short way, and every text reads as the C++
// library's own conversion reads it, bit for bit.

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "engine/core/type.hpp"

namespace {

/// What the library's conversion reads, after the spaces around the text and a leading '+'.
std::optional<double> LibraryReads(std::string_view text) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

void ExpectReadAsTheLibraryReads(const std::string& text) {
    const std::optional<double> read = Engine::Detail::ParseReal(text);
    const std::optional<double> expected = LibraryReads(text);
    ASSERT_EQ(read.has_value(), expected.has_value()) << '"' << text << '"';
    if (read) {
        EXPECT_EQ(std::bit_cast<uint64_t>(*read), std::bit_cast<uint64_t>(*expected)) << '"' << text << '"';
    }
}

TEST(RealText, EveryTextReadsAsTheLibrarysConversionReadsIt) {
    // Plain decimals, the edges of the short way (fifteen digits, a sign, zeros), and what goes the general way:
    // exponents, more digits, a point with no digits on one side, spaces, a plus, and what is no number.
    for (const char* text :
         {"0", "-0", "1", "-1", "0.5", "-0.375", "12", "0.1", "0.2", "0.3", "0.7", "1.1", "2.675", "3.14159",
          "100.25", "0.000001", "0.0000000000001", "123456789012345", "-123456789012345", "12345678.9012345",
          "0.123456789012345", "999999999999999", "9007199254740993", "1234567890123456", "0.1234567890123456",
          "1e3", "-2.5e-3", "1E10", ".5", "-.5", "1.", "-", ".", "", " 3", "3 ", " 0.25 ", "+2", "+0.5", "+-1",
          "--1", "1.2.3", "1-2", "12a", "a12", "0x10", "inf", "-inf", "nan", "1,5", "00012.500", "0.10",
          "-00.00", "000000000000000001"}) {
        ExpectReadAsTheLibraryReads(text);
    }
    // Decimals of up to sixteen digits, a point anywhere among them, either sign.
    std::mt19937_64 random(20270101);
    for (int i = 0; i < 20000; ++i) {
        const int digits = 1 + static_cast<int>(random() % 16);
        std::string text = random() % 2 ? "-" : "";
        const int point = static_cast<int>(random() % static_cast<uint64_t>(digits + 1));
        for (int d = 0; d < digits; ++d) {
            if (d == point && d > 0) {
                text += '.';
            }
            text += static_cast<char>('0' + random() % 10);
        }
        ExpectReadAsTheLibraryReads(text);
    }
}

}  // namespace
