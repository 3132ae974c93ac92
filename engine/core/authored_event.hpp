#pragma once
// An event whose calls are written in a scene file, beside the handlers that code adds at run time:
//
//     - PlayButton: {pressed: {calls: [{target: {ref: Menu, component: MenuBoard}, method: Hide},
//                                      {target: {ref: Sound, component: Chime}, method: Play, argument: "2"}]}}
//
// A call names a method that its target registered with METHODS(...). The method takes the event's own arguments,
// or the call's one written argument, or nothing. Calls run first, in order, then the run-time handlers.
// Fields of the instances registered in authored_event.cpp (no arguments, bool, int, float, string) can be written
// in scene files.

#include <span>
#include <string>
#include <vector>

#include "engine/core/event.hpp"
#include "engine/core/object.hpp"
#include "engine/core/type.hpp"

namespace Engine {

/// One call of an authored event.
struct AuthoredCall {
    Ref<Object> target;
    std::string method;
    std::optional<std::string> argument;  ///< Converted to the method's one parameter.
};

/// The part of every authored event that scene files write and copies carry.
class AuthoredCalls {
public:
    std::vector<AuthoredCall> calls;

    /// Adds a call to `target.method` by name, as a scene file would.
    void AddCall(Object& target, std::string method, std::optional<std::string> argument = std::nullopt);

protected:
    /// Runs the calls with the event's arguments. A call that fails is logged and the others go on.
    void RunCalls(std::span<const Variant> eventArguments) const;
};

template <class... Args>
class AuthoredEvent : public AuthoredCalls {
public:
    AuthoredEvent() = default;
    /// A copy carries the authored calls, not the handlers that code added.
    AuthoredEvent(const AuthoredEvent& other) : AuthoredCalls(other) {}
    AuthoredEvent& operator=(const AuthoredEvent& other) {
        calls = other.calls;
        return *this;
    }

    /// The handlers that code adds at run time.
    Event<Args...>& Handlers() { return handlers_; }

    void Invoke(Args... args) const {
        if (!calls.empty()) {
            const Variant arguments[sizeof...(Args) + 1] = {Detail::ResultToVariant(args)..., Variant{}};
            RunCalls(std::span<const Variant>(arguments, sizeof...(Args)));
        }
        handlers_.Raise(args...);
    }

private:
    Event<Args...> handlers_;
};

}  // namespace Engine
