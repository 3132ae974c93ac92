#pragma once
// A check of a component's authored data that runs when its content is built, so that a fault in a level stops
// the load with the file and line of the component instead of showing in play.

#include <string>

#include "engine/core/type.hpp"

namespace Engine {

class Component;

/// Carried by a component type: `check` runs on each built component once every reference of its batch is set,
/// and returns what is wrong, or an empty text. A fault fails the load, naming the component's file and line.
struct ContentCheck : Attribute {
    explicit ContentCheck(std::string (*checkComponent)(const Component&)) : check(checkComponent) {}
    std::string (*check)(const Component&) = nullptr;
};

}  // namespace Engine
