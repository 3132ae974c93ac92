/*
 * Reads the string members of one JSON object and writes text as a JSON string. ParseFlatJson
 * walks the text once, left to right, through a Reader whose position moves past whatever it
 * reads: keys and string values are decoded, other values are stepped over. Any failure drops the
 * members gathered so far and gives an empty list. JsonQuote stands apart and shares no state with
 * the reading side.
 */
#include "standins/webview/page_json.hpp"

#include <cstdint>

#include "engine/text/utf.hpp"

namespace StandIns {

namespace {

// Holds a view, not a copy, so the text must outlive the reader. A failed read does not rewind,
// which is why the parser gives up at the first failure.
struct Reader {
    std::string_view text;
    size_t at = 0;

    void Blank() {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r')) {
            ++at;
        }
    }
    // Passes blanks first and leaves a character that does not match unread, so a caller can try
    // '}' and then ',' at the same place.
    bool Take(char c) {
        Blank();
        if (at < text.size() && text[at] == c) {
            ++at;
            return true;
        }
        return false;
    }
    static int Hex(char c) {
        return c >= '0' && c <= '9'   ? c - '0'
               : c >= 'a' && c <= 'f' ? c - 'a' + 10
               : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                      : -1;
    }
    // Reads exactly four hex digits, high digit first: "00e9" becomes 14 * 16 + 9 = 233. The
    // length is checked up front so that the loop can index freely.
    bool Hex4(uint32_t& value) {
        if (at + 4 > text.size()) {
            return false;
        }
        value = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = Hex(text[at++]);
            if (digit < 0) {
                return false;
            }
            value = value * 16 + static_cast<uint32_t>(digit);
        }
        return true;
    }
    bool String(std::string& out) {
        if (!Take('"')) {
            return false;
        }
        out.clear();
        while (at < text.size()) {
            const char c = text[at++];
            if (c == '"') {
                return true;
            }
            // Bytes outside an escape are copied as they are, so UTF-8 text comes through whole.
            if (c != '\\') {
                out.push_back(c);
                continue;
            }
            if (at >= text.size()) {
                return false;
            }
            const char e = text[at++];
            switch (e) {
                case 'n':
                    out.push_back('\n');
                    break;
                case 't':
                    out.push_back('\t');
                    break;
                case 'r':
                    out.push_back('\r');
                    break;
                case 'b':
                    out.push_back('\b');
                    break;
                case 'f':
                    out.push_back('\f');
                    break;
                case 'u': {
                    uint32_t code = 0;
                    if (!Hex4(code)) {
                        return false;
                    }
                    if (code >= 0xd800 && code < 0xdc00 && at + 6 <= text.size() && text[at] == '\\' &&
                        text[at + 1] == 'u') {
                        at += 2;
                        uint32_t low = 0;
                        if (!Hex4(low)) {
                            return false;
                        }
                        code = 0x10000 + ((code - 0xd800) << 10) + (low - 0xdc00);
                    }
                    Engine::Utf::Append(out, static_cast<char32_t>(code));
                    break;
                }
                default:
                    out.push_back(e);
                    break;  // \" \\ \/
            }
        }
        return false;
    }
    /// Skips any value that is not a string.
    bool Skip() {
        // Stops on the comma or brace that ends the value and leaves it for the caller. For
        // [1,{"b":2}] followed by a comma, the depth goes 1, 2, 1, 0 and that last comma ends the
        // value.
        Blank();
        int depth = 0;
        while (at < text.size()) {
            const char c = text[at];
            // Strings inside the value are read as strings, so brackets and commas within them do
            // not count.
            if (c == '"') {
                std::string ignored;
                if (!String(ignored)) {
                    return false;
                }
                continue;
            }
            if (depth == 0 && (c == ',' || c == '}')) {
                return true;
            }
            depth += c == '[' || c == '{' ? 1 : c == ']' || c == '}' ? -1 : 0;
            ++at;
        }
        return false;
    }
};

}  // namespace

// Repeated keys are all kept, and what follows the closing brace is not looked at. An empty object
// and a failure give the same empty list.
std::vector<std::pair<std::string, std::string>> ParseFlatJson(std::string_view text) {
    std::vector<std::pair<std::string, std::string>> members;
    Reader reader{text};
    if (!reader.Take('{')) {
        return {};
    }
    if (reader.Take('}')) {
        return members;
    }
    for (;;) {
        std::string key;
        // A comma has to be followed by another key, so {"a":"b",} gives nothing.
        if (!reader.String(key) || !reader.Take(':')) {
            return {};
        }
        reader.Blank();
        if (reader.at < text.size() && text[reader.at] == '"') {
            std::string value;
            if (!reader.String(value)) {
                return {};
            }
            members.emplace_back(std::move(key), std::move(value));
        } else if (!reader.Skip()) {
            return {};
        }
        if (reader.Take('}')) {
            return members;
        }
        if (!reader.Take(',')) {
            return {};
        }
    }
}

std::string JsonQuote(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    static constexpr char kDigits[] = "0123456789abcdef";
                    out += "\\u00";
                    out.push_back(kDigits[(c >> 4) & 0xf]);
                    out.push_back(kDigits[c & 0xf]);
                } else {
                    out.push_back(c);
                }
        }
    }
    out.push_back('"');
    return out;
}

}  // namespace StandIns
