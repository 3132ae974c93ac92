#pragma once
// The configuration held in memory: a tree of observable text values and sub-trees, in the order they were read.
// A key with '/' in it is a path into sub-trees.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/event.hpp"
#include "framework/core/smart_property.hpp"

namespace Vantorel {

/// A map that keeps insertion order. Small maps are searched in order; larger ones get a hash index, so that
/// long arrays stay linear to read.
template <class V>
class OrderedMap {
public:
    using Item = std::pair<std::string, V>;

    const V* Find(std::string_view key) const {
        const size_t at = IndexOf(key);
        return at == kNone ? nullptr : &items_[at].second;
    }
    bool Contains(std::string_view key) const { return IndexOf(key) != kNone; }
    /// False when the key is present already.
    bool Add(std::string key, V value) {
        if (Contains(key)) {
            return false;
        }
        Append(std::move(key), std::move(value));
        return true;
    }
    /// Adds a key the caller knows to be absent.
    void Append(std::string key, V value) {
        if (!index_.empty()) {
            index_.emplace(key, items_.size());
        }
        items_.emplace_back(std::move(key), std::move(value));
        if (index_.empty() && items_.size() > kLinearLimit) {
            for (size_t i = 0; i < items_.size(); ++i) {
                index_.emplace(items_[i].first, i);
            }
        }
    }
    bool Remove(std::string_view key) {
        const size_t at = IndexOf(key);
        if (at == kNone) {
            return false;
        }
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(at));
        if (!index_.empty()) {
            index_.clear();
            for (size_t i = 0; i < items_.size(); ++i) {
                index_.emplace(items_[i].first, i);
            }
        }
        return true;
    }
    size_t Size() const { return items_.size(); }
    bool Empty() const { return items_.empty(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    static constexpr size_t kNone = static_cast<size_t>(-1);
    static constexpr size_t kLinearLimit = 12;

    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };

    size_t IndexOf(std::string_view key) const {
        if (!index_.empty()) {
            const auto found = index_.find(key);
            return found == index_.end() ? kNone : found->second;
        }
        for (size_t i = 0; i < items_.size(); ++i) {
            if (items_[i].first == key) {
                return i;
            }
        }
        return kNone;
    }

    std::vector<Item> items_;
    std::unordered_map<std::string, size_t, Hash, std::equal_to<>> index_;
};

class PropertyTree {
public:
    using PropertyPtr = std::shared_ptr<StringProperty>;
    using TreePtr = std::shared_ptr<PropertyTree>;

    static constexpr char ConfigTreeSeparatorChar = '/';

    PropertyTree() = default;
    PropertyTree(const PropertyTree&) = delete;
    PropertyTree& operator=(const PropertyTree&) = delete;
    virtual ~PropertyTree() = default;

    const OrderedMap<PropertyPtr>& Properties() const { return properties_; }
    const OrderedMap<TreePtr>& PropertyTrees() const { return propertyTrees_; }
    /// The tree was read from a JSON array: its keys are "0", "1", ...
    bool HasSequentialLayout() const { return sequential_; }
    void SetHasSequentialLayout(bool sequential) { sequential_ = sequential; }

    /// The property at `key` or path; null when absent.
    PropertyPtr GetProperty(std::string_view key) const;
    /// The property at `key` or path, made with `fallback` (and the sub-trees on the way) when absent.
    PropertyPtr GetProperty(std::string_view key, std::string_view fallback);
    /// The sub-tree at `key` or path; null when absent (with a warning when the path's head does not resolve).
    TreePtr GetPropertyTree(std::string_view key) const;

    bool ContainsPropertyKey(std::string_view key) const { return GetProperty(key) != nullptr; }
    bool ContainsPropertyTreeKey(std::string_view key) const { return GetPropertyTree(key) != nullptr; }
    bool ContainsKey(std::string_view key) const { return ContainsPropertyKey(key) || ContainsPropertyTreeKey(key); }

    /// Adds a plain text property. A key that is taken (by a property or a sub-tree) is an error.
    PropertyPtr AddProperty(std::string_view key, std::string value);
    PropertyPtr AddProperty(std::string_view key, PropertyPtr property);
    /// Sets the existing property's value (announcing a change), or adds one.
    PropertyPtr AddOrUpdateProperty(std::string_view key, std::string value);
    /// A key that is taken (by a sub-tree or a property) is an error.
    TreePtr AddPropertyTree(std::string_view key, TreePtr tree);
    bool RemoveProperty(std::string_view key);
    bool RemovePropertyTree(std::string_view key);

    /// Merges `patch` into this tree: sub-trees recursively, values silently; then every value this tree holds
    /// that changed announces its change. What the patch adds is taken over, not copied, and announces nothing.
    virtual void Update(const PropertyTree& patch);

    /// Raised after an add, update or remove, and after a patch.
    Engine::Event<> ObjectChanged;

protected:
    virtual void OnObjectChanged();
    /// Holds the same properties and sub-trees as `other` (the objects are shared, not copied).
    void ShareContents(const PropertyTree& other);

private:
    bool CheckKey(std::string_view key) const;
    TreePtr FindTree(std::string_view path) const;

    OrderedMap<PropertyPtr> properties_;
    OrderedMap<TreePtr> propertyTrees_;
    bool sequential_ = false;
    bool disableEvents_ = false;
};

}  // namespace Vantorel
