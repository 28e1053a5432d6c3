/*
 * Presents a pane's lines as screen rows of one width, wrapping each line the first time it is
 * asked for and keeping the result in wrapped_, so later calls for that line reuse it. up and down
 * move a position row by row across line boundaries, stop at the pane's first or last row and
 * return how far they got.
 */
#include "tui/pane_rows.h"

#include <algorithm>

namespace morva {

const WrappedLine& PaneRows::line(LineNumber number) {
    auto found = wrapped_.find(number);
    // Not wrapped yet: wrap it now at the width the rows were made with.
    if (found == wrapped_.end())
        found = wrapped_.emplace(number, WrapLine(pane_.numbered(number), width_)).first;
    return found->second;
}

int PaneRows::rowCount(LineNumber number) {
    return static_cast<int>(line(number).rows.size());
}

RowPosition PaneRows::last() {
    // endNumber is one past the newest line, so the newest is one before it.
    const LineNumber newest = pane_.endNumber() - 1;
    return RowPosition{newest, rowCount(newest) - 1};
}

RowPosition PaneRows::clamp(RowPosition at) {
    if (at.line < pane_.firstNumber()) return first();
    if (at.line >= pane_.endNumber()) return last();
    // A line the pane still holds keeps its line; only the row is pulled into 0 to its row count
    // minus one.
    return RowPosition{at.line, std::clamp(at.row, 0, rowCount(at.line) - 1)};
}

int PaneRows::up(RowPosition& at, int count) {
    int moved = 0;
    while (moved < count) {
        if (at.row == 0) {
            if (at.line <= pane_.firstNumber()) break;
            --at.line;
            // Set one past the previous line's last row, so that stepping into that row counts as
            // one row: with 3 rows, row becomes 3 and a step of 1 lands on row 2.
            at.row = rowCount(at.line);
        }
        const int step = std::min(at.row, count - moved);
        at.row -= step;
        moved += step;
    }
    return moved;
}

int PaneRows::down(RowPosition& at, int count) {
    int moved = 0;
    while (moved < count) {
        if (at.row == rowCount(at.line) - 1) {
            if (at.line + 1 >= pane_.endNumber()) break;
            ++at.line;
            // One before the next line's first row, so that reaching row 0 counts as one row.
            at.row = -1;
        }
        const int step = std::min(rowCount(at.line) - 1 - at.row, count - moved);
        at.row += step;
        moved += step;
    }
    return moved;
}

}  // namespace morva
