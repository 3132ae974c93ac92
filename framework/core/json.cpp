/*
 * Turns JSON text into a PropertyTree and back, and holds the text helpers for both ways. Reading
 * is one pass by Reader, which calls itself for each nested bracket; unquoted values get their
 * type from Classify, and a format error leaves as InvalidJsonFormatException. Writing walks the
 * tree in Write, which quotes through Json::Escape and leaves a value bare when IsBareLiteral
 * accepts it. Array elements live in the tree under the keys "0", "1" and so on, and a flag on the
 * tree tells an array from an object. Pretty printing works on finished text without parsing it.
 */
#include "framework/core/json.hpp"

#include <fmt/core.h>

#include <charconv>
#include <optional>

#include "framework/foundation/log.hpp"

namespace Vantorel {
namespace {

/// The length of the UTF-8 white-space character at `i`, or 0. Besides ASCII: U+0085, U+00A0, U+1680,
/// U+2000..U+200A, U+2028, U+2029, U+202F, U+205F and U+3000.
size_t WhiteSpaceLength(std::string_view text, size_t i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == ' ' || (c >= 0x09 && c <= 0x0D)) {
        return 1;
    }
    // None of the listed characters starts with a byte below 0xC2, so other ASCII text, the common
    // case, leaves here without looking ahead.
    if (c < 0xC2) {
        return 0;
    }
    // Reads past the end as 0, which matches none of the bytes tested below, so a sequence cut off
    // by the end of the text is not white space.
    const auto at = [&](size_t k) { return i + k < text.size() ? static_cast<unsigned char>(text[i + k]) : 0; };
    if (c == 0xC2 && (at(1) == 0x85 || at(1) == 0xA0)) {
        return 2;
    }
    if (c == 0xE1 && at(1) == 0x9A && at(2) == 0x80) {
        return 3;
    }
    if (c == 0xE2 && at(1) == 0x80 &&
        ((at(2) >= 0x80 && at(2) <= 0x8A) || at(2) == 0xA8 || at(2) == 0xA9 || at(2) == 0xAF)) {
        return 3;
    }
    if (c == 0xE2 && at(1) == 0x81 && at(2) == 0x9F) {
        return 3;
    }
    if (c == 0xE3 && at(1) == 0x80 && at(2) == 0x80) {
        return 3;
    }
    return 0;
}

// Appends `code` as one to four bytes: the lead byte carries the length and the top bits, each
// further byte six bits. 0x20AC takes the third branch and gives E2 82 AC. Surrogates are not
// filtered here; Unescape replaces them before it calls.
void AppendUtf8(std::string& out, uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

/// The code point at `i` and its length in bytes; a malformed byte reads as itself with length 1.
std::pair<uint32_t, size_t> DecodeUtf8(std::string_view text, size_t i) {
    const auto c = static_cast<unsigned char>(text[i]);
    const auto continuation = [&](size_t k) {
        return i + k < text.size() && (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
    };
    const auto bits = [&](size_t k) { return static_cast<uint32_t>(static_cast<unsigned char>(text[i + k]) & 0x3F); };
    if (c < 0x80) {
        return {c, 1};
    }
    // Lead bytes 0xC0 and 0xC1 could only start overlong forms, so they fall through to the
    // malformed case. C3 A9 gives (0x03 << 6) | 0x29 = 0xE9 with length 2.
    if (c >= 0xC2 && c < 0xE0 && continuation(1)) {
        return {((c & 0x1Fu) << 6) | bits(1), 2};
    }
    if (c >= 0xE0 && c < 0xF0 && continuation(1) && continuation(2)) {
        return {((c & 0x0Fu) << 12) | (bits(1) << 6) | bits(2), 3};
    }
    if (c >= 0xF0 && c < 0xF5 && continuation(1) && continuation(2) && continuation(3)) {
        return {((c & 0x07u) << 18) | (bits(1) << 12) | (bits(2) << 6) | bits(3), 4};
    }
    return {c, 1};
}

/// Ten characters before `position` to twenty after, for error messages.
std::string Excerpt(std::string_view text, size_t position) {
    // Clamped so that the unsigned subtraction cannot wrap near the start of the text; substr
    // shortens the tail by itself.
    const size_t from = position >= 10 ? position - 10 : 0;
    return std::string(text.substr(from, 30));
}

// Reads hexadecimal digits, allowing ASCII white space around them: " 41 " gives 0x41. Nothing but
// white space, a sign, a "0x" prefix or a stray character inside gives nullopt, because from_chars
// must consume everything between the trimmed ends.
std::optional<uint32_t> ParseHex4(std::string_view digits) {
    size_t from = 0;
    size_t to = digits.size();
    while (from < to && (digits[from] == ' ' || (digits[from] >= 0x09 && digits[from] <= 0x0D))) {
        ++from;
    }
    while (to > from && (digits[to - 1] == ' ' || (digits[to - 1] >= 0x09 && digits[to - 1] <= 0x0D))) {
        --to;
    }
    if (from == to) {
        return std::nullopt;
    }
    uint32_t value = 0;
    const auto [end, error] = std::from_chars(digits.data() + from, digits.data() + to, value, 16);
    if (error != std::errc() || end != digits.data() + to) {
        return std::nullopt;
    }
    return value;
}

// Holds only a view, so the text must outlive the reader. Nested calls share that view and pass
// absolute indices, which keeps the positions in error messages relative to the whole text.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    // Reads the inside of one object or array. `start` is the index just after its opening
    // bracket, or the start of the text for the outermost call; `end` receives the index of the
    // closing bracket, or the text's size if none came. A token is a slice of the text from
    // `tokenStart` to `tokenEnd` until an escape forces a copy into `buffer`.
    std::shared_ptr<PropertyTree> Read(size_t start, size_t& end, int depth) {
        // Each level of nesting is one more C++ call, so the limit bounds the stack. The outermost
        // call has depth 0 and the root bracket depth 1, so exactly kMaxDepth nested levels are
        // accepted.
        if (depth > JsonParser::kMaxDepth) {
            throw InvalidJsonFormatException(
                fmt::format("JSON error at '{}' '{}': Objects and arrays are nested deeper than {} levels.", start,
                            Excerpt(text_, start), JsonParser::kMaxDepth));
        }
        auto tree = std::make_shared<PropertyTree>();
        end = start;
        // The call is not told which bracket opened it; the character before `start` shows it. An
        // array begins with key "0" and waits for a value at once, since its elements have no keys
        // or colons.
        const bool isArray = start >= 1 && start - 1 < text_.size() && text_[start - 1] == '[';
        int element = 0;
        std::string key = isArray ? "0" : "";
        bool keyReading = false;
        bool valueReading = isArray;
        bool inQuotes = false;
        bool escapePending = false;
        bool valueQuoted = false;
        constexpr size_t kNone = std::string::npos;
        size_t tokenStart = kNone;
        size_t tokenEnd = kNone;
        std::optional<std::string> buffer;
        // Counts the characters that are not white space outside quotes. It serves to recognise an
        // empty array, whose closing bracket is the first of them.
        size_t significant = 0;

        for (size_t i = start; i < text_.size(); ++i) {
            const char c = text_[i];
            if (!inQuotes) {
                if (const size_t length = WhiteSpaceLength(text_, i)) {
                    // The first white space after an unquoted value fixes its end. In {"a": 12 }
                    // the token starts at 6 and ends at 8, so the value is "12" without the blank.
                    if (valueReading && tokenStart != kNone && tokenEnd == kNone) {
                        tokenEnd = i;
                    }
                    // The loop's own increment steps over the last byte of the white-space
                    // character.
                    i += length - 1;
                    continue;
                }
            }
            ++significant;
            if (escapePending) {
                i = Unescape(i, *buffer);
                escapePending = false;
                continue;
            }
            if (c == '\\') {
                if (tokenStart == kNone) {
                    throw InvalidJsonFormatException(
                        fmt::format("JSON error at '{}' '{}': Read an escape, but no key or value has begun.", i,
                                    Excerpt(text_, i)));
                }
                // The first escape in a token copies the raw part before it; from then on the text
                // is collected in `buffer`. For "ab\tc" it holds "ab" here, then gains the tab,
                // then "c".
                if (!buffer) {
                    buffer.emplace(text_.substr(tokenStart, i - tokenStart));
                }
                escapePending = true;
                continue;
            }
            // This also keeps commas, colons and brackets inside quotes from reaching the
            // structural cases below.
            if (inQuotes && c != '"') {
                // Everything up to the next quote or escape belongs to the token: take it in one step.
                size_t stop = text_.find_first_of("\"\\", i + 1);
                if (stop == std::string_view::npos) {
                    stop = text_.size();
                }
                if (buffer) {
                    buffer->append(text_.substr(i, stop - i));
                }
                // The character at `i` is already counted, so only the rest of the run is added.
                significant += stop - i - 1;
                i = stop - 1;
                continue;
            }
            // A value is stored when the character after it arrives, not at its closing quote.
            // There is no `continue`: the same character then goes through the switch to move on
            // or close the tree. The count of 1 exempts the bracket of an empty array from the
            // missing-value error.
            if ((c == ',' || c == '}' || c == ']') && valueReading && significant != 1) {
                if (!buffer && tokenStart == kNone) {
                    throw InvalidJsonFormatException(fmt::format(
                        "JSON error at '{}' '{}': Read a '{}' character, but the value before it is missing.", i,
                        Excerpt(text_, i), c));
                }
                std::string value =
                    buffer ? std::move(*buffer)
                           : std::string(text_.substr(tokenStart, (tokenEnd != kNone ? tokenEnd : i) - tokenStart));
                // Quotes decide the type before the content does: "12" in quotes is a String, a
                // bare 12 is a Number.
                const JsonObjectType type = valueQuoted ? JsonObjectType::String : Classify(value);
                if (!tree->AddProperty(key, std::make_shared<JsonProperty>(std::move(value), type))) {
                    throw InvalidJsonFormatException(fmt::format(
                        "JSON error at '{}' '{}': The key '{}' could not be added.", i, Excerpt(text_, i), key));
                }
                key.clear();
                valueReading = false;
                valueQuoted = false;
                buffer.reset();
                tokenStart = tokenEnd = kNone;
            }
            switch (c) {
                case '"':
                    // A quote has four meanings, told apart by the flags: it opens a key, closes a
                    // key, opens a value or closes a value. After a key closes, `valueReading`
                    // stays false until the colon.
                    if (!keyReading && !valueReading) {
                        keyReading = true;
                        inQuotes = true;
                        tokenStart = i + 1;
                        tokenEnd = kNone;
                        buffer.reset();
                    } else if (keyReading) {
                        key = buffer ? std::move(*buffer) : std::string(text_.substr(tokenStart, i - tokenStart));
                        keyReading = false;
                        inQuotes = false;
                        buffer.reset();
                        tokenStart = kNone;
                    } else if (!inQuotes) {
                        if (tokenStart != kNone && !valueQuoted) {
                            throw InvalidJsonFormatException(fmt::format(
                                "JSON error at '{}' '{}': Read a '\"' character, but currently parsing unenquoted "
                                "value, this is not allowed!",
                                i, Excerpt(text_, i)));
                        }
                        inQuotes = true;
                        valueQuoted = false;
                        tokenStart = i + 1;
                        tokenEnd = kNone;
                        buffer.reset();
                    } else {
                        // Only marks the end of the slice; `tokenStart` stays set so that the next
                        // comma or closing bracket can store the value, even an empty one.
                        tokenEnd = i;
                        valueQuoted = true;
                        inQuotes = false;
                    }
                    break;
                case ':':
                    // An empty key means "none pending" throughout this method, so a key written
                    // as "" is refused here as well.
                    if (key.empty()) {
                        throw InvalidJsonFormatException(
                            fmt::format("JSON error at '{}' '{}': Read a ':' character, but there is no key before it.",
                                        i, Excerpt(text_, i)));
                    }
                    valueReading = true;
                    break;
                case ',':
                    // Array keys are made from a running number: [7,8] is stored as "0" = 7 and
                    // "1" = 8. In an object the next quote starts a new key, so nothing is
                    // prepared.
                    if (isArray) {
                        ++element;
                        key = std::to_string(element);
                        valueReading = true;
                    }
                    break;
                case '{':
                case '[': {
                    size_t nestedEnd = i + 1;
                    auto nested = Read(i + 1, nestedEnd, depth + 1);
                    // Continues on the nested closing bracket, which the loop's increment then
                    // passes.
                    i = nestedEnd;
                    // With no key pending, as when the outermost call meets the root bracket, the
                    // nested tree itself is the result, not a child. What follows that bracket is
                    // not read.
                    if (key.empty()) {
                        end = i;
                        return nested;
                    }
                    if (!tree->AddPropertyTree(key, nested)) {
                        throw InvalidJsonFormatException(fmt::format(
                            "JSON error at '{}' '{}': The key '{}' could not be added.", i, Excerpt(text_, i), key));
                    }
                    key.clear();
                    // The nested tree was the value, so the comma or bracket after it must not
                    // look for another token.
                    valueReading = false;
                    break;
                }
                case '}':
                    end = i;
                    return tree;
                case ']':
                    end = i;
                    // Write reads this flag to choose square brackets and leave out the numeric
                    // keys.
                    tree->SetHasSequentialLayout(true);
                    return tree;
                default:
                    if (!keyReading && !valueReading) {
                        throw InvalidJsonFormatException(
                            fmt::format("JSON error at '{}' '{}': Read a '{}' character, but because currently not "
                                        "parsing neither key, nor value, this is not allowed.",
                                        i, Excerpt(text_, i), c));
                    }
                    if (valueReading) {
                        // The first character of an unquoted value only records where it starts;
                        // later ones are found through the slice, unless an escape has already
                        // moved the value into `buffer`.
                        if (tokenStart == kNone) {
                            tokenStart = i;
                            tokenEnd = kNone;
                        } else if (buffer) {
                            buffer->push_back(c);
                        }
                    }
                    break;
            }
        }
        // Running out of text raises no error: the result holds the entries completed so far, and
        // a value with no comma or bracket after it is not among them.
        end = text_.size();
        return tree;
    }

private:
    // Gives the type of an unquoted value. The comparison is case-sensitive, so True is not a
    // Boolean; any word not recognised is kept as a String, with a log message if a logger exists.
    static JsonObjectType Classify(const std::string& value) {
        if (value == "true" || value == "false") {
            return JsonObjectType::Boolean;
        }
        if (value == "null") {
            return JsonObjectType::Null;
        }
        if (JsonUtility::IsValidJsonNumber(value)) {
            return JsonObjectType::Number;
        }
        if (Log::IsCreated()) {
            Log::ErrorFormat(
                "The value {0} is not a proper unescaped value in JSON. This will throw exceptions in future updates",
                value);
        }
        return JsonObjectType::String;
    }

    /// Appends the character that the escape at `i` stands for; returns the index of its last byte.
    size_t Unescape(size_t i, std::string& out) const {
        const char c = text_[i];
        switch (c) {
            case '"':
            case '\\':
            case '/':
                out += c;
                return i;
            case 'b':
                out += '\b';
                return i;
            case 'f':
                out += '\f';
                return i;
            case 'n':
                out += '\n';
                return i;
            case 'r':
                out += '\r';
                return i;
            case 't':
                out += '\t';
                return i;
            case 'u': {
                const std::string_view digits = text_.substr(i + 1, 4);
                // Near the end of the text substr returns fewer than four characters, which counts
                // as a bad sequence instead of a shorter number.
                const auto code = digits.size() == 4 ? ParseHex4(digits) : std::nullopt;
                if (!code) {
                    throw InvalidJsonFormatException(
                        fmt::format("The incoming unicode sequence '0x{}' can not be parsed to an integer!", digits));
                }
                i += 4;
                uint32_t point = *code;
                if (point >= 0xD800 && point < 0xDC00) {
                    // A high surrogate joins the low one that follows as its own escape.
                    const std::string_view next = text_.substr(i + 1, 6);
                    const auto low =
                        next.size() == 6 && next.starts_with("\\u") ? ParseHex4(next.substr(2)) : std::nullopt;
                    if (low && *low >= 0xDC00 && *low < 0xE000) {
                        point = 0x10000 + ((point - 0xD800) << 10) + (*low - 0xDC00);
                        i += 6;
                    } else {
                        // A high half without its partner becomes the replacement character. The
                        // index does not move past what follows, so that is read on its own.
                        point = 0xFFFD;
                    }
                } else if (point >= 0xDC00 && point < 0xE000) {
                    point = 0xFFFD;  // A low surrogate alone has no character.
                }
                AppendUtf8(out, point);
                return i;
            }
            default: {
                // Decodes the whole character so that the message does not cut a multi-byte one in
                // half.
                const auto [point, length] = DecodeUtf8(text_, i);
                std::string character(text_.substr(i, length));
                throw InvalidJsonFormatException(fmt::format(
                    "The incoming character '{}' ({}) is not a valid escaped character!", character, point));
            }
        }
    }

    std::string_view text_;
};

// The words and the number test match those of Classify, so such a value written bare gets its
// type back when read. A change to one needs the same change in the other.
bool IsBareLiteral(const std::string& value) {
    return value.empty() || value == "true" || value == "false" || value == "null" ||
           JsonUtility::IsValidJsonNumber(value);
}

// Writes one tree without any white space and calls itself for subtrees. Properties go out before
// subtrees, whatever their order in the source: {"a":{},"b":1} comes back with "b" first.
void Write(const PropertyTree& tree, std::string& out) {
    const bool sequential = tree.HasSequentialLayout();
    out += sequential ? '[' : '{';
    bool first = true;
    // `first` is shared by both loops below, so a comma also separates the last property from the
    // first subtree.
    const auto writeKey = [&](const std::string& key) {
        if (!first) {
            out += ',';
        }
        first = false;
        if (!sequential) {
            out += '"';
            out += Json::Escape(key);
            out += "\":";
        }
    };
    for (const auto& [key, property] : tree.Properties()) {
        writeKey(key);
        // A property of another class gives null here and is written in quotes.
        const auto* json = dynamic_cast<const JsonProperty*>(property.get());
        // A bare value must still read back as one: anything else is quoted, so the text stays JSON.
        if (json && !json->EnquoteValue() && IsBareLiteral(property->Value())) {
            out += property->Value();
        } else {
            out += '"';
            out += Json::Escape(property->Value());
            out += '"';
        }
    }
    for (const auto& [key, sub] : tree.PropertyTrees()) {
        writeKey(key);
        Write(*sub, out);
    }
    out += sequential ? ']' : '}';
}

bool EscapedAsCode(uint32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0xAD || (c >= 0x600 && c <= 0x604) || c == 0x70F ||
           c == 0x17B4 || c == 0x17B5 || (c >= 0x200C && c <= 0x200F) || (c >= 0x2028 && c <= 0x202F) ||
           (c >= 0x2060 && c <= 0x206F) || c == 0xFEFF || (c >= 0xFFF0 && c <= 0xFFFF);
}

}  // namespace

// Returns an empty tree, not null, for empty text or a start at or past its end, and then leaves
// `end` at `start`. A `start` directly after a '[' is read as the inside of that array, because
// Read looks at the character before it.
std::shared_ptr<PropertyTree> JsonParser::ParseJsonToPropertyTree(std::string_view text, size_t start, size_t& end) {
    end = start;
    if (text.empty() || start >= text.size()) {
        return std::make_shared<PropertyTree>();
    }
    return Reader(text).Read(start, end, 0);
}

std::shared_ptr<PropertyTree> JsonParser::ParseJsonToPropertyTree(std::string_view text) {
    size_t end = 0;
    return ParseJsonToPropertyTree(text, 0, end);
}

std::string JsonParser::GetJsonFromPropertyTree(const PropertyTree& tree) {
    std::string out;
    Write(tree, out);
    return out;
}

std::shared_ptr<PropertyTree> Json::GetPropertyTreeFromJson(std::string_view text) {
    return JsonParser::ParseJsonToPropertyTree(text);
}

std::string Json::GetJsonFromPropertyTree(const PropertyTree& tree, bool prettyPrint) {
    auto text = JsonParser::GetJsonFromPropertyTree(tree);
    return prettyPrint ? JsonUtility::PrettyPrintJson(text) : text;
}

// Escapes the content of a string but adds no surrounding quotes. Readable characters beyond ASCII
// stay as UTF-8, and '/' is left alone, although Unescape accepts it escaped.
std::string Json::Escape(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 8);
    for (size_t i = 0; i < text.size();) {
        const auto [c, length] = DecodeUtf8(text, i);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                if (length == 1 && c >= 0x80) {
                    out += text[i];  // A byte that is not UTF-8 passes through unchanged.
                } else if (EscapedAsCode(c)) {
                    out += fmt::format("\\u{:04x}", c);
                } else {
                    out.append(text.substr(i, length));
                }
                break;
        }
        i += length;
    }
    return out;
}

std::string Json::PrettyPrint(std::string_view text) {
    return JsonUtility::PrettyPrintJson(text);
}

// The tree lives only until this returns; the deserializer gets a plain pointer to it. Empty text
// reaches it as an empty tree, not as null.
std::unique_ptr<Engine::Object> Json::DeserializeFromString(const Engine::TypeInfo& type, std::string_view text,
                                                            StringNullTreatment treatment) {
    const auto tree = GetPropertyTreeFromJson(text);
    DeserializationArgs args;
    args.stringNullTreatment = treatment;
    return JsonDeserializer::DeserializeFromPropertyTree(type, tree.get(), args);
}

// Uses default arguments, so there is no choice of null treatment here, and hands `tree` on
// unchecked.
std::unique_ptr<Engine::Object> Json::DeserializeFromPropertyTree(const Engine::TypeInfo& type,
                                                                  const PropertyTree* tree) {
    DeserializationArgs args;
    return JsonDeserializer::DeserializeFromPropertyTree(type, tree, args);
}

// Does not escape: a"b would come out with a bare quote in the middle. Text that may hold quotes,
// backslashes or control characters must go through Escape first.
std::string Json::Enquote(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    out.append(text);
    out += '"';
    return out;
}

// Inserts line breaks, tabs and a blank after colons, with no check that the text is valid JSON.
// White space already there is kept, so compact text such as Write produces gives the cleanest
// layout. An empty object still spreads over three lines.
std::string JsonUtility::PrettyPrintJson(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 2);
    int level = 0;
    bool inQuotes = false;
    const auto breakLine = [&] {
        out += '\n';
        // Unmatched closing brackets can take the level below zero, and a negative number cast to
        // size_t would ask for a huge run of tabs.
        out.append(static_cast<size_t>(std::max(level, 0)), '\t');
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        switch (c) {
            case '{':
            case '[':
                out += c;
                if (!inQuotes) {
                    ++level;
                    breakLine();
                }
                break;
            case '}':
            case ']':
                if (!inQuotes) {
                    // Lowered before the break so that the closing bracket lines up with the line
                    // that opened it.
                    --level;
                    breakLine();
                }
                out += c;
                break;
            case ',':
                out += c;
                if (!inQuotes) {
                    breakLine();
                }
                break;
            case ':':
                out += c;
                if (!inQuotes) {
                    out += ' ';
                }
                break;
            case '"': {
                out += c;
                size_t backslashes = 0;
                // Counts the backslashes directly before the quote. An odd number means the quote
                // is escaped and stays inside the string; an even number is made of escaped
                // backslashes, so the quote does open or close it.
                while (backslashes < i && text[i - 1 - backslashes] == '\\') {
                    ++backslashes;
                }
                if (backslashes % 2 == 0) {
                    inQuotes = !inQuotes;
                }
                break;
            }
            default:
                out += c;
                break;
        }
    }
    return out;
}

// Follows the JSON number grammar from left to right: optional minus, whole part, optional
// fraction, optional exponent. Empty text, a lone "-" and a leading '+' fail at the first digit
// test.
bool JsonUtility::IsValidJsonNumber(std::string_view text) {
    size_t i = 0;
    const auto digit = [&](size_t k) { return k < text.size() && text[k] >= '0' && text[k] <= '9'; };
    if (i < text.size() && text[i] == '-') {
        ++i;
    }
    if (!digit(i)) {
        return false;
    }
    // A leading zero stands alone: for "012" the index stops at 1, no later part matches, and the
    // final comparison fails.
    if (text[i] == '0') {
        ++i;
    } else {
        while (digit(i)) {
            ++i;
        }
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        // A point needs a digit after it, so "1." is refused, as is "1e" by the same test in the
        // exponent.
        if (!digit(i)) {
            return false;
        }
        while (digit(i)) {
            ++i;
        }
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            ++i;
        }
        if (!digit(i)) {
            return false;
        }
        while (digit(i)) {
            ++i;
        }
    }
    // Anything left over, as in "12a", makes the whole text no number.
    return i == text.size();
}

}  // namespace Vantorel
