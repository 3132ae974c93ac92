/*
 * Collects values per car and turns them into bar lengths relative to the smallest and largest
 * value added. `Init` has to run before the first `AddValue`, and percentages are final only once
 * the whole roster is in, since each new value can widen a range.
 */
#include "game/economy/wallet/car_parameter_values.hpp"

#include <algorithm>
#include <limits>

namespace {
/// Types whose bar shrinks as the value grows.
constexpr std::array<CarParameterValues::ValueType, 1> kInvertedTypes = {CarParameterValues::ValueType::WEIGHT};
}  // namespace

void CarParameterValues::Init() {
    constexpr float kMax = std::numeric_limits<float>::max();
    ranges_.fill({kMax, -kMax});
    values_.clear();
}

void CarParameterValues::AddValue(int carID, ValueType valueType, float value) {
    const auto type = static_cast<size_t>(valueType);
    if (type >= kTypes) {
        return;
    }
    // Adding a car again replaces its value, but the range still remembers the old one.
    values_[carID][type] = value;
    auto& [minimum, maximum] = ranges_[type];
    minimum = std::min(minimum, value);
    maximum = std::max(maximum, value);
}

float CarParameterValues::GetValue(int carID, ValueType valueType) {
    const auto type = static_cast<size_t>(valueType);
    if (type >= kTypes) {
        return -1;
    }
    const auto found = values_.find(carID);
    return found == values_.end() ? 0 : found->second[type];
}

float CarParameterValues::GetValuePercent(int carID, ValueType valueType) {
    const float value = GetValue(carID, valueType);
    // Also catches the -1 of a type without a slot, which keeps the index into `ranges_` below
    // within bounds.
    if (value <= 0) {
        return 0;
    }
    const auto [minimum, maximum] = ranges_[static_cast<size_t>(valueType)];
    if (!(maximum > minimum)) {
        return 1;  // Every vehicle alike: nothing to compare, so every bar is full.
    }
    // In a range of 100 to 200, 125 gives 0.25, or 0.75 for weight.
    const float percent = (value - minimum) / (maximum - minimum);
    const bool inverted = std::find(kInvertedTypes.begin(), kInvertedTypes.end(), valueType) != kInvertedTypes.end();
    return inverted ? 1 - percent : percent;
}

float CarParameterValues::GetValuePercent(int carID, int valueType) {
    return GetValuePercent(carID, static_cast<ValueType>(valueType));
}
