#pragma once
// Links that a screen opens outside the game (social pages, legal pages, store pages). Many come from remote
// values, so only the web's own schemes and the listed app and store schemes are ever handed to the phone, and the
// phone opens them itself; nothing goes through a shell.

#include <string_view>

namespace LinkOpener {

/// Whether `url` is a link the game may open: http, https, or a listed app or store scheme, with no spaces or
/// control characters.
bool IsSafe(std::string_view url);
/// Opens `url` through the phone when it is safe; false (and a warning) otherwise.
bool Open(std::string_view url);

}  // namespace LinkOpener
