#pragma once
// The percentile of a run's figures, as the playtest report and the bench give them.

#include <algorithm>
#include <cstddef>
#include <vector>

namespace Playtest {

/// The value at `fraction` (0..1) of the sorted values, by the nearest rank; 0 for no values.
inline double Percentile(std::vector<double> values, double fraction) {
    if (values.empty()) {
        return 0;
    }
    const auto last = static_cast<double>(values.size() - 1);
    const auto index = std::min(values.size() - 1, static_cast<size_t>(fraction * last + 0.5));
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(index), values.end());
    return values[index];
}

}  // namespace Playtest
