#pragma once
// Finds this step's touching pairs by key while contacts are gathered. The table is kept between steps, so a
// step allocates nothing once it has grown to the scene's number of pairs.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace Engine::Physics3D {

class PairIndex {
public:
    /// Forgets every key and keeps the storage. A step that carries most pairs over adds few keys to a table
    /// sized for all of them: only the slots taken are emptied.
    void Clear() {
        for (const size_t slot : taken_) {
            keys_[slot] = kEmpty;
        }
        taken_.clear();
        count_ = 0;
    }

    /// The value stored for `key`, or `value` stored now; whether it was added. `key` is never 0.
    std::pair<size_t, bool> FindOrAdd(uint64_t key, size_t value) {
        if ((count_ + 1) * 2 > keys_.size()) {
            Grow();
        }
        const size_t mask = keys_.size() - 1;
        for (size_t slot = Hash(key) & mask;; slot = (slot + 1) & mask) {
            if (keys_[slot] == key) {
                return {values_[slot], false};
            }
            if (keys_[slot] == kEmpty) {
                keys_[slot] = key;
                values_[slot] = value;
                taken_.push_back(slot);
                ++count_;
                return {value, true};
            }
        }
    }

    bool Contains(uint64_t key) const {
        if (count_ == 0) {
            return false;
        }
        const size_t mask = keys_.size() - 1;
        for (size_t slot = Hash(key) & mask;; slot = (slot + 1) & mask) {
            if (keys_[slot] == key) {
                return true;
            }
            if (keys_[slot] == kEmpty) {
                return false;
            }
        }
    }

private:
    static constexpr uint64_t kEmpty = 0;

    static size_t Hash(uint64_t key) { return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 20); }

    void Grow() {
        std::vector<uint64_t> keys = std::move(keys_);
        std::vector<size_t> values = std::move(values_);
        const size_t size = keys.empty() ? 64 : keys.size() * 2;
        keys_.assign(size, kEmpty);
        values_.assign(size, 0);
        taken_.clear();
        taken_.reserve(size / 2);
        count_ = 0;
        for (size_t i = 0; i < keys.size(); ++i) {
            if (keys[i] != kEmpty) {
                FindOrAdd(keys[i], values[i]);
            }
        }
    }

    std::vector<uint64_t> keys_;
    std::vector<size_t> values_;
    std::vector<size_t> taken_;  ///< Slots holding a key, in the order taken.
    size_t count_ = 0;
};

}  // namespace Engine::Physics3D
