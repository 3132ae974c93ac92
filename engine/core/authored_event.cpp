/*
 * Runs the calls that scene files write for an event, finding each method by name on its target at
 * the moment the event is raised. AuthoredEvent::Invoke hands its arguments to RunCalls, which
 * picks what each method gets and invokes it under Guard. The registrations at the end let scene
 * files write these types as fields.
 */
#include "engine/core/authored_event.hpp"

#include <fmt/core.h>

#include "engine/core/console.hpp"
#include "engine/core/errors.hpp"

namespace Engine {

void AuthoredCalls::AddCall(Object& target, std::string method, std::optional<std::string> argument) {
    calls.push_back({Ref<Object>(target), std::move(method), std::move(argument)});
}

void AuthoredCalls::RunCalls(std::span<const Variant> eventArguments) const {
    // A call may change the list (a handler that rewires a button): run over a copy.
    const std::vector<AuthoredCall> snapshot = calls;
    for (const auto& call : snapshot) {
        Object* target = call.target.Get();
        if (target == nullptr) {
            continue;  // Its target is gone, as a scene's objects go.
        }
        const TypeInfo& type = target->Type();
        const MethodInfo* method = type.FindMethod(call.method);
        if (method == nullptr) {
            Console::Error("An authored call names '{}', which {} does not offer", call.method, type.FullName());
            continue;
        }
        // Declared outside the branches because `arguments` is only a view and must not outlive
        // it.
        const Variant written[1] = {call.argument ? Variant(*call.argument) : Variant{}};
        std::span<const Variant> arguments;
        // The event's own arguments win when the counts match: a one-parameter method on an int
        // event gets the int even if "2" is written, while on an event without arguments it gets
        // "2". Only counts are compared here.
        if (method->ParameterCount() == eventArguments.size()) {
            arguments = eventArguments;
        } else if (method->ParameterCount() == 1 && call.argument) {
            arguments = written;
        } else if (method->ParameterCount() != 0) {
            Console::Error("An authored call of {}.{} gives {} argument(s) to a method that takes {}", type.FullName(),
                           call.method, call.argument ? 1 : eventArguments.size(), method->ParameterCount());
            continue;
        }
        // dynamic_cast to void* gives the start of the complete object, which Upcast turns into
        // the address of the part that declares the method.
        void* self = type.Upcast(dynamic_cast<void*>(target), method->Owner());
        Guard([&] { method->Invoke(self, arguments); },
              [&] { return fmt::format("the authored call {}.{}", type.FullName(), call.method); });
    }
}

}  // namespace Engine

ENGINE_TYPE(Engine::AuthoredCall, Engine::NoBase, FIELDS(target, method, argument));
ENGINE_TYPE(Engine::AuthoredCalls, Engine::NoBase, FIELDS(calls));
ENGINE_TYPE(Engine::AuthoredEvent<>, Engine::AuthoredCalls);
ENGINE_TYPE(Engine::AuthoredEvent<bool>, Engine::AuthoredCalls);
ENGINE_TYPE(Engine::AuthoredEvent<int>, Engine::AuthoredCalls);
ENGINE_TYPE(Engine::AuthoredEvent<float>, Engine::AuthoredCalls);
ENGINE_TYPE(Engine::AuthoredEvent<std::string>, Engine::AuthoredCalls);
