#pragma once
// Small helpers of the level objects.

#include <functional>

namespace Engine {
class Component;
}

/// Helpers without state.
class Utility {
public:
    /// Calls `action` once after `delay` game seconds, as a routine of `owner`: it never comes when `owner` is
    /// destroyed or deactivated first.
    static void Invoke(Engine::Component& owner, std::function<void()> action, float delay);
};
