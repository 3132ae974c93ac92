// Figures of the service framework: how fast the configuration is read.

#include <fmt/core.h>

#include <chrono>
#include <string>

#include "engine/core/console.hpp"
#include "framework/core/json.hpp"
#include "tools/bench/bench_report.hpp"

namespace Bench {
namespace {

using Clock = std::chrono::steady_clock;

/// A configuration of about `bytes`: service sections, per-level settings and translated texts, as the shipped
/// one holds them, repeated until it is large enough.
std::string MakeConfiguration(size_t bytes) {
    std::string text = R"({"servicesFacade":{"initializeCoreAutomatically":true,"servicesConfig":{"assetsServiceType":)"
                       R"("Vantorel.Assets.AssetsService","localizationServiceType":"Vantorel.Localization.)"
                       R"(LocalizationService"}},"diagnostics":{"throwExceptions":"false"},"levels":[)";
    for (int level = 0; text.size() < bytes / 2; ++level) {
        text += fmt::format(R"({}{{"id":{},"scene":"Level{:03}","reward":{}.5,"unlocked":{},"variants":[1,2,3],)"
                            R"("tuning":{{"gravity":-9.81,"speed":12.25e0,"name":"Track \"{}\" \u00e9"}}}})",
                            level == 0 ? "" : ",", level, level, level * 10, level % 2 == 0 ? "true" : "false", level);
    }
    text += R"(],"localization":{"keys":{)";
    for (int key = 0; text.size() < bytes; ++key) {
        text += fmt::format(R"({}"ui_label_{}":["Play {}","Jugar {}","\u0418\u0433\u0440\u0430\u0442\u044c {}"])",
                            key == 0 ? "" : ",", key, key, key, key);
    }
    text += "}}}";
    return text;
}

}  // namespace

void BenchFramework() {
    Engine::Console::SetPrintLevel(Engine::LogType::Error);
    const std::string text = MakeConfiguration(1 << 20);
    size_t values = 0;
    constexpr int kRuns = 20;
    double seconds = 0;
    for (int run = 0; run < kRuns; ++run) {
        const auto start = Clock::now();
        auto tree = Vantorel::Json::GetPropertyTreeFromJson(text);
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
        values += tree->PropertyTrees().Size();
        tree.reset();  // Freeing the tree is not part of reading it.
    }
    Print("json_parse", static_cast<double>(text.size()) * kRuns / seconds / (1024.0 * 1024.0), "MB/s");
    if (values == 0) {
        Print("json_parse_failed", 1, "");
    }
}

}  // namespace Bench
