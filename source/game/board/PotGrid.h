// The board's grid of pots on a hexagonal lattice: columns of counted pots
// (null where there is none) from a lowest column and row, with stepping in
// a direction, placement of pot centres, the cell under a point, the
// neighbour and nearest-host-pot links, and iteration in row order.
//
// Rows grow upwards, columns to the right. Odd columns (|column| odd, so -1
// is odd) sit half a row lower than even ones.
#pragma once

#include "engine/RefPtr.h"
#include "engine/Vector2.h"
#include "source/game/board/Direction.h"
#include "source/game/board/IPot.h"

#include <vector>

// True for an odd column, negative ones included.
constexpr bool isOddColumn(int column)
{
    return column % 2 != 0;
}

// Moves a grid position one step in the direction, in place; the none
// direction leaves it unchanged.
void stepInDirection(int& column, int& row, const Direction& direction);

class PotGrid {
public:
    // Empties the grid and gives it columnCount columns of rowCount empty
    // slots from (lowestColumn, lowestRow); counts below 1 give no slots.
    void resize(int lowestColumn, int lowestRow, int columnCount, int rowCount);

    int getLowestColumn() const { return lowestColumn_; }
    int getLowestRow() const { return lowestRow_; }
    int getColumnCount() const { return static_cast<int>(columns_.size()); }
    int getRowCount() const { return rowCount_; }

    bool isOnGrid(int column, int row) const;
    // The pot at the position; null off the grid or in an empty slot.
    IPot* getPot(int column, int row) const;
    // Stores the pot (counted) and returns the slot's previous pot; nothing
    // happens off the grid.
    RefPtr<IPot> setPot(int column, int row, IPot* pot);
    // Releases every pot.
    void clear();

    // The centre of the pot at (column, row) for the spacing, in the
    // coordinates of the board's containers (screen y grows downwards).
    static engine::Vector2<float> potCentre(int column, int row, const engine::Vector2<float>& spacing);
    // The position whose pot contains a point given in cells (x in columns,
    // y in rows upwards, from the centre of pot (0, 0)).
    static void positionAt(float columns, float rows, int& column, int& row);

    // Gives every pot its board position and its neighbours on the six sides.
    void linkNeighbours();
    // Gives every pot its nearest host pots in the six directions, ending at
    // blockers and passing over them.
    void linkHostPots();
    // The first host pot from (column, row) in the direction, empty slots
    // passed over: null at the grid's edge, or at a blocker unless
    // passBlockers. A direction that does not move gives null.
    IPot* findHostPot(int column, int row, const Direction& direction, bool passBlockers) const;

    // Forward over the pots in row order: from the lowest row up, each row
    // from the lowest column right; with hostPotsOnly, only pots that hold cells.
    class Iterator {
    public:
        Iterator(const PotGrid* grid, bool hostPotsOnly);

        bool atEnd() const { return end_; }
        IPot* operator*() const { return grid_->getPot(column_, row_); }
        int getColumn() const { return column_; }
        int getRow() const { return row_; }
        Iterator& operator++();
        // On the grid, holding a pot (a host pot with hostPotsOnly).
        bool isValid() const;

    private:
        const PotGrid* grid_;
        bool hostPotsOnly_;
        int row_;
        int column_;
        bool end_ = false;
    };

    Iterator begin(bool hostPotsOnly = false) const { return Iterator(this, hostPotsOnly); }

private:
    // Calls visit (pot, column, row) for every pot, column by column from the
    // lowest, each column from the lowest row.
    template <class F>
    void forEachPotByColumn(F visit) const;

    int lowestColumn_ = 0;
    int lowestRow_ = 0;
    int rowCount_ = 0;
    std::vector<std::vector<RefPtr<IPot>>> columns_;
};
