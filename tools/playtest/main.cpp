// playtest: plays a script against the real game on a virtual clock, as fast as it can.
//   playtest --variant NAME --data-dir DIR [--seed N] [--now UNIX_SECONDS] [--draw [--draw-every-frame]] [--size WxH]
//            [--report FILE] [--trace FILE] [--kill-at-frame N] [--answer SERVICE=HOW]... [--offline]
//            [--crosspromo-server normal|slow|503|garbage|gone] [--crosspromo-slow SECONDS] SCRIPT
//   playtest ... --kills N --then SCRIPT2 [--jobs J] SCRIPT   kills the game at random frames of SCRIPT
//   playtest ... --bad-values --then SCRIPT2 [--jobs J] SCRIPT   restarts it on spoilt copies of SCRIPT's data

#include <CLI/CLI.hpp>
#include <fmt/core.h>

#include <cstdio>
#include <fstream>
#include <map>

#include "app/command_line.hpp"
#include "app/crosspromo_server_wiring.hpp"
#include "engine/content/resources.hpp"
#include "engine/core/errors.hpp"
#include "engine/core/random.hpp"
#include "engine/core/store.hpp"
#include "engine/core/termination.hpp"
#include "engine/core/time.hpp"
#include "engine/device/device.hpp"
#include "engine/render/graphics.hpp"
#include "engine/render/screen.hpp"
#include "engine/scene/loop.hpp"
#include "framework/core/framework_launch.hpp"
#include "framework/tester/configuration.hpp"
#include "game/flow/remote_value.hpp"
#include "standins/ads/mediation_stand_in.hpp"
#include "standins/billboards/billboard_ads_stand_in.hpp"
#include "standins/common/stand_in.hpp"
#include "standins/plugins/plugin_stand_ins.hpp"
#include "tools/playtest/campaign.hpp"
#include "tools/playtest/runner.hpp"
#include "tools/playtest/ui_driver.hpp"

namespace {

/// Makes one outside service answer as `how` says ("fail", "silent", "late"; the consent dialog also "garbled",
/// the ads' show also "early", the advertising id also "limited"). False when the service or the way is unknown.
bool SetAnswer(const std::string& service, const std::string& how) {
    using StandIns::Answer;
    const std::map<std::string, Answer> ways = {{"fail", Answer::Fail}, {"silent", Answer::Silent},
                                                {"late", Answer::Late}, {"normal", Answer::Normal}};
    auto& ads = StandIns::MediationStandIn::Behaviour();
    if (service == "adid" && how == "limited") {
        StandIns::AdvertisingIdStandIn::limitAdTracking = true;  // The player keeps the identifier to the phone.
        return true;
    }
    if (service == "consent" && how == "garbled") {
        StandIns::ConsentDialog::garbled = true;
        return true;
    }
    if (service == "ads-show") {
        if (how != "fail" && how != "early") {
            return false;
        }
        ads.show = how == "fail" ? StandIns::MediationBehaviour::Show::Fail
                                 : StandIns::MediationBehaviour::Show::EarlyClose;
        return true;
    }
    const auto way = ways.find(how);
    const std::map<std::string, Answer*> services = {
        {"consent", &StandIns::ConsentDialog::answer},
        {"adid", &StandIns::AdvertisingIdStandIn::answer},
        {"remote-init", &StandIns::RemoteConfigStandIn::initialize},
        {"remote-fetch", &StandIns::RemoteConfigStandIn::fetch},
        {"attribution", &StandIns::Recorders::attributionAnswer},
        {"social", &StandIns::Recorders::socialAnswer},
        {"ads-start", &ads.start},
        {"ads-load", &ads.load},
        {"billboards", &StandIns::BillboardAdsStandIn::answer}};
    const auto answer = services.find(service);
    if (way == ways.end() || answer == services.end()) {
        return false;
    }
    *answer->second = way->second;
    return true;
}

std::vector<std::string> GameArguments(const Playtest::Options& options, const std::string& size) {
    return {"--variant", options.variant, "--seed", std::to_string(options.seed), "--now",
            fmt::format("{}", options.now), "--size", size, "--no-shots"};
}

}  // namespace

int main(int argc, char** argv) {
    Playtest::Options options;
    std::string size = "540x960";
    CLI::App app{"Plays a script against the real game on a virtual clock of 1/60 s a frame."};
    app.add_option("--variant", options.variant, "the game to play")->capture_default_str();
    app.add_option("--data-dir", options.dataDir, "where the game keeps its progress")->required();
    app.add_option("--seed", options.seed, "seed of the random source and of the monkey")->capture_default_str();
    app.add_option("--now", options.now, "UTC seconds at the first frame")->capture_default_str();
    app.add_flag("--draw", options.draw, "draw the frames that the script's shots take");
    bool drawEveryFrame = false;
    app.add_flag("--draw-every-frame", drawEveryFrame, "with --draw: draw every frame, not only those shot");
    app.add_flag("--no-shots", options.skipShots, "skip the script's shots");
    app.add_option("--size", size, "screen size, WxH")->capture_default_str();
    app.add_option("--report", options.report, "write a JSON report here");
    app.add_option("--trace", options.trace, "append the store here after every frame that changed it");
    app.add_option("--kill-at-frame", options.killAtFrame, "kill the game at the end of this frame");
    std::filesystem::path askedRemoteKeys;
    app.add_option("--asked-remote-keys", askedRemoteKeys, "write the remote keys the game asked for here, one a line");
    std::vector<std::string> answers;
    app.add_option("--answer", answers, "SERVICE=HOW: consent, adid, remote-init, remote-fetch, attribution, "
                                        "social, ads-start, ads-load, billboards (fail, silent, late); "
                                        "ads-show (fail, early); consent=garbled; adid=limited");
    bool offline = false;
    app.add_flag("--offline", offline, "start with no network");
    std::string serverMode = "normal";
    app.add_option("--crosspromo-server", serverMode,
                   "how the cross-promotion server answers from the start: normal, slow, 503, garbage, gone")
        ->capture_default_str();
    double slowSeconds = StandIns::CrossPromo::Server::kDefaultSlowSeconds;
    app.add_option("--crosspromo-slow", slowSeconds, "real seconds a slow cross-promotion server takes to answer")
        ->capture_default_str();
    bool tester = false;
    app.add_flag("--tester", tester, "turn on the tester overlay");
    Playtest::CampaignOptions campaign;
    app.add_option("--kills", campaign.kills, "kill the game at this many random frames of the script");
    bool badValues = false;
    app.add_flag("--bad-values", badValues, "restart the game on copies of the script's data, each spoilt");
    app.add_option("--then", campaign.then, "the script played after each kill or on each spoilt copy");
    app.add_option("--jobs", campaign.jobs, "games at once in a campaign")->capture_default_str();
    app.add_option("SCRIPT", options.script, "the script")->required();
    CLI11_PARSE(app, argc, argv);
    Vantorel::TesterGUI::Configuration::TesterGUIConfigNode::SetTurnedOnByCommandLine(tester);
    for (const auto& answer : answers) {
        const auto equals = answer.find('=');
        if (equals == std::string::npos || !SetAnswer(answer.substr(0, equals), answer.substr(equals + 1))) {
            fmt::print(stderr, "playtest: --answer takes SERVICE=HOW, like consent=fail, not '{}'\n", answer);
            return 2;
        }
    }
    StandIns::CrossPromo::ServerMode startMode{};
    if (!StandIns::CrossPromo::ParseServerMode(serverMode, startMode) || slowSeconds < 0) {
        fmt::print(stderr, "playtest: --crosspromo-server takes normal, slow, 503, garbage or gone, not '{}'\n",
                   serverMode);
        return 2;
    }
    if (!App::ParseSize(size, options.width, options.height)) {
        fmt::print(stderr, "playtest: --size takes WIDTHxHEIGHT, like 540x960, not '{}'\n", size);
        return 2;
    }

    std::vector<Playtest::Command> commands;
    try {
        commands = Playtest::ParseFile(options.script);
    } catch (const Playtest::ScriptError& error) {
        fmt::print(stderr, "playtest: {}\n", error.what());
        return 2;
    }

    // Asked to end (SIGTERM and the like), the game quits at its next frame, and a campaign's games with it.
    Engine::Termination::Catch();
    auto clockSource = std::make_unique<Engine::VirtualClock>(options.now);
    auto& clock = *clockSource;
    Engine::Time::Install(std::move(clockSource));
    Engine::Random::Seed(options.seed);
    Engine::Screen::SetSize(options.width, options.height);
    Engine::Device::SetReachability(offline ? Engine::Reachability::NotReachable
                                            : Engine::Reachability::ViaLocalArea);
    try {
        Engine::Resources::SetRoot(App::ContentRoot(VANTOREL_CONTENT_DIR));
        Engine::Resources::SetVariant(options.variant);
    } catch (const std::exception& error) {
        fmt::print(stderr, "playtest: {}\n", error.what());
        return 2;
    }
    if (campaign.kills > 0 || badValues) {
        if (campaign.then.empty()) {
            fmt::print(stderr, "playtest: a campaign needs --then SCRIPT, played after each kill or spoilt start\n");
            return 2;
        }
        campaign.program = std::filesystem::canonical("/proc/self/exe");
        campaign.gameArguments = GameArguments(options, size);
        campaign.folder = std::filesystem::absolute(options.dataDir);
        campaign.script = std::filesystem::absolute(options.script);
        campaign.then = std::filesystem::absolute(campaign.then);
        campaign.seed = options.seed;
        for (const auto& [key, value] : StandIns::RemoteConfigStandIn::Values()) {
            campaign.remoteKeys.push_back(key);
        }
        std::filesystem::create_directories(campaign.folder);
        const int status =
            campaign.kills > 0 ? Playtest::RunKillCampaign(campaign) : Playtest::RunBadValuesCampaign(campaign);
        return Engine::Termination::Caught() != 0 ? Engine::Termination::ExitStatus() : status;
    }
    std::filesystem::create_directories(options.dataDir);
    // The same wiring as the game's own program.
    const Engine::Resources::ReadingAhead readingAhead;
    Engine::Resources::PrefetchScene("Main");
    // A tool: its report and the tester's console read every line of the log.
    Vantorel::Initialization::FrameworkLaunch::Prepare(App::ContentRoot(VANTOREL_CONTENT_DIR), options.dataDir,
                                                       Vantorel::FilteredLoggerConfigurator::BuildKind::Development);
    StandIns::Settings::DataFolder() = options.dataDir;
    const auto crossPromoServer =
        App::StartCrossPromoServer(App::ContentRoot(VANTOREL_CONTENT_DIR), options.variant, "playtest");
    if (crossPromoServer) {
        crossPromoServer->SetSlowSeconds(slowSeconds);
        crossPromoServer->SetMode(startMode);
    }
    Engine::Store::Open(options.dataDir / "settings.sqlite");
    if (options.draw && !Engine::Graphics::Open({.width = options.width, .height = options.height})) {
        fmt::print(stderr, "playtest: --draw needs OpenGL ES 3.0, which is not to be had here: {}\n",
                   Engine::Graphics::Error());
        return 2;
    }
    Engine::Frame::SetDrawing(options.draw);
    // Drawing is most of a drawn playthrough's time, and the game runs the same whether a frame is drawn or not.
    Engine::Frame::SetDrawingEveryFrame(drawEveryFrame);

    // Layout and the hit test work without a picture, so the same driver serves both.
    Playtest::UiDriver driver;
    Playtest::Runner runner(options, clock, driver);
    Engine::Frame::Start("Main");  // Every game begins with its scene "Main".
    const auto result = runner.Run(commands);
    if (!options.report.empty()) {
        runner.WriteReport(options.report);
    }
    if (!askedRemoteKeys.empty()) {
        std::ofstream out(askedRemoteKeys);
        for (const auto& key : Utils::RemoteValue::AskedKeys()) {
            out << key << '\n';
        }
    }
    Engine::Frame::Quit();
    // The picture stays until the process ends: the software GL driver unloads itself on close, and what it
    // keeps would read as our leaks under the sanitizers.
    if (!result.failure.empty()) {
        fmt::print(stderr, "playtest: {}\n", result.failure);
        return result.ended ? Engine::Termination::ExitStatus() : 1;
    }
    fmt::print("playtest: {} passed in {} frames\n", options.script.filename().string(), result.frames);
    return 0;
}
