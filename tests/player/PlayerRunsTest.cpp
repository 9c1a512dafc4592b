// The game player's runs on the real game, each a child process of its own
// (glimmerock_player) on a fresh store: the story from a new player's name
// entry to the score book with several seeds (one from the archive), hero
// games that win and lose against the sun timer until a game over and the
// restart from the checkpoint, and the story and a hero game killed at
// unannounced moments in every phase and resumed by a fresh process each time. Every run prints its seed
// (replayed with VH_PLAYER_SEED) and the processor time it used.
#include "tests/player/RunOptions.h"
#include "tests/player/RunPhase.h"
#include "tests/player/SaveLog.h"
#include "tests/player/StoreReader.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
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
    EXPECT_EQ(runToTheEnd("story seed " + std::to_string(seed), arguments), 0) << "seed " << seed;
}

INSTANTIATE_TEST_SUITE_P(Seeds, StoryRuns,
                         ::testing::Values(StoryRun{1, false}, StoryRun{2, true}, StoryRun{3, false}),
                         [](const ::testing::TestParamInfo<StoryRun>& info) {
                             return "Seed" + std::to_string(info.param.seed) +
                                    (info.param.archive ? "FromTheArchive" : "");
                         });

// A hero game of the style from a store that holds the player with hero
// mode unlocked, to the restart from the checkpoint after a game over.
void playHeroToTheCheckpointRestart(const std::string& style, uint32_t ownSeed)
{
    testsupport::TempDir home;
    const uint32_t seed = playerSeed(ownSeed);
    std::vector<std::string> arguments = baseArguments("hero", style, seed, home.path());
    arguments.push_back("--hero-player");
    EXPECT_EQ(runToTheEnd("hero " + style + " seed " + std::to_string(seed), arguments), 0) << "seed " << seed;
}

TEST(HeroRuns, AGreedyHeroWinsAndLosesAgainstTheSunUntilAGameOverAndRestartsFromTheCheckpoint)
{
    playHeroToTheCheckpointRestart("greedy", 404);
}

TEST(HeroRuns, ARandomHeroLosesAgainstTheSunUntilAGameOverAndRestartsFromTheCheckpoint)
{
    playHeroToTheCheckpointRestart("random", 505);
}

// --- interruptions -------------------------------------------------------------------------------

using player::RunPhase;
using player::SaveLog;
using player::StoreReader;

// How long the game holds each save's report window open before its commit
// and after it, so that a kill can land in a save.
constexpr int kSaveHoldMs = 30;
// The longest an aimed kill waits after the game reported the phase; halved
// after each kill that missed it.
constexpr int kFirstAimMs = 12;
constexpr int kMostRounds = 40;

const char* const kModes[] = {"storymode", "heromode"};

std::string phaseNames(const std::set<RunPhase::Kind>& kinds)
{
    std::string text;
    for (RunPhase::Kind kind : kinds)
        text += std::string(text.empty() ? "" : ", ") + RunPhase::name(kind);
    return text;
}

// What a fresh process must resume: the saved game the file holds, or a new
// game when the mode does not offer one.
std::string resumeArgument(const StoreReader::SavedGame& game)
{
    if (!game.present || !game.continuing)
        return "new";
    return std::to_string(game.score) + "," + std::to_string(game.continues) + "," + std::to_string(game.stars) + "," +
           game.chapter + "," + game.currentLevel;
}

// The text appended to a file since the last call.
std::string readMore(const std::string& path, std::streamoff& offset)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::string();
    in.seekg(offset);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    offset += static_cast<std::streamoff>(text.size());
    return text;
}

// The story and then a hero game, killed with SIGKILL at unannounced moments
// and resumed by a fresh process on the same store each time. The game runs
// freely and reports its phase and every save as the store commits it; the
// killer waits until the game reports a phase no kill has reached yet, then
// kills it after a seeded random delay (shorter after each miss). After
// each kill the store file, read on a read-only connection of its own, must
// hold the last save the game reported or the one under way, and the fresh
// process must stand at what the file holds (each checks itself before the
// next kill may come). The run fails naming every wanted phase no kill
// reached.
void killAndResume(uint32_t ownSeed, const std::set<RunPhase::Kind>& wanted)
{
    testsupport::TempDir home;
    const uint32_t seed = playerSeed(ownSeed);
    std::mt19937 random(seed);
    std::map<RunPhase::Kind, int> aim;
    for (RunPhase::Kind kind : RunPhase::kKilled)
        aim[kind] = kind == RunPhase::Kind::Save ? 2 * kSaveHoldMs : kFirstAimMs;
    std::set<RunPhase::Kind> reached;
    std::map<std::string, StoreReader::SavedGame> held = {{kModes[0], {}}, {kModes[1], {}}};
    std::optional<std::string> resume;
    bool hero = false;
    double cpu = 0.0;
    int kills = 0;
    for (int round = 0;; ++round) {
        ASSERT_LT(round, kMostRounds) << "seed " << seed << ": no end after " << kMostRounds << " rounds";
        std::set<RunPhase::Kind> missing;
        for (RunPhase::Kind kind : wanted)
            if (!reached.count(kind))
                missing.insert(kind);
        const std::string reports = home.file("reports" + std::to_string(round));
        std::vector<std::string> arguments = baseArguments(hero ? "hero" : "story", "greedy",
                                                           seed + static_cast<uint32_t>(round), home.path());
        for (const std::string& more : {std::string("--report"), reports, std::string("--hold-saves"),
                                        std::to_string(kSaveHoldMs), std::string("--hero-after-story")})
            arguments.push_back(more);
        if (resume) {
            arguments.push_back("--resume");
            arguments.push_back(*resume);
        }
        // Every phase reached: the last process resumes, checks and ends.
        if (missing.empty())
            arguments.push_back("--stop-after-resume");
        SaveLog log;
        for (const auto& [mode, game] : held)
            log.held(mode, game);
        ChildProcess child(GLIMMEROCK_PLAYER, arguments, kChildEnvironment);
        std::streamoff offset = 0;
        std::optional<RunPhase::Kind> aimedAt;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(20);
        while (child.running() && std::chrono::steady_clock::now() < deadline) {
            log.feed(readMore(reports, offset));
            // A resumed game is killed only once it has checked itself.
            const bool armed = !missing.empty() && (!resume || log.resumed());
            if (armed && missing.count(log.phase())) {
                aimedAt = log.phase();
                const int delay = std::uniform_int_distribution<int>(0, aim[*aimedAt])(random);
                std::this_thread::sleep_for(std::chrono::milliseconds(delay));
                kill(child.pid(), SIGKILL);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        const int code = child.wait(std::chrono::seconds(60));
        cpu += child.cpuSeconds();
        log.feed(readMore(reports, offset));
        ASSERT_TRUE(log.badLine().empty()) << "seed " << seed << ": a line of no report: " << log.badLine();
        std::map<std::string, StoreReader::SavedGame> file;
        for (const char* mode : kModes)
            file[mode] = StoreReader::readFromHome(home.path(), player::RunOptions::kGameKey, "Ann", mode);
        if (!aimedAt) {
            // Not killed: the run ended (resumed and checked, or its course
            // done), and the store file holds the last save it reported.
            ASSERT_EQ(code, 0) << "seed " << seed << ", round " << round << ": the game failed (its report is above)";
            for (const char* mode : kModes)
                if (auto wrong = log.verdict(mode, file[mode]))
                    ADD_FAILURE() << "seed " << seed << ", at the end of round " << round << ": " << *wrong;
            EXPECT_TRUE(missing.empty()) << "seed " << seed << ": the course ended with no kill in: "
                                         << phaseNames(missing);
            break;
        }
        ASSERT_EQ(code, -SIGKILL) << "seed " << seed << ", round " << round
                                  << ": the game ended before the kill (its report is above)";
        ++kills;
        const RunPhase::Kind landed = log.phase();
        reached.insert(landed);
        if (landed != *aimedAt)
            aim[*aimedAt] = aim[*aimedAt] / 2;
        std::cout << "PLAYER kill " << kills << " aimed at " << RunPhase::name(*aimedAt) << " landed in "
                  << RunPhase::name(landed) << " after " << log.savesReported() << " saves reported" << std::endl;
        for (const char* mode : kModes)
            if (auto wrong = log.verdict(mode, file[mode])) {
                ADD_FAILURE() << "seed " << seed << ", after kill " << kills << " in " << RunPhase::name(landed)
                              << ": " << *wrong;
                return;
            }
        held = file;
        // The story is over once hero mode is unlocked and the story no
        // longer offers its game: the hero game comes next.
        const StoreReader::SavedGame& story = file[kModes[0]];
        hero = hero || (story.heroModeUnlocked && !story.continuing);
        const StoreReader::SavedGame& next = file[hero ? kModes[1] : kModes[0]];
        resume = resumeArgument(next);
        std::cout << "PLAYER the store file holds " << (hero ? "the hero game " : "the story ") << next.toText()
                  << std::endl;
    }
    std::cout << "PLAYER CPU interruptions seed " << seed << ": " << cpu << " s over " << kills << " kills" << std::endl;
}

TEST(Interruptions, AGameKilledInEveryPhaseHoldsItsLastSaveAndResumesAtIt)
{
    killAndResume(606, std::set<RunPhase::Kind>(std::begin(RunPhase::kKilled), std::end(RunPhase::kKilled)));
}

// The sanitizer build's shorter form: kills in a level, a save and the
// journal of the first chapter.
TEST(Interruptions, AGameKilledInALevelASaveAndTheJournalResumesAtItsLastSave)
{
    killAndResume(707, {RunPhase::Kind::LevelInPlay, RunPhase::Kind::Save, RunPhase::Kind::Journal});
}

} // namespace
