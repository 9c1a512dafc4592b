// A text widget showing rows of columns from a table model, with one
// highlighted row that it keeps in view, the model's empty text when there
// are no rows, and a preview of the layout when there is no model.
#pragma once

#include "engine/Component.h"
#include "engine/TableColumn.h"
#include "engine/TableModel.h"
#include "engine/sigslot.h"

#include <vector>

namespace engine {

class Table : public Component, public sigslot::HasSlots {
public:
    Table();
    ~Table() override;

    // Takes a reference to the model (null for none).
    void setModel(TableModel* model);
    TableModel* getModel() const { return model_; }

    // Appends an empty column; returns its index.
    int addColumn();
    // Ignored for an index out of range.
    void setColumnWidth(int index, int width);
    void setColumnData(int index, int width) { setColumnWidth(index, width); }
    // Null for an index out of range; name and alignment are set through it.
    TableColumn* getColumn(int index);
    int getColumnCount() const { return static_cast<int>(columns_.size()); }

    // Number of rows shown.
    void setRows(int rows);
    int getRows() const { return rows_; }
    int getFirstVisible() const { return firstVisible_; }
    int getHighlighted() const { return highlighted_; }
    void setBackgroundColor(const Color& c) { backgroundColor_ = c; }
    void setTextColor(const Color& c) { textColor_ = c; }
    void setSelectionBackgroundColor(const Color& c) { selectionBackgroundColor_ = c; }
    void setSelectionTextColor(const Color& c) { selectionTextColor_ = c; }
    const Color& getBackgroundColor() const { return backgroundColor_; }
    const Color& getTextColor() const { return textColor_; }
    const Color& getSelectionBackgroundColor() const { return selectionBackgroundColor_; }
    const Color& getSelectionTextColor() const { return selectionTextColor_; }

    void drawContent(DrawContext* context) override;
    // Follows the model's highlighted row, scrolling it into view.
    void update(UpdateContext* context) override;
    // Places the columns and sets the box to their width by the rows' height.
    void updateBounds() override;

private:
    TableModel* model_ = nullptr;  // counted
    std::vector<TableColumn> columns_;
    int32_t rows_ = 0;
    int32_t firstVisible_ = 0;
    int32_t highlighted_ = 0;
    Color backgroundColor_{1.0f, 1.0f, 1.0f, 1.0f};
    Color textColor_{1.0f, 1.0f, 1.0f, 1.0f};
    Color selectionBackgroundColor_{1.0f, 1.0f, 1.0f, 1.0f};
    Color selectionTextColor_{1.0f, 1.0f, 1.0f, 1.0f};
};

} // namespace engine
