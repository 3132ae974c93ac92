#include "engine/core/event.hpp"

#include <atomic>

namespace Engine::Detail {

SubscriptionId NextSubscriptionId() {
    // 0 marks a handler added by (object, method), so ids start at 1. Atomic: services on worker threads subscribe.
    static std::atomic<SubscriptionId> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace Engine::Detail
