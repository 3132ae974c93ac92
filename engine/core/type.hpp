#pragma once
// The one type registry. Scene files, copying, the framework's JSON serializer, the bridge and service discovery
// all read it: full and former names, bases and interfaces, attributes, fields, callable methods, enum names and
// creation by name. A class registers in one statement beside its code:
//
//     ENGINE_TYPE(ExamplePad, Engine::Component, FIELDS(push, darkSeconds, glow));
//     ENGINE_TYPE(SoundService, Vantorel::CoreService, INTERFACES(ISoundService), ATTRIBUTES(Required{...}));
//     ENGINE_ENUM(Shape, Box, Sphere);
//
// Registered fields must be reachable from namespace scope (public). Listing order is by full name, so it never
// depends on link order.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/core/macros.hpp"
#include "engine/core/object.hpp"

namespace Engine {

class TypeInfo;
namespace Detail {
struct TypeAccess;
}

/// Base of the attributes that classes and fields carry. Look them up by their class.
struct Attribute {
    virtual ~Attribute() = default;
};

/// A loosely typed value: arguments of callable methods, authored event arguments, bridge values.
using Variant = std::variant<std::monostate, bool, int64_t, double, std::string, Ref<Object>>;

enum class TypeKind : uint8_t {
    Void,
    Bool,
    Integer,  ///< Any width; see `TypeInfo::Size` and `IsSigned`.
    Real,     ///< float or double.
    String,
    Enum,
    Value,  ///< A struct copied by value (vectors, colours, plain data): its fields are its content.
    Class,  ///< An object with identity, created on the heap (components, services, configuration nodes).
    List,   ///< std::vector of an element type.
    Map,    ///< std::map or std::unordered_map from string to a value type.
    Ref,    ///< Ref<T> to an `Object`.
    Optional,
};

struct EnumEntry {
    std::string name;
    int64_t value;
};

class FieldInfo {
public:
    std::string_view Name() const { return name_; }
    const TypeInfo& Type() const { return type_(); }
    /// `object` points at an instance of the class that declares the field.
    void* Address(void* object) const { return address_(object); }
    const void* Address(const void* object) const { return address_(const_cast<void*>(object)); }
    const TypeInfo& Owner() const { return *owner_; }

    template <class A>
    const A* FindAttribute() const;
    std::span<const std::shared_ptr<const Attribute>> Attributes() const { return attributes_; }

private:
    template <class T>
    friend class TypeBuilder;

    std::string name_;
    const TypeInfo& (*type_)() = nullptr;
    std::function<void*(void*)> address_;
    const TypeInfo* owner_ = nullptr;
    std::vector<std::shared_ptr<const Attribute>> attributes_;
};

class MethodInfo {
public:
    std::string_view Name() const { return name_; }
    size_t ParameterCount() const { return parameterCount_; }
    /// The class that declares the method; `Invoke` wants a pointer to it (see `TypeInfo::Upcast`).
    const TypeInfo& Owner() const { return *owner_; }
    /// Calls the method on an instance of the declaring class. Arguments are converted to the parameter types;
    /// a wrong count or an unconvertible argument throws std::invalid_argument.
    Variant Invoke(void* object, std::span<const Variant> arguments) const { return invoke_(object, arguments); }

private:
    template <class T>
    friend class TypeBuilder;

    std::string name_;
    const TypeInfo* owner_ = nullptr;
    size_t parameterCount_ = 0;
    std::function<Variant(void*, std::span<const Variant>)> invoke_;
};

/// What the registry knows about one type.
class TypeInfo {
public:
    TypeInfo(const TypeInfo&) = delete;
    TypeInfo& operator=(const TypeInfo&) = delete;

    TypeKind Kind() const { return kind_; }
    /// Namespace and name joined by dots: "Vantorel.Localization.Label". Built-in types: "bool", "int", "float"...
    const std::string& FullName() const { return fullName_; }
    /// The name after the last dot.
    std::string_view ShortName() const;
    std::span<const std::string> FormerNames() const { return formerNames_; }
    std::type_index CppType() const { return cppType_; }
    size_t Size() const { return size_; }
    bool IsSigned() const { return signed_; }
    bool IsAbstract() const { return !create_; }
    bool IsInterface() const { return interface_; }
    /// Bits a layer above keeps about the class, read off its declarations when it registers (for components,
    /// the hooks it does not override).
    uint8_t HookTraits() const { return hookTraits_; }

    const TypeInfo* Base() const { return base_; }
    std::span<const TypeInfo* const> Interfaces() const { return interfaces_; }
    /// This type, one of its bases or one of their interfaces is `other`.
    bool IsA(const TypeInfo& other) const;
    template <class T>
    bool IsA() const;

    /// Own fields, in registration order.
    std::span<const FieldInfo> OwnFields() const { return fields_; }
    /// Fields of the root base first, then down to this type's own. Listed once, as the type is linked to its
    /// bases: content and copies ask for it for every value they set.
    std::span<const FieldInfo* const> AllFields() const;
    const FieldInfo* FindField(std::string_view name) const;  ///< Searches the bases too.
    std::span<const MethodInfo> OwnMethods() const { return methods_; }
    const MethodInfo* FindMethod(std::string_view name) const;  ///< Searches the bases too.

    std::span<const std::shared_ptr<const Attribute>> Attributes() const { return attributes_; }
    template <class A>
    const A* FindAttribute(bool inherited = true) const;

    /// Converts a pointer to this type into a pointer to `to`: itself, a base or an interface of it or of its
    /// bases. Null when this type is not a `to`.
    void* Upcast(void* object, const TypeInfo& to) const;

    // Creation. Class kinds only: a new heap object, or null for an abstract type.
    std::unique_ptr<Object> CreateObject() const;
    void* CreateRaw() const { return create_ ? create_() : nullptr; }
    void DestroyRaw(void* object) const { destroy_(object); }
    /// Copies the authored fields of `from` into `to`, both of this type.
    void CopyFields(const void* from, void* to) const;

    // Enums
    std::span<const EnumEntry> EnumEntries() const { return enumEntries_; }
    const EnumEntry* FindEnum(std::string_view name) const;
    const EnumEntry* FindEnum(int64_t value) const;
    int64_t GetEnumValue(const void* address) const { return getInteger_(address); }
    void SetEnumValue(void* address, int64_t value) const { setInteger_(address, value); }

    // Lists, maps, optionals and refs share the element type.
    const TypeInfo& Element() const { return element_(); }
    size_t ListSize(const void* list) const { return listSize_(list); }
    void ListResize(void* list, size_t size) const { listResize_(list, size); }
    void* ListAt(void* list, size_t index) const { return listAt_(list, index); }
    std::vector<std::string> MapKeys(const void* map) const { return mapKeys_(map); }
    void* MapAt(void* map, const std::string& key) const { return mapAt_(map, key); }  ///< Inserts when missing.
    bool OptionalHasValue(const void* optional) const { return optionalHas_(optional); }
    /// The held value, made first when there is none.
    void* OptionalEmplace(void* optional) const { return optionalEmplace_(optional); }
    void OptionalReset(void* optional) const { optionalReset_(optional); }
    Object* RefGet(const void* ref) const { return refGet_(ref); }
    /// False when `target` is not of the element type.
    bool RefSet(void* ref, Object* target) const { return refSet_(ref, target); }

    // Scalars, through their address.
    int64_t GetInteger(const void* address) const { return getInteger_(address); }
    void SetInteger(void* address, int64_t value) const { setInteger_(address, value); }
    double GetReal(const void* address) const { return getReal_(address); }
    void SetReal(void* address, double value) const { setReal_(address, value); }

private:
    template <class T>
    friend class TypeBuilder;
    template <class T>
    friend const TypeInfo& MakeBuiltinType();
    friend class TypeRegistry;
    friend struct Detail::TypeAccess;

    explicit TypeInfo(std::type_index cppType) : cppType_(cppType) {}

    TypeKind kind_ = TypeKind::Void;
    std::string fullName_;
    std::vector<std::string> formerNames_;
    std::type_index cppType_;
    size_t size_ = 0;
    uint8_t hookTraits_ = 0;
    bool signed_ = false;
    bool interface_ = false;
    const TypeInfo* base_ = nullptr;
    std::vector<const TypeInfo*> interfaces_;
    // The base and interfaces by C++ type, linked to their descriptions once every type has registered, so that
    // registration never depends on the order of static initialisation.
    std::optional<std::type_index> baseCpp_;
    std::vector<std::type_index> interfacesCpp_;
    std::vector<std::function<void*(void*)>> upcasts_;  ///< Base first, then the interfaces, in order.
    std::vector<FieldInfo> fields_;
    std::vector<const FieldInfo*> allFields_;  ///< The bases' fields and then `fields_`, set when linked.
    std::vector<MethodInfo> methods_;
    std::vector<std::shared_ptr<const Attribute>> attributes_;
    std::vector<EnumEntry> enumEntries_;
    void* (*create_)() = nullptr;
    void (*destroy_)(void*) = nullptr;
    std::function<Object*(void*)> asObject_;
    std::function<void(const void*, void*)> copy_;
    const TypeInfo& (*element_)() = nullptr;
    size_t (*listSize_)(const void*) = nullptr;
    void (*listResize_)(void*, size_t) = nullptr;
    void* (*listAt_)(void*, size_t) = nullptr;
    std::vector<std::string> (*mapKeys_)(const void*) = nullptr;
    void* (*mapAt_)(void*, const std::string&) = nullptr;
    bool (*optionalHas_)(const void*) = nullptr;
    void* (*optionalEmplace_)(void*) = nullptr;
    void (*optionalReset_)(void*) = nullptr;
    Object* (*refGet_)(const void*) = nullptr;
    bool (*refSet_)(void*, Object*) = nullptr;
    int64_t (*getInteger_)(const void*) = nullptr;
    void (*setInteger_)(void*, int64_t) = nullptr;
    double (*getReal_)(const void*) = nullptr;
    void (*setReal_)(void*, double) = nullptr;
};

/// Every registered type.
class TypeRegistry {
public:
    /// By full name, or by a former name. Null when unknown.
    static const TypeInfo* Find(std::string_view name);
    /// By the C++ type. Null when it never registered.
    static const TypeInfo* Find(std::type_index type);
    /// Sorted by full name.
    static std::span<const TypeInfo* const> All();
    /// Types that are `base` or derive from it (or implement it), sorted by full name.
    static std::vector<const TypeInfo*> Derived(const TypeInfo& base, bool includeAbstract = false);
    /// A new instance of the named class, or null when the name is unknown, abstract or not `expected`.
    static std::unique_ptr<Object> Create(std::string_view name, const TypeInfo& expected);

    static void Add(std::unique_ptr<TypeInfo> type);
};

/// The registered (or built-in) type of T. Throws std::logic_error when T never registered.
template <class T>
const TypeInfo& TypeOf();

struct NoBase {};

// ---------------------------------------------------------------------------------------------------------------
// Registration machinery. Read the examples at the top rather than this.

namespace Detail {
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsStringMap : std::false_type {};
template <class V, class C, class A>
struct IsStringMap<std::map<std::string, V, C, A>> : std::true_type {};
template <class V, class H, class E, class A>
struct IsStringMap<std::unordered_map<std::string, V, H, E, A>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};

std::string FullNameOf(const std::type_info& type);
const TypeInfo& FindOrThrow(std::type_index type);
Variant ToVariantResult(const TypeInfo& type, const void* value);
void FromVariant(const Variant& value, const TypeInfo& type, void* target);  ///< Throws std::invalid_argument.
/// The real number a text is as FromVariant reads it into a real (spaces around it and a leading '+' allowed);
/// none when it is no number.
std::optional<double> ParseReal(std::string_view text);

template <class P>
struct MemberOf;
template <class M, class C>
struct MemberOf<M C::*> {
    using Type = M;
};
/// The plain signature of a member function, const or not.
template <class P>
struct MethodOf;
template <class R, class C, class... P>
struct MethodOf<R (C::*)(P...)> {
    using Signature = R(P...);
};
template <class R, class C, class... P>
struct MethodOf<R (C::*)(P...) const> {
    using Signature = R(P...);
};

template <class T>
struct ArgumentSlot {
    std::decay_t<T> value{};
};

template <class T>
Variant ResultToVariant(T&& value) {
    using V = std::decay_t<T>;
    return ToVariantResult(TypeOf<V>(), &value);
}
}  // namespace Detail

/// Builds a type's description. Use the clauses of ENGINE_TYPE rather than calling it yourself.
template <class T>
class TypeBuilder {
public:
    ENGINE_STARTUP_CODE TypeBuilder(TypeKind kind, const TypeInfo* base, std::function<void*(void*)> toBase);

    TypeBuilder& Fields() { return *this; }
    TypeBuilder& Methods() { return *this; }
    ENGINE_STARTUP_CODE TypeBuilder& Name(std::string fullName);
    ENGINE_STARTUP_CODE TypeBuilder& Former(std::string formerName);
    ENGINE_STARTUP_CODE TypeBuilder& Interface();

    template <class... Interfaces>
    ENGINE_STARTUP_CODE TypeBuilder& Implements();

    template <class... A>
    ENGINE_STARTUP_CODE TypeBuilder& Attributes(A... attributes) {
        (info_->attributes_.push_back(std::make_shared<const A>(std::move(attributes))), ...);
        return *this;
    }

    template <class M>
    ENGINE_STARTUP_CODE TypeBuilder& Field(std::string_view name, M T::* member) {
        FieldInfo field;
        field.name_ = std::string(name);
        field.type_ = &TypeOf<M>;
        field.address_ = [member](void* object) -> void* { return &(static_cast<T*>(object)->*member); };
        field.owner_ = info_.get();
        info_->fields_.push_back(std::move(field));
        return *this;
    }

    template <class... A>
    ENGINE_STARTUP_CODE TypeBuilder& FieldAttributes(std::string_view name, A... attributes);

    /// A field given as a template argument: its accessor is a plain function, cheaper to compile.
    template <auto member>
    ENGINE_STARTUP_CODE TypeBuilder& Field(std::string_view name) {
        using M = typename Detail::MemberOf<decltype(member)>::Type;
        FieldInfo field;
        field.name_ = std::string(name);
        field.type_ = &TypeOf<M>;
        field.address_ = &FieldAddress<member>;
        field.owner_ = info_.get();
        info_->fields_.push_back(std::move(field));
        return *this;
    }

    /// A method given as a template argument; it may be declared by a base.
    template <auto method>
    ENGINE_STARTUP_CODE TypeBuilder& Method(std::string_view name) {
        return AddFixedMethod<method>(name,
                                      static_cast<typename Detail::MethodOf<decltype(method)>::Signature*>(nullptr));
    }

    template <class R, class... P>
    ENGINE_STARTUP_CODE TypeBuilder& Method(std::string_view name, R (T::*method)(P...)) {
        return AddMethod<R, P...>(name, [method](T& self, auto&&... args) { return (self.*method)(args...); });
    }
    template <class R, class... P>
    ENGINE_STARTUP_CODE TypeBuilder& Method(std::string_view name, R (T::*method)(P...) const) {
        return AddMethod<R, P...>(name, [method](T& self, auto&&... args) { return (self.*method)(args...); });
    }

    TypeBuilder& Enum(std::vector<EnumEntry> entries);

    std::unique_ptr<TypeInfo> Finish() { return std::move(info_); }

private:
    template <class R, class... P, class Call>
    ENGINE_STARTUP_CODE TypeBuilder& AddMethod(std::string_view name, Call call) {
        MethodInfo method;
        method.name_ = std::string(name);
        method.owner_ = info_.get();
        method.parameterCount_ = sizeof...(P);
        method.invoke_ = [call](void* object, std::span<const Variant> arguments) -> Variant {
            if (arguments.size() != sizeof...(P)) {
                throw std::invalid_argument("wrong number of arguments");
            }
            return InvokeWith<R, P...>(call, *static_cast<T*>(object), arguments, std::index_sequence_for<P...>{});
        };
        info_->methods_.push_back(std::move(method));
        return *this;
    }

    template <auto member>
    static void* FieldAddress(void* object) {
        return &(static_cast<T*>(object)->*member);
    }

    template <auto method, class R, class... P>
    ENGINE_STARTUP_CODE TypeBuilder& AddFixedMethod(std::string_view name, R (*)(P...)) {
        MethodInfo info;
        info.name_ = std::string(name);
        info.owner_ = info_.get();
        info.parameterCount_ = sizeof...(P);
        info.invoke_ = &InvokeFixed<method, R, P...>;
        info_->methods_.push_back(std::move(info));
        return *this;
    }

    template <auto method, class R, class... P>
    static Variant InvokeFixed(void* object, std::span<const Variant> arguments) {
        if (arguments.size() != sizeof...(P)) {
            throw std::invalid_argument("wrong number of arguments");
        }
        return InvokeWith<R, P...>([](T& self, auto&&... args) -> R { return (self.*method)(args...); },
                                   *static_cast<T*>(object), arguments, std::index_sequence_for<P...>{});
    }

    template <class R, class... P, class Call, size_t... I>
    static Variant InvokeWith(const Call& call, T& self, std::span<const Variant> arguments,
                              std::index_sequence<I...>) {
        std::tuple<Detail::ArgumentSlot<P>...> slots;
        (Detail::FromVariant(arguments[I], TypeOf<std::decay_t<P>>(), &std::get<I>(slots).value), ...);
        if constexpr (std::is_void_v<R>) {
            call(self, std::get<I>(slots).value...);
            return {};
        } else {
            return Detail::ResultToVariant(call(self, std::get<I>(slots).value...));
        }
    }

    std::unique_ptr<TypeInfo> info_;
};

namespace Detail {
/// Registers T (with base B) at static initialisation, running `define` over its builder.
template <class T, class B>
ENGINE_STARTUP_CODE bool Define(void (*define)(TypeBuilder<T>&));
template <class E>
ENGINE_STARTUP_CODE bool DefineEnum(std::vector<EnumEntry> (*entries)());
}  // namespace Detail

}  // namespace Engine

// Clauses of ENGINE_TYPE.
#define ENGINE_CLAUSE(clause) .clause
#define ENGINE_FIELD_ENTRY(field) .Field<&Self::field>(#field)
#define ENGINE_METHOD_ENTRY(method) .Method<&Self::method>(#method)

/// The authored fields, copied, saved and shown by name.
#define FIELDS(...) Fields() ENGINE_FOR_EACH(ENGINE_FIELD_ENTRY, __VA_ARGS__)
/// Methods that scene files, the bridge and messages may call by name.
#define METHODS(...) Methods() ENGINE_FOR_EACH(ENGINE_METHOD_ENTRY, __VA_ARGS__)
#define INTERFACES(...) Implements<__VA_ARGS__>()
#define ATTRIBUTES(...) Attributes(__VA_ARGS__)
#define FIELD_ATTRIBUTES(field, ...) FieldAttributes(#field, __VA_ARGS__)
/// The full name, where it differs from the C++ namespace and class name.
#define NAME(fullName) Name(fullName)
/// A name under which stored data may still know the type.
#define FORMER(formerName) Former(formerName)
/// Marks an interface: it is never created, and services are looked up by it.
#define INTERFACE() Interface()

/// Registers `Class`, derived from `Base` (Engine::NoBase for a root), with any of the clauses above.
#define ENGINE_TYPE(Class, Base, ...)                                                  \
    [[maybe_unused]] static const bool ENGINE_UNIQUE(engineTypeRegistered_) =          \
        ::Engine::Detail::Define<Class, Base>([](::Engine::TypeBuilder<Class>& type) ENGINE_STARTUP_CODE { \
            using Self [[maybe_unused]] = Class;                                       \
            type ENGINE_FOR_EACH(ENGINE_CLAUSE, __VA_ARGS__);                          \
        })

#define ENGINE_ENUM_ENTRY(value) ::Engine::EnumEntry{#value, static_cast<int64_t>(Self::value)},

/// Registers an enum with the names of its values: ENGINE_ENUM(Shape, Box, Sphere).
#define ENGINE_ENUM(Enum, ...)                                                                                        \
    [[maybe_unused]] static const bool ENGINE_UNIQUE(engineEnumRegistered_) = ::Engine::Detail::DefineEnum<Enum>([]() ENGINE_STARTUP_CODE { \
        using Self [[maybe_unused]] = Enum;                                                                           \
        return std::vector<::Engine::EnumEntry>{ENGINE_FOR_EACH(ENGINE_ENUM_ENTRY, __VA_ARGS__)};                     \
    })

#include "engine/core/type_impl.hpp"
