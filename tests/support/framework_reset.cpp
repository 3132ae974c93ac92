// Between two tests of a framework or game binary: the framework stopped, then as a fresh process has it, not
// started, its configuration unread, its logger unmade and its own events without handlers.

#include "framework/ads/level_play_utils.hpp"
#include "framework/core/application_metadata_service.hpp"
#include "framework/core/core.hpp"
#include "framework/core/exceptions.hpp"
#include "framework/crosspromo/units/banner_ad.hpp"
#include "framework/crosspromo/units/cross_promo_banner_controller.hpp"
#include "framework/crosspromo/waterfall/crosspromo_waterfall_source.hpp"
#include "framework/crosspromo/waterfall/more_games_waterfall_source.hpp"
#include "framework/foundation/file_utility.hpp"
#include "framework/foundation/font_utility.hpp"
#include "framework/foundation/log.hpp"
#include "framework/foundation/logger_configurator.hpp"
#include "framework/services/attribution/apps_flyer_service.hpp"
#include "framework/services/tavisk/tavisk.hpp"
#include "tests/support/process_reset.hpp"

namespace {

using namespace Vantorel;
using FilteredLoggerConfigurator::BuildKind;
using FilteredLoggerConfigurator::LoggerConfiguratorConfigNode;
using Utility::AppEnvironment;

struct Paths {
    std::string data = AppEnvironment::DataPath();
    std::string persistent = AppEnvironment::PersistentDataPath();
    std::string temporary = AppEnvironment::TemporaryCachePath();
    std::string streaming = AppEnvironment::StreamingAssetsPath();
    bool batch = AppEnvironment::IsBatchMode();
    BuildKind buildKind = LoggerConfiguratorConfigNode::CurrentBuildKind();
};

// A framework that still runs stops as at quit, while the scenes and the objects its services made still stand: its
// services let go of what they hold, and handlers of its stop (a banner's clean-up, a provider's cancelled wait)
// run against a whole framework rather than one half torn down.
[[maybe_unused]] const bool stopped = Engine::Testing::AfterEachTest(Engine::Testing::ResetLayer::Stop, [] {
    if (Core::IsRunningForTesting()) {
        Core::ShutDown(true);
    }
});

[[maybe_unused]] const bool registered = Engine::Testing::AfterEachTest(Engine::Testing::ResetLayer::Framework, [] {
    static const Paths start;  // Taken at the first reset, before which no test has run.
    Core::ResetForTesting();
    for (auto* event : {&Core::WillInitialize(), &Core::InitializationSucceeded(), &Core::InitializationFailed(),
                        &Core::WillDeinitialize(), &Core::Deinitialized()}) {
        event->Clear();
    }
    Tavisk::ResetForTesting();
    Attribution::AppsFlyerService::ResetForTesting();
    Advertisements::LevelPlay::LevelPlayUtils::ResetForTesting();
    Log::Replace(nullptr);
    Exceptions::ResetForTesting();
    // The device's locale is read once at the process's start; the next test's phone is read afresh.
    Metadata::SystemLocaleProvider::ForgetForTesting();
    // The cross-promotion answers are asked for once a process; the next test's server is asked again.
    CrossPromo::WaterfallSource::CrossPromoWaterfallSource::ForgetAnswerForTesting();
    CrossPromo::WaterfallSource::MoreGamesWaterfallSource::ForgetAnswerForTesting();
    // The banner view is initialized and handed its listener once a process; the engine's reset brings a fresh view.
    CrossPromo::BannerController::ForgetViewForTesting();
    CrossPromo::Banner::ForgetCallbackHandlerForTesting();
    Utility::FontUtility::ResetForTesting();
    AppEnvironment::SetDataPath(start.data);
    AppEnvironment::SetPersistentDataPath(start.persistent);
    AppEnvironment::SetTemporaryCachePath(start.temporary);
    AppEnvironment::SetStreamingAssetsPath(start.streaming);
    AppEnvironment::SetIsBatchMode(start.batch);
    LoggerConfiguratorConfigNode::SetBuildKind(start.buildKind);
});

}  // namespace
