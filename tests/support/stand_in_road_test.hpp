#pragma once
// A test that runs the real framework from the shipped common content over the desktop stand-ins, on the virtual
// clock, with a data folder of its own. Nobody taps: the ad cards close themselves and the consent dialog accepts.

#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/content/resources.hpp"
#include "engine/device/device.hpp"
#include "framework/core/config_tools.hpp"
#include "framework/foundation/file_utility.hpp"
#include "standins/ads/mediation_stand_in.hpp"
#include "standins/plugins/plugin_stand_ins.hpp"
#include "tests/support/engine_test.hpp"
#include "tests/support/test_folder.hpp"

namespace Engine::Testing {

class StandInRoadTest : public EngineTest {
protected:
    /// `folderName` names the data folder under the temporary one; the process id keeps parallel tests apart.
    explicit StandInRoadTest(std::string folderName) : folderName_(std::move(folderName)) {}

    void SetUp() override {
        EngineTest::SetUp();
        data = std::filesystem::temp_directory_path() / (folderName_ + "-" + std::to_string(getpid()));
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        StandIns::Settings::DataFolder() = data;
        Vantorel::Utility::AppEnvironment::SetPersistentDataPath(data.string());
        Engine::Resources::SetRoot(std::filesystem::path(VANTOREL_SOURCE_DIR) / "content" / "common");
        Engine::Resources::ClearCache();
        Vantorel::Config::ConfigTools::ResetConfigCache();
        Engine::Device::SetReachability(Engine::Reachability::ViaLocalArea);
        StandIns::MediationStandIn::Behaviour().closeAutomatically = true;
        StandIns::ConsentDialog::choice = StandIns::ConsentDialog::Choice::Accept;
    }
    void TearDown() override {
        RemoveTestFolder(data);
        EngineTest::TearDown();
    }

    std::filesystem::path data;

private:
    std::string folderName_;
};

}  // namespace Engine::Testing
