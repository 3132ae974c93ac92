/*
 * Builds coloured log text: the public methods differ only in the colour they hand to one shared
 * helper, which returns a new string and logs nothing itself.
 */
#include "game/flow/multi_project_leftovers.hpp"

#include "engine/core/format.hpp"

ENGINE_ENUM(MultiProject::HelpBoxMessageType, None, Info, Warning, Error);

namespace MultiProject {

namespace {
std::string Colored(std::string_view color, std::string_view message) {
    // The message goes in unescaped, so rich-text tags inside it stay active within the colour.
    return Engine::Format("<color={0}>{1}</color>", color, message);
}
}  // namespace

std::string ColorLog::RedMessage(std::string_view message) {
    return Colored("red", message);
}
std::string ColorLog::OrangeMessage(std::string_view message) {
    return Colored("orange", message);
}
std::string ColorLog::YellowMessage(std::string_view message) {
    return Colored("yellow", message);
}
std::string ColorLog::GreenMessage(std::string_view message) {
    return Colored("#47FF00", message);
}
std::string ColorLog::BlueMessage(std::string_view message) {
    return Colored("blue", message);
}

}  // namespace MultiProject
