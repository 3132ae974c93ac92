#pragma once
// Counts the heap allocations of a program that links `allocation_counter`, which replaces operator new, so
// that a test or the bench can show that something allocates nothing. Programs built for the thread sanitizer
// cannot link it.

namespace Engine::Testing {

/// Allocations made so far by the calling thread. A frame runs on the main thread, and the content parsers and
/// the other workers allocate beside it on real time, so a count of the whole process would give a frame what a
/// worker did while it ran.
long long Allocations();

}  // namespace Engine::Testing
