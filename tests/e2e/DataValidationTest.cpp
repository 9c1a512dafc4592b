// End to end: the game started on a copy of its data folder whose HUD layout
// lacks an item the HUD needs, or whose cell class names a statistic the game
// does not keep, stops while loading, before the title, naming the file or
// class and the item in its log, and ends with a failure code.
// Runs on an X server of its own.
#include "tests/support/HeldWindowProgram.h"
#include "tests/support/ProgramLog.h"
#include "tests/support/TempDir.h"
#include "tests/support/WindowTest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

namespace {

// A data file of the copy with one text replaced, and the line the stopped
// start must log.
struct BrokenCopy {
    const char* file;
    const char* from;
    const char* to;
    const char* message;
};
void PrintTo(const BrokenCopy& copy, std::ostream* out)
{
    *out << copy.file;
}

class DataValidationWindow : public testsupport::WindowTest,
                             public ::testing::WithParamInterface<BrokenCopy> {};

TEST_P(DataValidationWindow, TheStartStopsBeforeTheTitleNamingFileAndItem)
{
    const BrokenCopy& broken = GetParam();
    testsupport::TempDir folder;
    std::filesystem::copy(VH_GAMEDATA_DIR, folder.path(), std::filesystem::copy_options::recursive);
    std::string text;
    {
        std::ifstream in(folder.file(broken.file), std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const std::size_t at = text.find(broken.from);
    ASSERT_NE(at, std::string::npos) << broken.from;
    text.replace(at, std::string(broken.from).size(), broken.to);
    std::ofstream(folder.file(broken.file), std::ios::binary | std::ios::trunc) << text;

    testsupport::TempDir out;
    std::filesystem::create_directories(out.file("home"));
    testsupport::HeldWindowProgram program(GLIMMEROCK_E2E, folder.path(), out, {}, {"-log"});
    EXPECT_NE(program.process().wait(std::chrono::milliseconds(60000)), 0);
    const testsupport::ProgramLog log(out.file("home/glimmerock_e2e.log"));
    EXPECT_NE(log.text().find(broken.message), std::string::npos) << log.text();
    EXPECT_EQ(log.count("STATE app: Title"), 0) << log.text();
}

INSTANTIATE_TEST_SUITE_P(
    Copies, DataValidationWindow,
    ::testing::Values(
        BrokenCopy{"config/screens/hud/hud.xml", "<group name=\"clickfrenzymeterattach\"",
                   "<group name=\"somethingelse\"",
                   "LAYOUT config/screens/hud/hud.xml LACKS \"clickfrenzymeterattach\""},
        BrokenCopy{"config/data/cells.xml", "midasspawnevent=\"meettimecell\"\n             gamestats=\"totalbonusitems\"",
                   "midasspawnevent=\"meettimecell\"\n             gamestats=\"totalbonusitems,hourglasses\"",
                   "CELL CLASS timecell NAMES UNKNOWN STATISTIC \"hourglasses\""}),
    [](const ::testing::TestParamInfo<BrokenCopy>& info) {
        return info.index == 0 ? std::string("AHudLayoutLackingAnItem") : std::string("ACellClassNamingAnUnknownStatistic");
    });

} // namespace
