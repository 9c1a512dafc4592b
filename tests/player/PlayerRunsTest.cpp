// The game player's runs on the real game, each a child process of its own
// (glimmerock_player): the story from a new player's name entry to the score
// book with several seeds (one from the archive), each on a fresh store; hero
// games from the store the first story seed left, that win and lose against
// the sun timer until a game over and the restart from the checkpoint (the
// greedy one on into the second hero chapter); and a story killed at random
// frames of random levels and resumed by a fresh process each time. Every run
// prints its seed (replayed with VH_PLAYER_SEED) and the processor time it
// used, and keeps a summary of what it saw paid and fired, which the last
// check reads over all runs.
#include "tests/player/PlaySummary.h"
#include "tests/player/RunOptions.h"
#include "tests/player/StoreReader.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace {

using testsupport::ChildProcess;

const std::filesystem::path kRunsFolder = VH_PLAYER_RUNS_DIR;
// Where the runs keep their summaries of what they saw paid and fired.
const std::filesystem::path kSummaries = kRunsFolder / "summaries";
// The store the first story seed left: the hero runs start from it.
const std::filesystem::path kStoryStore = kRunsFolder / "story-store";

std::string testName(const ::testing::TestInfo& info)
{
    return std::string(info.test_suite_name()) + "." + info.name();
}

// Each test tells the player processes it starts, through the environment
// they inherit, which run they belong to and where the run's summaries go;
// the summaries an earlier time of the run left are dropped first.
class RunNaming : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo& info) override
    {
        const std::string run = testName(info);
        setenv("VH_PLAYER_RUN", run.c_str(), 1);
        setenv("VH_PLAYER_SUMMARIES", kSummaries.c_str(), 1);
        std::error_code error;
        if (!std::filesystem::is_directory(kSummaries, error))
            return;
        for (const auto& entry : std::filesystem::directory_iterator(kSummaries))
            if (player::PlaySummary::isFileOf(entry.path().string(), run))
                std::filesystem::remove(entry.path(), error);
    }
};

const bool kRunNamingListens = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new RunNaming);
    return true;
}();

// The store files below a home folder ("store-user.sqlite" and its journal).
void copyStore(const std::filesystem::path& from, const std::filesystem::path& to)
{
    std::filesystem::create_directories(to);
    for (const auto& entry : std::filesystem::directory_iterator(from))
        if (entry.path().filename().string().rfind("store-", 0) == 0)
            std::filesystem::copy_file(entry.path(), to / entry.path().filename(),
                                       std::filesystem::copy_options::overwrite_existing);
}

// The seed of a run: VH_PLAYER_SEED when given (a replay), else the run's own.
uint32_t playerSeed(uint32_t own)
{
    const char* given = std::getenv("VH_PLAYER_SEED");
    return given && *given ? static_cast<uint32_t>(std::strtoul(given, nullptr, 10)) : own;
}

const std::vector<std::string> kChildEnvironment = {"SDL_AUDIODRIVER=dummy", "VH_UNATTENDED=1"};

std::vector<std::string> baseArguments(const std::string& mode, const std::string& style, uint32_t seed,
                                       const std::string& home)
{
    return {"--mode", mode, "--style", style, "--seed", std::to_string(seed), "--home", home, "--data",
            VH_GAMEDATA_DIR};
}

// Runs the player to its end; its exit code.
int runToTheEnd(const std::string& what, const std::vector<std::string>& arguments)
{
    ChildProcess child(GLIMMEROCK_PLAYER, arguments, kChildEnvironment);
    const int code = child.wait(std::chrono::minutes(28));
    std::cout << "PLAYER CPU " << what << ": " << child.cpuSeconds() << " s" << std::endl;
    return code;
}

struct StoryRun {
    uint32_t seed;
    bool archive;
    bool keepsStore;  // its store is the one the hero runs start from
    const char* style;
};

class StoryRuns : public ::testing::TestWithParam<StoryRun> {};

TEST_P(StoryRuns, StoryFromTheNameEntryToTheScoreBook)
{
    testsupport::TempDir home;
    const uint32_t seed = playerSeed(GetParam().seed);
    std::vector<std::string> arguments = baseArguments("story", GetParam().style, seed, home.path());
    if (GetParam().archive) {
        arguments.push_back("--archive");
        arguments.push_back(VH_GAMEDATA_ARCHIVE_DIR);
    }
    const int code = runToTheEnd("story seed " + std::to_string(seed), arguments);
    EXPECT_EQ(code, 0) << "seed " << seed;
    if (code == 0 && GetParam().keepsStore) {
        std::filesystem::remove_all(kStoryStore);
        copyStore(home.path(), kStoryStore);
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, StoryRuns,
                         ::testing::Values(StoryRun{1, false, true, "greedy"}, StoryRun{2, true, false, "greedy"},
                                           StoryRun{3, false, false, "collector"}),
                         [](const ::testing::TestParamInfo<StoryRun>& info) {
                             return "Seed" + std::to_string(info.param.seed) +
                                    (info.param.archive ? "FromTheArchive" : "") +
                                    (std::string(info.param.style) == "collector" ? "Collecting" : "");
                         });

// A hero game of the style from the store a story left, whose player has
// unlocked hero mode by playing: the player clicks hero mode on the title.
void playHeroFromTheStorysStore(const std::string& style, uint32_t ownSeed)
{
    ASSERT_TRUE(std::filesystem::exists(kStoryStore / "store-user.sqlite"))
        << "no store of a story at " << kStoryStore << ": the story's first seed leaves it (CTest runs it first)";
    testsupport::TempDir home;
    copyStore(kStoryStore, home.path());
    const uint32_t seed = playerSeed(ownSeed);
    const std::vector<std::string> arguments = baseArguments("hero", style, seed, home.path());
    EXPECT_EQ(runToTheEnd("hero " + style + " seed " + std::to_string(seed), arguments), 0) << "seed " << seed;
}

TEST(HeroRuns, AGreedyHeroLosesToTheSunUntilAGameOverAndPlaysFromTheCheckpointIntoTheSecondChapter)
{
    playHeroFromTheStorysStore("greedy", 404);
}

TEST(HeroRuns, ARandomHeroLosesAgainstTheSunUntilAGameOverAndRestartsFromTheCheckpoint)
{
    playHeroFromTheStorysStore("random", 505);
}

// The story killed at a random frame of a random level, `kills` times, each
// time resumed by a fresh process on the same home: the game offers to
// continue and shows the score, continues, stars and chapter the store held.
// A game killed in its first level has no continue point yet: the fresh
// process starts a new game, offering nothing.
void killAndResumeTheStory(uint32_t ownSeed, std::size_t kills)
{
    testsupport::TempDir home;
    const uint32_t seed = playerSeed(ownSeed);
    std::mt19937 random(seed);
    // The story's entries in play order, the first chapter's and the second's first.
    const std::vector<std::string> entries = {"l1a", "l1b", "bonus1", "l1c", "l2a"};
    std::vector<std::size_t> picks;
    for (std::size_t i = 0; i < entries.size(); ++i)
        picks.push_back(i);
    std::shuffle(picks.begin(), picks.end(), random);
    picks.resize(std::min(kills, picks.size()));
    std::sort(picks.begin(), picks.end());

    std::optional<player::StoreReader::SavedGame> held;
    double cpu = 0.0;
    for (std::size_t round = 0; round <= picks.size(); ++round) {
        std::vector<std::string> arguments =
            baseArguments("story", "greedy", seed + static_cast<uint32_t>(round), home.path());
        if (held) {
            arguments.push_back("--resume");
            arguments.push_back(std::to_string(held->score) + "," + std::to_string(held->continues) + "," +
                                std::to_string(held->stars) + "," + held->chapter +
                                (held->continuing ? "" : ",new"));
        }
        if (round == picks.size()) {
            arguments.push_back("--stop-after-resume");
            ChildProcess child(GLIMMEROCK_PLAYER, arguments, kChildEnvironment);
            EXPECT_EQ(child.wait(std::chrono::minutes(10)), 0) << "seed " << seed << ", the last resume";
            cpu += child.cpuSeconds();
            break;
        }
        const std::string level = entries[picks[round]];
        const int frame = std::uniform_int_distribution<int>(60, 2400)(random);
        const std::string marker = home.file("killpoint" + std::to_string(round));
        for (const std::string& more : {std::string("--kill-level"), level, std::string("--kill-frame"),
                                        std::to_string(frame), std::string("--kill-marker"), marker})
            arguments.push_back(more);
        std::cout << "PLAYER kills the game at frame " << frame << " of " << level << std::endl;
        ChildProcess child(GLIMMEROCK_PLAYER, arguments, kChildEnvironment);
        bool reached = false;
        for (int waited = 0; waited < 20 * 60 * 10 && child.running(); ++waited) {
            if (std::filesystem::exists(marker)) {
                reached = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        ASSERT_TRUE(reached) << "seed " << seed << ": the game never reached frame " << frame << " of " << level
                             << " (exit " << child.wait(std::chrono::milliseconds(0)) << ")";
        kill(child.pid(), SIGKILL);
        EXPECT_EQ(child.wait(std::chrono::seconds(30)), -SIGKILL);
        cpu += child.cpuSeconds();
        const player::StoreReader::SavedGame saved =
            player::StoreReader::readFromHome(home.path(), player::RunOptions::kGameKey, "Ann", "storymode");
        ASSERT_TRUE(saved.present) << "seed " << seed << ": no saved game after the kill in " << level;
        if (!saved.continuing) {
            // Killed before the game's first continue point (the end of its
            // first level): nothing is offered and nothing was booked, the
            // next start is a new game.
            ASSERT_TRUE(!held || !held->continuing)
                << "seed " << seed << ": the saved game is no longer offered after the kill in " << level;
            EXPECT_EQ(level, entries.front()) << "seed " << seed << ": a game killed after its first level has no "
                                              << "continue point";
            EXPECT_EQ(std::make_tuple(saved.score, saved.continues, saved.stars, saved.chapter),
                      std::make_tuple(0, 1, 0, std::string("ch1")))
                << "seed " << seed << ": a game killed in its first level booked progress it does not offer";
        }
        std::cout << "PLAYER the store holds score " << saved.score << ", continues " << saved.continues
                  << ", stars " << saved.stars << ", chapter " << saved.chapter << " at " << saved.currentLevel
                  << std::endl;
        held = saved;
    }
    std::cout << "PLAYER CPU interruptions seed " << seed << ": " << cpu << " s" << std::endl;
}

TEST(Interruptions, AGameKilledAtRandomFramesOfRandomLevelsResumesWithWhatTheStoreHeld)
{
    killAndResumeTheStory(606, 3);
}

// The sanitizer build's shorter form: one kill and the resume.
TEST(Interruptions, AGameKilledOnceResumesWithWhatTheStoreHeld)
{
    killAndResumeTheStory(707, 1);
}

// What the campaign's data defines and the player's runs do not reach by
// play, each with the reason. A name here that a run reaches fails the check,
// so that the list only ever holds what no run meets.
const std::vector<player::PlaySummary::Unreachable> kOutOfPlay = {
    {"event", "jackpot",
     "the jackpot count fires it \"jackpotbonus\" times once it opened the chest, and no level of the campaign "
     "sets \"jackpotbonus\" (0 by default)"},
    {"event", "bonusgemcatch_3",
     "a click taking three gems at once: bonus1's gems fly its two paths two seconds apart on each, so no point has "
     "more than two within one click (36 px); the runs print the most they saw in each round"},
    {"reward", "luckycoin",
     "now and then: a bonus cell pays it in a copper network only, and copper endpoints come while the path-length "
     "meter stands in its first tier, mostly at a level's start, before the level's clock drops special cells",
     false},
    {"event", "chestlockpop",
     "now and then: the jackpot count opens only a chest that still holds jackpots, and a story level gives it 3 "
     "(\"jackpottarget\"), one tapped off after every network the board settles on, while a level takes 9 to 14 "
     "networks to pay its 120 coins",
     false},
    {"event", "postjackpot", "now and then: fired by the jackpot count after it opened the chest (see chestlockpop)",
     false},
    {"event", "bonusperfect",
     "now and then: a perfect bonus round takes every gem of it, and the player, though it plays a story's first "
     "round with care, reaches not every gem of bonus1's paths in time",
     false},
    {"event", "bonuspotpop", "now and then: the gold gems a perfect round pops from the pot (see bonusperfect)", false},
};

// The runs whose summaries the check reads: those CTest names (each run of
// the build), else every other test of this program.
std::vector<std::string> runsToRead()
{
    std::vector<std::string> runs;
    if (const char* listed = std::getenv("VH_PLAYER_RUNS"); listed && *listed) {
        std::stringstream in(listed);
        for (std::string run; std::getline(in, run, ',');)
            if (!run.empty())
                runs.push_back(run);
        return runs;
    }
    const ::testing::UnitTest& program = *::testing::UnitTest::GetInstance();
    for (int i = 0; i < program.total_test_suite_count(); ++i) {
        const ::testing::TestSuite& suite = *program.GetTestSuite(i);
        for (int j = 0; j < suite.total_test_count(); ++j)
            if (std::string(suite.name()) != "PlayerRuns")
                runs.push_back(testName(*suite.GetTestInfo(j)));
    }
    return runs;
}

// Every reward and scoring event the campaign's data reaches (the walk of
// its games down to what their levels can pay and fire) is seen paid or
// fired in the game's own log by at least one run of the build; the check
// comes after every run and names what none reached.
TEST(PlayerRuns, EveryRewardAndEventTheCampaignDefinesIsPaidOrFiredInPlay)
{
    const std::vector<player::PlaySummary> summaries = player::PlaySummary::readFolder(kSummaries);
    std::set<std::string> paid;
    std::set<std::string> fired;
    for (const player::PlaySummary& summary : summaries) {
        paid.insert(summary.paid().begin(), summary.paid().end());
        fired.insert(summary.fired().begin(), summary.fired().end());
    }
    std::cout << "PLAYER SUMMARIES " << summaries.size() << " of the runs' processes: rewards paid " << paid.size()
              << ", events fired " << fired.size() << std::endl;
    for (const player::PlaySummary::Unreachable& entry : kOutOfPlay)
        std::cout << "PLAYER out of play's reach: the " << entry.kind << " " << entry.name << ": " << entry.reason
                  << std::endl;
    for (const std::string& fault : player::PlaySummary::verdict(summaries, runsToRead(), kOutOfPlay))
        ADD_FAILURE() << fault;
}

} // namespace
