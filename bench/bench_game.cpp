// The game's own figures, measured on the real program (glimmerock beside
// this benchmark's folder, run from its archive folder) in the X server of
// DISPLAY with the dummy audio driver, each run on a store of its own seeded
// with a player "Ann" who has seen the tooltips, windowed and then full
// screen (letterboxed on the X server's screen):
//   - start to the title menu: from the moment the program is started to its
//     log's "STATE app: Title";
//   - the idle title menu: the program's CPU time over some seconds at rest on
//     the title (/proc/<pid>/stat), as a share of one core;
//   - a level in play: the story's first level reached with clicks, its board
//     filled, then kept busy with pot clicks and debug stars (particles, the
//     HUD's meter and score); update and draw per frame from the frames the
//     program times when VH_FRAME_TIMES asks for it, in wall time and in the
//     main thread's CPU time;
//   - peak memory: VmHWM of /proc/<pid>/status at the end of a level run,
//     after the data of the whole campaign and a chapter's pictures loaded.
// Each figure is the median of its runs; nothing is asserted.
//
// Options: --runs=N (title runs, 5), --level-runs=N (3), --idle-seconds=S (5),
// --play-seconds=S (6), --game=PATH, --data=FOLDER; --benchmark_* flags (for
// the other benchmarks) are ignored.
#include "dxdriver/RegistryKey.h"
#include "dxdriver/RegistryStore.h"
#include "engine/PersistKey.h"
#include "engine/RefPtr.h"
#include "tests/support/GameButtons.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The goals the figures are read against.
constexpr double kTitleGoalMs = 1000.0;
constexpr double kFrameGoalMs = 3.0;
constexpr double kIdleGoalPercent = 5.0;
constexpr double kPresentGoalMs = 1.0;
constexpr double kMemoryGoalMb = 150.0;

// The title's "Story", the game journal's "Next" and the chapter intro's button.
using testsupport::Point;
using testsupport::kStory;
using testsupport::kJournalNext;
using testsupport::kPanelButton;
// The first level's pots (config/screens/levellayouts/5x4level.xml): pot 0,0
// at 374,398, columns 48 apart, odd columns 24 lower, rows 52 apart upward.
constexpr int kBoardColumns = 5, kBoardRows = 4;
Point potCentre(int column, int row)
{
    return {374 + 48 * column, 398 + (column % 2 == 1 ? 24 : 0) - 52 * row};
}

struct Options {
    int runs = 5;
    int levelRuns = 3;
    double idleSeconds = 5.0;
    double playSeconds = 6.0;
    bool fullScreen = false; // the mode the store starts the game in
    std::string game;
    std::string data;
};

int64_t nowNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

void sleepMs(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

double median(std::vector<double> values)
{
    if (values.empty())
        return -1.0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return -1.0;
    std::sort(values.begin(), values.end());
    const std::size_t at = std::min(values.size() - 1, static_cast<std::size_t>(p * static_cast<double>(values.size())));
    return values[at];
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool xdotool(const std::string& arguments)
{
    return std::system(("xdotool " + arguments + " > /dev/null 2>&1").c_str()) == 0;
}

std::string firstLineOf(const std::string& command)
{
    std::string text;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        if (fgets(buffer, sizeof buffer, pipe))
            text = buffer;
        pclose(pipe);
    }
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

// The store the game reads at its start: windowed or full screen, Ann
// playing, her tooltips off.
bool seedStore(const std::string& home, bool fullScreen)
{
    dxdriver::RegistryStore::setDatabasePath(dxdriver::RegistryStore::ROOT_USER, home + "/store-user.sqlite");
    bool ok = true;
    auto withKey = [&](const std::string& path, const std::function<void(engine::PersistKey*)>& action) {
        RefPtr<engine::PersistKey> key(dxdriver::openRegistryRootKey(dxdriver::RegistryStore::ROOT_USER, path));
        if (key)
            action(key.get());
        else
            ok = false;
    };
    withKey("Glimmerock\\Game", [&](engine::PersistKey* key) { key->setInt("FullScreen", fullScreen ? 1 : 0); });
    withKey("Glimmerock\\Game\\users", [](engine::PersistKey* key) { key->setString("activeUser", "Ann"); });
    // "Ann" in the store's encoded form of sub-key names (capitals escaped).
    withKey("Glimmerock\\Game\\users\\%41nn", [](engine::PersistKey* key) { key->setInt("showtooltips", 0); });
    dxdriver::RegistryStore::closeAll();
    dxdriver::RegistryStore::setDatabasePath(dxdriver::RegistryStore::ROOT_USER, "");
    return ok;
}

// One run of the game in a folder of its own, ended (killed) when let go of.
class GameRun {
public:
    GameRun(const Options& options, bool debugKeys)
    {
        char pattern[] = "/tmp/bench_game.XXXXXX";
        if (mkdtemp(pattern) == nullptr)
            return;
        folder_ = pattern;
        home_ = folder_ + "/home";
        fs::create_directories(home_);
        frames_ = folder_ + "/frames.txt";
        if (!seedStore(home_, options.fullScreen))
            return;
        fullScreen_ = options.fullScreen;

        std::vector<std::string> args = {options.game, "-log"};
        if (debugKeys)
            args.push_back("-quorbelt");
        started_ = nowNs();
        pid_ = fork();
        if (pid_ == 0) {
            if (chdir(options.data.c_str()) != 0)
                _exit(127);
            setenv("VH_HOME", home_.c_str(), 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            setenv("VH_UNATTENDED", "1", 1);
            setenv("VH_FRAME_TIMES", frames_.c_str(), 1);
            std::vector<char*> argv;
            for (std::string& arg : args)
                argv.push_back(arg.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
    }
    ~GameRun()
    {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            for (int i = 0; i < 50 && waitpid(pid_, nullptr, WNOHANG) == 0; ++i)
                sleepMs(100);
            if (waitpid(pid_, nullptr, WNOHANG) == 0) {
                kill(pid_, SIGKILL);
                waitpid(pid_, nullptr, 0);
            }
        }
        if (!folder_.empty()) {
            std::error_code ignored;
            fs::remove_all(folder_, ignored);
        }
    }
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    int64_t startedNs() const { return started_; }

    // The program's log (its one log file in the store folder).
    std::string log()
    {
        if (logPath_.empty()) {
            std::error_code error;
            for (const auto& entry : fs::directory_iterator(home_, error))
                if (entry.path().extension() == ".log")
                    logPath_ = entry.path().string();
            if (logPath_.empty())
                return std::string();
        }
        return readFile(logPath_);
    }
    int count(const std::string& line)
    {
        const std::string text = log();
        int n = 0;
        for (std::size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + line.size()))
            ++n;
        return n;
    }
    // Waits for the log line, polling every millisecond; the moment it was
    // seen, or nothing when the program ended or the time ran out.
    std::optional<int64_t> waitFor(const std::string& line, double seconds, int times = 1)
    {
        const int64_t until = nowNs() + static_cast<int64_t>(seconds * 1e9);
        while (nowNs() < until) {
            if (count(line) >= times)
                return nowNs();
            if (waitpid(pid_, nullptr, WNOHANG) != 0)
                return std::nullopt;
            sleepMs(1);
        }
        return std::nullopt;
    }
    // Clicks the point until the log line appears (a click made during a
    // transition may land on nothing).
    bool clickFor(Point at, const std::string& line, double seconds)
    {
        const int before = count(line);
        const int64_t until = nowNs() + static_cast<int64_t>(seconds * 1e9);
        while (nowNs() < until) {
            click(at);
            if (waitFor(line, 1.0, before + 1))
                return true;
        }
        return false;
    }
    std::string window()
    {
        if (window_.empty())
            window_ = firstLineOf("xdotool search --onlyvisible --pid " + std::to_string(pid_) + " 2>/dev/null");
        return window_;
    }
    void click(Point at, int button = 1)
    {
        if (fullScreen_)
            at = onScreen(at);
        xdotool("mousemove --window " + window() + " " + std::to_string(at.x) + " " + std::to_string(at.y));
        xdotool("click " + std::to_string(button));
    }
    void key(const std::string& name) { xdotool("key " + name); }

    // User plus system CPU time of the program so far, in seconds.
    double cpuSeconds() const { return statCpuSeconds("/proc/" + std::to_string(pid_) + "/stat"); }
    // The same for the program's threads whose name starts with the prefix
    // (the software renderer's "llvmpipe-" workers).
    double threadCpuSeconds(const std::string& prefix) const
    {
        double total = 0.0;
        std::error_code error;
        for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid_) + "/task", error)) {
            std::string name = readFile(task.path().string() + "/comm");
            if (name.rfind(prefix, 0) == 0)
                total += std::max(0.0, statCpuSeconds(task.path().string() + "/stat"));
        }
        return total;
    }
    static double statCpuSeconds(const std::string& path)
    {
        const std::string stat = readFile(path);
        const std::size_t close = stat.rfind(')');
        if (close == std::string::npos)
            return -1.0;
        std::istringstream fields(stat.substr(close + 2));
        std::string field;
        unsigned long long utime = 0, stime = 0;
        // Fields 3 to 13 of the line, then utime (14) and stime (15).
        for (int i = 3; i <= 13; ++i)
            fields >> field;
        fields >> utime >> stime;
        return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
    }
    // Peak resident memory (VmHWM) in MB.
    double peakMb() const
    {
        const std::string status = readFile("/proc/" + std::to_string(pid_) + "/status");
        const std::size_t at = status.find("VmHWM:");
        if (at == std::string::npos)
            return -1.0;
        return std::strtod(status.c_str() + at + 6, nullptr) / 1024.0;
    }

    // A frame the program timed.
    struct Frame {
        int64_t startNs;
        double updateMs, drawMs, presentMs, updateCpuMs, drawCpuMs, presentCpuMs;
    };
    // The frames that started between the two moments.
    std::vector<Frame> frames(int64_t from, int64_t to) const
    {
        std::vector<Frame> out;
        std::istringstream lines(readFile(frames_));
        std::string line;
        while (std::getline(lines, line)) {
            unsigned long long number = 0;
            long long start = 0, update = 0, draw = 0, present = 0, updateCpu = 0, drawCpu = 0, presentCpu = 0;
            if (std::sscanf(line.c_str(), "%llu %lld %lld %lld %lld %lld %lld %lld", &number, &start, &update, &draw,
                            &present, &updateCpu, &drawCpu, &presentCpu) != 8)
                continue;
            if (start < from || start > to)
                continue;
            out.push_back({start, update / 1000.0, draw / 1000.0, present / 1000.0, updateCpu / 1000.0,
                           drawCpu / 1000.0, presentCpu / 1000.0});
        }
        return out;
    }

private:
    // A point of the 800 x 600 game in the full-screen window: the game
    // scaled into the middle of the screen.
    Point onScreen(Point at)
    {
        int width = 0, height = 0;
        std::istringstream(firstLineOf("xdotool getdisplaygeometry")) >> width >> height;
        if (width <= 0 || height <= 0)
            return at;
        const double scale = std::min(width / 800.0, height / 600.0);
        return {static_cast<int>((width - 800 * scale) / 2 + (at.x + 0.5) * scale),
                static_cast<int>((height - 600 * scale) / 2 + (at.y + 0.5) * scale)};
    }

    bool fullScreen_ = false;
    std::string folder_, home_, frames_, logPath_, window_;
    pid_t pid_ = -1;
    int64_t started_ = 0;
};

struct TitleRun {
    double titleMs = -1, firstFrameMs = -1, startCpuMs = -1, idlePercent = -1, ownPercent = -1, glPercent = -1,
           idleFps = -1,
           idleFrameCpuMs = -1, idlePresentCpuMs = -1, peakMb = -1;
};

std::optional<TitleRun> runTitle(const Options& options)
{
    GameRun game(options, false);
    if (!game.started())
        return std::nullopt;
    const std::optional<int64_t> title = game.waitFor("STATE app: Title", 30.0);
    if (!title) {
        std::fprintf(stderr, "the title did not show:\n%s\n", game.log().c_str());
        return std::nullopt;
    }
    TitleRun run;
    run.titleMs = static_cast<double>(*title - game.startedNs()) / 1e6;
    run.startCpuMs = game.cpuSeconds() * 1000.0;
    const std::vector<GameRun::Frame> early = game.frames(game.startedNs(), *title);
    if (!early.empty())
        run.firstFrameMs = static_cast<double>(early.front().startNs - game.startedNs()) / 1e6;
    // The title's menu and music settle first.
    sleepMs(2000);
    const int64_t from = nowNs();
    const double cpuBefore = game.cpuSeconds();
    const double glBefore = game.threadCpuSeconds("llvmpipe");
    sleepMs(static_cast<int>(options.idleSeconds * 1000));
    const double cpuAfter = game.cpuSeconds();
    const double glAfter = game.threadCpuSeconds("llvmpipe");
    const int64_t to = nowNs();
    const double seconds = static_cast<double>(to - from) / 1e9;
    run.idlePercent = 100.0 * (cpuAfter - cpuBefore) / seconds;
    run.glPercent = 100.0 * (glAfter - glBefore) / seconds;
    const std::vector<GameRun::Frame> frames = game.frames(from, to);
    run.idleFps = static_cast<double>(frames.size()) / seconds;
    std::vector<double> cpu, presentCpu;
    double ownSeconds = 0.0;
    for (const GameRun::Frame& f : frames) {
        cpu.push_back(f.updateCpuMs + f.drawCpuMs);
        presentCpu.push_back(f.presentCpuMs);
        ownSeconds += (f.updateCpuMs + f.drawCpuMs) / 1000.0;
    }
    run.idleFrameCpuMs = median(cpu);
    run.idlePresentCpuMs = median(presentCpu);
    run.ownPercent = 100.0 * ownSeconds / seconds;
    run.peakMb = game.peakMb();
    return run;
}

struct LevelRun {
    double frameMs = -1, frameCpuMs = -1, frameP90Ms = -1, updateMs = -1, drawMs = -1, presentMs = -1,
           presentCpuMs = -1, fps = -1, peakMb = -1;
    bool leftPlay = false;
};

std::optional<LevelRun> runLevel(const Options& options, std::mt19937& rng)
{
    GameRun game(options, true);
    if (!game.started())
        return std::nullopt;
    auto fail = [&](const char* what) -> std::optional<LevelRun> {
        std::fprintf(stderr, "level run: %s\n%s\n", what, game.log().c_str());
        return std::nullopt;
    };
    if (!game.waitFor("STATE app: Title", 30.0))
        return fail("the title did not show");
    sleepMs(1000);
    if (!game.clickFor(kStory, "STATE chapter ch1: LoadingChapterData", 20.0))
        return fail("the story did not start");
    // The chapter's journal pages, read to the end; the chapter's intro follows.
    const int64_t journalUntil = nowNs() + 60'000'000'000;
    while (game.count("STATE gamemgr: Play") == 0) {
        if (nowNs() > journalUntil)
            return fail("the journal did not close");
        game.click(kJournalNext);
        game.waitFor("STATE gamemgr: Play", 1.5);
    }
    if (!game.clickFor(kPanelButton, "STATE level l1a: Play", 30.0))
        return fail("the first level did not start");
    // The board fades in and fills.
    sleepMs(3000);

    const int64_t from = nowNs();
    const int64_t until = from + static_cast<int64_t>(options.playSeconds * 1e9);
    std::uniform_int_distribution<int> column(0, kBoardColumns - 1), row(0, kBoardRows - 1);
    int step = 0;
    while (nowNs() < until) {
        game.click(potCentre(column(rng), row(rng)), step % 3 == 2 ? 3 : 1);
        if (step % 6 == 0)
            game.key("ctrl+t");
        ++step;
        sleepMs(150);
    }
    const int64_t to = nowNs();
    LevelRun run;
    run.leftPlay = game.count("STATE level l1a: CoolDown") > 0;
    const std::vector<GameRun::Frame> frames = game.frames(from, to);
    std::vector<double> total, cpu, update, draw, present, presentCpu;
    for (const GameRun::Frame& f : frames) {
        total.push_back(f.updateMs + f.drawMs);
        cpu.push_back(f.updateCpuMs + f.drawCpuMs);
        update.push_back(f.updateMs);
        draw.push_back(f.drawMs);
        present.push_back(f.presentMs);
        presentCpu.push_back(f.presentCpuMs);
    }
    run.frameMs = median(total);
    run.frameCpuMs = median(cpu);
    run.frameP90Ms = percentile(total, 0.9);
    run.updateMs = median(update);
    run.drawMs = median(draw);
    run.presentMs = median(present);
    run.presentCpuMs = median(presentCpu);
    run.fps = static_cast<double>(frames.size()) / (static_cast<double>(to - from) / 1e9);
    run.peakMb = game.peakMb();
    return run;
}

template <class Run>
std::vector<double> column(const std::vector<Run>& runs, double Run::*field)
{
    std::vector<double> values;
    for (const Run& run : runs)
        values.push_back(run.*field);
    return values;
}

void printRange(const char* name, const std::vector<double>& values, const char* unit, const char* goal)
{
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    std::printf("%-44s %9.2f %-3s (%.2f-%.2f)  %s\n", name, median(values), unit, values.empty() ? 0.0 : *low,
                values.empty() ? 0.0 : *high, goal);
}

std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

} // namespace

// The title and level runs in the mode of the options, and their medians;
// false when some run did not finish.
bool runMode(const Options& options)
{
    const char* mode = options.fullScreen ? "full screen" : "windowed";
    std::printf("\n== %s\n", mode);

    std::vector<TitleRun> titles;
    for (int i = 0; i < options.runs; ++i) {
        if (std::optional<TitleRun> run = runTitle(options)) {
            std::printf("title run %d: title %.0f ms (first frame %.0f ms, CPU %.0f ms), idle %.2f %% (update+draw "
                        "%.2f %%: %.1f frames/s of %.3f ms CPU, present %.3f ms CPU, software GL threads %.2f %%), peak %.1f MB\n",
                        i + 1, run->titleMs, run->firstFrameMs, run->startCpuMs, run->idlePercent, run->ownPercent,
                        run->idleFps,  run->idleFrameCpuMs, run->idlePresentCpuMs, run->glPercent, run->peakMb);
            titles.push_back(*run);
        }
        std::fflush(stdout);
    }
    std::mt19937 rng(42);
    std::vector<LevelRun> levels;
    for (int i = 0; i < options.levelRuns; ++i) {
        if (std::optional<LevelRun> run = runLevel(options, rng)) {
            std::printf("level run %d: update+draw %.3f ms (CPU %.3f, 90th %.3f; update %.3f, draw %.3f, present "
                        "%.3f, CPU %.3f), %.1f frames/s, peak %.1f MB%s\n",
                        i + 1, run->frameMs, run->frameCpuMs, run->frameP90Ms, run->updateMs, run->drawMs,
                        run->presentMs, run->presentCpuMs, run->fps, run->peakMb,
                        run->leftPlay ? " (the level was won meanwhile)" : "");
            levels.push_back(*run);
        }
        std::fflush(stdout);
    }

    std::printf("\nmedians over the runs, %s (range)                              goal\n", mode);
    if (!titles.empty()) {
        printRange("start to the title menu (archive)", column(titles, &TitleRun::titleMs), "ms", "< 1000 ms");
        printRange("  of it: the program's first frame", column(titles, &TitleRun::firstFrameMs), "ms", "");
        printRange("  CPU time of the program by then", column(titles, &TitleRun::startCpuMs), "ms", "");
        printRange("idle title menu, share of a core", column(titles, &TitleRun::idlePercent), "%", "< 5 %");
        printRange("  of it: update+draw", column(titles, &TitleRun::ownPercent), "%", "");
        printRange("  present a frame (CPU)", column(titles, &TitleRun::idlePresentCpuMs), "ms", "");
        printRange("  software GL threads (llvmpipe)", column(titles, &TitleRun::glPercent), "%", "");
        printRange("peak memory at the title (VmHWM)", column(titles, &TitleRun::peakMb), "MB", "");
    }
    if (!levels.empty()) {
        printRange("level in play: update+draw a frame (wall)", column(levels, &LevelRun::frameMs), "ms", "< 3 ms");
        printRange("level in play: update+draw a frame (CPU)", column(levels, &LevelRun::frameCpuMs), "ms", "< 3 ms");
        printRange("level in play: 90th percentile (wall)", column(levels, &LevelRun::frameP90Ms), "ms", "");
        printRange("level in play: update (wall)", column(levels, &LevelRun::updateMs), "ms", "");
        printRange("level in play: draw (wall)", column(levels, &LevelRun::drawMs), "ms", "");
        printRange("level in play: present (wall)", column(levels, &LevelRun::presentMs), "ms", "");
        printRange("level in play: present (CPU)", column(levels, &LevelRun::presentCpuMs), "ms", "");
        printRange("peak memory, campaign and a level (VmHWM)", column(levels, &LevelRun::peakMb), "MB", "< 150 MB");
    }
    auto verdict = [mode](const char* name, double value, double goal) {
        if (value >= 0)
            std::printf("%s, %s: %s\n", name, mode, value < goal ? "within the goal" : "MISSES the goal");
    };
    if (!titles.empty()) {
        verdict("start to the title", median(column(titles, &TitleRun::titleMs)), kTitleGoalMs);
        verdict("idle title", median(column(titles, &TitleRun::idlePercent)), kIdleGoalPercent);
    }
    if (!levels.empty()) {
        verdict("level frame", median(column(levels, &LevelRun::frameCpuMs)), kFrameGoalMs);
        verdict("peak memory", median(column(levels, &LevelRun::peakMb)), kMemoryGoalMb);
        verdict("level present (CPU)", median(column(levels, &LevelRun::presentCpuMs)), kPresentGoalMs);
    }
    return titles.size() == static_cast<std::size_t>(options.runs) &&
           levels.size() == static_cast<std::size_t>(options.levelRuns);
}

int main(int argc, char** argv)
{
    Options options;
    // The program and its archive folder in the build folder above this one.
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    const std::string build = folderOf(folderOf(self));
    options.game = build + "/glimmerock";
    options.data = build + "/gamedata-archive";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](const char* prefix) -> const char* {
            return arg.rfind(prefix, 0) == 0 ? arg.c_str() + std::strlen(prefix) : nullptr;
        };
        if (const char* v = value("--runs="))
            options.runs = std::max(1, std::atoi(v));
        else if (const char* v2 = value("--level-runs="))
            options.levelRuns = std::max(0, std::atoi(v2));
        else if (const char* v3 = value("--idle-seconds="))
            options.idleSeconds = std::max(1.0, std::atof(v3));
        else if (const char* v4 = value("--play-seconds="))
            options.playSeconds = std::max(1.0, std::atof(v4));
        else if (const char* v5 = value("--game="))
            options.game = v5;
        else if (const char* v6 = value("--data="))
            options.data = v6;
        else if (arg.rfind("--benchmark", 0) != 0) {
            std::fprintf(stderr, "unknown option %s\n", arg.c_str());
            return 2;
        }
    }
    if (std::getenv("DISPLAY") == nullptr || *std::getenv("DISPLAY") == '\0') {
        std::fprintf(stderr, "bench_game needs an X server (DISPLAY); scripts/bench.sh starts one\n");
        return 0;
    }
    if (access(options.game.c_str(), X_OK) != 0 || !fs::exists(options.data + "/Glimmerock.saf")) {
        std::fprintf(stderr, "bench_game needs %s and %s/Glimmerock.saf\n", options.game.c_str(), options.data.c_str());
        return 1;
    }
    std::printf("game %s in %s, %d title runs of %.0f s idle, %d level runs of %.0f s play, windowed and full screen\n",
                options.game.c_str(), options.data.c_str(), options.runs, options.idleSeconds, options.levelRuns,
                options.playSeconds);
    bool complete = true;
    for (const bool fullScreen : {false, true}) {
        options.fullScreen = fullScreen;
        complete = runMode(options) && complete;
    }
    return complete ? 0 : 1;
}
