// End to end on the very program a player starts: it seeds its random
// numbers once at its start, from "-seed:<n>", else from VH_SEED, else from
// the clock, and logs the seed ("RANDOM SEED <n>"). What it draws shows in
// its first store: on a copy of the game's data whose high-score entries have
// no scores of their own, every entry's score is drawn as the data loads, so
// two starts with one seed leave the same tables and two plain starts leave
// different ones. Each start runs on a new store until the title, and closes.
// Runs on an X server of its own.
#include "engine/PersistKey.h"
#include "tests/support/HeldWindowProgram.h"
#include "tests/support/ProgramLog.h"
#include "tests/support/ProgramStore.h"
#include "tests/support/TempDir.h"
#include "tests/support/WindowTest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

namespace {

using testsupport::HeldWindowProgram;
using testsupport::ProgramLog;

// What one start left: the seed it logged and its two tables, row by row.
struct Start {
    long long seed = -1;
    int seedLines = 0;
    std::string timed;
    std::string untimed;
};

class SeedingWindow : public testsupport::WindowTest {
protected:
    // The game's data with every high-score entry's score taken out.
    void SetUp() override
    {
        WindowTest::SetUp();
        if (HasFatalFailure())
            return;
        std::filesystem::copy(VH_GAMEDATA_DIR, folder.path(), std::filesystem::copy_options::recursive);
        const std::string path = folder.file("config/data/game.xml");
        std::string text;
        {
            std::ifstream in(path, std::ios::binary);
            text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        const std::regex scored(R"((<entry name="[^"]*") score="[0-9]+")");
        const auto entries = std::distance(std::sregex_iterator(text.begin(), text.end(), scored), std::sregex_iterator());
        ASSERT_GE(entries, 2) << "the shipped tables' entries";
        text = std::regex_replace(text, scored, "$1");
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    }

    // Starts the game on a new store with the arguments and environment
    // changes, waits for the title and closes its window.
    Start startOnce(const std::vector<std::string>& args, const std::vector<std::string>& env)
    {
        testsupport::TempDir out;
        const std::string home = out.file("home");
        testsupport::withStoreKey(home, "Glimmerock\\Game", [](engine::PersistKey* game) {
            game->setInt("FullScreen", 0);
        });
        Start start;
        {
            HeldWindowProgram program(GLIMMEROCK, folder.path(), out, env, args);
            const ProgramLog log(out.file("home/glimmerock.log"));
            EXPECT_TRUE(log.waitFor("STATE app: Title")) << log.text();
            EXPECT_TRUE(program.requestClose());
            EXPECT_EQ(program.process().wait(std::chrono::milliseconds(30000)), 0) << log.text();
            for (const std::string& line : log.lines()) {
                long long seed = 0;
                if (std::sscanf(line.c_str(), "RANDOM SEED %lld", &seed) == 1) {
                    start.seed = seed;
                    ++start.seedLines;
                }
            }
        }
        start.timed = tableRows(home, "timedhighscoresrestore");
        start.untimed = tableRows(home, "untimedhighscoresrestore");
        return start;
    }

    // The rows of the application's table kept under the value, as "name
    // score" lines.
    static std::string tableRows(const std::string& home, const std::string& value)
    {
        std::string id;
        testsupport::withStoreKey(home, "Glimmerock\\Game\\vornhelmapp:__rootapprestore",
                                  [&](engine::PersistKey* app) { id = app->getString(value, ""); });
        EXPECT_FALSE(id.empty()) << value;
        std::string rows;
        if (id.empty())
            return rows;
        testsupport::withStoreKey(home, "Glimmerock\\Game\\" + id, [&](engine::PersistKey* table) {
            const int count = static_cast<int>(table->getInt("count", 0));
            for (int i = 0; i < count; ++i) {
                const std::string user = table->getString("user:" + std::to_string(i), "");
                if (!user.empty())
                    rows += user + " " + std::to_string(table->getInt("score:" + std::to_string(i), 0)) + "\n";
            }
        });
        EXPECT_FALSE(rows.empty()) << value;
        return rows;
    }

    testsupport::TempDir folder;
};

TEST_F(SeedingWindow, OneSeedGivesTheSameTablesAndPlainStartsDrawNewOnes)
{
    // The option first, then the variable; nothing else seeds the runs.
    const Start option1 = startOnce({"-log", "-seed:20240"}, {"VH_SEED"});
    const Start option2 = startOnce({"-log", "-seed:20240"}, {"VH_SEED"});
    const Start variable1 = startOnce({"-log"}, {"VH_SEED=7"});
    const Start variable2 = startOnce({"-log"}, {"VH_SEED=7"});
    const Start plain1 = startOnce({"-log"}, {"VH_SEED"});
    const Start plain2 = startOnce({"-log"}, {"VH_SEED"});

    for (const Start* start : {&option1, &option2, &variable1, &variable2, &plain1, &plain2})
        EXPECT_EQ(start->seedLines, 1) << "one RANDOM SEED line a start";
    EXPECT_EQ(option1.seed, 20240);
    EXPECT_EQ(option2.seed, 20240);
    EXPECT_EQ(variable1.seed, 7);
    EXPECT_EQ(variable2.seed, 7);
    EXPECT_NE(plain1.seed, plain2.seed);

    EXPECT_EQ(option1.timed, option2.timed);
    EXPECT_EQ(option1.untimed, option2.untimed);
    EXPECT_EQ(variable1.timed, variable2.timed);
    EXPECT_EQ(variable1.untimed, variable2.untimed);
    // Another seed draws other scores.
    EXPECT_NE(option1.untimed, variable1.untimed);
    EXPECT_NE(plain1.timed + plain1.untimed, plain2.timed + plain2.untimed);
}

} // namespace
