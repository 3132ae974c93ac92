#pragma once
// The framework's error gate. Whether errors are thrown or only logged follows "diagnostics"."throwExceptions";
// before the framework has started, errors are only logged.

#include <exception>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/event.hpp"
#include "framework/core/smart_property.hpp"

namespace Vantorel {

class PropertyTree;

class Exceptions {
public:
    static constexpr const char* throwExceptionsPropertyPath = "throwExceptions";

    /// Follows the tree's "throwExceptions" (a missing one counts as "true"); without a tree, throws from now on.
    static void Initialize(const std::shared_ptr<PropertyTree>& diagnostics);
    static void Deinitialize();
    /// Unbound and only logging, with no handler on `WouldThrow`, as a process starts; for tests that share one
    /// process.
    static void ResetForTesting();
    static bool ThrowExceptions();

    /// Throws `error` when diagnostics allow it; otherwise raises `WouldThrow` and logs it as an error.
    template <class E>
    static void Throw(E error) {
        if (ThrowExceptions()) {
            throw error;
        }
        Report(std::make_exception_ptr(error), error.what());
    }

    /// (the error that was not thrown)
    static Engine::Event<std::exception_ptr>& WouldThrow();

private:
    static void Report(std::exception_ptr error, const std::string& message);
};

}  // namespace Vantorel
