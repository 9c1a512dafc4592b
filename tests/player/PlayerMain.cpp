// glimmerock_player: one run of the game player on the real game (see
// GamePlayer). Arguments:
//   --mode story|hero       --style greedy|random    --seed <n>
//   --home <folder>         --data <game data folder> [--archive <folder>]
//   [--name <player>]       [--hero-player]  (the store already holds the
//                           player with hero mode unlocked)
//   [--kill-level <level> --kill-frame <n> --kill-marker <file>]
//   [--resume <score>,<continues>,<stars>,<chapter>[,new] [--stop-after-resume]]
//                           (",new": nothing is offered to continue, a new game starts)
//   [--minutes <game minutes>]
//   [--draw-every <n>]      (draws every n-th frame and each one after a state
//                           change; 1, the default: every frame)
//   [--paced]               (frames go on at 1/60 s of wall time while a load
//                           works, instead of waiting for it)
// Exit code 0 when the run passed, 1 when it failed (the report says why);
// at a kill point it writes the marker file and waits to be killed.
#include "tests/player/GamePlayer.h"
#include "tests/player/StoreReader.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

#include <unistd.h>

namespace {

bool parseResumed(const std::string& text, player::RunOptions::Resumed& resumed)
{
    std::stringstream in(text);
    std::string part[4];
    for (std::string& p : part)
        if (!std::getline(in, p, ','))
            return false;
    resumed.score = std::atoi(part[0].c_str());
    resumed.continues = std::atoi(part[1].c_str());
    resumed.stars = std::atoi(part[2].c_str());
    resumed.chapter = part[3];
    std::string rest;
    if (std::getline(in, rest, ',')) {
        if (rest != "new")
            return false;
        resumed.offered = false;
    }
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
            options.style = value() == "random" ? player::RunOptions::Style::Random : player::RunOptions::Style::Greedy;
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
        } else if (arg == "--hero-player") {
            options.heroPlayerInStore = true;
        } else if (arg == "--kill-level") {
            options.killLevel = value();
        } else if (arg == "--kill-frame") {
            options.killFrame = std::atoi(value().c_str());
        } else if (arg == "--kill-marker") {
            options.killMarker = value();
        } else if (arg == "--resume") {
            player::RunOptions::Resumed resumed;
            if (!parseResumed(value(), resumed))
                return usage("--resume needs <score>,<continues>,<stars>,<chapter>[,new]");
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
    if (options.heroPlayerInStore)
        player::StoreReader::seedHeroPlayer(options.home, player::RunOptions::kGameKey, options.playerName);

    player::GamePlayer::Result result;
    {
        player::GamePlayer gamePlayer(options);
        result = gamePlayer.play();
        std::cout << gamePlayer.report() << std::flush;
        if (result == player::GamePlayer::Result::Halted) {
            // The game stands still at the kill point until the killer comes.
            if (!options.killMarker.empty())
                std::ofstream(options.killMarker) << "halted\n";
            for (;;)
                pause();
        }
    }
    return result == player::GamePlayer::Result::Passed ? 0 : 1;
}
