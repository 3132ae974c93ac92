#pragma once
// Pick lists for configuration and component fields that hold an identifier of something the editing tools know
// about: states, store items, data containers, ad units, configuration values. The lists are filled by those
// tools; in the running game they are empty.
//
//     FIELD_ATTRIBUTES(activityStateKey, Vantorel::States::StateSelectorAttribute())

#include <string>
#include <vector>

#include "framework/foundation/field_attributes.hpp"

namespace Vantorel {

/// A pick list whose elements only the editing tools provide.
struct EditorListSelectorAttribute : SelectorAttribute {
    std::vector<std::string> Elements() const override { return {}; }
};

namespace States {
struct StateSelectorAttribute : EditorListSelectorAttribute {};
/// The older name, from when states had sub-states.
struct SubStateSelectorAttribute : StateSelectorAttribute {};
}  // namespace States

namespace Store {
struct CurrencySelectorAttribute : EditorListSelectorAttribute {};
struct StoreItemSelectorAttribute : EditorListSelectorAttribute {};
}  // namespace Store

namespace Data {
struct DataContainerSelectorAttribute : EditorListSelectorAttribute {
    static constexpr const char* NoDataLabel = "No Data";
};
struct DataContainerUniqueDataIdentifierSelectorAttribute : EditorListSelectorAttribute {};
struct PropertySelectorAttribute : EditorListSelectorAttribute {};
}  // namespace Data

namespace Advertisements {
struct BannerSelectorAttribute : EditorListSelectorAttribute {};
struct InterstitialSelectorAttribute : EditorListSelectorAttribute {};
struct VideoSelectorAttribute : EditorListSelectorAttribute {};
}  // namespace Advertisements

namespace Config {
/// A value of the configuration: the field `FieldName` of the section at `Path`.
struct ConfigValueSelectorAttribute : EditorListSelectorAttribute {
    std::string Path;
    std::string FieldName;
    ConfigValueSelectorAttribute(std::string path, std::string fieldName)
        : Path(std::move(path)), FieldName(std::move(fieldName)) {}
};
/// A value anywhere under `Path`.
struct ConfigNestedValueSelectorAttribute : EditorListSelectorAttribute {
    std::string Path;
    explicit ConfigNestedValueSelectorAttribute(std::string path) : Path(std::move(path)) {}
};
/// A value under any of `Paths`.
struct ConfigsMultipleValueSelectorAttribute : EditorListSelectorAttribute {
    std::vector<std::string> Paths;
    explicit ConfigsMultipleValueSelectorAttribute(std::vector<std::string> paths) : Paths(std::move(paths)) {}
};
}  // namespace Config

}  // namespace Vantorel
