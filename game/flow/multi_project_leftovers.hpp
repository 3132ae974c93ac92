#pragma once
// Small pieces kept from the tools of the studio's settings editor: coloured log messages and markers that shape
// how settings fields are shown there. None of them changes what the game does.

#include <string>
#include <string_view>

#include "engine/core/type.hpp"

namespace MultiProject {

/// Wraps a message in a rich-text colour tag: "<color=red>text</color>".
class ColorLog {
public:
    static std::string RedMessage(std::string_view message);
    static std::string OrangeMessage(std::string_view message);
    static std::string YellowMessage(std::string_view message);
    static std::string GreenMessage(std::string_view message);
    static std::string BlueMessage(std::string_view message);
};

enum class HelpBoxMessageType : int32_t { None = 0, Info = 1, Warning = 2, Error = 3 };

/// Field markers for the settings editor. Read from the registry; they never act at run time.
struct FoldableAttributeStart : Engine::Attribute {
    std::string name;
    explicit FoldableAttributeStart(std::string name = {}) : name(std::move(name)) {}
};
struct FoldableAttributeEnd : Engine::Attribute {};
/// Shown only while `field` holds `value`.
struct VisiblePropertyAttribute : Engine::Attribute {
    std::string field;
    std::string value;
    VisiblePropertyAttribute(std::string field, std::string value) : field(std::move(field)), value(std::move(value)) {}
};
/// Shown read-only.
struct DisablePropertyAttribute : Engine::Attribute {};
struct LabelPropertyAttribute : Engine::Attribute {
    std::string label;
    explicit LabelPropertyAttribute(std::string label) : label(std::move(label)) {}
};
struct HelpBoxAttribute : Engine::Attribute {
    std::string message;
    HelpBoxMessageType type = HelpBoxMessageType::Info;
    explicit HelpBoxAttribute(std::string message, HelpBoxMessageType type = HelpBoxMessageType::Info)
        : message(std::move(message)), type(type) {}
};

/// Names kept for stored data; they carry nothing.
class MultiProjectType {};
class CustomStoreUtils {};

}  // namespace MultiProject
