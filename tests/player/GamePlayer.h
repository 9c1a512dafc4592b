// The player: plays the real game the way a person does, through the
// engine's input signals only, reading what the game shows (the log's state
// lines, the screens and their buttons, the board, the bonus round) and
// answering every screen by clicking its buttons. Per run it plays the story
// or a hero game in a style of its own (greedy, random, idle for a while);
// after every frame it runs the checks (GameChecks) and reads the log for
// problems. A failure ends the run with a report: the seed, the level, the
// states and the last inputs.
#pragma once

#include "engine/Vector2.h"
#include "tests/player/GameChecks.h"
#include "tests/player/GameSession.h"
#include "tests/player/RunOptions.h"
#include "tests/player/RunPhase.h"
#include "tests/player/SaveReports.h"
#include "tests/player/SceneReader.h"
#include "tests/player/StateLines.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

class BonusLevelThingy;
class GameLevel;

namespace player {

class GamePlayer {
public:
    enum class Result { Passed, Failed };

    explicit GamePlayer(const RunOptions& options);
    ~GamePlayer();

    // Plays until the run's end or a failure.
    Result play();
    // What happened: the report of a failure, or the run's summary.
    const std::string& report() const { return report_; }

private:
    // How the player plays one attempt at a level.
    enum class Style { Greedy, Random, Idle };

    struct Input {
        enum class Kind { Move, Down, Up, Key, Char };
        uint64_t frame = 0;
        Kind kind = Kind::Move;
        engine::Vector2<int> at{0, 0};
        bool right = false;
        int key = 0;
        char character = 0;
    };

    void runFrame();
    void onStateLine(const std::string& line);
    void deliverDueInputs();
    void decide();
    // A click at the point: the pointer moves there, the button goes down a
    // few frames later and up again.
    void queueClick(engine::Vector2<int> at, bool right, int delay);
    void queueTyping(const std::string& text);
    bool answerScreens(const std::vector<SceneReader::Button>& buttons);
    std::string chooseAction(const std::string& layout, const std::vector<std::string>& actions);
    bool playBoard(GameLevel* level, const std::vector<SceneReader::Button>& hudButtons);
    bool playBonusRound();
    Style styleOfAttempt(const std::string& level);
    bool finished();
    // The checks of the store at the run's end.
    void verifyEnd();
    bool checkResumed();
    int frames(int low, int high);
    bool chance(double probability);
    void fail(const std::string& why);
    std::string currentLevelName() const;
    std::string statesText() const;

    RunOptions options_;
    // Interruption runs: the report file; it outlives the game, whose
    // shutdown may save too.
    std::unique_ptr<SaveReports> reports_;
    std::mt19937 random_;
    GameSession session_;
    GameChecks checks_;
    StateLines states_;
    std::deque<Input> inputs_;
    uint64_t nextLook_ = 0;
    bool trace_ = false;
    bool failed_ = false;
    std::string report_;

    // The run's course.
    bool nameTyped_ = false;
    bool gameStarted_ = false;
    int titlesSeen_ = 0;
    int levelsWon_ = 0;
    int levelsLost_ = 0;
    int bonusRounds_ = 0;
    int thingiesClicked_ = 0;
    int thingiesMissed_ = 0;
    int continuesTaken_ = 0;
    int gameOvers_ = 0;
    int checkpointRestarts_ = 0;
    int boardClicks_ = 0;
    std::set<const BonusLevelThingy*> thingiesLeft_;
    std::string attemptLevel_;
    Style attemptStyle_ = Style::Greedy;
    uint64_t attemptStart_ = 0;
    uint64_t noPlanSince_ = 0;  // the frame since which no turns join endpoints (0: they do)
    float idleSeconds_ = 0.0f;
    int attempts_ = 0;
    bool idleStretchDone_ = false;
    bool chapterMadeAnew_ = false;  // a chapter was made since the last level intro
    int chaptersMade_ = 0;
    bool attemptLost_ = false;  // the attempt at a normal level was lost, not yet answered
    std::string chapterAtGameOver_;
    bool resumeChecked_ = false;
    bool offeredToContinue_ = false;
    std::string resumeShown_;
    uint64_t resumeShownSince_ = 0;
    std::string restartedLevel_;
    bool restartedLevelDone_ = false;
    int lastGameScore_ = 0;
    uint64_t lastStateLine_ = 0;
    // Interruption runs: the phase the game is in.
    RunPhase phase_;
    bool heroGame_ = false;  // a hero game is played now
    int heroLevelsEnded_ = 0;
};

} // namespace player
