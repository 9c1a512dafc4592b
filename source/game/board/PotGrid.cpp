/*
 * Stores pots column by column in columns_, each column rowCount_ slots, offset by the lowest
 * column and row, with isOnGrid guarding every index. The link calls walk the pots already set, so
 * they come after resize and setPot. The iterator walks row by row instead, skipping empty slots
 * and, when asked, pots that are not hosts.
 */
#include "source/game/board/PotGrid.h"

#include <cmath>

void stepInDirection(int& column, int& row, const Direction& direction)
{
    if (!direction.isValid())
        return;
    // Odd columns sit half a row lower, so a diagonal step changes the row for only one parity:
    // up-right from (0, 0) reaches (1, 1), and down-right from (1, 1) reaches (2, 0).
    const bool odd = isOddColumn(column);
    switch (direction.value) {
    case 0: ++row; break;
    case 3: --row; break;
    case 5: --column; if (!odd) ++row; break;
    case 1: ++column; if (!odd) ++row; break;
    case 4: --column; if (odd) --row; break;
    case 2: ++column; if (odd) --row; break;
    default: break;
    }
}

void PotGrid::resize(int lowestColumn, int lowestRow, int columnCount, int rowCount)
{
    clear();
    lowestColumn_ = lowestColumn;
    lowestRow_ = lowestRow;
    // The lowest corner is kept even when the counts give no slots.
    if (columnCount < 1 || rowCount < 1)
        return;
    rowCount_ = rowCount;
    columns_.resize(static_cast<std::size_t>(columnCount));
    for (auto& column : columns_)
        column.resize(static_cast<std::size_t>(rowCount));
}

void PotGrid::clear()
{
    // Released outside the container, so that a pot that looks at the grid
    // while it goes sees a consistent one.
    std::vector<std::vector<RefPtr<IPot>>> old;
    old.swap(columns_);
    rowCount_ = 0;
}

bool PotGrid::isOnGrid(int column, int row) const
{
    const long long c = static_cast<long long>(column) - lowestColumn_;
    const long long r = static_cast<long long>(row) - lowestRow_;
    // The differences are taken in long long so that extreme coordinates cannot overflow int.
    return c >= 0 && c < static_cast<long long>(columns_.size()) && r >= 0 && r < rowCount_;
}

IPot* PotGrid::getPot(int column, int row) const
{
    if (!isOnGrid(column, row))
        return nullptr;
    return columns_[static_cast<std::size_t>(column - lowestColumn_)][static_cast<std::size_t>(row - lowestRow_)];
}

RefPtr<IPot> PotGrid::setPot(int column, int row, IPot* pot)
{
    if (!isOnGrid(column, row))
        return nullptr;
    RefPtr<IPot>& slot = columns_[static_cast<std::size_t>(column - lowestColumn_)][static_cast<std::size_t>(row - lowestRow_)];
    // The previous pot comes back counted, so it outlives its removal from the slot for the
    // caller.
    RefPtr<IPot> old = slot;
    slot = pot;
    return old;
}

engine::Vector2<float> PotGrid::potCentre(int column, int row, const engine::Vector2<float>& spacing)
{
    const float x = static_cast<float>(column) * spacing.x;
    // Screen y grows downwards, so negating the row puts higher rows higher, and the extra half
    // spacing puts odd columns lower: (1, 0) with spacing (40, 30) is at (40, 15).
    const float y = isOddColumn(column) ? (0.5f - static_cast<float>(row)) * spacing.y
                                        : -static_cast<float>(row) * spacing.y;
    return {x, y};
}

void PotGrid::positionAt(float columns, float rows, int& column, int& row)
{
    column = engine::clampToInt(std::floor(columns + 0.5f));
    // Odd columns add a further half row to undo their lower placement before flooring: 1.0
    // columns and 0.2 rows give column 1, row 1.
    row = engine::clampToInt(isOddColumn(column) ? std::floor(rows + 0.5f + 0.5f) : std::floor(rows + 0.5f));
}

template <class F>
void PotGrid::forEachPotByColumn(F visit) const
{
    const int highColumn = lowestColumn_ + getColumnCount();
    const int highRow = lowestRow_ + rowCount_;
    for (int i = lowestColumn_; i < highColumn; ++i)
        for (int j = lowestRow_; j < highRow; ++j)
            if (IPot* pot = getPot(i, j))
                visit(pot, i, j);
}

void PotGrid::linkNeighbours()
{
    forEachPotByColumn([this](IPot* pot, int i, int j) {
        pot->setBoardPosition(i, j);
        // t is the row of the lower neighbour in an adjacent column; for an odd column it is j -
        // 1, because the even columns beside it sit half a row higher.
        const int t = isOddColumn(i) ? j - 1 : j;
        const struct {
            int column, row;
            Direction side;
        } links[] = {
            {i, j + 1, Direction::up},         {i, j - 1, Direction::down},
            {i - 1, t + 1, Direction::upLeft}, {i - 1, t, Direction::downLeft},
            {i + 1, t + 1, Direction::upRight}, {i + 1, t, Direction::downRight},
        };
        for (const auto& link : links)
            if (IPot* neighbour = getPot(link.column, link.row))
                pot->setNeighbour(link.side, neighbour);
    });
}

void PotGrid::linkHostPots()
{
    static const Direction order[] = {Direction::up,       Direction::down,     Direction::upLeft,
                                      Direction::upRight,  Direction::downLeft, Direction::downRight};
    forEachPotByColumn([this](IPot* pot, int i, int j) {
        // Each pot gets its host pots with blockers stopping the walk first, then those found by
        // passing blockers.
        for (const Direction& side : order)
            if (IPot* host = findHostPot(i, j, side, false))
                pot->setNearestHostPot(side, host);
        for (const Direction& side : order)
            if (IPot* host = findHostPot(i, j, side, true))
                pot->setNearestHostPotBeyond(side, host);
    });
}

IPot* PotGrid::findHostPot(int column, int row, const Direction& direction, bool passBlockers) const
{
    if (!direction.isValid())
        return nullptr;
    // Empty slots and pots that are neither blockers nor hosts are passed over; the walk ends at
    // the first host, at a blocker when blockers stop it, or off the grid.
    for (;;) {
        stepInDirection(column, row, direction);
        if (!isOnGrid(column, row))
            return nullptr;
        IPot* pot = getPot(column, row);
        if (!pot)
            continue;
        if (pot->isBlocker()) {
            if (!passBlockers)
                return nullptr;
            continue;
        }
        if (pot->asHostPot())
            return pot;
    }
}

PotGrid::Iterator::Iterator(const PotGrid* grid, bool hostPotsOnly)
    : grid_(grid), hostPotsOnly_(hostPotsOnly), row_(grid->lowestRow_), column_(grid->lowestColumn_)
{
    // When the first slot is empty or filtered out, the constructor moves on to the first valid
    // pot.
    if (!grid_->isOnGrid(column_, row_))
        end_ = true;
    else if (!isValid())
        ++*this;
}

bool PotGrid::Iterator::isValid() const
{
    IPot* pot = grid_->getPot(column_, row_);
    return pot && (!hostPotsOnly_ || pot->asHostPot());
}

PotGrid::Iterator& PotGrid::Iterator::operator++()
{
    while (!end_) {
        // Moving right past the last column wraps to the lowest column of the next row; leaving
        // the top row ends the iteration.
        ++column_;
        if (!grid_->isOnGrid(column_, row_)) {
            column_ = grid_->lowestColumn_;
            ++row_;
        }
        if (!grid_->isOnGrid(column_, row_))
            end_ = true;
        else if (isValid())
            break;
    }
    return *this;
}
