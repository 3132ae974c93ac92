#pragma once
// The little JSON the web views speak: the substitutions a page is shown with (one object of strings) and the
// event data they send back.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace StandIns {

/// The members of a JSON object whose values are strings, in the order written. Members of other kinds are
/// skipped; text that is no object gives nothing.
std::vector<std::pair<std::string, std::string>> ParseFlatJson(std::string_view text);

/// `text` as a JSON string, quotes included.
std::string JsonQuote(std::string_view text);

}  // namespace StandIns
