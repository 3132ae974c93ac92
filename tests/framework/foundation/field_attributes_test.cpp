// The two editing markers that compute something: type lists and header colours.

#include "framework/foundation/field_attributes.hpp"

#include <gtest/gtest.h>

namespace AttributeTests {
class Shape : public Engine::Object {};
// Two siblings under one base, so that one can be excluded while the other stays in the list.
class Circle : public Shape {};
class Square : public Shape {};
}  // namespace AttributeTests

// Each line pairs a type with its direct base, the relation the selector is asked about below.
ENGINE_TYPE(AttributeTests::Shape, Engine::Object);
ENGINE_TYPE(AttributeTests::Circle, AttributeTests::Shape);
ENGINE_TYPE(AttributeTests::Square, AttributeTests::Shape);

namespace Vantorel {
namespace {

TEST(FieldAttributes, TypeListsAndHeaderColours) {
    TypeSelectorAttribute selector;
    selector.BaseType = &Engine::TypeOf<AttributeTests::Shape>();
    selector.ExcludeDerivingFrom = &Engine::TypeOf<AttributeTests::Square>();
    // The base type itself is not listed, and the excluded type drops out itself, not just what
    // derives from it. The C++ scope marks appear as a dot.
    EXPECT_EQ(selector.InsertElements(), std::vector<std::string>{"AttributeTests.Circle"});
    selector.ShortenTypeNames = true;
    EXPECT_EQ(selector.Elements(), std::vector<std::string>{"Circle"});
    EXPECT_EQ(selector.EmptyLabel, "<Empty>");

    ColoredHeaderAttribute header;
    header.SetHexColor("ff0000");
    EXPECT_EQ(header.HexColor(), "FF0000");
    EXPECT_FLOAT_EQ(header.Color[3], 1.0f);
    // Unreadable text does not leave the earlier red standing; the colour falls back to opaque
    // black.
    header.SetHexColor("zz");
    EXPECT_EQ(header.Color, (std::array<float, 4>{0, 0, 0, 1}));
    struct Case {
        const char* text;
        const char* hex;
        float alpha;
    };
    // The HTML forms: long and short, with and without alpha, with and without '#'.
    const Case cases[] = {
        {"#0f8", "00FF88", 1.0f},
        {"f008", "FF0000", 0x88 / 255.0f},
        {"#00ff8880", "00FF88", 128 / 255.0f},
        {"12345", "000000", 1.0f},
        {"#", "000000", 1.0f},
        {"#12g", "000000", 1.0f},
    };
    // In the short forms each digit counts twice: 0f8 becomes 00FF88, and the last 8 of f008
    // becomes 0x88, an alpha of 136 / 255. HexColor leaves alpha out, so it is checked separately.
    // Five digits fit no form and give black. The header is reused, so each text must replace both
    // the colour and the alpha of the one before.
    for (const auto& c : cases) {
        header.SetHexColor(c.text);
        EXPECT_EQ(header.HexColor(), c.hex) << c.text;
        EXPECT_FLOAT_EQ(header.Color[3], c.alpha) << c.text;
    }
}

}  // namespace
}  // namespace Vantorel
