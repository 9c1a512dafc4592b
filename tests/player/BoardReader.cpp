/*
 * Takes a snapshot of a level's gameboard at construction as a list of Pot records: grid place, a
 * window point found by probing the board, path sides turned onto the board, light and rank, and
 * flags for turning, specials, creatures and spinners. Pot fields are read once; neighbour still
 * asks the live board which pot lies next to another, then maps it back to a record. The pickers
 * each propose at most one Turn from the snapshot: greedyTurn scores single turns with worth,
 * plannedTurn and plannedTurnThroughCreature run PlanSearch between energy endpoints of one
 * colour, and randomTurn, randomCell, spinnerToStop and potAt choose by plain rules.
 */
#include "tests/player/BoardReader.h"

#include "engine/Component.h"
#include "engine/Container.h"
#include "source/data/CellClass.h"
#include "source/game/board/Direction.h"
#include "source/game/board/Gameboard.h"
#include "source/game/board/ICellPathSegment.h"
#include "source/game/board/IEnergyCell.h"
#include "source/game/board/IGameCell.h"
#include "source/game/board/IPathHost.h"
#include "source/game/board/IPot.h"
#include "source/game/board/IPotContents.h"
#include "source/game/board/PotGrid.h"
#include "source/game/gamelevel/GameLevel.h"
#include "source/tools/ISceneObject.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace player {

namespace {

// Sides are the bits 0 to kSides-1 of an unsigned mask, and the opposite side is kSides/2 away, as
// worth and PlanSearch assume.
constexpr int kSides = Direction::kCount;
// What a special cell on a planned way is worth, in clicks: a creature,
// caught on a finished network, pays a bonus of its own.
constexpr int kSpecialPull = 3;
// PlanSearch subtracts a pot's pull from the cost of each way through it, so a way past specials
// can come out cheaper than a shorter plain one.
constexpr int kCreaturePull = 6;

// The level's way from a window point to the board's own coordinates: the
// point less the cell layer's place, both in whole pixels.
engine::Vector2<float> pointOnBoard(Gameboard* board, engine::Vector2<int> at)
{
    ISceneObject* cells = board->getLayer(Gameboard::kCellLayer);
    const engine::Component* item = cells ? cells->getSceneItem() : nullptr;
    const engine::Vector2<float> origin = item ? item->getWorldPosition() : board->getWorldPosition();
    // The origin is cut to whole pixels before it is subtracted, matching the whole-pixel points
    // that locate probes.
    return {static_cast<float>(at.x - static_cast<int>(origin.x)), static_cast<float>(at.y - static_cast<int>(origin.y))};
}

} // namespace

// Every set side moves by steps; the double modulo keeps negative steps in range, so side 0 turned
// by -1 becomes ((-1 % k) + k) % k = k - 1.
unsigned BoardReader::turnSides(unsigned sides, int steps)
{
    unsigned turned = 0;
    for (int side = 0; side < kSides; ++side)
        if (sides & (1u << side))
            turned |= 1u << (((side + steps) % kSides + kSides) % kSides);
    return turned;
}

// Only digits naming a valid side set a bit; other characters are ignored and repeats set the same
// bit, so "030" gives bits 0 and 3, a mask of 9, when kSides is above 3.
unsigned BoardReader::sidesOf(const std::string& pathText)
{
    unsigned sides = 0;
    for (char c : pathText)
        if (c >= '0' && c < '0' + kSides)
            sides |= 1u << (c - '0');
    return sides;
}

// Guesses the window point from the pot centre at the board spacing, scaled, plus the cell
// container offset and the layer origin, rounded to pixels.
bool BoardReader::locate(Gameboard* board, Pot& pot) const
{
    ISceneObject* cells = board->getLayer(Gameboard::kCellLayer);
    const engine::Component* item = cells ? cells->getSceneItem() : nullptr;
    const engine::Vector2<float> origin = item ? item->getWorldPosition() : board->getWorldPosition();
    const engine::Vector2<float> centre = PotGrid::potCentre(pot.column, pot.row, board->getSpacing());
    const float scale = board->getScale();
    engine::Vector2<float> local = centre * scale;
    if (engine::Container* container = board->getCellContainer())
        local += container->getPosition();
    const engine::Vector2<int> guess(static_cast<int>(std::lround(origin.x + local.x)),
                                     static_cast<int>(std::lround(origin.y + local.y)));
    // The middle as the placement gives it, else a point near it the board
    // picks the pot at.
    for (int ring = 0; ring <= 12; ring += 4)
        for (int dy = -ring; dy <= ring; dy += 4)
            for (int dx = -ring; dx <= ring; dx += 4) {
                // Rings of 0, 4, 8 and 12 pixels on a 4-pixel grid; each ring probes its inner
                // points again, so a miss costs 1 + 9 + 25 + 49 = 84 getPotAt calls.
                const engine::Vector2<int> at(guess.x + dx, guess.y + dy);
                if (board->getPotAt(pointOnBoard(board, at)) == pot.pot) {
                    // The point that hit is stored rather than the guess, so potAt and a click at
                    // pot.at both map back to this pot.
                    pot.at = at;
                    return true;
                }
            }
    return false;
}

// With no level or board, pots_ stays empty and every picker returns nothing.
BoardReader::BoardReader(GameLevel* level)
{
    Gameboard* board = level ? level->getBoard() : nullptr;
    if (!board)
        return;
    for (Gameboard::PotIterator it = board->potsBegin(); !it.atEnd(); ++it) {
        IPot* pot = *it;
        if (!pot)
            continue;
        Pot seen;
        seen.pot = pot;
        seen.column = it.getColumn();
        seen.row = it.getRow();
        IPotContents* contents = pot->getContents();
        seen.cell = contents ? contents->asGameCell() : nullptr;
        if (seen.cell) {
            if (IEnergyCell* energy = seen.cell->asEnergyCell()) {
                seen.energy = true;
                seen.colour = energy->getUnlockColour();
            }
            if (const CellClass* cellClass = seen.cell->getCellClass())
                seen.cellClass = cellClass->name;
            if (IPathHost* host = seen.cell->asPathHost())
                if (ICellPathSegment* segment = host->getActiveSegment()) {
                    // The path ID names the sides as the cell holds them; the
                    // host's path rotation turns them onto the board.
                    const Direction rotation = host->getPathRotation();
                    seen.sides = turnSides(sidesOf(segment->getPathID().text()),
                                           rotation.isValid() ? rotation.value : 0);
                    seen.lit = segment->isEnergized();
                    seen.rank = segment->getEnergizeRank();
                }
            // A click turns any idle cell whose class lets it rotate, lit or not.
            const CellClass* cellClass = seen.cell->getCellClass();
            seen.canTurn = !pot->isSidePot() && seen.cell->isIdle() && cellClass && !cellClass->noRotate;
            // Special means a cell that is not on a side pot and not an energy cell, whose class
            // has a tooltip; a creature is a special whose class also has path tags, and only
            // specials get a pull.
            seen.special = !pot->isSidePot() && !seen.energy && cellClass && !cellClass->tooltip.empty();
            seen.creature = seen.special && !cellClass->pathTags.empty();
            if (seen.special)
                seen.pull = seen.creature ? kCreaturePull : kSpecialPull;
            // A spinner is any cell of class type "spinner" that is not idle.
            seen.spinning = !pot->isSidePot() && cellClass && cellClass->type == "spinner" && !seen.cell->isIdle();
        }
        // Side pots are kept without being located, while any other pot that no probe hits is
        // dropped, so neighbour returns null toward it.
        if (!pot->isSidePot() && !locate(board, seen))
            continue;
        pots_.push_back(seen);
    }
}

// Writes each cell as " column,row:mask" in decimal, then * if lit, ! if it cannot turn, E and the
// colour for energy, and S and the class name for specials when asked; " 2,3:5*!" is a lit, fixed
// cell with sides 0 and 2.
std::string BoardReader::text(bool withSpecials) const
{
    std::string out;
    for (const Pot& pot : pots_)
        if (pot.cell)
            out += " " + std::to_string(pot.column) + "," + std::to_string(pot.row) + ":" + std::to_string(pot.sides) +
                   (pot.lit ? "*" : "") + (pot.canTurn ? "" : "!") + (pot.energy ? "E" + pot.colour : "") +
                   (withSpecials && pot.special ? "S" + pot.cellClass : "");
    return out;
}

// Returns null when the board has no neighbour there or when that neighbour was dropped from the
// snapshot.
const BoardReader::Pot* BoardReader::neighbour(const Pot& pot, int side) const
{
    IPot* next = pot.pot->getNeighbour(Direction::fromSide(side));
    if (!next)
        return nullptr;
    for (const Pot& other : pots_)
        if (other.pot == next)
            return &other;
    return nullptr;
}

// Scores the pot as if it had these sides, with its neighbours as recorded: two ends joined to lit
// rank-1 paths and one open end give 4*2 + 0.5*2 - 0.25 = 8.75. Ranks outside 0 to 7 count as rank
// 0.
float BoardReader::worth(const Pot& pot, unsigned sides) const
{
    // Ends joined to lit paths, by the rank of their light; ends joined to
    // any path; ends left open against a wall or a side without a path.
    int litByRank[8] = {};
    int joined = 0;
    int open = 0;
    for (int side = 0; side < kSides; ++side) {
        if (!(sides & (1u << side)))
            continue;
        const Pot* next = neighbour(pot, side);
        const int back = (side + kSides / 2) % kSides;
        if (!next || !(next->sides & (1u << back))) {
            ++open;
            continue;
        }
        ++joined;
        if (next->lit)
            ++litByRank[next->rank >= 0 && next->rank < 8 ? next->rank : 0];
    }
    int best = 0;
    int ranksLit = 0;
    // best is the largest number of joined lit ends of one rank, and ranksLit is how many ranks
    // appear at all.
    for (int count : litByRank) {
        best = std::max(best, count);
        ranksLit += count > 0;
    }
    // Lights of two ranks meeting in one cell clash instead of joining.
    const float clash = ranksLit > 1 ? 1.5f : 0.0f;
    return 4.0f * static_cast<float>(best) + 0.5f * static_cast<float>(joined) - 0.25f * static_cast<float>(open) -
           clash;
}

// Tries every turn of each turnable pot that has a path and keeps the largest gain in worth, less
// 0.01 for each click.
std::optional<BoardReader::Turn> BoardReader::greedyTurn(std::mt19937& random) const
{
    std::optional<Turn> best;
    int ties = 0;
    for (const Pot& pot : pots_) {
        if (!pot.canTurn || pot.sides == 0)
            continue;
        const float now = worth(pot, pot.sides);
        for (int steps = 1; steps < kSides; ++steps) {
            const unsigned turned = turnSides(pot.sides, steps);
            if (turned == pot.sides)
                continue;
            // A turn of more than half the sides is taken the other way, so kSides-1 steps become
            // -1 click.
            const int clicks = steps <= kSides / 2 ? steps : steps - kSides;
            // Each click is a little work: fewer clicks win a tie.
            const float gain = worth(pot, turned) - now - 0.01f * static_cast<float>(std::abs(clicks));
            // Gains of 0.05 or less are not worth a click, so a board with none returns nullopt.
            if (gain <= 0.05f)
                continue;
            // Gains within 1e-4 of each other count as ties despite float rounding.
            if (best && gain < best->gain - 1e-4f)
                continue;
            if (best && std::fabs(gain - best->gain) <= 1e-4f) {
                // An even choice among the ties seen so far.
                if (std::uniform_int_distribution<int>(0, ++ties)(random) != 0)
                    continue;
            } else {
                // A clearly better gain starts a fresh tie count.
                ties = 0;
            }
            best = Turn{pot.at, clicks, gain,
                        pot.cellClass + " at " + std::to_string(pot.column) + "," + std::to_string(pot.row)};
        }
    }
    return best;
}

namespace {

// The fewest clicks that turn a cell by the clockwise steps.
int clicksOfSteps(int steps)
{
    // With an even kSides, a half turn stays positive.
    return steps <= kSides / 2 ? steps : steps - kSides;
}

} // namespace

// A depth-first walk over simple paths from one endpoint: each pot on the
// way is turned (or left) so that its path joins the side the walk came in
// by to the side it goes on by; the cheapest walk that ends at another
// endpoint of the colour wins.
struct BoardReader::PlanSearch {
    // One search is shared by every start in planThrough, so best, bestCost and budget carry over
    // and a later start must strictly beat earlier ways.
    explicit PlanSearch(const BoardReader& board) : reader(board) {}

    const BoardReader& reader;
    const Pot* origin = nullptr;
    const Pot* through = nullptr;  // a pot the way must pass, if any
    std::vector<std::pair<const Pot*, int>> path;  // pot and its clockwise steps
    std::vector<std::pair<const Pot*, int>> best;
    int bestCost = std::numeric_limits<int>::max();
    // Counts walk calls over the whole search; once it runs out, every walk returns at once and
    // the best way found so far stands.
    long budget = 200000;

    bool onPath(const Pot* pot) const
    {
        for (const auto& [on, steps] : path)
            if (on == pot)
                return true;
        return false;
    }

    // Accepts an energy pot other than the origin, of the origin's colour, and only once any
    // through pot is on the path; only the first turn, counting up from 0, that opens the entry
    // side is tried.
    void arrive(const Pot& pot, int entry, int cost)
    {
        if (&pot == origin || pot.colour != origin->colour || (through && !onPath(through)))
            return;
        for (int turn = 0; turn < kSides; ++turn) {
            if (turn != 0 && !pot.canTurn)
                break;
            if (!(turnSides(pot.sides, turn) & (1u << entry)))
                continue;
            const int total = cost + std::abs(clicksOfSteps(turn));
            // A way is worth recording only if this endpoint or any pot on the path needs a turn.
            bool needsTurn = turn != 0;
            for (const auto& [on, steps] : path)
                needsTurn = needsTurn || steps != 0;
            // A way that needs no turn is joined already: the level sees to it.
            if (needsTurn && total < bestCost) {
                bestCost = total;
                best = path;
                best.emplace_back(&pot, turn);
            }
            return;
        }
    }

    // An entry of -1 marks the start pot, which is walked out of rather than ended at; ways
    // costing at least the best so far are cut.
    void walk(const Pot& pot, int entry, int cost)
    {
        if (--budget < 0 || cost >= bestCost)
            return;
        if (pot.energy && entry >= 0) {
            arrive(pot, entry, cost);
            return;
        }
        // A pot without a path is a dead end.
        if (pot.sides == 0)
            return;
        for (int turn = 0; turn < kSides; ++turn) {
            if (turn != 0 && !pot.canTurn)
                break;
            const unsigned sides = turnSides(pot.sides, turn);
            // Turns that give the same sides as no turn are skipped, since they would repeat that
            // branch at a higher cost.
            if (turn != 0 && sides == pot.sides)
                continue;
            if (entry >= 0 && !(sides & (1u << entry)))
                continue;
            // A path lit by a higher rank takes no lower light as it lies.
            if (turn == 0 && entry >= 0 && pot.lit && pot.rank > origin->rank)
                continue;
            path.emplace_back(&pot, turn);
            // The cost of this pot is charged to the next call: a creature needing 1 click adds 1
            // - 6 = -5.
            const int step = std::abs(clicksOfSteps(turn)) - pot.pull;
            for (int exit = 0; exit < kSides; ++exit) {
                if (exit == entry || !(sides & (1u << exit)))
                    continue;
                const Pot* next = reader.neighbour(pot, exit);
                if (!next || !next->cell || onPath(next))
                    continue;
                // The next pot is entered by the side opposite the exit.
                walk(*next, (exit + kSides / 2) % kSides, cost + step);
            }
            // Popping keeps path to the current branch only, which onPath and the recorded ways
            // rely on.
            path.pop_back();
        }
    }
};

std::optional<BoardReader::Turn> BoardReader::plannedTurn(std::mt19937& random) const
{
    return planThrough(random, nullptr);
}

// Plans once through each creature and keeps the way with the highest gain, that is the lowest
// cost.
std::optional<BoardReader::Turn> BoardReader::plannedTurnThroughCreature(std::mt19937& random) const
{
    std::optional<Turn> best;
    for (const Pot& pot : pots_)
        if (pot.creature)
            if (std::optional<Turn> turn = planThrough(random, &pot); turn && (!best || turn->gain > best->gain))
                best = turn;
    return best;
}

std::optional<BoardReader::Turn> BoardReader::planThrough(std::mt19937& random, const Pot* through) const
{
    std::vector<const Pot*> starts;
    for (const Pot& pot : pots_)
        if (pot.energy && pot.sides != 0)
            starts.push_back(&pot);
    // Shuffling lets the seed decide among ways of equal cost, since only a strictly cheaper way
    // replaces the best.
    std::shuffle(starts.begin(), starts.end(), random);
    PlanSearch search(*this);
    search.through = through;
    for (const Pot* start : starts) {
        search.origin = start;
        search.path.clear();
        search.walk(*start, -1, 0);
    }
    // Returns the first pot along the best way that needs a turn, with minus the cost as its gain;
    // any later pots on that way are not returned.
    for (const auto& [pot, steps] : search.best)
        if (steps != 0)
            return Turn{pot->at, clicksOfSteps(steps), static_cast<float>(-search.bestCost),
                        "joining " + search.best.front().first->colour + " endpoints through " + pot->cellClass +
                            " at " + std::to_string(pot->column) + "," + std::to_string(pot->row)};
    return std::nullopt;
}

std::optional<BoardReader::Turn> BoardReader::randomTurn(std::mt19937& random) const
{
    std::vector<const Pot*> turnable;
    for (const Pot& pot : pots_)
        if (pot.canTurn)
            turnable.push_back(&pot);
    if (turnable.empty())
        return std::nullopt;
    // One turnable pot is picked uniformly and turned one click either way, with no gain.
    const Pot* pot = turnable[std::uniform_int_distribution<std::size_t>(0, turnable.size() - 1)(random)];
    const int clicks = std::uniform_int_distribution<int>(0, 1)(random) ? 1 : -1;
    return Turn{pot->at, clicks, 0.0f, pot->cellClass + " at " + std::to_string(pot->column) + "," +
                                           std::to_string(pot->row)};
}

// Prefers located cells on non-side pots that are not in done, and falls back to all of them once
// every one is done.
std::optional<engine::Vector2<int>> BoardReader::randomCell(std::mt19937& random,
                                                            const std::set<const IPot*>& done) const
{
    std::vector<const Pot*> cells;
    std::vector<const Pot*> fresh;
    for (const Pot& pot : pots_)
        if (pot.cell && !pot.pot->isSidePot()) {
            cells.push_back(&pot);
            if (!done.count(pot.pot))
                fresh.push_back(&pot);
        }
    const std::vector<const Pot*>& from = fresh.empty() ? cells : fresh;
    if (from.empty())
        return std::nullopt;
    return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)]->at;
}

// Stops the first spinning pot in snapshot order with a single click.
std::optional<BoardReader::Turn> BoardReader::spinnerToStop() const
{
    for (const Pot& pot : pots_)
        if (pot.spinning)
            return Turn{pot.at, 1, 0.0f, "stopping the spinner at " + std::to_string(pot.column) + "," +
                                             std::to_string(pot.row)};
    return std::nullopt;
}

// Returns the first pot whose stored point equals at exactly, or null.
const IPot* BoardReader::potAt(engine::Vector2<int> at) const
{
    for (const Pot& pot : pots_)
        if (pot.at.x == at.x && pot.at.y == at.y)
            return pot.pot;
    return nullptr;
}

} // namespace player
