#pragma once
// Types by the names that configuration and stored data write, on the engine's type registry: current and former
// names, generic instances and arrays in their stored form, creation by name and the lists of types derived from a
// base.
//
// Stored names: "Namespace.Type" or "Namespace.Type, Module". A generic instance is written
// "Namespace.Box`1[[Namespace.Item, Module]], Module" and an array "Namespace.Item[], Module"; the registry knows
// them as "Namespace.Box<Namespace.Item>" and "List<Namespace.Item>". A type's module is the first part of its
// full name ("Game" for "Game.Pickups.Coin").

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/type.hpp"

namespace Vantorel {

/// Placed on a class, once for each name under which older stored data knows it: a full type name, optionally
/// followed by ", " and the module name, exactly as that data wrote it.
struct FormerlyKnownAsAttribute : Engine::Attribute {
    explicit FormerlyKnownAsAttribute(std::string previousName) : PreviousName(std::move(previousName)) {}
    std::string PreviousName;
};

/// A module-qualified name that the registry could not resolve, or a malformed one.
class TypeLoadException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace Vantorel

namespace Vantorel::Utility {

/// What a dictionary stores its values as; the JSON reader learns the value type from it.
struct DictionaryValueFieldInfo {
    const Engine::TypeInfo* valueType = nullptr;
    const Engine::TypeInfo& FieldType() const { return *valueType; }
};

class ReflectionUtility {
public:
    /// By full name (the registry's form, or the stored form of a generic instance or array); null when unknown.
    static const Engine::TypeInfo* GetType(std::string_view fullName);
    static bool TryGetType(std::string_view fullName, const Engine::TypeInfo*& type);
    /// Every cached type, in cache order (by full name).
    static std::vector<const Engine::TypeInfo*> GetAllTypes();
    /// Removes the version, culture and key parts that older stored names carry after the type name.
    static std::string StripAssemblyFullyQualifiedTypeName(std::string_view typeName);
    /// A stored name, by current or former names of the type and of its generic arguments; null when unknown.
    /// A generic name without its module part that is not found is reported through `Exceptions::Throw`.
    static const Engine::TypeInfo* GetTypeIncludingFormerNames(std::string_view storedName);
    /// Lets stored data name `current` by `formerName` from now on.
    static void AddFormerTypeName(const Engine::TypeInfo& current, const std::string& formerName);
    /// The same by the current name, with or without its module part (a generic definition is named this way).
    static void AddFormerTypeName(std::string_view currentName, const std::string& formerName);
    /// The name written into stored data for `type`.
    static std::string StoredName(const Engine::TypeInfo& type);
    /// "Namespace.Type, Module": the name the former-name map leads to.
    static std::string ModuleQualifiedName(const Engine::TypeInfo& type);
    /// The module that holds `type`; empty for built-in types.
    static std::string ModuleName(const Engine::TypeInfo& type);

    /// A new object of the type; null for no type or an abstract one.
    static std::unique_ptr<Engine::Object> CreateInstance(const Engine::TypeInfo* type);
    static std::unique_ptr<Engine::Object> CreateInstance(std::string_view storedName);

    /// Cached types that are `base` (when `includeBaseType`) or derive from or implement it, in cache order.
    /// Interfaces count as abstract: they pass only with both `includeAbstract` and `includeInterfaces`.
    static std::vector<const Engine::TypeInfo*> GetInheritingTypes(
        const Engine::TypeInfo& base, bool includeAbstract = false, bool includeInterfaces = false,
        const std::vector<const Engine::TypeInfo*>& excludingDerivingFrom = {}, bool includeBaseType = false);
    /// The same over the types of one module only.
    static std::vector<const Engine::TypeInfo*> GetInheritingTypes(
        const Engine::TypeInfo& base, bool includeAbstract, bool includeInterfaces, std::string_view customAssembly,
        const std::vector<const Engine::TypeInfo*>& excludingDerivingFrom = {}, bool includeBaseType = false);
    static bool InheritsOrImplements(const Engine::TypeInfo& tested, const Engine::TypeInfo& base);

    // Containers
    static bool IsListOrArray(const Engine::TypeInfo& type);
    /// Throws std::invalid_argument for a type that is no list.
    static const Engine::TypeInfo& GetArrayTypeElementType(const Engine::TypeInfo& type);
    static bool IsDictionary(const Engine::TypeInfo& type);
    /// Throws std::invalid_argument for a type that is no dictionary.
    static DictionaryValueFieldInfo GetDictionaryValueFieldInfo(const Engine::TypeInfo& type);

    /// The zero value of a value type (scalars, enums, plain structs), owned by the result; null for no type and
    /// for types whose default is "nothing" (objects, handles, strings, lists, maps, optionals). Throws
    /// std::invalid_argument when the value cannot be made.
    static std::shared_ptr<void> GetDefaultValue(const Engine::TypeInfo* type);
    /// The type's own fields, then those of its base, and so on up; empty for no type.
    static std::vector<const Engine::FieldInfo*> GetAllFieldsForType(const Engine::TypeInfo* type);

private:
    static void CacheTypes();
    static const std::map<std::string, std::string, std::less<>>& FormerTypeNames();
    static void AddFormerName(const std::string& formerName, const std::string& currentName);
    /// The registry's lookup by a stored name; a malformed name, or a missing one with `throwOnError`, throws
    /// TypeLoadException.
    static const Engine::TypeInfo* FindByStoredName(std::string_view name, bool throwOnError);
    static bool TryGetFormerType(std::string typePart, const std::string& modulePart, const Engine::TypeInfo*& type);
    static std::string StripGenericArguments(std::string_view typeName);
    static std::string CreateGenericTypeName(std::string_view nameWithModule, std::string_view genericSuffix);
    static const Engine::TypeInfo* TryMappingGenericType(const std::string& nameWithModule,
                                                         const std::string& genericSuffix);
    static std::vector<std::string> ParseGenericArguments(std::string_view text);

    static inline std::map<std::string, const Engine::TypeInfo*, std::less<>> typeCache;
    static inline std::vector<const Engine::TypeInfo*> cacheOrder;
    static inline bool cached = false;
    static inline std::map<std::string, std::string, std::less<>> formerTypeNamesMap;
    static inline bool formerNamesBuilt = false;
};

}  // namespace Vantorel::Utility
