// The rows and cells a table shows, supplied by the game.
#pragma once

#include "engine/Interface.h"
#include "engine/TableColumn.h"

#include <string>

namespace engine {

class TableModel : public virtual Interface {
public:
    virtual ~TableModel() = default;

    virtual int getRowCount() = 0;
    virtual void getCellText(std::string& out, int row, const TableColumn* column) = 0;
    virtual bool hasRows() = 0;
    // Shown centred when the model has no rows.
    virtual void getEmptyText(std::string& out) = 0;
    virtual int getHighlightedRow() = 0;
};

} // namespace engine
