// The runs' summaries of what play paid and fired: read from the game's log
// lines, kept in a file per process and read back, and the verdict over all
// runs that names what no run reached.
#include "tests/player/PlaySummary.h"
#include "tests/player/StateLines.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

using player::PlaySummary;

// Nine lines are read and five are reports. "EVENT coinpop" has two words, "CELL normal PAYS
// REWARD" lacks its name, and the STATE and tooltip lines match no form.
TEST(PlaySummary, TheGamesPayAndFireLinesAreReadAndNothingElse)
{
    PlaySummary summary;
    for (const char* line : {"CELL copperendpoint PAYS REWARD coin_copper", "REWARD luckycoin PICKS coin_gold",
                             "REWARD SEQUENCE PAYS Coin_Silver", "EVENT CoinPop FIRES", "EVENT bonusfail FIRES",
                             "STATE level l1a: Play", "EVENT coinpop", "Showing tooltip \"coinpop\"",
                             "CELL normal PAYS REWARD"})
        summary.read(line);
    // "Coin_Silver" and "CoinPop" come out lowercased, since note lowercases before it stores a
    // name.
    EXPECT_EQ(summary.paid(), (std::set<std::string>{"coin_copper", "coin_gold", "coin_silver"}));
    EXPECT_EQ(summary.fired(), (std::set<std::string>{"coinpop", "bonusfail"}));
    // A name of the data's with a problem word in it is no problem of the run.
    EXPECT_FALSE(player::StateLines::isProblem("EVENT bonusfail FIRES"));
    EXPECT_TRUE(player::StateLines::isProblem("REWARD luckycoin FAILED"));
}

// Each process of a run keeps its own file, written as it goes; the folder
// reads back as one summary a file, named after its run.
TEST(PlaySummary, EachProcessKeepsItsFileAndTheFolderReadsBack)
{
    testsupport::TempDir folder;
    // The run's name holds slashes, which fileIn turns into underscores, so both processes' files
    // sit directly in the folder.
    const std::string run = "Seeds/StoryRuns.Story/Seed1";
    {
        PlaySummary first(run, PlaySummary::fileIn(folder.path(), run, 11));
        first.require({"coin_copper"}, {"coinpop", "bgo"});
        first.read("EVENT bgo FIRES");
        // The second process's summary is opened while the first is still open; their own process
        // numbers keep the two files apart.
        PlaySummary second(run, PlaySummary::fileIn(folder.path(), run, 12));
        second.read("CELL normal PAYS REWARD coin_copper");
        // A kill leaves what was written: nothing is held back for the end.
        std::ifstream written(PlaySummary::fileIn(folder.path(), run, 12));
        std::string text((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
        // The file is read while second is still alive, so the name can only be there because
        // every line is flushed as it is written.
        EXPECT_NE(text.find("coin_copper"), std::string::npos);
    }
    EXPECT_TRUE(PlaySummary::isFileOf(PlaySummary::fileIn(folder.path(), run, 11), run));
    // A run whose name extends this one's does not match, because the stem must be followed by a
    // dot.
    EXPECT_FALSE(PlaySummary::isFileOf(PlaySummary::fileIn(folder.path(), run + "FromTheArchive", 11), run));
    const std::vector<PlaySummary> read = PlaySummary::readFolder(folder.path());
    // One summary per file, in sorted path order, so process 11's file comes before process 12's.
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].run(), run);
    EXPECT_EQ(read[0].requiredEvents(), (std::set<std::string>{"coinpop", "bgo"}));
    EXPECT_EQ(read[0].fired(), std::set<std::string>{"bgo"});
    EXPECT_EQ(read[1].paid(), std::set<std::string>{"coin_copper"});
    // coin_copper was paid in process 12 and bgo fired in process 11, so across both processes
    // only coinpop is missing.
    EXPECT_EQ(PlaySummary::verdict(read, {run}, {}), std::vector<std::string>{"no run saw the event coinpop fired"});
}

TEST(PlaySummary, TheVerdictNamesWhatNoRunReached)
{
    testsupport::TempDir folder;
    auto summaryOf = [&](const std::string& run, const std::vector<std::string>& lines) {
        // Every run requires the same two rewards and two events, so the cases differ only in what
        // was reached and what is excused.
        PlaySummary summary(run, PlaySummary::fileIn(folder.path(), run, 1));
        summary.require({"coin_copper", "star"}, {"coinpop", "jackpot"});
        for (const std::string& line : lines)
            summary.read(line);
        return summary;
    };
    // story reaches coin_copper and coinpop, hero reaches star, and no run reaches jackpot.
    const PlaySummary story = summaryOf("story", {"CELL a PAYS REWARD coin_copper", "EVENT coinpop FIRES"});
    const PlaySummary hero = summaryOf("hero", {"CELL a PAYS REWARD star"});
    // A default summary has no file and requires nothing, which drives the last case's fault.
    const PlaySummary nothing;
    const struct {
        const char* what;
        std::vector<PlaySummary> summaries;
        std::vector<std::string> runs;
        std::vector<PlaySummary::Unreachable> unreachable;
        std::vector<std::string> faults;
    } cases[] = {
        {"the runs together reach all but the unreachable",
         {story, hero},
         {"story", "hero"},
         {{"event", "jackpot", "no chest"}},
         {}},
        {"one run alone misses what the other reached",
         {story},
         {"story"},
         {{"event", "jackpot", "no chest"}},
         {"no run saw the reward star paid"}},
        {"nothing excused",
         {story, hero},
         {"story", "hero"},
         {},
         {"no run saw the event jackpot fired"}},
        {"a run registered that left no summary",
         {story, hero},
         {"story", "hero", "interruptions"},
         {{"event", "jackpot", "no chest"}},
         {"the run interruptions left no summary of what it saw paid and fired"}},
        {"listed as out of reach, yet reached",
         {story, hero},
         {"story", "hero"},
         {{"event", "jackpot", "no chest"}, {"event", "coinpop", "never"}},
         {"the event coinpop is listed as out of play's reach (never), but the run story reached it"}},
        {"listed as reached now and then, and reached",
         {story, hero},
         {"story", "hero"},
         {{"event", "jackpot", "no chest"}, {"event", "coinpop", "rarely", false}},
         {}},
        {"listed as out of reach, and not in the data",
         {story, hero},
         {"story", "hero"},
         {{"event", "jackpot", "no chest"}, {"reward", "gone", "removed"}},
         {"the reward gone is listed as out of play's reach, but the campaign's data does not define it"}},
        {"no summary asks for anything",
         {nothing},
         {},
         {},
         {"no run's summary holds what the campaign's data asks to see paid and fired"}},
    };
    // Each case expects the whole fault list in order; c.what names the case that fails.
    for (const auto& c : cases)
        EXPECT_EQ(PlaySummary::verdict(c.summaries, c.runs, c.unreachable), c.faults) << c.what;
}

// The runs' bonus rounds, read back from their files: a run's processes
// add up, and the runs together must have won a round and lost one.
TEST(PlaySummary, TheRoundsVerdictAsksForARoundWonAndARoundLostOverTheRuns)
{
    testsupport::TempDir folder;
    int process = 0;
    // A run's processes, each with its rounds ("bonus1 won", "bonus1 lost").
    auto runOf = [&](const std::string& run, const std::vector<std::vector<std::string>>& processes) {
        for (const std::vector<std::string>& rounds : processes) {
            // process is shared across runs, so the six summaries get file numbers 1 to 6 and
            // never share a file.
            PlaySummary summary(run, PlaySummary::fileIn(folder.path(), run, ++process));
            for (const std::string& round : rounds)
                summary.bonusRound(round.substr(0, round.find(' ')), round.substr(round.find(' ') + 1) == "won");
        }
    };
    runOf("seed1", {{"bonus1 won", "bonus2 won"}});
    runOf("seed2", {{"bonus1 lost", "bonus1 won"}});
    // kills plays three processes, one without rounds; their counts add up to 0 won and 3 lost.
    runOf("kills", {{"bonus1 lost"}, {}, {"bonus1 lost", "bonus1 lost"}});
    // hero's one process plays no round, so roundsVerdict skips it and it never appears in a
    // message.
    runOf("hero", {{}});
    const std::vector<PlaySummary> read = PlaySummary::readFolder(folder.path());
    // Summaries are picked by run name, so every process of a chosen run is kept.
    auto only = [&](const std::set<std::string>& runs) {
        std::vector<PlaySummary> kept;
        for (const PlaySummary& summary : read)
            if (runs.count(summary.run()))
                kept.push_back(summary);
        return kept;
    };
    // In the "every round won" case hero adds nothing, so the message lists only "seed1 won 2,
    // lost 0".
    const struct {
        const char* what;
        std::set<std::string> runs;
        std::vector<std::string> faults;
    } cases[] = {
        {"one run won, another lost", {"seed1", "kills", "hero"}, {}},
        {"one run both won and lost", {"seed2"}, {}},
        {"every round won",
         {"seed1", "hero"},
         {"no run lost a bonus round, so the runs never see a round lost and the same level offered again at the "
          "next slot (seed1 won 2, lost 0)"}},
        {"every round lost, a run's processes added up",
         {"kills"},
         {"no run won a bonus round, though a player that clicks the gems it can reach wins most of them (kills won "
          "0, lost 3)"}},
        {"no round played", {"hero"}, {"no run played a bonus round to its end"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlaySummary::roundsVerdict(only(c.runs)), c.faults) << c.what;
}

} // namespace
