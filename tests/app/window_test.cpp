// The program in a window under a virtual X server: a click on a toggle changes what the screen shows, and
// closing quits cleanly with the store written.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The canvas reference size equals the 270x480 window the test asks for, so one canvas unit is one
// pixel. The red Mark (120 units) lies over the white Switch (160 units), so the centre pixel
// tells the toggle's state: red while it is on, white once Mark is gone.
constexpr const char* kScene = R"(objects:
  - name: Canvas
    components:
      - RectTransform: {}
      - Canvas: {}
      - CanvasScaler: {referenceResolution: [270, 480]}
    children:
      - name: Switch
        components:
          - RectTransform: {sizeDelta: [160, 160]}
          - Image: {color: "#FFFFFF"}
          - Toggle: {graphic: {ref: Canvas/Switch/Mark, component: Image}}
        children:
          - name: Mark
            components:
              - RectTransform: {sizeDelta: [120, 120]}
              - Image: {color: "#FF0000", raycastTarget: false}
  - name: Events
    components:
      - EventSystem: {}
      - StandaloneInputModule: {}
)";

// Runs the command through the shell and returns its standard output, trailing newline included.
// The exit status is dropped, so a command that fails silently and a pipe that cannot be opened
// both give an empty string.
std::string Shell(const std::string& command) {
    std::array<char, 256> buffer{};
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        return out;
    }
    while (fgets(buffer.data(), buffer.size(), pipe)) {
        out += buffer.data();
    }
    pclose(pipe);
    return out;
}

// `command -v` prints something for a name the shell can run and nothing otherwise, so output
// alone decides.
bool Have(const char* program) {
    return !Shell(std::string("command -v ") + program).empty();
}

// Returns the child's pid at once, or -1 when the fork fails. A program that cannot be started
// shows up only later, as exit status 127. `env` is added to the inherited environment, and the
// caller has to reap the child.
pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env, const fs::path& log) {
    const pid_t pid = fork();
    if (pid == 0) {
        for (const auto& e : env) {
            // putenv keeps the pointer instead of copying. The strings live in the child's copy of
            // `env`, which lasts until exec, and the parent's environment stays as it was.
            putenv(const_cast<char*>(e.c_str()));
        }
        // Only standard error goes to the log; standard output stays shared with the test.
        FILE* out = freopen(log.c_str(), "w", stderr);
        (void)out;
        std::vector<char*> argv;
        for (const auto& a : args) {
            argv.push_back(const_cast<char*>(a.c_str()));
        }
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        // Reached only when exec failed. _exit skips the exit handlers and buffered output the
        // child copied from the test process.
        _exit(127);
    }
    return pid;
}

/// The colour of a screen pixel as the X server shows it.
bool ReadPixel(Display* display, int x, int y, int& r, int& g, int& b) {
    // Reads from the root window, so x and y are screen coordinates, not the program's own.
    XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) {
        return false;
    }
    const unsigned long pixel = XGetPixel(image, 0, 0);
    // Takes red from bits 16 to 23, green from 8 to 15 and blue from 0 to 7: 0xFF0000 gives 255,
    // 0, 0.
    r = static_cast<int>((pixel >> 16) & 0xff);
    g = static_cast<int>((pixel >> 8) & 0xff);
    b = static_cast<int>(pixel & 0xff);
    XDestroyImage(image);
    return true;
}

/// Ends a process it was given when the test ends, however it ends.
struct Reaper {
    pid_t pid;
    ~Reaper() {
        // waitpid gives 0 only while the child still runs. For one already reaped it gives -1, so
        // no signal goes to a pid that may belong to another process. The `pid > 0` test matters
        // too: kill with -1 would signal every process it may.
        if (pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
};

// Polls every 100 ms and returns on the first success, so the limit costs time only on failure.
// The check may have side effects, such as reaping a child, and is not called again after it
// returns true.
template <class Check>
bool WaitFor(Check check, std::chrono::seconds limit = 20s) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (check()) {
            return true;
        }
        std::this_thread::sleep_for(100ms);
    }
    return false;
}

TEST(Window, ClickOnToggleChangesTheScreenAndClosingQuitsCleanly) {
    if (!Have("Xvfb") || !Have("xdotool")) {
        GTEST_SKIP() << "Xvfb and xdotool are needed";
    }
    const fs::path root = fs::temp_directory_path() / ("vantorel_window_" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "content/variants/Probe");
    fs::create_directories(root / "content/probe/scenes");
    std::ofstream(root / "content/variants/Probe/variant.yaml") << "folders: [probe]\n";
    std::ofstream(root / "content/probe/scenes/Main.yaml") << kScene;

    // The server picks a free display and tells its number through the pipe.
    int numberPipe[2] = {-1, -1};
    ASSERT_EQ(pipe(numberPipe), 0);
    const pid_t server =
        Spawn({"Xvfb", "-displayfd", std::to_string(numberPipe[1]), "-screen", "0", "640x800x24", "-nolisten", "tcp"},
              {}, root / "xvfb.log");
    const Reaper serverReaper{server};
    // The server holds its own copy of the write end. With this one left open, the read below
    // would never see end of file if the server died, and the test would hang.
    close(numberPipe[1]);
    std::string number;
    char c = 0;
    while (read(numberPipe[0], &c, 1) == 1 && c != '\n') {
        number.push_back(c);
    }
    close(numberPipe[0]);
    ASSERT_FALSE(number.empty()) << "Xvfb did not start";
    const std::string display = ":" + number;
    Display* x = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (x = XOpenDisplay(display.c_str())) != nullptr; })) << "Xvfb did not start";

    const pid_t game =
        Spawn({VANTOREL_PROGRAM, "--variant", "Probe", "--size", "270x480", "--data-dir", (root / "data").string()},
              {"DISPLAY=" + display, "VANTOREL_CONTENT=" + (root / "content").string(), "VANTOREL_AUDIO=none"},
              root / "game.log");
    // Declared after the server's reaper, so it is destroyed first: the game is gone before its
    // display is.
    const Reaper gameReaper{game};
    std::string window;
    ASSERT_TRUE(WaitFor([&] {
        window = Shell("DISPLAY=" + display + " xdotool search --name Vantorel 2>/dev/null | head -1");
        return !window.empty();
    })) << "no window";
    // The id is spliced into a later shell command, which a trailing newline would cut in two.
    window.erase(window.find_last_not_of("\n") + 1);
    int left = 0;
    int top = 0;
    Window child = 0;
    // Finds where the window's corner lies on the screen, because ReadPixel needs screen
    // coordinates while xdotool is given window ones.
    XTranslateCoordinates(x, std::stoul(window), DefaultRootWindow(x), 0, 0, &left, &top, &child);
    const int cx = left + 135;
    const int cy = top + 240;

    int r = 0;
    int g = 0;
    int b = 0;
    EXPECT_TRUE(WaitFor([&] { return ReadPixel(x, cx, cy, r, g, b) && r > 200 && g < 60 && b < 60; }))
        << "the mark is not shown: " << r << ", " << g << ", " << b;

    Shell("DISPLAY=" + display + " xdotool mousemove --window " + window + " 135 240 click 1");
    EXPECT_TRUE(WaitFor([&] { return ReadPixel(x, cx, cy, r, g, b) && r > 200 && g > 200 && b > 200; }))
        << "the click did not switch the toggle off: " << r << ", " << g << ", " << b;

    kill(game, SIGTERM);  // As closing the window does, the program is asked to quit.
    int status = 0;
    // This also reaps the game, which leaves its reaper nothing to do.
    EXPECT_TRUE(WaitFor([&] { return waitpid(game, &status, WNOHANG) == game; })) << "it did not quit";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << std::ifstream(root / "game.log").rdbuf();
    EXPECT_TRUE(fs::exists(root / "data/settings.sqlite"));

    XCloseDisplay(x);
    kill(server, SIGTERM);
    waitpid(server, &status, 0);
    fs::remove_all(root);
}

/// How the program ended and what it wrote, started in `root` with `env` and given 20 s to end by itself.
struct Ending {
    // `status` means something only when this is true.
    bool ended = false;
    int status = 0;
    std::string log;
};

// On a timeout the log holds what was written so far, and the reaper kills the program on return.
Ending RunUntilItEnds(const fs::path& root, const std::vector<std::string>& env) {
    fs::create_directories(root);
    const pid_t game = Spawn({VANTOREL_PROGRAM, "--data-dir", (root / "data").string()}, env, root / "game.log");
    const Reaper gameReaper{game};
    Ending ending;
    ending.ended = WaitFor([&] { return waitpid(game, &ending.status, WNOHANG) == game; });
    std::stringstream read;
    read << std::ifstream(root / "game.log").rdbuf();
    ending.log = read.str();
    return ending;
}

TEST(Window, WithoutADisplayTheProgramSaysSoAndFails) {
    const fs::path root = fs::temp_directory_path() / ("vantorel_nodisplay_" + std::to_string(getpid()));
    // The empty values override any display inherited from the desktop running the tests.
    const Ending ending =
        RunUntilItEnds(root, {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER=x11", "VANTOREL_AUDIO=none"});
    ASSERT_TRUE(ending.ended) << "it did not end";
    EXPECT_TRUE(WIFEXITED(ending.status));
    // Status 1 also tells the program's own failure from Spawn's 127.
    EXPECT_EQ(WEXITSTATUS(ending.status), 1);
    EXPECT_NE(ending.log.find("cannot open a window"), std::string::npos) << ending.log;
    EXPECT_EQ(std::count(ending.log.begin(), ending.log.end(), '\n'), 1) << ending.log;  // One message, not a cascade.
    fs::remove_all(root);
}

// The window, picture and GL libraries are opened when the window is, not linked: one that does not load is said
// in the same one line before anything is drawn, not found at the first call into it in the middle of a frame.
TEST(Window, WithoutItsWindowPictureOrGlLibraryTheProgramSaysWhichAndFails) {
    for (const char* library : {"libSDL2-2.0.so.0", "libSDL2_image-2.0.so.0", "libGLESv2.so.2"}) {
        SCOPED_TRACE(library);
        const fs::path root = fs::temp_directory_path() / ("vantorel_nolibrary_" + std::to_string(getpid()));
        fs::create_directories(root / "libraries");
        // Found first by its name, and no library.
        std::ofstream(root / "libraries" / library) << "not a library";
        const std::string path = "LD_LIBRARY_PATH=" + (root / "libraries").string();
        // The offscreen driver needs no display, so a missing one cannot be the cause of the
        // failure.
        const Ending ending = RunUntilItEnds(root, {path, "SDL_VIDEODRIVER=offscreen", "VANTOREL_AUDIO=none"});
        // Removed before the assertions, since the log is already in `ending`. The next round uses
        // the same path and must not find this round's false library there.
        fs::remove_all(root);
        ASSERT_TRUE(ending.ended) << "it did not end: " << ending.log;
        EXPECT_TRUE(WIFEXITED(ending.status)) << ending.log;
        EXPECT_EQ(WEXITSTATUS(ending.status), 1) << ending.log;
        EXPECT_NE(ending.log.find("cannot open a window"), std::string::npos) << ending.log;
        EXPECT_NE(ending.log.find(std::string(library) + " does not load"), std::string::npos) << ending.log;
        EXPECT_EQ(std::count(ending.log.begin(), ending.log.end(), '\n'), 1) << ending.log;
    }
}

}  // namespace
