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
        ASSERT_EQ(parsed.has_value(), row.expected.has_value());
        if (parsed) {
            ExpectNear(*parsed, *row.expected);
        }
    }
    EXPECT_EQ(Color(1, 0.5f, 0).ToHex(), "#FF8000");  // 127.5 rounds to the even 128.
    EXPECT_EQ(Color(0, 0, 1, 0.25f).ToHex(true), "#0000FF40");
    EXPECT_EQ(Color(2, -1, 0, 1).ToHex(), "#FF0000");
    EXPECT_EQ(Color::FromHex(Color(0.2f, 0.4f, 0.6f, 0.8f).ToHex(true))->ToHex(true), "#336699CC");
}

TEST(Color, HsvRoundTrip) {
    float h = 0, s = 0, v = 0;
    Color::ToHsv(Color::Red(), h, s, v);
    EXPECT_FLOAT_EQ(h, 0);
    EXPECT_FLOAT_EQ(s, 1);
    EXPECT_FLOAT_EQ(v, 1);
    ExpectNear(Color::FromHsv(1.0f / 3.0f, 1, 1), Color::Green());
    ExpectNear(Color::FromHsv(0, 0, 2, false), Color::White());
    ExpectNear(Color::FromHsv(0, 0, 2, true), Color(2, 2, 2, 1));
    for (const Color c :
         {Color(0.2f, 0.4f, 0.6f), Color(0.9f, 0.1f, 0.5f), Color(0.3f, 0.3f, 0.3f), Color(1, 0.92f, 0.016f)}) {
        Color::ToHsv(c, h, s, v);
        ExpectNear(Color::FromHsv(h, s, v), c);
    }
}

TEST(Color, LinearAndGamma) {
    ExpectNear(Color(0.5f, 0, 1, 0.3f).ToLinear(), Color(0.21404114f, 0, 1, 0.3f));
    for (const float component : {0.0f, 0.02f, 0.5f, 0.9f}) {
        ExpectNear(Color(component, component, component).ToLinear().ToGamma(), Color(component, component, component));
    }
    const Color32 bytes(Color(0.5f, 1, 0, 1));
    EXPECT_EQ(bytes, Color32(128, 255, 0, 255));
    EXPECT_EQ(Color32::Lerp(Color32(0, 0, 0, 0), Color32(255, 255, 255, 255), 0.5f), Color32(128, 128, 128, 128));
    ExpectNear(Color::Lerp(Color::Black(), Color::White(), 3), Color::White());
}

}  // namespace
}  // namespace Engine
