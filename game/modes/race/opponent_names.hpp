#pragma once
// Invents the opponents of a race: a nickname from a names list and a flag from a country table with weighted
// chances, and finds the player's own flag from the device's region.

#include <string>
#include <vector>

#include "game/flow/scene_singleton.hpp"
#include "game/modes/race/player_params.hpp"

class OpponentNames : public SceneSingleton<OpponentNames> {
public:
    struct FlagParams {
        std::string name;
        int nameStartID = 0;  ///< Names are drawn from [nameStartID, nameEndID).
        int nameEndID = 0;
        std::vector<std::string> flags;  ///< Flag pictures of that country.
        bool canOverrideNameByUSA = false;
    };
    struct FlagRegion {
        std::string name;
        std::string region;
        std::string flag;
    };

    std::string namesFile;  ///< Text resource, one name a line.
    std::vector<FlagParams> flagParams;  ///< Entry 0 is the default country.
    std::vector<FlagRegion> flagRegions = DefaultFlagRegions();
    std::vector<std::string> names;
    std::vector<PlayerParamsClass> CachedOpponentParams;

    /// The card made at set-up.
    PlayerParamsClass& opponentParams();
    bool IsOpponentReady() { return opponentParams().IsReady(); }
    PlayerParamsClass GenerateOpponentParams(bool ignoreInternetCheck);
    /// Prepares `count` cards with distinct nicknames, as far as the names list allows.
    void GenerateOpponentParamsAndCache(int count);
    PlayerParamsClass GetCachedOpponentParams();
    const std::string& RegionFlag();
    std::string GenerateRandomNick(int start, int end, int preparedCount);

    static std::vector<FlagRegion> DefaultFlagRegions();

protected:
    void OnCreate() override;

private:
    void SetUp();
    const FlagParams* Country(size_t index) const;

    PlayerParamsClass op_;
    std::string regionFlag_;
    bool regionFlagRead_ = false;
    bool setUp_ = false;
};
