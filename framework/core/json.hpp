#pragma once
// The framework's own JSON reader and writer. Text becomes a `PropertyTree` of text values and sub-trees, and a
// tree becomes compact text; `JsonUtility::PrettyPrintJson` makes compact text readable. The reader is lenient
// in a few documented ways (a trailing comma in an object, text after a value before its separator) and strict
// in others (keys must be quoted, no comments).

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/type.hpp"
#include "framework/core/json_serializer.hpp"
#include "framework/core/property_tree.hpp"

namespace Vantorel {

enum class JsonObjectType : int32_t { String = 0, Object = 1, Number = 2, Boolean = 3, Array = 4, Null = 5 };

/// A text value read from JSON, which remembers what kind of value it was and whether it is written in quotes.
class JsonProperty : public StringProperty {
public:
    /// Kind `String`, written unquoted.
    JsonProperty() = default;
    explicit JsonProperty(std::string value, JsonObjectType objectType = JsonObjectType::String)
        : StringProperty(std::move(value)),
          objectType_(objectType),
          enquoteValue_(objectType == JsonObjectType::String) {}

    JsonObjectType ObjectType() const { return objectType_; }
    void SetObjectType(JsonObjectType type) { objectType_ = type; }
    bool EnquoteValue() const { return enquoteValue_; }
    void SetEnquoteValue(bool enquote) { enquoteValue_ = enquote; }

private:
    JsonObjectType objectType_ = JsonObjectType::String;
    bool enquoteValue_ = false;
};

/// Malformed JSON text; also raised for nesting deeper than the reader allows.
class InvalidJsonFormatException : public std::runtime_error {
public:
    InvalidJsonFormatException() : std::runtime_error("Invalid JSON format") {}
    explicit InvalidJsonFormatException(const std::string& message) : std::runtime_error(message) {}
};

class JsonParser {
public:
    /// Objects and arrays nested deeper than this are refused rather than read on the stack.
    static constexpr int kMaxDepth = 256;

    /// Reads one object or array from byte `start` on; `end` gets the index of the bracket that closed it.
    static std::shared_ptr<PropertyTree> ParseJsonToPropertyTree(std::string_view text, size_t start, size_t& end);
    static std::shared_ptr<PropertyTree> ParseJsonToPropertyTree(std::string_view text);
    /// Compact text, without any white space.
    static std::string GetJsonFromPropertyTree(const PropertyTree& tree);
};

class Json {
public:
    static std::shared_ptr<PropertyTree> GetPropertyTreeFromJson(std::string_view text);
    static std::string GetJsonFromPropertyTree(const PropertyTree& tree, bool prettyPrint = false);
    /// String escaping, without the quotes.
    static std::string Escape(std::string_view text);
    /// The text in double quotes, nothing escaped.
    static std::string Enquote(std::string_view text);

    /// A registered value (class, struct, list, map or scalar) as compact JSON text.
    template <class T>
    static std::string SerializeToString(const T& value, bool prettyPrint = false) {
        std::string text;
        JsonSerializationArgs args;
        args.builder = &text;
        if constexpr (std::is_base_of_v<IGenericDataProvider, T>) {
            args.dataProvider = const_cast<T*>(&value);
        }
        JsonSerializer::Serialize(&value, Engine::TypeOf<T>(), nullptr, nullptr, args);
        return prettyPrint ? PrettyPrint(text) : text;
    }
    template <class T>
    static std::shared_ptr<PropertyTree> SerializeToPropertyTree(const T& value) {
        return GetPropertyTreeFromJson(SerializeToString(value));
    }

    /// A new object of `type` (or of the type the text names, when that is a `type`) from JSON text.
    /// Malformed text raises InvalidJsonFormatException.
    static std::unique_ptr<Engine::Object> DeserializeFromString(
        const Engine::TypeInfo& type, std::string_view text,
        StringNullTreatment treatment = StringNullTreatment::Default);
    static std::unique_ptr<Engine::Object> DeserializeFromPropertyTree(const Engine::TypeInfo& type,
                                                                       const PropertyTree* tree);

    /// A class comes back as a std::unique_ptr<T> (null when it could not be made); any other registered type as
    /// a T.
    template <class T>
    static auto DeserializeFromString(std::string_view text,
                                      StringNullTreatment treatment = StringNullTreatment::Default) {
        const auto tree = GetPropertyTreeFromJson(text);
        return Read<T>(*tree, treatment);
    }
    template <class T>
    static auto DeserializeFromPropertyTree(const PropertyTree& tree) {
        return Read<T>(tree, StringNullTreatment::Default);
    }

private:
    static std::string PrettyPrint(std::string_view text);

    template <class T>
    static auto Read(const PropertyTree& tree, StringNullTreatment treatment) {
        DeserializationArgs args;
        args.stringNullTreatment = treatment;
        if constexpr (std::is_base_of_v<Engine::Object, T>) {
            auto object = JsonDeserializer::DeserializeFromPropertyTree(Engine::TypeOf<T>(), &tree, args);
            return std::unique_ptr<T>(dynamic_cast<T*>(object.release()));
        } else {
            T value{};
            JsonDeserializer::ReadInto(&value, Engine::TypeOf<T>(), tree, args);
            return value;
        }
    }
};

class JsonUtility {
public:
    /// Compact JSON re-indented with tabs, one entry a line.
    static std::string PrettyPrintJson(std::string_view text);
    /// The number grammar of standard JSON: no '+', no leading zeros, no bare '.'.
    static bool IsValidJsonNumber(std::string_view text);
};

}  // namespace Vantorel
