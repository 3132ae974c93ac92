#include "framework/core/exceptions.hpp"

#include <algorithm>

#include "engine/core/console.hpp"
#include "framework/core/property_tree.hpp"

namespace Vantorel {
namespace {

std::shared_ptr<StringProperty> bound;
Engine::SubscriptionId subscription = 0;
bool throwExceptions = false;

void Apply(const std::string& value) {
    std::string lower = value;
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    throwExceptions = lower == "true";
}

}  // namespace

void Exceptions::Initialize(const std::shared_ptr<PropertyTree>& diagnostics) {
    Deinitialize();
    bound = diagnostics ? diagnostics->GetProperty(throwExceptionsPropertyPath) : nullptr;
    if (!bound) {
        bound = std::make_shared<StringProperty>("true");
    }
    subscription = bound->ValueChanged.Add([](const std::string& value) { Apply(value); });
    Apply(bound->Value());
}

void Exceptions::Deinitialize() {
    if (bound) {
        bound->ValueChanged.Remove(subscription);
    }
    bound.reset();
    subscription = 0;
}

void Exceptions::ResetForTesting() {
    Deinitialize();
    throwExceptions = false;
    WouldThrow().Clear();
}

bool Exceptions::ThrowExceptions() {
    return throwExceptions;
}

Engine::Event<std::exception_ptr>& Exceptions::WouldThrow() {
    static Engine::Event<std::exception_ptr> event;
    return event;
}

void Exceptions::Report(std::exception_ptr error, const std::string& message) {
    WouldThrow().Raise(error);
    Engine::Console::Error(std::string_view("Exception has not been thrown! " + message));
}

}  // namespace Vantorel
