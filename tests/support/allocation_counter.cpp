/*
 * Routes plain new and delete through malloc and free, counting requests per thread, failed ones
 * included.
 */
#include "tests/support/allocation_counter.hpp"

#include <cstdlib>
#include <new>

namespace {
thread_local long long allocations = 0;
}

void* operator new(std::size_t size) {
    ++allocations;
    // malloc(0) may return null, which would throw below, so zero becomes one byte.
    if (void* p = std::malloc(size ? size : 1)) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

// Never reset, so compare two readings: 5 then 7 means two allocations.
long long Engine::Testing::Allocations() {
    return allocations;
}
