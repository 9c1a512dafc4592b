// End to end: the game started on a copy of its data folder whose HUD layout
// lacks an item the HUD needs stops while loading, before the title, naming
// the layout file and the item in its log, and ends with a failure code.
// Needs the X server of the test run (DISPLAY) and holds the display lock of
// the window tests.
#include "tests/support/HeldWindowProgram.h"
#include "tests/support/ProgramLog.h"
#include "tests/support/TempDir.h"
#include "tests/support/WindowTest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

class DataValidationWindow : public testsupport::WindowTest {};

TEST_F(DataValidationWindow, AHudLayoutLackingAnItemStopsTheStartNamingFileAndItem)
{
    constexpr const char* kHud = "config/screens/hud/hud.xml";
    testsupport::TempDir folder;
    std::filesystem::copy(VH_GAMEDATA_DIR, folder.path(), std::filesystem::copy_options::recursive);
    std::string layout;
    {
        std::ifstream in(folder.file(kHud), std::ios::binary);
        layout.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const std::string from = "<group name=\"clickfrenzymeterattach\"";
    const std::size_t at = layout.find(from);
    ASSERT_NE(at, std::string::npos);
    layout.replace(at, from.size(), "<group name=\"somethingelse\"");
    std::ofstream(folder.file(kHud), std::ios::binary | std::ios::trunc) << layout;

    testsupport::TempDir out;
    std::filesystem::create_directories(out.file("home"));
    testsupport::HeldWindowProgram program(GLIMMEROCK_E2E, folder.path(), out, {}, {"-log"});
    EXPECT_NE(program.process().wait(std::chrono::milliseconds(60000)), 0);
    const testsupport::ProgramLog log(out.file("home/glimmerock_e2e.log"));
    EXPECT_NE(log.text().find("LAYOUT config/screens/hud/hud.xml LACKS \"clickfrenzymeterattach\""), std::string::npos)
        << log.text();
    EXPECT_EQ(log.count("STATE app: Title"), 0) << log.text();
}

} // namespace
