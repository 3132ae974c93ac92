/*
 * Reads one system property through the plug-in class, copies a text-keyed map of variant values
 * into a phone-side map, and splits strings. The copy visits each value once and widens the
 * narrower numbers on the way. SplitWithoutEmpty() filters what the text-separated Split()
 * returns, while the counted Split() does its own scan.
 */
#include "framework/services/tavisk/android_utils.hpp"

#include "framework/services/tavisk/tavisk_trackers.hpp"

namespace Vantorel::TaviskSdk {

std::string AndroidUtils::GetProp(const std::string& name) {
    return Engine::BridgeClass(DeviceRegionMechanism::PluginClass)
        .CallStatic<std::string>("GetAndroidSystemProperty", name);
}

Engine::BridgeObject AndroidUtils::CreateJavaMapFromDictionary(const Firebase::AnalyticsParameters& values) {
    Engine::BridgeObject map("java.util.HashMap");
    for (const auto& [key, value] : values) {
        std::visit(
            [&](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, std::monostate>) {
                    // Absent values are not supported by the phone-side map.
                } else if constexpr (std::is_same_v<V, int32_t>) {
                    // Widened before the put: an int32_t goes over as 64 bits and a float, below,
                    // as a double.
                    map.Call("put", key, static_cast<int64_t>(v));
                } else if constexpr (std::is_same_v<V, float>) {
                    map.Call("put", key, static_cast<double>(v));
                } else {
                    map.Call("put", key, v);
                }
            },
            value);
    }
    return map;
}

std::vector<std::string> StringExtensions::SplitWithoutEmpty(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    // The text "a,,b," at ',' splits into "a", "", "b", "" and comes back as "a", "b".
    for (const auto& piece : Split(text, std::string(1, separator))) {
        if (!piece.empty()) {
            pieces.push_back(piece);
        }
    }
    return pieces;
}

std::vector<std::string> StringExtensions::Split(const std::string& text, const std::string& separator) {
    std::vector<std::string> pieces;
    // find() matches an empty separator at once and start would never advance, so the loop below
    // would not end.
    if (separator.empty()) {
        return {text};
    }
    size_t start = 0;
    for (size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, start)) {
        pieces.push_back(text.substr(start, at - start));
        start = at + separator.size();
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

// "a:b:c" with count 2 gives "a" and "b:c"; count 1 gives the whole text, 0 or less gives no
// pieces.
std::vector<std::string> StringExtensions::Split(const std::string& text, char separator, int count) {
    std::vector<std::string> pieces;
    size_t start = 0;
    while (count > 1 && static_cast<int>(pieces.size()) < count - 1) {
        const size_t at = text.find(separator, start);
        if (at == std::string::npos) {
            break;
        }
        pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    if (count > 0) {
        pieces.push_back(text.substr(start));
    }
    return pieces;
}

}  // namespace Vantorel::TaviskSdk
