// End to end on the very program a player starts (`make run`: the game in its
// data folder, with "-quorbelt -log"), with no harness of any kind: a new
// store that holds only "FullScreen" 0, the name entry, then the story from
// chapter 1's first page through both chapters, every level won with the
// debug key, the bonus rounds lost and passed on (the first round in both
// chapters, since the second follows only a won first), the world map's walk
// between the chapters, to the title's high-score book. Every step waits for
// the game's own state lines in its log; clicks land at the layouts'
// positions, and each hint met is closed with its "OK" (its default action,
// Enter). At the end the store holds the story's score in the untimed table
// and hero mode unlocked. Runs on an X server of its own.
#include "dxdriver/RegistryKey.h"
#include "dxdriver/RegistryStore.h"
#include "engine/PersistKey.h"
#include "engine/RefPtr.h"
#include "engine/PersistKeyName.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/GameButtons.h"
#include "tests/support/ProgramStore.h"
#include "tests/support/HeldWindowProgram.h"
#include "tests/support/ProgramLog.h"
#include "tests/support/TempDir.h"
#include "tests/support/WindowTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using testsupport::ChildProcess;
using testsupport::ProgramLog;
using KeyRef = RefPtr<engine::PersistKey>;

using testsupport::Point;
// Buttons every window test of the game clicks (GameButtons.h).
using testsupport::kStory;
using testsupport::kLeave;
using testsupport::kQuitYes;
using testsupport::kJournalNext;
using testsupport::kPanelButton;
using testsupport::kMapOk;

const char* const kGameJournal = "STATE journal config/screens/journal.xml: ";

// The story's chapters and their entries in order ("bonus" for the chapter's
// bonus round).
struct Chapter {
    std::string name;
    std::vector<std::string> entries;
};
const std::vector<Chapter> kStoryChapters = {
    {"ch1", {"l1a", "l1b", "bonus", "l1c"}},
    {"ch2", {"l2a", "bonus", "l2b", "l2c"}},
};
// The world map's states, from its fade-in to its fade-out, after chapter 1.
const char* const kMapStates[] = {"FadingIn", "Showing",  "RevealBuilding", "PreMoveDelay",
                                  "Moving",   "PostMoveDelay", "FadingOut"};

// The index of the first log line at or after from that is the line; -1
// when there is none.
int lineIndex(const std::vector<std::string>& lines, const std::string& line, int from = 0)
{
    for (int i = std::max(from, 0); i < static_cast<int>(lines.size()); ++i)
        if (lines[static_cast<size_t>(i)] == line)
            return i;
    return -1;
}

class WholeStoryWindow : public testsupport::WindowTest {
protected:
    // A key of the store in VH_HOME, as the game reads it at its start.
    void withKey(const std::string& path, const std::function<void(engine::PersistKey*)>& action)
    {
        testsupport::withStoreKey(home.path(), path, action);
    }

    void click(Point at)
    {
        testsupport::runXdotool(window, "mousemove --window %w " + std::to_string(at.x) + " " +
                                            std::to_string(at.y) + " click 1");
    }
    void key(const std::string& keys)
    {
        testsupport::runXdotool(window, "windowfocus --sync %w");
        testsupport::runXdotool(window, "key " + keys);
    }
    int countStarting(const std::string& prefix) const
    {
        int count = 0;
        for (const std::string& line : log->lines())
            count += line.compare(0, prefix.size(), prefix) == 0;
        return count;
    }
    // Closes every hint shown so far with its "OK".
    void closeHints()
    {
        const int shown = countStarting("Showing tooltip ");
        for (; closedHints < shown; ++closedHints)
            key("Return");
    }
    // Waits up to about the seconds for the line to be there the number of
    // times, closing the hints that come meanwhile.
    bool waitFor(const std::string& line, int times = 1, int seconds = 60)
    {
        for (int i = 0; i < seconds * 10 && log->count(line) < times && program->running(); ++i) {
            if (i % 5 == 0)
                closeHints();
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return log->count(line) >= times;
    }
    // Clicks the point, again each second, until the line is there the
    // number of times.
    bool clickUntil(Point at, const std::string& line, int times = 1, int tries = 60)
    {
        for (int i = 0; i < tries && log->count(line) < times && program->running(); ++i) {
            closeHints();
            click(at);
            waitFor(line, times, 1);
        }
        return log->count(line) >= times;
    }

    // Types the name into the name entry and signs it with Enter, then
    // clicks "Story", again each second until the story starts. The title's
    // line comes one update before the entry opens, and the entry takes Enter
    // only once its fade-in has ended (its box takes letters already while it
    // fades in): an Enter that early is dropped and leaves the name unsigned.
    // Each try clears what an earlier one typed; on the title, once the entry
    // has closed, the letters and Enter do nothing.
    bool signInThenStartTheStory(const std::string& name, int tries = 60)
    {
        const std::string started = "STATE app: Play";
        for (int i = 0; i < tries && log->count(started) == 0 && program->running(); ++i) {
            key("BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace");
            testsupport::runXdotool(window, "type " + name);
            key("Return");
            click(kStory);
            waitFor(started, 1, 1);
        }
        return log->count(started) > 0;
    }
    // The game journal, opening or open: "Next" page by page until it
    // closes (a statistics page's count only hurries at a click).
    void readJournal()
    {
        const std::string closing = std::string(kGameJournal) + "Closing";
        const int closed = log->count(closing);
        ASSERT_TRUE(waitFor(std::string(kGameJournal) + "Reading", closed + 1)) << log->text();
        ASSERT_TRUE(clickUntil(kJournalNext, closing, closed + 1)) << log->text();
    }
    // A level won with the debug key (again if its coins do not come):
    // its coins counted and the meter closed.
    void winLevel(const std::string& level)
    {
        const std::string prefix = "STATE level " + level + ": ";
        ASSERT_TRUE(waitFor(prefix + "Play")) << log->text();
        for (int i = 0; i < 3 && log->count(prefix + "CoolDown") == 0; ++i) {
            key("ctrl+n");
            waitFor(prefix + "CoolDown", 1, 20);
        }
        ASSERT_EQ(log->count(prefix + "CoolDown"), 1) << log->text();
        ASSERT_TRUE(clickUntil(kPanelButton, prefix + "Done")) << log->text();
    }
    // A bonus round entered from the panel before it, its intro panel
    // closed, and lost without a click on its court.
    void loseBonusRound(int round)
    {
        ASSERT_TRUE(clickUntil(kPanelButton, "STATE bonuslevel bonus1: FadeIn", round)) << log->text();
        ASSERT_TRUE(waitFor("STATE bonuslevel bonus1: Done", round, 180)) << log->text();
    }

    testsupport::TempDir home;
    std::optional<ChildProcess> program;
    std::optional<ProgramLog> log;
    std::string window;
    int closedHints = 0;
};

TEST_F(WholeStoryWindow, TheShippedGamePlaysBothChaptersFromTheNameEntryToTheScoreBook)
{
    withKey("Glimmerock\\Game", [](engine::PersistKey* game) { game->setInt("FullScreen", 0); });
    program.emplace(GLIMMEROCK, std::vector<std::string>{"-quorbelt", "-log"},
                    std::vector<std::string>{"VH_HOME=" + home.path(), "SDL_AUDIODRIVER=dummy", "VH_UNATTENDED=1"},
                    VH_GAMEDATA_DIR);
    log.emplace(home.file("glimmerock.log"));
    ASSERT_TRUE(waitFor("STATE app: Title")) << log->text();
    for (int tries = 0; window.empty() && tries < 100 && program->running(); ++tries) {
        window = testsupport::firstLineOf("xdotool search --onlyvisible --pid " + std::to_string(program->pid()) +
                                          " 2>/dev/null");
        if (window.empty())
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_FALSE(window.empty()) << log->text();

    // Nobody to play: the name entry over the title; its Cancel keeps it,
    // a name makes the player.
    key("Escape");
    ASSERT_TRUE(signInThenStartTheStory("Ann")) << log->text();
    ASSERT_TRUE(waitFor("STATE chapter ch1: LoadingChapterData")) << log->text();

    int rounds = 0;
    for (size_t c = 0; c < kStoryChapters.size(); ++c) {
        const Chapter& chapter = kStoryChapters[c];
        ASSERT_TRUE(waitFor("STATE chapter " + chapter.name + ": Initial")) << log->text();
        if (c == 0) {
            ASSERT_NO_FATAL_FAILURE(readJournal());  // its intro pages
        }
        // The chapter's intro panel, then its first level.
        ASSERT_TRUE(clickUntil(kPanelButton, "STATE level " + chapter.entries.front() + ": Play")) << log->text();
        for (size_t i = 0; i < chapter.entries.size(); ++i) {
            const std::string& entry = chapter.entries[i];
            if (entry == "bonus") {
                ASSERT_NO_FATAL_FAILURE(loseBonusRound(++rounds));
            } else {
                ASSERT_NO_FATAL_FAILURE(winLevel(entry));
            }
            // The post-level (or the round's) panel starts the next level.
            if (i + 1 < chapter.entries.size() && chapter.entries[i + 1] != "bonus") {
                ASSERT_TRUE(clickUntil(kPanelButton, "STATE level " + chapter.entries[i + 1] + ": Play"))
                    << log->text();
            }
        }
        // The chapter ends: the last post-level panel, its outro panel
        // (chapter 1's followed by the hero-mode notice), then its journal
        // pages with the statistics.
        ASSERT_TRUE(clickUntil(kPanelButton, "STATE gamemgr: ChapterOutro", static_cast<int>(c) + 1)) << log->text();
        ASSERT_NO_FATAL_FAILURE(readJournal());
        if (c == 0) {
            // The world map reveals chapter 1's building, walks to chapter
            // 2's site and waits for "ok".
            ASSERT_TRUE(waitFor("STATE map: PostMoveDelay")) << log->text();
            ASSERT_TRUE(clickUntil(kMapOk, "STATE map: FadingOut")) << log->text();
        }
    }

    // The story ends on the title with the score book open; closed, the
    // title's "Leave" asks and the question's "Leave" ends the game.
    const std::string book = "STATE journal config/screens/menus/journal.xml: ";
    ASSERT_TRUE(waitFor("STATE app: Title", 2)) << log->text();
    ASSERT_TRUE(waitFor(book + "Reading")) << log->text();
    key("Escape");
    ASSERT_TRUE(waitFor(book + "Closing")) << log->text();
    for (int i = 0; i < 10 && program->running(); ++i) {
        click(kLeave);
        std::this_thread::sleep_for(std::chrono::seconds(2));
        click(kQuitYes);
        program->wait(std::chrono::seconds(3));
    }
    EXPECT_EQ(program->wait(std::chrono::seconds(30)), 0) << log->text();

    // The log shows every chapter, every level, both bonus rounds and the map's walk.
    const std::vector<std::string> lines = log->lines();
    for (const Chapter& chapter : kStoryChapters) {
        EXPECT_EQ(log->count("STATE chapter " + chapter.name + ": Initial"), 1) << chapter.name;
        for (const std::string& entry : chapter.entries)
            if (entry != "bonus") {
                for (const char* state : {"Intro", "Play", "CoolDown", "Done"})
                    EXPECT_EQ(log->count("STATE level " + entry + ": " + state), 1) << entry << " " << state;
            }
    }
    EXPECT_EQ(log->count("STATE bonuslevel bonus1: Playing"), 2) << "in both chapters";
    EXPECT_EQ(log->count("STATE bonuslevel bonus2: LevelIntro"), 0)
        << "a lost first round comes back; the second waits for a won one";
    int at = lineIndex(lines, "STATE chapter ch1: Initial");
    for (const char* state : kMapStates) {
        const int found = lineIndex(lines, std::string("STATE map: ") + state, at);
        EXPECT_GT(found, at) << state;
        at = found;
    }
    EXPECT_GT(lineIndex(lines, "STATE chapter ch2: LoadingChapterData", at), at) << "chapter 2 after the map";

    // The store: hero mode unlocked for Ann, her score in the untimed table.
    const std::string player = "Glimmerock\\Game\\users\\" + PersistKeyName::encode("Ann");
    withKey(player + "\\vornhelmuserdata:data",
            [](engine::PersistKey* data) { EXPECT_EQ(data->getInt("heromodeunlocked", 0), 1u); });
    std::string untimed;
    withKey("Glimmerock\\Game\\vornhelmapp:__rootapprestore",
            [&](engine::PersistKey* app) { untimed = app->getString("untimedhighscoresrestore", ""); });
    ASSERT_FALSE(untimed.empty());
    int score = -1;
    withKey("Glimmerock\\Game\\" + untimed, [&](engine::PersistKey* table) {
        const int count = table->getInt("count", 0);
        for (int i = 0; i < count; ++i)
            if (table->getString("user:" + std::to_string(i), "") == "Ann")
                score = table->getInt("score:" + std::to_string(i), 0);
    });
    EXPECT_GT(score, 0) << "Ann's story in the untimed table";
}

} // namespace
