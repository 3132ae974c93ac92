#pragma once
// Which store and platform a build is for, and the markers that let the editing tools import per-store
// identifiers (product and ad unit ids) into configuration fields.
//
//     FIELD_ATTRIBUTES(rewardedUnitId, Vantorel::StoreVariants::ImportedId("rewarded_unit",
//                                                                   Vantorel::StoreVariants::StorePlatform::Android))

#include <cstdint>
#include <string>

#include "engine/core/type.hpp"

namespace Vantorel::StoreVariants {

enum class Store : int32_t { ios = 0, google_play = 1, amazon = 2, samsung = 3, huawei = 4, xiaomi = 5, invalid = 6 };

enum class StorePlatform : int32_t {
    Unknown = 0,
    Any = 1,
    None = 2,
    Apple = 3,
    Android = 4,
    WebGL = 5,
    NintendoSwitch = 6,
    DesktopWindows = 7,
    DesktopMac = 8,
};

/// A field whose value is imported per store: the identifier `fieldId` in the imported table.
struct ImportedId : Engine::Attribute {
    /// Columns of the imported table.
    static constexpr const char* Store = "store";
    static constexpr const char* VariantName = "variant_name";
    static constexpr const char* Platform = "variant_platform";

    std::string fieldId;
    StorePlatform storePlatform = StorePlatform::Any;

    explicit ImportedId(std::string fieldId, StorePlatform storePlatform = StorePlatform::Any)
        : fieldId(std::move(fieldId)), storePlatform(storePlatform) {}
};

/// Imports into the field only rows of that platform.
struct ImportedIdPlatformConstraintAttribute : Engine::Attribute {
    StorePlatform storePlatform = StorePlatform::Any;
    explicit ImportedIdPlatformConstraintAttribute(StorePlatform platform) : storePlatform(platform) {}
};

/// A field naming a store variant of that platform; "default" when none is chosen.
struct VariantSelectionAttribute : Engine::Attribute {
    static constexpr const char* DefaultValue = "default";
    StorePlatform storePlatform = StorePlatform::Any;
    explicit VariantSelectionAttribute(StorePlatform platform) : storePlatform(platform) {}
};

}  // namespace Vantorel::StoreVariants
