// The levels a story must play, in order, built before play from the data
// alone: the game class of the story mode names its chapters and its bonus
// levels, each chapter its levels and bonus slots. The walk is the game's:
// a bonus slot takes the next bonus level of the game, a round won moves that
// cursor on, a round lost leaves it (so the next slot offers the same level
// again), and a slot finds none once the game's bonus levels are used up, so
// it is passed. What the walk cannot know before play is the outcome of each
// bonus round: a slot after a round not yet played stands as "<chapter>/
// __bonus" until that round's outcome is in. The list grows only by the
// outcomes of the rounds, never by what the running game says it stands on.
// The levels the player saw concluded are set against it, each bonus round
// by the level the slot offered, so a wrong round at a slot is named.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace player {

class StoryCourse {
public:
    struct Campaign {
        // Each chapter's name and its level list ("__bonus" for a bonus slot).
        std::vector<std::pair<std::string, std::vector<std::string>>> chapters;
        std::vector<std::string> bonusLevels;
    };

    // The campaign of the game mode class (its default difficulty's game
    // class) from the data the game has loaded; nothing, with the reason,
    // when the data lacks an item on the way.
    static std::optional<Campaign> fromData(const std::string& modeClass, std::string& why);

    explicit StoryCourse(Campaign campaign);

    // A level concluded: a normal level won, or a bonus round played, won or
    // lost ("chapter/level").
    void levelWon(const std::string& chapter, const std::string& level);
    void bonusRoundPlayed(const std::string& chapter, const std::string& level, bool won);

    // The levels expected, as far as the outcomes so far tell them, and the
    // levels concluded, in order.
    const std::vector<std::string>& expected() const { return expected_; }
    const std::vector<std::string>& concluded() const { return concluded_; }
    int bonusRoundsPlayed() const { return static_cast<int>(outcomes_.size()); }
    int bonusRoundsWon() const;
    // The rounds played, slot by slot: "ch1/bonus1 won, ch2/bonus2 lost".
    std::string roundsText() const;

    // What is wrong at the story's end: the levels concluded are not the
    // levels expected; nothing when they are.
    std::optional<std::string> verifyEnd() const;

private:
    // The walk through the campaign with the outcomes of the rounds played.
    void walk();
    // The levels concluded (or the bonus rounds only), each round with its outcome.
    std::string concludedText(bool roundsOnly) const;

    Campaign campaign_;
    std::vector<std::string> expected_;
    std::vector<std::string> concluded_;
    // For each level concluded: none for a normal level, a bonus round's outcome.
    std::vector<std::optional<bool>> concludedRounds_;
    std::vector<bool> outcomes_;
};

} // namespace player
