#pragma once
// What the play menu's upgrade boards of the 2D and the 3D cars share: the three tracks (engine, boost and
// earnings), their videos and analytics events, the price figures over them and the answer to a tap on a button.

#include <array>
#include <string>

class UpgradeButton;

namespace UpgradeTracks {

enum Track { kEngine = 0, kBoost = 1, kOffline = 2 };

/// Writes a stored level only when it changes, so that an unchanged board commits nothing.
void StoreInt(const std::string& key, int value);

/// The wallet holds `price` coins, without showing or opening anything.
bool CanAfford(int price);

/// A rewarded video that would raise the track is ready.
bool IsVideoAvailable(Track track);

/// The cheapest, the dearest and the rounded mean of the three tracks' next prices.
int MinPrice(const std::array<int, 3>& prices);
int MaxPrice(const std::array<int, 3>& prices);
int AveragePrice(const std::array<int, 3>& prices);

/// The dearest next level on the scene's upgrade board, the base of the reward screens' coin offers: the 3D cars'
/// manager's, else the 2D cars'. 0 in a scene with neither.
int BoardMaxPrice();

/// Answers a tap on a track's button: a video button plays its video and an inactive one says no; a coin button
/// whose price the wallet lacks plays the not-enough animation. True when the price can be paid now.
/// `customizable` also accepts the customisable buttons' two states.
bool AcceptTap(UpgradeButton& button, Track track, bool customizable);

/// Analytics of a level bought with coins or earned by a video; `level` is the new 1-based level.
void LogBoughtForCoins(Track track, int level);
void LogEarnedByVideo(Track track, int level);

}  // namespace UpgradeTracks
