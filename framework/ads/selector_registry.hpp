#pragma once
// The selectors that the ads configuration may name, by name and kind. Only selectors are listed here, so a name
// that a remote patch writes into the configuration can never create any other class.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>

#include "framework/ads/ad_contracts.hpp"

namespace Vantorel::Advertisements {

class SelectorRegistry {
public:
    using Factory = std::function<std::unique_ptr<ISelectorMarker>()>;

    static bool Register(const std::string& name, std::type_index kind, Factory factory) {
        Entries()[{name, kind}] = std::move(factory);
        return true;
    }
    /// Registers S<kind> for the three kinds of this system.
    template <template <class> class S>
    static bool RegisterForAllKinds(const std::string& name) {
        Add<S, IInterstitialAdResult>(name);
        Add<S, IRewardedAdResult>(name);
        Add<S, IBannerAdResult>(name);
        return true;
    }
    template <template <class> class S, class T>
    static void Add(const std::string& name) {
        Register(name, typeid(T), [] { return std::unique_ptr<ISelectorMarker>(new S<T>()); });
    }
    static bool Knows(const std::string& name) {
        for (const auto& [key, factory] : Entries()) {
            if (key.first == name) {
                return true;
            }
        }
        return false;
    }
    /// A new selector of that name for T, or null.
    template <class T>
    static std::unique_ptr<ISelector<T>> Create(const std::string& name) {
        const auto found = Entries().find({name, std::type_index(typeid(T))});
        if (found == Entries().end()) {
            return nullptr;
        }
        auto made = found->second();
        auto* selector = dynamic_cast<ISelector<T>*>(made.get());
        if (!selector) {
            return nullptr;
        }
        made.release();
        return std::unique_ptr<ISelector<T>>(selector);
    }

private:
    static std::map<std::pair<std::string, std::type_index>, Factory>& Entries() {
        static std::map<std::pair<std::string, std::type_index>, Factory> entries;
        return entries;
    }
};

}  // namespace Vantorel::Advertisements

namespace Vantorel::Advertisements {

/// The selector the configuration names for T; the first-ready one when the name is unknown. A unit without
/// configuration or without a selector throws.
template <class T>
std::unique_ptr<ISelector<T>> MakeSelectorFor();

}  // namespace Vantorel::Advertisements
