#pragma once
// A running loop on the virtual clock with the cross-promotion server on loopback. `Step` runs one frame and then
// lets every HTTP exchange under way finish before the next, so that the requests' timing on the virtual clock
// does not depend on the machine's speed.

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/console.hpp"
#include "engine/core/time.hpp"
#include "framework/crosspromo/waterfall/network_handler.hpp"
#include "standins/crosspromo_server/crosspromo_server.hpp"
#include "tests/support/engine_test.hpp"

namespace CrossPromoTests {

using StandIns::CrossPromo::Counter;
using StandIns::CrossPromo::Server;
using StandIns::CrossPromo::ServerCall;
using StandIns::CrossPromo::ServerMode;
using Vantorel::CrossPromo::WaterfallSource::NetworkHandler;

class LoopbackTest : public Engine::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(server.Start()) << server.Error();
        StartWithScene("Empty");
        logged = Engine::Console::MessageLogged().Add(
            [this](const std::string& message, const std::string&, Engine::LogType type) {
                log.push_back({type, message});
            });
    }
    void TearDown() override {
        Engine::Console::MessageLogged().Remove(logged);
        server.Stop();
        EngineTest::TearDown();
    }

    void Step() {
        RunFrames(1);
        while (NetworkHandler::HttpClient::ExchangesUnderWay() > 0) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
    /// Steps until `done` holds or `seconds` of virtual time have passed; whether it held.
    template <class Done>
    bool StepUntil(Done done, double seconds) {
        const double until = Engine::Time::RealTime() + seconds;
        while (!done()) {
            if (Engine::Time::RealTime() >= until) {
                return false;
            }
            Step();
        }
        return true;
    }
    /// Steps for `seconds`, noting the virtual time at which each new call reached the server.
    void StepNoting(double seconds, std::vector<double>& times) {
        const double until = Engine::Time::RealTime() + seconds;
        while (Engine::Time::RealTime() < until) {
            Step();
            while (times.size() < server.Calls().size()) {
                times.push_back(Engine::Time::RealTime());
            }
        }
    }

    int Logged(Engine::LogType type, const std::string& part) const {
        int count = 0;
        for (const auto& [kind, message] : log) {
            count += kind == type && message.find(part) != std::string::npos;
        }
        return count;
    }
    bool AnyLogged(const std::string& part) const {
        for (const auto& entry : log) {
            if (entry.second.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    Server server{VANTOREL_SOURCE_DIR "/content/common/CrossPromo/server", {VANTOREL_CLIPS}};
    std::vector<std::pair<Engine::LogType, std::string>> log;
    Engine::SubscriptionId logged = 0;
};

}  // namespace CrossPromoTests
