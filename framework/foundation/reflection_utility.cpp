#include "framework/foundation/reflection_utility.hpp"

#include <algorithm>
#include <regex>

namespace Vantorel::Utility {

const Engine::TypeInfo* ReflectionUtility::GetType(std::string_view fullName) {
    return Engine::TypeRegistry::Find(fullName);
}

std::vector<const Engine::TypeInfo*> ReflectionUtility::GetAllTypes() {
    const auto all = Engine::TypeRegistry::All();
    return {all.begin(), all.end()};
}

std::string ReflectionUtility::StripAssemblyFullyQualifiedTypeName(std::string_view typeName) {
    static const std::regex parts(R"(, ((Culture|PublicKeyToken)=\w*)|(, Version=\d+.\d+.\d+.\d+))");
    return std::regex_replace(std::string(typeName), parts, "");
}

const Engine::TypeInfo* ReflectionUtility::GetTypeIncludingFormerNames(std::string_view storedName) {
    if (storedName.empty()) {
        return nullptr;
    }
    const std::string stripped = StripAssemblyFullyQualifiedTypeName(storedName);
    std::string typePart = stripped;
    const size_t comma = stripped.rfind(',');
    // A module part follows the last comma outside of generic arguments.
    if (comma != std::string::npos && comma >= 1 && stripped.find('>', comma) == std::string::npos &&
        stripped.find(']', comma) == std::string::npos) {
        typePart = stripped.substr(0, comma);
    }
    typePart.erase(typePart.find_last_not_of(' ') + 1);
    if (const auto* type = Engine::TypeRegistry::Find(typePart)) {
        return type;
    }
    return Engine::TypeRegistry::Find(stripped);
}

std::string ReflectionUtility::StoredName(const Engine::TypeInfo& type) {
    return type.FullName();
}

std::unique_ptr<Engine::Object> ReflectionUtility::CreateInstance(const Engine::TypeInfo* type) {
    if (!type || type->Kind() != Engine::TypeKind::Class || type->IsAbstract()) {
        return nullptr;
    }
    return type->CreateObject();
}

std::unique_ptr<Engine::Object> ReflectionUtility::CreateInstance(std::string_view storedName) {
    return CreateInstance(GetTypeIncludingFormerNames(storedName));
}

std::vector<const Engine::TypeInfo*> ReflectionUtility::GetInheritingTypes(
    const Engine::TypeInfo& base, bool includeAbstract, bool includeInterfaces,
    const std::vector<const Engine::TypeInfo*>& excludingDerivingFrom, bool includeBaseType) {
    std::vector<const Engine::TypeInfo*> found;
    for (const auto* type : Engine::TypeRegistry::All()) {
        const bool isAbstract = type->IsAbstract() || type->IsInterface();
        if ((isAbstract && !includeAbstract) || (type->IsInterface() && !includeInterfaces)) {
            continue;
        }
        if (type == &base && !includeBaseType) {
            continue;
        }
        if (!InheritsOrImplements(*type, base)) {
            continue;
        }
        const bool excluded = std::ranges::any_of(excludingDerivingFrom, [&](const Engine::TypeInfo* other) {
            return type == other || InheritsOrImplements(*type, *other);
        });
        if (!excluded) {
            found.push_back(type);
        }
    }
    return found;
}

bool ReflectionUtility::InheritsOrImplements(const Engine::TypeInfo& tested, const Engine::TypeInfo& base) {
    return tested.IsA(base);
}

}  // namespace Vantorel::Utility
