// Content trees into scene objects: properties, components, fields and references.

#include <algorithm>
#include <charconv>
#include <map>
#include <optional>
#include <span>
#include <unordered_map>

#include "engine/content/content_build.hpp"
#include "engine/content/content_check.hpp"
#include "engine/content/resources.hpp"
#include "engine/content/scene_name_attribute.hpp"
#include "engine/core/math.hpp"
#include "engine/core/type.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"

namespace Engine::Content {

namespace {

// Turns parsed content nodes into typed values and live scene objects. `Assign` chooses by a
// type's kind and calls itself for the parts of values, lists, maps and optionals. The `Builder`
// walks object entries, makes each object with its transform and components, and hands their
// fields to `Assign`. References to scene objects are collected with the raw address they go to,
// since their targets may not exist yet. `Finish` sets them once the batch is built, then runs the
// checks, then gives the top objects their active flag. An error while building destroys the batch
// through `Abandon`.
std::string KnownValues(const TypeInfo& type) {
    std::string known;
    for (const auto& entry : type.EnumEntries()) {
        known += (known.empty() ? "" : ", ") + entry.name;
    }
    return known;
}

void AssignScalar(const Node& node, const TypeInfo& type, void* address) {
    // A string left blank in the file becomes empty. A blank number, bool or enum falls to the
    // failure below instead of being read as zero.
    if (node.IsNull() && type.Kind() == TypeKind::String) {
        static_cast<std::string*>(address)->clear();
        return;
    }
    if (!node.IsScalar()) {
        node.Fail("a " + type.FullName() + " must be a single value");  // The message is made only when needed.
    }
    const std::string& text = node.scalar;
    if (type.Kind() == TypeKind::Enum) {
        if (const EnumEntry* entry = type.FindEnum(text)) {
            type.SetEnumValue(address, entry->value);
            return;
        }
        // An enum may also be written as its number, which must use up the whole text and match a
        // declared entry. With entries 0 and 1, "1" is taken, "1x" is refused because parsing
        // stops at the x, and "7" parses but finds no entry.
        int64_t number = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
        const EnumEntry* entry =
            error == std::errc() && end == text.data() + text.size() ? type.FindEnum(number) : nullptr;
        if (entry == nullptr) {
            node.Fail("unknown " + type.FullName() + " value '" + text + "' (known: " + KnownValues(type) + ")");
        }
        type.SetEnumValue(address, entry->value);
        return;
    }
    // A real is read from its text directly, as the general way reads it, without a loosely typed value made
    // and taken apart for each: a scene's build assigns thousands (each position, rotation and scale). What is
    // no number goes the general way to its message.
    if (type.Kind() == TypeKind::Real) {
        if (const std::optional<double> number = Detail::ParseReal(text)) {
            type.SetReal(address, *number);
            return;
        }
    }
    // The conversion reports text it cannot read as `std::invalid_argument`, which knows nothing
    // of files; `Fail` gives the message its file and line.
    try {
        Detail::FromVariant(Variant(text), type, address);
    } catch (const std::invalid_argument& error) {
        node.Fail(error.what());
    }
}

/// The fields r, g, b, a of a colour type, in that order; empty for any other type.
std::span<const FieldInfo* const> ColourChannels(const TypeInfo& type) {
    // A colour is known by its shape, not by its class: exactly four numeric fields with these
    // names in this order. Renaming, reordering or adding a field takes the type out of the colour
    // forms, and its content is then read as that of any other value.
    const auto fields = type.AllFields();
    constexpr std::string_view kNames[] = {"r", "g", "b", "a"};
    if (fields.size() != 4) {
        return {};
    }
    for (size_t i = 0; i < 4; ++i) {
        const TypeKind kind = fields[i]->Type().Kind();
        if (fields[i]->Name() != kNames[i] || (kind != TypeKind::Real && kind != TypeKind::Integer)) {
            return {};
        }
    }
    return fields;
}

/// Colours may be written "#RRGGBB" or "#RRGGBBAA", or as three values with an opaque alpha.
bool AssignColour(const Node& node, const TypeInfo& type, void* address, Builder* builder) {
    // False means that the node is not in one of the short colour forms, and the caller goes on to
    // read it as a map or a full list. A single value that is no hex colour throws instead, since
    // no other form could take it.
    const auto channels = ColourChannels(type);
    if (channels.empty()) {
        return false;
    }
    // Takes a channel as a byte from 0 to 255. A real channel gets its share of 255, so 128
    // becomes about 0.502; an integer channel keeps 128.
    auto set = [&](size_t channel, double byte) {
        const FieldInfo& field = *channels[channel];
        // A field may be declared in a base class, whose part of the object can lie at another
        // address, so the pointer is moved to the field's owner first.
        void* at = field.Address(type.Upcast(address, field.Owner()));
        if (field.Type().Kind() == TypeKind::Real) {
            field.Type().SetReal(at, byte / 255.0);
        } else {
            field.Type().SetInteger(at, static_cast<int64_t>(byte));
        }
    };
    if (node.IsScalar()) {
        const std::string& text = node.scalar;
        unsigned value = 0;
        // The length test leaves room for eight digits at most, which fit in 32 bits. The parse
        // must also reach the end of the text: "#12345G" has the right length but stops at the G
        // and is refused.
        const bool hex =
            (text.size() == 7 || text.size() == 9) && text[0] == '#' &&
            std::from_chars(text.data() + 1, text.data() + text.size(), value, 16).ptr == text.data() + text.size();
        if (!hex) {
            node.Fail("a colour is written \"#RRGGBB\", \"#RRGGBBAA\" or as a list of its channels, not '" + text +
                      "'");
        }
        // Six digits are moved up to make room for a full alpha, so that both forms read as
        // RRGGBBAA below. "#FF8000" becomes 0xFF8000FF, from which shifts of 24, 16, 8 and 0 take
        // FF, 80, 00 and FF.
        if (text.size() == 7) {
            value = value << 8 | 0xFF;
        }
        for (size_t channel = 0; channel < 4; ++channel) {
            set(channel, (value >> (24 - 8 * channel)) & 0xFF);
        }
        return true;
    }
    // Listed channels are in the field's own unit, not in bytes: [1, 0.5, 0] is stored as written
    // in real channels, and the alpha becomes 1.
    if (node.IsList() && node.items.size() == 3) {
        for (size_t channel = 0; channel < 3; ++channel) {
            const FieldInfo& field = *channels[channel];
            Assign(node.items[channel], field.Type(), field.Address(type.Upcast(address, field.Owner())), builder);
        }
        set(3, 255);
        return true;
    }
    return false;
}

// The short forms come first because they have fewer entries than the type has fields, and the
// count check at the end would refuse them. A blank value matches no form and fails.
void AssignValue(const Node& node, const TypeInfo& type, void* address, Builder* builder) {
    if (AssignColour(node, type, address, builder)) {
        return;
    }
    // Three numbers are Euler angles in degrees. A list of four skips this and sets the
    // quaternion's fields directly.
    if (&type == &TypeOf<Quat>() && node.IsList() && node.items.size() == 3) {
        Vec3 degrees;
        Assign(node, TypeOf<Vec3>(), &degrees, builder);
        *static_cast<Quat*>(address) = Quat::Euler(degrees);
        return;
    }
    if (node.IsMap()) {
        AssignFields(node, type, address, builder);
        return;
    }
    if (!node.IsList()) {
        node.Fail("a " + type.FullName() + " is written as a list or a map of its fields");
    }
    // A list gives the fields by position, one value for each and none left out, so changing the
    // order of a type's fields changes what existing content means.
    const auto fields = type.AllFields();
    if (node.items.size() != fields.size()) {
        node.Fail("a " + type.FullName() + " takes " + std::to_string(fields.size()) + " values, not " +
                  std::to_string(node.items.size()));
    }
    for (size_t i = 0; i < fields.size(); ++i) {
        Assign(node.items[i], fields[i]->Type(), fields[i]->Address(type.Upcast(address, fields[i]->Owner())), builder);
    }
}

}  // namespace

// `address` must point at a live instance of `type`. With a builder it must also stay valid until
// `Finish`, because a reference found anywhere below keeps the raw address of its field. A failure
// throws and leaves what was already assigned as it is.
void Assign(const Node& node, const TypeInfo& type, void* address, Builder* builder) {
    switch (type.Kind()) {
        case TypeKind::Bool:
        case TypeKind::Integer:
        case TypeKind::Real:
        case TypeKind::String:
        case TypeKind::Enum:
            return AssignScalar(node, type, address);
        case TypeKind::Value:
        case TypeKind::Class:
            return AssignValue(node, type, address, builder);
        case TypeKind::List:
            if (node.IsNull()) {
                type.ListResize(address, 0);
                return;
            }
            if (!node.IsList()) {
                node.Fail("a " + type.FullName() + " is written as a list");
            }
            // The list gets its full size before its first element is assigned. References inside
            // the elements keep raw addresses, and growing the list step by step could move
            // elements already read.
            type.ListResize(address, node.items.size());
            if (type.Element().Kind() == TypeKind::Ref) {
                ReadAheadAssets(node, type.Element().Element());
            }
            for (size_t i = 0; i < node.items.size(); ++i) {
                Assign(node.items[i], type.Element(), type.ListAt(address, i), builder);
            }
            return;
        case TypeKind::Map:
            // Unlike a list, which a blank value empties, a map is left as it was. Nothing here
            // clears it before the written keys are set either, so entries it already had under
            // other keys are not removed.
            if (node.IsNull()) {
                return;
            }
            if (!node.IsMap()) {
                node.Fail("a " + type.FullName() + " is written as a map");
            }
            for (size_t i = 0; i < node.Size(); ++i) {
                Assign(node.items[i], type.Element(), type.MapAt(address, node.Key(i)), builder);
            }
            return;
        case TypeKind::Optional:
            if (node.IsNull()) {
                type.OptionalReset(address);
                return;
            }
            // The value has to exist before there is an address to assign to. Only a blank entry
            // leaves the optional unset; a written value sets it, even when it equals the default.
            return Assign(node, type.Element(), type.OptionalEmplace(address), builder);
        case TypeKind::Ref: {
            if (node.IsNull()) {
                type.RefSet(address, nullptr);
                return;
            }
            const TypeInfo& element = type.Element();
            // An interface counts as a scene reference too, so a plain name given for one is
            // refused below and not looked up as an asset.
            const bool toSceneObject = element.IsA<SceneObject>() || element.IsA<Component>() || element.IsInterface();
            if (node.IsMap()) {
                if (builder == nullptr) {
                    node.Fail("an asset cannot refer to the objects of a scene");
                }
                // Keys are checked while reading, because resolving looks up just the ones it
                // knows: a misspelt `component` would otherwise be ignored and the reference could
                // bind to another component.
                for (size_t i = 0; i < node.Size(); ++i) {
                    const SharedString& key = node.Key(i);
                    if (key != "ref" && key != "component" && key != "index") {
                        node.items[i].Fail("a reference is written {ref: path, component: Type, index: N}, not with '" +
                                           key.str() + "'");
                    }
                }
                if (node.Find("ref") == nullptr) {
                    node.Fail("a reference needs 'ref: path'");
                }
                // Its scope is chosen now, not the whole list of scopes kept: a scene's references are thousands.
                const Builder::Scope* scope = builder->ScopeOf(*node.Find("ref"));
                // The reference is noted, not followed: the object it names may be written further
                // down and not be built yet.
                builder->references_.push_back(
                    {address, &type, node, scope ? std::optional(scope->root) : std::nullopt});
                return;
            }
            const std::string& name = node.Scalar("a reference");
            // Tested before the asset lookup, so that a bare object name is answered with the
            // right way to write it and not with a missing asset.
            if (toSceneObject) {
                node.Fail("a reference to an object is written {ref: " + name + "}");
            }
            Object* asset = Resources::LoadAsset(name, element);
            if (asset == nullptr) {
                node.Fail("there is no " + element.FullName() + " named '" + name + "'");
            }
            type.RefSet(address, asset);
            return;
        }
        default:
            node.Fail("a " + type.FullName() + " cannot be written in a content file");
    }
}

// Fields that the map does not name keep the values they have, and a blank node sets nothing, so a
// component can be written with its type alone. Names include inherited fields, which is why each
// address goes through `Upcast` to the field's owner.
void AssignFields(const Node& fields, const TypeInfo& type, void* self, Builder* builder) {
    if (fields.IsNull()) {
        return;
    }
    if (!fields.IsMap()) {
        fields.Fail("the fields of " + type.FullName() + " must be a map");
    }
    for (size_t i = 0; i < fields.Size(); ++i) {
        const std::string& name = fields.Key(i);
        const Node& value = fields.items[i];
        const FieldInfo* field = type.FindField(name);
        if (field == nullptr) {
            value.Fail(std::string(type.ShortName()) + " has no field '" + name + "'");
        }
        Assign(value, field->Type(), field->Address(type.Upcast(self, field->Owner())), builder);
        // The name is checked when the content is loaded, so that a wrong one fails here and not
        // when the scene is asked for. An empty name is let through.
        if (field->FindAttribute<SceneNameAttribute>() && value.IsScalar() && !value.scalar.empty() &&
            !Scenes::Exists(value.scalar.str())) {
            value.Fail("there is no scene named '" + value.scalar.str() + "'");
        }
    }
}

namespace {

/// A registered type that is a `base`, by full or short name, looked up in the registry.
const TypeInfo* LookUpNamedType(const std::string& name, const TypeInfo& base, const Node& at) {
    // The registry's own lookup goes first, so a name that it knows is not reported as ambiguous
    // even when several types share it as their short name.
    if (const TypeInfo* type = TypeRegistry::Find(name); type && type->IsA(base)) {
        return type;
    }
    // Short names, indexed once per base: the registry does not change once the program runs.
    static std::map<const TypeInfo*, std::multimap<std::string, const TypeInfo*, std::less<>>> byShortName;
    auto [index, made] = byShortName.try_emplace(&base);
    if (made) {
        for (const TypeInfo* type : TypeRegistry::Derived(base, true)) {
            index->second.emplace(std::string(type->ShortName()), type);
        }
    }
    // Types of different namespaces can share a short name, hence the multimap. One match is the
    // answer; with more, the message lists the full names to choose from instead of one being
    // picked by order.
    const auto [first, last] = index->second.equal_range(name);
    if (first == last) {
        return nullptr;
    }
    if (std::next(first) != last) {
        std::string names;
        for (auto it = first; it != last; ++it) {
            names += (names.empty() ? "" : ", ") + it->second->FullName();
        }
        at.Fail("'" + name + "' could be any of " + names + "; write the full name");
    }
    return first->second;
}

}  // namespace

const TypeInfo* FindNamedType(const std::string& name, const TypeInfo& base, const Node& at) {
    // Each name once per base: a reload names its component types thousands of times, mostly by their short
    // names, which the registry's own lookup of full and former names misses first.
    static std::map<const TypeInfo*, std::unordered_map<std::string, const TypeInfo*>> found;
    auto& named = found[&base];
    if (const auto known = named.find(name); known != named.end()) {
        return known->second;
    }
    const TypeInfo* type = LookUpNamedType(name, base, at);
    // Only names that were found are kept. An unknown name returns null and is looked up again
    // next time, and an ambiguous one throws before it gets here, so each place that uses it
    // reports its own line.
    if (type != nullptr) {
        named.emplace(name, type);
    }
    return type;
}

// ---------------------------------------------------------------------------------------------------------------
// Builder

SceneObject& Builder::BuildInstance(const Node& root, SceneObject* parent) {
    // A throw from building or from `Finish` goes through `Abandon` before it reaches the caller.
    // No scope is opened here: it comes from the root's own `scope`, and a reference with no scope
    // around it fails when it is resolved.
    try {
        SceneObject& object = BuildObject(root, parent, true);
        Finish();
        return object;
    } catch (...) {
        Abandon();
        throw;
    }
}

void Builder::BuildScene(const Node& file) {
    if (!file.IsMap()) {
        file.Fail("a scene is a map with its 'objects'");
    }
    for (size_t i = 0; i < file.Size(); ++i) {
        if (file.Key(i) != "objects") {
            file.items[i].Fail("unknown scene property '" + file.Key(i).str() + "'");
        }
    }
    const Node* objects = file.Find("objects");
    // A scene with `objects` left out or blank is an empty scene, not an error.
    if (objects == nullptr || objects->IsNull()) {
        return;
    }
    if (!objects->IsList()) {
        objects->Fail("'objects' must be a list");
    }
    try {
        // The file's own objects are read where they were parsed, and so is an object made from a template that
        // it only places, names or overrides: each override is applied to a copy of its object's own part. One
        // that adds components or children to its template is resolved into a tree of its own, which is kept
        // while the scene is among the last built (see ResolvedEntry).
        scopes_.push_back({nullptr, {file.file}});
        // Roots are recorded as they are built but searched only in `Finish`, so an object may
        // refer to a root that comes later in the list.
        for (const Node& entry : objects->items) {
            sceneRoots_.push_back(&BuildEntry(entry, nullptr, true));
        }
        scopes_.pop_back();
        Finish();
    } catch (...) {
        Abandon();
        throw;
    }
}

namespace {

// The entry must hold one of the two keys, as the result is used without a test; `template` wins
// when both are there.
const std::string& TemplatePath(const Node& entry) {
    const Node* base = entry.Find("template");
    return (base ? base : entry.Find("extends"))->scalar;
}

/// An object's own properties and components, without its children, which stay where they were parsed.
Node OwnPart(const Node& object) {
    // The copy does not take over `scope`, so `BuildObject` reads the scope and the children from
    // the original node and just the rest from the copy.
    Node own;
    own.kind = Node::Kind::Map;
    own.file = object.file;
    own.line = object.line;
    for (size_t i = 0; i < object.Size(); ++i) {
        if (object.Key(i) != "children") {
            own.items.push_back(object.items[i]);
        }
    }
    return own;
}

}  // namespace

// Takes the cheapest of three ways that give the same objects: the entry as parsed, the template's
// file with the entry laid over it, or a resolved tree. The first two copy no whole tree, and they
// pass the overrides down to be applied at the object each one names.
SceneObject& Builder::BuildEntry(const Node& entry, SceneObject* parent, bool top, const Overrides& overrides) {
    if (ResolvesToItself(entry)) {
        return BuildObject(entry, parent, top, false, nullptr, overrides);
    }
    if (const Node* file = TemplateAsWritten(entry, chain_)) {
        const std::string& path = TemplatePath(entry);
        // The entry's own overrides apply before those of the entries around it, as when it is resolved first.
        Overrides all;
        if (const Node* own = entry.Find("overrides"); own && own->IsMap()) {
            for (size_t i = 0; i < own->Size(); ++i) {
                all.push_back({&own->Key(i).str(), 0, &own->items[i]});
            }
        }
        // Later overrides win, so the outer ones go last: if a template sets `Lamp.intensity` to 2
        // on a child and the scene sets it to 5 on the same child, the result is 5.
        all.insert(all.end(), overrides.begin(), overrides.end());
        // While the path is on the chain, `TemplateAsWritten` refuses the same template further
        // down, so one that contains itself is not built in place without end.
        chain_.push_back(path);
        // The last part of the path is the name of last resort: "props/Lamp" gives "Lamp" when
        // neither the entry nor the template has a `name`.
        const Overlay overlay{&entry, std::filesystem::path(path).filename().string(), file->file};
        SceneObject& object = BuildObject(*file, parent, top, false, &overlay, all);
        chain_.pop_back();
        return object;
    }
    const auto tree = ResolvedEntry(entry, chain_);
    if (overrides.empty()) {
        return BuildObject(*tree, parent, top);
    }
    // The resolved tree is shared and const, and other builds of the scene may use it again, so
    // overrides go into a copy.
    Node resolved = *tree;
    for (const PendingOverride& pending : overrides) {
        Override(resolved, *pending.path, pending.at, *pending.value);
    }
    return BuildObject(resolved, parent, top);
}

void Builder::BuildChildren(const Node& children, SceneObject& object, bool resolved, const Overrides& below) {
    // With no overrides to hand on, the children's names do not matter and each child is built
    // directly.
    if (resolved || below.empty()) {
        for (const Node& child : children.items) {
            if (resolved) {
                BuildObject(child, &object, false);
            } else {
                BuildEntry(child, &object, false);
            }
        }
        return;
    }
    // The names the children get, as their resolved trees would hold them; a child that must be resolved anyway
    // is resolved here, so that its tree can tell.
    const size_t count = children.items.size();
    std::vector<std::shared_ptr<const Node>> trees(count);
    std::vector<std::optional<std::string>> names(count);
    // The names must be known before any child is built, because each override has to be matched
    // to its child first. Each branch finds the name that the object will get by the way
    // `BuildEntry` would take. A child with no name at all stays unset here and matches no
    // override, although the object itself is then called "Object".
    for (size_t i = 0; i < count; ++i) {
        const Node& child = children.items[i];
        const Node* name = nullptr;
        if (ResolvesToItself(child)) {
            name = child.Find("name");
        } else if (const Node* file = TemplateAsWritten(child, chain_)) {
            name = child.Find("name");
            if (name == nullptr) {
                name = file->Find("name");
            }
            if (name == nullptr) {
                names[i] = std::filesystem::path(TemplatePath(child)).filename().string();
            }
        } else {
            // Kept so that the child is not resolved a second time when it is built below.
            trees[i] = ResolvedEntry(child, chain_);
            name = trees[i]->Find("name");
        }
        if (name != nullptr && name->IsScalar()) {
            names[i] = name->scalar;
        }
    }
    std::vector<Overrides> reaching(count);
    for (const PendingOverride& pending : below) {
        // Takes one step down the path. For `Body/Lamp.intensity` at 0 the next name is "Body" and
        // the position becomes 5, so the child sees `Lamp.intensity`. Each path here still has a
        // slash ahead, since `BuildObject` keeps the others for itself.
        const std::string_view rest = std::string_view(*pending.path).substr(pending.at);
        const std::string_view next = rest.substr(0, rest.find('/'));
        const auto found = std::find(names.begin(), names.end(), next);
        if (found == names.end()) {
            pending.value->Fail("override '" + *pending.path + "': there is no object '" + std::string(next) + "'");
        }
        // When several children share a name, the first of them gets the override. Those for one
        // child keep their order, so that the last still wins.
        reaching[found - names.begin()].push_back({pending.path, pending.at + next.size() + 1, pending.value});
    }
    for (size_t i = 0; i < count; ++i) {
        if (trees[i] && reaching[i].empty()) {
            BuildObject(*trees[i], &object, false);
        } else if (trees[i]) {
            // Copied only when something must change in it; without overrides the shared tree is
            // built as it stands.
            Node tree = *trees[i];
            for (const PendingOverride& pending : reaching[i]) {
                Override(tree, *pending.path, pending.at, *pending.value);
            }
            BuildObject(tree, &object, false);
        } else {
            BuildEntry(children.items[i], &object, false, reaching[i]);
        }
    }
}

const Node* Builder::Properties::Find(std::string_view key) const {
    // The entry's key hides the template's even when its value is blank, because the search goes
    // by key and not by content.
    if (own != nullptr) {
        if (const Node* value = own->Find(key)) {
            return value;
        }
    }
    return node.Find(key);
}

SceneObject& Builder::BuildObject(const Node& node, SceneObject* parent, bool top, bool resolved,
                                  const Overlay* overlay, const Overrides& overrides) {
    if (!node.IsMap()) {
        node.Fail("an object must be a map of its properties");
    }
    // Overrides that end at this object are applied to a copy of its own part alone; the rest go on down.
    std::optional<Node> own;
    Overrides below;
    for (const PendingOverride& pending : overrides) {
        // A slash ahead means that the override is for an object further down.
        // `Body/Lamp.intensity` goes on from the root, and at Body, where just `Lamp.intensity` is
        // left, it is applied.
        if (pending.path->find('/', pending.at) != std::string::npos) {
            below.push_back(pending);
            continue;
        }
        // The copy is made at the first override that ends here, so objects without one are read
        // in place. The entry's properties are laid over the template's before the overrides,
        // which therefore win over both.
        if (!own) {
            own = OwnPart(node);
            for (size_t i = 0; overlay != nullptr && i < overlay->own->Size(); ++i) {
                if (IsObjectProperty(overlay->own->Key(i).str())) {
                    own->Set(overlay->own->Key(i).str(), overlay->own->items[i]);
                }
            }
        }
        Override(*own, *pending.path, pending.at, *pending.value);
    }
    const Node& source = own ? *own : node;
    // Once a copy exists, the entry's properties are already merged into it. Looking at the entry
    // first again would bring back values that an override has just replaced.
    const Properties properties{source, own || overlay == nullptr ? nullptr : overlay->own};
    const Node* name = properties.Find("name");
    const std::string made = name ? name->Scalar("a name") : overlay ? overlay->name : std::string("Object");
    SceneObject& object = SceneObject::Create(made, parent);
    bool active = true;
    if (const Node* authored = properties.Find("active")) {
        Assign(*authored, TypeOf<bool>(), &active, this);
    }
    // A top object stays off while it is built, which keeps everything below it from running, and
    // its written flag waits in `tops_` for `Finish`. Children can take their flag at once, since
    // their top is still off.
    if (top) {
        object.SetActive(false);
        tops_.emplace_back(&object, active);
    } else {
        object.SetActive(active);
    }
    const bool scoped = node.scope || overlay;
    // A template's root becomes the start of the paths written in the template's files. The scope
    // must be open before the components are read, as each reference picks its scope when it is
    // assigned.
    if (node.scope) {
        scopes_.push_back({&object, *node.scope});
    } else if (overlay) {
        scopes_.push_back({&object, {overlay->scopeFile}});
    }
    if (const Node* tag = properties.Find("tag")) {
        object.SetTag(tag->Scalar("a tag"));
    }
    if (const Node* layer = properties.Find("layer")) {
        const std::string& text = layer->Scalar("a layer");
        // A layer's name is tried before its number. A number must use up the whole text and lie
        // from 0 to 31: "31" is accepted, "32" and "3a" are refused unless layers have those
        // names.
        int number = Layers::NameToLayer(text);
        if (number < 0) {
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
            if (error != std::errc() || end != text.data() + text.size() || number < 0 || number > 31) {
                layer->Fail("unknown layer '" + text + "'");
            }
        }
        object.SetLayer(number);
    }
    BuildTransform(properties, object);
    // Components come from the copy when there is one, with the overrides in it; children come
    // from the original node, because `OwnPart` leaves them out.
    const Node* components = source.Find("components");
    const Node* children = node.Find("children");
    object.Reserve(1 + (components && components->IsList() ? components->items.size() : 0),
                   children && children->IsList() ? children->items.size() : 0);
    if (components && !components->IsNull()) {
        BuildComponents(*components, object);
    }
    // Frees the copy before going down, so that a deep tree does not hold one for each level.
    // `source`, `properties`, `components` and the values found through them may point into it and
    // must not be used after this.
    own.reset();
    if (children != nullptr && children->IsList()) {
        BuildChildren(*children, object, resolved, below);
    } else if (!below.empty()) {
        const PendingOverride& pending = below.front();
        const std::string_view rest = std::string_view(*pending.path).substr(pending.at);
        pending.value->Fail("override '" + *pending.path + "': there is no object '" +
                            std::string(rest.substr(0, rest.find('/'))) + "'");
    }
    if (scoped) {
        scopes_.pop_back();
    }
    return object;
}

void Builder::BuildTransform(const Properties& node, SceneObject& object) {
    Transform& transform = object.transform();
    // A key that is absent leaves that part of the transform as it was made. All three are
    // relative to the parent.
    if (const Node* position = node.Find("position")) {
        Vec3 value;
        Assign(*position, TypeOf<Vec3>(), &value, this);
        transform.SetLocalPosition(value);
    }
    if (const Node* rotation = node.Find("rotation")) {
        Vec3 degrees;
        Assign(*rotation, TypeOf<Vec3>(), &degrees, this);
        transform.SetLocalEulerAngles(degrees);
    }
    if (const Node* scale = node.Find("scale")) {
        Vec3 value;
        // A single number scales all axes alike: `scale: 2` gives (2, 2, 2).
        if (scale->IsScalar()) {
            float uniform = 1;
            Assign(*scale, TypeOf<float>(), &uniform, this);
            value = {uniform, uniform, uniform};
        } else {
            Assign(*scale, TypeOf<Vec3>(), &value, this);
        }
        transform.SetLocalScale(value);
    }
}

void Builder::BuildComponents(const Node& list, SceneObject& object) {
    if (!list.IsList()) {
        list.Fail("'components' must be a list");
    }
    // The files of the assets that the components name are read first and parsed by the workers while the first
    // of them is loaded, instead of one after another as each field is assigned.
    for (const Node& item : list.assetsReadAhead ? std::span<const Node>() : std::span<const Node>(list.items)) {
        // Malformed entries and unknown types are passed over here; the loop below meets them
        // again and reports them.
        if (item.IsMap() && item.Size() == 1) {
            if (const TypeInfo* type = FindNamedType(item.Key(0), TypeOf<Component>(), item)) {
                ReadAheadAssetsIn(item.items.front(), *type);
            }
        }
    }
    // Set on the parsed list itself, which outlives this build when it is read in place, so
    // building from the same list again skips the loop above.
    list.assetsReadAhead = true;
    for (const Node& item : list.items) {
        if (!item.IsMap() || item.Size() != 1) {
            item.Fail("a component is written {TypeName: {field: value}}");
        }
        const std::string& name = item.Key(0);
        const Node& fields = item.items.front();
        // The transform is refused by type and not by name, so neither its short nor its full name
        // gets past.
        const TypeInfo* type = FindNamedType(name, TypeOf<Component>(), item);
        if (type == nullptr) {
            item.Fail("unknown component type '" + name + "'");
        }
        if (type->IsA<Transform>()) {
            item.Fail("the transform is set through position, rotation and scale");
        }
        if (type->IsAbstract()) {
            item.Fail(type->FullName() + " cannot be made: it is abstract");
        }
        Component& component = object.AddComponent(*type);
        // `enabled: false` writes a component switched off, as a level keeps an overlay until something shows it.
        if (const Node* enabled = fields.IsMap() ? fields.Find("enabled") : nullptr) {
            bool on = true;
            Assign(*enabled, TypeOf<bool>(), &on, this);
            component.SetEnabled(on);
            // `enabled` is taken out of a copy, since `AssignFields` would look for a field of
            // that name and the parsed node has to stay whole for later builds. The position in
            // the original holds for the copy because both have the same entries.
            Node rest = fields;
            const auto at = static_cast<size_t>(enabled - fields.items.data());
            rest.items.erase(rest.items.begin() + static_cast<std::ptrdiff_t>(at));
            AssignFields(rest, *type, dynamic_cast<void*>(&component), this);
        } else {
            // `dynamic_cast<void*>` gives the address of the whole object, which is where `Upcast`
            // starts from with the component's full type. A `Component` pointer may lie elsewhere
            // in it.
            AssignFields(fields, *type, dynamic_cast<void*>(&component), this);
        }
        if (type->FindAttribute<ContentCheck>() != nullptr) {
            // The entry is copied because the tree it comes from may be gone when the checks run.
            checks_.emplace_back(&component, item);
        }
        built_.push_back({component, item.file, item.line});
    }
}

const Builder::Scope* Builder::ScopeOf(const Node& path) const {
    // The innermost scope written in the same file as the reference.
    const Scope* scope = scopes_.empty() ? nullptr : &scopes_.back();
    // For a component that a scene entry adds to a template, the template's scope is innermost,
    // but the reference was written in the scene file. The match by file finds the scene's scope,
    // and the path starts with a root's name, as its writer would expect.
    for (auto it = scopes_.rbegin(); it != scopes_.rend(); ++it) {
        const bool same =
            std::any_of(it->files.begin(), it->files.end(), [&](const auto& file) { return *file == *path.file; });
        if (same) {
            scope = &*it;
            break;
        }
    }
    return scope;
}

SceneObject& Builder::FindReferenced(const Node& path, std::optional<SceneObject*> scopeRoot) const {
    const std::string& text = path.Scalar("a path");
    // There are three cases: no value means that there was no scope at all, a null root means the
    // scene, and any other is the object that the path starts from.
    if (!scopeRoot) {
        path.Fail("a reference needs an object around it");
    }
    SceneObject* found = nullptr;
    if (SceneObject* root = *scopeRoot; root != nullptr) {
        found = text.empty() || text == "." ? root : root->Find(text);
    } else {
        // In a scene the first part names a root and the rest is searched below it:
        // "Car/Body/Lamp" looks for "Body/Lamp" under "Car". Roots may share a name, so the search
        // goes on until one of them has the whole path.
        const size_t slash = text.find('/');
        const std::string rootName = text.substr(0, slash);
        for (SceneObject* root : sceneRoots_) {
            if (root->Name() == rootName) {
                found = slash == std::string::npos ? root : root->Find(text.substr(slash + 1));
                if (found) {
                    break;
                }
            }
        }
    }
    if (found == nullptr) {
        path.Fail("there is no object '" + text + "' to refer to");
    }
    return *found;
}

// Runs after the whole batch is built, so the order in which objects are written does not matter.
// Each address must still point at the field that asked.
void Builder::ResolveReferences() {
    for (const PendingRef& pending : references_) {
        const Node& ref = *pending.node.Find("ref");
        SceneObject& object = FindReferenced(ref, pending.scopeRoot);
        const TypeInfo& element = pending.type->Element();
        Object* target = nullptr;
        // A plain object handle without a component names the scene object itself (an authored call's target).
        if (element.IsA<SceneObject>() || (&element == &TypeOf<Object>() && !pending.node.Find("component"))) {
            target = &object;
        } else {
            // The field's own type decides which component is wanted, unless the reference names a
            // narrower one.
            const TypeInfo* wanted = &element;
            if (const Node* component = pending.node.Find("component")) {
                const std::string& name = component->Scalar("a component type");
                wanted = FindNamedType(name, TypeOf<Component>(), *component);
                if (wanted == nullptr) {
                    component->Fail("unknown component type '" + name + "'");
                }
            }
            // With an index, the Nth component of that type on the object (two wheel joints on one chassis).
            int skip = 0;
            if (const Node* index = pending.node.Find("index")) {
                skip = std::stoi(index->Scalar("a component index"));
            }
            for (size_t i = 0; i < object.ComponentCount() && target == nullptr; ++i) {
                Component& candidate = object.ComponentAt(i);
                // `skip` goes down only at components of the wanted type, because the type test
                // comes first. With index 1, the first match compares 1 with 0 and is passed over,
                // and the second compares 0 and is taken.
                if (candidate.Type().IsA(*wanted) && skip-- == 0) {
                    target = &candidate;
                }
            }
            if (target == nullptr) {
                ref.Fail("'" + ref.scalar.str() + "' has no " + wanted->FullName());
            }
        }
        // A named component type need not fit the field, so the field has the last word on whether
        // it takes the target.
        if (!pending.type->RefSet(pending.address, target)) {
            pending.node.Fail("'" + ref.scalar.str() + "' is no " + element.FullName());
        }
    }
    references_.clear();
}

// The order matters: checks may follow references, so these are set first, and nothing is switched
// on until both have passed. A fault in either therefore leaves a batch that `Abandon` can still
// remove.
void Builder::Finish() {
    ResolveReferences();
    RunChecks();
    for (auto& [object, active] : tops_) {
        object->SetActive(active);
    }
    tops_.clear();
    auto built = std::move(built_);
    built_.clear();
    if (built.empty()) {
        return;
    }
    Scenes::WhenActive([built = std::move(built)] {
        for (const auto& entry : built) {
            // The handle is empty when the component was destroyed before this ran, and it is then
            // passed over.
            if (auto* component = entry.component.Get()) {
                try {
                    ComponentAccess::ContentBuilt(*component);
                } catch (const ContentProblem& problem) {
                    throw ContentError(entry.file ? *entry.file : std::string("?"), entry.line, problem.what());
                }
            }
        }
    });
}

void Builder::RunChecks() {
    // Moved out first, so that the builder holds no checks any more, even when one of them throws.
    auto checks = std::move(checks_);
    checks_.clear();
    for (const auto& [component, node] : checks) {
        const auto* check = component->Type().FindAttribute<ContentCheck>();
        if (const std::string fault = check->check(*component); !fault.empty()) {
            node.Fail(std::string(component->Type().ShortName()) + ": " + fault);
        }
    }
}

void Builder::Abandon() {
    checks_.clear();
    // Nothing in the batch was ever switched on, so no component has met a hook.
    for (auto& [object, active] : tops_) {
        DestroyNow(*object);
    }
    tops_.clear();
    built_.clear();
    references_.clear();
}

}  // namespace Engine::Content
