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
#include "tests/player/PlaySummary.h"
#include "tests/player/RunOptions.h"
#include "tests/player/RunPhase.h"
#include "tests/player/SaveReports.h"
#include "tests/player/SceneReader.h"
#include "tests/player/StateLines.h"
#include "tests/player/StoryCourse.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

class BonusLevel;
class BonusLevelThingy;
class GameLevel;
class IPot;

namespace player {

class BoardReader;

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
    // The log lines of the frame: the states and what play paid and fired.
    void readLog(const std::vector<std::string>& lines);
    // Once the game's data is loaded, before play: what the runs must see
    // paid and fired, and the levels the story must play.
    void readCampaign();
    void onStateLine(const std::string& line);
    // A level's outcome, settled as it concludes: a normal level as its
    // cool-down begins, a bonus round as it shows its status.
    void levelConcluded(const std::string& level, bool bonus);
    void deliverDueInputs();
    void decide();
    // A click at the point: the pointer moves there, the button goes down a
    // few frames later and up again.
    void queueClick(engine::Vector2<int> at, bool right, int delay);
    void queueTyping(const std::string& text);
    bool answerScreens(const std::vector<SceneReader::Button>& buttons);
    std::string chooseAction(const std::string& layout, const std::vector<std::string>& actions);
    bool playBoard(GameLevel* level, const std::vector<SceneReader::Button>& hudButtons);
    // Why the board stood still and what it held, for the report of a
    // player that could find no way on for its whole patience.
    std::string standstillReport(GameLevel* level, const BoardReader& board);
    // Whether a collector lets the board stand now, waiting for the level to
    // drop a special cell.
    bool waitsForSpecials(const BoardReader& board);
    // Whether the chapter's level drops creatures (its pools as the data gives them).
    static bool levelDropsCreatures(const std::string& chapter, const std::string& level);
    // Whether the attempt starts a click frenzy once the meter is ready.
    bool frenzyWanted() const;
    // The bonus round whose gems fly now, if any.
    BonusLevel* roundInPlay() const;
    // A story's first round is played with care: every gem the player can
    // reach is clicked, none let go, no ember touched (unless the run loses
    // it on purpose, letting every gem go).
    bool roundWithCare() const;
    // The catches a player makes besides one gem a click: two or three gems
    // where they pass within one click of each other, and once in a run a
    // click that slips onto an ember.
    bool playBonusCatches();
    bool playBonusRound();
    // Where a gem of the round stands for a click now.
    enum class Reach { Gone, OutOfPlayArea, NearEmber, InReach };
    static Reach reachOf(BonusLevel& round, BonusLevelThingy& gem);
    // What each look sees of the round's gems, and at the round's end what
    // became of them: taken, let go, or never tried and why.
    void noteRoundGems();
    std::string roundGemsText() const;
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
    // The game's log said that each frame drawn is checked against a whole
    // redraw, as a run with VH_REDRAW=check asks.
    bool redrawCheckOn_ = false;
    std::string report_;

    // What the run saw paid and fired, and what the campaign asks to see.
    PlaySummary summary_;
    bool campaignRead_ = false;
    // The levels the story must play, built from the data before play.
    std::optional<StoryCourse> course_;
    // The hero game's second chapter, from the data.
    std::string secondHeroChapter_;

    // The run's course.
    bool nameTyped_ = false;
    bool gameStarted_ = false;
    int titlesSeen_ = 0;
    int levelsWon_ = 0;
    int levelsLost_ = 0;
    int bonusRounds_ = 0;  // the rounds begun
    int bonusRoundsWon_ = 0;
    int bonusRoundsLost_ = 0;
    int thingiesClicked_ = 0;
    int thingiesMissed_ = 0;
    int continuesTaken_ = 0;
    int gameOvers_ = 0;
    int checkpointRestarts_ = 0;
    int boardClicks_ = 0;
    // The gems of the round the player has clicked or let go, by identity:
    // a thingy made later may take the address of one gone.
    std::set<uint64_t> thingiesLeft_;
    // The round's gems as the player's looks saw them, by identity: the
    // best reach a look found each in.
    std::map<uint64_t, Reach> roundGems_;
    std::set<uint64_t> gemsTaken_;  // clicked by the player, alone or with others
    std::set<uint64_t> gemsLetGo_;  // let go as they came into reach
    double roundLetGo_ = 0.0;  // the share of gems in reach the player lets go in the round
    std::string attemptLevel_;
    Style attemptStyle_ = Style::Greedy;
    uint64_t attemptStart_ = 0;
    uint64_t noPlanSince_ = 0;  // the frame since which no turns join endpoints (0: they do)
    float idleSeconds_ = 0.0f;
    int attempts_ = 0;
    bool idleStretchDone_ = false;
    uint64_t pauseFrom_ = 0;  // the frame a pause within the attempt begins (0: none)
    uint64_t pauseFrames_ = 0;
    uint64_t collectWaitFrom_ = 0;  // the frame a collector began to wait (0: it does not)
    bool attemptDropsCreatures_ = false;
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
    int attemptClicksFrom_ = 0;  // the board clicks made before the attempt began
    // A patient attempt fills the click-frenzy meter and lets a star spill
    // over before it starts a frenzy.
    bool attemptPatient_ = false;
    int overflowStars_ = 0;  // stars that spilt over the full meter, in the run
    int overflowStarsBefore_ = 0;  // and before the attempt began
    std::set<const IPot*> frenzyClicked_;  // the pots clicked in the frenzy going on
    bool emberSlipped_ = false;
    int mostGemsInAClick_ = 0;  // the most gems the player saw within one click at once
    std::string secondChapterLevel_;  // the first level the hero played in its second chapter
    bool secondChapterLevelDone_ = false;
    bool heroUntilLevelDone_ = false;  // the level RunOptions::heroUntilLevel names has ended
    // Each game over: its score, whether the high-score table of its mode
    // takes it (the table read from the store as the game over came, before
    // any post), and whether the player posted it.
    struct GameOverSeen {
        int score = 0;
        bool untimed = false;
        bool taken = false;
        std::string table;  // what the table held then ("its lowest row 1000 of 10")
        bool posted = false;
    };
    std::vector<GameOverSeen> gameOversSeen_;
    int lastGameScore_ = 0;
    uint64_t lastStateLine_ = 0;
    // Interruption runs: the phase the game is in.
    RunPhase phase_;
    bool heroGame_ = false;  // a hero game is played now
    int heroLevelsEnded_ = 0;
};

} // namespace player
