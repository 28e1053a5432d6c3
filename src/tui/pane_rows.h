#pragma once

#include <map>

#include "tui/tui_pane.h"
#include "tui/wrapped_line.h"

namespace morva {

// A screen row of a pane: a line and one of its rows.
struct RowPosition {
    LineNumber line = 0;
    int row = 0;
    friend bool operator==(const RowPosition&, const RowPosition&) = default;
};

// A pane's lines as screen rows of one width, each line wrapped when first asked for, so that a walk
// costs the rows it passes, not the lines the pane holds. Valid while the pane does not change.
class PaneRows {
public:
    PaneRows(const TuiPane& pane, int width) : pane_(pane), width_(width) {}

    // A line the pane holds.
    const WrappedLine& line(LineNumber number);
    int rowCount(LineNumber number);

    // The first and last rows the pane holds (the pane not empty), and the row nearest to a position
    // (a dropped line's: the first row).
    RowPosition first() const { return RowPosition{pane_.firstNumber(), 0}; }
    RowPosition last();
    RowPosition clamp(RowPosition at);

    // Move a position that many rows, as far as the pane goes; return how many rows it moved.
    int up(RowPosition& at, int count);
    int down(RowPosition& at, int count);

private:
    const TuiPane& pane_;
    int width_;
    std::map<LineNumber, WrappedLine> wrapped_;
};

}  // namespace morva
