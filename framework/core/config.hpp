#pragma once
// The root of the configuration: the tree read from the packaged configuration, with every patch applied.

#include <memory>

#include "framework/core/property_tree.hpp"

namespace Vantorel::Config {

class Config : public PropertyTree {
public:
    Config() = default;
    /// Holds the same entries as `tree`.
    explicit Config(const PropertyTree& tree) { ShareContents(tree); }
};

}  // namespace Vantorel::Config
