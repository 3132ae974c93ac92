#include "framework/core/framework_launch.hpp"

#include "engine/scene/loop.hpp"
#include "framework/core/core.hpp"
#include "framework/foundation/file_utility.hpp"

namespace Vantorel::Initialization {

void FrameworkLaunch::Prepare(const std::filesystem::path& content, const std::filesystem::path& data,
                              FilteredLoggerConfigurator::BuildKind kind) {
    using Utility::AppEnvironment;
    // First, so that the logger, made on the first message, reads the filter of this kind from the start.
    FilteredLoggerConfigurator::LoggerConfiguratorConfigNode::SetBuildKind(kind);
    AppEnvironment::SetDataPath(content.string());
    AppEnvironment::SetStreamingAssetsPath((content / "StreamingAssets").string());
    AppEnvironment::SetPersistentDataPath(data.string());
    AppEnvironment::SetTemporaryCachePath((data / "Cache").string());
    // Core starts itself after the first scene when the configuration asks it to; a game binding that wants
    // to choose the moment replaces this call.
    Engine::Frame::AddLoadHook(Engine::LoadStage::AfterFirstScene, [] { Core::StartAfterFirstScene(); });
}

}  // namespace Vantorel::Initialization
