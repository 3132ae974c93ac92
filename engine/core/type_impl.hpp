/*
 * Builds TypeInfo descriptions from C++ types and hands them to the registry. Built-in types are
 * described on demand: TypeOf sends them to MakeBuiltinType, which fills in one set of accessors
 * per kind and keeps the result for good. Registered classes go through Define, which runs the
 * caller's function on a TypeBuilder, takes the finished description and adds it to TypeRegistry;
 * enums go through DefineEnum. Bases and interfaces are recorded by C++ type index and resolved
 * later by TypeAccess::Link, so a class may register before its base. TypeInfo, TypeBuilder and
 * TypeRegistry must be declared before this header is read.
 */
#pragma once
// The templates behind type registration: built-in descriptions, the builder and the static registrars. Kept to
// what a registering file needs, so that registration stays cheap to compile.

#include <stdexcept>
#include <tuple>
#include <typeinfo>

namespace Engine {

/// What a class that no layer above knows about keeps in TypeInfo::HookTraits. Components overload it (found by
/// argument-dependent lookup where the class registers).
constexpr uint8_t EngineHookTraits(const volatile void*) {
    // An overload taking a pointer to a base class wins over this one, because C++ ranks
    // conversion to a base above conversion to a void pointer.
    return 0;
}

namespace Detail {

/// The registry's private side of a description: the links it fills in once every type has registered.
struct TypeAccess {
    static void SetBase(TypeInfo& type, std::type_index base) { type.baseCpp_ = base; }
    // Both lists grow together: the upcast at position i + 1 belongs to interface i, because the
    // builder's constructor has already put the base's upcast in slot 0.
    static void AddInterface(TypeInfo& type, std::type_index interface, std::function<void*(void*)> upcast) {
        type.interfacesCpp_.push_back(interface);
        type.upcasts_.push_back(std::move(upcast));
    }
    /// Resolves the bases and interfaces of `type`; false (and the missing name in `missing`) when one of them
    /// never registered.
    static bool Link(TypeInfo& type, std::string& missing);
    /// Lists the fields of `type` and its bases, once they are all linked.
    static void ListFields(TypeInfo& type);

    template <class E>
    ENGINE_STARTUP_CODE static std::unique_ptr<TypeInfo> MakeEnum(std::vector<EnumEntry> entries) {
        using U = std::underlying_type_t<E>;
        std::unique_ptr<TypeInfo> info(new TypeInfo(typeid(E)));
        info->kind_ = TypeKind::Enum;
        info->fullName_ = FullNameOf(typeid(E));
        info->size_ = sizeof(E);
        info->signed_ = std::is_signed_v<U>;
        info->getInteger_ = [](const void* a) { return static_cast<int64_t>(*static_cast<const E*>(a)); };
        // The cast through U narrows silently: 300 stored in an enum over uint8_t becomes 44.
        // Callers check the value first, as ToEnum does by accepting listed entries only.
        info->setInteger_ = [](void* a, int64_t v) { *static_cast<E*>(a) = static_cast<E>(static_cast<U>(v)); };
        info->copy_ = [](const void* from, void* to) { *static_cast<E*>(to) = *static_cast<const E*>(from); };
        info->enumEntries_ = std::move(entries);
        return info;
    }
};

/// Keeps a built-in description for the life of the process and indexes it by its C++ type.
const TypeInfo& AddBuiltin(std::unique_ptr<TypeInfo> type);

template <class T>
inline constexpr bool IsScalar =
    std::is_same_v<T, bool> || std::is_integral_v<T> || std::is_floating_point_v<T> || std::is_same_v<T, std::string>;

// Decides the route in TypeOf: a type that matches here is described on the spot, while one that
// doesn't must have been registered.
template <class T>
inline constexpr bool IsBuiltin =
    IsScalar<T> || IsVector<T>::value || IsStringMap<T>::value || IsOptional<T>::value || IsRef<T>::value;

// The width is left out at four bytes: int32_t gives "int", uint8_t gives "uint8" and int64_t
// gives "int64".
template <class T>
std::string IntegerName() {
    std::string name = std::is_signed_v<T> ? "int" : "uint";
    if constexpr (sizeof(T) != 4) {
        name += std::to_string(sizeof(T) * 8);
    }
    return name;
}

// Both addresses must hold a live T, since this assigns and doesn't construct; a string or vector
// target releases its old content properly.
template <class T>
void CopyByAssignment(const void* from, void* to) {
    *static_cast<T*>(to) = *static_cast<const T*>(from);
}

template <class T>
struct RefElement;
template <class E>
struct RefElement<Ref<E>> {
    using Type = E;
};

template <class T>
Object* RefTarget(const void* ref) {
    using E = typename RefElement<T>::Type;
    E* target = static_cast<const T*>(ref)->Get();
    // A class derived from Object converts at compile time, and null stays null. An interface that
    // doesn't derive from it needs the cross-cast, which finds the Object part of the complete
    // object or gives null when there is none.
    if constexpr (std::is_base_of_v<Object, E>) {
        return target;
    } else {
        return target ? dynamic_cast<Object*>(target) : nullptr;
    }
}

// Null empties the handle and counts as success. An object that is not an E returns false and
// leaves the handle as it was, so the caller can report the mismatch.
template <class T>
bool SetRefTarget(void* ref, Object* target) {
    using E = typename RefElement<T>::Type;
    if (target == nullptr) {
        *static_cast<T*>(ref) = T();
        return true;
    }
    E* cast = dynamic_cast<E*>(target);
    if (cast == nullptr) {
        return false;
    }
    *static_cast<T*>(ref) = T(cast);
    return true;
}

void SortKeys(std::vector<std::string>& keys);

template <class T>
std::vector<std::string> KeysOf(const void* map) {
    std::vector<std::string> keys;
    for (const auto& entry : *static_cast<const T*>(map)) {
        keys.push_back(entry.first);
    }
    // A std::map already iterates in the order of its own comparator, so its keys are kept as they
    // come; the test passes for a std::map with any comparator or allocator.
    if constexpr (!std::is_same_v<T, std::map<std::string, typename T::mapped_type, typename T::key_compare,
                                              typename T::allocator_type>>) {
        SortKeys(keys);  // Unordered maps still list in a stable order.
    }
    return keys;
}

}  // namespace Detail

/// Describes a built-in type once: scalars, strings, lists, string-keyed maps, optionals and handles.
template <class T>
const TypeInfo& MakeBuiltinType() {
    // The static makes the lambda run once per T, even with several threads. If it throws, for
    // instance because an element type has not registered, C++ leaves the static unset and the
    // next call tries again.
    static const TypeInfo& made = []() -> const TypeInfo& {
        std::unique_ptr<TypeInfo> info(new TypeInfo(typeid(T)));
        info->size_ = sizeof(T);
        info->copy_ = &Detail::CopyByAssignment<T>;
        if constexpr (std::is_same_v<T, bool>) {
            info->kind_ = TypeKind::Bool;
            info->fullName_ = "bool";
            info->getInteger_ = [](const void* a) -> int64_t { return *static_cast<const bool*>(a) ? 1 : 0; };
            info->setInteger_ = [](void* a, int64_t v) { *static_cast<bool*>(a) = v != 0; };
        } else if constexpr (std::is_integral_v<T>) {
            info->kind_ = TypeKind::Integer;
            info->fullName_ = Detail::IntegerName<T>();
            info->signed_ = std::is_signed_v<T>;
            info->getInteger_ = [](const void* a) { return static_cast<int64_t>(*static_cast<const T*>(a)); };
            // Keeps only the low bits that fit T, with no range check; ToInteger calls Fits before
            // it gets here.
            info->setInteger_ = [](void* a, int64_t v) { *static_cast<T*>(a) = static_cast<T>(v); };
            // Integers can be read as reals but get no setter for them. Above 2^53 an int64_t may
            // round.
            info->getReal_ = [](const void* a) { return static_cast<double>(*static_cast<const T*>(a)); };
        } else if constexpr (std::is_floating_point_v<T>) {
            info->kind_ = TypeKind::Real;
            info->fullName_ = sizeof(T) == 4 ? "float" : "double";
            info->signed_ = true;
            info->getReal_ = [](const void* a) { return static_cast<double>(*static_cast<const T*>(a)); };
            info->setReal_ = [](void* a, double v) { *static_cast<T*>(a) = static_cast<T>(v); };
        } else if constexpr (std::is_same_v<T, std::string>) {
            info->kind_ = TypeKind::String;
            info->fullName_ = "string";
        } else if constexpr (Detail::IsVector<T>::value) {
            using E = typename T::value_type;
            static_assert(!std::is_same_v<E, bool>, "a list of flags cannot be reached by address; use uint8_t");
            info->kind_ = TypeKind::List;
            info->element_ = &TypeOf<E>;
            // Naming the list describes its element first, so nested lists build from the inside
            // out: a vector of vectors of int32_t becomes "List<List<int>>".
            info->fullName_ = "List<" + TypeOf<E>().FullName() + ">";
            info->listSize_ = [](const void* l) { return static_cast<const T*>(l)->size(); };
            info->listResize_ = [](void* l, size_t n) { static_cast<T*>(l)->resize(n); };
            // An index past the end throws std::out_of_range. The address is good only until the
            // list is resized, as the elements may move.
            info->listAt_ = [](void* l, size_t i) -> void* { return &static_cast<T*>(l)->at(i); };
        } else if constexpr (Detail::IsStringMap<T>::value) {
            using E = typename T::mapped_type;
            info->kind_ = TypeKind::Map;
            info->element_ = &TypeOf<E>;
            info->fullName_ = "Map<" + TypeOf<E>().FullName() + ">";
            info->mapKeys_ = &Detail::KeysOf<T>;
            // Asking for an absent key inserts a default element under it, so this suits writing;
            // to read without changing the map, take the keys from mapKeys_.
            info->mapAt_ = [](void* m, const std::string& key) -> void* { return &(*static_cast<T*>(m))[key]; };
        } else if constexpr (Detail::IsOptional<T>::value) {
            using E = typename T::value_type;
            info->kind_ = TypeKind::Optional;
            info->element_ = &TypeOf<E>;
            info->fullName_ = "Optional<" + TypeOf<E>().FullName() + ">";
            info->optionalHas_ = [](const void* o) { return static_cast<const T*>(o)->has_value(); };
            // Returns the present value untouched and creates a default one only when the optional
            // is empty. ToVariantResult relies on this to reach a value it already knows is there.
            info->optionalEmplace_ = [](void* o) -> void* {
                auto& optional = *static_cast<T*>(o);
                return optional ? &*optional : &optional.emplace();
            };
            info->optionalReset_ = [](void* o) { static_cast<T*>(o)->reset(); };
        } else {
            using E = typename Detail::RefElement<T>::Type;
            info->kind_ = TypeKind::Ref;
            info->element_ = &TypeOf<E>;
            // The target class is looked up here for its name, so it must have registered before
            // its handle type is first described.
            info->fullName_ = "Ref<" + TypeOf<E>().FullName() + ">";
            info->refGet_ = &Detail::RefTarget<T>;
            info->refSet_ = &Detail::SetRefTarget<T>;
        }
        return Detail::AddBuiltin(std::move(info));
    }();
    return made;
}

// The scalars are described once, in the registry's own file.
extern template const TypeInfo& MakeBuiltinType<bool>();
extern template const TypeInfo& MakeBuiltinType<int8_t>();
extern template const TypeInfo& MakeBuiltinType<uint8_t>();
extern template const TypeInfo& MakeBuiltinType<int16_t>();
extern template const TypeInfo& MakeBuiltinType<uint16_t>();
extern template const TypeInfo& MakeBuiltinType<int32_t>();
extern template const TypeInfo& MakeBuiltinType<uint32_t>();
extern template const TypeInfo& MakeBuiltinType<int64_t>();
extern template const TypeInfo& MakeBuiltinType<uint64_t>();
extern template const TypeInfo& MakeBuiltinType<float>();
extern template const TypeInfo& MakeBuiltinType<double>();
extern template const TypeInfo& MakeBuiltinType<std::string>();

// Const and volatile are dropped first, so const int32_t and int32_t share one description. For
// registered types a failed lookup throws before the pointer is set, so a later call looks again.
template <class T>
const TypeInfo& TypeOf() {
    using U = std::remove_cv_t<T>;
    if constexpr (Detail::IsBuiltin<U>) {
        return MakeBuiltinType<U>();
    } else {
        // Looked up on first use: registration order across files is unknown, so nothing is cached before.
        static const TypeInfo* found = nullptr;
        if (found == nullptr) {
            found = &Detail::FindOrThrow(typeid(U));
        }
        return *found;
    }
}

template <class T>
bool TypeInfo::IsA() const {
    // Found once, as TypeOf does: each lookup hashed the type's name, which cost more than the walk up the bases.
    static const TypeInfo* other = nullptr;
    if (other == nullptr) {
        // A T that isn't registered yet leaves the pointer null: the answer is false for now, and
        // the next call searches again.
        other = TypeRegistry::Find(std::type_index(typeid(T)));
    }
    return other != nullptr && IsA(*other);
}

// The dynamic cast also matches classes derived from A. The first match in order of addition wins,
// and the pointer stays owned by the field.
template <class A>
const A* FieldInfo::FindAttribute() const {
    for (const auto& attribute : attributes_) {
        if (const auto* found = dynamic_cast<const A*>(attribute.get())) {
            return found;
        }
    }
    return nullptr;
}

template <class A>
const A* TypeInfo::FindAttribute(bool inherited) const {
    // Walks from the type itself towards its root, so the nearest attribute hides one of the same
    // kind on a base. Without `inherited` the loop ends after the first type.
    for (const TypeInfo* type = this; type != nullptr; type = inherited ? type->base_ : nullptr) {
        for (const auto& attribute : type->attributes_) {
            if (const auto* found = dynamic_cast<const A*>(attribute.get())) {
                return found;
            }
        }
    }
    return nullptr;
}

template <class T>
TypeBuilder<T>::TypeBuilder(TypeKind kind, const TypeInfo* base, std::function<void*(void*)> toBase)
    : info_(new TypeInfo(typeid(T))) {
    info_->kind_ = kind;
    info_->fullName_ = Detail::FullNameOf(typeid(T));
    info_->size_ = sizeof(T);
    // Only the pointer's type matters here: it picks the overload at compile time, so no T is
    // needed.
    info_->hookTraits_ = EngineHookTraits(static_cast<T*>(nullptr));
    info_->base_ = base;
    info_->upcasts_.push_back(std::move(toBase));  // Slot 0 is the base's, empty for a root.
    {
        // Abstract classes and those without a usable default constructor or destructor would not
        // compile below, so they are left without create_ and destroy_.
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T> && std::is_destructible_v<T>) {
            info_->create_ = []() -> void* { return new T(); };
            // The address must be that of the T itself, as create_ returned it; a pointer to one
            // of its bases may differ under multiple inheritance.
            info_->destroy_ = [](void* object) { delete static_cast<T*>(object); };
        }
        if constexpr (std::is_base_of_v<Object, T>) {
            // The cast goes through T because the Object part may lie at an offset, which a direct
            // cast from void* would miss.
            info_->asObject_ = [](void* object) -> Object* { return static_cast<T*>(object); };
        }
        // Plain values copy as a whole; classes copy field by field (see CopyFields).
        if constexpr (!std::is_polymorphic_v<T> && std::is_copy_assignable_v<T>) {
            info_->copy_ = &Detail::CopyByAssignment<T>;
        }
    }
}

// Replaces the name the constructor derived from the C++ type.
template <class T>
TypeBuilder<T>& TypeBuilder<T>::Name(std::string fullName) {
    info_->fullName_ = std::move(fullName);
    return *this;
}

template <class T>
TypeBuilder<T>& TypeBuilder<T>::Former(std::string formerName) {
    info_->formerNames_.push_back(std::move(formerName));
    return *this;
}

// Drops the factories the constructor may have set, so an interface can't be created through its
// description even if T happens to be constructible.
template <class T>
TypeBuilder<T>& TypeBuilder<T>::Interface() {
    info_->interface_ = true;
    info_->create_ = nullptr;
    info_->destroy_ = nullptr;
    return *this;
}

// Adds the interfaces in the order given: Implements<A, B> on a new builder fills upcast slots 1
// and 2. Each upcast goes through T first, so the compiler applies the right offset for that
// interface.
template <class T>
template <class... Interfaces>
TypeBuilder<T>& TypeBuilder<T>::Implements() {
    (Detail::TypeAccess::AddInterface(
         *info_, typeid(Interfaces),
         [](void* object) -> void* { return static_cast<Interfaces*>(static_cast<T*>(object)); }),
     ...);
    return *this;
}

// The field must already have been added, since the search covers only the fields known so far; an
// unknown name throws std::logic_error.
template <class T>
template <class... A>
TypeBuilder<T>& TypeBuilder<T>::FieldAttributes(std::string_view name, A... attributes) {
    for (auto& field : info_->fields_) {
        if (field.name_ == name) {
            (field.attributes_.push_back(std::make_shared<const A>(std::move(attributes))), ...);
            return *this;
        }
    }
    throw std::logic_error(info_->fullName_ + " gives attributes to " + std::string(name) +
                           ", which is not one of its fields");
}

// Replaces the whole list, so a second call discards the entries of the first.
template <class T>
TypeBuilder<T>& TypeBuilder<T>::Enum(std::vector<EnumEntry> entries) {
    info_->enumEntries_ = std::move(entries);
    return *this;
}

namespace Detail {

// B is the registered base, or NoBase for a root. A wrong base stops the build instead of giving a
// bad cast at run time.
template <class T, class B>
bool Define(void (*define)(TypeBuilder<T>&)) {
    static_assert(!std::is_enum_v<T>, "register enums with ENGINE_ENUM");
    std::function<void*(void*)> toBase;
    if constexpr (!std::is_same_v<B, NoBase>) {
        static_assert(std::is_base_of_v<B, T>, "the registered base must be a base of the class");
        toBase = [](void* object) -> void* { return static_cast<B*>(static_cast<T*>(object)); };
    }
    // Anything polymorphic or derived from Object is a class; a plain struct is a value.
    constexpr bool isClass = std::is_polymorphic_v<T> || std::is_base_of_v<Object, T>;
    // The base is passed as null because it may not have registered yet; SetBase below records its
    // type index for linking.
    TypeBuilder<T> builder(isClass ? TypeKind::Class : TypeKind::Value, nullptr, std::move(toBase));
    define(builder);
    auto info = builder.Finish();
    if constexpr (!std::is_same_v<B, NoBase>) {
        TypeAccess::SetBase(*info, typeid(B));
    }
    TypeRegistry::Add(std::move(info));
    return true;
}

template <class E>
bool DefineEnum(std::vector<EnumEntry> (*entries)()) {
    static_assert(std::is_enum_v<E>, "ENGINE_ENUM registers enums only");
    TypeRegistry::Add(TypeAccess::MakeEnum<E>(entries()));
    return true;
}

}  // namespace Detail

}  // namespace Engine
