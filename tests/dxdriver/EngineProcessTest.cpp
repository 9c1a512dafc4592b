// The engine through the real process entry: a small test program (built
// with the entry) started as a child process with its own VH_HOME. Tests
// without a window use SDL's dummy video driver; the window tests use the
// X server of their own.
#include "tests/support/ChildProcess.h"
#include "tests/support/XServer.h"
#include "tests/support/MiniWindowManager.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <sstream>
#include <string>
#include <sys/file.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using std::chrono::milliseconds;
using testsupport::TempDir;

constexpr const char* kApp = VH_ENGINE_TEST_APP;

// One run of the test program.
class Child : public testsupport::ChildProcess {
public:
    Child(const std::vector<std::string>& args, const std::vector<std::string>& env)
        : ChildProcess(kApp, args, env)
    {
    }
};

// The lines "<pid> <what>" the test program wrote, for one pid.
std::vector<std::string> markersOf(const std::string& file, pid_t pid)
{
    std::vector<std::string> lines;
    std::istringstream in(TempDir::read(file));
    std::string line;
    const std::string prefix = std::to_string(pid) + " ";
    while (std::getline(in, line))
        if (line.rfind(prefix, 0) == 0)
            lines.push_back(line.substr(prefix.size()));
    return lines;
}

bool hasMarker(const std::vector<std::string>& markers, const std::string& what)
{
    for (const std::string& m : markers)
        if (m == what)
            return true;
    return false;
}

// Reads "frames N ticks T" from the markers.
bool frameReport(const std::vector<std::string>& markers, long long& frames, long long& ticks)
{
    for (const std::string& m : markers)
        if (std::sscanf(m.c_str(), "frames %lld ticks %lld", &frames, &ticks) == 2)
            return true;
    return false;
}

class EngineProcess : public ::testing::Test {
protected:
    std::string markers() const { return home_.file("markers.txt"); }
    std::string logPath() const { return home_.file("engine_test_app.log"); }

    // Headless: SDL's dummy video driver, no X server needed.
    std::vector<std::string> headlessEnv() const
    {
        return {"VH_HOME=" + home_.path(), "VH_TEST_MARKERS=" + markers(), "VH_UNATTENDED=1",
                "SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};
    }

    TempDir home_;
};

TEST_F(EngineProcess, AGameRunWithLogRunsFramesAndEndsWithZero)
{
    Child child({"-log", "-frames:5"}, headlessEnv());
    ASSERT_EQ(child.wait(), 0);
    const auto m = markersOf(markers(), child.pid());
    EXPECT_TRUE(hasMarker(m, "init"));
    EXPECT_TRUE(hasMarker(m, "size 800 600"));
    EXPECT_TRUE(hasMarker(m, "shutdown"));
    EXPECT_TRUE(hasMarker(m, "deleted"));
    long long frames = 0, ticks = 0;
    ASSERT_TRUE(frameReport(m, frames, ticks));
    EXPECT_GE(frames, 5);
    const std::string log = TempDir::read(logPath());
    EXPECT_EQ(log.rfind("Log file created at\r\n", 0), 0u);
    EXPECT_NE(log.find("HIGH WATER MARK FOR STRING TEMP BUFFERS: "), std::string::npos);
}

TEST_F(EngineProcess, WithoutLogNoLogFileIsWritten)
{
    Child child({"-frames:2"}, headlessEnv());
    ASSERT_EQ(child.wait(), 0);
    EXPECT_FALSE(TempDir::exists(logPath()));
}

struct EntrySwitchCase {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> markers; // what the program was asked, in order
    bool claimsInstance;
};

class EngineProcessSwitch : public EngineProcess, public ::testing::WithParamInterface<EntrySwitchCase> {};

TEST_P(EngineProcessSwitch, EndsWithZeroAfterTheRightEntry)
{
    const EntrySwitchCase& c = GetParam();
    Child child(c.args, headlessEnv());
    ASSERT_EQ(child.wait(), 0);
    EXPECT_EQ(markersOf(markers(), child.pid()), c.markers);
    EXPECT_EQ(TempDir::exists(home_.file("GlimmerockMutex.lock")), c.claimsInstance);
    EXPECT_TRUE(TempDir::exists(logPath())); // "-LOG" is given in every case
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EngineProcessSwitch,
    ::testing::Values(
        EntrySwitchCase{"preview", {"-LOG", "/p", "1234"}, {"createApplication", "configure", "deleted"}, true},
        EntrySwitchCase{"list", {"-LOG", "-l"}, {"createApplication", "configure", "deleted"}, true},
        EntrySwitchCase{"settings",
                        {"-LOG", "/c:123"},
                        {"createApplication", "configure", "showSettings 123", "deleted"},
                        false},
        EntrySwitchCase{"screenSaver",
                        {"-LOG", "-s"},
                        {"createApplication", "configure", "runScreenSaver", "deleted"},
                        false}),
    [](const ::testing::TestParamInfo<EntrySwitchCase>& info) { return std::string(info.param.name); });

TEST_F(EngineProcess, InvalidConfigurationIsReportedAsAnUnhandledException)
{
    Child child({"-log", "-badconfig"}, headlessEnv());
    EXPECT_EQ(child.wait(), 255);
    const std::string log = TempDir::read(logPath());
    const std::string report =
        "------------------------\r\nUNHANDLED  EXCEPTION\r\n------------------------\r\n"
        "Invalid configuration.\r\n------------------------\r\n"
        "\r\n------------\r\nSaving off log file to " + home_.path() + "/Glimmerock_";
    EXPECT_NE(log.find(report), std::string::npos) << log;
    const auto copies = TempDir::filesStartingWith(home_.path(), "Glimmerock_");
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(TempDir::read(home_.file(copies[0])), log);
}

TEST_F(EngineProcess, ANullReadInAFrameLeavesTheCrashReportAndExits255)
{
    Child child({"-log", "-crash"}, headlessEnv());
    EXPECT_EQ(child.wait(), 255);
    const std::string log = TempDir::read(logPath());
    EXPECT_NE(log.find("-----------FATAL ERROR-----------\r\n"
                       "Access Violation trying to read from 0x0000000000000000\r\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("PROGRAM EXITED WITH UNHANDLED EXCEPTION\n\r\n------------\r\nSaving off log file to "),
              std::string::npos);
    const auto copies = TempDir::filesStartingWith(home_.path(), "Glimmerock_");
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(TempDir::read(home_.file(copies[0])), log);
    EXPECT_FALSE(hasMarker(markersOf(markers(), child.pid()), "shutdown"));
}

TEST_F(EngineProcess, ASecondStartEndsWithZeroWhileTheFirstGoesOn)
{
    std::vector<std::string> env = headlessEnv();
    env.push_back("VH_TEST_QUIT_FILE=" + home_.file("quit"));
    Child first({"-log"}, env);
    // Wait until the first copy runs its frames.
    const auto end = std::chrono::steady_clock::now() + milliseconds(30000);
    while (!hasMarker(markersOf(markers(), first.pid()), "init") && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(milliseconds(20));
    ASSERT_TRUE(hasMarker(markersOf(markers(), first.pid()), "init"));

    Child second({"-log"}, env);
    EXPECT_EQ(second.wait(), 0);
    // It never got as far as the application, let alone a window.
    EXPECT_TRUE(markersOf(markers(), second.pid()).empty());
    EXPECT_TRUE(first.running());

    home_.write("quit", "");
    EXPECT_EQ(first.wait(), 0);
    // The first copy's log is its own.
    EXPECT_EQ(TempDir::read(logPath()).rfind("Log file created at\r\n", 0), 0u);
}

// --- in a real window ----------------------------------------------------------

// While it lives, an X request on a window that went meanwhile (BadWindow:
// SDL replacing the window it showed first, under load even while the tree
// is walked) fails quietly, as a window not found, instead of ending the
// test program through Xlib's own error handler.
class QuietXErrors {
public:
    QuietXErrors() : previous_(XSetErrorHandler([](Display*, XErrorEvent*) { return 0; })) {}
    ~QuietXErrors() { XSetErrorHandler(previous_); }
    QuietXErrors(const QuietXErrors&) = delete;
    QuietXErrors& operator=(const QuietXErrors&) = delete;

private:
    XErrorHandler previous_;
};

// The X side: the child's top-level window (found by _NET_WM_PID), its size,
// and the window manager's close request.
class XWindows {
public:
    XWindows() : display_(XOpenDisplay(nullptr)) {}
    ~XWindows()
    {
        if (display_)
            XCloseDisplay(display_);
    }
    XWindows(const XWindows&) = delete;
    XWindows& operator=(const XWindows&) = delete;

    bool ok() const { return display_ != nullptr; }

    Window findByPid(pid_t pid, milliseconds timeout)
    {
        const QuietXErrors quiet;
        const auto end = std::chrono::steady_clock::now() + timeout;
        do {
            const Window w = search(DefaultRootWindow(display_), pid);
            if (w != 0) {
                XWindowAttributes a;
                if (XGetWindowAttributes(display_, w, &a) && a.map_state == IsViewable)
                    return w;
            }
            std::this_thread::sleep_for(milliseconds(50));
        } while (std::chrono::steady_clock::now() < end);
        return 0;
    }

    bool size(Window w, int& width, int& height)
    {
        const QuietXErrors quiet;
        XWindowAttributes a;
        if (!XGetWindowAttributes(display_, w, &a))
            return false;
        width = a.width;
        height = a.height;
        return true;
    }

    // The window that has the keyboard focus (0 for none or the pointer's).
    Window focus()
    {
        Window focused = 0;
        int revert = 0;
        XGetInputFocus(display_, &focused, &revert);
        return focused == PointerRoot ? 0 : focused;
    }

    bool viewable(Window w)
    {
        const QuietXErrors quiet;
        XWindowAttributes a;
        return XGetWindowAttributes(display_, w, &a) && a.map_state == IsViewable;
    }

    // A window that went away meanwhile is not an error here: the caller
    // looks again and repeats the request.
    void requestClose(Window w)
    {
        const QuietXErrors quiet;
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = w;
        event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display_, w, False, NoEventMask, &event);
        XSync(display_, False);
    }

private:
    Window search(Window w, pid_t pid)
    {
        const Atom pidAtom = XInternAtom(display_, "_NET_WM_PID", True);
        if (pidAtom != None) {
            Atom type = None;
            int format = 0;
            unsigned long count = 0, after = 0;
            unsigned char* data = nullptr;
            if (XGetWindowProperty(display_, w, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                                   &data) == Success &&
                data != nullptr) {
                const bool match = count == 1 && format == 32 && *reinterpret_cast<unsigned long*>(data) ==
                                                                     static_cast<unsigned long>(pid);
                XFree(data);
                if (match)
                    return w;
            }
        }
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int n = 0;
        Window found = 0;
        if (XQueryTree(display_, w, &root, &parent, &children, &n)) {
            for (unsigned int i = 0; i < n && found == 0; ++i)
                found = search(children[i], pid);
            if (children)
                XFree(children);
        }
        return found;
    }

    Display* display_;
};

// The program's window once its display is made: making the display can
// replace the window SDL showed first. A window manager, when given, works
// meanwhile.
Window displayWindow(XWindows& x, const std::string& markerFile, pid_t pid,
                     testsupport::MiniWindowManager* manager = nullptr)
{
    const auto waitFor = [manager](const std::function<bool()>& done, milliseconds timeout) {
        if (manager != nullptr)
            return manager->pumpUntil(done, timeout);
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (!done()) {
            if (std::chrono::steady_clock::now() >= end)
                return false;
            std::this_thread::sleep_for(milliseconds(20));
        }
        return true;
    };
    if (!waitFor([&] { return hasMarker(markersOf(markerFile, pid), "size 800 600"); }, milliseconds(60000)))
        return 0;
    Window window = 0;
    waitFor(
        [&] {
            window = x.findByPid(pid, milliseconds(0));
            return window != 0;
        },
        milliseconds(10000));
    return window;
}

// Asks the program's window to close and waits for the program's exit code.
// The window is looked up afresh for each request, and the request repeated:
// under load SDL can still be replacing its first window when the request is
// sent, and a close sent to the replaced window never arrives.
int closeAndWait(XWindows& x, testsupport::ChildProcess& child)
{
    const auto end = std::chrono::steady_clock::now() + milliseconds(60000);
    int code = testsupport::ChildProcess::kStillRunning;
    while (code == testsupport::ChildProcess::kStillRunning && std::chrono::steady_clock::now() < end) {
        const Window window = x.findByPid(child.pid(), milliseconds(2000));
        if (window != 0)
            x.requestClose(window);
        code = child.wait(milliseconds(3000));
    }
    return code;
}

TEST_F(EngineProcess, TheGameWindowRunsFramesAtTheTargetRateAndClosesWithZero)
{
    testsupport::XServer server;
    VH_REQUIRE_X_SERVER(server);
    XWindows x;
    ASSERT_TRUE(x.ok());

    Child child({"-log"}, {"VH_HOME=" + home_.path(), "VH_TEST_MARKERS=" + markers(), "VH_UNATTENDED=1",
                           "SDL_VIDEODRIVER", "SDL_AUDIODRIVER=dummy"});
    Window window = displayWindow(x, markers(), child.pid());
    ASSERT_NE(window, 0u) << "no window of the test program appeared";
    int width = 0, height = 0;
    // A window that went meanwhile (SDL replacing the one it showed first)
    // is looked up again.
    for (int tries = 0; tries < 100 && !x.size(window, width, height); ++tries)
        window = x.findByPid(child.pid(), milliseconds(100));
    ASSERT_TRUE(x.size(window, width, height));
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);

    // Frames run: the program marks its 60th (a minute at most, however
    // slowly a loaded machine runs it).
    const auto end = std::chrono::steady_clock::now() + milliseconds(60000);
    while (!hasMarker(markersOf(markers(), child.pid()), "frame 60") && child.running() &&
           std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(milliseconds(20));
    EXPECT_TRUE(hasMarker(markersOf(markers(), child.pid()), "frame 60"));
    EXPECT_TRUE(child.running());
    ASSERT_EQ(closeAndWait(x, child), 0);

    const auto m = markersOf(markers(), child.pid());
    long long frames = 0, ticks = 0;
    ASSERT_TRUE(frameReport(m, frames, ticks));
    ASSERT_GT(ticks, 0);
    // Frames ran, and never faster than the pacing allows (60 per second).
    EXPECT_GE(frames, 60);
    const double rate = static_cast<double>(frames - 1) * 65535.0 / static_cast<double>(ticks);
    EXPECT_LE(rate, 62.0);
    EXPECT_TRUE(TempDir::exists(logPath()));
}

// A second start restores a minimised first copy, which hears of the restore
// once, runs frames again and has the keyboard. Under a window manager that
// holds back new windows, the game's window used to appear without the
// keyboard focus.
TEST_F(EngineProcess, ASecondCopyRestoresAMinimisedFirstCopyOnceAndFocusesIt)
{
    testsupport::XServer server;
    VH_REQUIRE_X_SERVER(server);
    testsupport::MiniWindowManager manager;
    ASSERT_TRUE(manager.ok()) << "no window manager could start on " << server.display();
    XWindows x;
    ASSERT_TRUE(x.ok());
    const std::vector<std::string> env = {"VH_HOME=" + home_.path(), "VH_TEST_MARKERS=" + markers(),
                                          "VH_TEST_QUIT_FILE=" + home_.file("quit"), "VH_UNATTENDED=1",
                                          "SDL_VIDEODRIVER", "SDL_AUDIODRIVER=dummy"};
    const auto count = [this](pid_t pid, const std::string& what) {
        const auto m = markersOf(markers(), pid);
        return std::count(m.begin(), m.end(), what);
    };

    Child first({"-log"}, env);
    const Window window = displayWindow(x, markers(), first.pid(), &manager);
    ASSERT_NE(window, 0u) << "no window of the test program appeared";
    EXPECT_TRUE(manager.pumpUntil([&] { return x.focus() == window; }, milliseconds(15000)))
        << "the window appeared without the keyboard focus";

    manager.iconify(window);
    ASSERT_TRUE(manager.pumpUntil([&] { return count(first.pid(), "minimise") == 1; }, milliseconds(30000)));

    Child second({"-log"}, env);
    ASSERT_TRUE(manager.pumpUntil([&] { return !second.running(); }, milliseconds(60000)));
    EXPECT_EQ(second.wait(), 0);
    ASSERT_TRUE(manager.pumpUntil([&] { return count(first.pid(), "restore") > 0 && x.viewable(window); },
                                  milliseconds(30000)));
    EXPECT_TRUE(manager.pumpUntil([&] { return x.focus() == window; }, milliseconds(15000)));
    // Time for a second report of the restore to arrive.
    manager.pumpUntil([] { return false; }, milliseconds(1000));
    EXPECT_EQ(count(first.pid(), "restore"), 1);

    // Frames run again: the quit file is looked at in the frame's update.
    home_.write("quit", "");
    ASSERT_TRUE(manager.pumpUntil([&] { return !first.running(); }, milliseconds(60000)));
    EXPECT_EQ(first.wait(), 0);
}

} // namespace
