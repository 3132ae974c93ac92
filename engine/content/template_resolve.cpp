// Templates that extend others: the base's tree, then the entry's own properties, components and children, then
// its overrides by path.

#include <algorithm>
#include <charconv>

#include "engine/content/content_build.hpp"
#include "engine/core/type.hpp"
#include "engine/scene/component.hpp"

namespace Engine::Content {

namespace {

// Keys whose value replaces the base's outright. Override, ResolvesToItself and ResolveObject
// share this list through IsObjectProperty; "components" and "children" stay out because they are
// appended to instead.
constexpr std::string_view kObjectProperties[] = {"name", "layer", "tag", "active", "position", "rotation", "scale"};

// Empty parts are kept and there is always at least one, so callers may take back() of the result:
// "Body/Light" gives two parts, "" gives one empty part.
std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t end = text.find(separator, start);
        parts.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) {
            return parts;
        }
        start = end + 1;
    }
}

// Makes the list when the key is missing or null, so that callers can append either way. A list
// made here takes its file and line from `at`, the node that asked for it.
Node& ListEntry(Node& object, std::string_view key, const Node& at) {
    Node* list = object.Find(key);
    if (list == nullptr || list->IsNull()) {
        Node empty;
        empty.kind = Node::Kind::List;
        empty.file = at.file;
        empty.line = at.line;
        object.Set(key, std::move(empty));
        list = object.Find(key);
    }
    if (!list->IsList()) {
        list->Fail("'" + std::string(key) + "' must be a list");
    }
    return *list;
}

// Children without a scalar name are passed over, so no path reaches them; of two children with
// one name only the first can be reached.
Node* ChildNamed(Node& object, std::string_view name) {
    Node* children = object.Find("children");
    if (children == nullptr || !children->IsList()) {
        return nullptr;
    }
    for (Node& child : children->items) {
        const Node* childName = child.Find("name");
        if (childName && childName->IsScalar() && childName->scalar == name) {
            return &child;
        }
    }
    return nullptr;
}

/// The fields map of the first component of type `typeName` on `object`.
Node& ComponentFields(Node& object, const std::string& typeName, const Node& at) {
    // Types are compared below, not names, so an override and the list may write the name
    // differently as long as both find the same type.
    const TypeInfo* wanted = FindNamedType(typeName, TypeOf<Component>(), at);
    if (wanted == nullptr) {
        at.Fail("unknown component type '" + typeName + "'");
    }
    if (Node* components = object.Find("components"); components && components->IsList()) {
        for (Node& item : components->items) {
            if (!item.IsMap() || item.Size() != 1) {
                continue;
            }
            const std::string& name = item.Key(0);
            Node& fields = item.items.front();
            if (FindNamedType(name, TypeOf<Component>(), item) == wanted) {
                // A component listed without fields, `- Door:`, holds null; turned into a map it
                // can take the override's field, and Override relies on getting a map.
                if (fields.IsNull()) {
                    fields.kind = Node::Kind::Map;
                }
                if (!fields.IsMap()) {
                    fields.Fail("the fields of " + name + " must be a map");
                }
                return fields;
            }
        }
    }
    at.Fail("there is no " + typeName + " to override here");
}

/// Where the component's type ends in an override's last segment, `Type.field...`: full type names hold dots
/// themselves (`Vantorel.UI.Label.labelController.localizedStringKey`), so the type is the shortest prefix that
/// names a registered component, or the text up to the first dot when none does, which then fails as unknown.
size_t ComponentTypeEnd(const std::string& segment, const Node& at) {
    const size_t first = segment.find('.');
    for (size_t dot = first; dot != std::string::npos; dot = segment.find('.', dot + 1)) {
        if (FindNamedType(segment.substr(0, dot), TypeOf<Component>(), at) != nullptr) {
            return dot;
        }
    }
    return first;
}

}  // namespace

// Changes the tree in place, walking the part of `path` after `from`; messages quote the whole
// path. "Body/MeshRenderer.material" steps into the child Body, splits the last segment at index
// 12 into the type MeshRenderer and the field material, and sets that field. Without a slash the
// root itself is the object.
void Override(Node& root, const std::string& path, size_t from, const Node& value) {
    const auto segments = Split(std::string_view(path).substr(from), '/');
    Node* object = &root;
    for (size_t i = 0; i + 1 < segments.size(); ++i) {
        object = ChildNamed(*object, segments[i]);
        if (object == nullptr) {
            value.Fail("override '" + path + "': there is no object '" + segments[i] + "'");
        }
    }
    const std::string& last = segments.back();
    const size_t dot = last.find('.');
    if (last == "components") {
        // As an extension adds to its base's components, so does this to an object inside the base.
        if (!value.IsList()) {
            value.Fail("override '" + path + "': the components added must be a list");
        }
        auto& list = ListEntry(*object, last, value).items;
        list.insert(list.end(), value.items.begin(), value.items.end());
        return;
    }
    // Without a dot the segment is a property of the object itself, replaced whole. "children"
    // ends up here too and fails, so an override cannot add children.
    if (dot == std::string::npos) {
        if (!IsObjectProperty(last)) {
            value.Fail("override '" + path + "': '" + last + "' is not an object's property; write Type.field");
        }
        object->Set(last, value);
        return;
    }
    const size_t typeEnd = ComponentTypeEnd(last, value);
    Node* target = &ComponentFields(*object, last.substr(0, typeEnd), value);
    const auto fields = Split(std::string_view(last).substr(typeEnd + 1), '.');
    for (size_t i = 0; i < fields.size(); ++i) {
        const bool final = i + 1 == fields.size();
        // In a list the segment is an index and must be a number to its last character: with two
        // items "0" and "1" work, while "2", "1x" and "-1" fail. An override replaces items here
        // but never appends.
        if (target->IsList()) {
            size_t index = 0;
            const auto [end, error] = std::from_chars(fields[i].data(), fields[i].data() + fields[i].size(), index);
            if (error != std::errc() || end != fields[i].data() + fields[i].size() || index >= target->items.size()) {
                value.Fail("override '" + path + "': '" + fields[i] + "' is not an index of the list");
            }
            if (final) {
                target->items[index] = value;
                return;
            }
            target = &target->items[index];
            continue;
        }
        if (target->IsNull()) {
            target->kind = Node::Kind::Map;
        }
        // The index i - 1 is in range: ComponentFields returns a map, so the first round cannot
        // get in here.
        if (!target->IsMap()) {
            value.Fail("override '" + path + "': '" + fields[i - 1] + "' holds no fields");
        }
        if (final) {
            target->Set(fields[i], value);
            return;
        }
        // A field on the way that the file leaves out is made as an empty map, so "Light.a.b"
        // works on a Light without "a". It carries the override's file and line, since that text
        // brought it about.
        if (target->Find(fields[i]) == nullptr) {
            Node made;
            made.kind = Node::Kind::Map;
            made.file = value.file;
            made.line = value.line;
            target->Set(fields[i], std::move(made));
        }
        target = target->Find(fields[i]);
    }
}

bool IsObjectProperty(std::string_view key) {
    return std::find(std::begin(kObjectProperties), std::end(kObjectProperties), key) != std::end(kObjectProperties);
}

// True when the entry has no base, no overrides and only keys that resolving would copy over. The
// children in its list are not looked into, so the answer says nothing about them.
bool ResolvesToItself(const Node& entry) {
    if (!entry.IsMap()) {
        return false;
    }
    for (size_t i = 0; i < entry.Size(); ++i) {
        const std::string& key = entry.Key(i);
        const Node& value = entry.items[i];
        const bool list = key == "components" || key == "children";
        if (!(IsObjectProperty(key) || (list && (value.IsNull() || value.IsList())))) {
            return false;  // A template, overrides, or a fault that resolving reports.
        }
    }
    return true;
}

// The order is fixed: the base's tree, the entry's own keys, then overrides. `template` wins when
// both it and `extends` are written. `chain` is only handed on, to TemplateTree and to the
// children's own resolving.
Node ResolveObject(const Node& entry, std::vector<std::string>& chain) {
    if (!entry.IsMap()) {
        entry.Fail("an object must be a map of its properties");
    }
    const Node* base = entry.Find("template");
    if (base == nullptr) {
        base = entry.Find("extends");
    }
    Node result;
    if (base != nullptr) {
        result = TemplateTree(base->Scalar("a template path"), *base, chain);
        result.line = entry.line;
    } else {
        result.kind = Node::Kind::Map;
        result.file = entry.file;
        result.line = entry.line;
    }
    for (size_t i = 0; i < entry.Size(); ++i) {
        const std::string& key = entry.Key(i);
        const Node& value = entry.items[i];
        if (key == "template" || key == "extends" || key == "overrides") {
            continue;
        }
        if (IsObjectProperty(key)) {
            result.Set(key, value);
        } else if (key == "components") {
            if (value.IsNull()) {
                continue;
            }
            if (!value.IsList()) {
                value.Fail("'components' must be a list");
            }
            auto& list = ListEntry(result, key, value).items;
            // A base with [Door] and an entry with [Light] give [Door, Light]. When both list the
            // same type, overrides reach the base's, as ComponentFields takes the first match.
            list.insert(list.end(), value.items.begin(), value.items.end());
        } else if (key == "children") {
            if (value.IsNull()) {
                continue;
            }
            if (!value.IsList()) {
                value.Fail("'children' must be a list");
            }
            auto& list = ListEntry(result, key, value).items;
            for (const Node& child : value.items) {
                // The child's own base and overrides are applied before this object's overrides
                // run, so the outer ones have the last word.
                list.push_back(ResolveObject(child, chain));
            }
        } else {
            value.Fail("unknown object property '" + key + "'");
        }
    }
    // Runs after the whole loop, so overrides find added children and components wherever the key
    // stands in the entry. They apply in order to one tree: once Body/name is set to Hull, later
    // paths must say Hull.
    if (const Node* overrides = entry.Find("overrides"); overrides && !overrides->IsNull()) {
        if (!overrides->IsMap()) {
            overrides->Fail("'overrides' must be a map from paths to values");
        }
        for (size_t i = 0; i < overrides->Size(); ++i) {
            Override(result, overrides->Key(i), 0, overrides->items[i]);
        }
    }
    return result;
}

}  // namespace Engine::Content
