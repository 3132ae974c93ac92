#pragma once
// What the game and the playthrough tool read from their command lines and environment alike.

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>

namespace App {

/// "540x960" into its two numbers; false for anything else.
inline bool ParseSize(const std::string& text, int& width, int& height) {
    std::smatch match;
    static const std::regex pattern(R"(([1-9][0-9]{1,4})x([1-9][0-9]{1,4}))");
    if (!std::regex_match(text, match, pattern)) {
        return false;
    }
    width = std::stoi(match[1]);
    height = std::stoi(match[2]);
    return true;
}

/// The content folder: $VANTOREL_CONTENT when set, else the one the program was built with.
inline std::filesystem::path ContentRoot(const std::filesystem::path& builtWith) {
    if (const char* root = std::getenv("VANTOREL_CONTENT"); root && *root) {
        return root;
    }
    return builtWith;
}

}  // namespace App
