#pragma once
// A queue over a linked list that can also drop elements from its middle. Main thread only.

#include <list>

namespace Vantorel {

template <class T>
class ManagedQueue {
public:
    void Enqueue(T item) { list_.push_back(std::move(item)); }
    /// The queue must not be empty.
    T Dequeue() {
        T first = std::move(list_.front());
        list_.pop_front();
        return first;
    }
    const T& Peek() const { return list_.front(); }
    bool Remove(const T& item) {
        for (auto at = list_.begin(); at != list_.end(); ++at) {
            if (*at == item) {
                list_.erase(at);
                return true;
            }
        }
        return false;
    }
    template <class Predicate>
    void RemoveAllMatching(Predicate matches) {
        list_.remove_if(matches);
    }
    bool Contains(const T& item) const {
        for (const auto& element : list_) {
            if (element == item) {
                return true;
            }
        }
        return false;
    }
    void Clear() { list_.clear(); }
    size_t Count() const { return list_.size(); }
    const std::list<T>& List() const { return list_; }
    auto begin() const { return list_.begin(); }
    auto end() const { return list_.end(); }

private:
    std::list<T> list_;
};

}  // namespace Vantorel
