#pragma once
// The groups of games whose result page differs from the rest.

#include "game/flow/multi_project_type_config.hpp"

namespace ResultScreens {

using T = MultiProject::MultiProjectTypeEnum;

/// The 2D-car games.
inline constexpr MultiProject::VariantSet k2DCarVariants{T::Dravello, T::Ombrix};
/// The mission games: record in their own colour, distance as a percentage.
inline constexpr MultiProject::VariantSet kGroupG{T::Mirobel, T::Zephon,   T::Durnalt, T::Istrand,
                                                  T::Olvenna, T::Hestrel,  T::Bralvin, T::Amberlo,
                                                  T::Gravold, T::Marrowin, T::Quarlin};
/// Whose raw reward grows with the running level number.
inline constexpr MultiProject::VariantSet kLevelScaledRewardVariants{
    T::Virelle, T::Nimbrel, T::Talvessa, T::Mirobel, T::Zephon,  T::Durnalt,  T::Istrand,
    T::Olvenna, T::Hestrel, T::Bralvin,  T::Amberlo, T::Gravold, T::Marrowin, T::Quarlin};
/// Whose "earned" line after a video is the bare number.
inline constexpr MultiProject::VariantSet kPlainEarnedTextVariants{
    T::Virelle, T::Yarrowen, T::Nimbrel, T::Talvessa, T::Mirobel, T::Zephon,   T::Durnalt,
    T::Pemvaro, T::Istrand,  T::Olvenna, T::Hestrel,  T::Bralvin, T::Krosswen, T::Lorquin,
    T::Amberlo, T::Seftavi,  T::Gravold, T::Marrowin, T::Fennoch, T::Quarlin};
/// Whose failed run says how much is left to unlock the next one.
inline constexpr MultiProject::VariantSet kZephonTitleVariants{T::Zephon, T::Olvenna, T::Hestrel, T::Gravold};
/// Whose failed run has no title.
inline constexpr MultiProject::VariantSet kMissionOnlyTitleVariants{T::Durnalt, T::Istrand,  T::Bralvin,
                                                                    T::Amberlo, T::Marrowin, T::Quarlin};
/// Whose later levels pay the multiplied reward without a video.
inline constexpr MultiProject::VariantSet kSorvaneVariants{T::Sorvane, T::SorvaneFPV};
/// Whose reveal waits a moment before it starts.
inline constexpr MultiProject::VariantSet kSlowRevealVariants{
    T::Nimbrel, T::Talvessa, T::Mirobel, T::Zephon,  T::Durnalt,  T::Pemvaro, T::Olvenna,
    T::Hestrel, T::Bralvin,  T::Amberlo, T::Gravold, T::Marrowin, T::Quarlin};

}  // namespace ResultScreens
