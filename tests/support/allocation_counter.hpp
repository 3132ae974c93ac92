#pragma once
// Counts the heap allocations of a program that links `allocation_counter`, which replaces operator new, so
// that a test or the bench can show that something allocates nothing. Programs built for the thread sanitizer
// cannot link it.

namespace Engine::Testing {

/// Allocations made by this process so far.
long long Allocations();

}  // namespace Engine::Testing
