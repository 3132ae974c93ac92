/*
 * Records what the game asks of the store opener in place of doing it. The class registered with
 * the bridge forwards both of its calls to StoreStandIn, which logs each one and appends it to a
 * single list. Recording, reading and clearing take the same lock, so they may run on different
 * threads.
 */
#include "standins/webview/store_stand_in.hpp"

#include <mutex>
#include <utility>

#include "engine/core/console.hpp"
#include "engine/sdk/bridge.hpp"
#include "engine/sdk/web_views.hpp"

namespace StandIns {

namespace {

struct Record {
    std::mutex mutex;
    std::vector<StoreRequest> requests;
};

// Built on first use, so a call made during static initialization already finds it.
Record& Recorded() {
    static Record record;
    return record;
}

// The initializer does the registering; the value itself is not read.
[[maybe_unused]] const bool store = Engine::Bridge::Register(
    Engine::BridgeClassDefinition(Engine::WebViews::kStoreClass)
        .Static("Open",
                [](std::string vendorBundleId, std::string storeLink) {
                    StoreStandIn::Open(std::move(vendorBundleId), std::move(storeLink));
                })
        .Static("OpenAppDirectly", [](std::string bundleId) { StoreStandIn::OpenAppDirectly(std::move(bundleId)); }));

}  // namespace

void StoreStandIn::Open(std::string vendorBundleId, std::string storeLink) {
    Engine::Console::Info("The store {} would open {}.", vendorBundleId, storeLink);
    auto& record = Recorded();
    const std::lock_guard lock(record.mutex);
    // The strings are moved here, after the log line has read them.
    record.requests.push_back({StoreRequest::Kind::StorePage, std::move(vendorBundleId), std::move(storeLink)});
}

void StoreStandIn::OpenAppDirectly(std::string bundleId) {
    Engine::Console::Info("The app {} would be launched.", bundleId);
    auto& record = Recorded();
    const std::lock_guard lock(record.mutex);
    record.requests.push_back({StoreRequest::Kind::LaunchApp, {}, std::move(bundleId)});
}

std::vector<StoreRequest> StoreStandIn::Requests() {
    auto& record = Recorded();
    const std::lock_guard lock(record.mutex);
    // A copy made under the lock, so later requests do not disturb the caller's list.
    return record.requests;
}

void StoreStandIn::Reset() {
    auto& record = Recorded();
    const std::lock_guard lock(record.mutex);
    record.requests.clear();
}

}  // namespace StandIns
