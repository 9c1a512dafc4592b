// The game player's runs on the real game, each a child process of its own
// (glimmerock_player) on a fresh store: the story from a new player's name
// entry to the score book with several seeds (one from the archive), hero
// games that win and lose against the sun timer until a game over and the
// restart from the checkpoint (the random one paced at wall time while its
// loads work), and the story and a hero game killed at unannounced moments
// in every phase and resumed by a fresh process each time. Every run prints
// its seed (replayed with VH_PLAYER_SEED) and the processor time it used.
// The game draws its frames as it does in a window (the build chooses the
// share of frames drawn, VH_PLAYER_DRAW_EVERY); in the runs marked "checked"
// every frame drawn is also checked against a whole redraw
// (VH_REDRAW=check), and a frame that differs fails the run.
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

// --- interruptions -------------------------------------------------------------------------------

using player::RunPhase;
using player::SaveLog;
using player::StoreReader;

// How long the game holds each save's report window open before its commit
// and after it, so that a kill can land in a save.
constexpr int kSaveHoldMs = 30;
// The longest an aimed kill waits after the game reported the phase; halved
// after each kill that missed it.
constexpr int kFirstAimMs = 8;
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
// next kill may come). A phase that comes once a course (the walk on the
// map) and was missed gets another course on a new store; the run fails
// naming every wanted phase no kill reached.
class InterruptedCourses {
public:
    InterruptedCourses(uint32_t seed, const std::set<RunPhase::Kind>& wanted)
        : seed_(seed), random_(seed), wanted_(wanted)
    {
        for (RunPhase::Kind kind : RunPhase::kKilled)
            aim_[kind] = kind == RunPhase::Kind::Save ? 2 * kSaveHoldMs : kFirstAimMs;
    }

    // Plays courses until every wanted phase had its kill or the courses
    // run out.
    void run()
    {
        for (int course = 0; course < kMostCourses && !missing().empty(); ++course) {
            playCourse(course);
            if (::testing::Test::HasFailure())
                return;
        }
        EXPECT_TRUE(missing().empty()) << "seed " << seed_ << ": no kill in: " << phaseNames(missing()) << " after "
                                       << kills_ << " kills";
        std::cout << "PLAYER CPU interruptions seed " << seed_ << ": " << cpu_ << " s over " << kills_ << " kills"
                  << std::endl;
    }

private:
    static constexpr int kMostCourses = 3;

    std::set<RunPhase::Kind> missing() const
    {
        std::set<RunPhase::Kind> left;
        for (RunPhase::Kind kind : wanted_)
            if (!reached_.count(kind))
                left.insert(kind);
        return left;
    }

    // One course on a new store: the story and a hero game, with a kill in
    // the first phase of each process that still misses one, until every
    // phase had its kill (the last process then resumes, checks and ends)
    // or the course ended.
    void playCourse(int course)
    {
        testsupport::TempDir home;
        std::map<std::string, StoreReader::SavedGame> held = {{kModes[0], {}}, {kModes[1], {}}};
        std::optional<std::string> resume;
        bool hero = false;
        for (int round = 0;; ++round) {
            ASSERT_LT(round, kMostRounds) << "seed " << seed_ << ": no end after " << kMostRounds << " rounds";
            const std::set<RunPhase::Kind> left = missing();
            const std::string reports = home.file("reports" + std::to_string(round));
            const uint32_t processSeed = seed_ + static_cast<uint32_t>(100 * course + round);
            std::vector<std::string> arguments =
                baseArguments(hero ? "hero" : "story", "greedy", processSeed, home.path());
            for (const std::string& more : {std::string("--report"), reports, std::string("--hold-saves"),
                                            std::to_string(kSaveHoldMs), std::string("--hero-after-story")})
                arguments.push_back(more);
            if (resume) {
                arguments.push_back("--resume");
                arguments.push_back(*resume);
                if (left.empty())
                    arguments.push_back("--stop-after-resume");
            }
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
                const bool armed = !resume || log.resumed();
                if (armed && left.count(log.phase())) {
                    aimedAt = log.phase();
                    const int delay = std::uniform_int_distribution<int>(0, aim_[*aimedAt])(random_);
                    std::this_thread::sleep_for(std::chrono::milliseconds(delay));
                    kill(child.pid(), SIGKILL);
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            const int code = child.wait(std::chrono::seconds(60));
            cpu_ += child.cpuSeconds();
            log.feed(readMore(reports, offset));
            ASSERT_TRUE(log.badLine().empty()) << "seed " << seed_ << ": a line of no report: " << log.badLine();
            std::map<std::string, StoreReader::SavedGame> file;
            for (const char* mode : kModes)
                file[mode] = StoreReader::readFromHome(home.path(), player::RunOptions::kGameKey, "Ann", mode);
            if (!aimedAt) {
                // Not killed: the process ended (resumed and checked, or its
                // course done), and the store file holds its last save.
                ASSERT_EQ(code, 0) << "seed " << processSeed << ": the game failed (its report is above)";
                for (const char* mode : kModes)
                    if (auto wrong = log.verdict(mode, file[mode]))
                        ADD_FAILURE() << "seed " << processSeed << ", as the process ended: " << *wrong;
                return;
            }
            ASSERT_EQ(code, -SIGKILL) << "seed " << processSeed
                                      << ": the game ended before the kill (its report is above)";
            ++kills_;
            const RunPhase::Kind landed = log.phase();
            reached_.insert(landed);
            if (landed != *aimedAt)
                aim_[*aimedAt] /= 2;
            std::cout << "PLAYER kill " << kills_ << " aimed at " << RunPhase::name(*aimedAt) << " landed in "
                      << RunPhase::name(landed) << " after " << log.savesReported() << " saves reported" << std::endl;
            for (const char* mode : kModes)
                if (auto wrong = log.verdict(mode, file[mode])) {
                    ADD_FAILURE() << "seed " << processSeed << ", after kill " << kills_ << " in "
                                  << RunPhase::name(landed) << ": " << *wrong;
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
    }

    const uint32_t seed_;
    std::mt19937 random_;
    const std::set<RunPhase::Kind> wanted_;
    std::map<RunPhase::Kind, int> aim_;
    std::set<RunPhase::Kind> reached_;
    double cpu_ = 0.0;
    int kills_ = 0;
};

TEST(Interruptions, AGameKilledInEveryPhaseHoldsItsLastSaveAndResumesAtIt)
{
    InterruptedCourses(playerSeed(606), std::set<RunPhase::Kind>(std::begin(RunPhase::kKilled),
                                                                 std::end(RunPhase::kKilled)))
        .run();
}

// The sanitizer build's shorter form: kills in a level, a save and the
// journal of the first chapter.
TEST(Interruptions, AGameKilledInALevelASaveAndTheJournalResumesAtItsLastSave)
{
    InterruptedCourses(playerSeed(707), {RunPhase::Kind::LevelInPlay, RunPhase::Kind::Save, RunPhase::Kind::Journal})
        .run();
}

} // namespace
