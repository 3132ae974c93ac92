#pragma once
// Objects to JSON and back, by the fields they register with the engine's type registry. Markers on types and
// fields change the form: a field under another name, numbers and enumerations in quotes, the concrete type
// written first so that reading makes the right class.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/type.hpp"
#include "framework/core/property_tree.hpp"

namespace Vantorel {

// Markers (see the table in the docs): put them on fields with FIELD_ATTRIBUTES and on types with ATTRIBUTES.
struct SerializeToJsonAttribute : Engine::Attribute {};
struct DontSerializeToJsonAttribute : Engine::Attribute {};
struct SerializeToJsonAsAttribute : Engine::Attribute {
    std::string Alias;
    explicit SerializeToJsonAsAttribute(std::string alias) : Alias(std::move(alias)) {}
};
struct SerializeToJsonAsStringAttribute : Engine::Attribute {};
struct SerializeToJsonDirectlyAttribute : Engine::Attribute {};
struct EncodeInstanceTypeToJsonAttribute : Engine::Attribute {};
struct GenericObjectAttribute : Engine::Attribute {};

enum class StringNullTreatment : int32_t {
    Default = 0,       ///< The text null sets a field to its zero value.
    NullToString = 1,  ///< The text null is read like any other text.
};

/// A class that builds its own tree.
class ICustomJsonSerialization {
public:
    virtual ~ICustomJsonSerialization() = default;
    virtual std::shared_ptr<PropertyTree> Serialize() const = 0;
    virtual void Deserialize(const PropertyTree& tree) = 0;
};

/// An object that keeps free-form data beside its fields.
class IGenericDataProvider {
public:
    virtual ~IGenericDataProvider() = default;
    virtual std::shared_ptr<PropertyTree> GenericData() = 0;
    virtual void MarkDirty() = 0;
    virtual void UpdateIfDirty() = 0;
    virtual std::shared_ptr<PropertyTree> GetGenericData(std::string_view path) = 0;
    virtual std::shared_ptr<PropertyTree> GetOrCreateGenericData(std::string_view path) = 0;
};

struct JsonSerializationArgs {
    std::vector<const Engine::TypeInfo*> dontSerializeFieldAttributesTypes;
    std::string* builder = nullptr;
    IGenericDataProvider* dataProvider = nullptr;
    std::string currentPath;

    JsonSerializationArgs GoDeeper(std::string_view member) const;
    JsonSerializationArgs GoDeeper(size_t index) const;
};

struct DeserializationArgs {
    StringNullTreatment stringNullTreatment = StringNullTreatment::Default;
    std::unordered_map<const Engine::TypeInfo*, std::vector<const Engine::FieldInfo*>> fieldsCache;
};

class JsonSerializer {
public:
    static constexpr std::string_view EncodedTypeKey = "core_InstanceType";
    static constexpr std::string_view EncodedValueKey = "core_InstanceValue";

    /// Writes the value at `value` (of `type`) under `key` (none at the top), as the field `member` (or none).
    static void Serialize(const void* value, const Engine::TypeInfo& type, const std::string* key,
                          const Engine::FieldInfo* member, JsonSerializationArgs& args);
    /// The fields that are written and read: the type's own, then its bases', without excluded ones.
    static std::vector<const Engine::FieldInfo*> GetSerializableFields(const Engine::TypeInfo& type);
    /// The text of a scalar as it is written (numbers by the invariant culture).
    static std::string ObjectValueToString(const void* value, const Engine::TypeInfo& type);
};

class JsonDeserializer {
public:
    /// A new object of `type`, or of the assignable type that the tree names under "core_InstanceType". Null
    /// (after a report through the error gate) without a tree; null for a type that cannot be made.
    static std::unique_ptr<Engine::Object> DeserializeFromPropertyTree(const Engine::TypeInfo& type,
                                                                       const PropertyTree* tree,
                                                                       DeserializationArgs& args);
    /// Fills the value at `target` (of `type`) from the tree.
    static void ReadInto(void* target, const Engine::TypeInfo& type, const PropertyTree& tree,
                         DeserializationArgs& args);
    /// Converts a scalar's text; false when it does not convert (the target is then left alone).
    static bool TryParseValueType(void* target, const Engine::TypeInfo& type, std::string_view text);
    /// Sets a field from its text, logging and zeroing what does not convert.
    static void ParseAndSetFieldValue(void* target, const Engine::TypeInfo& type, std::string_view name,
                                      std::string_view text, DeserializationArgs& args);
    /// The field written under `key`: by its own name first, then by its alias.
    static const Engine::FieldInfo* GetFieldForKey(const Engine::TypeInfo& type, std::string_view key,
                                                   DeserializationArgs& args);
};

}  // namespace Vantorel
