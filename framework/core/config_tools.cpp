/*
 * Reads the configuration text, turns it into a `Config` tree and lays further values over it in a
 * fixed order: the packaged text, the game's own values, then the stored patch. `LoadConfigText`
 * finds the text and records whether its MD5 is the build's, while `LoadConfig` parses and merges.
 * `ApplyPatch` changes a live tree and, for a permanent patch, leaves on disk what the next
 * `LoadConfig` reads back. The two sides meet in two files and two store keys, written by
 * `StorePatch` and cleared by `ForgetStoredPatch`.
 */
#include "framework/core/config_tools.hpp"

#include <zlib.h>

#include "engine/content/resources.hpp"
#include "engine/core/console.hpp"
#include "engine/core/store.hpp"
#include "framework/core/json.hpp"
#include "framework/foundation/file_utility.hpp"
#include "framework/foundation/log.hpp"
#include "framework/foundation/text_utility.hpp"

namespace Vantorel::Data::Config {
// `extern` is needed: a namespace-level constant would otherwise be local to this file and have to
// get its value here.
extern const char* const kConfigHashValue;
}

namespace Vantorel::Config {
namespace {

using Utility::FileUtility;
using Utility::TargetDirectory;

// Filled by `LoadConfig(bool)` alone, after a load that found text and did not throw.
std::shared_ptr<Config> lastLoadedConfig;
// Written by each load that reaches the digest check; one that finds no text, or takes the
// streaming-assets copy, leaves the earlier value.
bool configFileUnchanged = false;

// The configuration may be read before the log exists, so messages go to the engine's console
// until then; `Inform` and `Fail` do the same.
void Warn(std::string_view message) {
    if (Log::IsCreated()) {
        Log::Warning(message);
    } else {
        Engine::Console::Warning(message);
    }
}
void Inform(std::string_view message) {
    if (Log::IsCreated()) {
        Log::Info(message);
    } else {
        Engine::Console::Info(message);
    }
}
void Fail(std::string_view message) {
    if (Log::IsCreated()) {
        Log::Error(message);
    } else {
        Engine::Console::Error(message);
    }
}

/// The text of a gzip stream; none when it is not one.
std::optional<std::string> Gunzip(std::string_view bytes) {
    z_stream stream{};
    // 15 is zlib's largest window, and the added 16 makes it expect a gzip header, so raw deflate
    // or plain zlib data is rejected by `inflate`.
    if (inflateInit2(&stream, 15 + 16) != Z_OK) {
        return std::nullopt;
    }
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    std::string text;
    char chunk[16384];
    int result = Z_OK;
    // Each turn offers a fresh 16384-byte chunk and appends just the part that was filled: with
    // 384 bytes left over, 16000 are added. Truncated input ends the loop too, since zlib answers
    // `Z_BUF_ERROR` when it can make no progress.
    while (result == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk);
        stream.avail_out = sizeof(chunk);
        result = inflate(&stream, Z_NO_FLUSH);
        text.append(chunk, sizeof(chunk) - stream.avail_out);
    }
    inflateEnd(&stream);
    // Only `Z_STREAM_END` shows that the stream was read to its end and its checksum matched; text
    // gathered before any other result is dropped.
    if (result != Z_STREAM_END) {
        return std::nullopt;
    }
    return text;
}

// The patch file alone decides this; the counter-patch and the store keys are looked at
// separately.
bool HasStoredPatch() {
    return FileUtility::FileExists(ConfigTools::kLastPatchFile, TargetDirectory::PersistentDataPath);
}

// All four go together: an id or digest left behind would describe a patch that is no longer
// there.
void ForgetStoredPatch() {
    Engine::Store::SetString(ConfigTools::kPatchedConfigHashKey, "");
    Engine::Store::SetString(ConfigTools::kLastPatchIdKey, "");
    FileUtility::DeleteFile(ConfigTools::kLastPatchFile, TargetDirectory::PersistentDataPath);
    FileUtility::DeleteFile(ConfigTools::kLastCounterPatchFile, TargetDirectory::PersistentDataPath);
}

bool PatchIsForThisBuild() {
    return Engine::Store::GetString(ConfigTools::kPatchedConfigHashKey) == ConfigTools::GetConfigHash();
}

/// Stores the patch and its counter-patch before anything live changes.
void StorePatch(std::string_view patchText, const std::string& id, const PropertyTree& counter) {
    // The counter-patch goes first because `HasStoredPatch` looks at the patch file: if a first
    // patch is interrupted between the two writes, it still counts as not stored.
    FileUtility::WriteTextFile(ConfigTools::kLastCounterPatchFile, Json::GetJsonFromPropertyTree(counter),
                               TargetDirectory::PersistentDataPath);
    FileUtility::WriteTextFile(ConfigTools::kLastPatchFile, patchText, TargetDirectory::PersistentDataPath);
    Engine::Store::SetString(ConfigTools::kLastPatchIdKey, id);
    Engine::Store::SetString(ConfigTools::kPatchedConfigHashKey, ConfigTools::GetConfigHash());
}

/// The game's own values, over the packaged ones and under any remote patch.
void AddGamesOwnValues(Config& config) {
    if (const auto own = Engine::Resources::LoadText(ConfigTools::kGameConfigResource); own && !own->empty()) {
        config.Update(*Json::GetPropertyTreeFromJson(*own));
    }
}

}  // namespace

std::shared_ptr<Config> ConfigTools::LoadConfig(bool forceReload) {
    if (!lastLoadedConfig || forceReload) {
        const auto text = LoadConfigText(false);
        if (!text) {
            // Not kept: a load before the content is in place must not pin an empty configuration.
            return LoadConfig(text);
        }
        // Malformed text throws before the assignment, so an earlier cached tree stays in place.
        lastLoadedConfig = LoadConfig(text);
    }
    return lastLoadedConfig;
}

std::optional<std::string> ConfigTools::LoadConfigText(bool checkStreamingAssets) {
    // This copy returns before the digest check, so `IsConfigFileUnchanged` says nothing about it.
    // `LoadConfig(bool)` passes false and does not come this way.
    if (checkStreamingAssets && FileUtility::FileExists(kConfigResource, TargetDirectory::StreamingAssets)) {
        return FileUtility::ReadTextFile(kConfigResource, TargetDirectory::StreamingAssets);
    }
    auto text = Engine::Resources::LoadText(kConfigResource);
    if (!text || text->empty()) {
        Warn("Could not load local Config");
        const auto compressed = Engine::Resources::LoadText(kCompressedConfigResource);
        if (!compressed) {
            Warn("Local config not found");
            return std::nullopt;
        }
        if (compressed->empty()) {
            Warn("Local config is empty");
            return std::nullopt;
        }
        text = Gunzip(*compressed);
        if (!text) {
            Fail("Corrupted config file. Check config.json.");
            return std::nullopt;
        }
        Inform("Loaded local config from compressed file.");
    }
    // The digest is taken over the uncompressed text, so both packaged forms are compared with the
    // same value.
    configFileUnchanged = ValidateHash(*text);
    return text;
}

std::shared_ptr<Config> ConfigTools::LoadConfig(const std::optional<std::string>& configText) {
    if (!configText) {
        return std::make_shared<Config>();
    }
    std::shared_ptr<Config> config;
    try {
        config = std::make_shared<Config>(*Json::GetPropertyTreeFromJson(*configText));
    } catch (const InvalidJsonFormatException&) {
        Fail("Corrupted config file. Check config.json.");
        throw;
    }
    AddGamesOwnValues(*config);
    if (!HasStoredPatch()) {
        return config;
    }
    if (!PatchIsForThisBuild()) {
        ForgetStoredPatch();  // Made for another packaged configuration.
        return config;
    }
    const auto patchText = FileUtility::ReadTextFile(kLastPatchFile, TargetDirectory::PersistentDataPath);
    if (patchText && !patchText->empty()) {
        try {
            config->Update(*Json::GetPropertyTreeFromJson(*patchText));
        } catch (const std::exception& error) {
            // A stored patch that cannot be read would break every later start: forget it and go on unpatched.
            Fail(std::string("The stored configuration patch is corrupted and was removed: ") + error.what());
            ForgetStoredPatch();
            // `Update` may have changed part of `config` before it threw, so the tree is built
            // again from the text instead of being reused.
            auto unpatched = std::make_shared<Config>(*Json::GetPropertyTreeFromJson(*configText));
            AddGamesOwnValues(*unpatched);
            return unpatched;
        }
    }
    return config;
}

// With no stored patch for this build, the patch goes straight over `live`. With one, `live`
// already holds the old patch's values, so the counter-patch is updated with the new patch and
// applied instead: what the old patch changed and the new one leaves out returns to its unpatched
// value. A patch that is not permanent changes `live` and stores nothing.
void ConfigTools::ApplyPatch(std::string_view patchText, bool permanent, PropertyTree& live) {
    const std::string id = GetChecksum(patchText);
    const std::string lastId = Engine::Store::GetString(kLastPatchIdKey);
    if (!lastId.empty() && lastId == id && HasStoredPatch()) {
        Inform("New patch is identical to currently applied one");
        return;
    }
    try {
        // Parsed before anything is stored or changed, so malformed text leaves the files, the
        // keys and `live` as they were.
        const auto patch = JsonParser::ParseJsonToPropertyTree(patchText);
        if (HasStoredPatch() && PatchIsForThisBuild()) {
            const auto counterText =
                FileUtility::ReadTextFile(kLastCounterPatchFile, TargetDirectory::PersistentDataPath);
            if (!counterText || counterText->empty()) {
                Fail("Can't load last patch's counter-patch. To prevent data corruption, merge won't happen!");
                return;
            }
            const auto counter = JsonParser::ParseJsonToPropertyTree(*counterText);
            // Must come before the two updates below, which overwrite the values it reads. The old
            // counter-patch is asked before `live`: with a counter-patch {a: 1}, a live tree {a:
            // 5, b: 2} and a patch {a: 9, b: 7}, the new counter-patch is {a: 1, b: 2}, so it does
            // not keep the old patch's 5.
            if (permanent) {
                StorePatch(patchText, id, *ThreeWayMerge(*patch, counter.get(), &live));
            }
            counter->Update(*patch);  // The unpatched values of what the last patch touched, under the new patch.
            live.Update(*counter);
        } else {
            if (permanent) {
                // There is no counter-patch to ask here, so `live` is both checks and its present
                // values become the ones to go back to.
                StorePatch(patchText, id, *ThreeWayMerge(*patch, &live, &live));
            }
            live.Update(*patch);
        }
    } catch (const InvalidJsonFormatException& error) {
        Fail(std::string("Unable to apply patch. Invalid json format. Details in exception:\n") + error.what());
    }
}

// Goes down `source` and both checks together, one level per call. A sub-tree absent from both
// checks becomes a single null property, not a tree of nulls: {ads: {on: true}} against checks
// without `ads` gives {ads: null}.
std::shared_ptr<PropertyTree> ConfigTools::ThreeWayMerge(const PropertyTree& source, const PropertyTree* firstCheck,
                                                         const PropertyTree* secondCheck) {
    auto result = std::make_shared<PropertyTree>();
    const auto nullProperty = [] { return std::make_shared<JsonProperty>("null", JsonObjectType::Null); };
    const auto subTree = [](const PropertyTree* check, const std::string& key) -> const PropertyTree* {
        if (!check) {
            return nullptr;
        }
        const auto* found = check->PropertyTrees().Find(key);
        return found ? found->get() : nullptr;
    };
    for (const auto& [key, sub] : source.PropertyTrees()) {
        const PropertyTree* first = subTree(firstCheck, key);
        const PropertyTree* second = subTree(secondCheck, key);
        if (!first && !second) {
            result->AddProperty(key, nullProperty());
        } else {
            result->AddPropertyTree(key, ThreeWayMerge(*sub, first, second));
        }
    }
    for (const auto& [key, property] : source.Properties()) {
        const auto* first = firstCheck ? firstCheck->Properties().Find(key) : nullptr;
        const auto* second = secondCheck ? secondCheck->Properties().Find(key) : nullptr;
        if (first) {
            result->AddProperty(key, *first);
        } else if (second) {
            result->AddProperty(key, *second);
        } else {
            result->AddProperty(key, nullProperty());
        }
    }
    return result;
}

std::string ConfigTools::GetConfigHash() {
    return Data::Config::kConfigHashValue;
}

bool ConfigTools::ValidateHash(std::string_view text) {
    return GetChecksum(text) == GetConfigHash();
}

// Serves both as the configuration's digest and as a patch's id, and follows the exact bytes: a
// patch that differs only in spacing counts as a new one.
std::string ConfigTools::GetChecksum(std::string_view text) {
    return CryptographyUtility::MD5(text);
}

// Holders of the old tree keep it; the next `LoadConfig(bool)` reads the text again.
void ConfigTools::ResetConfigCache() {
    lastLoadedConfig.reset();
}

bool ConfigTools::IsConfigFileUnchanged() {
    return configFileUnchanged;
}

}  // namespace Vantorel::Config
