// The game player's runs on the real game, each a child process of its own
// (glimmerock_player) on a fresh store: the story from a new player's name
// entry to the score book with several seeds (one from the archive), hero
// games that win and lose against the sun timer until a game over and the
// restart from the checkpoint (the random one paced at wall time while its
// loads work), and a story killed at random frames of random levels and
// resumed by a fresh process each time. Every run prints its seed (replayed
// with VH_PLAYER_SEED) and the processor time it used. The game draws its
// frames as it does in a window (the build chooses the share of frames
// drawn, VH_PLAYER_DRAW_EVERY); in the runs marked "checked" every frame
// drawn is also checked against a whole redraw (VH_REDRAW=check), and a
// frame that differs fails the run.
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
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace {

using testsupport::ChildProcess;

// The seed of a run: VH_PLAYER_SEED when given (a replay), else the run's own.
uint32_t playerSeed(uint32_t own)
{
    const char* given = std::getenv("VH_PLAYER_SEED");
    return given && *given ? static_cast<uint32_t>(std::strtoul(given, nullptr, 10)) : own;
}

const std::vector<std::string> kChildEnvironment = {"SDL_AUDIODRIVER=dummy", "VH_UNATTENDED=1"};

// The environment of a run whose every drawn frame is checked against a whole redraw.
std::vector<std::string> checkedEnvironment()
{
    std::vector<std::string> environment = kChildEnvironment;
    environment.push_back("VH_REDRAW=check");
    return environment;
}

std::vector<std::string> baseArguments(const std::string& mode, const std::string& style, uint32_t seed,
                                       const std::string& home)
{
    return {"--mode", mode, "--style", style, "--seed", std::to_string(seed), "--home", home, "--data",
            VH_GAMEDATA_DIR, "--draw-every", std::to_string(VH_PLAYER_DRAW_EVERY)};
}

// Runs the player to its end; its exit code.
int runToTheEnd(const std::string& what, const std::vector<std::string>& arguments, bool checked = false)
{
    ChildProcess child(GLIMMEROCK_PLAYER, arguments, checked ? checkedEnvironment() : kChildEnvironment);
    const int code = child.wait(std::chrono::minutes(28));
    std::cout << "PLAYER CPU " << what << ": " << child.cpuSeconds() << " s" << std::endl;
    return code;
}

struct StoryRun {
    uint32_t seed;
    bool archive;
    bool checked = false;
};

class StoryRuns : public ::testing::TestWithParam<StoryRun> {};

TEST_P(StoryRuns, StoryFromTheNameEntryToTheScoreBook)
{
    testsupport::TempDir home;
    const uint32_t seed = playerSeed(GetParam().seed);
    std::vector<std::string> arguments = baseArguments("story", "greedy", seed, home.path());
    if (GetParam().archive) {
        arguments.push_back("--archive");
        arguments.push_back(VH_GAMEDATA_ARCHIVE_DIR);
    }
    EXPECT_EQ(runToTheEnd("story seed " + std::to_string(seed), arguments, GetParam().checked), 0) << "seed " << seed;
}

INSTANTIATE_TEST_SUITE_P(Seeds, StoryRuns,
                         ::testing::Values(StoryRun{1, false}, StoryRun{2, true}, StoryRun{3, false, true}),
                         [](const ::testing::TestParamInfo<StoryRun>& info) {
                             return "Seed" + std::to_string(info.param.seed) +
                                    (info.param.archive ? "FromTheArchive" : "") + (info.param.checked ? "Checked" : "");
                         });

// A hero game of the style from a store that holds the player with hero
// mode unlocked, to the restart from the checkpoint after a game over;
// paced, its frames go on at 1/60 s of wall time while a load works.
void playHeroToTheCheckpointRestart(const std::string& style, uint32_t ownSeed, bool paced = false)
{
    testsupport::TempDir home;
    const uint32_t seed = playerSeed(ownSeed);
    std::vector<std::string> arguments = baseArguments("hero", style, seed, home.path());
    arguments.push_back("--hero-player");
    if (paced)
        arguments.push_back("--paced");
    EXPECT_EQ(runToTheEnd("hero " + style + " seed " + std::to_string(seed), arguments), 0) << "seed " << seed;
}

TEST(HeroRuns, AGreedyHeroWinsAndLosesAgainstTheSunUntilAGameOverAndRestartsFromTheCheckpoint)
{
    playHeroToTheCheckpointRestart("greedy", 404);
}

// The cheapest run, paced: the loading screen's load and the chapter's
// data loads take their frames as in the game, and the player's checks hold
// the loading states to their bounds.
TEST(HeroRuns, ARandomHeroLosesAgainstTheSunUntilAGameOverAndRestartsFromTheCheckpoint)
{
    playHeroToTheCheckpointRestart("random", 505, true);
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

} // namespace
