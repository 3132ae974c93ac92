/*
 * Registers the watcher as a component with the engine's type registry.
 */
#include "framework/core/lifetime_watcher.hpp"

ENGINE_TYPE(Vantorel::LifetimeWatcher, Engine::Component);
