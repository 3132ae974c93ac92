#pragma once
// The lists of games that the ad binding and the analytics branch on.

#include "game/flow/multi_project_type_config.hpp"

namespace BindingVariants {

using MultiProject::MultiProjectTypeEnum;

/// The games that deliver by train.
inline constexpr MultiProject::VariantSet kDelivery{MultiProjectTypeEnum::Amberlo, MultiProjectTypeEnum::Marrowin,
                                                    MultiProjectTypeEnum::Quarlin};
/// The games whose cars are 2D.
inline constexpr MultiProject::VariantSet k2DCars{MultiProjectTypeEnum::Dravello, MultiProjectTypeEnum::Ombrix};
/// The games that report no car of the roster.
inline constexpr MultiProject::VariantSet kNoCarId{MultiProjectTypeEnum::Dravello, MultiProjectTypeEnum::Ombrix,
                                                   MultiProjectTypeEnum::Lunaveth};

}  // namespace BindingVariants
