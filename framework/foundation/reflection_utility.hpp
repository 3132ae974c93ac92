#pragma once
// Types by the names that configuration and stored data write, on the engine's type registry: current and former
// names, creation by name and the lists of types derived from a base.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/type.hpp"

namespace Vantorel::Utility {

class ReflectionUtility {
public:
    static const Engine::TypeInfo* GetType(std::string_view fullName);
    static std::vector<const Engine::TypeInfo*> GetAllTypes();
    /// Removes the version, culture and key parts that older stored names carry after the type name.
    static std::string StripAssemblyFullyQualifiedTypeName(std::string_view typeName);
    /// "Namespace.Type" or "Namespace.Type, Module", by current or former name; null when unknown.
    static const Engine::TypeInfo* GetTypeIncludingFormerNames(std::string_view storedName);
    /// The name written into stored data for `type`.
    static std::string StoredName(const Engine::TypeInfo& type);
    /// A new object of the type; null for no type or an abstract one.
    static std::unique_ptr<Engine::Object> CreateInstance(const Engine::TypeInfo* type);
    static std::unique_ptr<Engine::Object> CreateInstance(std::string_view storedName);
    /// Registered types that are `base` (when `includeBaseType`) or derive from or implement it, sorted by name.
    static std::vector<const Engine::TypeInfo*> GetInheritingTypes(
        const Engine::TypeInfo& base, bool includeAbstract = false, bool includeInterfaces = false,
        const std::vector<const Engine::TypeInfo*>& excludingDerivingFrom = {}, bool includeBaseType = false);
    static bool InheritsOrImplements(const Engine::TypeInfo& tested, const Engine::TypeInfo& base);
};

}  // namespace Vantorel::Utility
