#include "tui/wrapped_line.h"

#include <algorithm>

#include "platform/display_text.h"
#include "tui/text_width.h"

namespace morva {

namespace {

// Where the row starting at begin ends when it has room columns: as many characters as fit, or a
// blank near its end, but never nothing.
std::size_t RowEnd(std::u32string_view text, std::size_t begin, int room) {
    std::size_t end = begin, afterBlank = 0;
    for (int used = 0; end < text.size(); ++end) {
        const int width = ColumnWidth(text[end]);
        if (used + width > room) break;
        used += width;
        // Breaking after this blank leaves the row more than half full.
        if (text[end] == U' ' && used * 2 > room) afterBlank = end + 1;
    }
    if (end == text.size()) return end;
    if (afterBlank > 0) end = afterBlank;
    // A double-width character in a row of one column still moves on; the grid shows it as a blank.
    if (end == begin) ++end;
    while (end < text.size() && ColumnWidth(text[end]) == 0) ++end;
    return end;
}

}  // namespace

ShownText ShowLine(const MemoryPane::LineView& line) {
    ShownText shown;
    std::string visible;
    for (std::size_t i = 0; i < line.runCount(); ++i) {
        const MemoryPane::RunView run = line.run(i);
        visible.clear();
        AppendVisibleText(visible, run.text);
        shown.text += DecodeUtf8(visible);
        shown.colors.resize(shown.text.size(), run.color);
        if (i == 0) shown.stampLength = shown.text.size();
    }
    return shown;
}

std::vector<WrappedRow> WrapRows(const ShownText& shown, int width) {
    width = std::max(width, 1);
    const int stampColumns = TextColumns(std::u32string_view(shown.text).substr(0, shown.stampLength));
    const int indent = stampColumns * 2 <= width ? stampColumns : 0;
    std::vector<WrappedRow> rows;
    std::size_t begin = 0;
    do {
        const int rowIndent = rows.empty() ? 0 : indent;
        const std::size_t end = RowEnd(shown.text, begin, width - rowIndent);
        rows.push_back(WrappedRow{begin, end, rowIndent});
        // The blank the row was broken at shows on neither row.
        begin = end < shown.text.size() && shown.text[end] == U' ' ? end + 1 : end;
    } while (begin < shown.text.size());
    return rows;
}

WrappedLine WrapLine(const MemoryPane::LineView& line, int width) {
    WrappedLine wrapped{ShowLine(line), {}};
    wrapped.rows = WrapRows(wrapped.shown, width);
    return wrapped;
}

}  // namespace morva
