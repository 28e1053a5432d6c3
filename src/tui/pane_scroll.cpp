/*
 * Scrolls a view of a pane and searches it backwards, keeping either following_ or a top_ position
 * that standAt sets. Each call builds a fresh PaneRows at the area's width, so top() clamps top_
 * against the pane as it is at that moment. The scroll moves and findOlder all end in standAt,
 * which follows again once the rows below the new top no longer fill the view. findOlder keeps its
 * match in match_, and searchStart uses it to go on before that match.
 */
#include "tui/pane_scroll.h"

#include <algorithm>
#include <cwctype>
#include <string>

#include "tui/text_width.h"

namespace morva {

namespace {

// Case as the C library's UTF-8 locale folds it (UseUtf8Widths chose one).
std::u32string Folded(std::u32string text) {
    // towlower maps one character to one character, so folded text keeps the positions of the text
    // it came from.
    for (char32_t& c : text) c = static_cast<char32_t>(std::towlower(static_cast<std::wint_t>(c)));
    return text;
}

int PageRows(const Area& area) {
    // One row less than the area, so one row of the last page stays in view; at least 1, so that a
    // one-row area still moves.
    return std::max(area.rows - 1, 1);
}

// The match of a line's shown text that starts last before limit (npos: anywhere).
std::optional<PaneMatch> FindInLine(const TuiPane& pane, LineNumber line, std::u32string_view folded,
                                    std::size_t limit) {
    // Positions are in the folded shown text, stamp included; rfind gives the last match that
    // starts at or before limit.
    const std::size_t at = Folded(ShowLine(pane.numbered(line)).text).rfind(folded, limit);
    if (at == std::u32string::npos) return std::nullopt;
    return PaneMatch{line, at, at + folded.size()};
}

int RowOf(const WrappedLine& line, std::size_t character) {
    const auto after = std::find_if(line.rows.begin(), line.rows.end(),
                                    [&](const WrappedRow& row) { return row.begin > character; });
    // The last row that begins at or before the character: with rows beginning at 0, 40 and 80,
    // character 50 finds row 2 first, so the result is row 1.
    return static_cast<int>(after - line.rows.begin()) - 1;
}

}  // namespace

LineNumber PaneScroll::arrived(const TuiPane& pane) const {
    // For example, if the pane ended at 120 when the view left the bottom and ends at 135 now, 15
    // lines arrived.
    return following_ ? 0 : pane.endNumber() - endWhenLeft_;
}

RowPosition PaneScroll::top(PaneRows& rows, int height) const {
    if (!following_) {
        const RowPosition at = rows.clamp(top_);
        RowPosition bottom = at;
        // The view stands at top_ only if a full height of rows lies from it down; otherwise it
        // shows the newest rows.
        if (rows.down(bottom, height - 1) == height - 1) return at;
    }
    RowPosition at = rows.last();
    rows.up(at, height - 1);
    return at;
}

void PaneScroll::standAt(const TuiPane& pane, PaneRows& rows, RowPosition top, int height) {
    RowPosition bottom = top;
    // If the row after the view's last row does not exist, the view reaches the newest row and
    // follows again.
    if (rows.down(bottom, height) < height) {
        following_ = true;
        return;
    }
    // Recorded only on leaving the bottom, so arrived counts from then, however the view moves
    // afterwards.
    if (following_) endWhenLeft_ = pane.endNumber();
    following_ = false;
    top_ = top;
}

void PaneScroll::scroll(const TuiPane& pane, const Area& area, int rowsDown) {
    if (pane.lineCount() == 0 || area.empty()) return;
    PaneRows rows(pane, area.columns);
    RowPosition at = top(rows, area.rows);
    const int moved = rowsDown < 0 ? rows.up(at, -rowsDown) : rows.down(at, rowsDown);
    // Already at an end: nothing moved, and the state stays as it was.
    if (moved > 0) standAt(pane, rows, at, area.rows);
}

void PaneScroll::pageUp(const TuiPane& pane, const Area& area) {
    scroll(pane, area, -PageRows(area));
}

void PaneScroll::pageDown(const TuiPane& pane, const Area& area) {
    scroll(pane, area, PageRows(area));
}

void PaneScroll::lineUp(const TuiPane& pane, const Area& area) {
    scroll(pane, area, -1);
}

void PaneScroll::lineDown(const TuiPane& pane, const Area& area) {
    scroll(pane, area, 1);
}

void PaneScroll::toBottom() {
    following_ = true;
    // Without a match, the next search starts again from the bottom of the view.
    match_.reset();
}

std::pair<LineNumber, std::size_t> PaneScroll::searchStart(PaneRows& rows, int height) const {
    // Before a dropped match there are only dropped lines: the search then starts before the oldest.
    if (match_ && match_->begin > 0) return {match_->line, match_->begin - 1};
    // A match at the line's first character: go on from the whole of the line before it.
    if (match_) return {match_->line - 1, std::u32string::npos};
    RowPosition bottom = top(rows, height);
    rows.down(bottom, height - 1);
    // No match yet: the line of the view's bottom row, searched whole.
    return {bottom.line, std::u32string::npos};
}

std::optional<PaneMatch> PaneScroll::findOlder(const TuiPane& pane, std::string_view text, const Area& area) {
    const std::u32string folded = Folded(DecodeUtf8(text));
    // An empty text would match everywhere, so it finds nothing.
    if (folded.empty() || pane.lineCount() == 0 || area.empty()) return std::nullopt;
    PaneRows rows(pane, area.columns);
    auto [line, limit] = searchStart(rows, area.rows);
    // Only the first line searched has a limit; every earlier line is searched whole.
    for (; line >= pane.firstNumber(); --line, limit = std::u32string::npos) {
        const std::optional<PaneMatch> found = FindInLine(pane, line, folded, limit);
        if (!found) continue;
        // The row of the match in the middle of the view, as far as the pane allows.
        RowPosition at{line, RowOf(rows.line(line), found->begin)};
        // Moving the match's row up half a view puts it in the middle: with 11 rows, 5 up puts it
        // on the sixth row. standAt may still follow if the match is near the bottom.
        rows.up(at, (area.rows - 1) / 2);
        standAt(pane, rows, at, area.rows);
        // Kept only on a find, so a failed search leaves both the view and the last match as they
        // were.
        match_ = found;
        return found;
    }
    return std::nullopt;
}

}  // namespace morva
