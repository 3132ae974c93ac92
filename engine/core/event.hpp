#pragma once
// Multicast events. Handlers run in the order they were added; the same handler may be added twice; a raise goes
// over a snapshot of the list, so handlers may add or remove others (or themselves) while it runs; handlers whose
// owner is gone are skipped and later dropped. Events belong to the main thread.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/errors.hpp"
#include "engine/core/object.hpp"

namespace Engine {

/// Names a handler added without an owner's method, for its removal.
using SubscriptionId = uint64_t;

namespace Detail {

/// The identity of an (object, method) pair: the object's Tracked address and the method pointer's bytes.
struct MethodKey {
    const void* owner = nullptr;
    const std::type_info* methodType = nullptr;
    std::array<std::byte, 2 * sizeof(void*)> bytes{};

    template <class Owner, class Method>
    static MethodKey Of(const Owner& owner, Method method) {
        static_assert(sizeof(Method) <= sizeof(bytes), "a method pointer this large is not supported");
        MethodKey key;
        // The owner's Tracked part, as RemoveAllOf sees it: with another base first, the addresses differ.
        if constexpr (std::is_base_of_v<Tracked, Owner>) {
            key.owner = static_cast<const Tracked*>(&owner);
        } else {
            key.owner = &owner;
        }
        key.methodType = &typeid(Method);
        std::memcpy(key.bytes.data(), &method, sizeof(Method));
        return key;
    }
    bool operator==(const MethodKey& other) const {
        return owner == other.owner && *methodType == *other.methodType && bytes == other.bytes;
    }
};

SubscriptionId NextSubscriptionId();

/// The life that a handler added without an owner lives by: none (until removed) unless a test harness that runs
/// many tests in one process has set one, so that what a test added goes with it.
std::shared_ptr<LifeToken> UnownedHandlersLife();
void SetUnownedHandlersLife(std::shared_ptr<LifeToken> life);

}  // namespace Detail

template <class... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    /// Adds `owner.method`. It is dropped once the owner is gone, and removed by the same pair.
    template <class Owner, class Method>
        requires std::is_member_function_pointer_v<Method>  // A callable with its owner takes the overload below.
    void Add(Owner& owner, Method method) {
        static_assert(std::is_base_of_v<Tracked, Owner>, "an owner must be Tracked, so that its death is seen");
        Owner* self = &owner;
        Append({Detail::MethodKey::Of(owner, method), 0, owner.Life(),
                [self, method](Args... args) { (self->*method)(args...); }});
    }

    /// Removes the first `owner.method` in the list. Removing one that is not there does nothing.
    template <class Owner, class Method>
        requires std::is_member_function_pointer_v<Method>
    void Remove(Owner& owner, Method method) {
        const auto key = Detail::MethodKey::Of(owner, method);
        RemoveFirst([&](const Handler& h) { return h.id == 0 && h.key == key; });
    }

    /// Adds a callable that lives as long as `owner`.
    SubscriptionId Add(const Tracked& owner, Callback callback) {
        const auto id = Detail::NextSubscriptionId();
        Append({{&owner}, id, owner.Life(), std::move(callback)});
        return id;
    }

    /// Adds a callable that stays until it is removed by its id.
    SubscriptionId Add(Callback callback) {
        const auto id = Detail::NextSubscriptionId();
        Append({{}, id, Detail::UnownedHandlersLife(), std::move(callback)});
        return id;
    }

    void Remove(SubscriptionId id) {
        RemoveFirst([&](const Handler& h) { return h.id == id; });
    }

    /// Removes every handler that `owner` added.
    void RemoveAllOf(const Tracked& owner) {
        const auto owned = [&](const Handler& h) { return h.key.owner == &owner; };
        if (handlers_ && std::any_of(handlers_->begin(), handlers_->end(), owned)) {
            Drop(Writable(), owned);
        }
    }

    void Clear() { handlers_.reset(); }

    /// Live handlers.
    size_t Count() const {
        size_t count = 0;
        if (handlers_) {
            for (const auto& h : *handlers_) {
                count += h.Live() ? 1 : 0;
            }
        }
        return count;
    }
    bool Empty() const { return Count() == 0; }

    /// Calls every live handler of the list as it stands now. An exception ends only that handler's call.
    void Raise(Args... args) const {
        const std::shared_ptr<const List> snapshot = handlers_;  // Shares the list; allocates nothing.
        if (!snapshot) {
            return;
        }
        for (const auto& handler : *snapshot) {
            if (handler.Live()) {
                Guard([&] { handler.call(args...); }, [] { return std::string("an event handler"); });
            }
        }
    }
    void operator()(Args... args) const { Raise(args...); }

private:
    struct Handler {
        Detail::MethodKey key;
        SubscriptionId id = 0;
        std::shared_ptr<LifeToken> life;  ///< Null: lives until removed.
        Callback call;

        bool Live() const { return !life || life->alive; }
    };
    using List = std::vector<Handler>;

    /// A fresh list without the handlers whose owners are gone; the running raises keep the old one.
    std::shared_ptr<List> Copy() const {
        auto next = std::make_shared<List>();
        if (handlers_) {
            next->reserve(handlers_->size() + 1);
            for (const auto& h : *handlers_) {
                if (h.Live()) {
                    next->push_back(h);
                }
            }
        }
        return next;
    }

    /// The list to change, without the handlers whose owners are gone: the one in place while no raise goes over
    /// it (a raise shares it), else a fresh copy, so that the running raises go on over the list they began. A
    /// hundred labels that leave one at a time then cost no copy of the list each.
    List& Writable() {
        if (handlers_ && handlers_.use_count() == 1) {
            Drop(*handlers_, [](const Handler& h) { return !h.Live(); });
        } else {
            handlers_ = Copy();
        }
        return *handlers_;
    }

    /// Takes the matching handlers out of `list`, keeping the order of the rest. They are let go only once the list
    /// is whole again: what a callable holds may remove handlers of this event as it goes.
    template <class Match>
    static void Drop(List& list, Match match) {
        List dropped;
        auto kept = list.begin();
        for (auto at = list.begin(); at != list.end(); ++at) {
            if (match(*at)) {
                dropped.push_back(std::move(*at));
            } else {
                if (kept != at) {
                    *kept = std::move(*at);
                }
                ++kept;
            }
        }
        list.erase(kept, list.end());
    }

    void Append(Handler handler) { Writable().push_back(std::move(handler)); }

    template <class Match>
    void RemoveFirst(Match match) {
        const auto found = [&](const Handler& h) { return h.Live() && match(h); };
        if (!handlers_ || std::none_of(handlers_->begin(), handlers_->end(), found)) {
            return;
        }
        bool removed = false;
        Drop(Writable(), [&](const Handler& h) {
            if (removed || !match(h)) {
                return false;
            }
            removed = true;
            return true;
        });
    }

    std::shared_ptr<List> handlers_;
};

}  // namespace Engine
