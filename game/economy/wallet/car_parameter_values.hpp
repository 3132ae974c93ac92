#pragma once
// The roster's vehicle values for the bars of the vehicle-select screen.

#include <array>
#include <map>
#include <utility>

/// Speed and weight of each roster vehicle, and where each stands between the slowest and fastest, lightest and
/// heaviest of the roster. The roster fills it when it is created.
class CarParameterValues {
public:
    enum class ValueType { SPEED = 0, WEIGHT = 1, LENGTH = 2 };

    /// Empties the table; every range starts inverted, so the first value sets both ends.
    static void Init();
    static void AddValue(int carID, ValueType valueType, float value);
    /// The stored value; -1 for `LENGTH`, 0 for a car never added.
    static float GetValue(int carID, ValueType valueType);
    /// 0 to 1 along the roster's range; a heavier car shows a shorter bar.
    static float GetValuePercent(int carID, ValueType valueType);
    static float GetValuePercent(int carID, int valueType);

private:
    static constexpr size_t kTypes = static_cast<size_t>(ValueType::LENGTH);
    static inline std::array<std::pair<float, float>, kTypes> ranges_{};  ///< (minimum, maximum) per type.
    static inline std::map<int, std::array<float, kTypes>> values_;
};
