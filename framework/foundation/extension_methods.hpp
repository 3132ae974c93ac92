#pragma once
// Small collection helpers, and the dependency ordering that the framework's start-up uses.

#include <fmt/core.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/core/random.hpp"
#include "engine/scene/scene_object.hpp"

namespace Vantorel {

/// Raised by `TopologicalSort` when items depend on each other in a circle.
class CyclicDependencyException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace Detail {
template <class T>
std::string DescribeItem(const T& item) {
    if constexpr (fmt::is_formattable<T>::value) {
        return fmt::format("{}", item);
    } else if constexpr (requires { item->ToString(); }) {
        return item->ToString();
    } else {
        return "?";
    }
}
}  // namespace Detail

class ExtensionMethods {
public:
    /// Every item after all of its dependencies; unrelated items keep the source's order, and dependencies that
    /// are not in the source are visited and included too. With `throwOnCycle` a circle raises
    /// `CyclicDependencyException`; without it the item that closes the circle comes where its own visit ends.
    template <class T, class Dependencies, class Describe = std::string (*)(const T&)>
    static std::vector<T> TopologicalSort(const std::vector<T>& source, Dependencies dependencies, bool throwOnCycle,
                                          Describe describe = &Detail::DescribeItem<T>) {
        std::vector<T> sorted;
        std::vector<T> visited;
        const auto contains = [](const std::vector<T>& list, const T& item) {
            return std::find(list.begin(), list.end(), item) != list.end();
        };
        std::function<void(const T&)> visit = [&](const T& item) {
            if (contains(visited, item)) {
                if (throwOnCycle && !contains(sorted, item)) {
                    throw CyclicDependencyException(
                        fmt::format("Cyclic dependency found on item '{}'", describe(item)));
                }
                return;
            }
            visited.push_back(item);
            for (const T& dependency : dependencies(item)) {
                visit(dependency);
            }
            sorted.push_back(item);
        };
        for (const T& item : source) {
            visit(item);
        }
        return sorted;
    }

    /// A uniformly chosen element, or the default value for an empty list.
    template <class T>
    static T PickRandom(const std::vector<T>& list) {
        return list.empty() ? T{} : list[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(list.size())))];
    }
    /// The same with a source of integers in [min, max).
    template <class T, class Source>
    static T PickRandom(const std::vector<T>& list, Source&& range) {
        return list.empty() ? T{} : list[static_cast<size_t>(range(0, static_cast<int>(list.size())))];
    }

    /// Fisher-Yates: for n from the length down to 2, swaps element n-1 with one picked in [0, n).
    template <class T, class Source>
    static void Shuffle(std::vector<T>& list, Source&& range) {
        for (size_t n = list.size(); n > 1; --n) {
            const auto k = static_cast<size_t>(range(0, static_cast<int>(n)));
            std::swap(list[k], list[n - 1]);
        }
    }
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        Shuffle(list, [](int min, int max) { return Engine::Random::Range(min, max); });
    }

    /// Does nothing when either index is outside the list.
    template <class T>
    static void Swap(std::vector<T>& list, int a, int b) {
        const int size = static_cast<int>(list.size());
        if (a < 0 || b < 0 || a >= size || b >= size) {
            return;
        }
        std::swap(list[static_cast<size_t>(a)], list[static_cast<size_t>(b)]);
    }

    /// The last element, or the default value for an empty list.
    template <class T>
    static T Last(const std::vector<T>& list) {
        return list.empty() ? T{} : list.back();
    }

    /// The elements whose key was not seen before, in order.
    template <class T, class Key>
    static std::vector<T> DistinctBy(const std::vector<T>& list, Key key) {
        using K = std::decay_t<decltype(key(list.front()))>;
        std::unordered_set<K> seen;
        std::vector<T> result;
        for (const T& item : list) {
            if (seen.insert(key(item)).second) {
                result.push_back(item);
            }
        }
        return result;
    }

    /// A sequence holding just `item`.
    template <class T>
    static std::vector<T> Yield(T item) {
        std::vector<T> result;
        result.push_back(std::move(item));
        return result;
    }

    /// For each direct child of the component's object, in order: the child's own T when it has one, otherwise
    /// the same search below that child. A T found on a child hides the Ts further down that branch.
    template <class T>
    static std::vector<T*> GetFirstComponents(const Engine::Component& component) {
        std::vector<T*> found;
        CollectFirstComponents(component.object(), found);
        return found;
    }

private:
    template <class T>
    static void CollectFirstComponents(const Engine::SceneObject& object, std::vector<T*>& found) {
        for (size_t i = 0; i < object.ChildCount(); ++i) {
            const Engine::SceneObject& child = object.Child(i);
            if (T* own = child.GetComponent<T>()) {
                found.push_back(own);
            } else {
                CollectFirstComponents(child, found);
            }
        }
    }
};

}  // namespace Vantorel
