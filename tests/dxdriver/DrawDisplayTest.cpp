// End to end in a real window: a program on the engine's real entry draws the
// scene tree every frame through the display's draw context; a screenshot of
// its window (ImageMagick's import) must show exactly what the same tree
// rendered off screen by the program gives, and so must the program's own
// screenshot of its back surface. Runs on an X server of its own.
#include "tests/support/ChildProcess.h"
#include "tests/support/XServer.h"
#include "tests/dxdriver/DrawScene.h"
#include "tests/support/TempDir.h"
#include "tools/toolbase/PngImage.h"

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using std::chrono::milliseconds;

// The scene program, started in a folder with an environment of its own.
class SceneProgram : public testsupport::ChildProcess {
public:
    SceneProgram(const std::string& folder, const std::vector<std::string>& env)
        : ChildProcess(DRAW_SCENE_APP, {}, env, folder)
    {
    }
};

// Compares the red, green and blue of two pictures; empty when they agree.
std::string rgbDifference(const tools::PngImage& expected, const tools::PngImage& actual)
{
    if (expected.width() != actual.width() || expected.height() != actual.height())
        return "sizes differ: " + std::to_string(expected.width()) + "x" + std::to_string(expected.height()) +
               " and " + std::to_string(actual.width()) + "x" + std::to_string(actual.height());
    int count = 0;
    std::string first;
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x) {
            const uint8_t* e = expected.pixel(x, y);
            const uint8_t* a = actual.pixel(x, y);
            if (e[0] != a[0] || e[1] != a[1] || e[2] != a[2]) {
                if (count++ == 0) {
                    char text[96];
                    std::snprintf(text, sizeof text, "(%d, %d): %02X%02X%02X expected, %02X%02X%02X shown", x, y,
                                  e[0], e[1], e[2], a[0], a[1], a[2]);
                    first = text;
                }
            }
        }
    return count == 0 ? std::string() : std::to_string(count) + " pixels differ, first at " + first;
}

TEST(DrawDisplay, TheWindowShowsWhatTheOffScreenRenderingDraws)
{
    testsupport::XServer server;
    VH_REQUIRE_X_SERVER(server);
    testsupport::TempDir dir;
    std::string error;
    ASSERT_TRUE(drawtest::makeSceneFont(FONTGEN_PATH, dir.path(), error)) << error;

    SceneProgram program(dir.path(), {"VH_HOME=" + dir.file("home"), "VH_UNATTENDED=1", "SDL_AUDIODRIVER=dummy",
                                      "SDL_VIDEODRIVER"});
    ASSERT_GT(program.pid(), 0);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!testsupport::TempDir::exists(dir.file("ready")) && program.running() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(milliseconds(50));
    ASSERT_TRUE(testsupport::TempDir::exists(dir.file("ready"))) << "the scene program did not get ready; exit code "
                                            << program.wait(milliseconds(0));

    std::string window;
    for (int tries = 0; window.empty() && tries < 100; ++tries) {
        window = testsupport::firstLineOf("xdotool search --onlyvisible --pid " + std::to_string(program.pid()) + " 2>/dev/null");
        if (window.empty())
            std::this_thread::sleep_for(milliseconds(100));
    }
    ASSERT_FALSE(window.empty()) << "no visible window of the scene program";
    const std::string shot = dir.file("shot.png");
    const std::string import = "import -window " + window + " '" + shot + "' > '" + dir.file("import.log") + "' 2>&1";
    ASSERT_EQ(std::system(import.c_str()), 0) << testsupport::TempDir::read(dir.file("import.log"));

    std::FILE* quit = std::fopen(dir.file("quit").c_str(), "w");
    ASSERT_NE(quit, nullptr);
    std::fclose(quit);
    ASSERT_EQ(program.wait(milliseconds(30000)), 0);

    const tools::PngImage offscreen = tools::PngImage::load(dir.file("offscreen.png"));
    const tools::PngImage back = tools::PngImage::load(dir.file("back000.png"));
    const tools::PngImage shown = tools::PngImage::load(shot);
    ASSERT_EQ(offscreen.width(), 800);
    ASSERT_EQ(offscreen.height(), 600);
    // The tree is there: the red image at (10, 10), the green pane's field.
    EXPECT_EQ(offscreen.pixel(10, 10)[0], 255);
    EXPECT_EQ(offscreen.pixel(10, 10)[1], 0);
    EXPECT_EQ(offscreen.pixel(120, 20)[1], 255);
    int textPixels = 0;  // light pixels of the white text on the blue box
    for (int y = 50; y < 80; ++y)
        for (int x = 0; x < 100; ++x)
            textPixels += offscreen.pixel(x, y)[0] > 128;
    EXPECT_GT(textPixels, 40);
    EXPECT_EQ(rgbDifference(offscreen, back), "");
    EXPECT_EQ(rgbDifference(offscreen, shown), "");
}

} // namespace
