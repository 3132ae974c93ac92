#pragma once
// Markers on configuration and component fields for editing tools: pickers, selection lists, coloured headers
// and list layouts. The running game only carries them; two compute values when asked.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/type.hpp"

namespace Vantorel {

/// A field whose value is picked from a list.
struct SelectorAttribute : Engine::Attribute {
    bool DisplayLabel = true;
    bool AllowEmpty = false;
    bool AllowManualInput = false;
    bool AllowSearch = true;
    bool SearchCaseSensitive = false;
    std::string EmptyLabel = "<Empty>";
    std::string UndefinedItemsWarning = "No items found";

    virtual std::vector<std::string> Elements() const = 0;
    virtual std::vector<std::string> InsertElements() const { return Elements(); }
};

/// Picks a type derived from `BaseType`.
struct TypeSelectorAttribute : SelectorAttribute {
    const Engine::TypeInfo* BaseType = nullptr;
    bool IncludeBaseType = false;
    const Engine::TypeInfo* ExcludeDerivingFrom = nullptr;
    bool ShortenTypeNames = false;

    TypeSelectorAttribute() { AllowSearch = false; }
    /// Full names of the concrete types, worked out once.
    std::vector<std::string> InsertElements() const override;
    /// The same, cut to the name after the last '.' when `ShortenTypeNames` is set.
    std::vector<std::string> Elements() const override;

private:
    mutable std::optional<std::vector<std::string>> allTypes_;
};

struct SceneSelectorAttribute : SelectorAttribute {
    enum class SelectionMode : int32_t { Name = 0, Path = 1, Guid = 2 };
    SelectionMode Mode = SelectionMode::Name;
    std::vector<std::string> Elements() const override { return menuItems; }
    std::vector<std::string> InsertElements() const override { return insertMenuItems; }
    std::vector<std::string> menuItems;  ///< Filled by the editing tools.
    std::vector<std::string> insertMenuItems;
};

struct SelectFromContentAttribute : Engine::Attribute {
    enum class SelectionMode : int32_t { Content = 0, Index = 1 };
    SelectionMode Mode = SelectionMode::Content;
    std::string FieldName;
};

struct AssetPathAttribute : Engine::Attribute {
    const Engine::TypeInfo* ObjectType = nullptr;  ///< Null: any engine object.
    bool ConsumeDragAndDropEvent = true;
    bool IncludeExtension = true;
    std::vector<std::string> StripFromPath;
    std::vector<std::string> SearchedDirectories;
    bool AllowEmpty = false;
    bool AllowSearch = true;
};
struct DirectoryPathAttribute : AssetPathAttribute {};
struct ResourceObjectPathAttribute : AssetPathAttribute {
    ResourceObjectPathAttribute() { IncludeExtension = false; }
};
struct TemplatePathAttribute : ResourceObjectPathAttribute {};
struct StreamingAssetsPathAttribute : AssetPathAttribute {};

/// A header drawn in a colour above the field.
struct ColoredHeaderAttribute : Engine::Attribute {
    std::array<float, 4> Color{0, 0, 0, 0};  ///< Red, green, blue, alpha in 0..1.
    std::string Label;

    /// Six upper-case hexadecimal digits, without '#' or alpha.
    std::string HexColor() const;
    /// Accepts "ff0000" or "#ff0000" (and with alpha); anything else gives opaque black.
    void SetHexColor(std::string_view text);
};

struct HighlightIfNullOrEmptyAttribute : Engine::Attribute {
    bool HighlightIfCorrect = false;
};
struct DateTimeFormatAttribute : Engine::Attribute {};
struct TimeSpanFormatAttribute : Engine::Attribute {};
struct DisableEditAttribute : Engine::Attribute {};
struct DisplayAsLabelAttribute : Engine::Attribute {};

struct BuildFilterSettingsDrawerAttribute : Engine::Attribute {
    std::string DisplayedName;
    bool DisabledAutogenerateCategories = false;
};

struct ListDrawerConfigurationAttribute : Engine::Attribute {
    enum class ListButtons : int32_t { Swap = 0, Remove = 1, Both = 2, None = 3 };
    bool IncludeElementsCount = true;
    bool IncludeSearchBar = true;
    int32_t ItemsPerPage = 5;
    bool DrawAddButton = true;
    ListButtons FunctionalButtons = ListButtons::Both;
    bool EnableFoldout = true;
    const Engine::TypeInfo* ModificationHandlerType = nullptr;
};

}  // namespace Vantorel
