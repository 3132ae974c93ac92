/*
 * Writes registered values as compact JSON and fills values from a parsed property tree, branching
 * in both directions on the kind of the type. Writing appends to the one string behind
 * `args.builder`, which must be set beforehand, and recurses through optionals, maps, lists and
 * fields; copies of the arguments carry the path that generic data is looked up by. Reading sends
 * scalar text through ParseAndSetFieldValue and sub-trees through ReadInto. Both directions take
 * their fields from GetSerializableFields, so an excluded field is neither written nor read. The
 * arguments of a read hold a field cache shared by the whole descent.
 */
#include "framework/core/json_serializer.hpp"

#include <fmt/core.h>

#include <algorithm>
#include <stdexcept>

#include "engine/core/format.hpp"
#include "framework/core/exceptions.hpp"
#include "framework/core/json.hpp"
#include "framework/foundation/log.hpp"
#include "framework/foundation/reflection_utility.hpp"

namespace Vantorel {
namespace {

using Engine::FieldInfo;
using Engine::TypeInfo;
using Engine::TypeKind;

bool IsClassObject(const TypeInfo& type) {
    return type.Kind() == TypeKind::Class;
}

/// The object at `value` as an engine object, for classes; null otherwise.
const Engine::Object* AsObject(const void* value, const TypeInfo& type) {
    if (!IsClassObject(type) || value == nullptr) {
        return nullptr;
    }
    // The Engine::Object part need not start at `value` when a class has several bases, so the
    // registry works out the address instead of a plain cast.
    return static_cast<const Engine::Object*>(type.Upcast(const_cast<void*>(value), Engine::TypeOf<Engine::Object>()));
}

/// The most derived registered type of a class value, and the address of that whole object.
std::pair<const TypeInfo*, const void*> Concrete(const void* value, const TypeInfo& declared) {
    const auto* object = AsObject(value, declared);
    if (!object) {
        return {&declared, value};
    }
    try {
        // The cast to void yields the start of the whole object, which has to go with the runtime
        // type: FieldAddress upcasts from that type, and the address of a base part would lead it
        // to the wrong bytes.
        return {&object->Type(), dynamic_cast<const void*>(object)};
    } catch (const std::exception&) {
        return {&declared, value};  // A class that never registered itself is written as declared.
    }
}

// A field may belong to a base of `objectType`, so the object is first moved to the part that owns
// the field. The result is null when that upcast fails, and ReadInto then skips the field.
void* FieldAddress(void* object, const TypeInfo& objectType, const FieldInfo& field) {
    void* owner = objectType.Upcast(object, field.Owner());
    return owner ? field.Address(owner) : nullptr;
}

std::string_view WrittenName(const FieldInfo& field) {
    if (const auto* alias = field.FindAttribute<SerializeToJsonAsAttribute>()) {
        return alias->Alias;
    }
    return field.Name();
}

// The marker counts on the field or on the type of the value. List elements and map entries are
// written without a field, so for them the type alone decides.
bool AsString(const FieldInfo* member, const TypeInfo& type) {
    return (member && member->FindAttribute<SerializeToJsonAsStringAttribute>()) ||
           type.FindAttribute<SerializeToJsonAsStringAttribute>();
}

// The concrete type is examined, not the declared one, so a marked subclass gets its name written
// even in an unmarked field. A value at the top has no field and relies on its own type's marker.
bool ShouldEncodeInstanceType(const FieldInfo* member, const TypeInfo& runtime) {
    if (runtime.FindAttribute<EncodeInstanceTypeToJsonAttribute>()) {
        return true;
    }
    return member && (member->FindAttribute<EncodeInstanceTypeToJsonAttribute>() ||
                      member->FindAttribute<GenericObjectAttribute>());
}

// Without a key nothing is written, as for list elements and the top value. A quote anywhere in
// the key means the caller has already quoted it, as Serialize does for map keys; a plain `speed`
// becomes "speed": here.
void WriteKey(const std::string* key, std::string& out) {
    if (!key) {
        return;
    }
    if (key->find('"') != std::string::npos) {
        out += *key;  // Pre-quoted.
    } else {
        out += '"';
        out += *key;
        out += '"';
    }
    out += ':';
}

void WriteGeneric(const std::string* key, const FieldInfo& member, JsonSerializationArgs& args) {
    std::string& out = *args.builder;
    if (!args.dataProvider) {
        Log::ErrorFormat("Could not serialize generic data of the {0}", member.Type().FullName());
        return;
    }
    WriteKey(key, out);
    // The path already ends with this field's written name, because Serialize went one step deeper
    // before the call: generic field `b` inside field `a` asks for "a/b".
    const auto data = args.dataProvider->GetGenericData(args.currentPath);
    if (!data) {
        // The key is already in the text, so absent data still needs a value to complete the pair.
        out += "null";
        return;
    }
    out += Json::GetJsonFromPropertyTree(*data);
}

/// Zero, empty or absent: what a field holds when its text is null or does not convert.
void SetZero(void* target, const TypeInfo& type) {
    switch (type.Kind()) {
        case TypeKind::Bool:
        case TypeKind::Integer:
        case TypeKind::Enum:
            type.Kind() == TypeKind::Enum ? type.SetEnumValue(target, 0) : type.SetInteger(target, 0);
            break;
        case TypeKind::Real:
            type.SetReal(target, 0);
            break;
        case TypeKind::String:
            static_cast<std::string*>(target)->clear();
            break;
        case TypeKind::Optional:
            type.OptionalReset(target);
            break;
        case TypeKind::List:
            type.ListResize(target, 0);
            break;
        case TypeKind::Ref:
            type.RefSet(target, nullptr);
            break;
        // Maps, structs and classes are left with what they hold.
        default:
            break;
    }
}

// Text of nothing but white space gives an empty string. For " 42 " the first kept index is 1 and
// the last is 2, so 2 - 1 + 1 = 2 characters are copied.
std::string Trimmed(std::string_view text) {
    const size_t from = text.find_first_not_of(" \t\r\n");
    if (from == std::string_view::npos) {
        return {};
    }
    const size_t to = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(from, to - from + 1));
}

std::string Lower(std::string text) {
    // The character is taken as unsigned because std::tolower is undefined for negative values
    // other than EOF, which a plain char can hold for non-ASCII bytes.
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

// Works on a copy, so siblings do not see each other's path, while the builder pointer in the copy
// still leads to the same output text. Path "items" with member "2" gives "items/2"; an empty path
// gives just "2".
JsonSerializationArgs JsonSerializationArgs::GoDeeper(std::string_view member) const {
    JsonSerializationArgs deeper = *this;
    deeper.currentPath = currentPath.empty() ? std::string(member) : fmt::format("{}/{}", currentPath, member);
    return deeper;
}

JsonSerializationArgs JsonSerializationArgs::GoDeeper(size_t index) const {
    return GoDeeper(std::to_string(index));
}

// Climbs from the type to its bases, which puts derived fields first. GetFieldForKey takes the
// first match, so a derived field hides a base field of the same name.
std::vector<const FieldInfo*> JsonSerializer::GetSerializableFields(const TypeInfo& type) {
    std::vector<const FieldInfo*> fields;
    for (const TypeInfo* level = &type; level; level = level->Base()) {
        for (const auto& field : level->OwnFields()) {
            if (!field.FindAttribute<DontSerializeToJsonAttribute>()) {
                fields.push_back(&field);
            }
        }
    }
    return fields;
}

std::string JsonSerializer::ObjectValueToString(const void* value, const TypeInfo& type) {
    switch (type.Kind()) {
        case TypeKind::Bool:
            return type.GetInteger(value) != 0 ? "true" : "false";
        case TypeKind::Integer:
            // Unsigned types narrower than 8 bytes fit in the signed result and print as they are.
            // A full 64-bit unsigned value may come back negative, so it is turned back first: -1
            // prints as 18446744073709551615.
            return type.IsSigned() || type.Size() < 8 ? std::to_string(type.GetInteger(value))
                                                      : std::to_string(static_cast<uint64_t>(type.GetInteger(value)));
        case TypeKind::Real:
            // Up to 7 significant digits for single precision, 15 for double, in the invariant culture.
            return type.Size() == 4
                       ? Engine::ToString(Engine::FormatArg(static_cast<float>(type.GetReal(value))), "",
                                          Engine::Culture::Invariant())
                       : Engine::ToString(Engine::FormatArg(type.GetReal(value)), "", Engine::Culture::Invariant());
        case TypeKind::String:
            // Escaped but not quoted; the caller adds the quotes.
            return Json::Escape(*static_cast<const std::string*>(value));
        case TypeKind::Enum: {
            // A value with no registered name falls back to its number.
            const auto* entry = type.FindEnum(type.GetEnumValue(value));
            return entry ? entry->name : std::to_string(type.GetEnumValue(value));
        }
        default:
            return {};
    }
}

void JsonSerializer::Serialize(const void* value, const TypeInfo& declared, const std::string* key,
                               const FieldInfo* member, JsonSerializationArgs& args) {
    // Checked before the key is written, because WriteGeneric writes the key itself and it would
    // otherwise appear twice.
    if (member && member->FindAttribute<GenericObjectAttribute>()) {
        WriteGeneric(key, *member, args);
        return;
    }
    std::string& out = *args.builder;
    WriteKey(key, out);
    if (value == nullptr) {
        out += "null";
        return;
    }
    const bool quoted = AsString(member, declared);
    switch (declared.Kind()) {
        case TypeKind::String:
            out += '"';
            out += Json::Escape(*static_cast<const std::string*>(value));
            out += '"';
            return;
        case TypeKind::Enum:
            // With the marker a value 2 named High is written as "High", without it as 2.
            // TryParseValueType reads either form.
            if (quoted) {
                out += '"' + Json::Escape(ObjectValueToString(value, declared)) + '"';
            } else {
                out += std::to_string(static_cast<int32_t>(declared.GetEnumValue(value)));
            }
            return;
        case TypeKind::Bool:
        case TypeKind::Integer:
        case TypeKind::Real:
            out += quoted ? '"' + ObjectValueToString(value, declared) + '"' : ObjectValueToString(value, declared);
            return;
        case TypeKind::Optional:
            if (!declared.OptionalHasValue(value)) {
                out += "null";
                return;
            }
            // The key is already out, so the inner call gets none, but the field is passed on so
            // that its markers still apply to the contained value. Emplacing is reached only when
            // a value is present, so writing never fills an empty optional.
            Serialize(declared.OptionalEmplace(const_cast<void*>(value)), declared.Element(), nullptr, member, args);
            return;
        case TypeKind::Ref:
            out += "null";  // Links to scene objects have no text form.
            return;
        case TypeKind::Map: {
            out += '{';
            bool first = true;
            auto deeper = args.GoDeeper(member ? member->Name() : std::string_view());
            for (const auto& entryKey : declared.MapKeys(value)) {
                if (!first) {
                    out += ',';
                }
                first = false;
                // The quotes added here make WriteKey pass the key through unchanged, so an
                // escaped quote inside it is not wrapped a second time.
                const std::string quotedKey = '"' + Json::Escape(entryKey) + '"';
                Serialize(declared.MapAt(const_cast<void*>(value), entryKey), declared.Element(), &quotedKey, nullptr,
                          deeper);
            }
            out += '}';
            return;
        }
        case TypeKind::List: {
            out += '[';
            const size_t size = declared.ListSize(value);
            for (size_t i = 0; i < size; ++i) {
                if (i > 0) {
                    out += ',';
                }
                // The index becomes part of the path, so generic data inside element 2 of a list
                // at "items" is looked up below "items/2".
                auto deeper = args.GoDeeper(i);
                Serialize(declared.ListAt(const_cast<void*>(value), i), declared.Element(), nullptr, nullptr, deeper);
            }
            out += ']';
            return;
        }
        case TypeKind::Value:
        case TypeKind::Class:
            break;
        default:
            out += "null";
            return;
    }
    // A class held through a base type is written with the fields of its concrete type; a struct
    // stays as declared.
    const auto [type, whole] = Concrete(value, declared);
    if (const auto* object = AsObject(value, declared)) {
        // A class that builds its own tree bypasses everything below, including the stored type
        // name. If it returns no tree, the value becomes null.
        if (const auto* custom = dynamic_cast<const ICustomJsonSerialization*>(object)) {
            const auto tree = custom->Serialize();
            out += tree ? Json::GetJsonFromPropertyTree(*tree) : "null";
            return;
        }
    }
    out += '{';
    bool first = true;
    // Written ahead of the fields, and `first` is cleared so that a comma follows when there are
    // any. DeserializeFromPropertyTree uses this entry to choose the class to create.
    if (ShouldEncodeInstanceType(member, *type)) {
        out +=
            fmt::format("\"{}\":\"{}\"", EncodedTypeKey, Json::Escape(Utility::ReflectionUtility::StoredName(*type)));
        first = false;
    }
    for (const auto* field : GetSerializableFields(*type)) {
        if (!first) {
            out += ',';
        }
        first = false;
        // The alias, where there is one, serves both as the key and as the path step, so generic
        // data below an aliased field is looked up by the alias.
        const std::string name(WrittenName(*field));
        auto deeper = args.GoDeeper(name);
        Serialize(FieldAddress(const_cast<void*>(whole), *type, *field), field->Type(), &name, field, deeper);
    }
    out += '}';
}

// ---------------------------------------------------------------------------------------------------------------

const FieldInfo* JsonDeserializer::GetFieldForKey(const TypeInfo& type, std::string_view key,
                                                  DeserializationArgs& args) {
    // The field list is collected once for each type and kept in the arguments, so reading a long
    // list of objects does not walk the base classes again for each key.
    auto found = args.fieldsCache.find(&type);
    if (found == args.fieldsCache.end()) {
        found = args.fieldsCache.emplace(&type, JsonSerializer::GetSerializableFields(type)).first;
    }
    // Names and aliases are searched in separate passes: if `id` is the alias of one field and the
    // real name of a later one, the later field gets the value.
    for (const auto* field : found->second) {
        if (field->Name() == key) {
            return field;
        }
    }
    for (const auto* field : found->second) {
        const auto* alias = field->FindAttribute<SerializeToJsonAsAttribute>();
        if (alias && alias->Alias == key) {
            return field;
        }
    }
    return nullptr;
}

bool JsonDeserializer::TryParseValueType(void* target, const TypeInfo& type, std::string_view text) {
    const auto& invariant = Engine::Culture::Invariant();
    switch (type.Kind()) {
        case TypeKind::Bool: {
            const std::string lower = Lower(Trimmed(text));
            if (lower != "true" && lower != "false") {
                return false;
            }
            type.SetInteger(target, lower == "true" ? 1 : 0);
            return true;
        }
        case TypeKind::Integer: {
            const auto value = Engine::ParseInt64(Trimmed(text), invariant);
            if (!value) {
                return false;
            }
            // Limits follow from the size, so a value that does not fit is refused instead of
            // wrapped. One signed byte gives 8 bits and -128 to 127; one unsigned byte gives 0 to
            // 255, so 300 fails. Sizes of 64 bits skip the shifts, which would not fit in int64_t.
            const int bits = static_cast<int>(type.Size() * 8);
            if (type.IsSigned()) {
                const int64_t low = bits >= 64 ? INT64_MIN : -(int64_t{1} << (bits - 1));
                const int64_t high = bits >= 64 ? INT64_MAX : (int64_t{1} << (bits - 1)) - 1;
                if (*value < low || *value > high) {
                    return false;
                }
            } else if (*value < 0 || (bits < 64 && *value > (int64_t{1} << bits) - 1)) {
                return false;
            }
            type.SetInteger(target, *value);
            return true;
        }
        case TypeKind::Real: {
            const auto value = Engine::ParseDouble(text, invariant);
            if (!value) {
                return false;
            }
            type.SetReal(target, *value);
            return true;
        }
        // Taken as it stands, without trimming. Under NullToString this is where the word null is
        // stored as four letters.
        case TypeKind::String:
            *static_cast<std::string*>(target) = std::string(text);
            return true;
        case TypeKind::Enum: {
            // Numbers are tried before names, and a number is passed on without checking that an
            // entry is registered for it.
            if (const auto number = Engine::ParseInt64(Trimmed(text), invariant)) {
                type.SetEnumValue(target, *number);
                return true;
            }
            if (const auto* entry = type.FindEnum(text)) {
                type.SetEnumValue(target, entry->value);
                return true;
            }
            return false;
        }
        case TypeKind::Optional:
            // Needed for NullToString, where the word null gets past ParseAndSetFieldValue and
            // still empties the optional. Other text creates a value and is parsed as the element
            // type.
            if (Lower(Trimmed(text)) == "null") {
                type.OptionalReset(target);
                return true;
            }
            return TryParseValueType(type.OptionalEmplace(target), type.Element(), text);
        default:
            return false;
    }
}

void JsonDeserializer::ParseAndSetFieldValue(void* target, const TypeInfo& type, std::string_view name,
                                             std::string_view text, DeserializationArgs& args) {
    // Handled ahead of parsing, so that null for a number clears the field quietly instead of
    // being logged as text that does not convert.
    if (args.stringNullTreatment == StringNullTreatment::Default && text == "null") {
        SetZero(target, type);
        return;
    }
    // A value that does not convert costs just its own field; the rest of the tree is still read.
    if (!TryParseValueType(target, type, text)) {
        Log::ErrorFormat("Can't parse and match type for field: {0} with value '{1}'", name, text);
        SetZero(target, type);
    }
}

void JsonDeserializer::ReadInto(void* target, const TypeInfo& type, const PropertyTree& tree,
                                DeserializationArgs& args) {
    switch (type.Kind()) {
        case TypeKind::List: {
            const auto& element = type.Element();
            // The old elements are dropped, so reading replaces a list instead of appending to it.
            // Scalar entries are stored first, then objects and arrays.
            type.ListResize(target, 0);
            size_t count = 0;
            for (const auto& [key, property] : tree.Properties()) {
                // The list grows one by one and the element's address is fetched after each
                // resize, since growing may move the elements.
                type.ListResize(target, count + 1);
                ParseAndSetFieldValue(type.ListAt(target, count), element, fmt::format("array[{}]", count),
                                      property->Value(), args);
                ++count;
            }
            for (const auto& [key, sub] : tree.PropertyTrees()) {
                type.ListResize(target, count + 1);
                ReadInto(type.ListAt(target, count), element, *sub, args);
                ++count;
            }
            return;
        }
        case TypeKind::Map:
            // Unlike a list, a map is not emptied first: entries whose keys the tree does not
            // contain stay.
            for (const auto& [key, property] : tree.Properties()) {
                ParseAndSetFieldValue(type.MapAt(target, key), type.Element(), "value", property->Value(), args);
            }
            for (const auto& [key, sub] : tree.PropertyTrees()) {
                ReadInto(type.MapAt(target, key), type.Element(), *sub, args);
            }
            return;
        case TypeKind::Optional:
            // A sub-tree means that a value is present, so one is created and filled. An absent
            // value arrives as the text null and takes the other road.
            ReadInto(type.OptionalEmplace(target), type.Element(), tree, args);
            return;
        case TypeKind::Value:
        case TypeKind::Class:
            break;
        default:
            return;  // A scalar cannot be read from an object or an array.
    }
    if (const auto* object = AsObject(target, type)) {
        // The counterpart of the check in Serialize: a class with its own form gets the whole
        // tree, and its registered fields are not touched here.
        if (auto* custom = dynamic_cast<ICustomJsonSerialization*>(const_cast<Engine::Object*>(object))) {
            custom->Deserialize(tree);
            return;
        }
    }
    // Keys that match no field are skipped, and fields that the tree does not mention keep their
    // current values, such as defaults set by the constructor.
    for (const auto& [key, property] : tree.Properties()) {
        if (const auto* field = GetFieldForKey(type, key, args)) {
            if (void* address = FieldAddress(target, type, *field)) {
                ParseAndSetFieldValue(address, field->Type(), field->Name(), property->Value(), args);
            }
        }
    }
    for (const auto& [key, sub] : tree.PropertyTrees()) {
        if (const auto* field = GetFieldForKey(type, key, args)) {
            if (void* address = FieldAddress(target, type, *field)) {
                // Nested objects are filled in place as their declared type; a stored type name is
                // consulted only in DeserializeFromPropertyTree. A sub-tree meant for a scalar
                // field leaves that field unchanged.
                ReadInto(address, field->Type(), *sub, args);
            }
        }
    }
}

std::unique_ptr<Engine::Object> JsonDeserializer::DeserializeFromPropertyTree(const TypeInfo& requested,
                                                                              const PropertyTree* tree,
                                                                              DeserializationArgs& args) {
    if (!tree) {
        Exceptions::Throw(std::invalid_argument("Property tree cannot be null (Parameter 'propertyTree')"));
        // The error gate may return after reporting, so the function has to leave before the tree
        // is used.
        return nullptr;
    }
    const TypeInfo* type = &requested;
    // An empty name counts as none. A name that resolves to no type leaves the requested type in
    // place without a warning.
    if (const auto named = tree->Properties().Find(JsonSerializer::EncodedTypeKey);
        named && !(*named)->Value().empty()) {
        const auto* resolved = Utility::ReflectionUtility::GetTypeIncludingFormerNames((*named)->Value());
        if (resolved && resolved->IsA(requested)) {
            type = resolved;
        } else if (resolved) {
            // Stored data may only narrow the requested type, never swap it for an unrelated one.
            Log::WarningFormat("The stored type '{0}' is not a '{1}'; it was read as the requested type.",
                               (*named)->Value(), requested.FullName());
        }
    }
    auto object = Utility::ReflectionUtility::CreateInstance(type);
    if (!object) {
        Log::ErrorFormat("Unable to create an object of type '{0}' from JSON.", type->FullName());
        return nullptr;
    }
    // The address of the whole object is passed because it has to match `*type`, the type from
    // which ReadInto finds the fields.
    ReadInto(dynamic_cast<void*>(object.get()), *type, *tree, args);
    return object;
}

}  // namespace Vantorel
