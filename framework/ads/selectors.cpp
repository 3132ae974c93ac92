/*
 * Registers the three selectors under their string names through RegisterForAllKinds while static
 * objects are initialized. The && chain stops at the first registration that returns false,
 * leaving the later ones out.
 */
#include "framework/ads/selectors.hpp"

#include "framework/ads/selector_registry.hpp"

namespace {
using Vantorel::Advertisements::SelectorRegistry;
[[maybe_unused]] const bool registered =
    SelectorRegistry::RegisterForAllKinds<Vantorel::Advertisements::FirstReadySelector>(
        "Vantorel.Advertisements.FirstReadySelector") &&
    SelectorRegistry::RegisterForAllKinds<Vantorel::Advertisements::CrossPromoFirstSelector>(
        "Vantorel.Advertisements.CrossPromoFirstSelector") &&
    SelectorRegistry::RegisterForAllKinds<Vantorel::Advertisements::CrossPromoLastSelector>(
        "Vantorel.Advertisements.CrossPromoLastSelector");
}  // namespace
