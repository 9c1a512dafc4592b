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

#include <cmath>
#include <map>
#include <queue>
#include <tuple>

namespace player {

namespace {

constexpr int kSides = Direction::kCount;

// The level's way from a window point to the board's own coordinates: the
// point less the cell layer's place, both in whole pixels.
engine::Vector2<float> pointOnBoard(Gameboard* board, engine::Vector2<int> at)
{
    ISceneObject* cells = board->getLayer(Gameboard::kCellLayer);
    const engine::Component* item = cells ? cells->getSceneItem() : nullptr;
    const engine::Vector2<float> origin = item ? item->getWorldPosition() : board->getWorldPosition();
    return {static_cast<float>(at.x - static_cast<int>(origin.x)), static_cast<float>(at.y - static_cast<int>(origin.y))};
}

} // namespace

unsigned BoardReader::turnSides(unsigned sides, int steps)
{
    unsigned turned = 0;
    for (int side = 0; side < kSides; ++side)
        if (sides & (1u << side))
            turned |= 1u << (((side + steps) % kSides + kSides) % kSides);
    return turned;
}

unsigned BoardReader::sidesOf(const std::string& pathText)
{
    unsigned sides = 0;
    for (char c : pathText)
        if (c >= '0' && c < '0' + kSides)
            sides |= 1u << (c - '0');
    return sides;
}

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
                const engine::Vector2<int> at(guess.x + dx, guess.y + dy);
                if (board->getPotAt(pointOnBoard(board, at)) == pot.pot) {
                    pot.at = at;
                    return true;
                }
            }
    return false;
}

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
        }
        if (!pot->isSidePot() && !locate(board, seen))
            continue;
        pots_.push_back(seen);
    }
}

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
    for (int count : litByRank) {
        best = std::max(best, count);
        ranksLit += count > 0;
    }
    // Lights of two ranks meeting in one cell clash instead of joining.
    const float clash = ranksLit > 1 ? 1.5f : 0.0f;
    return 4.0f * static_cast<float>(best) + 0.5f * static_cast<float>(joined) - 0.25f * static_cast<float>(open) -
           clash;
}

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
            const int clicks = steps <= kSides / 2 ? steps : steps - kSides;
            // Each click is a little work: fewer clicks win a tie.
            const float gain = worth(pot, turned) - now - 0.01f * static_cast<float>(std::abs(clicks));
            if (gain <= 0.05f)
                continue;
            if (best && gain < best->gain - 1e-4f)
                continue;
            if (best && std::fabs(gain - best->gain) <= 1e-4f) {
                // An even choice among the ties seen so far.
                if (std::uniform_int_distribution<int>(0, ++ties)(random) != 0)
                    continue;
            } else {
                ties = 0;
            }
            best = Turn{pot.at, clicks, gain,
                        pot.cellClass + " at " + std::to_string(pot.column) + "," + std::to_string(pot.row)};
        }
    }
    return best;
}

std::optional<BoardReader::Turn> BoardReader::plannedTurn(std::mt19937& random) const
{
    // A search over (pot, side the path enters by), cheapest first: a cell
    // passes the path on when one of its turns joins the entry side to an
    // exit side; the cost is the clicks that turn takes (none when the cell
    // already joins them). The path ends at another endpoint of the start's
    // colour that has a side towards it.
    struct Step {
        const Pot* pot;
        int entry;
        int steps;  // the clockwise steps this pot needs
        int previous;  // index of the step before, -1 at the start
    };
    auto clicksOf = [](int steps) { return steps <= kSides / 2 ? steps : steps - kSides; };
    std::vector<Step> steps;
    using Item = std::tuple<int, int, int>;  // cost, a tie breaker, index into steps
    std::priority_queue<Item, std::vector<Item>, std::greater<Item>> open;
    std::map<std::pair<const Pot*, int>, int> bestCost;
    std::uniform_int_distribution<int> tie(0, 1 << 20);
    for (const Pot& start : pots_) {
        if (!start.energy || start.sides == 0)
            continue;
        steps.push_back({&start, -1, 0, -1});
        open.emplace(0, tie(random), static_cast<int>(steps.size()) - 1);
    }
    auto originOf = [&](int index) {
        while (steps[static_cast<std::size_t>(index)].previous >= 0)
            index = steps[static_cast<std::size_t>(index)].previous;
        return steps[static_cast<std::size_t>(index)].pot;
    };
    auto onPath = [&](int index, const Pot* pot) {
        for (; index >= 0; index = steps[static_cast<std::size_t>(index)].previous)
            if (steps[static_cast<std::size_t>(index)].pot == pot)
                return true;
        return false;
    };
    while (!open.empty()) {
        const auto [cost, unused, index] = open.top();
        (void)unused;
        open.pop();
        const Step step = steps[static_cast<std::size_t>(index)];
        const Pot& pot = *step.pot;
        const Pot* origin = originOf(index);
        if (pot.energy && step.entry >= 0) {
            if (&pot == origin || pot.colour != origin->colour)
                continue;
            // The endpoint reached: turned (when it turns) to face the path.
            int arrival = -1;
            for (int turn = 0; turn < kSides && arrival < 0; ++turn)
                if ((turn == 0 || pot.canTurn) && (turnSides(pot.sides, turn) & (1u << step.entry)))
                    arrival = turn;
            if (arrival < 0)
                continue;
            // Joined: the first cell from the start that needs turning.
            const Step* first = nullptr;
            for (int at = step.previous; at >= 0; at = steps[static_cast<std::size_t>(at)].previous)
                if (steps[static_cast<std::size_t>(at)].steps != 0)
                    first = &steps[static_cast<std::size_t>(at)];
            Step arrived = step;
            arrived.steps = arrival;
            if (!first && arrival != 0)
                first = &arrived;
            if (!first)
                continue;  // already joined: the level sees to it
            return Turn{first->pot->at, clicksOf(first->steps), static_cast<float>(-cost - std::abs(clicksOf(arrival))),
                        "joining " + origin->colour + " endpoints through " + first->pot->cellClass + " at " +
                            std::to_string(first->pot->column) + "," + std::to_string(first->pot->row)};
        }
        const auto key = std::make_pair(step.pot, step.entry);
        const auto seen = bestCost.find(key);
        if (seen != bestCost.end() && seen->second <= cost)
            continue;
        bestCost[key] = cost;
        if (pot.sides == 0)
            continue;
        for (int turn = 0; turn < kSides; ++turn) {
            if (turn != 0 && !pot.canTurn)
                break;
            const unsigned sides = turnSides(pot.sides, turn);
            if (turn != 0 && sides == pot.sides)
                continue;
            if (step.entry >= 0 && !(sides & (1u << step.entry)))
                continue;
            // A path lit by a higher rank takes no lower light as it lies.
            if (turn == 0 && step.entry >= 0 && pot.lit && pot.rank > origin->rank)
                continue;
            for (int exit = 0; exit < kSides; ++exit) {
                if (exit == step.entry || !(sides & (1u << exit)))
                    continue;
                const Pot* next = neighbour(pot, exit);
                if (!next || !next->cell || onPath(index, next))
                    continue;
                // This pot as the path passes it (turned by its steps), then
                // the next pot; each way keeps its own copy of the pot's turn.
                Step through = step;
                through.steps = turn;
                steps.push_back(through);
                const int throughIndex = static_cast<int>(steps.size()) - 1;
                steps.push_back({next, (exit + kSides / 2) % kSides, 0, throughIndex});
                open.emplace(cost + std::abs(clicksOf(turn)), tie(random), static_cast<int>(steps.size()) - 1);
            }
        }
    }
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
    const Pot* pot = turnable[std::uniform_int_distribution<std::size_t>(0, turnable.size() - 1)(random)];
    const int clicks = std::uniform_int_distribution<int>(0, 1)(random) ? 1 : -1;
    return Turn{pot->at, clicks, 0.0f, pot->cellClass + " at " + std::to_string(pot->column) + "," +
                                           std::to_string(pot->row)};
}

std::optional<engine::Vector2<int>> BoardReader::randomCell(std::mt19937& random) const
{
    std::vector<const Pot*> cells;
    for (const Pot& pot : pots_)
        if (pot.cell && !pot.pot->isSidePot())
            cells.push_back(&pot);
    if (cells.empty())
        return std::nullopt;
    return cells[std::uniform_int_distribution<std::size_t>(0, cells.size() - 1)(random)]->at;
}

} // namespace player
