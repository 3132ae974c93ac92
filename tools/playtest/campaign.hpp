#pragma once
// Campaigns: many playthroughs of one script, each in its own process, that try to break the game from outside.
// A kill campaign plays the script once to learn every state the store passes through, then kills the game at
// random frames and checks that each restart finds one of those states whole. A bad-values campaign plays the
// script once, then restarts the game on its data with one stored value made wrong at a time, with garbage in the
// remote values, with each outside service failing or silent, and offline.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Playtest {

struct CampaignOptions {
    std::filesystem::path program;  ///< This playtest, for the child processes.
    std::vector<std::string> gameArguments;  ///< --variant, --seed, --now, --size as given.
    std::filesystem::path folder;  ///< Each child's data folder is made under it.
    std::filesystem::path script;  ///< The playthrough that buys and earns.
    std::filesystem::path then;    ///< Played after each kill or on each spoilt copy; it must pass.
    std::vector<std::string> remoteKeys;  ///< The values the service sends; the reference adds those the game asks for.
    uint64_t seed = 1;
    int kills = 0;
    int jobs = 1;  ///< Children at once.
};

/// Both print one line per failure and a summary; they return the process's exit status.
int RunKillCampaign(const CampaignOptions& options);
int RunBadValuesCampaign(const CampaignOptions& options);

}  // namespace Playtest
