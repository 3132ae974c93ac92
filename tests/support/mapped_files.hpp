#pragma once
// What is mapped into the test's process, for the tests of which libraries a program loads and when.

#include <fstream>
#include <string>
#include <string_view>

namespace Engine::Testing {

/// Whether a file whose name holds `name` (a library's, most often) is mapped into this process.
inline bool Mapped(std::string_view name) {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        if (line.find(name) != std::string::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace Engine::Testing
