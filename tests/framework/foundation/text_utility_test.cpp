// Letter case, right-to-left detection, digests and base-62 identifiers.

#include "framework/foundation/text_utility.hpp"

#include <gtest/gtest.h>

#include "engine/core/console.hpp"
#include "framework/core/exceptions.hpp"

namespace Vantorel {
namespace {

// Each piece between delimiters gets a capital first letter and small letters after it. Blanks
// around the whole text go, the blank after a delimiter stays, and an empty piece, as in "a..b.",
// keeps both its dots. A final delimiter appears only if the input had one.
TEST(TextCase, SentenceCaseKeepsPiecesAndTheirDelimiters) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"", ""},
        {"   ", ""},
        {" hello. wORLD", "Hello. World"},
        {"a..b.", "A..B."},
        {"hello world. this IS it.", "Hello world. This is it."},
        {"hello world. this IS it", "Hello world. This is it"},
        {"\xC3\xA9t\xC3\x89. \xC3\xA0", "\xC3\x89t\xC3\xA9. \xC3\x80"},  // Letters beyond ASCII.
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TextUtility::ToSentenceCase(c.in), c.out) << c.in;
    }
    // The given delimiter takes the place of the full stop. It is a single code point, hence the U
    // prefix.
    EXPECT_EQ(TextUtility::ToSentenceCase("one! two", U'!'), "One! Two");
}

TEST(TextCase, FormatsAndCultures) {
    EXPECT_EQ(TextUtility::ToCase("MiXed", TextCaseFormat::Raw), "MiXed");
    EXPECT_EQ(TextUtility::ToCase("MiXed", TextCaseFormat::UpperCase), "MIXED");
    EXPECT_EQ(TextUtility::ToCase("MiXed", TextCaseFormat::LowerCase), "mixed");
    EXPECT_EQ(TextUtility::ToCase("hELLO wORLD", TextCaseFormat::TitleCase), "Hello World");
    // The culture changes the mapping: Turkish pairs the small i with U+0130, where the calls
    // without a culture give a plain I.
    EXPECT_EQ(TextUtility::ToCase("istanbul", TextCaseFormat::UpperCase, "tr"), "\xC4\xB0STANBUL");  // Dotted I.
    // The literal is split because \x takes every hex digit that follows, and the letter e is one.
    // The result has seven letters for six: one sharp s becomes SS.
    EXPECT_EQ(TextUtility::ToCase("stra\xC3\x9F"
                                  "e",
                                  TextCaseFormat::UpperCase, "de"),
              "STRASSE");
    // Written as try and catch because the message is checked as well as the type. 7 is cast in as
    // a value outside the formats, and FAIL() is reached only when nothing was thrown.
    try {
        TextUtility::ToCase("x", static_cast<TextCaseFormat>(7));
        FAIL();
    } catch (const std::out_of_range& error) {
        EXPECT_NE(std::string(error.what()).find("Unsupported TextCaseFormat"), std::string::npos);
    }
}

// U+05BF and U+05D0 are both in the Hebrew block yet give different answers, so the check goes by
// exact ranges and not by whole blocks.
TEST(RightToLeft, KnowsItsRanges) {
    EXPECT_TRUE(TextUtility::IsCharacterRAndAlCat("\xE2\x80\x8F", 0));       // U+200F
    EXPECT_TRUE(TextUtility::IsCharacterRAndAlCat("\xD7\x90", 0));           // U+05D0
    EXPECT_FALSE(TextUtility::IsCharacterRAndAlCat("\xD6\xBF", 0));          // U+05BF
    EXPECT_TRUE(TextUtility::IsCharacterRAndAlCat("\xF0\x90\xA0\x80", 0));   // U+10800, one character.
    EXPECT_FALSE(TextUtility::IsCharacterRAndAlCat("\xF0\x90\xAE\x80", 0));  // U+10B80
    // One right-to-left letter anywhere is enough, even after Latin text. Chinese letters do not
    // count, and an empty text has none to find.
    EXPECT_TRUE(TextUtility::IsAnyCharacterRightToLeft("abc \xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7"));
    EXPECT_FALSE(TextUtility::IsAnyCharacterRightToLeft("abc \xE4\xB8\xAD"));
    EXPECT_FALSE(TextUtility::IsAnyCharacterRightToLeft(""));
}

TEST(RightToLeft, MalformedTextIsReportedAndCountsAsLeftToRight) {
    // The console's count may already hold errors from other tests, so only the difference is
    // checked.
    const int errors = Engine::Console::Count(Engine::LogType::Error);
    // The bytes ED A0 80 would decode to U+D800, which UTF-8 does not allow.
    EXPECT_FALSE(TextUtility::IsAnyCharacterRightToLeft("ab\xED\xA0\x80"));  // An encoded lone surrogate.
    EXPECT_EQ(Engine::Console::Count(Engine::LogType::Error), errors + 1);
    // The order matters: before this call the malformed text is logged and answered with false,
    // after it the same text throws.
    Exceptions::Initialize(nullptr);
    EXPECT_THROW(TextUtility::IsAnyCharacterRightToLeft("ab\xED\xA0\x80"), std::runtime_error);
}

TEST(TextUtility, WhiteSpaceAndTruncation) {
    // U+3000 and the no-break space U+00A0 go as well as the ASCII blanks. The literal is split so
    // that c is not read as part of the escape.
    EXPECT_EQ(TextUtility::RemoveWhitespaces(" a\tb\n\xE3\x80\x80"
                                             "c\xC2\xA0"),
              "abc");
    EXPECT_EQ(TextUtility::Truncate("abcdef", 3), "abc");
    EXPECT_EQ(TextUtility::Truncate("ab", 3), "ab");
    // Length is counted in UTF-16 units: a is one and the emoji two. A limit of 2 would fall
    // inside the pair, so the whole emoji goes and the result is shorter than the limit.
    EXPECT_EQ(TextUtility::Truncate("a\xF0\x9F\x98\x80"
                                    "b",
                                    2),
              "a");  // A pair is not cut in half.
}

// MD5 adds a marker byte and an 8-byte length, then fills up 64-byte blocks: 55 + 9 = 64 fits one
// block, 56 + 9 = 65 needs a second. The last case passes its size because a plain C string would
// end at the NUL, and its high bytes must not be taken as negative.
TEST(Digest, Md5InLowerCaseHex) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
        // 55, 56 and 64 bytes: the length just fits the last block, just does not, or comes in a block of its own.
        {std::string(55, 'a'), "ef1772b6dff9a122358552954ad0df65"},
        {std::string(56, 'a'), "3b0c8ac703f828b04c6c197006d17218"},
        {std::string(64, 'a'), "014842d480b571495a4a0363793f7367"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        {std::string("\0\xff\x80", 3), "4fd64cb80c3f86e1e9d0f559af8b370f"},
    };
    for (const auto& [text, digest] : cases) {
        EXPECT_EQ(CryptographyUtility::MD5(text), digest) << text.size() << " bytes";
    }
}

// The digits run 0-9, A-Z, a-z, and the carry goes from right to left: in "az" the z wraps to 0
// and a becomes b. When every digit wraps, the text grows by one and starts at zeros, so "zz"
// gives "000" and not "100". A character outside the digits becomes 0 without a carry.
TEST(SimpleGuid, CountsInBase62) {
    struct Case {
        const char* previous;
        const char* next;
    };
    const Case cases[] = {{"", "0"}, {"0", "1"}, {"9", "A"}, {"Z", "a"}, {"az", "b0"}, {"zz", "000"}, {"a-", "a0"}};
    for (const auto& c : cases) {
        EXPECT_EQ(SimpleGuid::NextGuid(c.previous), c.next) << c.previous;
    }
    // The second argument is the greatest length allowed: "zz" must grow to three, so 2 and 1
    // throw while 3 is enough.
    EXPECT_THROW(SimpleGuid::NextGuid("zz", 2), std::runtime_error);
    EXPECT_THROW(SimpleGuid::NextGuid("zz", 1), std::runtime_error);
    EXPECT_EQ(SimpleGuid::NextGuid("zz", 3), "000");
    // A previous identifier of another length is not continued: counting starts at zeros of the
    // length asked for. With equal lengths it counts on, "abc" to "abd".
    EXPECT_EQ(SimpleGuid::NextGuidOfLength("abc", 5), "00000");
    EXPECT_EQ(SimpleGuid::NextGuidOfLength("abc", 3), "abd");
    EXPECT_EQ(SimpleGuid::NextGuidOfLength("", 2), "00");
    EXPECT_EQ(SimpleGuid::NextGuidOfLength("", 0), "");  // Nothing before: the first of that length.
    // The value differs from call to call, so only its length and its alphabet can be checked.
    const auto guid = SimpleGuid::NewGuid(12);
    EXPECT_EQ(guid.size(), 12u);
    EXPECT_EQ(guid.find_first_not_of(SimpleGuid::Chars), std::string::npos);
    EXPECT_EQ(SimpleGuid::NewGuid(0), "");
}

}  // namespace
}  // namespace Vantorel
