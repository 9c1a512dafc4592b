// glimmerock_player: one run of the game player on the real game (see
// GamePlayer). Arguments:
//   --mode story|hero       --style greedy|random|collector    --seed <n>
//   --home <folder>         --data <game data folder> [--archive <folder>]
//   [--name <player>]
//   [--report <file> [--hold-saves <ms>]]  (phases and saves, for the killer)
//   [--hero-after-story]    (the story, then a hero game to its first level's end)
//   [--hero-until <level>]  (a greedy hero plays on until that level of the
//                           second chapter has ended; by default its first)
//   [--lose-first-round]    (the story's first bonus round is lost on purpose)
//   [--resume <score>,<continues>,<stars>,<chapter>,<level> [--stop-after-resume]]
//   [--resume new]          (nothing is offered to continue, a new game starts)
//   [--minutes <game minutes>]
//   [--draw-every <n>]      (draws every n-th frame and each one after a state
//                           change; 1, the default: every frame)
//   [--paced]               (frames go on at 1/60 s of wall time while a load
//                           works, instead of waiting for it)
// Exit code 0 when the run passed, 1 when it failed (the report says why).
#include "tests/player/GamePlayer.h"

#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

bool parseResumed(const std::string& text, player::RunOptions::Resumed& resumed)
{
    if (text == "new") {
        resumed.offered = false;
        return true;
    }
    std::vector<std::string> part;
    std::stringstream in(text);
    for (std::string p; std::getline(in, p, ',');)
        part.push_back(p);
    // A chapter record's level may be empty: the text then ends in its comma.
    if (!text.empty() && text.back() == ',')
        part.push_back("");
    if (part.size() != 5)
        return false;
    resumed.score = std::atoi(part[0].c_str());
    resumed.continues = std::atoi(part[1].c_str());
    resumed.stars = std::atoi(part[2].c_str());
    resumed.chapter = part[3];
    resumed.level = part[4];
    return true;
}

int usage(const std::string& why)
{
    std::cerr << "glimmerock_player: " << why << "\n";
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    player::RunOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : std::string(); };
        if (arg == "--mode") {
            const std::string mode = value();
            options.mode = mode == "hero" ? player::RunOptions::Mode::Hero : player::RunOptions::Mode::Story;
        } else if (arg == "--style") {
            const std::string style = value();
            options.style = style == "random"      ? player::RunOptions::Style::Random
                            : style == "collector" ? player::RunOptions::Style::Collector
                                                   : player::RunOptions::Style::Greedy;
        } else if (arg == "--seed") {
            options.seed = static_cast<uint32_t>(std::strtoul(value().c_str(), nullptr, 10));
        } else if (arg == "--home") {
            options.home = value();
        } else if (arg == "--data") {
            options.dataDir = value();
        } else if (arg == "--archive") {
            options.archiveDir = value();
        } else if (arg == "--name") {
            options.playerName = value();
        } else if (arg == "--report") {
            options.reportFile = value();
        } else if (arg == "--hold-saves") {
            options.holdSavesMs = std::atoi(value().c_str());
        } else if (arg == "--hero-after-story") {
            options.heroAfterStory = true;
        } else if (arg == "--hero-until") {
            options.heroUntilLevel = value();
        } else if (arg == "--lose-first-round") {
            options.loseFirstRound = true;
        } else if (arg == "--resume") {
            player::RunOptions::Resumed resumed;
            if (!parseResumed(value(), resumed))
                return usage("--resume needs <score>,<continues>,<stars>,<chapter>,<level> or new");
            options.resumed = resumed;
        } else if (arg == "--stop-after-resume") {
            options.stopAfterResume = true;
        } else if (arg == "--minutes") {
            options.gameMinutes = std::atoi(value().c_str());
        } else if (arg == "--draw-every") {
            options.drawEvery = std::atoi(value().c_str());
            if (options.drawEvery < 1)
                return usage("--draw-every needs a count of at least 1");
        } else if (arg == "--paced") {
            options.paced = true;
        } else {
            return usage("unknown argument " + arg);
        }
    }
    if (options.home.empty() || options.dataDir.empty())
        return usage("--home and --data are needed");

    player::GamePlayer::Result result;
    {
        player::GamePlayer gamePlayer(options);
        result = gamePlayer.play();
        std::cout << gamePlayer.report() << std::flush;
    }
    return result == player::GamePlayer::Result::Passed ? 0 : 1;
}
