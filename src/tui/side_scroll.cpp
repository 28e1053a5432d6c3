#include "tui/side_scroll.h"

#include <algorithm>

#include "tui/text_width.h"

namespace morva {

namespace {

int Columns(std::u32string_view text, std::size_t from, std::size_t to) {
    return TextColumns(text.substr(from, to - from));
}

}  // namespace

LineView SideScroll::view(std::u32string_view text, std::size_t cursor, int columns) {
    if (columns <= 0) return {};
    cursor = std::min(cursor, text.size());
    start_ = std::min(start_, cursor);
    const int context = std::min(Context, columns / 4);
    fillRoom(text, columns);
    keepContextBefore(text, cursor, context);
    keepCursorInView(text, cursor, columns, context);
    // A mark at the start would stand without its character; it takes no column.
    while (start_ < cursor && ColumnWidth(text[start_]) == 0) ++start_;
    return slice(text, cursor, columns);
}

// While the rest of the line, and the cursor after it, would leave columns empty, the slice starts
// earlier: deleting at the end brings back what scrolled out, and a line that fits starts at 0.
void SideScroll::fillRoom(std::u32string_view text, int columns) {
    int rest = Columns(text, start_, text.size()) + 1;
    while (start_ > 0 && rest + ColumnWidth(text[start_ - 1]) <= columns) rest += ColumnWidth(text[--start_]);
}

void SideScroll::keepContextBefore(std::u32string_view text, std::size_t cursor, int context) {
    int before = Columns(text, start_, cursor);
    while (start_ > 0 && before < context) before += ColumnWidth(text[--start_]);
}

// The cursor's character whole, and what follows it up to the context, fits before the right edge.
void SideScroll::keepCursorInView(std::u32string_view text, std::size_t cursor, int columns, int context) {
    const bool atEnd = cursor == text.size();
    const int under = atEnd ? 1 : std::max(1, ColumnWidth(text[cursor]));
    const int after = atEnd ? 0 : std::min(context, Columns(text, cursor + 1, text.size()));
    int before = Columns(text, start_, cursor);
    while (start_ < cursor && before + under + after > columns) before -= ColumnWidth(text[start_++]);
}

LineView SideScroll::slice(std::u32string_view text, std::size_t cursor, int columns) const {
    std::size_t end = start_;
    int used = 0;
    while (end < text.size() && used + ColumnWidth(text[end]) <= columns) used += ColumnWidth(text[end++]);
    return LineView{std::u32string(text.substr(start_, end - start_)), Columns(text, start_, cursor)};
}

}  // namespace morva
