#pragma once
// The bridge to the phone's side: the plug-ins' classes, reached by their phone class names. On the desktop each
// class is a stand-in registered under that name. Callers open a class and call its static methods and fields,
// or hold an instance and call its methods and fields; values cross as `Variant`. The phone side answers through
// callback proxies (from its own threads; the proxy hands every call to the main thread) or through messages to
// a named scene object.
//
//     Engine::BridgeClass plugin("com.example.gaid.AdvertisingId");
//     plugin.CallStatic("fetch", std::make_shared<Engine::BridgeProxy>("com.example.gaid.Listener", handler));
//     Engine::BridgeObject instance = plugin.CallStatic<Engine::BridgeObject>("getInstance");
//     const std::string host = plugin.GetStatic<std::string>("HOST_OBJECT");
//
// A stand-in registers its class once, beside its code:
//
//     ENGINE_BRIDGE_CLASS(Engine::BridgeClassDefinition("com.example.gaid.AdvertisingId")
//                             .Static("getInstance", [] { return std::make_shared<AdvertisingIdStandIn>(); })
//                             .Method<AdvertisingIdStandIn>("getId", &AdvertisingIdStandIn::Id)
//                             .StaticField("HOST_OBJECT", std::string("AdvertisingIdReceiver")));

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/macros.hpp"
#include "engine/core/object.hpp"
#include "engine/core/type.hpp"

namespace Engine {

/// An unknown class, method or field, or arguments of the wrong types: what the phone would throw.
class BridgeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Something that lives on the phone's side and that both sides may keep: an instance or a callback proxy.
/// Make them with std::make_shared, so that the phone side can hold on to what it is given.
class BridgeShared : public Object, public std::enable_shared_from_this<BridgeShared> {};

namespace Detail {
/// A value on its way across, with the shared ownership of the object it names, if any.
struct BridgeValue {
    Variant value;
    std::shared_ptr<BridgeShared> keep;
};
}  // namespace Detail

/// An instance of a phone class. Stand-ins derive from it; their fields are declared by setting them.
class BridgeInstance : public BridgeShared {
public:
    explicit BridgeInstance(std::string className) : className_(std::move(className)) {}

    const std::string& ClassName() const { return className_; }

    /// Declares or changes a field that callers may read and write by name. An object in it is kept alive.
    void SetField(std::string name, Variant value);
    /// Null when there is no such field.
    const Variant* FindField(std::string_view name) const;
    /// Changes a declared field; false when there is none of that name.
    bool ReplaceField(std::string_view name, Variant value);

private:
    std::string className_;
    std::map<std::string, Detail::BridgeValue, std::less<>> fields_;
};

/// The callbacks of a phone-side listener interface. The phone side calls `Invoke` on any thread; the handler runs
/// on the main thread with the method's name and arguments, with posted work after the next frame's hooks.
/// Objects among the arguments stay alive until then.
class BridgeProxy : public BridgeShared {
public:
    using Handler = std::function<void(const std::string& method, std::span<const Variant> arguments)>;

    BridgeProxy(std::string interfaceName, Handler handler)
        : interfaceName_(std::move(interfaceName)), handler_(std::move(handler)) {}

    /// The phone-side interface this proxy implements.
    const std::string& InterfaceName() const { return interfaceName_; }

    /// Called by the phone side, from any thread.
    void Invoke(std::string method, std::vector<Variant> arguments);

protected:
    /// For proxies that are classes of their own: runs on the main thread. By default, the handler.
    virtual void OnCall(const std::string& method, std::span<const Variant> arguments);

private:
    std::string interfaceName_;
    Handler handler_;
};

namespace Detail {

std::string BridgeTypeName(const Variant& value);
std::shared_ptr<BridgeShared> ShareTarget(const Variant& value);
[[noreturn]] void ThrowWrongResult(std::string_view what, const Variant& value, std::string_view wanted);

template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

}  // namespace Detail

class BridgeObject;

/// What a phone class is, as its stand-in describes it: constructors, static methods and fields, instance methods.
/// A name may carry several overloads; the first whose parameters take the arguments is called.
class BridgeClassDefinition {
public:
    /// Arguments in, result out; `self` is the instance for methods and null otherwise.
    using Call = std::function<Detail::BridgeValue(BridgeInstance* self, std::span<const Variant> arguments)>;
    /// Whether the arguments suit the parameters.
    using Accepts = std::function<bool(std::span<const Variant> arguments)>;

    struct Overload {
        std::string parameters;  ///< For messages: "(int, string)".
        Accepts accepts;
        Call call;
    };

    explicit BridgeClassDefinition(std::string name) : name_(std::move(name)) {}

    const std::string& Name() const { return name_; }
    const std::string& Base() const { return base_; }

    /// Methods, fields and constructors not found here are looked up in `baseName`.
    BridgeClassDefinition& Extends(std::string baseName) {
        base_ = std::move(baseName);
        return *this;
    }
    /// `create(args...)` gives a std::shared_ptr to an instance.
    template <class F>
    BridgeClassDefinition& Constructor(F create) {
        constructors_.push_back(MakeOverload(std::function(std::move(create))));
        return *this;
    }
    template <class F>
    BridgeClassDefinition& Static(std::string method, F function) {
        statics_[std::move(method)].push_back(MakeOverload(std::function(std::move(function))));
        return *this;
    }
    /// `method` is a member of T, or a callable taking T& first.
    template <class T, class F>
    BridgeClassDefinition& Method(std::string method, F function) {
        static_assert(std::is_base_of_v<BridgeInstance, T>, "instances derive from BridgeInstance");
        if constexpr (std::is_member_function_pointer_v<F>) {
            methods_[std::move(method)].push_back(MakeMethod<T>(FromMember(function)));
        } else {
            methods_[std::move(method)].push_back(MakeMethod<T>(std::function(std::move(function))));
        }
        return *this;
    }
    BridgeClassDefinition& StaticField(std::string name, Variant initial) {
        staticFields_.insert_or_assign(std::move(name), std::move(initial));
        return *this;
    }

private:
    friend class Bridge;
    friend struct BridgeDispatch;

    template <class R, class... P>
    static Overload MakeOverload(std::function<R(P...)> function);
    template <class T, class R, class Self, class... P>
    static Overload MakeMethod(std::function<R(Self&, P...)> function);
    template <class R, class C, class... P>
    static std::function<R(C&, P...)> FromMember(R (C::*method)(P...)) {
        return [method](C& self, P... args) { return (self.*method)(std::forward<P>(args)...); };
    }
    template <class R, class C, class... P>
    static std::function<R(C&, P...)> FromMember(R (C::*method)(P...) const) {
        return [method](C& self, P... args) { return (self.*method)(std::forward<P>(args)...); };
    }

    std::string name_;
    std::string base_;
    std::vector<Overload> constructors_;
    std::map<std::string, std::vector<Overload>, std::less<>> statics_;
    std::map<std::string, std::vector<Overload>, std::less<>> methods_;
    std::map<std::string, Variant, std::less<>> staticFields_;
};

class Bridge {
public:
    /// Makes a stand-in known under its phone class name, replacing an earlier one of that name. Returns true, so
    /// that it can initialise a static (see ENGINE_BRIDGE_CLASS).
    static bool Register(BridgeClassDefinition definition);
    static bool HasClass(std::string_view name);
    /// Takes the classes registered so far (the program's own stand-ins) as the ones `Reset` puts back.
    static void KeepStartingClasses();
    /// The classes kept by `KeepStartingClasses`, their static fields as registered; what was registered since, in
    /// their place or beside them, goes. For tests that share one process and register stand-ins of their own.
    static void Reset();

    /// Delivers `message` to `methodName` on the components of the active scene object named `objectName`. Only
    /// methods registered with METHODS(...) that take one text are called; any other name is refused and logged.
    /// Any thread may send; delivery is on the main thread, with posted work after the next frame's hooks.
    static void SendMessage(std::string objectName, std::string methodName, std::string message);

    /// Shared ownership of the instance or proxy that `value` names, for stand-ins that keep an argument. Null for
    /// anything else, or for an object that was not made with std::make_shared.
    template <class T = BridgeShared>
    static std::shared_ptr<T> Share(const Variant& value) {
        return std::dynamic_pointer_cast<T>(Detail::ShareTarget(value));
    }

    // Used by BridgeClass and BridgeObject.
    static Detail::BridgeValue CallStatic(std::string_view className, std::string_view method,
                                          std::span<const Variant> arguments);
    static Detail::BridgeValue Construct(std::string_view className, std::span<const Variant> arguments);
    static Detail::BridgeValue CallMethod(BridgeInstance& self, std::string_view method,
                                          std::span<const Variant> arguments);
    static Variant GetStatic(std::string_view className, std::string_view field);
    static void SetStatic(std::string_view className, std::string_view field, Variant value);
};

namespace Detail {

/// Turns a caller's argument into a value for the phone side. The caller's objects outlive the call, so the
/// value needs no ownership of its own.
template <class A>
Variant ToBridge(A&& argument);

/// Turns what the phone side answered into the caller's type R; a mismatch throws BridgeError.
template <class R>
R FromBridge(BridgeValue&& result, std::string_view what);

}  // namespace Detail

/// A handle to an instance on the phone's side. Copies share the instance; `Dispose` lets go of it early.
class BridgeObject {
public:
    BridgeObject() = default;
    explicit BridgeObject(std::shared_ptr<BridgeShared> target) : target_(std::move(target)) {}
    /// A new instance of the named class, through the constructor that takes these arguments.
    template <class... Args>
    explicit BridgeObject(std::string_view className, Args&&... args) {
        const std::vector<Variant> arguments{Detail::ToBridge(std::forward<Args>(args))...};
        *this = Detail::FromBridge<BridgeObject>(Bridge::Construct(className, arguments), className);
    }

    bool IsNull() const { return target_ == nullptr; }
    explicit operator bool() const { return !IsNull(); }
    /// Empty for a proxy.
    std::string ClassName() const;
    const std::shared_ptr<BridgeShared>& Target() const { return target_; }
    Variant ToVariant() const { return target_ ? Variant(Ref<Object>(target_.get())) : Variant(); }
    void Dispose() { target_.reset(); }

    template <class R = void, class... Args>
    R Call(std::string_view method, Args&&... args) const {
        const std::vector<Variant> arguments{Detail::ToBridge(std::forward<Args>(args))...};
        return Detail::FromBridge<R>(Bridge::CallMethod(Instance(method), method, arguments), method);
    }
    template <class T>
    T Get(std::string_view field) const {
        const Variant* value = Instance(field).FindField(field);
        if (!value) {
            ThrowNoField(field);
        }
        return Detail::FromBridge<T>({*value, Detail::ShareTarget(*value)}, field);
    }
    template <class T>
    void Set(std::string_view field, T&& value) const {
        if (!Instance(field).ReplaceField(field, Detail::ToBridge(std::forward<T>(value)))) {
            ThrowNoField(field);
        }
    }

private:
    BridgeInstance& Instance(std::string_view member) const;
    [[noreturn]] void ThrowNoField(std::string_view field) const;

    std::shared_ptr<BridgeShared> target_;
};

/// A phone class, opened by name. Opening an unknown class throws BridgeError.
class BridgeClass {
public:
    explicit BridgeClass(std::string name);

    const std::string& Name() const { return name_; }
    void Dispose() {}

    template <class R = void, class... Args>
    R CallStatic(std::string_view method, Args&&... args) const {
        const std::vector<Variant> arguments{Detail::ToBridge(std::forward<Args>(args))...};
        return Detail::FromBridge<R>(Bridge::CallStatic(name_, method, arguments), method);
    }
    template <class T>
    T GetStatic(std::string_view field) const {
        Variant value = Bridge::GetStatic(name_, field);
        auto keep = Detail::ShareTarget(value);
        return Detail::FromBridge<T>({std::move(value), std::move(keep)}, field);
    }
    template <class T>
    void SetStatic(std::string_view field, T&& value) const {
        Bridge::SetStatic(name_, field, Detail::ToBridge(std::forward<T>(value)));
    }

private:
    std::string name_;
};

}  // namespace Engine

/// Registers a stand-in class at start-up: ENGINE_BRIDGE_CLASS(Engine::BridgeClassDefinition("...")...);
#define ENGINE_BRIDGE_CLASS(definition)                                              \
    [[maybe_unused]] static const bool ENGINE_UNIQUE(engineBridgeClassRegistered_) = \
        ::Engine::Bridge::Register(definition)

#include "engine/sdk/bridge_impl.hpp"
