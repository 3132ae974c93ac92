/*
 * Runs a callback once after a wait in game time, inside a routine that belongs to the given
 * component.
 */
#include "game/level/utility.hpp"

#include "engine/scene/component.hpp"

namespace {

Engine::Routine InvokeAfter(std::function<void()> action, float delay) {
    co_await Engine::GameSeconds(delay);
    action();
}

}  // namespace

void Utility::Invoke(Engine::Component& owner, std::function<void()> action, float delay) {
    owner.StartRoutine(InvokeAfter(std::move(action), delay));
}
