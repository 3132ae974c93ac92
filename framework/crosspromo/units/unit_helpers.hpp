#pragma once
// What the cross-promotion units share: the ids of their ads, the flags their views send as text, and the way a
// view's event reaches the main thread.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Vantorel::CrossPromo::Units {

/// The refusal of a used-up ad, in the words every unit uses.
inline constexpr const char* kAdDisposedMessage =
    "This ad is disposed and should no longer be used. Request new ad through the service.";

/// A new random id in the usual 36-character form, lower-case hexadecimal with hyphens.
std::string NewAdIdentifier();
/// "true" or "false" in any letter case, white space around ignored; none for anything else.
std::optional<bool> ParseFlag(std::string_view data);
/// Runs `work` now on the main thread, else hands it to the main thread. The views' events change state that
/// only the main thread touches (the ads' events, the facade, the game's screens).
void OnMainThread(std::function<void()> work);

}  // namespace Vantorel::CrossPromo::Units
