#pragma once
// What the bench prints: one `name value unit` line a figure.

#include <fmt/core.h>

#include <string>
#include <string_view>
#include <vector>

#include "tests/support/allocation_counter.hpp"

namespace Bench {

/// The figures to print: names or shell patterns (`*_frame_p50`); every figure when empty.
std::vector<std::string>& Wanted();

/// Whether the figure is one of those asked for.
bool IsWanted(std::string_view name);

inline void Print(std::string_view name, double value, std::string_view unit) {
    if (!IsWanted(name)) {
        return;
    }
    fmt::print("{} {:.4g} {}\n", name, value, unit);
    std::fflush(stdout);
}

/// Heap allocations made so far by the calling thread: the frame's, not the workers' beside it.
inline long long Allocations() {
    return Engine::Testing::Allocations();
}

}  // namespace Bench
