#pragma once
// Writes a scene of many small objects, for loading at scale: rows of crates under a few parents, each with a
// field or two and a reference to its row's lamp. Deterministic; no randomness.

#include <filesystem>
#include <fstream>
#include <string>

namespace Engine::Testing {

/// Writes `<folder>/scenes/<name>.yaml` with `objects` objects in all (parents included) and returns its path.
/// Needs the component types Lamp (field `intensity`) and CrateMark (fields `weight` and `lamp`).
inline std::filesystem::path WriteCrowdScene(const std::filesystem::path& folder, const std::string& name,
                                             int objects) {
    std::filesystem::create_directories(folder / "scenes");
    const auto path = folder / "scenes" / (name + ".yaml");
    std::ofstream out(path);
    out << "objects:\n";
    constexpr int kPerRow = 99;  // A row is its parent, a lamp and the crates.
    int written = 0;
    for (int row = 0; written < objects; ++row) {
        out << "  - name: Row " << row << "\n    position: [0, 0, " << row * 4 << "]\n    children:\n";
        ++written;
        if (written < objects) {
            out << "      - name: Lamp\n        components:\n          - Lamp: {intensity: " << row % 5 + 1 << "}\n";
            ++written;
        }
        for (int i = 0; i < kPerRow - 1 && written < objects; ++i, ++written) {
            out << "      - name: Crate " << i << "\n        position: [" << i << ", 0.5, 0]\n"
                << "        rotation: [0, " << (i * 15) % 360 << ", 0]\n"
                << "        components:\n          - CrateMark: {weight: " << 10 + i % 7 << ", lamp: {ref: Row " << row
                << "/Lamp}}\n";
        }
    }
    return path;
}

}  // namespace Engine::Testing
