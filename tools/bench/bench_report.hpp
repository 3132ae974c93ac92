#pragma once
// What the bench prints: one `name value unit` line a figure.

#include <fmt/core.h>

#include <string_view>

#include "tests/support/allocation_counter.hpp"

namespace Bench {

inline void Print(std::string_view name, double value, std::string_view unit) {
    fmt::print("{} {:.4g} {}\n", name, value, unit);
    std::fflush(stdout);
}

/// Heap allocations made by this process so far.
inline long long Allocations() {
    return Engine::Testing::Allocations();
}

}  // namespace Bench
