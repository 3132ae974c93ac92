/*
 * Finds an object's registered type through its dynamic class, numbers objects from 1, and puts
 * readable class names into the errors it throws.
 */
#include "engine/core/object.hpp"

#include <cxxabi.h>
#include <fmt/core.h>

#include <atomic>
#include <cstdlib>
#include <stdexcept>
#include <typeindex>

#include "engine/core/type.hpp"

namespace Engine {

namespace {

std::string Demangled(const char* name) {
    int status = 0;
    // `__cxa_demangle` returns a malloc'd buffer, hence `std::free`; on failure the raw name
    // serves.
    std::unique_ptr<char, void (*)(void*)> text(abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
    return status == 0 && text ? std::string(text.get()) : std::string(name);
}

}  // namespace

const TypeInfo& Object::Type() const {
    // While a constructor or destructor runs, `typeid(*this)` gives that class, not the most
    // derived one.
    if (const TypeInfo* type = TypeRegistry::Find(std::type_index(typeid(*this)))) {
        return *type;
    }
    throw std::logic_error(fmt::format("{} never registered its type", Demangled(typeid(*this).name())));
}

uint64_t Object::NextId() {
    // Objects may be made off the main thread (assets loading), so the counter is atomic.
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

void ThrowMissing(const char* typeName) {
    throw MissingObject(fmt::format("A {} was used after it was destroyed, or before it was set", Demangled(typeName)));
}

}  // namespace Engine
