#pragma once
// What the screens ask of the vehicle roster, in one place, so that they build before the roster does: until
// the roster (NewCarCounterManager) is part of the build no vehicle earns the result page's bonus and a choice
// from the new-vehicle notice changes nothing.
// TODO(unbuilt): once the roster is always in, these calls go to it directly.

namespace RosterLink {

/// The player chose this vehicle.
void ChangeCar(int carID);
/// The selected vehicle earns the result page's vehicle bonus.
bool CanAddMoreCoins();
/// A newly unlocked level starts with the default vehicle.
void SetDoForceDefaultCarOnNewLevel(bool value);

}  // namespace RosterLink
