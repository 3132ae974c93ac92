/*
 * Checks how colors are read from hex text, turned into bytes and blended. Float channels are
 * compared within a tolerance, byte colors exactly.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/color.hpp"

namespace Engine {
namespace {

void ExpectNear(Color actual, Color expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
    EXPECT_NEAR(actual.a, expected.a, tolerance);
}

TEST(Color, HexTexts) {
    struct Row {
        const char* text;
        std::optional<Color> expected;
    };
    // A short form doubles each digit, so the 8 in F80 becomes hex 88, which is 136. The leading
    // hash is optional, alpha defaults to 1, and a wrong length, a bad digit or a second hash
    // gives no color.
    const std::vector<Row> rows = {
        {"#FF8000", Color(1, 128 / 255.0f, 0, 1)},
        {"#ff800080", Color(1, 128 / 255.0f, 0, 128 / 255.0f)},
        {"F80", Color(1, 136 / 255.0f, 0, 1)},
        {"#F808", Color(1, 136 / 255.0f, 0, 136 / 255.0f)},
        {"#GG0000", std::nullopt},
        {"#12345", std::nullopt},
        {"#", std::nullopt},
        {"", std::nullopt},
        {"##FF0000", std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const std::optional<Color> parsed = Color::FromHex(row.text);
        // Ends the test on a mismatch, so the expected color below is never read when absent.
        ASSERT_EQ(parsed.has_value(), row.expected.has_value());
        if (parsed) {
            ExpectNear(*parsed, *row.expected);
        }
    }
}

TEST(Color, BytesAndBlends) {
    // Half of 255 is 127.5, which rounds up to 128.
    const Color32 bytes(Color(0.5f, 1, 0, 1));
    EXPECT_EQ(bytes, Color32(128, 255, 0, 255));
    EXPECT_EQ(Color32::Lerp(Color32(0, 0, 0, 0), Color32(255, 255, 255, 255), 0.5f), Color32(128, 128, 128, 128));
    // A blend factor of 3 is clamped to 1.
    ExpectNear(Color::Lerp(Color::Black(), Color::White(), 3), Color::White());
}

}  // namespace
}  // namespace Engine
