// What the player checks after every frame of a run, besides the log: that
// the score never goes down within one attempt at a level (a continue or a
// game over puts it back by design, and starts a new attempt), that the coins
// on the coin scale are those that landed less those eaten or taken, that a
// level declared won holds the coins its data asks for, that a bonus round
// won or lost reaches or falls short of the catches its data asks for, as
// the player counted them landing, that a state waiting on no input ends
// within its bound (a timed level's play with its sun), and that after each
// level the store holds what the screens show.
#pragma once

#include "tests/player/RoundLandings.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>

class GameLevelClass;

namespace player {

class GameSession;
class StateLines;

class GameChecks {
public:
    explicit GameChecks(GameSession& session) : session_(session) {}

    // The first fault found after this frame, if any.
    std::optional<std::string> afterFrame(const StateLines& states);

    // A new attempt begins: the score may start anywhere, and a bonus
    // round's count starts at nothing.
    void newAttempt()
    {
        scoreSeen_.reset();
        landings_.reset();
    }
    // Compares the store with the screens as soon as the HUD's score has
    // come to rest.
    void requestStoreCheck(const std::string& why);
    // The same after a continue was taken: the game writes only the
    // continues then; the stars the lost attempt put on the meter are saved
    // with the next level, so they are not compared.
    void requestStoreCheckAfterContinue(const std::string& why);
    // The next level begins: a store check still waiting for the HUD to rest
    // is made now, against what the game holds as the level begins (a
    // chapter's end may have paid more since the last level ended).
    void levelBeginning();
    int storeChecks() const { return storeChecks_; }

    // The progress a chapter begins with, which the game keeps as the
    // chapter's checkpoint: the game's score, the continues and stars the
    // HUD shows, the chapter.
    struct Checkpoint {
        int score = 0;
        int continues = 0;
        int stars = 0;
        std::string chapter;
    };
    // A newly made chapter shows its first level: what the screens show now
    // is what the game saved as the checkpoint when it made the chapter.
    void chapterBegins();
    const std::optional<Checkpoint>& checkpoint() const { return checkpoint_; }
    // The game is over: the game has put the lost chapter's checkpoint back
    // into the stored game, which is checked at once against the checkpoint.
    void gameOver();
    // The mode whose saved game the store checks read ("storymode", "heromode").
    void setModeId(const std::string& modeId) { modeId_ = modeId; }
    const std::string& modeId() const { return modeId_; }
    // The player the game is played by (the store keeps the game under it).
    std::string playerName() const;
    std::string gameKey() const;

    // What the HUD shows now: score, continues and stars; false without a HUD.
    bool shownProgress(int& score, int& continues, int& stars) const;

    // A normal level of the chapter declared itself won as its cool-down
    // began: the coins on the scale (landed less eaten and taken) and those
    // in the air must reach the "coinstocomplete" the data gives the level's
    // class (looked up in the data, not asked of the running level).
    std::optional<std::string> checkWin(const std::string& chapter, const std::string& level) const;
    // After each frame, before its state lines are read: the catches of the
    // bonus round in play that landed in the frame.
    void lookAtRound();
    // A bonus round concluded, won or lost, as it shows its status: a won
    // round must have landed the "thingiesneeded" its data gives its class,
    // a lost one fewer, by the player's own count.
    std::optional<std::string> checkRound(const std::string& round, bool won) const;
    const RoundLandings& landings() const { return landings_; }
    // The class of the chapter's level as the loaded data gives it; null when
    // the data has none.
    static const GameLevelClass* levelClassInData(const std::string& chapter, const std::string& level);

private:
    std::optional<std::string> checkScore();
    std::optional<std::string> checkCoins();
    std::optional<std::string> checkBounds(const StateLines& states);
    std::optional<std::string> checkStore();
    std::optional<std::string> checkCheckpointRestored(const std::string& what) const;

    GameSession& session_;
    std::optional<int> scoreSeen_;
    RoundLandings landings_;
    int coinMismatchFrames_ = 0;
    uint64_t sunsetSince_ = 0;  // the frame a timed level's sun was seen set in play (0: not)
    int lyingBefore_ = -1;  // the coins lying on the scale at the last frame
    std::string storeCheckReason_;
    int storeCheckScore_ = -1;  // the game's score when the check was asked for
    int storeCheckContinues_ = -1;  // and the continues and stars the HUD showed then
    int storeCheckStars_ = -1;
    bool storeCheckPending_ = false;
    bool storeCheckNow_ = false;
    bool storeCheckCheckpoint_ = false;  // the pending check expects the checkpoint
    std::optional<Checkpoint> checkpoint_;
    uint64_t storeCheckSince_ = 0;
    std::string lastShownScore_;
    uint64_t shownScoreSince_ = 0;
    int storeChecks_ = 0;
    std::string modeId_ = "storymode";
};

} // namespace player
