// The killer's reading of a game's reports: the phase at the kill (a save
// from its "SAVING" line until the next phase line) and the verdict on the
// store file, which must hold the last save reported or the one under way.
#include "tests/player/SaveLog.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using player::RunPhase;
using player::SaveLog;
using player::StoreReader;

// A present saved game with fixed chapter fields and continues, so the cases below differ only in
// score, level and whether the game is continuing.
StoreReader::SavedGame game(int score, const std::string& level, bool continuing = true)
{
    StoreReader::SavedGame saved;
    saved.present = true;
    saved.continuing = continuing;
    saved.score = score;
    saved.continues = 1;
    saved.chapter = "ch1";
    saved.chapterKey = "vornhelmchapter:1";
    saved.currentLevel = level;
    return saved;
}

// The line SaveReports writes for a storymode save, ended by a newline so that feed reads it as a
// whole line rather than holding it as partial.
std::string saving(int number, const StoreReader::SavedGame& saved)
{
    return "SAVING " + std::to_string(number) + " storymode " + saved.toText() + "\n";
}

TEST(SaveLog, TheFileMustHoldTheLastReportedSaveOrTheOneUnderWay)
{
    const StoreReader::SavedGame before = game(100, "l1a");
    const StoreReader::SavedGame first = game(400, "l1b");
    const StoreReader::SavedGame second = game(700, "__bonus/0");
    struct Case {
        const char* what;
        std::string reports;
        StoreReader::SavedGame file;
        bool holds;
    };
    // Each case starts with the file holding before (save 0). The verdict holds when the file is
    // the last committed save or the one under way, so with first committed and second under way,
    // a file still holding before fails.
    const Case cases[] = {
        {"no save reported: what the file held", "PHASE level-in-play\n", before, true},
        {"no save reported: something else", "PHASE level-in-play\n", first, false},
        {"a save committed", saving(1, first) + "SAVED 1\n", first, true},
        {"a save committed, the file older", saving(1, first) + "SAVED 1\n", before, false},
        {"a save under way, not yet in", saving(1, first), before, true},
        {"a save under way, already in", saving(1, first), first, true},
        {"the next save under way", saving(1, first) + "SAVED 1\n" + saving(2, second), second, true},
        {"the next save under way, the file two saves old", saving(1, first) + "SAVED 1\n" + saving(2, second), before,
         false},
        {"a save of another mode leaves this one",
         "SAVING 1 heromode " + game(5, "l1a").toText() + "\nSAVED 1\n", before, true},
    };
    // A fresh log for each case: reports fed to one log would carry its last and under-way saves
    // into the next case.
    for (const Case& c : cases) {
        SaveLog log;
        log.held("storymode", before);
        log.feed(c.reports);
        // Every report line here must parse; otherwise a verdict failure could come from a
        // malformed report rather than from the rule.
        ASSERT_TRUE(log.badLine().empty()) << c.what << ": " << log.badLine();
        const auto verdict = log.verdict("storymode", c.file);
        EXPECT_EQ(!verdict.has_value(), c.holds) << c.what << (verdict ? ": " + *verdict : std::string());
    }
}

TEST(SaveLog, TheVerdictNamesTheFilesGameAndTheSavesItIsNot)
{
    SaveLog log;
    log.held("storymode", game(100, "l1a"));
    // Save 3 is committed and save 4 is under way, while the file below still holds the game held
    // before either, so the verdict must name all three.
    log.feed(saving(3, game(400, "l1b")) + "SAVED 3\n" + saving(4, game(700, "l1c")));
    const auto verdict = log.verdict("storymode", game(100, "l1a"));
    ASSERT_TRUE(verdict);
    EXPECT_NE(verdict->find("score=100"), std::string::npos) << *verdict;
    EXPECT_NE(verdict->find("the last save reported (3) {present=1 continuing=1 score=400"), std::string::npos)
        << *verdict;
    EXPECT_NE(verdict->find("the save under way (4)"), std::string::npos) << *verdict;
}

TEST(SaveLog, ASaveIsThePhaseFromItsReportUntilThePhaseIsReportedAgain)
{
    SaveLog log;
    log.feed("PHASE level-in-play\n");
    EXPECT_EQ(log.phase(), RunPhase::Kind::LevelInPlay);
    log.feed(saving(1, game(400, "l1b")));
    EXPECT_EQ(log.phase(), RunPhase::Kind::Save);
    log.feed("SAVED 1\n");
    // SAVED does not end the save phase: only a later PHASE line does, as SaveReports writes one
    // after the hold that follows each commit.
    EXPECT_EQ(log.phase(), RunPhase::Kind::Save) << "the window stays open after the commit";
    log.feed("PHASE lev");
    EXPECT_EQ(log.phase(), RunPhase::Kind::Save) << "half a line is not read yet";
    log.feed("el-in-play\nRESUMED\n");
    EXPECT_EQ(log.phase(), RunPhase::Kind::LevelInPlay);
    EXPECT_TRUE(log.resumed());
    EXPECT_EQ(log.savesReported(), 1);
    // A SAVING line whose game text does not parse is kept as the bad line, without its newline.
    log.feed("SAVING 2 storymode present=1 score=oops\n");
    EXPECT_EQ(log.badLine(), "SAVING 2 storymode present=1 score=oops");
}

} // namespace
