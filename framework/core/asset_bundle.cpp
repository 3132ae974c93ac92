/*
 * Packs named byte blocks into one bundle file, parses such files back and keeps the list of
 * loaded bundles. `LoadFromFileAsync` reads and parses on a worker, which never touches that list.
 * The caller polls `IsDone`, and the poll that finds the worker finished collects the result and
 * registers it. The list has no lock, so polling, unloading and listing belong on one thread.
 */
#include "framework/core/asset_bundle.hpp"

#include <algorithm>
#include <cstring>
#include <fstream>

namespace Vantorel::Assets {
namespace {

std::vector<std::shared_ptr<AssetBundle>>& Loaded() {
    static std::vector<std::shared_ptr<AssetBundle>> bundles;
    return bundles;
}

// Lowest byte first, whatever the machine's own order: 258 is written as 2, 1, 0, 0.
void PutU32(std::vector<uint8_t>& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

void PutU64(std::vector<uint8_t>& out, uint64_t value) {
    for (int i = 0; i < 8; ++i) {
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

/// Reads without ever passing the end of the bytes.
class Reader {
public:
    // Keeps a reference, so the bytes must outlive the reader.
    explicit Reader(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}
    bool U32(uint32_t& value) {
        uint64_t wide = 0;
        if (!Bytes(4, wide)) {
            return false;
        }
        value = static_cast<uint32_t>(wide);
        return true;
    }
    bool U64(uint64_t& value) { return Bytes(8, value); }
    bool Text(std::string& text) {
        uint32_t size = 0;
        // The length is compared with what is left, not added to the position, so a huge stored
        // length cannot overflow the check. After a failure the position may stand behind the
        // length; the caller gives up the whole parse.
        if (!U32(size) || size > Left()) {
            return false;
        }
        text.assign(reinterpret_cast<const char*>(bytes_.data() + at_), size);
        at_ += size;
        return true;
    }
    bool Block(uint64_t size, std::vector<uint8_t>& out) {
        if (size > Left()) {
            return false;
        }
        out.assign(bytes_.begin() + static_cast<std::ptrdiff_t>(at_),
                   bytes_.begin() + static_cast<std::ptrdiff_t>(at_ + size));
        at_ += static_cast<size_t>(size);
        return true;
    }
    // Cannot wrap below zero, because every read checks the remaining bytes before it moves `at_`.
    size_t Left() const { return bytes_.size() - at_; }
    size_t at_ = 0;

private:
    bool Bytes(int count, uint64_t& value) {
        if (Left() < static_cast<size_t>(count)) {
            return false;
        }
        value = 0;
        for (int i = 0; i < count; ++i) {
            value |= static_cast<uint64_t>(bytes_[at_ + static_cast<size_t>(i)]) << (8 * i);
        }
        at_ += static_cast<size_t>(count);
        return true;
    }
    const std::vector<uint8_t>& bytes_;
};

}  // namespace

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
    std::vector<std::string> names;
    for (const auto& [name, bytes] : entries_) {
        names.push_back(name);
    }
    return names;
}

std::optional<std::vector<uint8_t>> AssetBundle::LoadAssetBytes(const std::string& name) const {
    const auto found = entries_.find(name);
    if (found == entries_.end()) {
        return std::nullopt;
    }
    return found->second;
}

// Finds the bundle by identity, not by name. Other holders keep it alive; if the list held the
// last reference, the object ends here, so nothing may use its members after the erase.
void AssetBundle::Unload() {
    auto& bundles = Loaded();
    bundles.erase(std::remove_if(bundles.begin(), bundles.end(), [this](const auto& b) { return b.get() == this; }),
                  bundles.end());
}

std::vector<std::shared_ptr<AssetBundle>> AssetBundle::GetAllLoadedAssetBundles() {
    return Loaded();
}

// The map gives the entries in name order, so equal content packs to equal bytes. A bundle "a"
// with one entry "b" of 3 bytes takes 8 + 4 + 1 + 4 + 4 + 1 + 8 + 3 = 33 bytes.
std::vector<uint8_t> AssetBundle::Pack(const std::string& name,
                                       const std::map<std::string, std::vector<uint8_t>>& entries) {
    std::vector<uint8_t> out(std::begin(kMagic), std::end(kMagic));
    PutU32(out, static_cast<uint32_t>(name.size()));
    out.insert(out.end(), name.begin(), name.end());
    PutU32(out, static_cast<uint32_t>(entries.size()));
    for (const auto& [entry, bytes] : entries) {
        PutU32(out, static_cast<uint32_t>(entry.size()));
        out.insert(out.end(), entry.begin(), entry.end());
        PutU64(out, bytes.size());
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
    return out;
}

// Accepts a file only as a whole: a wrong mark, an empty bundle name, a cut-off entry or bytes
// after the last entry give null. Nothing is registered here.
std::shared_ptr<AssetBundle> AssetBundle::Parse(const std::vector<uint8_t>& bytes) {
    if (bytes.size() < sizeof(kMagic) || std::memcmp(bytes.data(), kMagic, sizeof(kMagic)) != 0) {
        return nullptr;
    }
    Reader reader(bytes);
    reader.at_ = sizeof(kMagic);
    auto bundle = std::make_shared<AssetBundle>();
    uint32_t count = 0;
    if (!reader.Text(bundle->bundleName_) || bundle->bundleName_.empty() || !reader.U32(count)) {
        return nullptr;
    }
    // The count is not trusted for reserving memory; a count that is too large fails at the first
    // entry that is not there.
    for (uint32_t i = 0; i < count; ++i) {
        std::string name;
        uint64_t size = 0;
        std::vector<uint8_t> data;
        if (!reader.Text(name) || !reader.U64(size) || !reader.Block(size, data)) {
            return nullptr;
        }
        // If a name occurs twice, the later entry replaces the earlier one.
        bundle->entries_[name] = std::move(data);
    }
    if (reader.Left() != 0) {
        return nullptr;
    }
    bundle->SetName(bundle->bundleName_);
    return bundle;
}

std::shared_ptr<AssetBundle::LoadOperation> AssetBundle::LoadFromFileAsync(const std::filesystem::path& file) {
    auto operation = std::make_shared<LoadOperation>();
    operation->reading_ =
        std::async(std::launch::async, [file, raw = operation.get()]() -> std::shared_ptr<AssetBundle> {
            std::ifstream in(file, std::ios::binary);
            if (!in) {
                return nullptr;
            }
            std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // Reading is over and parsing remains; the full 1.0 comes only from `done_`.
            raw->progress_ = 0.9f;
            return Parse(bytes);
        });
    return operation;
}

bool AssetBundle::LoadOperation::IsDone() {
    if (done_) {
        return true;
    }
    // A wait of zero seconds only asks for the state, so polling does not block the caller.
    if (!reading_.valid() || reading_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        return false;
    }
    // Set before `get`, which empties the future and may rethrow the worker's exception; a later
    // call then returns at once.
    done_ = true;
    auto bundle = reading_.get();
    const auto& loaded = Loaded();
    // The name is checked here rather than in the worker, since another bundle of that name may
    // have been registered during the read. A refused bundle ends as done with a null `Bundle()`.
    const bool taken = bundle && std::any_of(loaded.begin(), loaded.end(), [&](const auto& other) {
                           return other->BundleName() == bundle->BundleName();
                       });
    if (bundle && !taken) {
        Loaded().push_back(bundle);
        bundle_ = std::move(bundle);
    }
    return true;
}

void AssetBundle::LoadOperation::Abort() {
    if (reading_.valid()) {
        // Blocks until the worker ends, because the worker writes `progress_` through a raw
        // pointer to this operation. Dropping the future then discards the result before `IsDone`
        // could register it.
        reading_.wait();
        reading_ = {};
    }
    done_ = true;
    bundle_.reset();
}

}  // namespace Vantorel::Assets
