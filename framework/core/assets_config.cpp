#include "framework/core/assets_config.hpp"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include "engine/core/type.hpp"
#include "framework/core/assets_service.hpp"

ENGINE_TYPE(Vantorel::Assets::AssetsServerConfig, Engine::NoBase, FIELDS(url));
ENGINE_TYPE(Vantorel::Assets::AssetsResourceVariant, Engine::NoBase,
            FIELDS(identifier, resourceName, requiredVersion, serverRelativePath, customServerConfig,
                   streamingAssetsPath, versionInStreamingAssets));
ENGINE_TYPE(Vantorel::Assets::AssetsResource, Engine::NoBase, FIELDS(identifier, defaultVariant, variants));
ENGINE_TYPE(Vantorel::Assets::AssetsConfigNode, Vantorel::Config::ConfigNode,
            FIELDS(timeout, temporaryResourcesRetention, serverConfig, resources));
ENGINE_TYPE(Vantorel::Assets::AssetsConfig, Vantorel::Assets::AssetsConfigNode);

namespace Vantorel::Assets {

std::vector<AssetsResourceVariant*> AssetsResource::GetVariants() {
    std::vector<AssetsResourceVariant*> all;
    if (variants.empty()) {
        all.push_back(&defaultVariant);
    }
    for (auto& variant : variants) {
        all.push_back(&variant);
    }
    return all;
}

AssetsResourceVariant& AssetsResource::GetVariant() {
    if (variants.empty()) {
        return defaultVariant;
    }
    if (auto* service = AssetsService::Running()) {
        const auto& defaults = service->GetDefaultVariants();
        for (auto& variant : variants) {
            if (std::find(defaults.begin(), defaults.end(), variant.identifier) != defaults.end()) {
                return variant;
            }
        }
    }
    throw std::invalid_argument("Resource with identifier \"" + identifier +
                                "\" contains at least one variant. None from default variants were found. Use "
                                "GetVariant with variantName instead.");
}

AssetsResourceVariant& AssetsResource::GetVariant(std::string_view name) {
    for (auto& variant : variants) {
        if (variant.identifier == name) {
            return variant;
        }
    }
    throw std::invalid_argument("Variant with identifier \"" + std::string(name) + "\" does not exist in \"" +
                                identifier + "\" resource.");
}

AssetsResource& AssetsConfigNode::FindResource(std::string_view name) {
    for (auto& resource : resources) {
        if (resource.identifier == name) {
            return resource;
        }
    }
    throw std::invalid_argument("Could not find resource named \"" + std::string(name) + "\" in Assets config.");
}

std::chrono::system_clock::duration AssetsConfigNode::TemporaryResourcesRetentionTimeSpan() {
    using Duration = std::chrono::system_clock::duration;
    if (retention_ == Duration::min()) {
        // The clock counts about 292 years: more days than that are kept as long as it can count, not wrapped
        // round to a span that may come out negative.
        constexpr auto kDay = std::chrono::duration_cast<Duration>(std::chrono::hours(24));
        constexpr int64_t kMostDays = Duration::max() / kDay;
        retention_ = kDay * std::clamp<int64_t>(temporaryResourcesRetention, -kMostDays, kMostDays);
    }
    return retention_;
}

}  // namespace Vantorel::Assets
