#pragma once
// How C++ values cross the bridge as `Variant`. Included at the end of bridge.hpp; read that instead.

#include <limits>
#include <string>
#include <string_view>
#include <type_traits>

namespace Engine::Detail {

template <class T>
inline constexpr bool kIsBridgeShared = std::is_base_of_v<BridgeShared, T>;

/// A parameter of a stand-in's function: whether an argument suits it, and the argument as that type.
template <class P, class = void>
struct BridgeParameter {
    // Depends on P, so it fires only when a function uses an unsupported type, such as a
    // std::string_view parameter.
    static_assert(sizeof(P) == 0, "this type cannot cross the bridge");
};

template <>
struct BridgeParameter<bool> {
    static constexpr std::string_view kName = "bool";
    // Numbers are refused, so overloads on bool and on int stay apart.
    static bool Accepts(const Variant& v) { return std::holds_alternative<bool>(v); }
    static bool Take(const Variant& v) { return std::get<bool>(v); }
};

template <class P>
struct BridgeParameter<P, std::enable_if_t<std::is_integral_v<P> && !std::is_same_v<P, bool>>> {
    static constexpr std::string_view kName = sizeof(P) > 4 ? "long" : "int";
    static bool Accepts(const Variant& v) {
        const auto* number = std::get_if<int64_t>(&v);
        if (!number) {
            return false;
        }
        if constexpr (std::is_unsigned_v<P>) {
            // The sign is tested first: cast to unsigned, -1 would become 18446744073709551615 and
            // pass for a 64-bit parameter. A uint8_t takes 0 to 255.
            return *number >= 0 && static_cast<uint64_t>(*number) <= std::numeric_limits<P>::max();
        } else {
            return *number >= std::numeric_limits<P>::min() && *number <= std::numeric_limits<P>::max();
        }
    }
    static P Take(const Variant& v) { return static_cast<P>(std::get<int64_t>(v)); }
};

template <class P>
struct BridgeParameter<P, std::enable_if_t<std::is_floating_point_v<P>>> {
    static constexpr std::string_view kName = sizeof(P) > 4 ? "double" : "float";
    /// Whole numbers widen, as they would on the phone.
    static bool Accepts(const Variant& v) {
        // An overload on double therefore takes 5 as well, so one on int must be registered ahead
        // of it to be reached.
        return std::holds_alternative<double>(v) || std::holds_alternative<int64_t>(v);
    }
    static P Take(const Variant& v) {
        const auto* real = std::get_if<double>(&v);
        return static_cast<P>(real ? *real : static_cast<double>(std::get<int64_t>(v)));
    }
};

template <>
struct BridgeParameter<std::string> {
    static constexpr std::string_view kName = "string";
    // Null is refused as an argument, although FromBridge reads a null result as empty text.
    static bool Accepts(const Variant& v) { return std::holds_alternative<std::string>(v); }
    static std::string Take(const Variant& v) { return std::get<std::string>(v); }
};

template <>
struct BridgeParameter<Variant> {
    static constexpr std::string_view kName = "any";
    static bool Accepts(const Variant&) { return true; }
    static Variant Take(const Variant& v) { return v; }
};

template <class T>
struct BridgeParameter<std::shared_ptr<T>, std::enable_if_t<kIsBridgeShared<T>>> {
    static constexpr std::string_view kName = "object";
    /// Null passes, as on the phone.
    static bool Accepts(const Variant& v) { return std::holds_alternative<std::monostate>(v) || Take(v) != nullptr; }
    // Null for an object of another class or one that no shared_ptr owns, which is how Accepts
    // refuses them.
    static std::shared_ptr<T> Take(const Variant& v) { return std::dynamic_pointer_cast<T>(ShareTarget(v)); }
};

template <>
struct BridgeParameter<BridgeObject> {
    static constexpr std::string_view kName = "object";
    static bool Accepts(const Variant& v) {
        return std::holds_alternative<std::monostate>(v) || ShareTarget(v) != nullptr;
    }
    static BridgeObject Take(const Variant& v);
};

template <class... P>
std::string BridgeParameterNames() {
    std::string names = "(";
    ((names += BridgeParameter<std::remove_cvref_t<P>>::kName, names += ", "), ...);
    if constexpr (sizeof...(P) > 0) {
        // Cuts the last separator: "(int, string, " becomes "(int, string". Without parameters
        // there is none, and taking 2 from a length of 1 would wrap around.
        names.resize(names.size() - 2);
    }
    return names + ")";
}

template <class... P>
bool BridgeAccepts(std::span<const Variant> arguments) {
    if (arguments.size() != sizeof...(P)) {
        return false;
    }
    size_t index = 0;
    // The fold runs left to right and stops at the first misfit, so index++ pairs each parameter
    // with its own argument.
    return (BridgeParameter<std::remove_cvref_t<P>>::Accepts(arguments[index++]) && ...);
}

/// A stand-in's result, with ownership of the object it returns.
template <class A>
BridgeValue ToBridgeValue(A&& value) {
    using D = std::remove_cvref_t<A>;
    // The order of the branches matters: bool also counts as integral and would cross as 1 or 0,
    // which a bool parameter refuses.
    if constexpr (std::is_same_v<D, Variant>) {
        return {value, ShareTarget(value)};
    } else if constexpr (std::is_same_v<D, std::nullptr_t>) {
        return {};
    } else if constexpr (std::is_same_v<D, bool>) {
        return {Variant(value), nullptr};
    } else if constexpr (std::is_integral_v<D>) {
        return {Variant(static_cast<int64_t>(value)), nullptr};
    } else if constexpr (std::is_floating_point_v<D>) {
        return {Variant(static_cast<double>(value)), nullptr};
    } else if constexpr (std::is_convertible_v<A, std::string_view>) {
        // The text is copied, so it need not outlive the call. A C string must not be null.
        return {Variant(std::string(std::string_view(value))), nullptr};
    } else if constexpr (IsSharedPtr<D>::value) {
        if (!value) {
            return {};
        }
        // Copied, not moved: ToBridge drops this ownership, so the caller's own pointer has to
        // keep the object alive through the call.
        std::shared_ptr<BridgeShared> keep = value;
        // When a function returns a fresh std::make_shared, `keep` is the only owner left
        // afterwards.
        return {Variant(Ref<Object>(keep.get())), keep};
    } else if constexpr (std::is_same_v<D, BridgeObject>) {
        return {value.ToVariant(), value.Target()};
    } else {
        static_assert(sizeof(D) == 0, "this type cannot cross the bridge");
    }
}

template <class A>
Variant ToBridge(A&& argument) {
    using D = std::remove_cvref_t<A>;
    if constexpr (kIsBridgeShared<D>) {
        return Variant(Ref<Object>(const_cast<D*>(&argument)));  // A proxy the caller keeps.
    } else {
        return ToBridgeValue(std::forward<A>(argument)).value;
    }
}

// The index pack ties each Take to its argument. A running counter would not do, as the order in
// which function arguments are evaluated is unspecified.
template <class R, class... P, class F, size_t... I>
BridgeValue ApplyBridge(const F& function, std::span<const Variant> arguments, std::index_sequence<I...>) {
    if constexpr (std::is_void_v<R>) {
        function(BridgeParameter<std::remove_cvref_t<P>>::Take(arguments[I])...);
        return {};
    } else {
        return ToBridgeValue(function(BridgeParameter<std::remove_cvref_t<P>>::Take(arguments[I])...));
    }
}

template <class R>
R FromBridge(BridgeValue&& result, std::string_view what) {
    using D = std::remove_cvref_t<R>;
    const Variant& value = result.value;
    if constexpr (std::is_void_v<R>) {
        return;
    } else if constexpr (std::is_same_v<D, Variant>) {
        // The ownership in `keep` is not passed on; a caller who wants to hold an object asks for
        // a BridgeObject.
        return std::move(result.value);
    } else if constexpr (std::is_same_v<D, std::string>) {
        if (std::holds_alternative<std::monostate>(value)) {
            return {};  // A null text reads as empty.
        }
        if (!BridgeParameter<D>::Accepts(value)) {
            ThrowWrongResult(what, value, "string");
        }
        return std::get<std::string>(value);
    } else if constexpr (std::is_same_v<D, BridgeObject> || IsSharedPtr<D>::value) {
        if (std::holds_alternative<std::monostate>(value)) {
            return {};
        }
        auto keep = result.keep ? std::move(result.keep) : ShareTarget(value);
        if constexpr (std::is_same_v<D, BridgeObject>) {
            if (!keep) {
                ThrowWrongResult(what, value, "object");
            }
            return BridgeObject(std::move(keep));
        } else {
            // `keep` still holds the object here, so the message can name its class.
            auto typed = std::dynamic_pointer_cast<typename D::element_type>(keep);
            if (!typed) {
                ThrowWrongResult(what, value, "object");
            }
            return typed;
        }
    } else {
        // The parameter rules serve for results too: 70000 asked for as int16_t throws, while 5
        // asked for as double gives 5.0.
        if (!BridgeParameter<D>::Accepts(value)) {
            ThrowWrongResult(what, value, BridgeParameter<D>::kName);
        }
        return BridgeParameter<D>::Take(value);
    }
}

}  // namespace Engine::Detail

namespace Engine {

template <class R, class... P>
BridgeClassDefinition::Overload BridgeClassDefinition::MakeOverload(std::function<R(P...)> function) {
    // R and P come from std::function's deduction, so the callable needs a single signature; a
    // generic lambda does not compile.
    return {Detail::BridgeParameterNames<P...>(), &Detail::BridgeAccepts<P...>,
            [function = std::move(function)](BridgeInstance*, std::span<const Variant> arguments) {
                return Detail::ApplyBridge<R, P...>(function, arguments, std::index_sequence_for<P...>{});
            }};
}

template <class T, class R, class Self, class... P>
BridgeClassDefinition::Overload BridgeClassDefinition::MakeMethod(std::function<R(Self&, P...)> function) {
    static_assert(std::is_base_of_v<Self, T> || std::is_same_v<Self, T>, "the method belongs to another class");
    return {Detail::BridgeParameterNames<P...>(), &Detail::BridgeAccepts<P...>,
            [function = std::move(function)](BridgeInstance* self, std::span<const Variant> arguments) {
                auto* instance = dynamic_cast<T*>(self);
                if (!instance) {
                    throw BridgeError("the instance is not one of its stand-in's class");
                }
                // Binds the instance, so that ApplyBridge sees only the parameters that crossed
                // the bridge.
                const auto bound = [&](P... args) -> R { return function(*instance, std::forward<P>(args)...); };
                return Detail::ApplyBridge<R, P...>(bound, arguments, std::index_sequence_for<P...>{});
            }};
}

}  // namespace Engine
