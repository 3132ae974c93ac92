/*
 * Finds engine types by the names stored in data, and creates, filters and inspects types. A
 * stored name may carry a module, version parts and bracketed generic arguments; it is rewritten
 * to the registry's form and looked up in a cache that is filled once from the registry. If that
 * finds nothing, a table of former names is tried, built on first use from the types' attributes
 * and extended by AddFormerTypeName. Generic arguments go through the same lookup one by one, so a
 * renamed type is also found inside another type's arguments. Neither the cache nor the table
 * takes a lock.
 */
#include "framework/foundation/reflection_utility.hpp"

#include <fmt/core.h>

#include <algorithm>
#include <cstring>

#include "framework/core/exceptions.hpp"
#include "framework/foundation/log.hpp"
#include "framework/foundation/text_utility.hpp"

namespace Vantorel::Utility {

namespace {

// Removes spaces but not tabs or line breaks. Text that is empty or has nothing but spaces gives
// an empty string.
std::string Trim(std::string_view text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

/// The position of the first comma outside brackets, where the module, version, culture and key parts start;
/// npos when there is none.
size_t ModuleComma(std::string_view name) {
    // The depth keeps commas between generic arguments from being taken for the module's: in
    // "A`1[[B, M]], N" the result is 11, the comma before N.
    int depth = 0;
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '[') {
            ++depth;
        } else if (name[i] == ']') {
            --depth;
        } else if (name[i] == ',' && depth == 0) {
            return i;
        }
    }
    return std::string_view::npos;
}

/// The registry's name for a stored type part: "A`2[[B, M],[C, M]]" is "A<B,C>" and "B[]" is "List<B>".
std::string ToRegistryName(std::string_view typePart) {
    const std::string part = Trim(typePart);
    // Tested before the backtick, because the brackets at the end belong to the outermost type:
    // "A`1[[B]][]" becomes "List<A<B>>".
    if (EndsWith(part, "[]")) {
        return "List<" + ToRegistryName(std::string_view(part).substr(0, part.size() - 2)) + ">";
    }
    const size_t tick = part.find('`');
    if (tick == std::string::npos) {
        // A name without a backtick is returned trimmed but otherwise unchanged, so one already in
        // the registry's form, such as "Box<Item>", passes through.
        return part;
    }
    size_t at = tick + 1;
    // The number after the backtick is how many arguments the name announces; it is compared with
    // those found further down.
    size_t count = 0;
    while (at < part.size() && part[at] >= '0' && part[at] <= '9') {
        count = count * 10 + static_cast<size_t>(part[at] - '0');
        ++at;
    }
    // The arguments: "[" then "[name, module]" items separated by commas, then "]".
    if (at == tick + 1 || at >= part.size() || part[at] != '[' || part.back() != ']') {
        throw TypeLoadException(fmt::format("The type name '{}' has no valid generic arguments", part));
    }
    std::vector<std::string> arguments;
    int depth = 0;
    size_t start = 0;
    for (size_t i = at; i < part.size(); ++i) {
        if (part[i] == '[') {
            // Depth 1 is the list and depth 2 one argument. Deeper brackets belong to a nested
            // generic and are left to the recursive call.
            if (++depth == 2) {
                start = i + 1;
            }
        } else if (part[i] == ']') {
            // Compares the depth before lowering it, so this is the bracket that closes an
            // argument.
            if (depth-- == 2) {
                std::string_view argument = std::string_view(part).substr(start, i - start);
                // The registry's form has no modules, so "B, M" is cut to "B". A comma inside a
                // nested argument list is not mistaken for this one.
                const size_t comma = ModuleComma(argument);
                arguments.push_back(
                    ToRegistryName(comma == std::string_view::npos ? argument : argument.substr(0, comma)));
            }
        }
    }
    // Rejects unbalanced brackets and a wrong number of arguments: "A`2[[B]]" announces two and
    // has one.
    if (depth != 0 || arguments.size() != count) {
        throw TypeLoadException(fmt::format("The type name '{}' has no valid generic arguments", part));
    }
    std::string name = part.substr(0, tick) + "<";
    for (size_t i = 0; i < arguments.size(); ++i) {
        // Joined by a comma without a space, because the lookup compares the text exactly.
        name += (i == 0 ? "" : ",") + arguments[i];
    }
    return name + ">";
}

/// The name before any template arguments: "Game.Box" for "Game.Box<Game.Item>".
std::string DefinitionName(const Engine::TypeInfo& type) {
    const std::string& full = type.FullName();
    // Without a "<" the search gives npos and substr returns the full name.
    return full.substr(0, full.find('<'));
}

}  // namespace

// Runs once. Types registered after the first call do not enter the cache or the lists made from
// it; FindByStoredName can still reach them through the registry.
void ReflectionUtility::CacheTypes() {
    if (cached) {
        return;
    }
    cached = true;
    for (const auto* type : Engine::TypeRegistry::All()) {
        // Of two types with the same full name the first one wins, and the second is left out of
        // cacheOrder too. That list keeps the registry's order, which a lookup by name would not
        // preserve.
        if (typeCache.emplace(type->FullName(), type).second) {
            cacheOrder.push_back(type);
        }
    }
}

const Engine::TypeInfo* ReflectionUtility::GetType(std::string_view fullName) {
    CacheTypes();
    // A name already in the registry's form is found here without being parsed.
    if (const auto found = typeCache.find(fullName); found != typeCache.end()) {
        return found->second;
    }
    try {
        return FindByStoredName(fullName, false);
    } catch (const TypeLoadException&) {
        return nullptr;  // A malformed name names nothing.
    }
}

bool ReflectionUtility::TryGetType(std::string_view fullName, const Engine::TypeInfo*& type) {
    type = GetType(fullName);
    return type != nullptr;
}

std::vector<const Engine::TypeInfo*> ReflectionUtility::GetAllTypes() {
    CacheTypes();
    return cacheOrder;
}

namespace {

/// The end of `digits` runs of digits from `at`, each but the last followed by any one character but a line
/// break, tried with the longest runs first as a regular expression would; npos when there is none.
size_t VersionEnd(std::string_view text, size_t at, int digits) {
    size_t run = TextUtility::RunEnd(text, at, TextUtility::IsAsciiDigit);
    // The last number needs at least one digit but no separator after it.
    if (digits == 1) {
        return run > at ? run : std::string_view::npos;
    }
    for (; run > at; --run) {
        if (run < text.size() && text[run] != '\n' && text[run] != '\r') {
            if (const size_t end = VersionEnd(text, run + 1, digits - 1); end != std::string_view::npos) {
                return end;
            }
        }
    }
    return std::string_view::npos;
}

/// The end of a version, culture or key part that starts at `at`, or npos: the matches of
/// ", ((Culture|PublicKeyToken)=\w*)|(, Version=\d+.\d+.\d+.\d+)", worked out without compiling a pattern on
/// every start (the type names of every config are stripped as the first scene is built).
size_t AssemblyPartEnd(std::string_view text, size_t at) {
    const std::string_view rest = text.substr(at);
    for (const std::string_view key : {std::string_view(", Culture="), std::string_view(", PublicKeyToken=")}) {
        if (rest.starts_with(key)) {
            // The value may be empty: ", Culture=" with nothing after it still counts as a part.
            return TextUtility::RunEnd(text, at + key.size(), TextUtility::IsAsciiWordCharacter);
        }
    }
    constexpr std::string_view kVersion = ", Version=";
    // Fewer than four numbers are no match, and the text is then left in the name.
    return rest.starts_with(kVersion) ? VersionEnd(text, at + kVersion.size(), 4) : std::string_view::npos;
}

}  // namespace

std::string ReflectionUtility::StripAssemblyFullyQualifiedTypeName(std::string_view typeName) {
    return TextUtility::WithoutParts(typeName, ',', AssemblyPartEnd);
}

std::string ReflectionUtility::ModuleName(const Engine::TypeInfo& type) {
    // Template arguments are cut off first, so that a dot inside them is not found:
    // "Box<Game.Item>" has no module, while "Game.Items.Box" has "Game".
    const std::string definition = DefinitionName(type);
    const size_t dot = definition.find('.');
    return dot == std::string::npos ? std::string() : definition.substr(0, dot);
}

std::string ReflectionUtility::ModuleQualifiedName(const Engine::TypeInfo& type) {
    const std::string module = ModuleName(type);
    return module.empty() ? type.FullName() : type.FullName() + ", " + module;
}

// The module in the name is dropped and not compared, so "Game.Box, Other" finds Game.Box as well.
// With throwOnError false an unknown type gives null, but malformed generic arguments still throw
// TypeLoadException from ToRegistryName.
const Engine::TypeInfo* ReflectionUtility::FindByStoredName(std::string_view name, bool throwOnError) {
    const size_t comma = ModuleComma(name);
    const std::string registryName = ToRegistryName(comma == std::string_view::npos ? name : name.substr(0, comma));
    CacheTypes();
    const Engine::TypeInfo* type = nullptr;
    if (const auto found = typeCache.find(registryName); found != typeCache.end()) {
        type = found->second;
    } else {
        // Reaches types that were registered after the cache was filled.
        type = Engine::TypeRegistry::Find(registryName);
    }
    if (type == nullptr && throwOnError) {
        throw TypeLoadException(fmt::format("Could not load the type '{}'", name));
    }
    return type;
}

// Returns the table itself, so names added later through AddFormerTypeName show up in a reference
// obtained earlier.
const std::map<std::string, std::string, std::less<>>& ReflectionUtility::FormerTypeNames() {
    if (!formerNamesBuilt) {
        formerNamesBuilt = true;
        CacheTypes();
        for (const auto* type : cacheOrder) {
            // Only the type's own names: a class derived from a renamed one was never stored under its base's
            // former name, and claiming it too would make the two collide.
            for (const auto& attribute : type->Attributes()) {
                if (const auto* former = dynamic_cast<const FormerlyKnownAsAttribute*>(attribute.get())) {
                    const std::string module = ModuleName(*type);
                    // The current name is stored without template arguments: "Game.Box<Game.Item>"
                    // is entered as "Game.Box, Game". The arguments are put back from the stored
                    // name when it is looked up.
                    AddFormerName(former->PreviousName,
                                  module.empty() ? DefinitionName(*type) : DefinitionName(*type) + ", " + module);
                }
            }
        }
    }
    return formerTypeNamesMap;
}

void ReflectionUtility::AddFormerName(const std::string& formerName, const std::string& currentName) {
    // An existing entry is left as it was; adding the same pair again has no effect.
    const auto [at, added] = formerTypeNamesMap.emplace(formerName, currentName);
    // The instances of one generic definition all lead to the same name; two different types may not.
    if (!added && at->second != currentName) {
        throw std::logic_error(
            fmt::format("Both '{}' and '{}' claim the former type name '{}'", at->second, currentName, formerName));
    }
}

void ReflectionUtility::AddFormerTypeName(const Engine::TypeInfo& current, const std::string& formerName) {
    AddFormerTypeName(ModuleQualifiedName(current), formerName);
}

void ReflectionUtility::AddFormerTypeName(std::string_view currentName, const std::string& formerName) {
    // Makes sure the names from attributes are in the table first, so a clash with one of them is
    // reported by this call.
    FormerTypeNames();
    // The version parts are stripped from the current name but not from the former one. That one
    // must be given as lookups write it, "Name, Module" or just "Name", without generic arguments.
    AddFormerName(formerName, StripAssemblyFullyQualifiedTypeName(currentName));
}

// Tries the current types first and the former names second. An unknown name gives null, while a
// malformed one can throw.
const Engine::TypeInfo* ReflectionUtility::GetTypeIncludingFormerNames(std::string_view storedName) {
    if (storedName.empty()) {
        return nullptr;
    }
    const std::string stripped = StripAssemblyFullyQualifiedTypeName(storedName);
    std::string typePart = stripped;
    std::string modulePart;
    if (const size_t comma = stripped.rfind(','); comma != std::string::npos && comma >= 1) {
        modulePart = Trim(std::string_view(stripped).substr(comma + 1));
        typePart = stripped.substr(0, comma);
    }
    // In "A`1[[B, M]]" the last comma lies inside the arguments, so the split above has cut the
    // name in the wrong place. The former names are therefore not tried with these parts.
    const bool genericWithoutModule = EndsWith(stripped, "]]");
    const Engine::TypeInfo* type = nullptr;
    try {
        // GetType turns a malformed name into null, whereas FindByStoredName lets the exception
        // through to the handler below.
        type = modulePart.empty() ? GetType(storedName) : FindByStoredName(storedName, false);
    } catch (const TypeLoadException&) {
        const Engine::TypeInfo* former = nullptr;
        // A former name may still resolve although the stored text could not be parsed; if it does
        // not, the first error is passed on.
        if (!genericWithoutModule && TryGetFormerType(typePart, modulePart, former) && former != nullptr) {
            return former;
        }
        throw;
    }
    if (type == nullptr && !genericWithoutModule) {
        TryGetFormerType(typePart, modulePart, type);
    }
    // Without a module the former names could not be searched, so this is reported as an invalid
    // argument and not as a type that is merely unknown.
    if (type == nullptr && genericWithoutModule) {
        Exceptions::Throw(std::invalid_argument(fmt::format(
            "Invalid type name exception for type '{}'. Generic types names are required to have assembly name "
            "specified",
            storedName)));
        return nullptr;
    }
    return type;
}

bool ReflectionUtility::TryGetFormerType(std::string typePart, const std::string& modulePart,
                                         const Engine::TypeInfo*& type) {
    type = nullptr;
    // The table holds names without array brackets. They are taken off for the search and put back
    // on the current name.
    const bool isArray = EndsWith(typePart, "[]");
    if (isArray) {
        typePart.resize(typePart.size() - 2);
    }
    // Splits "Game.Box`1[[Game.Item, Game]]" into "Game.Box" and "`1[[Game.Item, Game]]". With
    // module "Game" the key is then "Game.Box, Game".
    const std::string baseName = StripGenericArguments(typePart);
    const std::string genericSuffix = typePart.substr(baseName.size());
    const std::string key = modulePart.empty() ? baseName : baseName + ", " + modulePart;

    const auto& formerNames = FormerTypeNames();
    const auto found = formerNames.find(key);
    if (found == formerNames.end()) {
        // The outer type was not renamed, but one of its arguments may have been, so a generic
        // name gets a second try with its arguments resolved.
        if (genericSuffix.empty()) {
            return false;
        }
        type = TryMappingGenericType(key, genericSuffix);
        return type != nullptr;
    }
    std::string currentName = found->second;
    if (!genericSuffix.empty()) {
        currentName = CreateGenericTypeName(currentName, genericSuffix);
    }
    if (isArray) {
        // The brackets belong to the type and go before the module: "Game.Box, Game" becomes
        // "Game.Box[], Game".
        const size_t comma = currentName.rfind(',');
        currentName.insert(comma == std::string::npos ? currentName.size() : comma, "[]");
    }
    try {
        const size_t comma = currentName.find(',');
        type = comma != std::string::npos && comma >= 1 ? FindByStoredName(currentName, true) : GetType(currentName);
    } catch (const TypeLoadException&) {
        // For a generic the failure may come from an argument that was renamed too, so the
        // arguments are resolved separately under the current outer name. A plain name has nothing
        // more to try.
        if (genericSuffix.empty()) {
            throw;
        }
        type = TryMappingGenericType(found->second, genericSuffix);
    }
    // True means that the former name is known. The type can still be null if its current name or
    // an argument does not resolve, so callers have to test it.
    return true;
}

std::string ReflectionUtility::StripGenericArguments(std::string_view typeName) {
    return std::string(typeName.substr(0, typeName.find('`')));
}

std::string ReflectionUtility::CreateGenericTypeName(std::string_view nameWithModule, std::string_view genericSuffix) {
    std::string_view typePart = nameWithModule;
    std::string modulePart;
    // Sets the module aside so the arguments can go between it and the name: "Game.Box, Game" with
    // "`1[[Game.Item, Game]]" gives "Game.Box`1[[Game.Item, Game]], Game".
    if (const size_t comma = nameWithModule.rfind(','); comma != std::string_view::npos && comma >= 1) {
        typePart = nameWithModule.substr(0, comma);
        modulePart = Trim(nameWithModule.substr(comma + 1));
    }
    // Arguments already in the name are cut off first, so the suffix replaces them and is not
    // added to them.
    std::string name = StripGenericArguments(typePart) + std::string(genericSuffix);
    return modulePart.empty() ? name : name + ", " + modulePart;
}

const Engine::TypeInfo* ReflectionUtility::TryMappingGenericType(const std::string& nameWithModule,
                                                                 const std::string& genericSuffix) {
    // The suffix still begins with the backtick and the count; the parser skips them because they
    // stand outside the brackets.
    const auto arguments = ParseGenericArguments(genericSuffix);
    if (arguments.empty()) {
        Log::ErrorFormat("Invalid generic arguments format for type '{0}'. Passed arguments string was: '{1}'",
                         nameWithModule, genericSuffix);
        return nullptr;
    }
    std::string list;
    for (const auto& argument : arguments) {
        // Goes through the full lookup, former names included, so generics nested in an argument
        // are resolved in the same way.
        const auto* resolved = GetTypeIncludingFormerNames(argument);
        // One unresolved argument makes the whole type unresolvable.
        if (resolved == nullptr) {
            Log::ErrorFormat("Unknown type '{0}' while resolving generic type.", argument);
            return nullptr;
        }
        // Gives a list such as "[Game.Item, Game],[Game.Tag, Game]", to which the call below adds
        // the outer brackets and the count.
        list += (list.empty() ? "[" : ",[") + ModuleQualifiedName(*resolved) + "]";
    }
    // The resolved arguments are written in the registry's form inside the stored form: "Box`1[[List<Item>, ...]]"
    // maps back to "Box<List<Item>>".
    return GetTypeIncludingFormerNames(
        CreateGenericTypeName(nameWithModule, fmt::format("`{}[{}]", arguments.size(), list)));
}

// Returns the arguments as written, modules and nested brackets included: "`2[[A, M],[B`1[[C, M]],
// M]]" gives "A, M" and "B`1[[C, M]], M". Text without arguments gives an empty list, which
// TryMappingGenericType treats as a wrong format.
std::vector<std::string> ReflectionUtility::ParseGenericArguments(std::string_view text) {
    std::vector<std::string> arguments;
    std::optional<std::string> current;
    int depth = 0;
    for (const char c : text) {
        if (c == '[') {
            ++depth;
            if (depth == 2 && !current) {
                current.emplace();
            } else if (depth > 2 && current) {
                // Inner brackets are kept because the argument is later parsed as a stored name of
                // its own.
                current->push_back('[');
            }
        } else if (c == ']') {
            if (depth == 2 && current) {
                arguments.push_back(std::move(*current));
                // With no current argument, the comma before the next one is ignored.
                current.reset();
            } else if (depth > 2 && current) {
                current->push_back(']');
            } else if (!current && depth >= 2) {
                Log::ErrorFormat("'{0}' is not a valid generic arguments format.", text);
            }
            // Lowered after the tests, so a closing bracket is judged by the level it closes; an
            // opening one raises the depth before its tests.
            --depth;
        } else if (current) {
            current->push_back(c);
        }
    }
    return arguments;
}

std::string ReflectionUtility::StoredName(const Engine::TypeInfo& type) {
    return type.FullName();
}

std::unique_ptr<Engine::Object> ReflectionUtility::CreateInstance(const Engine::TypeInfo* type) {
    // Interfaces, values and other kinds that are not classes give null, as does a null type,
    // which lets the overload by name pass on a failed lookup.
    if (!type || type->Kind() != Engine::TypeKind::Class || type->IsAbstract()) {
        return nullptr;
    }
    return type->CreateObject();
}

std::unique_ptr<Engine::Object> ReflectionUtility::CreateInstance(std::string_view storedName) {
    return CreateInstance(GetTypeIncludingFormerNames(storedName));
}

namespace {

std::vector<const Engine::TypeInfo*> FilterInheriting(std::span<const Engine::TypeInfo* const> candidates,
                                                      const Engine::TypeInfo& base, bool includeAbstract,
                                                      bool includeInterfaces,
                                                      const std::vector<const Engine::TypeInfo*>& excludingDerivingFrom,
                                                      bool includeBaseType) {
    std::vector<const Engine::TypeInfo*> found;
    for (const auto* type : candidates) {
        // An interface counts as abstract as well, so it is returned only when both
        // includeAbstract and includeInterfaces are set.
        const bool isAbstract = type->IsAbstract() || type->IsInterface();
        if ((isAbstract && !includeAbstract) || (type->IsInterface() && !includeInterfaces)) {
            continue;
        }
        if (type == &base && !includeBaseType) {
            continue;
        }
        if (!ReflectionUtility::InheritsOrImplements(*type, base)) {
            continue;
        }
        // Excluding a type removes it and everything that derives from or implements it.
        const bool excluded = std::ranges::any_of(excludingDerivingFrom, [&](const Engine::TypeInfo* other) {
            return type == other || ReflectionUtility::InheritsOrImplements(*type, *other);
        });
        if (!excluded) {
            found.push_back(type);
        }
    }
    return found;
}

}  // namespace

std::vector<const Engine::TypeInfo*> ReflectionUtility::GetInheritingTypes(
    const Engine::TypeInfo& base, bool includeAbstract, bool includeInterfaces,
    const std::vector<const Engine::TypeInfo*>& excludingDerivingFrom, bool includeBaseType) {
    CacheTypes();
    return FilterInheriting(cacheOrder, base, includeAbstract, includeInterfaces, excludingDerivingFrom,
                            includeBaseType);
}

std::vector<const Engine::TypeInfo*> ReflectionUtility::GetInheritingTypes(
    const Engine::TypeInfo& base, bool includeAbstract, bool includeInterfaces, std::string_view customAssembly,
    const std::vector<const Engine::TypeInfo*>& excludingDerivingFrom, bool includeBaseType) {
    CacheTypes();
    std::vector<const Engine::TypeInfo*> moduleTypes;
    // The module is the part before the first dot, so "Game" selects Game.Items.Box and
    // "Game.Items" selects nothing. An empty name selects the types without a module.
    std::ranges::copy_if(cacheOrder, std::back_inserter(moduleTypes),
                         [&](const Engine::TypeInfo* type) { return ModuleName(*type) == customAssembly; });
    return FilterInheriting(moduleTypes, base, includeAbstract, includeInterfaces, excludingDerivingFrom,
                            includeBaseType);
}

bool ReflectionUtility::InheritsOrImplements(const Engine::TypeInfo& tested, const Engine::TypeInfo& base) {
    return tested.IsA(base);
}

bool ReflectionUtility::IsListOrArray(const Engine::TypeInfo& type) {
    // Arrays need no kind of their own here, since a stored "B[]" is looked up as "List<B>".
    return type.Kind() == Engine::TypeKind::List;
}

const Engine::TypeInfo& ReflectionUtility::GetArrayTypeElementType(const Engine::TypeInfo& type) {
    if (!IsListOrArray(type)) {
        throw std::invalid_argument("Give type is not an array type");
    }
    return type.Element();
}

bool ReflectionUtility::IsDictionary(const Engine::TypeInfo& type) {
    return type.Kind() == Engine::TypeKind::Map;
}

DictionaryValueFieldInfo ReflectionUtility::GetDictionaryValueFieldInfo(const Engine::TypeInfo& type) {
    if (!IsDictionary(type)) {
        throw std::invalid_argument("Give type is not an dictionary type");
    }
    // For a map, Element is the type of the values, not of the keys.
    return DictionaryValueFieldInfo{&type.Element()};
}

// The shared pointer owns untyped memory, so each branch gives it a deleter that knows how the
// memory was made. Null stands for the default of the remaining kinds, classes and lists among
// them.
std::shared_ptr<void> ReflectionUtility::GetDefaultValue(const Engine::TypeInfo* type) {
    if (type == nullptr) {
        return nullptr;
    }
    switch (type->Kind()) {
        case Engine::TypeKind::Bool:
        case Engine::TypeKind::Integer:
        case Engine::TypeKind::Real:
        case Engine::TypeKind::Enum: {
            // All-zero bytes are false, 0, 0.0 and the enum's zero.
            auto* zero = new unsigned char[std::max<size_t>(type->Size(), sizeof(int64_t))]();
            return std::shared_ptr<void>(zero, [](void* bytes) { delete[] static_cast<unsigned char*>(bytes); });
        }
        case Engine::TypeKind::Value: {
            void* value = type->CreateRaw();
            if (value == nullptr) {
                throw std::invalid_argument(fmt::format(
                    "The default value of <{}> cannot be made: it has no default constructor", type->FullName()));
            }
            // A void pointer does not know its destructor, so the type is captured to destroy the
            // value. The type information must outlive the returned pointer.
            return std::shared_ptr<void>(value, [type](void* made) { type->DestroyRaw(made); });
        }
        default:
            return nullptr;
    }
}

std::vector<const Engine::FieldInfo*> ReflectionUtility::GetAllFieldsForType(const Engine::TypeInfo* type) {
    std::vector<const Engine::FieldInfo*> fields;
    // Walks from the type up to its root, so a class's own fields come before its base's. The
    // pointers lead into the type information and own nothing; a null type gives an empty list.
    for (; type != nullptr; type = type->Base()) {
        for (const auto& field : type->OwnFields()) {
            fields.push_back(&field);
        }
    }
    return fields;
}

}  // namespace Vantorel::Utility
