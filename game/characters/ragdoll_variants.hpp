#pragma once
// The games whose rider, ragdoll bodies and bones depart from the common behaviour, one named list a rule.

#include "game/flow/multi_project_type_config.hpp"

namespace RagdollVariants {

using enum MultiProject::MultiProjectTypeEnum;
using MultiProject::VariantSet;

/// The rider flies as the vehicle's body, steered by pressing and dragging.
inline constexpr VariantSet kFlying{Sorvane, SorvaneFPV, Virelle, Nimbrel};
/// The rider is thrown at the start of the run.
inline constexpr VariantSet kRagdollFamily{Talvessa, Mirobel, Zephon,  Durnalt, Pemvaro,
                                           Istrand,  Olvenna, Hestrel, Bralvin, Gravold};
inline constexpr VariantSet kDelivery{Amberlo, Marrowin, Quarlin};
/// The rider slides down a slope, pressing to fly and letting go to fall.
inline constexpr VariantSet kDownhill{Lorquin, Seftavi, Fennoch};

/// The ragdoll-family and delivery games together: the rider is launched, never driven.
inline constexpr VariantSet kThrown{Talvessa, Mirobel, Zephon,  Durnalt, Pemvaro,  Istrand, Olvenna,
                                    Hestrel,  Bralvin, Gravold, Amberlo, Marrowin, Quarlin};
/// The launch routine runs at the take-off.
inline constexpr VariantSet kLaunchAtTakeOff{Talvessa, Mirobel, Zephon,  Durnalt,  Pemvaro, Istrand, Olvenna, Hestrel,
                                             Bralvin,  Gravold, Amberlo, Marrowin, Quarlin, Lorquin, Seftavi, Fennoch};
/// The rider's trails never show.
inline constexpr VariantSet kNoTrails{Seftavi, Fennoch};
/// The flying and falling box sizes are read on the first frame: in every game whose flight switches the box,
/// the first-person one included, so that no switch ever shrinks it to nothing.
inline constexpr VariantSet kFlightBoxSizes{Sorvane, SorvaneFPV, Virelle, Nimbrel,  Talvessa, Mirobel,
                                            Zephon,  Durnalt,    Pemvaro, Istrand,  Olvenna,  Hestrel,
                                            Bralvin, Gravold,    Amberlo, Marrowin, Quarlin};
/// The ragdoll and the model both stay visible and the anti-tunnelling stays on.
inline constexpr VariantSet kBothBodiesShown{Hestrel, Gravold};
/// The ragdoll root keeps its own rotation at set-up.
inline constexpr VariantSet kRagdollKeepsRotation{Pemvaro, Hestrel, Gravold};
/// Every ragdoll node carries the player's marker.
inline constexpr VariantSet kMarkerOnEveryNode = kThrown;
/// The ragdoll's hits pay hit points.
inline constexpr VariantSet kRagdollHitPoints{Nimbrel, Talvessa, Mirobel, Zephon,   Durnalt, Pemvaro,
                                              Istrand, Olvenna,  Hestrel, Bralvin,  Gravold, Lorquin,
                                              Seftavi, Fennoch,  Amberlo, Marrowin, Quarlin};
/// The anti-tunnelling cast passes through the vehicle's layer.
inline constexpr VariantSet kCastIgnoresCar{Mirobel, Zephon,  Durnalt, Pemvaro, Istrand, Olvenna,  Hestrel, Bralvin,
                                            Gravold, Lorquin, Seftavi, Fennoch, Amberlo, Marrowin, Quarlin};
/// A constant-force component drives the rider.
inline constexpr VariantSet kConstantForce{Sorvane, SorvaneFPV, Virelle, Nimbrel, Talvessa, Mirobel, Zephon,
                                           Durnalt, Pemvaro,    Istrand, Olvenna, Hestrel,  Bralvin, Gravold,
                                           Lorquin, Seftavi,    Fennoch, Amberlo, Marrowin, Quarlin};
/// Steering begins 0.5 s after the start delay instead of 1.33 s.
inline constexpr VariantSet kShortInputDelay{Virelle, Nimbrel, Talvessa, Mirobel, Zephon,  Durnalt,  Pemvaro, Istrand,
                                             Olvenna, Hestrel, Bralvin,  Gravold, Amberlo, Marrowin, Quarlin};
/// The flight loop and the hands-in routine instead of "RideLoop" and trails.
inline constexpr VariantSet kFlightLoop = kFlying;
/// The flying release routine instead of the ordinary one.
inline constexpr VariantSet kFlyingRelease{Sorvane, SorvaneFPV, Virelle, Nimbrel,  Talvessa, Mirobel,
                                           Zephon,  Durnalt,    Pemvaro, Istrand,  Olvenna,  Hestrel,
                                           Bralvin, Gravold,    Amberlo, Marrowin, Quarlin};
/// The squashed model gets its height back at the physics release.
inline constexpr VariantSet kModelScaleReset = kFlyingRelease;
/// The follow camera keeps its own target through both releases.
inline constexpr VariantSet kCameraStays{Kaspern};
/// A moving-target level ends the attempt in place 3 s after the anti-tunnelling switch-off.
inline constexpr VariantSet kSoftResetOnMovingTarget{Sorvane, SorvaneFPV, Virelle, Nimbrel,  Talvessa,
                                                     Mirobel, Zephon,     Durnalt, Pemvaro,  Istrand,
                                                     Olvenna, Bralvin,    Amberlo, Marrowin, Quarlin};

/// The rider's body is capped at 55 m/s.
inline constexpr VariantSet kSpeedCap{Nimbrel, Talvessa, Mirobel, Zephon,  Durnalt, Pemvaro, Istrand,  Olvenna, Hestrel,
                                      Bralvin, Gravold,  Lorquin, Seftavi, Fennoch, Amberlo, Marrowin, Quarlin};
/// The launch parameters come from the level's upgrades.
inline constexpr VariantSet kLevelLaunchParameters{Nimbrel, Lorquin, Talvessa, Mirobel,  Zephon,
                                                   Durnalt, Pemvaro, Istrand,  Olvenna,  Hestrel,
                                                   Bralvin, Gravold, Amberlo,  Marrowin, Quarlin};
/// The first level launches at full power.
inline constexpr VariantSet kFullPowerOnFirstLevel{Zephon, Olvenna};
/// The squash of the animated model applies.
inline constexpr VariantSet kModelSquash = kFlyingRelease;
/// The boost of the vehicle's flight does not push the rider.
inline constexpr VariantSet kNoRiderBoost = kFlyingRelease;

/// The vehicle's flight-loop sound stops at the rider's first collision.
inline constexpr VariantSet kFlightSoundStopsAtHit{Sorvane};
/// Only the rider's first collision is handled past the events.
inline constexpr VariantSet kFirstHitOnly{Kaspern, Nimbrel, Talvessa, Mirobel, Zephon,   Durnalt,
                                          Pemvaro, Istrand, Olvenna,  Hestrel, Bralvin,  Gravold,
                                          Lorquin, Seftavi, Fennoch,  Amberlo, Marrowin, Quarlin};
/// A won run ends with the landing pose instead of the physics release.
inline constexpr VariantSet kLandingOnWin{Nimbrel, Talvessa, Mirobel, Zephon,   Durnalt, Pemvaro,
                                          Istrand, Olvenna,  Hestrel, Bralvin,  Gravold, Lorquin,
                                          Seftavi, Fennoch,  Amberlo, Marrowin, Quarlin};
/// A ground-hit effect at the rider's first contact.
inline constexpr VariantSet kGroundHitEffect{Virelle};
/// The rider's contacts pay hit points.
inline constexpr VariantSet kRiderHitPoints = kLandingOnWin;

/// The launch waits for the selected weapon instead of the intro.
inline constexpr VariantSet kWeaponDelay{Istrand};
/// "Start" and the flight loop play at the launch.
inline constexpr VariantSet kLaunchPoses = kDownhill;
/// The launch gives no random force and no spin.
inline constexpr VariantSet kCalmLaunch{Hestrel, Gravold};

}  // namespace RagdollVariants
