/*
 * Draws one pane's visible rows. DrawPane asks the scroll for the top row, walks down with
 * PaneRows, and DrawRow writes each row's characters, reversing those in the highlighted range.
 */
#include "tui/draw_pane.h"

#include <vector>

namespace morva {

namespace {

void DrawRow(CellGrid& grid, const Area& area, int screenRow, const WrappedLine& line, const WrappedRow& row,
             const std::optional<PaneMatch>& highlight) {
    // grid.write returns the column after what it wrote, so each character starts where the last
    // one ended.
    int column = area.left + row.indent;
    for (std::size_t i = row.begin; i < row.end; ++i) {
        const bool reverse = highlight && i >= highlight->begin && i < highlight->end;
        column = grid.write(screenRow, column, std::u32string_view(&line.shown.text[i], 1),
                            CellLook{line.shown.colors[i], false, reverse}, area.right());
    }
}

}  // namespace

void DrawPane(CellGrid& grid, const Area& area, const TuiPane& pane, const PaneScroll& scroll,
              const std::optional<PaneMatch>& highlight) {
    grid.fill(area, CellLook{});
    if (area.empty() || pane.lineCount() == 0) return;
    PaneRows rows(pane, area.columns);
    std::vector<RowPosition> shown{scroll.top(rows, area.rows)};
    for (RowPosition at = shown.front(); static_cast<int>(shown.size()) < area.rows && rows.down(at, 1) == 1;)
        shown.push_back(at);
    // Rows fewer than the area start lower: 3 rows in an area whose bottom is 20 go to 17, 18 and
    // 19.
    int screenRow = area.bottom() - static_cast<int>(shown.size());
    for (const RowPosition& at : shown) {
        const WrappedLine& line = rows.line(at.line);
        const bool matched = highlight && highlight->line == at.line;
        DrawRow(grid, area, screenRow++, line, line.rows[static_cast<std::size_t>(at.row)],
                matched ? highlight : std::nullopt);
    }
}

}  // namespace morva
