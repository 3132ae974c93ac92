#pragma once
// The games that share a branch of the follow camera's behaviour, by their numbers. Private to camera_move*.cpp.

#include "game/flow/multi_project_type_config.hpp"

namespace CameraGames {

template <int... Numbers>
constexpr auto Games() {
    return MultiProject::VariantSet{static_cast<MultiProject::MultiProjectTypeEnum>(Numbers)...};
}

// Set-up and states.
inline constexpr auto kSorvaneLike = Games<4, 6, 11>();             ///< A flat, low view along the flight.
inline constexpr auto kSteepStart = Games<12, 14, 26, 22>();        ///< A steep start view and flatter flight.
inline constexpr auto kFixedRigStart =                              ///< The rig starts turned to the start view.
    Games<20, 21, 23, 24, 25, 27, 28, 29, 31, 33, 34, 35, 36, 37, 38, 39>();
inline constexpr auto kPathRaceCamera = Games<35, 38>();            ///< The path races, placed by the race.
inline constexpr auto kRaisedFinish = Games<2, 7, 12, 14, 26, 15, 18, 22, 32, 33, 35, 38>();
inline constexpr auto kWideStartView = Games<4, 6, 11, 13, 30, 17, 33>();
inline constexpr auto kMediumStartView = Games<20, 21, 23, 25, 28, 29, 36>();
inline constexpr auto kTelephotoStartView = Games<24, 27, 31, 34, 37, 39>();
inline constexpr auto kKeepViewAtJump = Games<20, 21, 23, 24, 25, 27, 28, 29, 31, 34, 35, 36, 37, 38, 39>();
inline constexpr auto kKeepViewInFlight = Games<20, 21, 23, 24, 25, 27, 28, 29, 31, 34, 36, 37, 39>();
inline constexpr auto kNarrowFlightView = Games<11, 17, 33, 35, 38>();
inline constexpr auto kMediumFlightView = Games<12, 14, 26, 15, 0, 18, 22, 32>();
inline constexpr auto kWideLandingView = Games<4, 6, 11, 17, 20, 21, 23, 24, 25, 27, 28, 29, 31, 33, 34, 36, 37, 39>();
inline constexpr auto kFastTilt = Games<33, 35, 38>();

// Per-frame motion.
inline constexpr auto kFlightProgressView = Games<4, 6, 11, 17, 20>();  ///< The view closes in toward the level's end.
/// The games whose state blocks place the camera inside the rig themselves; the others ease it in the common tail.
inline constexpr auto kPlacesCameraItself =
    Games<2, 4, 6, 7, 9, 11, 12, 14, 15, 17, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 31, 32, 33, 34, 35, 36, 37, 38,
          39>();
inline constexpr auto kQuickAirOffset = Games<20, 21, 23, 24, 25, 27, 28, 29, 31, 34, 36, 37, 39>();
inline constexpr auto kSorvaneFlight = Games<4, 6, 11, 17>();
inline constexpr auto kSlowAirOffset = Games<2, 7, 9, 12, 14, 26, 15, 22, 32, 33, 35, 38>();
inline constexpr auto kFlyingState = Games<0, 4, 6, 11, 12, 14, 15, 17, 18, 22, 26, 32>();
inline constexpr auto kOrbitAtFinish =
    Games<4, 6, 11, 13, 30, 17, 16, 20, 21, 23, 24, 25, 27, 28, 29, 31, 34, 36, 37, 39>();
inline constexpr auto kSlowFinishOffset = Games<2, 7, 9, 12, 14, 26, 15, 18, 22, 32, 33, 35, 38>();
inline constexpr auto kCloseUpAtTarget =
    Games<4, 6, 11, 17, 20, 21, 23, 24, 25, 27, 28, 29, 31, 33, 34, 35, 36, 37, 38, 39>();

}  // namespace CameraGames
