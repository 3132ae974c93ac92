/*
 * Parses JSON text into a tree of values by recursive descent, and writes strings back as JSON
 * literals. `Parse` runs a short-lived reader with one cursor, `at_`, which the parsing steps move
 * forward and never back. A broken rule throws out of the whole parse, so a caller gets a complete
 * tree or none. The tree owns copies of its strings and may outlive the text it was read from.
 */
#include "standins/crosspromo_server/server_json.hpp"

#include <cmath>
#include <cstdio>

namespace StandIns::CrossPromo {
namespace {

class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    JsonValue Document() {
        JsonValue value = Value(0);
        Space();
        // Without this check `{} x` would pass as an empty object, since a value stops reading at
        // its own end.
        if (at_ != text_.size()) {
            Fail("text after the value");
        }
        return value;
    }

private:
    static constexpr int kMaxDepth = 64;

    [[noreturn]] void Fail(const char* what) const {
        throw std::runtime_error(std::string(what) + " at byte " + std::to_string(at_));
    }

    void Space() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' ||
                                      text_[at_] == '\r')) {
            ++at_;
        }
    }

    // Skips white space first, and leaves it skipped even when the character is not there.
    bool Take(char c) {
        Space();
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }

    void Expect(char c) {
        if (!Take(c)) {
            Fail("unexpected character");
        }
    }

    bool Word(std::string_view word) {
        if (text_.substr(at_, word.size()) == word) {
            at_ += word.size();
            return true;
        }
        return false;
    }

    JsonValue Value(int depth) {
        // The outermost value has depth 0, so 65 arrays can be nested and the 66th is refused. The
        // limit keeps hostile or broken input from exhausting the stack through recursion.
        if (depth > kMaxDepth) {
            Fail("nesting too deep");
        }
        Space();
        if (at_ >= text_.size()) {
            Fail("the text ends before a value");
        }
        JsonValue value;
        const char c = text_[at_];
        if (c == '{') {
            ++at_;
            value.kind = JsonValue::Kind::Object;
            if (Take('}')) {
                return value;
            }
            // A comma must be followed by another key: in `{"a":1,}` the loop runs again, `String`
            // meets the brace and fails. The empty object was dealt with above for that reason.
            do {
                Space();
                std::string key = String();
                Expect(':');
                value.members.push_back({std::move(key), Value(depth + 1)});
            } while (Take(','));
            Expect('}');
        } else if (c == '[') {
            ++at_;
            value.kind = JsonValue::Kind::Array;
            if (Take(']')) {
                return value;
            }
            do {
                value.items.push_back(Value(depth + 1));
            } while (Take(','));
            Expect(']');
        } else if (c == '"') {
            value.kind = JsonValue::Kind::String;
            value.text = String();
        } else if (Word("true") || Word("false")) {
            value.kind = JsonValue::Kind::Bool;
            // `c` was read before `Word` moved the cursor, so it still holds the first letter of
            // the word.
            value.boolean = c == 't';
        } else if (Word("null")) {
            value.kind = JsonValue::Kind::Null;
        } else {
            value.kind = JsonValue::Kind::Number;
            // Collects every character a number may contain and lets `strtod` judge the run: `1-2`
            // is taken whole, `strtod` stops after the 1, and the value is refused. Any other
            // stray character gives an empty run and fails in the same way.
            const size_t from = at_;
            while (at_ < text_.size() && std::string_view("+-.eE0123456789").find(text_[at_]) != std::string_view::npos) {
                ++at_;
            }
            value.text = std::string(text_.substr(from, at_ - from));
            char* end = nullptr;
            value.number = std::strtod(value.text.c_str(), &end);
            if (value.text.empty() || end != value.text.c_str() + value.text.size()) {
                Fail("not a value");
            }
        }
        return value;
    }

    std::string String() {
        if (at_ >= text_.size() || text_[at_] != '"') {
            Fail("a string was expected");
        }
        ++at_;
        std::string out;
        while (at_ < text_.size() && text_[at_] != '"') {
            char c = text_[at_++];
            if (static_cast<unsigned char>(c) < 0x20) {
                Fail("a control character inside a string");
            }
            if (c != '\\') {
                out += c;
                continue;
            }
            // A backslash was the last character; leaving the loop leads to the unterminated
            // string failure below.
            if (at_ >= text_.size()) {
                break;
            }
            c = text_[at_++];
            switch (c) {
                case 'n': out += '\n'; break;
                case 't': out += '\t'; break;
                case 'r': out += '\r'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'u': {
                    if (at_ + 4 > text_.size()) {
                        Fail("a short escape");
                    }
                    const unsigned code = std::stoul(std::string(text_.substr(at_, 4)), nullptr, 16);
                    at_ += 4;
                    if (code < 0x80) {
                        out += static_cast<char>(code);
                    } else if (code < 0x800) {
                        out += static_cast<char>(0xC0 | (code >> 6));
                        out += static_cast<char>(0x80 | (code & 0x3F));
                    } else {
                        out += static_cast<char>(0xE0 | (code >> 12));
                        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
                        out += static_cast<char>(0x80 | (code & 0x3F));
                    }
                    break;
                }
                // The escaped quote, backslash and slash stand for themselves and come through
                // here.
                default: out += c; break;
            }
        }
        if (at_ >= text_.size()) {
            Fail("an unterminated string");
        }
        ++at_;
        return out;
    }

    std::string_view text_;
    size_t at_ = 0;
};

}  // namespace

JsonValue JsonValue::Parse(std::string_view text) {
    return Reader(text).Document();
}

// With a repeated key the first one wins. The pointer leads into `members`, so it lasts only as
// long as that vector is unchanged; a value that is no object has no members and gives null.
const JsonValue* JsonValue::Find(std::string_view key) const {
    for (const auto& [name, value] : members) {
        if (name == key) {
            return &value;
        }
    }
    return nullptr;
}

// Judged by the spelling, not the amount: `3` is an integer, `3.0` and `3e0` are not. A run of
// digits too long for a double reads as infinity and is refused too.
bool JsonValue::IsInteger() const {
    return kind == Kind::Number && text.find_first_of(".eE") == std::string::npos && std::isfinite(number);
}

std::string Quote(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                // The cast matters where `char` is signed: UTF-8 bytes from 0x80 up would be
                // negative there and be escaped as control characters. As it is, they are copied
                // unchanged.
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                    out += escaped;
                } else {
                    out += c;
                }
        }
    }
    return out + "\"";
}

std::string QuoteOrNull(std::string_view text) {
    return text.empty() ? "null" : Quote(text);
}

}  // namespace StandIns::CrossPromo
