#include "engine/core/event.hpp"

#include <atomic>

namespace Engine::Detail {

SubscriptionId NextSubscriptionId() {
    // 0 marks a handler added by (object, method), so ids start at 1. Atomic: services on worker threads subscribe.
    static std::atomic<SubscriptionId> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

namespace {
/// Atomic: the console's handlers are added on any thread.
std::atomic<std::shared_ptr<LifeToken>> unownedHandlersLife;
}  // namespace

std::shared_ptr<LifeToken> UnownedHandlersLife() {
    return unownedHandlersLife.load(std::memory_order_acquire);
}

void SetUnownedHandlersLife(std::shared_ptr<LifeToken> life) {
    unownedHandlersLife.store(std::move(life), std::memory_order_release);
}

}  // namespace Engine::Detail
