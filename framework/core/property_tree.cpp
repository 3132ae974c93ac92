/*
 * Resolves keys and '/' paths to shared properties and sub-trees, and merges one tree into
 * another. Lookups try the whole key in the tree's own map first, then split at the first '/' and
 * go on in the sub-tree named by the head. Adding, setting and removing take the key as it is
 * written and do not walk a path. A key sits in either the property map or the sub-tree map, which
 * the add methods check across both and the merge keeps up by removing from one before filling the
 * other.
 */
#include "framework/core/property_tree.hpp"

#include <fmt/core.h>

#include <stdexcept>

#include "framework/core/exceptions.hpp"
#include "framework/core/json.hpp"
#include "framework/foundation/log.hpp"

namespace Vantorel {
namespace {

/// A patched value also takes over how it is written: "1" patched to "abc" must be written in quotes.
void AdoptKind(StringProperty& target, const StringProperty& patch) {
    // A target that is not a JsonProperty has no written form to change.
    auto* json = dynamic_cast<JsonProperty*>(&target);
    if (!json) {
        return;
    }
    if (const auto* from = dynamic_cast<const JsonProperty*>(&patch)) {
        json->SetObjectType(from->ObjectType());
        json->SetEnquoteValue(from->EnquoteValue());
    } else {
        // A patch value with no JSON kind is treated as text, so the target is written in quotes
        // whatever it held before.
        json->SetObjectType(JsonObjectType::String);
        json->SetEnquoteValue(true);
    }
}

// Splits at the first separator: "ui/sound/volume" with slash 2 gives "ui" and "sound/volume", and
// "ui/" gives an empty rest. Both views point into `path`, so they must not outlive it, and
// `slash` must be a real position, not npos.
std::pair<std::string_view, std::string_view> SplitHead(std::string_view path, size_t slash) {
    return {path.substr(0, slash), path.substr(slash + 1)};
}

}  // namespace

// The return after Throw gives callers a result to stop on should Throw come back; the key checks
// in the add methods below follow the same pattern.
bool PropertyTree::CheckKey(std::string_view key) const {
    if (key.empty()) {
        Exceptions::Throw(std::invalid_argument("Value cannot be null. (Parameter 'key')"));
        return false;
    }
    return true;
}

PropertyTree::PropertyPtr PropertyTree::GetProperty(std::string_view key) const {
    if (!CheckKey(key)) {
        return nullptr;
    }
    if (const auto* found = properties_.Find(key)) {
        return *found;
    }
    const size_t slash = key.find(ConfigTreeSeparatorChar);
    if (slash == std::string_view::npos) {
        return nullptr;
    }
    const auto [head, rest] = SplitHead(key, slash);
    // An empty head or rest, as in "/volume" or "ui/", ends here as absent; passed on, it would
    // reach CheckKey and be reported as an invalid argument.
    const auto tree = head.empty() ? nullptr : GetPropertyTree(head);
    return tree && !rest.empty() ? tree->GetProperty(rest) : nullptr;
}

PropertyTree::PropertyPtr PropertyTree::GetProperty(std::string_view key, std::string_view fallback) {
    if (!CheckKey(key)) {
        return nullptr;
    }
    if (const auto* found = properties_.Find(key)) {
        return *found;
    }
    const size_t slash = key.find(ConfigTreeSeparatorChar);
    // A key that starts or ends with its first '/' cannot be split into two names, so it is stored
    // whole: "ui/" becomes a property called "ui/", which the direct lookup above finds next time.
    if (slash == std::string_view::npos || slash == 0 || slash + 1 == key.size()) {
        return AddProperty(key, std::string(fallback));
    }
    const auto [head, rest] = SplitHead(key, slash);
    auto tree = GetPropertyTree(head);
    if (!tree) {
        tree = AddPropertyTree(head, std::make_shared<PropertyTree>());
        if (!tree) {
            return nullptr;
        }
    }
    // The recursion makes one level per step: "ui/sound/volume" creates "ui", then "sound" inside
    // it, then the property "volume" holding the fallback.
    return tree->GetProperty(rest, fallback);
}

PropertyTree::TreePtr PropertyTree::GetPropertyTree(std::string_view key) const {
    if (!CheckKey(key)) {
        return nullptr;
    }
    if (const auto* found = propertyTrees_.Find(key)) {
        return *found;
    }
    const size_t slash = key.find(ConfigTreeSeparatorChar);
    if (slash == std::string_view::npos) {
        return nullptr;
    }
    const auto [head, rest] = SplitHead(key, slash);
    const auto* tree = propertyTrees_.Find(head);
    if (!tree) {
        Log::WarningFormat("Requested path {0} cannot be resolved in property tree ", key);
        return nullptr;
    }
    // Below a head that exists, a missing segment is simply absent.
    return rest.empty() ? nullptr : (*tree)->FindTree(rest);
}

// Unlike GetPropertyTree, this walks down without checking the key or logging, so only an
// unresolved first segment gives a warning.
PropertyTree::TreePtr PropertyTree::FindTree(std::string_view path) const {
    if (const auto* found = propertyTrees_.Find(path)) {
        return *found;
    }
    const size_t slash = path.find(ConfigTreeSeparatorChar);
    if (slash == std::string_view::npos) {
        return nullptr;
    }
    const auto [head, rest] = SplitHead(path, slash);
    const auto* tree = propertyTrees_.Find(head);
    return tree && !rest.empty() ? (*tree)->FindTree(rest) : nullptr;
}

PropertyTree::PropertyPtr PropertyTree::AddProperty(std::string_view key, std::string value) {
    return AddProperty(key, std::make_shared<StringProperty>(std::move(value)));
}

PropertyTree::PropertyPtr PropertyTree::AddProperty(std::string_view key, PropertyPtr property) {
    if (!CheckKey(key)) {
        return nullptr;
    }
    if (properties_.Contains(key) || propertyTrees_.Contains(key)) {
        Exceptions::Throw(std::invalid_argument(
            fmt::format("A property with the same key '{}' already exists in the property tree. Consider using "
                        "AddOrUpdateProperty method if you want different behaviour.",
                        key)));
        return nullptr;
    }
    properties_.Append(std::string(key), property);
    if (!disableEvents_) {
        OnObjectChanged();
    }
    return property;
}

PropertyTree::PropertyPtr PropertyTree::AddOrUpdateProperty(std::string_view key, std::string value) {
    if (!CheckKey(key)) {
        return nullptr;
    }
    // Only this tree's own properties are searched. A key held by a sub-tree falls through to
    // AddProperty, which reports it as taken.
    if (const auto* found = properties_.Find(key)) {
        (*found)->SetValue(std::move(value));
        // Raised after each set, even when the new value equals the old one.
        if (!disableEvents_) {
            OnObjectChanged();
        }
        return *found;
    }
    return AddProperty(key, std::move(value));
}

PropertyTree::TreePtr PropertyTree::AddPropertyTree(std::string_view key, TreePtr tree) {
    if (!CheckKey(key)) {
        return nullptr;
    }
    if (properties_.Contains(key) || propertyTrees_.Contains(key)) {
        Exceptions::Throw(std::invalid_argument(
            fmt::format("A property tree with the same key '{}' already exists in the property tree.", key)));
        return nullptr;
    }
    propertyTrees_.Append(std::string(key), tree);
    if (!disableEvents_) {
        OnObjectChanged();
    }
    return tree;
}

bool PropertyTree::RemoveProperty(std::string_view key) {
    if (!CheckKey(key) || !properties_.Remove(key)) {
        return false;
    }
    if (!disableEvents_) {
        OnObjectChanged();
    }
    return true;
}

bool PropertyTree::RemovePropertyTree(std::string_view key) {
    if (!CheckKey(key) || !propertyTrees_.Remove(key)) {
        return false;
    }
    if (!disableEvents_) {
        OnObjectChanged();
    }
    return true;
}

void PropertyTree::Update(const PropertyTree& patch) {
    // While this is set, an add or remove on this tree, for instance from a handler of a
    // sub-tree's ObjectChanged, raises nothing; the call at the end covers it. Sub-trees have
    // their own flag and announce their changes as their own Update ends, before this tree's
    // values are merged.
    disableEvents_ = true;
    for (const auto& [key, subPatch] : patch.propertyTrees_) {
        if (const auto* own = propertyTrees_.Find(key)) {
            (*own)->Update(*subPatch);
        } else {
            // A sub-tree replaces a property of the same name. The patch's object itself is
            // stored, so later changes to it show in both trees.
            properties_.Remove(key);
            propertyTrees_.Add(key, subPatch);
        }
    }
    std::vector<std::pair<PropertyPtr, std::string>> changed;
    for (const auto& [key, patchProperty] : patch.properties_) {
        if (propertyTrees_.Contains(key)) {
            // Only the text "null" may replace a sub-tree: the whole branch is dropped and a
            // property holding "null" takes its key. Other values leave the branch as it was.
            if (patchProperty->Value() == "null") {
                propertyTrees_.Remove(key);
                properties_.Add(key, patchProperty);
            } else {
                Log::Warning("The change from PropertyTree to Property is not supported for values other than 'null'!");
            }
        } else if (const auto* own = properties_.Find(key)) {
            // The old value is copied before Update overwrites it, because the announcement needs
            // it. The kind is adopted even when Update returns false and the property is not
            // listed as changed.
            std::string previous = (*own)->Value();
            AdoptKind(**own, *patchProperty);
            if ((*own)->Update(patchProperty->Value())) {
                changed.emplace_back(*own, std::move(previous));
            }
        } else {
            properties_.Add(key, patchProperty);
        }
    }
    disableEvents_ = false;
    // Announcing waits until all values of this tree are merged, so a handler that reads a
    // neighbouring property sees its patched value. The list holds shared pointers, which keeps a
    // property alive even if a handler removes it from the tree.
    for (const auto& [property, previous] : changed) {
        property->SendUpdateEvent(previous);
    }
    OnObjectChanged();
}

void PropertyTree::OnObjectChanged() {
    ObjectChanged.Raise();
}

// Copies the maps but not the objects: a value set through one tree is seen in the other, while a
// later add or remove affects only the tree it is made on. Subscribers to ObjectChanged are not
// carried over, and nothing is raised.
void PropertyTree::ShareContents(const PropertyTree& other) {
    properties_ = other.properties_;
    propertyTrees_ = other.propertyTrees_;
    sequential_ = other.sequential_;
}

}  // namespace Vantorel
