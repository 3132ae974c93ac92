#pragma once
// Which of the games this build is. One code base carries about forty of them; the content of a build holds the
// settings asset "MultiProjectTypeConfig" that names its game, and code everywhere branches on the answer:
//
//     if (kFlyingVariants.HasCurrent()) { ... }
//     if (MultiProject::MultiProjectTypeConfig::MultiProjectType() == MultiProject::MultiProjectTypeEnum::Marvesh)
//
// A build without the asset runs as `Unknown` and every branch takes its default.

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "engine/core/object.hpp"

namespace MultiProject {

/// The games. The numbers are compared in code and stored in content; they never change.
enum class MultiProjectTypeEnum : int32_t {
    Quillon = 0,
    Marvesh = 1,
    Torvik = 2,
    Ellandor = 3,
    Sorvane = 4,
    Dravello = 5,
    SorvaneFPV = 6,
    TorvikChinese = 7,
    Ombrix = 8,
    Kaspern = 9,
    Lunaveth = 10,
    Virelle = 11,
    Ostrevin = 12,
    Brennick = 13,
    Feldrin = 14,
    Yarrowen = 15,
    Gastellan = 16,
    Nimbrel = 17,
    Corvanth = 18,
    Ruskell = 19,
    Talvessa = 20,
    Mirobel = 21,
    Ulvarin = 22,
    Zephon = 23,
    Durnalt = 24,
    Pemvaro = 25,
    Wexlian = 26,
    Istrand = 27,
    Olvenna = 28,
    Hestrel = 29,
    Cadriel = 30,
    Bralvin = 31,
    Krosswen = 32,
    Lorquin = 33,
    Amberlo = 34,
    Seftavi = 35,
    Gravold = 36,
    Marrowin = 37,
    Fennoch = 38,
    Quarlin = 39,
    Unknown = 999,  ///< No asset, or one never set.
};

/// The settings asset that names the build's game. It is authored before the build and never changes while the
/// game runs.
class MultiProjectTypeConfig : public Engine::Object {
public:
    MultiProjectTypeEnum projectType = MultiProjectTypeEnum::Unknown;

    /// The games that form the region flavour: fewer ads and promotions, some objects switched.
    static constexpr std::array<MultiProjectTypeEnum, 1> ChineseProjectTypes = {MultiProjectTypeEnum::TorvikChinese};

    /// The asset "MultiProjectTypeConfig" from the packaged resources, loaded on first use and cached. Null when
    /// there is none; then every call tries the load again.
    static MultiProjectTypeConfig* Instance();
    /// The build's game; `Unknown` without the asset.
    static MultiProjectTypeEnum MultiProjectType();
    /// The build is one of `ChineseProjectTypes`.
    static bool ItsChineseBuild();

    /// Forgets the cached asset, so that the next read loads it again; for tests and tools that switch content.
    static void ForgetInstance();
};

/// A named list of games that share a branch of behaviour. Lists that differ by one game stay different lists.
///
///     inline constexpr MultiProject::VariantSet kFlyingVariants{MultiProjectTypeEnum::Zephon, ...};
template <size_t N>
class VariantSet {
public:
    template <class... E>
    constexpr explicit VariantSet(E... members) : members_{members...} {}

    constexpr bool Contains(MultiProjectTypeEnum type) const {
        for (const auto member : members_) {
            if (member == type) {
                return true;
            }
        }
        return false;
    }
    /// Whether the build's game is in the list.
    bool HasCurrent() const { return Contains(MultiProjectTypeConfig::MultiProjectType()); }

    constexpr const MultiProjectTypeEnum* begin() const { return members_.data(); }
    constexpr const MultiProjectTypeEnum* end() const { return members_.data() + N; }
    constexpr size_t size() const { return N; }

private:
    std::array<MultiProjectTypeEnum, N> members_;
};

template <class... E>
VariantSet(E...) -> VariantSet<sizeof...(E)>;

/// Whether the build is `type`.
inline bool IsCurrent(MultiProjectTypeEnum type) {
    return MultiProjectTypeConfig::MultiProjectType() == type;
}

}  // namespace MultiProject
