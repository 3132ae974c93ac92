#include "engine/sdk/bridge.hpp"

#include <fmt/core.h>

#include <mutex>
#include <unordered_map>

#include "engine/core/scheduler.hpp"

namespace Engine {
namespace {

/// A registered class and the current values of its static fields.
struct ClassEntry {
    // Not changed once registered, so it is read without the lock; the static fields in it stay at
    // their initial values.
    BridgeClassDefinition definition;
    std::map<std::string, Detail::BridgeValue, std::less<>> staticFields;
};

/// The stand-ins by phone class name. Classes register at start-up; calls may come from any thread.
struct Registry {
    // Not recursive: nothing that holds it may call Find or Register.
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<ClassEntry>, std::less<>> classes;
    std::map<std::string, BridgeClassDefinition, std::less<>> starting;  ///< See Bridge::KeepStartingClasses.
};

// Built on first use, so the order in which source files register does not matter, and never
// deleted, so it outlasts other statics at exit.
Registry& Classes() {
    static Registry* const registry = new Registry;  // Registered into during static initialisation.
    return *registry;
}

std::shared_ptr<ClassEntry> Find(std::string_view name) {
    auto& registry = Classes();
    const std::lock_guard lock(registry.mutex);
    const auto found = registry.classes.find(name);
    return found == registry.classes.end() ? nullptr : found->second;
}

std::shared_ptr<ClassEntry> FindOrThrow(std::string_view name) {
    auto entry = Find(name);
    if (!entry) {
        throw BridgeError(fmt::format("No phone class named {}", name));
    }
    return entry;
}

/// The class and then its bases, as far as they are registered.
template <class Visit>
void ForClassAndBases(std::shared_ptr<ClassEntry> entry, Visit visit) {
    // At most 32 classes are visited, the named one included; a chain that leads back to itself
    // then ends as if nothing was found.
    for (int depth = 0; entry && depth < 32; ++depth) {  // The depth bounds a loop of bases.
        if (visit(*entry)) {
            return;
        }
        // The visitor has returned by now, so a lock it took is released before Find takes the
        // same mutex. An unregistered base ends the walk just as no base does.
        entry = entry->definition.Base().empty() ? nullptr : Find(entry->definition.Base());
    }
}

std::string ArgumentNames(std::span<const Variant> arguments) {
    std::string names = "(";
    for (size_t i = 0; i < arguments.size(); ++i) {
        names += (i ? ", " : "") + Detail::BridgeTypeName(arguments[i]);
    }
    return names + ")";
}

}  // namespace

// The phone's access to its private parts.
struct BridgeDispatch {
    // Picks one overload and runs it. The nearest class wins, and within a class the order of
    // registration: with (int) registered before (long), 5 goes to the first and 5000000000 to the
    // second. A null `self` selects the static methods, so an instance method called without an
    // instance is reported as an unknown static method.
    static Detail::BridgeValue Call(std::string_view className, std::string_view kind, std::string_view method,
                                    BridgeInstance* self, std::span<const Variant> arguments, bool constructor) {
        const BridgeClassDefinition::Overload* chosen = nullptr;
        bool named = false;
        std::string offered;
        ForClassAndBases(FindOrThrow(className), [&](ClassEntry& entry) {
            auto& definition = entry.definition;
            const std::vector<BridgeClassDefinition::Overload>* overloads = nullptr;
            if (constructor) {
                overloads = &definition.constructors_;
            } else {
                auto& table = self ? definition.methods_ : definition.statics_;
                const auto found = table.find(method);
                overloads = found == table.end() ? nullptr : &found->second;
            }
            if (!overloads || overloads->empty()) {
                return constructor;  // Constructors are not inherited.
            }
            named = true;
            for (const auto& overload : *overloads) {
                if (overload.accepts(arguments)) {
                    chosen = &overload;
                    return true;
                }
                // Collects what refused the arguments, bases included, so that the error can read
                // "takes (int), (string), not (double)".
                offered += (offered.empty() ? "" : ", ") + overload.parameters;
            }
            return false;
        });
        if (!chosen) {
            if (!named) {
                throw BridgeError(fmt::format("No {} {} in phone class {}", kind, method, className));
            }
            throw BridgeError(fmt::format("The {} {} of {} takes {}, not {}", kind, method, className, offered,
                                          ArgumentNames(arguments)));
        }
        return chosen->call(self, arguments);
    }
};

Detail::BridgeValue Bridge::CallStatic(std::string_view className, std::string_view method,
                                       std::span<const Variant> arguments) {
    return BridgeDispatch::Call(className, "static method", method, nullptr, arguments, false);
}

Detail::BridgeValue Bridge::Construct(std::string_view className, std::span<const Variant> arguments) {
    auto made = BridgeDispatch::Call(className, "constructor", "", nullptr, arguments, true);
    // No owner means that the function returned a null pointer or something other than a shared
    // object.
    if (!made.keep) {
        throw BridgeError(fmt::format("The constructor of {} made nothing", className));
    }
    return made;
}

// Dispatches by the class name the instance was made with, not by its C++ type, so that name has
// to be registered too.
Detail::BridgeValue Bridge::CallMethod(BridgeInstance& self, std::string_view method,
                                       std::span<const Variant> arguments) {
    return BridgeDispatch::Call(self.ClassName(), "method", method, &self, arguments, false);
}

Variant Bridge::GetStatic(std::string_view className, std::string_view field) {
    std::optional<Variant> value;
    ForClassAndBases(FindOrThrow(className), [&](ClassEntry& entry) {
        // Taken per class rather than around the whole walk, since Find locks the same mutex
        // between classes.
        const std::lock_guard lock(Classes().mutex);
        const auto found = entry.staticFields.find(field);
        if (found != entry.staticFields.end()) {
            value = found->second.value;
        }
        return value.has_value();
    });
    if (!value) {
        throw BridgeError(fmt::format("No static field {} in phone class {}", field, className));
    }
    return *value;
}

// Writes to the nearest class that declares the field, so a field of a base is one value shared
// with the derived classes that do not declare it again. The new value may have another type than
// the old one.
void Bridge::SetStatic(std::string_view className, std::string_view field, Variant value) {
    bool set = false;
    ForClassAndBases(FindOrThrow(className), [&](ClassEntry& entry) {
        const std::lock_guard lock(Classes().mutex);
        const auto found = entry.staticFields.find(field);
        if (found != entry.staticFields.end()) {
            // Before the move, which may empty `value`. The move happens at most once, as success
            // ends the walk.
            auto keep = Detail::ShareTarget(value);
            found->second = {std::move(value), std::move(keep)};
            set = true;
        }
        return set;
    });
    if (!set) {
        throw BridgeError(fmt::format("No static field {} in phone class {}", field, className));
    }
}

// Copies definitions, not entries, so values that static fields have taken on since registration
// are not kept. A second call replaces the earlier choice.
void Bridge::KeepStartingClasses() {
    auto& registry = Classes();
    const std::lock_guard lock(registry.mutex);
    registry.starting.clear();
    for (const auto& [name, entry] : registry.classes) {
        registry.starting.emplace(name, entry->definition);
    }
}

// The kept definitions survive, so this can run again and again. Without an earlier
// KeepStartingClasses there are none, and no class is left.
void Bridge::Reset() {
    // Copies to register once the lock is released, because Register takes the same mutex.
    std::vector<BridgeClassDefinition> starting;
    {
        auto& registry = Classes();
        const std::lock_guard lock(registry.mutex);
        registry.classes.clear();
        for (const auto& [name, definition] : registry.starting) {
            starting.push_back(definition);
        }
    }
    for (auto& definition : starting) {
        Register(std::move(definition));
    }
}

bool Bridge::Register(BridgeClassDefinition definition) {
    std::map<std::string, Detail::BridgeValue, std::less<>> staticFields;
    // Done while `definition` is still whole, as is reading the name; it is moved into the entry
    // below.
    for (const auto& [field, value] : definition.staticFields_) {
        staticFields.insert_or_assign(field, Detail::BridgeValue{value, Detail::ShareTarget(value)});
    }
    auto name = definition.Name();
    auto entry = std::make_shared<ClassEntry>(ClassEntry{std::move(definition), std::move(staticFields)});
    auto& registry = Classes();
    const std::lock_guard lock(registry.mutex);
    // A replaced name starts with fresh static fields; nothing carries over from the earlier
    // entry.
    registry.classes.insert_or_assign(std::move(name), std::move(entry));
    return true;
}

bool Bridge::HasClass(std::string_view name) {
    return Find(name) != nullptr;
}

// ---------------------------------------------------------------------------------------------------------------

void BridgeInstance::SetField(std::string name, Variant value) {
    auto keep = Detail::ShareTarget(value);
    fields_.insert_or_assign(std::move(name), Detail::BridgeValue{std::move(value), std::move(keep)});
}

// The pointer leads to the stored value itself: a later write changes what it shows, and it ends
// with the instance.
const Variant* BridgeInstance::FindField(std::string_view name) const {
    const auto found = fields_.find(name);
    return found == fields_.end() ? nullptr : &found->second.value;
}

bool BridgeInstance::ReplaceField(std::string_view name, Variant value) {
    const auto found = fields_.find(name);
    if (found == fields_.end()) {
        return false;
    }
    auto keep = Detail::ShareTarget(value);
    found->second = {std::move(value), std::move(keep)};
    return true;
}

void BridgeProxy::Invoke(std::string method, std::vector<Variant> arguments) {
    // Objects among the arguments are held until the main thread has run the call.
    std::vector<std::shared_ptr<BridgeShared>> kept;
    // Must come before `arguments` is moved into the posted work. Plain values have no owner and
    // add nothing.
    for (const auto& argument : arguments) {
        if (auto keep = Detail::ShareTarget(argument)) {
            kept.push_back(std::move(keep));
        }
    }
    // A proxy held by the phone side stays alive until then too; one the caller owns may be gone by then.
    Scheduler::Post([self = Ref<BridgeProxy>(this), keepSelf = weak_from_this().lock(), method = std::move(method),
                     arguments = std::move(arguments), kept = std::move(kept)] {
        // Null when the proxy was destroyed before the main thread got here; the call is then
        // dropped.
        if (BridgeProxy* proxy = self.Get()) {
            proxy->OnCall(method, arguments);
        }
    });
}

void BridgeProxy::OnCall(const std::string& method, std::span<const Variant> arguments) {
    if (handler_) {
        handler_(method, arguments);
    }
}

std::string BridgeObject::ClassName() const {
    const auto* instance = dynamic_cast<const BridgeInstance*>(target_.get());
    return instance ? instance->ClassName() : std::string();
}

// Calls and field access both pass through here, so proxies and null or disposed handles are
// stopped with the member's name in the message.
BridgeInstance& BridgeObject::Instance(std::string_view member) const {
    auto* instance = dynamic_cast<BridgeInstance*>(target_.get());
    if (!instance) {
        throw BridgeError(fmt::format("{} used on a {}", member, target_ ? "callback proxy" : "null object"));
    }
    return *instance;
}

void BridgeObject::ThrowNoField(std::string_view field) const {
    throw BridgeError(fmt::format("No field {} in phone class {}", field, ClassName()));
}

// Only the name is kept and each use looks it up again, so later calls reach whatever class is
// registered under it by then.
BridgeClass::BridgeClass(std::string name) : name_(std::move(name)) {
    if (!Bridge::HasClass(name_)) {
        throw BridgeError(fmt::format("No phone class named {}", name_));
    }
}

namespace Detail {

// Null for plain values, for engine objects outside the bridge, for a reference whose target is
// gone and for an object that no shared_ptr owns. In that last case weak_from_this gives an empty
// pointer, where shared_from_this would throw.
std::shared_ptr<BridgeShared> ShareTarget(const Variant& value) {
    const auto* ref = std::get_if<Ref<Object>>(&value);
    auto* shared = ref ? dynamic_cast<BridgeShared*>(ref->Get()) : nullptr;
    return shared ? shared->weak_from_this().lock() : nullptr;
}

std::string BridgeTypeName(const Variant& value) {
    struct Name {
        std::string operator()(std::monostate) const { return "null"; }
        std::string operator()(bool) const { return "bool"; }
        std::string operator()(int64_t) const { return "long"; }
        std::string operator()(double) const { return "double"; }
        std::string operator()(const std::string&) const { return "string"; }
        std::string operator()(const Ref<Object>& ref) const {
            const Object* target = ref.Get();
            const auto* shared = dynamic_cast<const BridgeShared*>(target);
            if (!shared) {
                return target ? "engine object" : "destroyed object";
            }
            const auto* instance = dynamic_cast<const BridgeInstance*>(shared);
            // What is not an instance is taken to be a proxy; for a third kind the reference cast
            // would throw std::bad_cast.
            std::string name =
                instance ? instance->ClassName() : dynamic_cast<const BridgeProxy&>(*shared).InterfaceName();
            if (shared->weak_from_this().expired()) {
                name += " not made with std::make_shared";  // The phone side cannot keep such an object.
            }
            return name;
        }
    };
    return std::visit(Name{}, value);
}

// Reads like "getId gave a long, not a string".
void ThrowWrongResult(std::string_view what, const Variant& value, std::string_view wanted) {
    throw BridgeError(fmt::format("{} gave a {}, not a {}", what, BridgeTypeName(value), wanted));
}

BridgeObject BridgeParameter<BridgeObject>::Take(const Variant& v) {
    return BridgeObject(ShareTarget(v));
}

}  // namespace Detail
}  // namespace Engine
