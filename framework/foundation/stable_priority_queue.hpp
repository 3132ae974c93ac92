#pragma once
// A waiting line ordered by a float priority, lowest first. Among equal priorities the item queued first comes out
// first, also after a priority change, so that a line of equal requests is served in the order they came.

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <stdexcept>
#include <utility>

namespace Vantorel::Utility {

template <class T, class Less = std::less<T>>
class StablePriorityQueue {
public:
    struct Entry {
        float priority;
        uint64_t order;  ///< When it was first queued.
        T item;
    };

    size_t Count() const { return byRank_.size(); }
    bool Contains(const T& item) const { return byItem_.contains(item); }

    /// Queues `item`; an item that waits already keeps its place and takes the new priority.
    void Enqueue(T item, float priority) {
        if (Contains(item)) {
            UpdatePriority(item, priority);
            return;
        }
        const Key key{priority, nextOrder_++};
        byItem_.emplace(item, key);
        byRank_.emplace(key, std::move(item));
    }

    /// The first item; throws std::out_of_range when nothing waits.
    T Dequeue() {
        if (byRank_.empty()) {
            throw std::out_of_range("the queue is empty");
        }
        auto first = byRank_.begin();
        T item = std::move(first->second);
        byRank_.erase(first);
        byItem_.erase(item);
        return item;
    }

    /// Throws std::out_of_range for an item that does not wait.
    float GetPriority(const T& item) const { return byItem_.at(item).priority; }

    void UpdatePriority(const T& item, float priority) {
        auto found = byItem_.find(item);
        if (found == byItem_.end()) {
            throw std::out_of_range("the item does not wait in the queue");
        }
        auto node = byRank_.extract(found->second);
        found->second.priority = priority;
        node.key() = found->second;
        byRank_.insert(std::move(node));
    }

    void Clear() {
        byRank_.clear();
        byItem_.clear();
    }

    /// In the order they would come out.
    template <class Visit>
    void ForEach(Visit&& visit) const {
        for (const auto& [key, item] : byRank_) {
            visit(item, key.priority);
        }
    }

private:
    struct Key {
        float priority;
        uint64_t order;
        bool operator<(const Key& other) const {
            return priority < other.priority || (priority == other.priority && order < other.order);
        }
    };

    std::map<Key, T> byRank_;
    std::map<T, Key, Less> byItem_;
    uint64_t nextOrder_ = 0;
};

}  // namespace Vantorel::Utility
