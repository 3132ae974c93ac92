/*
 * Keeps one process-wide table of type descriptions and answers lookups by name or by C++ type.
 * Registration only stores a description, as its base may not be there yet; lookups in
 * TypeRegistry go through Linked, which resolves bases and interfaces, then lists fields, then
 * indexes names, and throws std::logic_error on a missing base, a double registration or a name
 * clash. Built-in descriptions enter through AddBuiltin and skip that step. TypeInfo's own methods
 * then walk the linked pointers to test kinship, convert object pointers, find members and copy
 * values.
 */
#include "engine/core/type.hpp"

#include <cxxabi.h>

#include <algorithm>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/core/math.hpp"

namespace Engine {

namespace {

/// Everything that registered, plus the built-in descriptions made on demand. Built on first use, because
/// registration runs during static initialisation in whatever order the linker chose.
struct Registry {
    // Owns the descriptions. The maps and lists below hold raw pointers to them, which stay valid
    // when this vector grows because each description has its own heap allocation.
    std::vector<std::unique_ptr<TypeInfo>> registered;
    std::vector<std::unique_ptr<TypeInfo>> builtins;
    // Registered but not yet resolved. Linked empties it only after a whole batch has succeeded.
    std::vector<TypeInfo*> unlinked;
    std::unordered_map<std::type_index, const TypeInfo*> byCppType;
    /// The same by the address of the C++ type's name, which one program gives each type once: looked up first,
    /// since hashing the name itself cost more than most of what asks (a component's Type(), every copy).
    std::unordered_map<const char*, const TypeInfo*> byCppName;
    std::map<std::string, const TypeInfo*, std::less<>> byName;
    std::map<std::string, const TypeInfo*, std::less<>> byFormerName;
    std::map<std::string, const TypeInfo*, std::less<>> builtinsByName;
    /// Lists, maps, optionals and handles made so far, by name ("List<Game.Item>"), for stored names.
    std::map<std::string, const TypeInfo*, std::less<>> containersByName;
    // The values of byName in key order, rebuilt whenever a batch is linked.
    std::vector<const TypeInfo*> sorted;
    std::vector<std::string> duplicates;  ///< C++ types that registered twice.
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

// Adding the same name for the same type again is accepted. Linked relies on this: if it throws
// halfway through a batch, the next lookup goes over names that are already in the map.
void AddName(std::map<std::string, const TypeInfo*, std::less<>>& names, const std::string& name,
             const TypeInfo& type) {
    const auto [at, added] = names.emplace(name, &type);
    if (!added && at->second != &type) {
        throw std::logic_error("both " + at->second->FullName() + " and " + type.FullName() + " claim the type name " +
                               name);
    }
}

/// Resolves bases, interfaces and names of the types added since the last lookup.
Registry& Linked() {
    Registry& registry = TheRegistry();
    // Add records duplicates instead of throwing, because an exception that escapes static
    // initialisation ends the process. The list is never cleared, so later lookups fail in the
    // same way.
    if (!registry.duplicates.empty()) {
        throw std::logic_error(registry.duplicates.front() + " registered more than once");
    }
    if (registry.unlinked.empty()) {
        return registry;
    }
    // Add has already put the whole batch into byCppType, so a derived type may stand before its
    // base here.
    for (TypeInfo* type : registry.unlinked) {
        std::string missing;
        if (!Detail::TypeAccess::Link(*type, missing)) {
            throw std::logic_error(type->FullName() + " names " + missing + " as its base or interface, but " +
                                   missing + " never registered");
        }
    }
    // Once every base of the batch is linked.
    for (TypeInfo* type : registry.unlinked) {
        Detail::TypeAccess::ListFields(*type);
    }
    for (TypeInfo* type : registry.unlinked) {
        AddName(registry.byName, type->FullName(), *type);
        for (const auto& former : type->FormerNames()) {
            AddName(registry.byFormerName, former, *type);
        }
    }
    // Reached only when nothing above threw; otherwise the batch stays queued and the next lookup
    // tries it again from the start.
    registry.unlinked.clear();
    registry.sorted.clear();
    for (const auto& [name, type] : registry.byName) {
        registry.sorted.push_back(type);
    }
    return registry;
}

std::string_view AfterLastDot(std::string_view name) {
    // Dots inside template arguments belong to the arguments.
    int depth = 0;
    // Stays 0 when there is no dot outside the brackets, which returns the whole name.
    // "Engine.Vec3" sets it to 7 and gives "Vec3"; in "List<Game.Item>" the dot is at depth 1 and
    // is passed over.
    size_t start = 0;
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '<') {
            ++depth;
        } else if (name[i] == '>') {
            --depth;
        } else if (name[i] == '.' && depth == 0) {
            start = i + 1;
        }
    }
    return name.substr(start);
}

// Makes the scalars findable by name even if no code has asked for their descriptions yet. It runs
// on the first name lookup that neither a full nor a former name answers.
void IndexBuiltinScalars(Registry& registry) {
    if (!registry.builtinsByName.empty()) {
        return;
    }
    for (const TypeInfo* type : {&TypeOf<bool>(), &TypeOf<int8_t>(), &TypeOf<uint8_t>(), &TypeOf<int16_t>(),
                                 &TypeOf<uint16_t>(), &TypeOf<int32_t>(), &TypeOf<uint32_t>(), &TypeOf<int64_t>(),
                                 &TypeOf<uint64_t>(), &TypeOf<float>(), &TypeOf<double>(), &TypeOf<std::string>()}) {
        registry.builtinsByName.emplace(type->FullName(), type);
    }
}

/// "Engine::Vec3" as "Engine.Vec3", from the compiler's mangled name.
std::string DottedName(const char* mangled);

}  // namespace

template const TypeInfo& MakeBuiltinType<bool>();
template const TypeInfo& MakeBuiltinType<int8_t>();
template const TypeInfo& MakeBuiltinType<uint8_t>();
template const TypeInfo& MakeBuiltinType<int16_t>();
template const TypeInfo& MakeBuiltinType<uint16_t>();
template const TypeInfo& MakeBuiltinType<int32_t>();
template const TypeInfo& MakeBuiltinType<uint32_t>();
template const TypeInfo& MakeBuiltinType<int64_t>();
template const TypeInfo& MakeBuiltinType<uint64_t>();
template const TypeInfo& MakeBuiltinType<float>();
template const TypeInfo& MakeBuiltinType<double>();
template const TypeInfo& MakeBuiltinType<std::string>();

// Compares bytes, so "Zed" comes before "apple".
void Detail::SortKeys(std::vector<std::string>& keys) {
    std::sort(keys.begin(), keys.end());
}

// ---------------------------------------------------------------------------------------------------------------
// Linking

bool Detail::TypeAccess::Link(TypeInfo& type, std::string& missing) {
    // Reads the registry directly: Linked is the caller, and going through it again would recurse
    // on the same unfinished batch.
    const auto& byCppType = TheRegistry().byCppType;
    if (type.baseCpp_) {
        const auto found = byCppType.find(*type.baseCpp_);
        if (found == byCppType.end()) {
            missing = DottedName(type.baseCpp_->name());
            return false;
        }
        type.base_ = found->second;
    }
    // A batch that failed earlier is linked again from the start, and without this its interfaces
    // would be listed twice. Their order must also stay that of interfacesCpp_, as Upcast pairs
    // interface i with converter i + 1.
    type.interfaces_.clear();
    for (const auto& interface : type.interfacesCpp_) {
        const auto found = byCppType.find(interface);
        if (found == byCppType.end()) {
            missing = DottedName(interface.name());
            return false;
        }
        type.interfaces_.push_back(found->second);
    }
    return true;
}

void Detail::TypeAccess::ListFields(TypeInfo& type) {
    // Collected from the type up to its root, then read backwards so that the root's fields come
    // first. The base pointers of the whole chain must be set by now, or the inherited fields
    // above the gap would be left out.
    std::vector<const TypeInfo*> chain;
    for (const TypeInfo* at = &type; at != nullptr; at = at->base_) {
        chain.push_back(at);
    }
    type.allFields_.clear();
    for (auto at = chain.rbegin(); at != chain.rend(); ++at) {
        for (const FieldInfo& field : (*at)->fields_) {
            // Points into the fields_ vector of the declaring type, so that vector must not grow
            // or be reallocated after this.
            type.allFields_.push_back(&field);
        }
    }
}

const TypeInfo& Detail::AddBuiltin(std::unique_ptr<TypeInfo> type) {
    // Indexed at once instead of being queued, so a built-in is never in byName and All() does not
    // list it.
    Registry& registry = TheRegistry();
    TypeAccess::ListFields(*type);
    // Taken before the move below. Moving the unique_ptr passes on ownership but leaves the
    // description at the same address.
    const TypeInfo& added = *type;
    registry.byCppType.emplace(added.CppType(), &added);
    registry.byCppName.emplace(added.CppType().name(), &added);
    registry.containersByName.emplace(added.FullName(), &added);
    registry.builtins.push_back(std::move(type));
    return added;
}

// ---------------------------------------------------------------------------------------------------------------
// Names

std::string Detail::FullNameOf(const std::type_info& type) {
    return DottedName(type.name());
}

namespace {
std::string DottedName(const char* mangled) {
    int status = 0;
    // The demangler allocates the result with malloc, hence the free below, which also accepts
    // null. If demangling fails, the mangled name itself is used.
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    // Types of a file's own unnamed namespace go by their plain name.
    constexpr std::string_view kAnonymous = "(anonymous namespace)::";
    // The search resumes at the same position, because the erase has moved the following text
    // there. "Game::(anonymous namespace)::Item" becomes "Game::Item" here and "Game.Item" below.
    for (size_t at = name.find(kAnonymous); at != std::string::npos; at = name.find(kAnonymous, at)) {
        name.erase(at, kAnonymous.size());
    }
    std::string dotted;
    dotted.reserve(name.size());
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            dotted += '.';
            ++i;
        } else {
            dotted += name[i];
        }
    }
    return dotted;
}
}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// TypeInfo

std::string_view TypeInfo::ShortName() const {
    // A view into fullName_, valid as long as this description.
    return AfterLastDot(fullName_);
}

bool TypeInfo::IsA(const TypeInfo& other) const {
    // The chain of bases first, without recursion: a service lookup asks this of every service, many times a
    // frame, and most types have no interfaces of their own.
    for (const TypeInfo* at = this; at != nullptr; at = at->base_) {
        if (at == &other) {
            return true;
        }
    }
    // Descriptions are compared by address here too. The recursion lets an interface match through
    // its own bases and interfaces.
    for (const TypeInfo* at = this; at != nullptr; at = at->base_) {
        for (const TypeInfo* interface : at->interfaces_) {
            if (interface->IsA(other)) {
                return true;
            }
        }
    }
    return false;
}

std::span<const FieldInfo* const> TypeInfo::AllFields() const {
    Linked();  // A type registered since the last lookup lists its fields as it is linked.
    return allFields_;
}

const FieldInfo* TypeInfo::FindField(std::string_view name) const {
    // Nearest declaration first: a derived field hides a base field of the same name, though
    // AllFields lists both.
    for (const TypeInfo* type = this; type; type = type->base_) {
        for (const auto& field : type->fields_) {
            if (field.Name() == name) {
                return &field;
            }
        }
    }
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view name) const {
    for (const auto& method : methods_) {
        if (method.Name() == name) {
            return &method;
        }
    }
    // The base is searched together with its own interfaces before this type's interfaces. The
    // method found may therefore belong to another type, and the object needs an Upcast to its
    // Owner before Invoke.
    if (base_) {
        if (const auto* found = base_->FindMethod(name)) {
            return found;
        }
    }
    for (const TypeInfo* interface : interfaces_) {
        if (const auto* found = interface->FindMethod(name)) {
            return found;
        }
    }
    return nullptr;
}

void* TypeInfo::Upcast(void* object, const TypeInfo& to) const {
    // Null comes back as null whatever the target, so a null result says "not related" only when
    // the object was not null.
    if (this == &to || object == nullptr) {
        return object;
    }
    // Slot 0 belongs to the base and the interfaces start at slot 1. Each hop runs a stored
    // converter, since with multiple inheritance a base or interface can lie at another address
    // within the object. A target reachable both ways is reached through the base.
    if (base_ && upcasts_.at(0) && base_->IsA(to)) {
        return base_->Upcast(upcasts_[0](object), to);
    }
    for (size_t i = 0; i < interfaces_.size(); ++i) {
        if (interfaces_[i]->IsA(to)) {
            return interfaces_[i]->Upcast(upcasts_.at(i + 1)(object), to);
        }
    }
    return nullptr;
}

std::unique_ptr<Object> TypeInfo::CreateObject() const {
    // Both are needed: create_ returns an untyped pointer to the concrete class, and only
    // asObject_ can turn it into an Object pointer, which may differ in address.
    if (!create_ || !asObject_) {
        return nullptr;
    }
    return std::unique_ptr<Object>(asObject_(create_()));
}

void TypeInfo::CopyFields(const void* from, void* to) const {
    if (from == to) {
        return;
    }
    // A type with a copier of its own is copied as a whole, and its fields are not visited.
    if (copy_) {
        copy_(from, to);
        return;
    }
    // Field by field, bases first. Handles are shared; whoever copies a subtree remaps them afterwards.
    for (const FieldInfo* field : AllFields()) {
        // A field's accessor expects the class that declares it, so both objects are converted to
        // that owner first. The const_cast is there only because Upcast takes a mutable pointer;
        // the source is passed on as const.
        const TypeInfo& owner = field->Owner();
        const void* source = field->Address(Upcast(const_cast<void*>(from), owner));
        void* target = field->Address(Upcast(to, owner));
        field->Type().CopyFields(source, target);
    }
}

const EnumEntry* TypeInfo::FindEnum(std::string_view name) const {
    for (const auto& entry : enumEntries_) {
        if (entry.name == name) {
            return &entry;
        }
    }
    return nullptr;
}

const EnumEntry* TypeInfo::FindEnum(int64_t value) const {
    // When two names share a value, the one listed first is returned.
    for (const auto& entry : enumEntries_) {
        if (entry.value == value) {
            return &entry;
        }
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------------------------------
// TypeRegistry

void TypeRegistry::Add(std::unique_ptr<TypeInfo> type) {
    Registry& registry = TheRegistry();
    TypeInfo& added = *type;
    // Every type of every game registers, a thousand of them, each kept for the process: their lists keep no room
    // to grow beyond what the builder put in.
    added.fields_.shrink_to_fit();
    added.methods_.shrink_to_fit();
    added.upcasts_.shrink_to_fit();
    added.attributes_.shrink_to_fit();
    // The map keeps the first description of a C++ type. A second one is still stored and queued,
    // but the next Linked call throws before it is linked.
    if (!registry.byCppType.emplace(added.CppType(), &added).second) {
        registry.duplicates.push_back(added.FullName());
    }
    registry.byCppName.emplace(added.CppType().name(), &added);
    registry.unlinked.push_back(&added);
    registry.registered.push_back(std::move(type));
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    Registry& registry = Linked();
    // A current name wins over a former one. The two live in separate maps, so a type may take a
    // name that another type used to have without a clash being reported.
    if (const auto found = registry.byName.find(name); found != registry.byName.end()) {
        return found->second;
    }
    if (const auto found = registry.byFormerName.find(name); found != registry.byFormerName.end()) {
        return found->second;
    }
    IndexBuiltinScalars(registry);
    if (const auto found = registry.builtinsByName.find(name); found != registry.builtinsByName.end()) {
        return found->second;
    }
    // Finds only containers whose description has already been made; the name alone does not
    // create one.
    if (const auto found = registry.containersByName.find(name); found != registry.containersByName.end()) {
        return found->second;
    }
    return nullptr;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) {
    Registry& registry = Linked();
    if (const auto named = registry.byCppName.find(type.name()); named != registry.byCppName.end()) {
        return named->second;
    }
    // A description of the type made by another part of the program, with a name of its own.
    const auto found = registry.byCppType.find(type);
    return found == registry.byCppType.end() ? nullptr : found->second;
}

std::span<const TypeInfo* const> TypeRegistry::All() {
    // The span views the sorted list, which is rebuilt when newly added types are linked, so do
    // not keep it across later registrations.
    return Linked().sorted;
}

std::vector<const TypeInfo*> TypeRegistry::Derived(const TypeInfo& base, bool includeAbstract) {
    std::vector<const TypeInfo*> derived;
    for (const TypeInfo* type : Linked().sorted) {
        // The base itself is included when it passes the abstract test. Built-ins never appear, as
        // they are not in the sorted list.
        if (type->IsA(base) && (includeAbstract || !type->IsAbstract())) {
            derived.push_back(type);
        }
    }
    return derived;
}

std::unique_ptr<Object> TypeRegistry::Create(std::string_view name, const TypeInfo& expected) {
    const TypeInfo* type = Find(name);
    // Tested before anything is constructed, so a name of the wrong type never runs a constructor.
    // Former names work here as well, because Find resolves them.
    if (type == nullptr || type->Kind() != TypeKind::Class || type->IsAbstract() || !type->IsA(expected)) {
        return nullptr;
    }
    return type->CreateObject();
}

const TypeInfo& Detail::FindOrThrow(std::type_index type) {
    const TypeInfo* found = TypeRegistry::Find(type);
    if (found == nullptr) {
        throw std::logic_error(DottedName(type.name()) + " never registered its type");
    }
    return *found;
}

}  // namespace Engine

// The engine's own value types and the root of its objects.
ENGINE_TYPE(Engine::Object, Engine::NoBase);
// Each name in FIELDS is both the member and the text it is looked up by, so renaming a member
// also changes its registered name.
ENGINE_TYPE(Engine::Vec2, Engine::NoBase, FIELDS(x, y));
ENGINE_TYPE(Engine::Vec2Int, Engine::NoBase, FIELDS(x, y));
ENGINE_TYPE(Engine::Vec3, Engine::NoBase, FIELDS(x, y, z));
ENGINE_TYPE(Engine::Vec4, Engine::NoBase, FIELDS(x, y, z, w));
ENGINE_TYPE(Engine::Quat, Engine::NoBase, FIELDS(x, y, z, w));
ENGINE_TYPE(Engine::Rect, Engine::NoBase, FIELDS(x, y, width, height));
ENGINE_TYPE(Engine::Bounds, Engine::NoBase, FIELDS(center, extents));
