#pragma once
// Whether a promoted game is already on the device. The local filter asks the phone's package manager for the
// game's launch intent; in doubt it answers "not installed", so an ad is shown rather than suppressed.

#include "engine/core/object.hpp"
#include "framework/crosspromo/cross_promo_contracts.hpp"

namespace Vantorel::CrossPromo {

class LocalAdFilter : public Engine::Object, public IAdFilter {
public:
    /// The phone's player class, which knows the current activity.
    static constexpr const char* PlayerClass = "com.vantorel.engine.Player";

    void Initialize() override {}
    void Deinitialize() override {}
    bool CanShowAd(const AdFilterArgs& args) override { return IsTargetAppNotInstalled(args); }
    std::string GetIosSchema(const AdFilterArgs& args) override { return "Lantrovex" + args.numericId; }
    bool IsTargetAppNotInstalled(const AdFilterArgs& args) override;
};

/// Lets every ad through.
class EditorAdFilter : public Engine::Object, public IAdFilter {
public:
    void Initialize() override {}
    void Deinitialize() override {}
    bool CanShowAd(const AdFilterArgs&) override { return true; }
    std::string GetIosSchema(const AdFilterArgs&) override { return {}; }
    bool IsTargetAppNotInstalled(const AdFilterArgs&) override { return true; }
};

}  // namespace Vantorel::CrossPromo
