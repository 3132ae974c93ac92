#pragma once
// The promoted games that a screen or a billboard offers, in order: a remote list of app names (";" between
// them, any letter case) that puts some first, and the filter that keeps only the games that can be offered now.

#include <string_view>
#include <vector>

#include "game/bindings/display_app_cross_promo.hpp"

namespace PromotedAppOrder {

/// The app of that name, whatever its letter case; std::invalid_argument for a name that is no app.
DisplayAppEnumType ParseIgnoringCase(std::string_view name);

/// The apps of the remote list `key`, in order, without NONE and repeats. Each name that is no app is logged as
/// an error, `logPrefix` followed by the reason, and skipped.
std::vector<DisplayAppEnumType> ReadRemote(std::string_view key, std::string_view logPrefix);

/// The apps of `order` that can be offered now, in order, each once: a link to it exists, installing it unlocks
/// no vehicle of the roster, and it is not this game. May throw what the catalogue throws.
std::vector<DisplayAppEnumType> KeepOfferable(const std::vector<DisplayAppEnumType>& order);

bool Holds(const std::vector<DisplayAppEnumType>& list, DisplayAppEnumType app);

}  // namespace PromotedAppOrder
