/*
 * Decides whether a promoted game is absent from the device by asking Android's package manager,
 * through the engine's bridge, for the game's launch intent.
 */
#include "framework/crosspromo/ad_filters.hpp"

#include "engine/sdk/bridge.hpp"

namespace Vantorel::CrossPromo {

// A null activity or package manager answers true, as does an exception. getLaunchIntentForPackage
// also returns null for an installed package that has no launchable activity or is not visible to
// this app, so such a game counts as not installed.
bool LocalAdFilter::IsTargetAppNotInstalled(const AdFilterArgs& args) {
    try {
        Engine::BridgeClass player(PlayerClass);
        auto activity = player.GetStatic<Engine::BridgeObject>("currentActivity");
        if (activity.IsNull()) {
            return true;
        }
        auto packageManager = activity.Call<Engine::BridgeObject>("getPackageManager");
        if (packageManager.IsNull()) {
            activity.Dispose();
            return true;
        }
        auto intent = packageManager.Call<Engine::BridgeObject>("getLaunchIntentForPackage", args.bundleId);
        // Read before the handle is disposed.
        const bool notInstalled = intent.IsNull();
        intent.Dispose();
        packageManager.Dispose();
        activity.Dispose();
        return notInstalled;
    } catch (const std::exception&) {
        return true;  // In doubt the ad is shown rather than suppressed.
    }
}

}  // namespace Vantorel::CrossPromo

ENGINE_TYPE(Vantorel::CrossPromo::LocalAdFilter, Engine::Object, INTERFACES(Vantorel::CrossPromo::IAdFilter));
ENGINE_TYPE(Vantorel::CrossPromo::EditorAdFilter, Engine::Object, INTERFACES(Vantorel::CrossPromo::IAdFilter));
