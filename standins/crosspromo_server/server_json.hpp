#pragma once
// The little JSON the cross-promotion server reads and writes: a parsed value that keeps its members' order and
// kind, so that a request can be checked field by field, and quoting for the answers it writes.

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace StandIns::CrossPromo {

struct JsonMember;

class JsonValue {
public:
    enum class Kind { Null, Bool, Number, String, Array, Object };

    /// Throws std::runtime_error naming the byte where the text stops being JSON.
    static JsonValue Parse(std::string_view text);

    Kind kind = Kind::Null;
    bool boolean = false;
    double number = 0;
    std::string text;  ///< Of a string; of a number, as written.
    std::vector<JsonValue> items;
    std::vector<JsonMember> members;  ///< In the order written.

    const JsonValue* Find(std::string_view key) const;
    bool IsInteger() const;
};

struct JsonMember {
    std::string first;  ///< The key.
    JsonValue second;
};

/// A JSON string literal, quotes included.
std::string Quote(std::string_view text);
/// "null" for an empty text, else its literal.
std::string QuoteOrNull(std::string_view text);

}  // namespace StandIns::CrossPromo
