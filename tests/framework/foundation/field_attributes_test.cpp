// The two editing markers that compute something: type lists and header colours.

#include "framework/foundation/field_attributes.hpp"

#include <gtest/gtest.h>

namespace AttributeTests {
class Shape : public Engine::Object {};
class Circle : public Shape {};
class Square : public Shape {};
}  // namespace AttributeTests

ENGINE_TYPE(AttributeTests::Shape, Engine::Object);
ENGINE_TYPE(AttributeTests::Circle, AttributeTests::Shape);
ENGINE_TYPE(AttributeTests::Square, AttributeTests::Shape);

namespace Vantorel {
namespace {

TEST(FieldAttributes, TypeListsAndHeaderColours) {
    TypeSelectorAttribute selector;
    selector.BaseType = &Engine::TypeOf<AttributeTests::Shape>();
    selector.ExcludeDerivingFrom = &Engine::TypeOf<AttributeTests::Square>();
    EXPECT_EQ(selector.InsertElements(), std::vector<std::string>{"AttributeTests.Circle"});
    selector.ShortenTypeNames = true;
    EXPECT_EQ(selector.Elements(), std::vector<std::string>{"Circle"});
    EXPECT_EQ(selector.EmptyLabel, "<Empty>");

    ColoredHeaderAttribute header;
    header.SetHexColor("ff0000");
    EXPECT_EQ(header.HexColor(), "FF0000");
    EXPECT_FLOAT_EQ(header.Color[3], 1.0f);
    header.SetHexColor("zz");
    EXPECT_EQ(header.Color, (std::array<float, 4>{0, 0, 0, 1}));
}

}  // namespace
}  // namespace Vantorel
