/*
 * A fixed-size, row-major grid of cells, with negative sizes clamped to zero. write lays out code
 * points by their column width. fill blanks a rectangle clipped to the grid.
 */
#include "tui/cell_grid.h"

#include <algorithm>

#include "tui/text_width.h"

namespace morva {

CellGrid::CellGrid(int rows, int columns)
    : rows_(std::max(rows, 0)),
      columns_(std::max(columns, 0)),
      cells_(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(columns_)) {}

std::size_t CellGrid::index(int row, int column) const {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) +
           static_cast<std::size_t>(column);
}

int CellGrid::write(int row, int column, std::u32string_view text, const CellLook& look, int limit) {
    if (row < 0 || row >= rows_) return column;
    // A negative limit means the full width; a larger one is clamped to it.
    limit = limit < 0 ? columns_ : std::min(limit, columns_);
    for (const char32_t c : text) {
        const int width = ColumnWidth(c);
        // A combining mark has no cell of its own; the terminal draws it over the character before.
        if (width == 0 || column < 0) continue;
        if (column >= limit) break;
        // Example: limit 10, column 9 and a double-width character: cell 9 becomes a blank and 10
        // is returned.
        if (column + width > limit) {
            cells_[index(row, column++)] = Cell{U' ', look};
            break;
        }
        cells_[index(row, column++)] = Cell{c, look};
        if (width == 2) cells_[index(row, column++)] = Cell{Cell::Continuation, look};
    }
    return column;
}

void CellGrid::fill(const Area& area, const CellLook& look) {
    // Example: an area with top -2 and 5 rows on a 3-row grid covers rows 0 to 2.
    const int top = std::max(area.top, 0), bottom = std::min(area.bottom(), rows_);
    const int left = std::max(area.left, 0), right = std::min(area.right(), columns_);
    for (int row = top; row < bottom; ++row)
        for (int column = left; column < right; ++column) cells_[index(row, column)] = Cell{U' ', look};
}

}  // namespace morva
