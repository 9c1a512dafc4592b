#include "tests/support/HeldWindowProgram.h"

#include "platform/Geometry.h"
#include "tests/support/WindowShot.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <thread>

// Last: its macros would clash with the headers above.
#include <X11/Xlib.h>

namespace testsupport {

namespace {

void touch(const std::string& path)
{
    if (std::FILE* f = std::fopen(path.c_str(), "w"))
        std::fclose(f);
}

} // namespace

void writeWhole(const std::string& path, const std::string& text)
{
    const std::string part = path + ".part";
    if (std::FILE* f = std::fopen(part.c_str(), "w")) {
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
        std::rename(part.c_str(), path.c_str());
    }
}

namespace {

std::vector<std::string> programEnvironment(const TempDir& out, const std::vector<std::string>& env)
{
    std::vector<std::string> all = {"VH_E2E_OUT=" + out.path(), "VH_HOME=" + out.file("home"), "VH_UNATTENDED=1",
                                    "SDL_AUDIODRIVER=dummy"};
#ifdef VH_SANITIZE
    // The GL driver's shader compiler leaves a few blocks at exit whose
    // allocation stacks the leak checker cannot walk (the driver has no frame
    // pointers), so no suppression by library name catches them. Sanitized
    // runs present through SDL's software renderer and plain window surface.
    all.push_back("SDL_RENDER_DRIVER=software");
    all.push_back("SDL_FRAMEBUFFER_ACCELERATION=0");
#endif
    all.insert(all.end(), env.begin(), env.end());
    return all;
}

// Adds the lines that to does not have yet.
void addNewLines(std::string& to, const std::string& lines)
{
    for (std::size_t at = 0, end; at < lines.size(); at = end + 1) {
        end = lines.find('\n', at);
        if (end == std::string::npos)
            end = lines.size();
        const std::string line = lines.substr(at, end - at + 1);
        if (to.find(line) == std::string::npos)
            to += line;
    }
}

} // namespace

bool sameRgb(const uint8_t* a, const uint8_t* b)
{
    return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
}

int changedIn(const tools::PngImage& a, const tools::PngImage& b, int x0, int y0, int width, int height)
{
    int count = 0;
    for (int y = y0; y < y0 + height; ++y)
        for (int x = x0; x < x0 + width; ++x)
            count += !sameRgb(a.pixel(x, y), b.pixel(x, y));
    return count;
}

bool runXdotool(const std::string& window, const std::string& arguments)
{
    std::string command = "xdotool " + arguments;
    for (std::size_t at = command.find("%w"); at != std::string::npos; at = command.find("%w"))
        command.replace(at, 2, window);
    return std::system((command + " > /dev/null 2>&1").c_str()) == 0;
}

std::string rgbDifference(const tools::PngImage& expected, const tools::PngImage& actual)
{
    if (expected.width() != actual.width() || expected.height() != actual.height())
        return "sizes differ";
    int count = 0;
    std::string first;
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            if (!sameRgb(expected.pixel(x, y), actual.pixel(x, y)) && count++ == 0)
                first = std::to_string(x) + "," + std::to_string(y);
    return count == 0 ? std::string() : std::to_string(count) + " pixels differ, first at " + first;
}

std::string letterboxDifference(const tools::PngImage& back, const tools::PngImage& shot)
{
    if (back.empty() || shot.width() < back.width() || shot.height() < back.height())
        return "the shot is smaller than the back surface";
    const plat::Viewport view = plat::Viewport::letterbox(shot.width(), shot.height(), back.width(), back.height());
    auto nearRgb = [](const uint8_t* a, const uint8_t* b) {
        for (int c = 0; c < 3; ++c)
            if (std::abs(int(a[c]) - int(b[c])) > 4)
                return false;
        return true;
    };
    int count = 0;
    std::string first;
    auto differs = [&](int x, int y, const std::string& what) {
        if (count++ == 0)
            first = what + " " + std::to_string(x) + "," + std::to_string(y);
    };
    static const uint8_t kBlack[3] = {0, 0, 0};
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if ((x < view.x || x >= view.x + view.width || y < view.y || y >= view.y + view.height) &&
                !sameRgb(shot.pixel(x, y), kBlack))
                differs(x, y, "bar");
    for (int y = 1; y + 1 < back.height(); ++y)
        for (int x = 1; x + 1 < back.width(); ++x) {
            const uint8_t* colour = back.pixel(x, y);
            bool even = true;
            for (int dy = -1; dy <= 1 && even; ++dy)
                for (int dx = -1; dx <= 1 && even; ++dx)
                    even = sameRgb(back.pixel(x + dx, y + dy), colour);
            if (!even)
                continue;
            const plat::Point at = view.toWindow(plat::Point{x, y});
            if (!nearRgb(shot.pixel(at.x, at.y), colour))
                differs(x, y, "game pixel");
        }
    return count == 0 ? std::string() : std::to_string(count) + " pixels differ, first the " + first;
}

HeldWindowProgram::HeldWindowProgram(const std::string& program, const std::string& folder, const TempDir& out,
                                     const std::vector<std::string>& env, const std::vector<std::string>& args)
    : out_(out), program_(program, args, programEnvironment(out, env), folder)
{
}

bool HeldWindowProgram::waitFor(const std::string& name, std::chrono::milliseconds timeout)
{
    const std::string path = out_.file(name);
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!TempDir::exists(path) && program_.running() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return TempDir::exists(path);
}

namespace {

// The error code of the last X request that failed while XErrors was in
// force (0 for none).
int gLastXError = 0;

int noteXError(Display*, XErrorEvent* error)
{
    gLastXError = error->error_code;
    return 0;
}

// While it lives, a failing X request (BadWindow for a window that went
// meanwhile) is noted instead of ending the test program, as Xlib's own
// handler does.
class XErrors {
public:
    XErrors() : previous_(XSetErrorHandler(noteXError)) { gLastXError = 0; }
    ~XErrors() { XSetErrorHandler(previous_); }
    XErrors(const XErrors&) = delete;
    XErrors& operator=(const XErrors&) = delete;
    bool any() const { return gLastXError != 0; }

private:
    XErrorHandler previous_;
};

// Whether the window of that id still exists (mapped or not).
bool windowExists(const std::string& id)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    bool exists = false;
    {
        XErrors errors;
        XWindowAttributes attributes;
        exists = XGetWindowAttributes(display, static_cast<Window>(std::stoul(id)), &attributes) != 0;
        XSync(display, False);
        exists = exists && !errors.any();
    }
    XCloseDisplay(display);
    return exists;
}

// Sends WM_DELETE_WINDOW to the window; false when the X server refused it
// (the window has gone).
bool sendClose(const std::string& id)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    bool sent = false;
    {
        XErrors errors;
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = static_cast<Window>(std::stoul(id));
        event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        sent = XSendEvent(display, event.xclient.window, False, NoEventMask, &event) != 0;
        XSync(display, False);
        sent = sent && !errors.any();
    }
    XCloseDisplay(display);
    return sent;
}

} // namespace

const std::string& HeldWindowProgram::window()
{
    // A window that has gone meanwhile (the program replaced it, say while
    // it made its display under load) is looked up again.
    if (!window_.empty() && program_.running() && !windowExists(window_))
        window_.clear();
    for (int tries = 0; window_.empty() && tries < 100 && program_.running(); ++tries) {
        window_ = firstLineOf("xdotool search --onlyvisible --pid " + std::to_string(program_.pid()) + " 2>/dev/null");
        if (window_.empty())
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return window_;
}

void HeldWindowProgram::requestHold(int k)
{
    touch(out_.file("hold" + std::to_string(k)));
}

HeldWindowProgram::Held HeldWindowProgram::capture(int k)
{
    const std::string id = window();
    if (id.empty())
        throw std::runtime_error("no visible window of the program");
    const std::string shot = out_.file("shot" + std::to_string(k) + ".png");
    const std::string log = out_.file("import.log");
    const std::string import = "import -window " + id + " '" + shot + "' > '" + log + "' 2>&1";
    // What lies over the window before and after the screenshot: a window
    // that comes or goes meanwhile is in one of the two.
    const std::uint64_t number = std::strtoull(id.c_str(), nullptr, 10);
    Held held;
    held.covering = windowsOver(number);
    if (std::system(import.c_str()) != 0)
        throw std::runtime_error("import failed: " + TempDir::read(log));
    addNewLines(held.covering, windowsOver(number));
    held.back = tools::PngImage::load(out_.file("hold" + std::to_string(k) + "_000.png"));
    held.shot = tools::PngImage::load(shot);
    return held;
}

void HeldWindowProgram::release(int k)
{
    touch(out_.file("go" + std::to_string(k)));
}

tools::PngImage HeldWindowProgram::takeHold(int k)
{
    if (!waitFor("ready" + std::to_string(k))) {
        ADD_FAILURE() << "no hold " << k << "; exit code " << program_.wait(std::chrono::milliseconds(0));
        return {};
    }
    Held held;
    try {
        held = capture(k);
    } catch (const std::runtime_error& error) {
        ADD_FAILURE() << "hold " << k << ": " << error.what();
        release(k);
        return {};
    }
    expectShowsBack(held, k);
    release(k);
    return held.shot;
}

void HeldWindowProgram::expectShowsBack(const Held& held, int k)
{
    EXPECT_EQ(rgbDifference(held.back, held.shot), "")
        << "hold " << k << (held.covering.empty() ? "" : "; windows over the program's:\n" + held.covering);
}

int HeldWindowProgram::quit(std::chrono::milliseconds timeout)
{
    touch(out_.file("quit"));
    return program_.wait(timeout);
}

void HeldWindowProgram::send(const std::string& name, const std::string& text)
{
    writeWhole(out_.file(name), text);
}

bool HeldWindowProgram::requestClose()
{
    // The window is looked up afresh for each try: a close sent to a window
    // that went meanwhile is refused (BadWindow), and the program's current
    // window takes it.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    do {
        const std::string id = window();
        if (id.empty())
            return false;
        if (sendClose(id))
            return true;
        window_.clear();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    } while (program_.running() && std::chrono::steady_clock::now() < end);
    return false;
}

} // namespace testsupport
