#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/color.h"

namespace morva {

// How a cell looks: its colour (none: the terminal's own), bold and reversed.
struct CellLook {
    std::optional<Rgb> color;
    bool bold = false;
    bool reverse = false;
    friend bool operator==(const CellLook&, const CellLook&) = default;
};

// One cell of the screen. The right half of a double-width character is a cell of its own that holds
// no character (Continuation), so that each row has exactly as many cells as the screen has columns.
struct Cell {
    static constexpr char32_t Continuation = 0;
    char32_t ch = U' ';
    CellLook look;
    friend bool operator==(const Cell&, const Cell&) = default;
};

// A rectangle of the screen, in cells.
struct Area {
    int top = 0, left = 0, rows = 0, columns = 0;
    int bottom() const { return top + rows; }
    int right() const { return left + columns; }
    bool empty() const { return rows <= 0 || columns <= 0; }
    friend bool operator==(const Area&, const Area&) = default;
};

// What the screen should show, drawn in full for each frame; the curses output sends only what
// changed since the last one.
class CellGrid {
public:
    CellGrid(int rows, int columns);

    int rows() const { return rows_; }
    int columns() const { return columns_; }
    const Cell& at(int row, int column) const { return cells_[index(row, column)]; }

    // Writes text from that column of the row on, never past limit (a column of the row; the
    // screen's width by default). A double-width character that would not fit before the limit
    // becomes a blank. Returns the column after the last one written.
    int write(int row, int column, std::u32string_view text, const CellLook& look, int limit = -1);
    void fill(const Area& area, const CellLook& look);

private:
    std::size_t index(int row, int column) const;

    int rows_, columns_;
    std::vector<Cell> cells_;
};

}  // namespace morva
