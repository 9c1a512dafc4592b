// An end-to-end test program in a window of the test run's X server that
// holds its picture on request. The hand-shake runs through files in the
// program's output folder (VH_E2E_OUT): hold<k> asks for hold k (a program
// may also hold by itself), the program stops time, saves its back surface
// as hold<k>_000.png and writes ready<k> once that picture is presented (it
// stays on the screen until the hold ends); go<k> lets it go on; quit ends it.
// Other messages are files the program removes once it has read them (send).
// The test compares the window's screenshot (ImageMagick's import) with the
// saved back surface.
#pragma once

#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"
#include "tools/toolbase/PngImage.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

bool sameRgb(const uint8_t* a, const uint8_t* b);
// Empty when the red, green and blue of the two pictures agree; else how
// many pixels differ and where the first one is.
std::string rgbDifference(const tools::PngImage& expected, const tools::PngImage& actual);
// Empty when a full-screen shot shows the back surface letterboxed as the
// presenter places it (plat::Viewport::letterbox): black bars beside it, and
// every back pixel whose neighbours share its colour (edges blur when
// scaled) within a few levels at its place on the screen. Else how many
// pixels differ and where the first one is.
std::string letterboxDifference(const tools::PngImage& back, const tools::PngImage& shot);
// How many pixels of the rectangle differ in red, green or blue between two
// pictures of one size (the rectangle lies inside both).
int changedIn(const tools::PngImage& a, const tools::PngImage& b, int x0, int y0, int width, int height);
// Runs an xdotool command ("%w" stands for the window id); true when it
// succeeded.
bool runXdotool(const std::string& window, const std::string& arguments);
// Writes the file whole in one step (a temporary beside it, renamed), so
// that a program polling for it never reads a part.
void writeWhole(const std::string& path, const std::string& text);

class HeldWindowProgram {
public:
    // A held picture: the program's back surface, the window's screenshot,
    // and the other windows that lay over it then (WindowShot's windowsOver).
    struct Held {
        tools::PngImage back;
        tools::PngImage shot;
        std::string covering;
    };

    // Starts the program in the folder, its output in out, its user files in
    // out/home, unattended and with silent audio; env adds variables, args
    // are the program's command line.
    HeldWindowProgram(const std::string& program, const std::string& folder, const TempDir& out,
                      const std::vector<std::string>& env = {}, const std::vector<std::string>& args = {});

    ChildProcess& process() { return program_; }
    // True once the file exists in the output folder; false when the program
    // ends or the time runs out first.
    bool waitFor(const std::string& name, std::chrono::milliseconds timeout = std::chrono::seconds(60));
    // The id of the program's visible window (found again once the one found
    // before has gone); empty when none shows.
    const std::string& window();

    void requestHold(int k);
    // Once ready<k> exists: the saved back surface and a screenshot of the
    // window; std::runtime_error when either cannot be had.
    Held capture(int k);
    void release(int k);
    // Checks (a test failure otherwise) that the screenshot of hold k shows
    // exactly the saved back surface; a failure names the windows over it.
    static void expectShowsBack(const Held& held, int k);
    // Waits for ready<k>, captures, and checks (a test failure otherwise)
    // that the window shows exactly the saved back surface; then lets the
    // program go on. The screenshot, or an empty picture when there is none.
    tools::PngImage takeHold(int k);
    // A message to the program: the file of that name in the output folder
    // with the text (the program takes it and removes it).
    void send(const std::string& name, const std::string& text);
    // Writes quit and waits for the exit code.
    int quit(std::chrono::milliseconds timeout = std::chrono::seconds(30));
    // Asks the window to close as a window manager's close button does
    // (WM_DELETE_WINDOW), to the window the program shows now (one that went
    // meanwhile is looked up again); false when there is no window or no X
    // server.
    bool requestClose();

private:
    const TempDir& out_;
    ChildProcess program_;
    std::string window_;
};

} // namespace testsupport
