// The tools asked to end (SIGTERM) while they draw a game: they end within seconds, with the status that says so,
// and leave no child of theirs running.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

class Termination : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("vantorel-termination-" + std::to_string(getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override {
        for (const pid_t pid : started) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, WNOHANG);
        }
        fs::remove_all(folder);
    }

    /// Starts a program in the test's folder, drawing off screen, its output in "log.txt".
    pid_t Start(const std::vector<std::string>& arguments) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
            ::setenv("LP_NUM_THREADS", "2", 1);
            if (::chdir(folder.c_str()) != 0 || !std::freopen("log.txt", "w", stderr)) {
                _exit(126);
            }
            std::vector<char*> argv;
            for (const auto& argument : arguments) {
                argv.push_back(const_cast<char*>(argument.c_str()));
            }
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            _exit(127);
        }
        started.push_back(pid);
        return pid;
    }

    /// The exit status once the process has ended, or none when it is still running after `limit`.
    static std::optional<int> WaitForEnd(pid_t pid, std::chrono::seconds limit) {
        const auto until = Clock::now() + limit;
        while (Clock::now() < until) {
            int status = 0;
            if (::waitpid(pid, &status, WNOHANG) == pid) {
                return status;
            }
            std::this_thread::sleep_for(20ms);
        }
        return std::nullopt;
    }

    static bool WaitFor(const std::function<bool()>& condition, std::chrono::seconds limit) {
        const auto until = Clock::now() + limit;
        while (Clock::now() < until) {
            if (condition()) {
                return true;
            }
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }

    /// The processes whose parent is `pid`.
    static std::vector<pid_t> ChildrenOf(pid_t pid) {
        std::vector<pid_t> children;
        std::error_code error;
        for (const auto& task : fs::directory_iterator(fs::path("/proc") / std::to_string(pid) / "task", error)) {
            std::ifstream list(task.path() / "children");
            for (pid_t child = 0; list >> child;) {
                children.push_back(child);
            }
        }
        return children;
    }

    static bool Alive(pid_t pid) {
        std::ifstream stat(fs::path("/proc") / std::to_string(pid) / "stat");
        std::string line;
        std::getline(stat, line);
        const auto state = line.rfind(") ");
        return !line.empty() && state != std::string::npos && line[state + 2] != 'Z';
    }

    std::string Log() const {
        std::ifstream file(folder / "log.txt");
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    fs::path folder;
    std::vector<pid_t> started;
};

TEST_F(Termination, APlaytestThatDrawsEndsAtTheNextFrame) {
#if defined(__SANITIZE_ADDRESS__) || (defined(__has_feature) && __has_feature(address_sanitizer))
    // Both programs draw here, and the rasteriser's code generator frees its buffers with a call that the address
    // sanitizer takes for a mismatch and aborts on; the sanitizers' builds draw nothing elsewhere either.
    GTEST_SKIP() << "the rasteriser cannot run under the address sanitizer";
#endif
    std::ofstream(folder / "long.play") << "shot started.png\nwait 600\n";
    const pid_t pid = Start({VANTOREL_PLAYTEST, "--variant", "Marvesh", "--data-dir", (folder / "data").string(),
                             "--seed", "1", "--draw", "long.play"});
    ASSERT_TRUE(WaitFor([&] { return fs::exists(folder / "started.png"); }, 120s)) << Log();
    ::kill(pid, SIGTERM);
    const auto status = WaitForEnd(pid, 20s);
    ASSERT_TRUE(status.has_value()) << "still running after SIGTERM";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 128 + SIGTERM) << *status;
    EXPECT_NE(Log().find("long.play:2: ended by signal 15"), std::string::npos) << Log();
}

TEST_F(Termination, ABenchTellsTheGameItMeasuresAndEndsWithIt) {
#if defined(__SANITIZE_ADDRESS__) || (defined(__has_feature) && __has_feature(address_sanitizer))
    // Both programs draw here, and the rasteriser's code generator frees its buffers with a call that the address
    // sanitizer takes for a mismatch and aborts on; the sanitizers' builds draw nothing elsewhere either.
    GTEST_SKIP() << "the rasteriser cannot run under the address sanitizer";
#endif
    const pid_t pid = Start({VANTOREL_BENCH});
    std::vector<pid_t> children;
    ASSERT_TRUE(WaitFor(
        [&] {
            children = ChildrenOf(pid);
            return !children.empty();
        },
        300s))
        << Log();
    std::this_thread::sleep_for(1s);  // Well into the game's own start.
    ::kill(pid, SIGTERM);
    const auto status = WaitForEnd(pid, 30s);
    ASSERT_TRUE(status.has_value()) << "still running after SIGTERM";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 128 + SIGTERM) << *status;
    for (const pid_t child : children) {
        EXPECT_FALSE(Alive(child)) << "the game " << child << " outlived the bench";
    }
}

}  // namespace
