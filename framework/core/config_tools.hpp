#pragma once
// Loads the packaged configuration once, checks it against the digest made when it was built, and merges the
// last remote patch into it. A new remote patch is stored with a counter-patch that undoes it, so that the next
// patch can start from the unpatched values and the next start can apply it again.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "framework/core/config.hpp"

namespace Vantorel::Config {

class ConfigTools {
public:
    static constexpr std::string_view kConfigResource = "Core/config.json";
    static constexpr std::string_view kCompressedConfigResource = "Core/compressed_config.bytes";
    /// A game's own values over the shared configuration (a regional build's start language, say), merged as a
    /// patch before any remote one; only the games that differ have one.
    static constexpr std::string_view kGameConfigResource = "Core/game_config.json";
    static constexpr std::string_view kLastPatchFile = "lastPatch.json";
    static constexpr std::string_view kLastCounterPatchFile = "lastCounterPatch.json";
    static constexpr std::string_view kLastPatchIdKey = "Core_LastPatchId";
    static constexpr std::string_view kPatchedConfigHashKey = "Core_PatchedConfigHash";

    /// The configuration read at the first call (or again with `forceReload`); later calls return the same one.
    static std::shared_ptr<Config> LoadConfig(bool forceReload = false);
    /// A configuration from `configText`, the game's own values and the stored patch; the cached one is left alone.
    /// Malformed text raises InvalidJsonFormatException after logging it.
    static std::shared_ptr<Config> LoadConfig(const std::optional<std::string>& configText);
    /// The packaged text, or the compressed copy, or (when asked) the streaming-assets copy.
    static std::optional<std::string> LoadConfigText(bool checkStreamingAssets = false);

    /// Applies a remote patch to `live`; a permanent one is stored first, with its counter-patch.
    static void ApplyPatch(std::string_view patchText, bool permanent, PropertyTree& live);
    /// A tree with the keys of `source`, each value taken from the first check that has it, else JSON null.
    static std::shared_ptr<PropertyTree> ThreeWayMerge(const PropertyTree& source, const PropertyTree* firstCheck,
                                                       const PropertyTree* secondCheck);

    /// The MD5 of the packaged configuration, made when the program was built; empty when it was not made.
    static std::string GetConfigHash();
    static bool ValidateHash(std::string_view text);
    static std::string GetChecksum(std::string_view text);
    static void ResetConfigCache();
    /// The packaged text matched the build's digest at the last load.
    static bool IsConfigFileUnchanged();
    static bool IsHashValid() { return IsConfigFileUnchanged(); }
};

}  // namespace Vantorel::Config
