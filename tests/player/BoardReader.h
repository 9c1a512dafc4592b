// What the player reads off a normal level's board, without touching it:
// where each pot is on the window (checked against the board's own picking),
// the cell it holds, the sides its path joins, whether the path is lit (part
// of an energised network) and whether the cell can be turned now. From that
// it finds the turns a player would make: the greedy one (the turn that joins
// the most path ends to lit networks) and random ones.
#pragma once

#include "engine/Vector2.h"

#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

class GameLevel;
class Gameboard;
class IGameCell;
class IPot;

namespace player {

class BoardReader {
public:
    struct Pot {
        IPot* pot = nullptr;
        int column = 0;
        int row = 0;
        engine::Vector2<int> at{0, 0};  // a window point the board picks this pot at
        IGameCell* cell = nullptr;
        std::string cellClass;
        unsigned sides = 0;  // bit d: the path joins side d
        bool canTurn = false;  // an idle cell whose class lets a click turn it
        bool lit = false;
        int rank = 0;
        // An energy cell (an endpoint) and the colour it unlocks with.
        bool energy = false;
        std::string colour;
        // A kind the game introduces with a hint of its own (a bonus or time
        // cell, a creature): a network through it pays more.
        bool special = false;
        int pull = 0;  // what passing through it is worth to a planned way, in clicks
        bool creature = false;  // a special cell a finished network catches
        bool spinning = false;  // a spinner turning by itself
    };
    // A turn: clicks on the pot, right clicks (clockwise) when positive, left
    // clicks when negative.
    struct Turn {
        engine::Vector2<int> at{0, 0};
        int clicks = 0;
        float gain = 0.0f;
        std::string what;
    };

    explicit BoardReader(GameLevel* level);

    const std::vector<Pot>& pots() const { return pots_; }
    // The pots holding cells as " column,row:sides" each, then "*" when lit,
    // "!" when it cannot turn, "E<colour>" for an endpoint and, with
    // specials, "S<class>" for a special cell.
    std::string text(bool withSpecials) const;
    // The turn with the best gain (ties broken by the generator); none when no
    // turn gains.
    std::optional<Turn> greedyTurn(std::mt19937& random) const;
    // The first turn of the cheapest way (fewest clicks) to join two
    // endpoints of one colour through cells that can be turned to pass the
    // path through; none when no such way exists on the board as it is. A
    // special cell on the way is worth a few clicks, as the player reaches
    // for what it pays.
    std::optional<Turn> plannedTurn(std::mt19937& random) const;
    // The same for the cheapest way through a creature on the board, which a
    // finished network catches; none when no way passes one.
    std::optional<Turn> plannedTurnThroughCreature(std::mt19937& random) const;
    // A click on a random turnable cell, either button.
    std::optional<Turn> randomTurn(std::mt19937& random) const;
    // A click on a spinner that turns by itself: it stops it for a while, so
    // that a way may pass through it.
    std::optional<Turn> spinnerToStop() const;
    // A random cell's pot (for the clicks of a click frenzy), one not among
    // those given while there is any.
    std::optional<engine::Vector2<int>> randomCell(std::mt19937& random,
                                                   const std::set<const IPot*>& done = {}) const;
    // The pot at the window point, if any.
    const IPot* potAt(engine::Vector2<int> at) const;

    // The sides turned clockwise by the steps.
    static unsigned turnSides(unsigned sides, int steps);
    // The sides of a path ID's text ("03": sides 0 and 3).
    static unsigned sidesOf(const std::string& pathText);

private:
    struct PlanSearch;

    std::optional<Turn> planThrough(std::mt19937& random, const Pot* through) const;
    const Pot* neighbour(const Pot& pot, int side) const;
    // How much joining the pot's cell turned to these sides is worth.
    float worth(const Pot& pot, unsigned sides) const;
    bool locate(Gameboard* board, Pot& pot) const;

    std::vector<Pot> pots_;
};

} // namespace player
