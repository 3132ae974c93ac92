#pragma once
// A packed set of named files (pictures, texts) downloaded as one. The file is ours:
//   "VNTBNDL1", then little-endian u32 name length and the bundle's name, u32 entry count, and per entry a u32
//   name length, the name, a u64 size and the bytes.
// A bundle loads on a worker thread and is known by its name while it is loaded; a second bundle of the same
// name is refused until the first is unloaded.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/object.hpp"

namespace Vantorel::Assets {

class AssetBundle : public Engine::Object {
public:
    static constexpr char kMagic[8] = {'V', 'N', 'T', 'B', 'N', 'D', 'L', '1'};

    const std::string& BundleName() const { return bundleName_; }
    std::vector<std::string> GetAllAssetNames() const;
    bool Contains(const std::string& name) const { return entries_.count(name) != 0; }
    /// The bytes of one entry; none when it has no such entry.
    std::optional<std::vector<uint8_t>> LoadAssetBytes(const std::string& name) const;
    /// Forgets the bundle; what was taken from it stays.
    void Unload();

    /// The bundles loaded now, in the order they were loaded.
    static std::vector<std::shared_ptr<AssetBundle>> GetAllLoadedAssetBundles();
    /// The bytes of a bundle file, for tools and tests.
    static std::vector<uint8_t> Pack(const std::string& name,
                                     const std::map<std::string, std::vector<uint8_t>>& entries);
    /// None when the bytes are no bundle.
    static std::shared_ptr<AssetBundle> Parse(const std::vector<uint8_t>& bytes);

    class LoadOperation;
    /// Starts reading the file on a worker.
    static std::shared_ptr<LoadOperation> LoadFromFileAsync(const std::filesystem::path& file);

private:
    std::string bundleName_;
    std::map<std::string, std::vector<uint8_t>> entries_;
};

class AssetBundle::LoadOperation {
public:
    /// Main thread: true once the read ended; the bundle is then registered, or null when it could not be.
    bool IsDone();
    float Progress() const { return done_ ? 1.0f : progress_.load(); }
    const std::shared_ptr<AssetBundle>& Bundle() const { return bundle_; }
    /// Drops the bundle being read; it never appears among the loaded ones.
    void Abort();

private:
    friend class AssetBundle;
    std::future<std::shared_ptr<AssetBundle>> reading_;
    std::atomic<float> progress_{0};
    std::shared_ptr<AssetBundle> bundle_;
    bool done_ = false;
};

}  // namespace Vantorel::Assets
