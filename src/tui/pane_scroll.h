#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

#include "tui/cell_grid.h"
#include "tui/pane_rows.h"
#include "tui/tui_pane.h"

namespace morva {

// Text found in a pane: the characters [begin, end) of the line's shown text (ShowLine), stamp included.
struct PaneMatch {
    LineNumber line = 0;
    std::size_t begin = 0, end = 0;
    friend bool operator==(const PaneMatch&, const PaneMatch&) = default;
};

// Which rows of a pane a view shows: the newest rows (following), or, scrolled up, the rows from a row
// of a line on, which new lines do not move. Only the area's size counts; a resize keeps the line
// the view stands on. Lines dropped from the front that the view stood on move it to the oldest line.
class PaneScroll {
public:
    bool following() const { return following_; }
    // The lines appended since the view left the bottom; 0 while it follows.
    LineNumber arrived(const TuiPane& pane) const;
    // The row shown at the top of a view of that many rows. When the rows from where the view stands
    // to the newest do not fill it, it shows the newest ones. The pane not empty.
    RowPosition top(PaneRows& rows, int height) const;

    // Pages keep one row of the last page in view. Reaching the newest row follows again.
    void pageUp(const TuiPane& pane, const Area& area);
    void pageDown(const TuiPane& pane, const Area& area);
    void lineUp(const TuiPane& pane, const Area& area);
    void lineDown(const TuiPane& pane, const Area& area);
    // Follows the newest rows again and forgets the last match.
    void toBottom();

    // Finds text (UTF-8, any case) backwards: from the end of the newest line in view, or, after a
    // match, before it; moves the view to show the match. Nothing found: nullopt, and nothing changes.
    std::optional<PaneMatch> findOlder(const TuiPane& pane, std::string_view text, const Area& area);
    const std::optional<PaneMatch>& lastMatch() const { return match_; }

private:
    void scroll(const TuiPane& pane, const Area& area, int rows);
    // The line a search looks in first, and where in it the match may start at the latest.
    std::pair<LineNumber, std::size_t> searchStart(PaneRows& rows, int height) const;
    void standAt(const TuiPane& pane, PaneRows& rows, RowPosition top, int height);

    bool following_ = true;
    RowPosition top_;
    LineNumber endWhenLeft_ = 0;
    std::optional<PaneMatch> match_;
};

}  // namespace morva
