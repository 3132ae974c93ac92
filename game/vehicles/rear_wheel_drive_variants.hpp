#pragma once
// The games whose player vehicle departs from the common behaviour, one named list a rule.

#include "game/flow/multi_project_type_config.hpp"

namespace RearWheelDriveVariants {

using enum MultiProject::MultiProjectTypeEnum;
using MultiProject::VariantSet;

/// The vehicle takes off as soon as the run starts.
inline constexpr VariantSet kLaunch{Sorvane, SorvaneFPV, Virelle, Nimbrel,  Talvessa, Mirobel,
                                    Zephon,  Durnalt,    Pemvaro, Istrand,  Olvenna,  Hestrel,
                                    Bralvin, Amberlo,    Gravold, Marrowin, Quarlin};
inline constexpr VariantSet kGroupF{Sorvane, SorvaneFPV, Virelle, Nimbrel};
inline constexpr VariantSet kGroupR{Talvessa, Mirobel, Zephon, Durnalt, Pemvaro, Istrand, Olvenna, Hestrel, Bralvin};
inline constexpr VariantSet kGroupD{Amberlo, Gravold, Marrowin, Quarlin};
inline constexpr VariantSet kGroupX{Lorquin, Seftavi, Fennoch};
/// Ragdoll launches: no flying boost by input, no take-off push.
inline constexpr VariantSet kGroupRD{Talvessa, Mirobel, Zephon,  Durnalt, Pemvaro,  Istrand, Olvenna,
                                     Hestrel,  Bralvin, Amberlo, Gravold, Marrowin, Quarlin};
/// The car stays in its lane: sideways motion and yaw frozen.
inline constexpr VariantSet kLaneLocked{Quillon, Marvesh, Ellandor, Yarrowen, Krosswen};
/// The car games whose drift pays points.
inline constexpr VariantSet kDriftPoints{Quillon, Marvesh, Ellandor};
/// The nose-down push after a rotation freeze waits at least 0.1 s.
inline constexpr VariantSet kMinFreezeDelay{Quillon, Marvesh, Ellandor};
inline constexpr VariantSet kBikeEngine{Torvik, TorvikChinese};
/// The flying games with their own boost and flight sounds.
inline constexpr VariantSet kFlyingSounds{Sorvane, SorvaneFPV, Virelle, Nimbrel,  Talvessa, Mirobel, Zephon,
                                          Durnalt, Pemvaro,    Istrand, Olvenna,  Hestrel,  Bralvin, Lorquin,
                                          Amberlo, Seftavi,    Gravold, Marrowin, Fennoch,  Quarlin};
/// The speed is the rider's and the forward speed is world z; the flight loop fades.
inline constexpr VariantSet kRiderSpeed{
    Torvik,  Sorvane, SorvaneFPV, TorvikChinese, Virelle, Nimbrel, Talvessa, Mirobel, Zephon,   Durnalt, Pemvaro,
    Istrand, Olvenna, Hestrel,    Bralvin,       Lorquin, Amberlo, Seftavi,  Gravold, Marrowin, Fennoch, Quarlin};
/// The camera always stops turning with the vehicle far enough down the track.
inline constexpr VariantSet kCameraAutorotationOff{Lorquin, Seftavi, Fennoch};
/// The camera goes from jump to flying instead.
inline constexpr VariantSet kCameraFlyingState{Sorvane,   SorvaneFPV, Virelle,  Ostrevin,
                                               Gastellan, Nimbrel,    Corvanth, Ulvarin};
/// A press while braking boosts regardless of the time left.
inline constexpr VariantSet kBoostWhileBraking{Brennick, Cadriel};
/// A press while braking boosts while time is left.
inline constexpr VariantSet kBoostWhileBrakingWithTime{Torvik,   Sorvane,  SorvaneFPV, TorvikChinese, Kaspern,
                                                       Virelle,  Ostrevin, Feldrin,    Yarrowen,      Nimbrel,
                                                       Corvanth, Ulvarin,  Wexlian,    Krosswen};
/// A press in the air does not turn the rider into a ragdoll.
inline constexpr VariantSet kKeepRiderOnPress{Kaspern, Hestrel, Gravold};
/// Releasing with no boost time left ends the boost.
inline constexpr VariantSet kBoostEndOnRelease{Sorvane, SorvaneFPV, Virelle, Nimbrel};
/// The flight loop does not come back after a boost.
inline constexpr VariantSet kNoFlyLoopAfterBoost{Sorvane, SorvaneFPV, Virelle, Nimbrel, Talvessa, Mirobel,
                                                 Zephon,  Durnalt,    Pemvaro, Istrand, Olvenna,  Hestrel,
                                                 Cadriel, Bralvin,    Amberlo, Gravold, Marrowin, Quarlin};
/// Skid marks lead the wheel further.
inline constexpr VariantSet kLongSkidLead{Ostrevin, Feldrin, Yarrowen, Corvanth, Ulvarin, Wexlian, Krosswen};
/// A win draws the wheels' trails without contacts.
inline constexpr VariantSet kWinTrails{Brennick, Cadriel};
/// The downhill does not stiffen the suspension under a rider.
inline constexpr VariantSet kNoStiffeningWithRider{Sorvane, SorvaneFPV, Virelle, Nimbrel, Talvessa, Mirobel,
                                                   Zephon,  Durnalt,    Pemvaro, Istrand, Olvenna,  Hestrel,
                                                   Bralvin, Krosswen,   Amberlo, Gravold, Marrowin, Quarlin};
/// Landing is tested by the wheels every 0.3 s.
inline constexpr VariantSet kWheelLandingTest{Yarrowen, Krosswen};
/// The rider does not start driving at the start of the run.
inline constexpr VariantSet kRiderWaits{Nimbrel, Talvessa, Mirobel, Zephon,  Durnalt, Pemvaro,  Istrand,
                                        Olvenna, Hestrel,  Bralvin, Amberlo, Gravold, Marrowin, Quarlin};
inline constexpr VariantSet kHeavyDownForce{Kaspern, Ostrevin, Feldrin, Yarrowen};
inline constexpr VariantSet kHeavyDownForceRamp{Ulvarin, Wexlian, Krosswen};
inline constexpr VariantSet kZeroCenterOfMass{Brennick, Ruskell, Cadriel};
/// The take-off does not harden the damage colliders.
inline constexpr VariantSet kNoDamageCollidersAtJump{Torvik, TorvikChinese};
inline constexpr VariantSet kAirTimeAtJump{Torvik, Sorvane, SorvaneFPV, TorvikChinese, Kaspern, Virelle};
inline constexpr VariantSet kFixedNoseDown{Torvik,   Sorvane,  SorvaneFPV, TorvikChinese, Kaspern,
                                           Ostrevin, Feldrin,  Yarrowen,   Corvanth,      Ulvarin,
                                           Wexlian,  Krosswen, Lorquin,    Seftavi,       Fennoch};
/// The first hit lands only when not yet braking.
inline constexpr VariantSet kLandNotWhileBraking{Ostrevin, Feldrin, Yarrowen, Corvanth, Ulvarin, Wexlian, Krosswen};
inline constexpr VariantSet kRagdollHitSounds{Quillon,  Torvik,  Sorvane,  SorvaneFPV, TorvikChinese, Kaspern, Virelle,
                                              Ostrevin, Feldrin, Yarrowen, Nimbrel,    Corvanth,      Ulvarin, Wexlian,
                                              Talvessa, Mirobel, Zephon,   Durnalt,    Pemvaro,       Istrand, Olvenna,
                                              Hestrel,  Bralvin, Amberlo,  Gravold,    Marrowin,      Quarlin};
inline constexpr VariantSet kAirTimeStopOnHit{Torvik, TorvikChinese, Kaspern};
/// The end of the run leaves the finish camera's target alone.
inline constexpr VariantSet kOwnFinishCamera{Sorvane, SorvaneFPV, Virelle,  Nimbrel, Talvessa, Mirobel,
                                             Zephon,  Durnalt,    Istrand,  Olvenna, Hestrel,  Bralvin,
                                             Amberlo, Gravold,    Marrowin, Quarlin};
inline constexpr VariantSet kNoFlag{Corvanth, Ulvarin, Cadriel};
inline constexpr VariantSet kFlagWithHappyEnding{Torvik, TorvikChinese};
/// The braking waits for the rider to settle.
inline constexpr VariantSet kRiderSettles{Nimbrel,  Talvessa, Mirobel, Zephon,  Durnalt, Pemvaro,
                                          Istrand,  Olvenna,  Hestrel, Bralvin, Amberlo, Gravold,
                                          Marrowin, Quarlin,  Lorquin, Seftavi, Fennoch};
inline constexpr VariantSet kSkipOnWin{Virelle, Nimbrel, Talvessa, Mirobel, Zephon,  Durnalt,  Pemvaro, Istrand,
                                       Olvenna, Hestrel, Bralvin,  Amberlo, Gravold, Marrowin, Quarlin};
inline constexpr VariantSet kAirTimeStopOnSkip{Torvik,   Sorvane, SorvaneFPV, TorvikChinese, Kaspern,  Virelle, Nimbrel,
                                               Talvessa, Mirobel, Zephon,     Durnalt,       Pemvaro,  Istrand, Olvenna,
                                               Hestrel,  Bralvin, Amberlo,    Gravold,       Marrowin, Quarlin};
inline constexpr VariantSet kCutsceneAtEnd{Nimbrel, Talvessa, Mirobel, Zephon,  Durnalt,  Pemvaro, Istrand, Olvenna,
                                           Hestrel, Bralvin,  Amberlo, Gravold, Marrowin, Quarlin, Lorquin};
/// A skip wrecks the vehicle.
inline constexpr VariantSet kDestroyOnSkip{Quillon,  Marvesh,  Ellandor, Dravello, Ombrix,
                                           Lunaveth, Brennick, Ruskell,  Cadriel};
/// A skip before the take-off first launches through the level's jump trigger.
inline constexpr VariantSet kJumpOnSkip{Seftavi, Fennoch};

}  // namespace RearWheelDriveVariants
