/*
 * Lays out and draws a table component. Columns carry a width and an alignment, and updateBounds
 * turns them into text anchors and the box size. update scrolls so that the model's highlighted
 * row stays visible. drawContent draws the model's rows, its empty text, or a placeholder grid
 * when no model is set.
 */
#include "engine/Table.h"

#include "engine/DrawContext.h"
#include "engine/Font.h"
#include "engine/RefPtr.h"

#include <algorithm>
#include <cstdint>

namespace engine {

Table::Table()
{
    setFlags(FLAG_VISIBLE | FLAG_NEEDS_UPDATE);
}

Table::~Table()
{
    // Releases the counted model reference by assigning null.
    assignCounted(model_, static_cast<TableModel*>(nullptr));
}

void Table::setModel(TableModel* model)
{
    assignCounted(model_, model);
}

int Table::addColumn()
{
    columns_.emplace_back();
    // Column and row changes mark the bounds dirty so that updateBounds recomputes the anchors and
    // the size.
    addSubtreeFlags(FLAG_BOUNDS_DIRTY);
    return static_cast<int>(columns_.size()) - 1;
}

void Table::setColumnWidth(int index, int width)
{
    if (index < 0 || index >= static_cast<int>(columns_.size()))
        return;
    columns_[static_cast<std::size_t>(index)].width = width;
    addSubtreeFlags(FLAG_BOUNDS_DIRTY);
}

TableColumn* Table::getColumn(int index)
{
    if (index < 0 || index >= static_cast<int>(columns_.size()))
        return nullptr;
    return &columns_[static_cast<std::size_t>(index)];
}

void Table::setRows(int rows)
{
    if (rows == rows_)
        return;
    rows_ = rows;
    addSubtreeFlags(FLAG_BOUNDS_DIRTY);
}

void Table::updateBounds()
{
    double sum = 0.0;
    for (TableColumn& column : columns_) {
        const double width = column.width;
        // x is the point the column's text aligns to: the left edge for align 0, the middle for 1
        // and the right edge for 2. Widths 100 (align 0) and 50 (align 1) give x 0 and 125, with a
        // total width of 150.
        column.x = static_cast<float>(column.align == 1 ? sum + width / 2 : column.align == 2 ? sum + width : sum);
        sum += width;
    }
    // Without a font, each row counts as 10 high for the bounds.
    const float lineHeight = font_ ? static_cast<float>(font_->getHeight()) : 10.0f;
    bounds_ = Rect<float>(position_.x, position_.y, position_.x + static_cast<float>(sum),
                          position_.y + static_cast<float>(rows_) * lineHeight);
    clearDirty(FLAG_BOUNDS_DIRTY);
}

void Table::update(UpdateContext* context)
{
    Component::update(context);
    if (!model_ || !model_->hasRows())
        return;
    const int row = model_->getHighlightedRow();
    // Scrolling is recomputed only when the highlight moved or the first visible row lies past the
    // model's rows.
    if (row == highlighted_ && firstVisible_ < model_->getRowCount())
        return;
    highlighted_ = row;
    // The highlighted row becomes the last visible one. With 5 rows shown, row 7 gives a first
    // visible row of 3 (rows 3 to 7); rows below 5 keep the top at 0. The 64-bit arithmetic keeps
    // the subtraction from overflowing.
    firstVisible_ = row < rows_ ? 0 : static_cast<int>(static_cast<int64_t>(row) - rows_ + 1);
}

void Table::drawContent(DrawContext* context)
{
    // The box's own size: its columns' width by its rows' height.
    const float width = rectWidth(bounds_);
    const float height = rectHeight(bounds_);

    context->getState().color = backgroundColor_;
    context->pushState();
    context->fillRect(width, height);
    context->popState();

    DrawState& state = context->getState();
    // Without a font, lineHeight is 0 here, so every row draws at the top.
    const int lineHeight = font_ ? font_->getHeight() : 0;
    std::string text;

    if (model_ && model_->hasRows()) {
        const int count = model_->getRowCount();
        const int first = std::min(firstVisible_, count);
        // last stays within rows_ rows of first and never passes count; the 64-bit sum keeps first
        // + rows_ from overflowing.
        const int last = static_cast<int>(std::min<int64_t>(count, static_cast<int64_t>(first) + rows_));
        float rowTop = 0.0f;
        for (int row = first; row < last; ++row, rowTop += static_cast<float>(lineHeight)) {
            if (row == highlighted_) {
                state.color = selectionBackgroundColor_;
                // The selection band is filled with no colour mode; the text drawn next switches
                // to multiply.
                state.setColorMode(DrawState::kColorNone);
                context->fillRect(Rect<int>(0, clampToInt(rowTop), clampToInt(width),
                                            clampToInt(rowTop + static_cast<float>(lineHeight))));
                state.color = selectionTextColor_;
            } else {
                state.color = textColor_;
            }
            state.setColorMode(DrawState::kColorMultiply);
            for (const TableColumn& column : columns_) {
                text.clear();
                model_->getCellText(text, row, &column);
                state.setHAlign(column.align);
                context->drawText(text.c_str(), column.x, rowTop);
            }
        }
    } else if (model_) {
        text.clear();
        model_->getEmptyText(text);
        state.color = textColor_;
        state.setColorMode(DrawState::kColorMultiply);
        state.setHAlign(DrawState::kAlignCenter);
        state.setVAlign(DrawState::kAlignCenter);
        context->drawText(text.c_str(), width / 2.0f, height / 2.0f);
    } else {
        // A preview of the layout.
        for (int row = 0; row < rows_; ++row) {
            // Placeholder cells read "Data(row,column)" at each column's anchor, one line per row.
            const float rowTop = static_cast<float>(row) * static_cast<float>(lineHeight);
            for (std::size_t c = 0; c < columns_.size(); ++c) {
                text = ::formatString("Data(%d,%d)", row, static_cast<int>(c));
                state.setHAlign(columns_[c].align);
                context->drawText(text.c_str(), columns_[c].x, rowTop);
            }
        }
    }
}

} // namespace engine
