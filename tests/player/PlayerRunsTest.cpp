// The game player's runs on the real game, each a child process of its own
// (glimmerock_player): the story from a new player's name entry to the score
// book with several seeds (one from the archive, one played by a collector),
// each on a fresh store; hero games from the store the first story seed left,
// that win and lose against the sun timer until a game over and the restart
// from the checkpoint (the greedy one on into the second hero chapter, the
// random one paced at wall time while its loads work); and the story and a
// hero game killed at unannounced moments in every phase and resumed by a
// fresh process each time. Every run prints its seed (replayed with
// VH_PLAYER_SEED) and the processor time it used, and keeps a summary of what
// it saw paid and fired, which the last check reads over all runs. The game
// draws its frames as it does in a window (the build chooses the share of
// frames drawn, VH_PLAYER_DRAW_EVERY); a run whose CTest entry sets
// VH_REDRAW=check hands it to the game, which then checks every frame drawn
// against a whole redraw, and a frame that differs fails the run.
#include "tests/player/PlaySummary.h"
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

// The game's environment: the redraw's mode (VH_REDRAW=check, full) passes
// on from the run's own.
std::vector<std::string> childEnvironment()
{
    std::vector<std::string> environment = kChildEnvironment;
    if (const char* redraw = std::getenv("VH_REDRAW"); redraw && *redraw)
        environment.push_back(std::string("VH_REDRAW=") + redraw);
    return environment;
}

std::vector<std::string> baseArguments(const std::string& mode, const std::string& style, uint32_t seed,
                                       const std::string& home, const std::string& data = VH_GAMEDATA_DIR)
{
    return {"--mode", mode, "--style", style, "--seed", std::to_string(seed), "--home", home, "--data",
            data, "--draw-every", std::to_string(VH_PLAYER_DRAW_EVERY)};
}

// Runs the player to its end; its exit code.
int runToTheEnd(const std::string& what, const std::vector<std::string>& arguments)
{
    ChildProcess child(GLIMMEROCK_PLAYER, arguments, childEnvironment());
    const int code = child.wait(std::chrono::minutes(28));
    std::cout << "PLAYER CPU " << what << ": " << child.cpuSeconds() << " s" << std::endl;
    return code;
}

struct StoryRun {
    uint32_t seed;
    bool archive;
    bool keepsStore;  // its store is the one the hero runs start from
    const char* style;
    // Its first bonus round is lost on purpose, so that a run loses one and
    // the same round comes back at chapter 2's slot under the course's check.
    bool losesFirstRound = false;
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
    if (GetParam().losesFirstRound)
        arguments.push_back("--lose-first-round");
    const int code = runToTheEnd("story seed " + std::to_string(seed), arguments);
    EXPECT_EQ(code, 0) << "seed " << seed;
    if (code == 0 && GetParam().keepsStore) {
        std::filesystem::remove_all(kStoryStore);
        copyStore(home.path(), kStoryStore);
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, StoryRuns,
                         ::testing::Values(StoryRun{1, false, true, "greedy"}, StoryRun{2, true, false, "greedy", true},
                                           StoryRun{3, false, false, "collector"}),
                         [](const ::testing::TestParamInfo<StoryRun>& info) {
                             return "Seed" + std::to_string(info.param.seed) +
                                    (info.param.archive ? "FromTheArchive" : "") +
                                    (std::string(info.param.style) == "collector" ? "Collecting" : "");
                         });

// A hero game of the style from the store a story left, whose player has
// unlocked hero mode by playing: the player clicks hero mode on the title.
// Paced, its frames go on at 1/60 s of wall time while a load works.
void playHeroFromTheStorysStore(const std::string& style, uint32_t ownSeed, bool paced = false,
                                const std::vector<std::string>& more = {})
{
    ASSERT_TRUE(std::filesystem::exists(kStoryStore / "store-user.sqlite"))
        << "no store of a story at " << kStoryStore << ": the story's first seed leaves it (CTest runs it first)";
    testsupport::TempDir home;
    copyStore(kStoryStore, home.path());
    const uint32_t seed = playerSeed(ownSeed);
    std::vector<std::string> arguments = baseArguments("hero", style, seed, home.path());
    if (paced)
        arguments.push_back("--paced");
    arguments.insert(arguments.end(), more.begin(), more.end());
    EXPECT_EQ(runToTheEnd("hero " + style + " seed " + std::to_string(seed), arguments), 0) << "seed " << seed;
}

// It plays hero2 on to the end of l2b, whose board once got no endpoints
// and whose sun then stood still for good. Its game over posts its score,
// and it loses hero1's bonus round, which comes back in hero2 and is won.
TEST(HeroRuns, AGreedyHeroLosesToTheSunUntilAGameOverAndPlaysFromTheCheckpointIntoTheSecondChapter)
{
    playHeroFromTheStorysStore("greedy", 406, false, {"--hero-until", "l2b"});
}

// The cheapest run, paced: the loading screen's load and the chapter's
// data loads take their frames as in the game, and the player's checks hold
// the loading states to their bounds.
TEST(HeroRuns, ARandomHeroLosesAgainstTheSunUntilAGameOverAndRestartsFromTheCheckpoint)
{
    playHeroFromTheStorysStore("random", 505, true);
}

// --- one seed, one course ----------------------------------------------------------------------------

// What a story run printed (its course: each level begun at its frame and
// score, the bonus rounds, the pauses, its report) and what its summary saw
// paid and fired.
struct PrintedCourse {
    int code = 0;
    std::vector<std::string> lines;
    std::set<std::string> paid;
    std::set<std::string> fired;
};

// The story of the seed played greedily by a child process with the home,
// data and summary folders and the environment's changes given.
PrintedCourse printedStory(const std::string& what, uint32_t seed, const std::string& home, const std::string& data,
                           const std::string& summaries, std::vector<std::string> environment,
                           const std::string& printed)
{
    environment.insert(environment.end(), kChildEnvironment.begin(), kChildEnvironment.end());
    environment.push_back("VH_PLAYER_SUMMARIES=" + summaries);
    ChildProcess child(GLIMMEROCK_PLAYER, baseArguments("story", "greedy", seed, home, data), environment,
                       std::string(), printed);
    PrintedCourse course;
    course.code = child.wait(std::chrono::minutes(28));
    std::cout << "PLAYER CPU story seed " << seed << ", " << what << ": " << child.cpuSeconds() << " s" << std::endl;
    std::ifstream in(printed);
    for (std::string line; std::getline(in, line);) {
        std::cout << "  " << line << "\n";
        course.lines.push_back(line);
    }
    for (const player::PlaySummary& summary : player::PlaySummary::readFolder(summaries)) {
        course.paid.insert(summary.paid().begin(), summary.paid().end());
        course.fired.insert(summary.fired().begin(), summary.fired().end());
    }
    return course;
}

// A seed plays the same game wherever it runs. The first story seed is played
// twice, the second time with a home folder and a copy of the game's data in
// folders of longer names, a larger environment and the C library's allocator
// without its per-thread cache (one more variable), so that the game's objects
// lie elsewhere and freed blocks come back in another order: both runs must
// print the same course and see the same rewards paid and events fired. The
// player knew a bonus round's gems by their addresses, so a gem made where one
// it had clicked or let go had lain was taken for that one and never clicked,
// and a seed's course followed the heap's layout.
TEST(PlayerRuns, RegressionAGemMadeWhereAGoneGemLayWasTakenForItSoASeedsCourseFollowedTheHeap)
{
    testsupport::TempDir folder;
    const uint32_t seed = playerSeed(1);
    const PrintedCourse near = printedStory("short paths", seed, folder.file("h"), VH_GAMEDATA_DIR, folder.file("s"),
                                            {}, folder.file("near.txt"));
    const std::string far = folder.file(std::string(120, 'f'));
    std::filesystem::create_directories(far);
    std::filesystem::copy(VH_GAMEDATA_DIR, far + "/gamedata", std::filesystem::copy_options::recursive);
    const PrintedCourse moved = printedStory(
        "moved, other layout", seed, far + "/" + std::string(100, 'h'), far + "/gamedata",
        far + "/summaries", {"VH_PLAYER_PADDING=" + std::string(8000, 'p'), "GLIBC_TUNABLES=glibc.malloc.tcache_count=0"},
        far + "/printed.txt");
    for (const PrintedCourse* run : {&near, &moved})
        EXPECT_EQ(run->code, 0) << "seed " << seed << ": the " << (run == &near ? "first" : "second")
                                << " run failed (its report is above)";
    auto passed = [](const PrintedCourse& course) {
        return std::any_of(course.lines.begin(), course.lines.end(),
                           [](const std::string& line) { return line.rfind("PLAYER PASSED", 0) == 0; });
    };
    ASSERT_TRUE(passed(near) && passed(moved)) << "seed " << seed << ": a run printed no report of its end";
    const auto parted = std::mismatch(near.lines.begin(), near.lines.end(), moved.lines.begin(), moved.lines.end());
    EXPECT_TRUE(parted.first == near.lines.end() && parted.second == moved.lines.end())
        << "seed " << seed << ": the two courses part at their line " << (parted.first - near.lines.begin() + 1)
        << ":\n  short paths:         " << (parted.first != near.lines.end() ? *parted.first : "(its end)")
        << "\n  moved, other layout: " << (parted.second != moved.lines.end() ? *parted.second : "(its end)");
    EXPECT_EQ(near.paid, moved.paid) << "seed " << seed << ": the rewards paid differ";
    EXPECT_EQ(near.fired, moved.fired) << "seed " << seed << ": the events fired differ";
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
            ChildProcess child(GLIMMEROCK_PLAYER, arguments, childEnvironment());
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

// What the campaign's data defines and the player's runs do not reach by
// play, each with the reason. A name here that a run reaches fails the check,
// so that the list only ever holds what no run meets.
const std::vector<player::PlaySummary::Unreachable> kOutOfPlay = {
    {"event", "bonusgemcatch_3",
     "now and then: a click taking three gems at once, in bonus2 only (bonus1's gems fly two seconds apart): its "
     "loop sends two strings of three gems a tenth of a second apart, and the player mostly clicks a string's first "
     "gem as it leaves the spring, taking one or two; story seeds 1 to 12 reached it in 4 of 12, collecting ones 1 "
     "to 6 in 3 of 6",
     false},
    {"reward", "luckycoin",
     "now and then: a bonus cell pays it in a copper network only, and copper endpoints come while the path-length "
     "meter stands in its first tier, mostly at a level's start, before the level's clock drops special cells",
     false},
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
// comes after every run and names what none reached. Beside it, the runs'
// bonus rounds: some won and some lost.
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
    // The rounds are fair: a player that clicks the gems it can reach wins
    // most of them, and a slip or gems let go lose one now and then, so over
    // the runs some rounds are won and some lost (a lost one brings the same
    // level back at the next slot).
    int won = 0;
    int lost = 0;
    for (const player::PlaySummary& summary : summaries) {
        won += summary.roundsWon();
        lost += summary.roundsLost();
    }
    std::cout << "PLAYER bonus rounds over the runs: won " << won << ", lost " << lost << std::endl;
    for (const std::string& fault : player::PlaySummary::roundsVerdict(summaries))
        ADD_FAILURE() << "the runs' bonus rounds: " << fault;
}

} // namespace
