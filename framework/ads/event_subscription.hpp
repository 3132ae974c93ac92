#pragma once
// Adds a callable to an event for as long as `owner` lives; the id removes it earlier.

#include "engine/core/event.hpp"

namespace Vantorel {

template <class... Args, class F>
Engine::SubscriptionId Subscribe(Engine::Event<Args...>& event, const Engine::Tracked& owner, F&& callback) {
    return event.Add(owner, typename Engine::Event<Args...>::Callback(std::forward<F>(callback)));
}

}  // namespace Vantorel
