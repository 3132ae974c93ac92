/*
 * Turns a remote list of names into an ordered list of apps and filters such a list down to what
 * can be offered. ReadRemote parses each name through ParseIgnoringCase and logs the ones it
 * rejects, while KeepOfferable works on apps already parsed. Both build their result in input
 * order and use Holds to keep repeats out.
 */
#include "game/bindings/promoted_app_order.hpp"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <string>

#include "engine/core/console.hpp"
#include "engine/core/type.hpp"
#include "game/flow/remote_value.hpp"
#include "game/vehicles/roster/new_car_counter_manager.hpp"

namespace PromotedAppOrder {

// Names come from the enum's registered entries, so an app must be registered there to be
// recognised. Lengths must match too: a prefix of a name is not accepted.
DisplayAppEnumType ParseIgnoringCase(std::string_view name) {
    const auto same = [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    };
    for (const auto& entry : Engine::TypeOf<DisplayAppEnumType>().EnumEntries()) {
        if (std::ranges::equal(std::string_view(entry.name), name, same)) {
            return static_cast<DisplayAppEnumType>(entry.value);
        }
    }
    throw std::invalid_argument("'" + std::string(name) + "' is not a promoted app");
}

std::vector<DisplayAppEnumType> ReadRemote(std::string_view key, std::string_view logPrefix) {
    std::vector<DisplayAppEnumType> order;
    for (const auto& name : Utils::RemoteValue::GetSplitParameters(';', key, "", "")) {
        // The try sits inside the loop, so one bad name costs only itself. With A and B as valid
        // names, "b;x;A;B" gives B, A and one logged error.
        try {
            const auto app = ParseIgnoringCase(name);
            if (app != DisplayAppEnumType::NONE && !Holds(order, app)) {
                order.push_back(app);
            }
        } catch (const std::exception& error) {
            Engine::Console::Error(std::string(logPrefix) + error.what());
        }
    }
    return order;
}

std::vector<DisplayAppEnumType> KeepOfferable(const std::vector<DisplayAppEnumType>& order) {
    const auto* own = DisplayAppCrossPromoConfig::CurrentAppSettingsInfo();
    // Without settings for the current app this is NONE, and the comparison below then excludes
    // nothing beyond NONE itself.
    const auto ownApp = own ? own->AppEnumType() : DisplayAppEnumType::NONE;
    auto* roster = NewCarCounterManager::Instance();
    std::vector<DisplayAppEnumType> kept;
    for (const auto app : order) {
        // The cheap checks come first, so the catalogue is asked for a link only for apps that
        // could still be added. The order A, B, A keeps A, B.
        if (app == DisplayAppEnumType::NONE || app == ownApp || Holds(kept, app) ||
            !DisplayAppCrossPromo::IsUrlIconAvailable(app)) {
            continue;
        }
        // Without a roster manager in the scene no app is dropped for this reason.
        if (roster && roster->IsCrossPromoOnList(app)) {
            continue;  // The garage offers that game for its vehicle.
        }
        kept.push_back(app);
    }
    return kept;
}

bool Holds(const std::vector<DisplayAppEnumType>& list, DisplayAppEnumType app) {
    return std::ranges::find(list, app) != list.end();
}

}  // namespace PromotedAppOrder
