#pragma once
// What the cross-promotion square and the more-games button share: when either may be shown at all (not the
// region build, not in review, online, past the first run except in the delivery games, the marketing capture and
// the HUD as the debug switches say), the wait for the game to have started, and the cross-promotion service.

namespace Vantorel::CrossPromo {
class CrossPromoService;
}

namespace CrossPromoWidgets {

constexpr double kPollSeconds = 0.5;  ///< Game seconds between two questions for an ad.

/// The rules both widgets follow before their own remote switch.
bool PassesCommonTest(bool hideInFirstAttemptPerLevel, int disableAtAttemptsEnd);
/// The start logo is gone, the ad binding is ready and the framework is up.
bool GameStarted();
/// The cross-promotion service, or null.
Vantorel::CrossPromo::CrossPromoService* Service();
/// The upgrade board hides its buttons on every new level: so do the widgets until a run starts there.
bool UpgradesHiddenOnNewLevels();

}  // namespace CrossPromoWidgets
