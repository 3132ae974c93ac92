// The JSON reader and writer: what text becomes, what is refused, and what comes back out.

#include "framework/core/json.hpp"

#include <gtest/gtest.h>

#include "engine/core/console.hpp"

namespace Vantorel {
namespace {

// Turns JSON text into a property tree and back, checking the written form, the kind given to a
// value, the refusals and the escapes. Reading goes through GetPropertyTreeFromJson, which throws
// InvalidJsonFormatException on text it refuses; writing goes through GetJsonFromPropertyTree. A
// tree writes its scalars before its sub-trees, so a round trip can change the order of an array.
// The reader is lenient in some places and strict in others, and the two case tables record which.
std::string RoundTrip(std::string_view text) {
    return Json::GetJsonFromPropertyTree(*Json::GetPropertyTreeFromJson(text));
}

// The key must be in the tree, as the result is dereferenced; a property that is no JsonProperty
// makes the cast throw std::bad_cast. The reference is good only while the property lives.
const JsonProperty& JsonAt(const PropertyTree& tree, std::string_view key) {
    return dynamic_cast<const JsonProperty&>(*tree.GetProperty(key));
}

TEST(JsonReader, ReadsAndWritesBackCompactly) {
    struct Case {
        const char* text;
        const char* written;
    };
    // A trailing comma in an object is accepted, and in {"a":1 2} the 2 after the space is
    // dropped. Of two strings in a row the second becomes the key. In [1,{"a":2},3] the scalars 1
    // and 3 come out ahead of the object.
    const Case cases[] = {
        {"{}", "{}"},
        {"[]", "[]"},
        {"[ ]", "[]"},
        {"[1]", "[1]"},
        {" { \"a\" : 1 , \"b\" : [ true , null , \"x\" ] } ", R"({"a":1,"b":[true,null,"x"]})"},
        {R"({"a":1,})", R"({"a":1})"},
        {R"({"a":1 2})", R"({"a":1})"},
        {R"({"a":"x"y})", R"({"a":"x"})"},
        {R"({"a""b":1})", R"({"b":1})"},
        {R"([1,{"a":2},3])", R"([1,3,{"a":2}])"},
        {R"({"s":"\u00e9\n\"\\\/"})", "{\"s\":\"\xC3\xA9\\n\\\"\\\\/\"}"},
        {R"({"pair":"\ud83d\ude00"})", "{\"pair\":\"\xF0\x9F\x98\x80\"}"},
        {R"({"deep":{"x":{"y":[[],{}]}}})", R"({"deep":{"x":{"y":[[],{}]}}})"},
        {"{\"a\":\xE2\x80\xA8"
         "1}",
         R"({"a":1})"},     // U+2028 is white space between tokens.
        {"\"key\"", "{}"},  // A lone quoted string is read as a key.
        {"", "{}"},
        {R"({"a":1/2})", R"({"a":"1/2"})"},  // A slash inside an unquoted value is part of its text.
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RoundTrip(c.text), c.written) << c.text;
    }
}

TEST(JsonReader, TypesValuesByTheirText) {
    const auto tree = Json::GetPropertyTreeFromJson(R"({"s":"1","n":-0.5e-3,"t":true,"f":false,"z":null,"w":tru})");
    // The quotes decide the kind, not the content: "1" stays a string.
    EXPECT_EQ(JsonAt(*tree, "s").ObjectType(), JsonObjectType::String);
    EXPECT_EQ(JsonAt(*tree, "n").ObjectType(), JsonObjectType::Number);
    // The number keeps its source text and is not normalised to -0.0005.
    EXPECT_EQ(JsonAt(*tree, "n").Value(), "-0.5e-3");
    EXPECT_EQ(JsonAt(*tree, "t").ObjectType(), JsonObjectType::Boolean);
    EXPECT_EQ(JsonAt(*tree, "f").ObjectType(), JsonObjectType::Boolean);
    EXPECT_EQ(JsonAt(*tree, "z").ObjectType(), JsonObjectType::Null);
    // Not a literal: stored as a string, with an error in the log, and written back quoted.
    EXPECT_EQ(JsonAt(*tree, "w").ObjectType(), JsonObjectType::String);
    EXPECT_EQ(JsonAt(*tree, "w").Value(), "tru");
    EXPECT_GE(Engine::Console::Count(Engine::LogType::Error), 1);
    EXPECT_TRUE(JsonAt(*tree, "w").EnquoteValue());
}

TEST(JsonReader, ArraysUseIndexKeys) {
    // An index counts positions across both kinds of item: 10 is "0", [1] is "1", the object is
    // "2" and 20 is "3".
    const auto tree = Json::GetPropertyTreeFromJson(R"({"list":[10,[1],{"k":"v"},20]})");
    const auto list = tree->GetPropertyTree("list");
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->HasSequentialLayout());
    EXPECT_EQ(list->GetProperty("0")->Value(), "10");
    EXPECT_TRUE(list->GetPropertyTree("1")->HasSequentialLayout());
    EXPECT_EQ(list->GetProperty("2/k")->Value(), "v");
    EXPECT_EQ(list->GetProperty("3")->Value(), "20");
}

TEST(JsonReader, RefusesMalformedText) {
    struct Case {
        const char* text;
        const char* message;  ///< A part of the error's text.
    };
    // An empty message is found in any text, so those cases check only the kind of exception. They
    // show that a trailing comma is refused in an array, and that a key may not repeat, not even
    // once as a value and once as a sub-tree.
    const Case cases[] = {
        {"{a:1}", "not parsing neither key, nor value"},
        {"5", "not parsing neither key, nor value"},
        {"{\"a\":1,/*c*/\"b\":2}", "Read a '/' character"},        // No comments between members.
        {"\xEF\xBB\xBF{}", "not parsing neither key, nor value"},  // A byte-order mark is no white space.
        {R"({"a":"\q"})", "'q' (113) is not a valid escaped character"},
        {R"({"a":"\u12"})", "can not be parsed to an integer"},
        {R"({"a":"\uzzzz"})", "'0xzzzz' can not be parsed"},
        {R"({:1})", "there is no key before it"},
        {R"({"a":1"b"})", "currently parsing unenquoted value"},
        {R"([1,])", ""},
        {R"({"a":})", ""},
        {R"({"a":1,"a":2})", ""},
        {R"({"a":{},"a":[]})", ""},
        {R"({"a":1,"a":{}})", ""},
    };
    for (const auto& c : cases) {
        try {
            Json::GetPropertyTreeFromJson(c.text);
            // ADD_FAILURE does not stop the loop, so one accepted text does not hide the cases
            // after it.
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const InvalidJsonFormatException& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << c.text << ": " << error.what();
        }
    }
}

TEST(JsonReader, ErrorsQuoteThePositionAndAnExcerpt) {
    try {
        Json::GetPropertyTreeFromJson(R"({"abcdefghijkl":1, x})");
        FAIL();
    } catch (const InvalidJsonFormatException& error) {
        // Positions count from 0: the brace is 0, the key with its quotes 1 to 14, and x is 19.
        // The excerpt starts ten characters earlier, at h.
        EXPECT_STREQ(error.what(),
                     "JSON error at '19' 'hijkl\":1, x}': Read a 'x' character, but because currently not parsing "
                     "neither key, nor value, this is not allowed.");
    }
}

TEST(JsonReader, RefusesNestingPastItsDepthInsteadOfOverflowing) {
    // Unbounded recursion here would crash the whole test program, not just fail one test.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    EXPECT_THROW(Json::GetPropertyTreeFromJson(deep), InvalidJsonFormatException);
    const int allowed = JsonParser::kMaxDepth;
    const std::string fits = std::string(allowed, '[') + std::string(allowed, ']');
    // The limit is inclusive: exactly kMaxDepth levels are read.
    EXPECT_EQ(RoundTrip(fits), fits);
}

TEST(JsonNumbers, FollowTheStandardGrammar) {
    for (const char* number : {"0", "-0", "0.5e-3", "1E9", "12.50", "-3e4", "1e+7"}) {
        EXPECT_TRUE(JsonUtility::IsValidJsonNumber(number)) << number;
    }
    for (const char* other : {"", "01", "+1", ".5", "1.", "1e", "1e+", "-", "0x1", "NaN", "Infinity", "1 "}) {
        EXPECT_FALSE(JsonUtility::IsValidJsonNumber(other)) << other;
    }
}

TEST(JsonWriter, EscapesControlAndInvisibleCharacters) {
    EXPECT_EQ(Json::Escape("\xE2\x80\xA8"), "\\u2028");
    EXPECT_EQ(Json::Escape("\v"), "\\u000b");
    EXPECT_EQ(Json::Escape("\xC3\xA9/"), "\xC3\xA9/");
    EXPECT_EQ(Json::Escape("\"\\\b\t\n\f\r"), "\\\"\\\\\\b\\t\\n\\f\\r");
    EXPECT_EQ(Json::Escape("\xEF\xBB\xBF\x7F\xC2\xAD"), "\\ufeff\\u007f\\u00ad");
    EXPECT_EQ(Json::Escape(""), "");
    // Enquote only adds the outer quotes; escaping is a separate step.
    EXPECT_EQ(Json::Enquote("a\"b"), "\"a\"b\"");
}

TEST(JsonWriter, QuotesPlainPropertiesAndKeepsJsonOnesAsRead) {
    PropertyTree tree;
    tree.AddProperty("plain", "1");
    tree.AddProperty("number", std::make_shared<JsonProperty>("2", JsonObjectType::Number));
    tree.AddProperty("bare", std::make_shared<JsonProperty>());
    EXPECT_EQ(Json::GetJsonFromPropertyTree(tree), R"({"plain":"1","number":2,"bare":})");
}

TEST(JsonWriter, PrettyPrintsWithTabs) {
    EXPECT_EQ(JsonUtility::PrettyPrintJson("{}"), "{\n\t\n}");
    // The comma, colon, brace and escaped quotes inside the string must not cause breaks or
    // spaces.
    EXPECT_EQ(JsonUtility::PrettyPrintJson(R"({"a":[1,2],"b":"x,y:\"z\"}"})"),
              "{\n\t\"a\": [\n\t\t1,\n\t\t2\n\t],\n\t\"b\": \"x,y:\\\"z\\\"}\"\n}");
    const auto tree = Json::GetPropertyTreeFromJson(R"({"a":{"b":1}})");
    EXPECT_EQ(Json::GetJsonFromPropertyTree(*tree, true), "{\n\t\"a\": {\n\t\t\"b\": 1\n\t}\n}");
}

}  // namespace
}  // namespace Vantorel
